// GoogleMapsGraphicsView::createLayoutWithLatLngs: node positions read from two double
// properties.

#include "geoview/geolocation/coordinateProperties.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"

namespace orv {

void GoogleMapsGraphicsView::createLayoutWithLatLngs(const std::string& latitudePropertyName,
                                                     const std::string& longitudePropertyName) {
  nodeLatLng.clear();
  latitudeProperty.clear();
  longitudeProperty.clear();
  if (!graph || !graph->existProperty(latitudePropertyName) || !graph->existProperty(longitudePropertyName)) return;
  // Properties of these names that are not double properties give no positions.
  auto* latitude = dynamic_cast<DoubleProperty*>(graph->getProperty(latitudePropertyName));
  auto* longitude = dynamic_cast<DoubleProperty*>(graph->getProperty(longitudePropertyName));
  if (!latitude || !longitude) return;
  latitudeProperty = latitudePropertyName;
  longitudeProperty = longitudePropertyName;
  // A node has a position when both properties hold a value of its own for it and the two make
  // a place on the Earth; any other node has none (it is not put at the properties' defaults).
  nodeLatLng.reserve(graph->numberOfNodes());
  for (node n : graph->nodes()) {
    if (!latitude->hasNonDefaultNodeValue(n) || !longitude->hasNonDefaultNodeValue(n)) continue;
    const double lat = latitude->getNodeValue(n), lng = longitude->getNodeValue(n);
    if (isPosition(lat, lng)) nodeLatLng[n] = std::make_pair(lat, lng);
  }
}

}  // namespace orv
