// GoogleMapsGraphicsView::createLayoutWithLatLngs: node positions read from two double
// properties.

#include "geoview/view/GoogleMapsGraphicsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"

namespace orv {

void GoogleMapsGraphicsView::createLayoutWithLatLngs(const std::string& latitudePropertyName,
                                                     const std::string& longitudePropertyName) {
  nodeLatLng.clear();
  if (!graph || !graph->existProperty(latitudePropertyName) || !graph->existProperty(longitudePropertyName)) return;
  // Properties of these names that are not double properties give no positions.
  auto* latitude = dynamic_cast<DoubleProperty*>(graph->getProperty(latitudePropertyName));
  auto* longitude = dynamic_cast<DoubleProperty*>(graph->getProperty(longitudePropertyName));
  if (!latitude || !longitude) return;
  // Every node gets an entry; one without values of its own takes the properties' defaults.
  // Nodes come in ascending order: each entry goes at the end.
  for (node n : graph->nodes())
    nodeLatLng.emplace_hint(nodeLatLng.end(), n, std::make_pair(latitude->getNodeValue(n), longitude->getNodeValue(n)));
}

}  // namespace orv
