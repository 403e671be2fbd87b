/*
 * Finds the node or edge under a widget pixel on the CPU, from the vertex arrays of the manager.
 * pick() first lets the manager update, then calls rebuild() if the geometry, the camera's matrix
 * or viewport, or the world copies differ from those of the last build. rebuild() projects nodes
 * and edge segments to screen boxes and files them in two grids, so that a pick tests just the
 * candidates near the pixel. Nodes are tried first, and edges only when no node is hit.
 * visibleSlab() spares the projection of edge blocks that lie off screen.
 */
#include "orvel/ogl/GlGraphPicker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "orvel/core/Graph.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlVertexArrayManager.h"
#include "orvel/ogl/SelectedEntity.h"

namespace orv {

namespace detail {

// Files each box by its centre in the finest level whose cells are at least as large as the box,
// so a box reaches no more than half a cell out of the cell that holds it. With cells of 16, 32
// and 64 pixels, a box 30 pixels wide and 5 high goes to the 32 level. The levels share one array
// of cells, each starting at its own first.
void LooseGrid::build(int width, int height, const std::vector<Box>& boxes) {
  levels.clear();
  cellStart.clear();
  items.clear();
  oversized.clear();
  itemCount = boxes.size();
  const float span = float(std::max(width, height));
  std::size_t cells = 0;
  for (float cell = base;; cell *= 2.f) {
    // The two extra columns and rows are a border for centres just off screen. A width of 100 with
    // cells of 32 gives 4 + 2 columns: ix runs from -1 to 4 and is stored as 0 to 5.
    Level l{cell, int(std::ceil(width / cell)) + 2, int(std::ceil(height / cell)) + 2, cells};
    cells += std::size_t(l.cols) * l.rows;
    levels.push_back(l);
    if (cell >= span) break;
  }
  std::vector<std::uint32_t> where(boxes.size());
  cellStart.assign(cells + 1, 0);
  const std::uint32_t none = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    const float extent = std::max(b.x1 - b.x0, b.y1 - b.y0);
    const float cx = (b.x0 + b.x1) * 0.5f, cy = (b.y0 + b.y1) * 0.5f;
    where[i] = none;
    for (const Level& l : levels) {
      if (extent > l.cell) continue;
      const int ix = int(std::floor(cx / l.cell)), iy = int(std::floor(cy / l.cell));
      if (ix < -1 || iy < -1 || ix > l.cols - 2 || iy > l.rows - 2) break;  // far off screen
      where[i] = std::uint32_t(l.first + std::size_t(iy + 1) * l.cols + std::size_t(ix + 1));
      break;
    }
    // Reached both by boxes larger than the coarsest cell and by those whose centre lies beyond
    // the border; neither kind has a cell.
    if (where[i] == none)
      oversized.push_back(std::uint32_t(i));
    else
      ++cellStart[where[i] + 1];
  }
  // Counts become start positions: cells holding 2, 0 and 3 boxes give 0, 2, 2, 5, so cell c owns
  // items from cellStart[c] up to cellStart[c + 1]. The counts were stored one place further on
  // for this. fill then serves as a write cursor per cell, and leaves cellStart intact.
  for (std::size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
  items.resize(cellStart[cells]);
  std::vector<std::uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (where[i] != none) items[fill[where[i]]++] = std::uint32_t(i);
}


// Computes the world rectangle (x min, x max, y min, y max) that the camera shows of everything
// between zlo and zhi, and the smallest number of pixels per unit there. False means no rectangle
// can be given, and the caller must not cull: the view is not along z, a perspective eye is not in
// front of the whole slab (an eye at 3 for a slab from 0 to 5), or the matrix has no inverse.
bool visibleSlab(const Camera& camera, float zlo, float zhi, double rect[4], double& pixels) {
  const Coord d = camera.getEyes() - camera.getCenter();
  if (!(std::fabs(d[0]) + std::fabs(d[1]) <= 1e-6 * std::fabs(d[2]))) return false;
  const double eyeZ = camera.getEyes()[2];
  const bool perspective = camera.is3D();
  if (perspective && !(d[2] > 0 ? eyeZ > zhi : eyeZ < zlo)) return false;
  bool ok = true;
  const Mat4 inverse = camera.transformMatrix().inverted(&ok);
  if (!ok) return false;
  // Where the line of sight through the normalised device point (xn, yn) crosses the plane z.
  auto cross = [&](double xn, double yn, double z, double& x, double& y) {
    double a[4], b[4];
    inverse.transform(xn, yn, -1.0, a);
    inverse.transform(xn, yn, 1.0, b);
    if (a[3] == 0 || b[3] == 0) return false;
    const double az = a[2] / a[3], bz = b[2] / b[3];
    if (az == bz) return false;
    const double t = (z - az) / (bz - az);
    // A negative t lies on the eye's side of the near plane, where the perspective view shows
    // nothing.
    if (perspective && !(t >= 0)) return false;
    x = a[0] / a[3] + t * (b[0] / b[3] - a[0] / a[3]);
    y = a[1] / a[3] + t * (b[1] / b[3] - a[1] / a[3]);
    return std::isfinite(x) && std::isfinite(y);
  };
  rect[0] = rect[2] = std::numeric_limits<double>::max();
  rect[1] = rect[3] = -std::numeric_limits<double>::max();
  pixels = std::numeric_limits<double>::max();
  const double height = std::max(1, camera.getViewport()[3]);
  for (const double z : {double(zlo), double(zhi)}) {
    double corner[4][2];
    for (int k = 0; k < 4; ++k) {
      if (!cross(k & 1 ? 1.0 : -1.0, k & 2 ? 1.0 : -1.0, z, corner[k][0], corner[k][1])) return false;
      rect[0] = std::min(rect[0], corner[k][0]);
      rect[1] = std::max(rect[1], corner[k][0]);
      rect[2] = std::min(rect[2], corner[k][1]);
      rect[3] = std::max(rect[3], corner[k][1]);
    }
    // The screen's height at this section, in plane units.
    const double span = std::hypot(corner[2][0] - corner[0][0], corner[2][1] - corner[0][1]);
    if (!(span > 0)) return false;
    // The smaller scale is kept so that a margin in pixels turned into units is wide enough at
    // both depths. On a viewport 600 pixels high, sections of 300 and 400 units give 2 and 1.5,
    // and 1.5 stays.
    pixels = std::min(pixels, height / span);
  }
  return pixels > 0 && std::isfinite(pixels);
}

}  // namespace detail

void GlGraphPicker::rebuild(const Camera& cam) {
  const Mat4 m = cam.transformMatrix();
  const auto vp = cam.getViewport();
  perspective = cam.is3D();
  nodes.clear();
  segments.clear();
  const auto& nv = manager->nodeVertices();
  const auto& ev = manager->edgeVertices();
  const float w = float(vp[2]), h = float(vp[3]);
  // Screen position of a world point; false behind the eye.
  auto project = [&](float x, float y, float z, float& sx, float& sy, float& sz, float& sw) {
    double o[4];
    m.transform(x, y, z, o);
    if (o[3] <= 1e-12) return false;
    sx = float((o[0] / o[3] + 1.0) * 0.5 * w);
    sy = float((1.0 - o[1] / o[3]) * 0.5 * h);
    sz = float((o[2] / o[3] + 1.0) * 0.5);
    sw = float(o[3]);
    return true;
  };
  // In perspective this is multiplied by the eye distance here and divided by each node's own w
  // below. At 50 pixels per unit and an eye distance of 10 it is 500, so a node at w = 20 is drawn
  // at 25 pixels per unit.
  const double ppu = (nodePixels > 0 ? double(nodePixels) : cam.pixelsPerUnit()) * (perspective ? cam.eyeDistance() : 1.0);
  const float margin = 4.f;
  // Every copy of the drawing is picked where it is drawn.
  const std::vector<float>& offsets = manager->getInputData()->drawnOffsets();
  keyOffsets = offsets;
  std::vector<detail::LooseGrid::Box> boxes;
  boxes.reserve(nv.size());
  for (float dx : offsets) {
    for (std::uint32_t i = 0; i < nv.size(); ++i) {
      const NodeVertex& v = nv[i];
      if (v.w <= 0 && v.h <= 0) continue;
      float sx, sy, sz, sw;
      if (!project(v.x + dx, v.y, v.z, sx, sy, sz, sw)) continue;
      const float scale = float(perspective ? ppu / sw : ppu);
      // Tiny glyphs stay pickable: at least a few pixels around their centre.
      const float hw = std::max(v.w * scale * 0.5f, 2.f) + 1.f, hh = std::max(v.h * scale * 0.5f, 2.f) + 1.f;
      if (sx + hw < -margin || sy + hh < -margin || sx - hw > w + margin || sy - hh > h + margin) continue;
      // nodes and boxes grow together, because the grid hands back positions in boxes that pick()
      // uses as positions in nodes. The stored i doubles as the node id.
      nodes.push_back({sx, sy, hw, hh, sz, i});
      boxes.push_back({sx - hw, sy - hh, sx + hw, sy + hh});
    }
  }
  nodeGrid.build(vp[2], vp[3], boxes);
  boxes.clear();
  const auto& first = manager->edgeFirstVertex();
  const auto& count = manager->edgeVertexCount();
  // Under a camera looking straight down, the segments of the blocks of vertices off a copy's
  // screen are not even projected.
  const auto& blocks = manager->edgeBlockExtents();
  const BoundingBox box = manager->getBoundingBox();
  double rect[4], pixels = 0;
  const bool cull = box.isValid() && detail::visibleSlab(cam, box[0][2], box[1][2], rect, pixels);
  const double pad = cull ? (margin + 2) / pixels : 0.0;
  for (float dx : offsets) {
    // The block extents are those of the untranslated drawing, so the rectangle is moved back by
    // dx instead. For a copy at 360 and a screen showing x from 300 to 400, blocks are tested
    // against -60 to 40, widened by the pad.
    const float bx0 = cull ? float(rect[0] - pad - dx) : 0.f, bx1 = cull ? float(rect[1] + pad - dx) : 0.f;
    const float by0 = cull ? float(rect[2] - pad) : 0.f, by1 = cull ? float(rect[3] + pad) : 0.f;
    for (std::uint32_t e = 0; e < first.size(); ++e)
      for (unsigned k = first[e]; k + 1 < first[e] + count[e]; k += 2) {
        if (cull) {
          const float* b = &blocks[4 * std::size_t(k / GlVertexArrayManager::extentBlock)];
          if (b[1] < bx0 || b[0] > bx1 || b[3] < by0 || b[2] > by1) continue;
        }
        const EdgeVertex &a = ev[k], &b = ev[k + 1];
        Segment s;
        float wa, wb;
        if (!project(a.x + dx, a.y, a.z, s.x0, s.y0, s.z0, wa) || !project(b.x + dx, b.y, b.z, s.x1, s.y1, s.z1, wb)) continue;
        const float x0 = std::min(s.x0, s.x1), x1 = std::max(s.x0, s.x1), y0 = std::min(s.y0, s.y1), y1 = std::max(s.y0, s.y1);
        if (x1 < -margin || y1 < -margin || x0 > w + margin || y0 > h + margin) continue;
        s.edge = e;
        segments.push_back(s);
        boxes.push_back({x0, y0, x1, y1});
      }
  }
  segmentGrid.build(vp[2], vp[3], boxes);
  keyMatrix = m;
  keyViewport = vp;
  keyVersion = manager->geometryVersion();
  valid = true;
}

bool GlGraphPicker::pick(float x, float y, const Camera& cam, float maxDepth, Graph* graph, SelectedEntity& out) {
  if (!graph) return false;
  // Has to come before the comparison: the version and the vertices read below must be those of
  // the updated geometry.
  manager->update();
  if (!valid || keyVersion != manager->geometryVersion() || keyViewport != cam.getViewport() ||
      keyMatrix != cam.transformMatrix() || keyOffsets != manager->getInputData()->drawnOffsets())
    rebuild(cam);
  // The grid is kept relative to the viewport's origin.
  x -= float(keyViewport[0]);
  y -= float(keyViewport[1]);
  const float depthSlack = 1e-4f;
  // The slack keeps an entity lying exactly at maxDepth from being lost to rounding. The limit is
  // applied in perspective only.
  const float limit = maxDepth + depthSlack;
  // Nodes are drawn above edges; among nodes the nearest (3-D) or the last drawn (2-D) wins.
  long best = -1;
  float bestDepth = 2.f;
  nodeGrid.query(x, y, 0.f, [&](std::uint32_t i) {
    const NodeScreen& n = nodes[i];
    if (std::fabs(x - n.x) > n.hw || std::fabs(y - n.y) > n.hh) return;
    if (!graph->isElement(node(n.id))) return;
    float depth = n.z;
    if (perspective) {
      // The glyph's front reaches out of its centre towards the eye.
      const NodeVertex& v = manager->nodeVertices()[n.id];
      const Coord c(v.x, v.y, v.z);
      const Coord toEye = (cam.getEyes() - c).normalized() * (std::max(v.w, v.h) * 0.5f);
      depth = cam.worldTo2DScreen(c + toEye)[2];
      if (depth > limit) return;
      if (best < 0 || depth < bestDepth || (depth == bestDepth && n.id > nodes[best].id)) {
        best = long(i);
        bestDepth = depth;
      }
    } else if (best < 0 || n.id > nodes[best].id) {
      // Without perspective the larger id wins, being the one drawn later, and depth plays no
      // part.
      best = long(i);
    }
  });
  if (best >= 0) {
    out = SelectedEntity(graph, nodes[best].id, SelectedEntity::NODE_SELECTED);
    return true;
  }
  long bestSeg = -1;
  float bestDist = edgeTolerance, bestSegDepth = 2.f;
  segmentGrid.query(x, y, edgeTolerance, [&](std::uint32_t i) {
    const Segment& s = segments[i];
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular from the pixel, clamped to the segment's ends. For a
    // segment from (0, 0) to (10, 0) and the pixel (12, 3), t = 1.2 becomes 1 and the distance is
    // about 3.6. A segment of no length is treated as a point.
    float t = len2 > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / len2 : 0.f;
    t = std::min(1.f, std::max(0.f, t));
    const float px = s.x0 + t * dx - x, py = s.y0 + t * dy - y;
    const float dist = std::sqrt(px * px + py * py);
    if (dist > edgeTolerance) return;
    const float depth = s.z0 + t * (s.z1 - s.z0);
    if (perspective && depth > limit) return;
    if (!graph->isElement(edge(s.edge))) return;
    // Distances within a quarter pixel count as equal, and then the nearer depth wins in
    // perspective, the larger edge id otherwise. Against a best of 2.0, a distance of 1.7 wins
    // outright, while 2.2 has to win the tie.
    const bool better = bestSeg < 0 || dist < bestDist - 0.25f ||
                        (std::fabs(dist - bestDist) <= 0.25f &&
                         (perspective ? depth < bestSegDepth : s.edge > segments[bestSeg].edge));
    if (better) {
      bestSeg = long(i);
      bestDist = dist;
      bestSegDepth = depth;
    }
  });
  if (bestSeg >= 0) {
    out = SelectedEntity(graph, segments[bestSeg].edge, SelectedEntity::EDGE_SELECTED);
    return true;
  }
  return false;
}

}  // namespace orv
