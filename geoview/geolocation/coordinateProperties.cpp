#include "geoview/geolocation/coordinateProperties.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "geoview/geolocation/GeolocalisationConfigWidget.h"
#include "orvel/core/Graph.h"
#include "orvel/core/PropertyInterface.h"

namespace orv {

namespace {

// Whether p holds values of its own for edges and for no node.
bool edgeValuesOnly(const Graph& graph, const PropertyInterface& p) {
  for (node n : graph.nodes())
    if (p.hasNonDefaultNodeValue(n)) return false;
  for (edge e : graph.edges())
    if (p.hasNonDefaultEdgeValue(e)) return true;
  return false;
}

// The graph's properties of that type, leaving out the rendering properties, in the graph's order.
std::vector<std::string> propertiesOfType(const Graph& graph, const char* type) {
  std::vector<std::string> names;
  for (const std::string& name : graph.propertyNames()) {
    if (std::find(graphViewProperties.begin(), graphViewProperties.end(), name) != graphViewProperties.end()) continue;
    const PropertyInterface* p = graph.getProperty(name);
    if (p && p->getTypename() == type) names.push_back(name);
  }
  return names;
}

// The first of names (in their order of preference) that a candidate has, ignoring case.
std::string firstByName(const std::vector<std::string>& candidates, std::initializer_list<const char*> names) {
  for (const char* wanted : names)
    for (const std::string& name : candidates)
      if (QString::fromStdString(name).compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) return name;
  return std::string();
}

}  // namespace

std::vector<std::string> nodeCoordinateCandidates(const Graph& graph) {
  std::vector<std::string> names;
  for (const std::string& name : propertiesOfType(graph, "double"))
    if (!edgeValuesOnly(graph, *graph.getProperty(name))) names.push_back(name);
  return names;
}

CoordinateProperties findCoordinateProperties(const Graph& graph) {
  const std::vector<std::string> candidates = nodeCoordinateCandidates(graph);
  CoordinateProperties found{firstByName(candidates, {"latitude", "lat"}),
                             firstByName(candidates, {"longitude", "lon", "lng", "long"})};
  if (!found.found()) return CoordinateProperties();
  return found;
}

std::string findAddressProperty(const Graph& graph) {
  return firstByName(propertiesOfType(graph, "string"), {"address"});
}

bool isPosition(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0 && latitude <= 90.0 &&
         longitude >= -180.0 && longitude <= 180.0;
}

}  // namespace orv
