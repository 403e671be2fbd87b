#pragma once
// A polygon of a .poly map that has hole rings: a GlComplexPolygon that also knows which of its
// contours are holes.
//
// The drawing needs no more than the contours: the fill follows the even-odd rule over all rings,
// so a hole shows what lies under the map. "Map to polygon" needs the flags: a polygon with a
// hole ring contains a point by parity over all its rings (PolygonIndex.h). readPolyFile makes
// one only for a polygon with at least one hole ring; the others stay plain GlComplexPolygons.

#include <vector>

#include "orvel/ogl/GlComplexPolygon.h"

namespace orv {

class RegionPolygon : public GlComplexPolygon {
 public:
  // holeFlags[i] tells whether rings[i] is a hole ring; rings without a flag are outer rings.
  RegionPolygon(const std::vector<std::vector<Coord>>& rings, const std::vector<bool>& holeFlags, const Color& fill,
                const Color& outlineColour, int edges = 0, const std::string& texture = std::string());
  // The same, taking the rings over without a copy.
  RegionPolygon(std::vector<std::vector<Coord>>&& rings, const std::vector<bool>& holeFlags, const Color& fill,
                const Color& outlineColour, int edges = 0, const std::string& texture = std::string());

  // One flag per contour as given at construction (the contours may be replaced later through
  // setPolygonSides; the flags then apply to the new contours by index).
  const std::vector<bool>& getHoleFlags() const { return holes; }
  bool isHole(std::size_t contour) const { return contour < holes.size() && holes[contour]; }
  bool hasHoles() const;

 private:
  std::vector<bool> holes;
};

// Whether polygon matches points by parity over all its rings: a RegionPolygon with a hole ring.
bool matchesByParity(const GlComplexPolygon* polygon);

}  // namespace orv
