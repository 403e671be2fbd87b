#include "orvel/app/io/Project.h"

#include <QSaveFile>
#include <algorithm>
#include <climits>
#include <cmath>

#include "orvel/app/io/fileMessages.h"
#include "orvel/app/io/jsonText.h"
#include "orvel/app/io/typedProperty.h"
#include "orvel/core/TypeText.h"

namespace orv {

namespace {

using detail::appendJsonNumber;
using detail::appendJsonString;

// Values are JSON numbers, booleans and strings where JSON has them; colours, sizes, positions
// and bends are their text forms ("(255,0,0,255)"). JSON has no NaN or infinities and its
// readers drop the sign of zero, so those doubles are texts too ("nan", "-inf", "-0").
void appendValue(std::string& out, int v) { out += std::to_string(v); }
void appendValue(std::string& out, bool v) { out += v ? "true" : "false"; }
void appendValue(std::string& out, double v) {
  if (std::isfinite(v) && !(v == 0 && std::signbit(v))) appendJsonNumber(out, v);
  else appendJsonString(out, typetext::toText(v));
}
void appendValue(std::string& out, const std::string& v) { appendJsonString(out, v); }
template <typename T>
void appendValue(std::string& out, const T& v) {
  appendJsonString(out, typetext::toText(v));
}

// One [index, value] pair per line; returns how many were written.
template <typename Elements, typename Has, typename Get>
unsigned long long appendValues(std::string& out, const char* key, const Elements& elements, Has has, Get get) {
  out += "        \"";
  out += key;
  out += "\": [";
  unsigned i = 0;
  unsigned long long written = 0;
  bool first = true;
  for (auto element : elements) {
    if (has(element)) {
      ++written;
      out += first ? "\n" : ",\n";
      first = false;
      out += "          [" + std::to_string(i) + ", ";
      appendValue(out, get(element));
      out += ']';
    }
    ++i;
  }
  out += first ? "]" : "\n        ]";
  return written;
}

// Adds the number of node values written to nodeValues.
template <typename P>
void appendProperty(std::string& out, const Graph& g, const P& p, unsigned long long& nodeValues) {
  out += "      {\n        \"name\": ";
  appendJsonString(out, p.getName());
  out += ",\n        \"type\": ";
  appendJsonString(out, p.getTypename());
  out += ",\n        \"nodeDefault\": ";
  appendValue(out, p.getNodeDefaultValue());
  out += ",\n        \"edgeDefault\": ";
  appendValue(out, p.getEdgeDefaultValue());
  out += ",\n";
  nodeValues += appendValues(out, "nodeValues", g.nodes(), [&](node n) { return p.hasNonDefaultNodeValue(n); },
                             [&](node n) -> const auto& { return p.getNodeValue(n); });
  out += ",\n";
  appendValues(out, "edgeValues", g.edges(), [&](edge e) { return p.hasNonDefaultEdgeValue(e); },
               [&](edge e) -> const auto& { return p.getEdgeValue(e); });
  out += "\n      }";
}

bool projectText(const QString& path, const Graph& g, const std::vector<ProjectView>& views, std::string& out,
                 QString& error) {
  out += "{\n  \"format\": ";
  appendJsonString(out, projectFormatName);
  out += ",\n  \"version\": " + std::to_string(projectFormatVersion) + ",\n  \"graph\": {\n";

  std::vector<unsigned> nodeIndex;
  unsigned count = 0;
  for (node n : g.nodes()) {
    if (n.id >= nodeIndex.size()) nodeIndex.resize(n.id + 1, UINT_MAX);
    nodeIndex[n.id] = count++;
  }
  out += "    \"nodes\": " + std::to_string(count) + ",\n    \"edges\": [";
  bool first = true;
  for (edge e : g.edges()) {
    out += first ? "\n      [" : ",\n      [";
    first = false;
    out += std::to_string(nodeIndex[g.source(e).id]) + ", " + std::to_string(nodeIndex[g.target(e).id]) + "]";
  }
  out += first ? "],\n" : "\n    ],\n";

  out += "    \"properties\": [";
  first = true;
  unsigned long long nodeValues = 0;
  for (const std::string& name : g.propertyNames()) {
    PropertyInterface* p = g.getProperty(name);
    out += first ? "\n" : ",\n";
    first = false;
    if (!detail::withTypedProperty(p, [&](const auto& typed) { appendProperty(out, g, typed, nodeValues); })) {
      error = detail::fileMessage(path, QString("the project cannot be saved: the property %1 has the type %2, "
                                                "which a project cannot hold")
                                            .arg(detail::quoted(name), detail::quoted(p->getTypename())));
      return false;
    }
  }
  out += first ? "]\n  },\n" : "\n    ]\n  },\n";
  // The loader's rule, on the same figures: what saving writes, loading accepts.
  const unsigned long long named = 2ull * g.numberOfEdges() + nodeValues;
  if (count > named + maxProjectUnnamedNodes) {
    error = detail::fileMessage(path, QString("the project cannot be saved: the graph has %1 nodes, and a project "
                                              "holds at most %2 nodes beyond the %3 edge ends and node values it has")
                                          .arg(count)
                                          .arg(maxProjectUnnamedNodes)
                                          .arg(named));
    return false;
  }

  out += "  \"views\": [";
  first = true;
  for (const ProjectView& v : views) {
    out += first ? "\n    {\n      \"plugin\": " : ",\n    {\n      \"plugin\": ";
    first = false;
    appendJsonString(out, v.pluginName);
    out += ",\n      \"state\": ";
    detail::appendJson(out, v.state.toJson(), 6);
    out += "\n    }";
  }
  out += first ? "]\n}\n" : "\n  ]\n}\n";
  return true;
}

}  // namespace

bool saveProject(const QString& path, const Graph& graph, const std::vector<ProjectView>& views, QString& error) {
  std::string text;
  if (!projectText(path, graph, views, text, error)) return false;
  // QSaveFile writes a temporary file beside the project and renames it over the old one only
  // once everything is written, so the old project survives a full disk or a crash.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    error = detail::fileMessage(path, "the project cannot be saved (" + f.errorString() + ")");
    return false;
  }
  const qint64 size = static_cast<qint64>(text.size());
  const qint64 written = f.write(text.data(), size);
  QString reason;
  if (written != size) {
    // A short write leaves no error on the device, and commit() would then install the
    // truncated file, so it must be caught here.
    reason = f.error() != QFileDevice::NoError
                 ? f.errorString()
                 : QString("only %1 of %2 bytes could be written; the disk may be full or the file too large")
                       .arg(std::max<qint64>(written, 0))
                       .arg(size);
    f.cancelWriting();
  } else if (!f.commit()) {
    reason = f.errorString();
  }
  if (!reason.isEmpty()) {
    error = detail::fileMessage(path, "the project cannot be saved (" + reason + "); the file is as it was");
    return false;
  }
  return true;
}

}  // namespace orv
