/*
 * Looks up candidate properties by name and scans the nodes for text, so a candidate of another
 * type or without any text lets the search go on to the next.
 */
#include "geoview/style/labelProperty.h"

#include <QString>

#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"

namespace orv {

namespace {

bool holdsText(Graph& g, StringProperty* p) {
  if (!p) return false;
  for (node n : g.nodes())
    if (!p->getNodeValue(n).empty()) return true;
  return false;
}

}  // namespace

StringProperty* namedLabelProperty(Graph& graph, const std::string& name) {
  return name.empty() ? nullptr : dynamic_cast<StringProperty*>(graph.getProperty(name));
}

StringProperty* defaultLabelProperty(Graph& graph) {
  StringProperty* viewLabel = namedLabelProperty(graph, "viewLabel");
  if (holdsText(graph, viewLabel)) return viewLabel;
  const std::vector<std::string> names = graph.propertyNames();
  for (const char* wanted : {"name", "label", "city"})
    for (const std::string& n : names)
      if (QString::fromStdString(n).compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) {
        StringProperty* p = namedLabelProperty(graph, n);
        // Names may differ only in case, such as "Name" and "name": a match without text is passed
        // over and the next one tried.
        if (holdsText(graph, p)) return p;
      }
  return viewLabel;
}

}  // namespace orv
