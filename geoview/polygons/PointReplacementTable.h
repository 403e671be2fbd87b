#pragma once
// The simplifier's table from dropped points to the points they were merged into.
//
// Points are compared with a tolerance: two points match when each coordinate differs by no more
// than `tolerance` (the square root of the float epsilon, 2^-11.5). A lookup finds an entry made
// for any point that matches; when several entries match, the one with the lowest (x, y, z)
// wins, so the answer does not depend on the order of insertion. A hash grid over x and y keeps
// lookups constant-time on tables of millions of points.

#include <cstdint>
#include <vector>

#include "orvel/core/Vector.h"

namespace orv {

class PointReplacementTable {
 public:
  static constexpr float tolerance = 0.00034526698300124393f;

  PointReplacementTable();

  // The replacement recorded for a point matching p, or null.
  const Coord* find(const Coord& p) const;
  // Records p -> replacement; the caller has checked that find(p) is null.
  void insert(const Coord& p, const Coord& replacement);
  std::size_t size() const { return values.size(); }

 private:
  struct Slot {
    std::uint64_t key;
    std::uint32_t head;  // first node of the cell
  };
  struct Node {
    Coord key;
    std::uint32_t entry, next;
  };
  static constexpr std::uint64_t emptyKey = ~std::uint64_t(0);
  static constexpr std::uint32_t none = ~std::uint32_t(0);

  std::size_t slotOf(std::uint64_t key) const;
  void addToCell(std::uint64_t key, const Coord& p, std::uint32_t entry);
  void grow();

  std::vector<Coord> values;       // per entry
  std::vector<Node> nodes;         // an entry's key in each cell it is filed in
  std::vector<Slot> table;         // open addressing, linear probing
  std::size_t usedSlots = 0;
};

}  // namespace orv
