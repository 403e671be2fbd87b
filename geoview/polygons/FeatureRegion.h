#pragma once
// A polygon of a GeoJSON map: a RegionPolygon that also keeps its feature's properties and the
// value "Colour regions" gave it, for get-information on the region.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geoview/polygons/RegionPolygon.h"
#include "geoview/polygons/geoJsonPolygons.h"

namespace orv {

class FeatureRegion : public RegionPolygon {
 public:
  FeatureRegion(std::vector<std::vector<Coord>>&& rings, const std::vector<bool>& holeFlags,
                std::vector<FeatureProperty>&& featureProperties, const Color& fill, const Color& outlineColour);

  // The feature's properties in file order, values as text.
  const std::vector<FeatureProperty>& getProperties() const { return properties; }

 private:
  std::vector<FeatureProperty> properties;
};

}  // namespace orv
