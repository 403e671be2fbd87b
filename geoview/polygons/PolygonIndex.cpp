#include "geoview/polygons/PolygonIndex.h"

#include <algorithm>
#include <cmath>

// This file is compiled without floating-point contraction, so that the plain rule and the index
// evaluate the crossing test with the very same roundings.

namespace orv {

namespace {

inline bool flips(float ax, float ay, float bx, float by, float px, float py) {
  return ((by < py && py <= ay) || (ay < py && py <= by)) && (px >= bx || px >= ax) &&
         px > bx + (py - by) / (ay - by) * (ax - bx);
}

inline int clampCell(double c, int count) {
  if (!(c >= 0)) return 0;  // NaN included
  return c >= count ? count - 1 : static_cast<int>(c);
}

}  // namespace

bool contourContainsPlain(const Contour& contour, const Coord& p) {
  if (contour.size() < 2) return false;
  bool inside = false;
  for (std::size_t k = 0; k + 1 < contour.size(); ++k) {
    const Coord& a = contour[k];
    const Coord& b = contour[k + 1];
    if (flips(a[0], a[1], b[0], b[1], p[0], p[1])) inside = !inside;
  }
  return inside;
}

BoundingBox contoursBoundingBox(const Contours& contours) {
  BoundingBox box;
  for (const Contour& c : contours)
    for (const Coord& p : c) box.expand(p);
  return box;
}

std::vector<std::size_t> polygonsContainingPlain(const std::vector<IndexedPolygon>& polygons, const Coord& p) {
  std::vector<std::size_t> result;
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    if (!polygons[i].box.contains(p) || !polygons[i].contours) continue;
    if (polygons[i].hasHoles) {
      bool inside = false;
      for (const Contour& c : *polygons[i].contours) inside ^= contourContainsPlain(c, p);
      if (inside) result.push_back(i);
      continue;
    }
    for (const Contour& c : *polygons[i].contours) {
      if (contourContainsPlain(c, p)) {
        result.push_back(i);
        break;
      }
    }
  }
  return result;
}

PolygonIndex::PolygonIndex(const std::vector<IndexedPolygon>& input) {
  polygons.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    const IndexedPolygon& in = input[i];
    Poly poly;
    poly.box = in.box;
    poly.parity = in.hasHoles;
    if (in.contours)
      for (const Contour& c : *in.contours) addChain(static_cast<std::uint32_t>(i), c);
    if (in.contours && !in.contours->empty()) {
      BoundingBox first;
      for (const Coord& p : in.contours->front()) first.expand(p);
      poly.firstCenter = first.center();
    } else {
      poly.firstCenter = in.box.center();
    }
    polygons.push_back(poly);
    all.expand(in.box);
  }
  buildGrid();
}

int PolygonIndex::gridCell(double v, int axis) const {
  return clampCell(std::floor((v - double(all[0][axis])) * gridScale[axis]), gridSize);
}

void PolygonIndex::buildGrid() {
  // The cells each chain is filed in, or none when it can never flip for a point of its
  // polygon's box.
  auto span = [&](const Chain& c, int& x0, int& x1, int& y0, int& y1) {
    const BoundingBox& box = polygons[c.polygon].box;
    if (c.bandCount == 0 || !box.isValid()) return false;
    const double right = c.open ? double(box[1][0]) : std::min(c.rightOfAll, double(box[1][0]));
    x0 = gridCell(std::max(double(c.minX), double(box[0][0])), 0);
    x1 = gridCell(right, 0);
    y0 = gridCell(std::max(double(c.minY), double(box[0][1])), 1);
    y1 = gridCell(std::min(double(c.maxY), double(box[1][1])), 1);
    return x0 <= x1 && y0 <= y1;
  };
  // About two cells per chain along each axis, fewer when big chains would be filed too often.
  gridSize = std::clamp(static_cast<int>(2 * std::sqrt(static_cast<double>(chains.size()))), 1, 1024);
  std::vector<std::uint32_t> counts;
  for (;;) {
    for (int axis = 0; axis < 2; ++axis) {
      const double extent = all.isValid() ? double(all[1][axis]) - double(all[0][axis]) : 0.0;
      gridScale[axis] = extent > 0 && std::isfinite(extent) ? gridSize / extent : 0.0;
    }
    counts.assign(static_cast<std::size_t>(gridSize) * gridSize + 1, 0);
    std::size_t filed = 0;
    for (const Chain& c : chains) {
      int x0, x1, y0, y1;
      if (!span(c, x0, x1, y0, y1)) continue;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) ++counts[static_cast<std::size_t>(y) * gridSize + x + 1];
      filed += static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
    }
    if (filed <= 16 * chains.size() + (1u << 20) || gridSize == 1) break;
    gridSize /= 2;
  }
  for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
  cellStarts = counts;
  cellChains.resize(counts.back());
  for (std::size_t k = 0; k < chains.size(); ++k) {
    int x0, x1, y0, y1;
    if (!span(chains[k], x0, x1, y0, y1)) continue;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cellChains[counts[static_cast<std::size_t>(y) * gridSize + x]++] = static_cast<std::uint32_t>(k);
  }
}

