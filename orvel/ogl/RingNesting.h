#pragma once
// The even-odd structure of a set of rings, as the ear clipper takes it: the rings as one array of
// points, cleaned, cut and reconnected where they cross or touch, then nested by containment.
// Helpers of EarTriangulator.cpp.

#include <algorithm>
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

inline bool within(double a, double b, double v) { return v >= std::min(a, b) && v <= std::max(a, b); }

// How two closed segments meet: not at all, by crossing inside both, or otherwise (an end point
// on the other segment, or along a common line). Cuts and pinches follow from it.
enum class Meeting { Apart, Crossing, Touching };

inline Meeting meeting(double p1x, double p1y, double q1x, double q1y, double p2x, double p2y, double q2x, double q2y) {
  const double d1 = cross(p2x, p2y, q2x, q2y, p1x, p1y), d2 = cross(p2x, p2y, q2x, q2y, q1x, q1y);
  const double d3 = cross(p1x, p1y, q1x, q1y, p2x, p2y), d4 = cross(p1x, p1y, q1x, q1y, q2x, q2y);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return Meeting::Crossing;
  if ((d1 == 0 && within(p2x, q2x, p1x) && within(p2y, q2y, p1y)) ||
      (d2 == 0 && within(p2x, q2x, q1x) && within(p2y, q2y, q1y)) ||
      (d3 == 0 && within(p1x, q1x, p2x) && within(p1y, q1y, p2y)) ||
      (d4 == 0 && within(p1x, q1x, q2x) && within(p1y, q1y, q2y)))
    return Meeting::Touching;
  return Meeting::Apart;
}

// The rings of three points or more as FlatRings, repeated points and points on the line through
// their neighbours dropped (rings left with fewer than three points go); false when a point is
// not finite or the points are not all of one z.
bool flattenRings(const std::vector<std::vector<Coord>>& rings, FlatRings& f);

// The signed area of ring r: positive counter-clockwise with y up.
double ringArea(const FlatRings& f, std::uint32_t r);

// How nestFlatRings finds the edges that meet: by the sweep of RingSweep.h (with a grid of edges
// where it cannot decide), or by the grid of edges alone, whose cost grows with the edges that
// share its cells (dense detail) where the sweep's does not; the result is the same. Auto takes
// the sweep for rings of 100,000 points or more, where dense detail costs most, and the grid,
// as fast on sparse detail, for the others.
enum class EdgeCheck { Auto, Sweep, Grid };

// Outer rings with their holes, as indices of f's rings (outer ring first); false when the rings
// nest inconsistently or meet in ways not sorted out here. Rings that cross, pass twice through
// a point, or touch an edge inside are first cut and reconnected so that they only touch at
// points they share, without crossing there (f changes then; the even-odd area does not).
bool nestFlatRings(FlatRings& f, std::vector<std::vector<std::uint32_t>>& polygons, EdgeCheck check = EdgeCheck::Auto);

}  // namespace detail
}  // namespace orv
