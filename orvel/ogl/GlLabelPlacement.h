#pragma once
// Which labels of a frame are drawn: candidates are taken by priority (the larger node first,
// then the node of higher degree, then the earlier candidate) and each is kept only when its box
// overlaps no box kept before it, nor leaves the viewport entirely.
//
// Sizes are compared to 1/64 pixel and degrees up to about a million. The candidates are ordered
// by a radix sort of their priority keys, and the boxes kept so far are held in a grid of cells
// of about a label's height, so a candidate is tested against the few boxes near it: a frame of
// 100,000 candidates costs a few passes over them and a few cell visits each.

#include <cstdint>
#include <vector>

namespace orv {

struct LabelCandidate {
  float left, top, width, height;  // the label's box in widget pixels, y down
  float size;                      // the node's drawn size in pixels
  std::uint32_t degree;
  std::uint32_t id;
};

class GlLabelPlacement {
 public:
  // The indices into candidates of the labels to draw, at most maxLabels of them, in the order
  // they were chosen (highest priority first).
  const std::vector<std::uint32_t>& place(const std::vector<LabelCandidate>& candidates, int viewportWidth,
                                          int viewportHeight, int maxLabels);

 private:
  std::vector<std::uint32_t> order, kept;
  std::vector<std::uint64_t> keys, keysSwap;
  std::vector<std::uint32_t> orderSwap;
  std::vector<std::vector<std::uint32_t>> cells;
};

}  // namespace orv
