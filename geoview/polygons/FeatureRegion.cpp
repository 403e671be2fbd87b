/*
 * Builds a map region by passing its geometry and colours to RegionPolygon, and takes over the
 * feature's properties by moving them.
 */
#include "geoview/polygons/FeatureRegion.h"

namespace orv {

FeatureRegion::FeatureRegion(std::vector<std::vector<Coord>>&& rings, const std::vector<bool>& holeFlags,
                             std::vector<FeatureProperty>&& featureProperties, const Color& fill, const Color& outlineColour)
    : RegionPolygon(std::move(rings), holeFlags, fill, outlineColour, 0, std::string()),
      properties(std::move(featureProperties)) {}

}  // namespace orv
