#pragma once
// Fill triangles of a set of rings by ear clipping, under the even-odd rule.
//
// The rings are taken under the even-odd rule, whatever their orientation: a ring inside an even
// number of others is an outer ring, a ring inside an odd number is a hole of the ring that holds
// it directly. Rings of fewer than three points (after dropping repeated consecutive points and a
// closing point equal to the first) add no area and are left out, and so do points on the line
// through their neighbours.
//
// Before clipping, rings that cross, pass twice through a point or touch an edge inside are cut
// there and reconnected so that they only touch at shared points without crossing (an edge run
// by two rings each way cancels out); the even-odd area stays the same. The ear clipper declines
// what that does not sort out (points not finite or of several z, a point passed three times,
// edges along one line in one direction, rings crossing themselves all over), and any result
// whose triangles' area differs from the even-odd area of the rings; the caller then tessellates
// the rings another way. Each outer ring is joined to its holes by bridges (found through rows of
// the ring's edges and points when there are many holes, with a count of the points a bridge
// leaves on a line, so that dropping them costs no walk around the ring), then clipped ear by
// ear; regions of more than 80 points find the points inside a candidate ear through a z-order
// curve, and through a grid of reflex points when that search grows costly (long thin ears), so
// large rings stay near linear.

#include <cstddef>
#include <vector>

#include "orvel/core/Vector.h"

namespace orv {
namespace detail {

using TriangulatorRings = std::vector<std::vector<Coord>>;

// How the bridge from a hole to its outer ring is found: through rows of the ring's edges and
// points when a polygon has many holes (Auto), always (Rows), or by walking the whole ring for
// each hole (Walk). The triangles are the same either way. Checked finds each bridge through
// the rows and by the walk, checks the count of points to drop where it spares a walk, and
// throws std::logic_error where they differ; its rows are kept small, so that they give way to
// the walk partway, as large ones do past a bound (for tests).
enum class HoleBridges { Auto, Rows, Walk, Checked };

// Appends the fill of rings to triangles (x, y, z per vertex, three vertices a triangle; the
// vertices are points of the rings) and returns true; returns false and leaves triangles as they
// were when the rings do not nest cleanly. Throws std::bad_alloc when memory runs out.
bool earClipRings(const TriangulatorRings& rings, std::vector<float>& triangles, HoleBridges bridges = HoleBridges::Auto);

// The polygons earClipRings clips: one entry per outer ring, that ring first and then its holes,
// their points as it takes them (repeated and collinear points dropped, rings cut and joined
// again where they cross or touch; z left 0). False when it declines the rings (the area test of
// earClipRings is not part of it).
bool nestRings(const TriangulatorRings& rings, std::vector<TriangulatorRings>& polygons);

}  // namespace detail
}  // namespace orv
