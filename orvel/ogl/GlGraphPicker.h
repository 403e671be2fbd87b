#pragma once
// Finds the node or edge drawn under a screen point without drawing.
//
// The drawn geometry (the vertex arrays) is projected once per camera, viewport and geometry
// state and sorted into a loose multi-level grid over the screen; a pick then looks at a few
// cells only. Nodes are hit within their glyph extent (at least a few pixels wide), edges
// within a few pixels of their drawn line or curve.

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "orvel/ogl/Mat4.h"

namespace orv {

class Camera;
class GlVertexArrayManager;
class Graph;
class SelectedEntity;

namespace detail {

// Items kept by screen box: an item whose extent fits a cell of level l lies in the cell of its
// centre, so a query looks at the cells around the point at each level.
class LooseGrid {
 public:
  struct Box {
    float x0, y0, x1, y1;
  };
  void build(int width, int height, const std::vector<Box>& boxes);
  template <typename F>
  void query(float x, float y, float tolerance, F&& visit) const;
  bool empty() const { return itemCount == 0; }

 private:
  static constexpr float base = 16.f;
  struct Level {
    float cell;
    int cols, rows;
    std::size_t first;  // index of its first cell in cellStart
  };
  std::vector<Level> levels;
  std::vector<std::uint32_t> cellStart;  // per cell of every level, plus one
  std::vector<std::uint32_t> items;
  std::vector<std::uint32_t> oversized;
  std::size_t itemCount = 0;
};

template <typename F>
void LooseGrid::query(float x, float y, float tolerance, F&& visit) const {
  for (const Level& l : levels) {
    const float reach = l.cell * 0.5f + tolerance;
    const int cx0 = std::max(-1, int(std::floor((x - reach) / l.cell))), cx1 = std::min(l.cols - 2, int(std::floor((x + reach) / l.cell)));
    const int cy0 = std::max(-1, int(std::floor((y - reach) / l.cell))), cy1 = std::min(l.rows - 2, int(std::floor((y + reach) / l.cell)));
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        const std::size_t c = l.first + std::size_t(cy + 1) * l.cols + std::size_t(cx + 1);
        for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) visit(items[k]);
      }
  }
  for (std::uint32_t i : oversized) visit(i);
}

// What a camera looking straight along the z axis (flat or in perspective) shows of the slab of
// space between zlo and zhi: the x, y rectangle (min x, max x, min y, max y) holding its sections
// and the fewest pixels per unit across them (the farthest section's). False for any other
// camera, or when the slab reaches the eye.
bool visibleSlab(const Camera& camera, float zlo, float zhi, double rect[4], double& pixels);

}  // namespace detail

class GlGraphPicker {
 public:
  explicit GlGraphPicker(GlVertexArrayManager* m) : manager(m) {}

  // The front-most node, else the nearest edge, at the widget pixel (x, y); elements whose
  // screen depth exceeds maxDepth are hidden by something opaque.
  bool pick(float x, float y, const Camera& camera, float maxDepth, Graph* graph, SelectedEntity& out);

  // Node sizes in pixels (a positive value, see GlGraphRenderingParameters) or world units (0).
  void setNodePixelsPerUnit(float pixels) {
    if (pixels != nodePixels) valid = false;
    nodePixels = pixels;
  }

  // Pixels around an edge line that still hit it.
  static constexpr float edgeTolerance = 3.f;

 private:
  void rebuild(const Camera& camera);

  GlVertexArrayManager* manager;
  bool valid = false;
  Mat4 keyMatrix;
  std::array<int, 4> keyViewport{};
  quint64 keyVersion = 0;
  std::vector<float> keyOffsets;  // the world copies picked
  bool perspective = false;
  float nodePixels = 0.f;

  struct NodeScreen {
    float x, y, hw, hh, z;
    std::uint32_t id;
  };
  struct Segment {
    float x0, y0, z0, x1, y1, z1;
    std::uint32_t edge;
  };
  std::vector<NodeScreen> nodes;
  std::vector<Segment> segments;
  detail::LooseGrid nodeGrid, segmentGrid;
};

}  // namespace orv