void PolygonIndex::addChain(std::uint32_t polygon, const Contour& contour) {
  Chain c{};
  c.polygon = polygon;
  c.firstPoint = static_cast<std::uint32_t>(xs.size());
  c.pointCount = static_cast<std::uint32_t>(contour.size());
  c.firstBand = static_cast<std::uint32_t>(bandStarts.size());
  double maxAbs = 0;
  for (std::size_t k = 0; k < contour.size(); ++k) {
    const float x = contour[k][0], y = contour[k][1];
    xs.push_back(x);
    ys.push_back(y);
    if (k == 0) {
      c.minX = c.maxX = x;
      c.minY = c.maxY = y;
    } else {
      c.minX = std::min(c.minX, x);
      c.maxX = std::max(c.maxX, x);
      c.minY = std::min(c.minY, y);
      c.maxY = std::max(c.maxY, y);
    }
    maxAbs = std::max(maxAbs, std::fabs(double(x)));
  }
  // The crossing abscissa of a segment exceeds its larger x by a few float roundings at most:
  // 2^-20 of the largest |x| is eight of them.
  c.rightOfAll = double(c.maxX) + maxAbs * 1e-6 * 4 + 1e-30;
  c.open = contour.size() >= 2 && !(contour.front()[1] == contour.back()[1]);
  const std::size_t segments = contour.size() < 2 ? 0 : contour.size() - 1;
  // A chain without height has no segment that can take part.
  if (segments == 0 || !(c.maxY > c.minY)) {
    chains.push_back(c);
    return;
  }
  const float* y = ys.data() + c.firstPoint;
  auto bandOf = [&](float v, double scale, std::uint32_t count) {
    return clampCell(std::floor((double(v) - double(c.minY)) * scale), static_cast<int>(count));
  };
  // About two segments per band, fewer bands when long segments would be filed too many times.
  std::uint32_t count = static_cast<std::uint32_t>(std::clamp<std::size_t>(segments / 2, 1, 1u << 20));
  double scale = 0;
  for (;;) {
    scale = count / (double(c.maxY) - double(c.minY));
    if (!std::isfinite(scale)) scale = 0;
    std::size_t filed = 0;
    for (std::size_t k = 0; k < segments; ++k)
      if (y[k] != y[k + 1])
        filed += static_cast<std::size_t>(bandOf(std::max(y[k], y[k + 1]), scale, count) - bandOf(std::min(y[k], y[k + 1]), scale, count) + 1);
    if (filed <= 4 * segments + 64 || count == 1) break;
    count /= 2;
  }
  c.bandCount = count;
  c.scale = scale;
  std::vector<std::uint32_t> starts(count + 1, 0);
  for (std::size_t k = 0; k < segments; ++k) {
    if (y[k] == y[k + 1]) continue;  // horizontal: never takes part
    const int b0 = bandOf(std::min(y[k], y[k + 1]), scale, count), b1 = bandOf(std::max(y[k], y[k + 1]), scale, count);
    for (int b = b0; b <= b1; ++b) ++starts[static_cast<std::size_t>(b) + 1];
  }
  for (std::size_t b = 1; b <= count; ++b) starts[b] += starts[b - 1];
  const std::uint32_t base = static_cast<std::uint32_t>(bandSegments.size());
  bandSegments.resize(base + starts[count]);
  std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
  for (std::size_t k = 0; k < segments; ++k) {
    if (y[k] == y[k + 1]) continue;
    const int b0 = bandOf(std::min(y[k], y[k + 1]), scale, count), b1 = bandOf(std::max(y[k], y[k + 1]), scale, count);
    for (int b = b0; b <= b1; ++b) bandSegments[base + fill[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(k);
  }
  for (std::uint32_t s : starts) bandStarts.push_back(base + s);
  chains.push_back(c);
}

bool PolygonIndex::chainContains(const Chain& c, float px, float py) const {
  // A segment takes part only when p.y lies in its height and p.x is not left of both ends.
  if (c.bandCount == 0 || !(py > c.minY && py <= c.maxY) || !(px >= c.minX)) return false;
  // Right of every segment: each one taking part flips, and those are the y crossings of the
  // chain, whose count is odd exactly when its ends lie on different sides of p.y.
  if (double(px) > c.rightOfAll) return (ys[c.firstPoint] < py) != (ys[c.firstPoint + c.pointCount - 1] < py);
  const int band = clampCell(std::floor((double(py) - double(c.minY)) * c.scale), static_cast<int>(c.bandCount));
  const float* x = xs.data() + c.firstPoint;
  const float* y = ys.data() + c.firstPoint;
  const std::uint32_t* s = bandSegments.data() + bandStarts[c.firstBand + band];
  const std::uint32_t* e = bandSegments.data() + bandStarts[c.firstBand + band + 1];
  bool inside = false;
  for (; s < e; ++s) {
    const std::uint32_t k = *s;
    if (flips(x[k], y[k], x[k + 1], y[k + 1], px, py)) inside = !inside;
  }
  return inside;
}

void PolygonIndex::containing(const Coord& p, std::vector<std::size_t>& out) const {
  out.clear();
  if (!all.contains(p)) return;
  const std::size_t cell = static_cast<std::size_t>(gridCell(p[1], 1)) * gridSize + gridCell(p[0], 0);
  // The cell's chains come in polygon order. A polygon without holes is decided by its first odd
  // chain; one with holes by the parity of its odd chains, known after its last chain.
  std::uint32_t current = ~0u;
  bool candidate = false, parity = false, inside = false;
  auto finishParity = [&] {
    if (candidate && parity && inside) out.push_back(current);
  };
  for (std::uint32_t j = cellStarts[cell]; j < cellStarts[cell + 1]; ++j) {
    const Chain& c = chains[cellChains[j]];
    if (c.polygon != current) {
      finishParity();
      current = c.polygon;
      candidate = polygons[current].box.contains(p);
      parity = polygons[current].parity;
      inside = false;
    }
    if (!candidate || !chainContains(c, p[0], p[1])) continue;
    if (parity) {
      inside = !inside;
    } else {
      out.push_back(current);
      candidate = false;
    }
  }
  finishParity();
}

std::vector<std::size_t> PolygonIndex::containing(const Coord& p) const {
  std::vector<std::size_t> out;
  containing(p, out);
  return out;
}

}  // namespace orv
