#pragma once
// The even-odd structure of a set of rings, as the ear clipper takes it: the rings as one array of
// points, cleaned, cut and reconnected where they cross or touch, then nested by containment.
// Helpers of EarTriangulator.cpp.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "orvel/core/Vector.h"

namespace orv {
namespace detail {

// The rings kept, as one array of points: ring k holds points [start[k], start[k + 1]).
struct FlatRings {
  std::vector<double> x, y;
  std::vector<std::uint32_t> start;   // one more than the rings
  std::vector<std::uint32_t> next;    // the point after each point in its ring
  std::vector<std::uint32_t> ringOf;  // the ring of each point
  std::vector<std::size_t> source;    // each ring's index among the rings given
  float z = 0;

  std::size_t rings() const { return source.size(); }
  std::size_t points() const { return x.size(); }
};

// Positive when a, b, c turn left (counter-clockwise with y up).
inline double cross(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The rings of three points or more as FlatRings, repeated points and points on the line through
// their neighbours dropped (rings left with fewer than three points go); false when a point is
// not finite or the points are not all of one z.
bool flattenRings(const std::vector<std::vector<Coord>>& rings, FlatRings& f);

// The signed area of ring r: positive counter-clockwise with y up.
double ringArea(const FlatRings& f, std::uint32_t r);

// Outer rings with their holes, as indices of f's rings (outer ring first); false when the rings
// nest inconsistently or meet in ways not sorted out here. Rings that cross, pass twice through
// a point, or touch an edge inside are first cut and reconnected so that they only touch at
// points they share, without crossing there (f changes then; the even-odd area does not).
bool nestFlatRings(FlatRings& f, std::vector<std::vector<std::uint32_t>>& polygons);

}  // namespace detail
}  // namespace orv
