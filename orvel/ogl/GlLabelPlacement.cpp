/*
 * Chooses which label boxes to draw by a greedy pass in priority order. Candidates that meet the
 * viewport get an integer key from size and degree, a radix sort orders them, and each is then
 * tested against the kept boxes in the grid cells it touches. The work vectors are members reused
 * between calls, so the returned reference holds its result until the next place().
 */
#include "orvel/ogl/GlLabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr float cellSize = 32.f;

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool overlap(const LabelCandidate& a, const LabelCandidate& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

}  // namespace

const std::vector<std::uint32_t>& GlLabelPlacement::place(const std::vector<LabelCandidate>& c, int w, int h, int maxLabels) {
  kept.clear();
  order.clear();
  if (maxLabels <= 0 || w <= 0 || h <= 0) return kept;
  for (std::uint32_t i = 0; i < c.size(); ++i) {
    const LabelCandidate& l = c[i];
    // A box wholly outside the viewport, or not a box at all, is no candidate.
    if (!(l.width > 0 && l.height > 0) || l.left >= w || l.top >= h || l.left + l.width <= 0 || l.top + l.height <= 0) continue;
    order.push_back(i);
  }
  // Ascending keys are descending priorities; equal keys keep the candidates' order (lower
  // index first) through the stable passes.
  keys.resize(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const LabelCandidate& l = c[order[k]];
    // Size takes 24 bits and degree 20, both inverted: size 12.5 becomes 800 and is stored as
    // 0xFFFFFF - 800, above 0xFFFFF - degree. Negative and NaN sizes fail q > 0 and count as 0.
    const double q = std::min(double(l.size) * 64.0, double(0xFFFFFF));
    const std::uint64_t size = q > 0 ? std::uint64_t(q) : 0;
    const std::uint64_t degree = std::min<std::uint32_t>(l.degree, 0xFFFFF);
    keys[k] = ((0xFFFFFFull - size) << 20) | (0xFFFFFull - degree);
  }
  keysSwap.resize(keys.size());
  orderSwap.resize(order.size());
  std::vector<std::uint32_t> counts(1u << 16);
  // Three 16-bit digits cover the 44-bit key. The lowest goes first, since each stable pass keeps
  // the order made by the ones before.
  for (int shift = 0; shift < 48; shift += 16) {
    std::fill(counts.begin(), counts.end(), 0u);
    for (std::uint64_t key : keys) ++counts[(key >> shift) & 0xFFFF];
    // A digit shared by every key changes nothing.
    if (!keys.empty() && counts[(keys[0] >> shift) & 0xFFFF] == keys.size()) continue;
    std::uint32_t sum = 0;
    // Turns counts into starting positions: 2, 0, 3 becomes 0, 2, 2.
    for (auto& n : counts) {
      const std::uint32_t here = n;
      n = sum;
      sum += here;
    }
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::uint32_t to = counts[(keys[k] >> shift) & 0xFFFF]++;
      keysSwap[to] = keys[k];
      orderSwap[to] = order[k];
    }
    keys.swap(keysSwap);
    order.swap(orderSwap);
  }
  // Cells over the viewport; boxes reaching past it are clamped to the border cells.
  const int cols = int(std::ceil(w / cellSize)), rows = int(std::ceil(h / cellSize));
  cells.resize(std::size_t(cols) * std::size_t(rows));
  for (auto& cell : cells) cell.clear();
  // Both ends are inclusive: a box from 20 to 70 covers cells 0 to 2. Clamping keeps the order of
  // positions, so overlapping boxes still share a cell.
  auto span = [](float lo, float hi, int count, int& first, int& last) {
    first = std::clamp(int(std::floor(lo / cellSize)), 0, count - 1);
    last = std::clamp(int(std::floor(hi / cellSize)), 0, count - 1);
  };
  for (std::uint32_t i : order) {
    if (int(kept.size()) >= maxLabels) break;
    const LabelCandidate& l = c[i];
    int x0, x1, y0, y1;
    span(l.left, l.left + l.width, cols, x0, x1);
    span(l.top, l.top + l.height, rows, y0, y1);
    bool free = true;
    for (int y = y0; y <= y1 && free; ++y)
      for (int x = x0; x <= x1 && free; ++x)
        for (std::uint32_t k : cells[std::size_t(y) * cols + x])
          if (overlap(l, c[k])) {
            free = false;
            break;
          }
    if (!free) continue;
    kept.push_back(i);
    // The box is entered in each cell it touches, so a later candidate finds it from whichever
    // cell they share.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cells[std::size_t(y) * cols + x].push_back(i);
  }
  return kept;
}

}  // namespace orv
