#pragma once
// Fill triangles of a set of rings by ear clipping, for rings that nest cleanly.
//
// The rings are taken under the even-odd rule, whatever their orientation: a ring inside an even
// number of others is an outer ring, a ring inside an odd number is a hole of the ring that holds
// it directly. Rings of fewer than three points (after dropping repeated consecutive points and a
// closing point equal to the first) add no area and are left out.
//
// The ear clipper only takes rings it can fill exactly: every point finite and of one z, no ring
// crossing or touching itself or another ring (an edge turning straight back over the one before
// counts as touching), and a triangulation whose area equals the even-odd area of the rings.
// Anything else is declined, and the caller tessellates the rings another way. Each outer ring
// is joined to its holes by bridges, then clipped ear by ear; regions of more than 80 points find
// the points inside a candidate ear through a z-order curve, so large rings stay near linear.

#include <cstddef>
#include <vector>

#include "orvel/core/Vector.h"

namespace orv {
namespace detail {

using TriangulatorRings = std::vector<std::vector<Coord>>;

// Appends the fill of rings to triangles (x, y, z per vertex, three vertices a triangle; the
// vertices are points of the rings) and returns true; returns false and leaves triangles as they
// were when the rings do not nest cleanly. Throws std::bad_alloc when memory runs out.
bool earClipRings(const TriangulatorRings& rings, std::vector<float>& triangles);

// The polygons earClipRings clips: one entry per outer ring, that ring first and then its holes,
// their points as it takes them (repeated and collinear points dropped, rings cut and joined
// again where they cross or touch; z left 0). False when it declines the rings (the area test of
// earClipRings is not part of it).
bool nestRings(const TriangulatorRings& rings, std::vector<TriangulatorRings>& polygons);

}  // namespace detail
}  // namespace orv
