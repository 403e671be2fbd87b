#include "orvel/core/PropertyInterface.h"

#include "orvel/core/Graph.h"

namespace orv {

PropertyInterface::PropertyInterface(Graph* g, const std::string& n) : graph(g), name(n) {
  if (graph) graph->attach(this);
}

void PropertyInterface::registerInGraph() {
  // A second property of an existing name stays unnamed in the graph's eyes: the first one keeps it.
  if (graph && !name.empty() && !graph->existProperty(name)) graph->registerProperty(this);
}

PropertyInterface::~PropertyInterface() {
  if (graph) graph->detach(this);
}

}  // namespace orv
