#pragma once
// A sweep from left to right over the edges of FlatRings that proves that no two of them meet and
// finds how the rings nest, in O(n log n) whatever the density of the edges. Helpers of
// RingNesting.cpp.
//
// Points are taken in lexicographic order (x, then y), each edge from its lesser end to its
// greater one, and the edges as chains of consecutive edges along a ring that run the same way.
// The chains that the sweep line meets are kept in order from bottom to top; every pair of
// edges that becomes adjacent in that order is tested, which finds any two edges that meet
// (they are adjacent just before the leftmost point where edges meet). Every sign the sweep relies
// on is certified: an orientation too close to zero for its rounding to decide counts as a
// possible meeting, so that an edge the sweep passes is apart from the others under cross() as
// computed too.
//
// An edge that may meet another (or whose place in the order cannot be decided) is suspect: its
// chain leaves the sweep, which goes on with the others. Every pair of edges that meet, but for
// neighbours of a ring, then holds a suspect edge.

#include <cstdint>
#include <vector>

#include "orvel/ogl/RingNesting.h"

namespace orv {
namespace detail {

struct RingSweep {
  std::vector<std::uint8_t> suspect;  // per edge i (from point i to next[i])
  std::size_t suspects = 0;
  // Whether depth and parent hold the nesting: when no edge is suspect and every ring's
  // orientation and place was certified.
  bool nested = false;
  // Per ring: how many rings hold it, and the one that holds it directly (0xffffffff: none).
  std::vector<std::uint32_t> depth, parent;
};

// Sweeps the rings of f; true when no edge is suspect. With split given (per point: whether two
// passages of the rings meet there, as pairs of points at one place), two edges may also meet at
// a split point they both end at, but nowhere else: then the sweep stops at the first suspect
// edge, and f's points may not be at one place but for such pairs.
bool sweepRings(const FlatRings& f, const std::vector<std::uint8_t>* split, RingSweep& out);

}  // namespace detail
}  // namespace orv
