/*
 * Keeps a copy of the hole flags beside the rings held by the base class, so that a caller with
 * only a base pointer can ask how to match points.
 */
#include "geoview/polygons/RegionPolygon.h"

#include <algorithm>
#include <utility>

namespace orv {

RegionPolygon::RegionPolygon(const std::vector<std::vector<Coord>>& rings, const std::vector<bool>& holeFlags,
                             const Color& fill, const Color& outlineColour, int edges, const std::string& texture)
    : GlComplexPolygon(rings, fill, outlineColour, edges, texture), holes(holeFlags) {}

RegionPolygon::RegionPolygon(std::vector<std::vector<Coord>>&& rings, const std::vector<bool>& holeFlags, const Color& fill,
                             const Color& outlineColour, int edges, const std::string& texture)
    : GlComplexPolygon(std::move(rings), fill, outlineColour, edges, texture), holes(holeFlags) {}

bool RegionPolygon::hasHoles() const { return std::find(holes.begin(), holes.end(), true) != holes.end(); }

// The cast gives null for a plain polygon or a null pointer, so both answer false, as does a
// region without a true flag.
bool matchesByParity(const GlComplexPolygon* polygon) {
  const auto* region = dynamic_cast<const RegionPolygon*>(polygon);
  return region && region->hasHoles();
}

}  // namespace orv
