/*
 * Files each dropped point in a hash grid over x and y, so that a lookup reads the node list of
 * one cell only. Insertion stores the replacement once in values and adds one node per touched
 * cell; find walks the nodes of its cell and compares all three coordinates. Slots refer to nodes,
 * and nodes to entries, by index, so the vectors may reallocate.
 */
#include "geoview/polygons/PointReplacementTable.h"

#include <cmath>

namespace orv {

namespace {

// Cells are sixteen tolerances wide. An entry is filed in every cell its tolerance box (widened
// by a second tolerance against rounding) touches, most often one, so a lookup reads the single
// cell of its point.
constexpr double cellSize = 16.0 * PointReplacementTable::tolerance;
constexpr double margin = 2.0 * PointReplacementTable::tolerance;

std::int64_t cellOf(double v) {
  double c = std::floor(v / cellSize);
  // Coordinates far outside the map share the border cells; the exact test still decides.
  if (!(c > -1e9)) c = -1e9;
  if (c > 1e9) c = 1e9;
  return static_cast<std::int64_t>(c);
}

// Clamped cells keep both halves between 1147483648 and 3147483648, so no key can equal emptyKey.
std::uint64_t cellKey(std::int64_t cx, std::int64_t cy) {
  return (static_cast<std::uint64_t>(cx + (std::int64_t(1) << 31)) << 32) | static_cast<std::uint64_t>(cy + (std::int64_t(1) << 31));
}

bool matches(const Coord& a, const Coord& b) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > PointReplacementTable::tolerance) return false;
  return true;
}

}  // namespace

PointReplacementTable::PointReplacementTable() : table(1024, Slot{emptyKey, none}) {}

std::size_t PointReplacementTable::slotOf(std::uint64_t key) const {
  std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
  // Multiplication only carries bits upward; without this shift the low bits kept by the mask
  // would ignore cx.
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & (table.size() - 1);
}

// The pointer leads into values, so a later insert may invalidate it. Probing ends because at
// least half the slots stay empty.
const Coord* PointReplacementTable::find(const Coord& p) const {
  const std::uint64_t key = cellKey(cellOf(p[0]), cellOf(p[1]));
  const std::size_t mask = table.size() - 1;
  for (std::size_t s = slotOf(key);; s = (s + 1) & mask) {
    if (table[s].key == emptyKey) return nullptr;
    if (table[s].key != key) continue;
    const Node* best = nullptr;
    for (std::uint32_t n = table[s].head; n != none; n = nodes[n].next) {
      const Node& node = nodes[n];
      if (matches(node.key, p) && (!best || node.key.v < best->key.v)) best = &node;
    }
    return best ? &values[best->entry] : nullptr;
  }
}

void PointReplacementTable::insert(const Coord& p, const Coord& replacement) {
  const std::uint32_t index = static_cast<std::uint32_t>(values.size());
  values.push_back(replacement);
  // The box is four tolerances wide, so it touches at most two cells per axis: a point at 0, 0 is
  // filed in four.
  const std::int64_t x0 = cellOf(double(p[0]) - margin), x1 = cellOf(double(p[0]) + margin);
  const std::int64_t y0 = cellOf(double(p[1]) - margin), y1 = cellOf(double(p[1]) + margin);
  for (std::int64_t cx = x0; cx <= x1; ++cx)
    for (std::int64_t cy = y0; cy <= y1; ++cy) addToCell(cellKey(cx, cy), p, index);
}

void PointReplacementTable::addToCell(std::uint64_t key, const Coord& p, std::uint32_t entry) {
  // Must precede slotOf, since doubling the table changes the mask and so the home slots.
  if (2 * (usedSlots + 1) > table.size()) grow();
  const std::size_t mask = table.size() - 1;
  std::size_t s = slotOf(key);
  while (table[s].key != emptyKey && table[s].key != key) s = (s + 1) & mask;
  if (table[s].key == emptyKey) {
    table[s].key = key;
    ++usedSlots;
  }
  nodes.push_back(Node{p, entry, table[s].head});
  table[s].head = static_cast<std::uint32_t>(nodes.size() - 1);
}

void PointReplacementTable::grow() {
  std::vector<Slot> old(table.size() * 2, Slot{emptyKey, none});
  old.swap(table);
  const std::size_t mask = table.size() - 1;
  for (const Slot& o : old) {
    if (o.key == emptyKey) continue;
    std::size_t s = slotOf(o.key);
    while (table[s].key != emptyKey) s = (s + 1) & mask;
    // The copied head keeps the cell's node list, so nodes need no change.
    table[s] = o;
  }
}

}  // namespace orv
