#include "orvel/ogl/RingNesting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "orvel/ogl/RingSweep.h"

namespace orv {
namespace detail {

bool flattenRings(const std::vector<std::vector<Coord>>& rings, FlatRings& f) {
  std::size_t total = 0;
  for (const auto& r : rings)
    if (r.size() > 2) total += r.size();
  if (total >= 0xffffffffu) return false;
  f.x.reserve(total);
  f.y.reserve(total);
  bool first = true;
  for (std::size_t k = 0; k < rings.size(); ++k) {
    const auto& ring = rings[k];
    if (ring.size() < 3) continue;
    const std::size_t begin = f.x.size();
    for (const Coord& p : ring) {
      if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
      if (first) {
        f.z = p[2];
        first = false;
      } else if (!(p[2] == f.z)) {
        return false;
      }
      // A point on the line through the two before it adds no area, whether the ring goes on
      // or turns straight back (a spike of no width): it goes, and so do repeated points.
      f.x.push_back(p[0]);
      f.y.push_back(p[1]);
      for (std::size_t n = f.x.size(); n - begin >= 2; n = f.x.size()) {
        if (f.x[n - 1] == f.x[n - 2] && f.y[n - 1] == f.y[n - 2]) {
          f.x.pop_back();
          f.y.pop_back();
        } else if (n - begin >= 3 && cross(f.x[n - 3], f.y[n - 3], f.x[n - 2], f.y[n - 2], f.x[n - 1], f.y[n - 1]) == 0) {
          f.x[n - 2] = f.x[n - 1];
          f.y[n - 2] = f.y[n - 1];
          f.x.pop_back();
          f.y.pop_back();
        } else {
          break;
        }
      }
    }
    // The same where the ring closes.
    std::size_t head = begin;
    for (std::size_t n = f.x.size(); n - head >= 3; n = f.x.size()) {
      if ((f.x[n - 1] == f.x[head] && f.y[n - 1] == f.y[head]) ||
          cross(f.x[n - 2], f.y[n - 2], f.x[n - 1], f.y[n - 1], f.x[head], f.y[head]) == 0) {
        f.x.pop_back();
        f.y.pop_back();
      } else if (cross(f.x[n - 1], f.y[n - 1], f.x[head], f.y[head], f.x[head + 1], f.y[head + 1]) == 0) {
        ++head;
      } else {
        break;
      }
    }
    f.x.erase(f.x.begin() + std::ptrdiff_t(begin), f.x.begin() + std::ptrdiff_t(head));
    f.y.erase(f.y.begin() + std::ptrdiff_t(begin), f.y.begin() + std::ptrdiff_t(head));
    if (f.x.size() - begin < 3) {
      f.x.resize(begin);
      f.y.resize(begin);
      continue;
    }
    f.start.push_back(std::uint32_t(begin));
    f.source.push_back(k);
  }
  f.start.push_back(std::uint32_t(f.x.size()));
  f.next.resize(f.points());
  f.ringOf.resize(f.points());
  for (std::uint32_t r = 0; r < f.rings(); ++r)
    for (std::uint32_t i = f.start[r]; i < f.start[r + 1]; ++i) {
      f.next[i] = i + 1 < f.start[r + 1] ? i + 1 : f.start[r];
      f.ringOf[i] = r;
    }
  return true;
}


namespace {

// A uniform grid over a box, and one of its cells.
struct GridFrame {
  double minX = 0, minY = 0, scaleX = 1, scaleY = 1;
  int gx = 1, gy = 1;
  int c = 0, r = 0;

  // About cells cells of nearly square shape over the box; false when it has no area.
  bool setUp(double x0, double y0, double w, double h, double cells) {
    if (!(w > 0) || !(h > 0)) return false;
    cells = std::max(1.0, cells);
    minX = x0;
    minY = y0;
    gx = int(std::clamp(std::sqrt(cells * w / h), 1.0, std::min(cells, 4096.0)));
    gy = int(std::clamp(cells / gx, 1.0, 4096.0));
    scaleX = gx / w;
    scaleY = gy / h;
    return true;
  }
  int column(double x) const { return std::clamp(int((x - minX) * scaleX), 0, gx - 1); }
  int row(double y) const { return std::clamp(int((y - minY) * scaleY), 0, gy - 1); }
};

// A point (x, y) to insert into edge at t along it: where two edges cross (both get a cut of the
// same crossing number), or where point other of the rings lies inside the edge.
struct Cut {
  std::uint32_t edge;
  double t, x, y;
  std::uint32_t other;
  bool crossing;
};

using PointPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The cuts and the shared end points that meetings of edges call for, up to a bound of cuts.
struct Meetings {
  const FlatRings& f;
  std::vector<Cut>& cuts;
  PointPairs& shared;
  std::size_t cutBudget;

  bool same(std::uint32_t s, std::uint32_t t) const { return f.x[s] == f.x[t] && f.y[s] == f.y[t]; }

  // Point p strictly inside edge e0e1: the cut to make in e.
  bool insideEdge(std::uint32_t p, std::uint32_t e0, std::uint32_t e1) {
    if (cross(f.x[e0], f.y[e0], f.x[e1], f.y[e1], f.x[p], f.y[p]) != 0 || same(p, e0) || same(p, e1) ||
        !within(f.x[e0], f.x[e1], f.x[p]) || !within(f.y[e0], f.y[e1], f.y[p]))
      return false;
    const double dx = f.x[e1] - f.x[e0], dy = f.y[e1] - f.y[e0];
    cuts.push_back({e0, ((f.x[p] - f.x[e0]) * dx + (f.y[p] - f.y[e0]) * dy) / (dx * dx + dy * dy), f.x[p], f.y[p], p, false});
    return true;
  }

  // Notes how edges a0a1 and b0b1 meet; false past the bound (a bound of the cuts in all, so
  // that the order of the meetings does not matter), or when nothing comes of it.
  bool note(Meeting how, std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
    // The same point whichever way round the edges come.
    if (b0 < a0) {
      std::swap(a0, b0);
      std::swap(a1, b1);
    }
    if (how == Meeting::Crossing) {
      const double d1 = cross(f.x[b0], f.y[b0], f.x[b1], f.y[b1], f.x[a0], f.y[a0]);
      const double d2 = cross(f.x[b0], f.y[b0], f.x[b1], f.y[b1], f.x[a1], f.y[a1]);
      const double d3 = cross(f.x[a0], f.y[a0], f.x[a1], f.y[a1], f.x[b0], f.y[b0]);
      const double d4 = cross(f.x[a0], f.y[a0], f.x[a1], f.y[a1], f.x[b1], f.y[b1]);
      const double ta = d1 / (d1 - d2), tb = d3 / (d3 - d4);
      // Both copies of the point get the same coordinates.
      const double x = f.x[a0] + ta * (f.x[a1] - f.x[a0]), y = f.y[a0] + ta * (f.y[a1] - f.y[a0]);
      const std::uint32_t k = std::uint32_t(cuts.size());
      cuts.push_back({a0, ta, x, y, k, true});
      cuts.push_back({b0, tb, x, y, k, true});
      return cuts.size() <= cutBudget;
    }
    // End points the edges share are for findPinches; an end point inside the other edge (along
    // it too) cuts that edge, so that overlapping pieces become shared edges.
    bool found = false;
    for (std::uint32_t s : {a0, a1})
      for (std::uint32_t t : {b0, b1})
        if (same(s, t)) {
          shared.emplace_back(std::min(s, t), std::max(s, t));
          found = true;
        }
    const bool inA0 = insideEdge(a0, b0, b1), inA1 = insideEdge(a1, b0, b1);
    const bool inB0 = insideEdge(b0, a0, a1), inB1 = insideEdge(b1, a0, a1);
    return (found || inA0 || inA1 || inB0 || inB1) && cuts.size() <= cutBudget;
  }
};

// Rings that cross themselves all over (tracks, scribbles) are left to the general tessellator:
// bounds on the pairs of edges looked at and on the cuts, for n points.
std::size_t pairBudget(std::size_t n) { return 128 * n + 4096; }
std::size_t cutBudget(std::size_t n) { return n / 16 + 16; }

// The edges of all rings (edge i runs from point i to next[i]) bucketed in a uniform grid of
// about one cell per two edges, each edge in every cell its bounding box meets; a cell of dense
// detail is split again by a grid of its own. Shapes whose edges would fill far more cells than
// that (long edges over dense detail) are declined.
class EdgeGrid {
 public:
  explicit EdgeGrid(const FlatRings& rings) : f(rings) {}

  bool build() {
    const std::size_t n = f.points();
    const double x0 = *std::min_element(f.x.begin(), f.x.end()), y0 = *std::min_element(f.y.begin(), f.y.end());
    const double w = *std::max_element(f.x.begin(), f.x.end()) - x0, h = *std::max_element(f.y.begin(), f.y.end()) - y0;
    if (!top.setUp(x0, y0, w, h, double(n) / 2)) return false;  // all on one line: no area
    std::vector<std::uint32_t> all(n);
    for (std::uint32_t i = 0; i < n; ++i) all[i] = i;
    return bucket(top, all.data(), all.data() + n, cellStart, cellEdges);
  }

  // Whether no two edges meet, but for neighbours of a ring at the point they share. With cuts
  // given, edges may also cross, meet at an end point they share (listed in shared), or have an
  // end point inside the other: the points to insert are listed in cuts (up to a bound).
  bool edgesApart(std::vector<Cut>* cuts, PointPairs* shared) const {
    std::vector<Cut> noCuts;
    PointPairs noPairs;
    Meetings notes{f, cuts ? *cuts : noCuts, shared ? *shared : noPairs, cutBudget(f.points())};
    Check check{cuts ? &notes : nullptr, 0, pairBudget(f.points())};
    std::vector<GridFrame> chain{top};
    for (int r = 0; r < top.gy; ++r)
      for (int c = 0; c < top.gx; ++c) {
        const std::size_t cell = std::size_t(r) * top.gx + c;
        chain[0].c = c;
        chain[0].r = r;
        if (!checkCell(cellEdges.data() + cellStart[cell], cellEdges.data() + cellStart[cell + 1], chain, check))
          return false;
      }
    return true;
  }

  // After cutting and reconnecting: whether the edges with a split end (the pieces of cut edges
  // and the edges at shared points; the others were apart before) meet no other edge, but for
  // neighbours of a ring and edges sharing a split end point alone.
  bool splitEdgesApart(const std::vector<std::uint8_t>& split) const {
    const std::uint32_t n = std::uint32_t(f.points());
    for (std::uint32_t a0 = 0; a0 < n; ++a0) {
      const std::uint32_t a1 = f.next[a0];
      if (!split[a0] && !split[a1]) continue;
      int c0, c1, r0, r1;
      span(top, a0, c0, c1, r0, r1);
      const double ax0 = std::min(f.x[a0], f.x[a1]), ax1 = std::max(f.x[a0], f.x[a1]);
      const double ay0 = std::min(f.y[a0], f.y[a1]), ay1 = std::max(f.y[a0], f.y[a1]);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          const std::size_t cell = std::size_t(r) * top.gx + c;
          for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
            const std::uint32_t b0 = cellEdges[k], b1 = f.next[b0];
            if (b0 == a0 || a1 == b0 || b1 == a0) continue;
            if ((split[b0] || split[b1]) && b0 < a0) continue;  // tested from b's side
            const double ox = std::max(ax0, std::min(f.x[b0], f.x[b1])), oy = std::max(ay0, std::min(f.y[b0], f.y[b1]));
            if (ox > std::min(ax1, std::max(f.x[b0], f.x[b1])) || oy > std::min(ay1, std::max(f.y[b0], f.y[b1]))) continue;
            if (top.column(ox) != c || top.row(oy) != r) continue;
            const Meeting how = meeting(f.x[a0], f.y[a0], f.x[a1], f.y[a1], f.x[b0], f.y[b0], f.x[b1], f.y[b1]);
            if (how == Meeting::Apart) continue;
            if (how == Meeting::Crossing || !sharedEnd(a0, a1, b0, b1, &split)) return false;
          }
        }
    }
    return true;
  }

  // Toggles inside[s] for each ring s other than ring, crossed by the horizontal ray from (px, py)
  // toward the nearer side of the grid, and lists in touched the rings it toggled.
  void castRay(std::uint32_t ring, double px, double py, std::vector<std::uint8_t>& inside,
               std::vector<std::uint32_t>& touched) const {
    const int r = top.row(py), pc = top.column(px);
    const bool right = pc >= top.gx / 2;
    const int c0 = right ? pc : 0, c1 = right ? top.gx - 1 : pc;
    for (int c = c0; c <= c1; ++c) {
      const std::size_t cell = std::size_t(r) * top.gx + c;
      for (std::uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
        const std::uint32_t a = cellEdges[k], b = f.next[a];
        const std::uint32_t s = f.ringOf[a];
        if (s == ring || (f.y[a] > py) == (f.y[b] > py)) continue;
        double x = f.x[a] + (py - f.y[a]) * (f.x[b] - f.x[a]) / (f.y[b] - f.y[a]);
        x = std::clamp(x, std::min(f.x[a], f.x[b]), std::max(f.x[a], f.x[b]));
        if (right ? !(x > px) : !(x < px)) continue;
        // An edge over several cells of the row is counted in the cell of its crossing only.
        if (top.column(x) != c) continue;
        inside[s] ^= 1;
        touched.push_back(s);
      }
    }
  }

 private:
  struct Check {
    Meetings* notes;
    std::size_t pairs, pairBudget;
  };

  // Counting sort of edges [b, e) into the cells of frame their boxes meet; false past the budget.
  bool bucket(const GridFrame& frame, const std::uint32_t* b, const std::uint32_t* e, std::vector<std::uint32_t>& start,
              std::vector<std::uint32_t>& edges) const {
    start.assign(std::size_t(frame.gx) * frame.gy + 1, 0);
    std::size_t entries = 0;
    const std::size_t budget = 8 * std::size_t(e - b) + 64;
    spans.resize(std::size_t(e - b));
    for (const std::uint32_t* p = b; p < e; ++p) {
      int c0, c1, r0, r1;
      span(frame, *p, c0, c1, r0, r1);
      spans[std::size_t(p - b)] = {std::uint16_t(c0), std::uint16_t(c1), std::uint16_t(r0), std::uint16_t(r1)};
      if (c0 == c1 && r0 == r1) {
        ++entries;
        ++start[std::size_t(r0) * frame.gx + c0 + 1];
        continue;
      }
      entries += std::size_t(c1 - c0 + 1) * std::size_t(r1 - r0 + 1);
      if (entries > budget) return false;
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) ++start[std::size_t(r) * frame.gx + c + 1];
    }
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    edges.resize(entries);
    fill.assign(start.begin(), start.end() - 1);
    for (const std::uint32_t* p = b; p < e; ++p) {
      const auto& sp = spans[std::size_t(p - b)];
      for (int r = sp[2]; r <= sp[3]; ++r)
        for (int c = sp[0]; c <= sp[1]; ++c) edges[fill[std::size_t(r) * frame.gx + c]++] = *p;
    }
    return true;
  }

  void span(const GridFrame& frame, std::uint32_t i, int& c0, int& c1, int& r0, int& r1) const {
    const std::uint32_t j = f.next[i];
    c0 = frame.column(std::min(f.x[i], f.x[j]));
    c1 = frame.column(std::max(f.x[i], f.x[j]));
    r0 = frame.row(std::min(f.y[i], f.y[j]));
    r1 = frame.row(std::max(f.y[i], f.y[j]));
  }

  // The pairs of edges [b, e) of the cell that chain ends with; chain lists the cells that hold it.
  bool checkCell(const std::uint32_t* b, const std::uint32_t* e, std::vector<GridFrame>& chain, Check& check) const {
    const std::size_t m = std::size_t(e - b);
    if (m > 64 && chain.size() < 4) {
      const GridFrame& cell = chain.back();
      GridFrame sub;
      std::vector<std::uint32_t> start, edges;
      if (sub.setUp(cell.minX + cell.c / cell.scaleX, cell.minY + cell.r / cell.scaleY, 1 / cell.scaleX,
                    1 / cell.scaleY, double(m) / 2) &&
          (sub.gx > 1 || sub.gy > 1) && bucket(sub, b, e, start, edges)) {
        chain.push_back(sub);
        for (int r = 0; r < sub.gy; ++r)
          for (int c = 0; c < sub.gx; ++c) {
            const std::size_t k = std::size_t(r) * sub.gx + c;
            chain.back().c = c;
            chain.back().r = r;
            if (!checkCell(edges.data() + start[k], edges.data() + start[k + 1], chain, check)) return false;
          }
        chain.pop_back();
        return true;
      }
    }
    if (m < 2) return true;
    check.pairs += m * m / 2;
    if (check.pairs > check.pairBudget) return false;
    // The cell's edges with their boxes at hand; in a cell of more than a few, sorted by the left
    // side of their boxes, so that a pair is looked at only while the second box starts left of
    // where the first ends.
    boxes.clear();
    for (const std::uint32_t* p = b; p < e; ++p) {
      const std::uint32_t a0 = *p, a1 = f.next[a0];
      boxes.push_back({std::min(f.x[a0], f.x[a1]), std::max(f.x[a0], f.x[a1]), std::min(f.y[a0], f.y[a1]),
                       std::max(f.y[a0], f.y[a1]), a0, a1});
    }
    const bool sorted = m > 8;
    if (sorted) std::sort(boxes.begin(), boxes.end(), [](const EdgeBox& u, const EdgeBox& v) { return u.x0 < v.x0; });
    for (std::size_t i = 0; i < m; ++i) {
      const EdgeBox& a = boxes[i];
      for (std::size_t j = i + 1; j < m; ++j) {
        const EdgeBox& o = boxes[j];
        if (o.x0 > a.x1) {
          if (sorted) break;
          continue;
        }
        if (a.x0 > o.x1 || o.y0 > a.y1 || a.y0 > o.y1) continue;
        if (a.e1 == o.e0 || o.e1 == a.e0) continue;  // neighbours in a ring share their end point
        const double ox = std::max(a.x0, o.x0), oy = std::max(a.y0, o.y0);
        // A pair of edges in several cells is tested in one: where their boxes' overlap starts.
        bool here = true;
        for (const GridFrame& g : chain) here = here && g.column(ox) == g.c && g.row(oy) == g.r;
        if (!here) continue;
        const std::uint32_t a0 = a.e0, a1 = a.e1, b0 = o.e0, b1 = o.e1;
        const Meeting how = meeting(f.x[a0], f.y[a0], f.x[a1], f.y[a1], f.x[b0], f.y[b0], f.x[b1], f.y[b1]);
        if (how == Meeting::Apart) continue;
        if (!check.notes || !check.notes->note(how, a0, a1, b0, b1)) return false;
      }
    }
    return true;
  }

  bool same(std::uint32_t s, std::uint32_t t) const { return f.x[s] == f.x[t] && f.y[s] == f.y[t]; }

  // Whether edges a0a1 and b0b1 meet at one end point they share alone (a split point of both,
  // when split is given).
  bool sharedEnd(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1,
                 const std::vector<std::uint8_t>* split) const {
    for (std::uint32_t s : {a0, a1})
      for (std::uint32_t t : {b0, b1}) {
        if (!same(s, t) || (split && (!(*split)[s] || !(*split)[t]))) continue;
        const std::uint32_t oa = s == a0 ? a1 : a0, ob = t == b0 ? b1 : b0;
        // Along one line from the shared point the edges overlap.
        const bool overlap = cross(f.x[s], f.y[s], f.x[oa], f.y[oa], f.x[ob], f.y[ob]) == 0 &&
                             (f.x[oa] - f.x[s]) * (f.x[ob] - f.x[s]) + (f.y[oa] - f.y[s]) * (f.y[ob] - f.y[s]) > 0;
        return !overlap;
      }
    return false;
  }

  const FlatRings& f;
  GridFrame top;
  std::vector<std::uint32_t> cellStart, cellEdges;
  // An edge with its box, for checkCell.
  struct EdgeBox {
    double x0, x1, y0, y1;
    std::uint32_t e0, e1;
  };
  mutable std::vector<EdgeBox> boxes;
  // Scratch space of bucket(), which a nested grid reuses once its cell's edges are sorted.
  mutable std::vector<std::array<std::uint16_t, 4>> spans;
  mutable std::vector<std::uint32_t> fill;
};

// The cuts and shared end points of the pairs of edges that hold a suspect one, as the grid of
// all edges would list them (the sweep found the other pairs apart): the suspect edges in a grid
// of their own, which every edge looks up. False past the bounds of the grid's check.
bool suspectMeetings(const FlatRings& f, const std::vector<std::uint8_t>& suspect, std::vector<Cut>& cuts,
                     PointPairs& shared) {
  const std::uint32_t n = std::uint32_t(f.points());
  std::vector<std::uint32_t> list;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (std::uint32_t e = 0; e < n; ++e) {
    if (!suspect[e]) continue;
    list.push_back(e);
    for (std::uint32_t p : {e, f.next[e]}) {
      x0 = std::min(x0, f.x[p]);
      x1 = std::max(x1, f.x[p]);
      y0 = std::min(y0, f.y[p]);
      y1 = std::max(y1, f.y[p]);
    }
  }
  if (list.empty()) return true;
  GridFrame grid;  // one cell when the suspect edges lie along one line
  grid.minX = x0;
  grid.minY = y0;
  grid.setUp(x0, y0, x1 - x0, y1 - y0, double(list.size()) / 2);
  auto span = [&](std::uint32_t e, int& c0, int& c1, int& r0, int& r1) {
    const std::uint32_t j = f.next[e];
    c0 = grid.column(std::min(f.x[e], f.x[j]));
    c1 = grid.column(std::max(f.x[e], f.x[j]));
    r0 = grid.row(std::min(f.y[e], f.y[j]));
    r1 = grid.row(std::max(f.y[e], f.y[j]));
  };
  const std::size_t budget = pairBudget(n);
  std::size_t looked = 0;
  std::vector<std::uint32_t> start(std::size_t(grid.gx) * grid.gy + 1, 0);
  for (std::uint32_t e : list) {
    int c0, c1, r0, r1;
    span(e, c0, c1, r0, r1);
    looked += std::size_t(c1 - c0 + 1) * std::size_t(r1 - r0 + 1);
    if (looked > budget) return false;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++start[std::size_t(r) * grid.gx + c + 1];
  }
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  std::vector<std::uint32_t> cells(start.back()), fill(start.begin(), start.end() - 1);
  for (std::uint32_t e : list) {
    int c0, c1, r0, r1;
    span(e, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) cells[fill[std::size_t(r) * grid.gx + c]++] = e;
  }
  Meetings notes{f, cuts, shared, cutBudget(n)};
  for (std::uint32_t b = 0; b < n; ++b) {
    const std::uint32_t b1 = f.next[b];
    const double bx0 = std::min(f.x[b], f.x[b1]), bx1 = std::max(f.x[b], f.x[b1]);
    const double by0 = std::min(f.y[b], f.y[b1]), by1 = std::max(f.y[b], f.y[b1]);
    if (bx0 > x1 || bx1 < x0 || by0 > y1 || by1 < y0) continue;
    int c0, c1, r0, r1;
    span(b, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const std::size_t cell = std::size_t(r) * grid.gx + c;
        looked += 1 + start[cell + 1] - start[cell];
        if (looked > budget) return false;
        for (std::uint32_t k = start[cell]; k < start[cell + 1]; ++k) {
          const std::uint32_t a = cells[k], a1 = f.next[a];
          // Each pair once: a pair of suspect edges from the later one.
          if (a == b || (suspect[b] && a > b) || a1 == b || b1 == a) continue;
          const double ox = std::max(bx0, std::min(f.x[a], f.x[a1])), oy = std::max(by0, std::min(f.y[a], f.y[a1]));
          if (ox > std::min(bx1, std::max(f.x[a], f.x[a1])) || oy > std::min(by1, std::max(f.y[a], f.y[a1]))) continue;
          // A pair in several cells is tested in one: where their boxes' overlap starts.
          if (grid.column(ox) != c || grid.row(oy) != r) continue;
          const Meeting how = meeting(f.x[a], f.y[a], f.x[a1], f.y[a1], f.x[b], f.y[b], f.x[b1], f.y[b1]);
          if (how != Meeting::Apart && !notes.note(how, a, a1, b, b1)) return false;
        }
      }
  }
  return true;
}

// Polygons from the rings' nesting: each ring held by an even number of rings leads one, with the
// rings it holds directly as holes, in the order of the rings.
void collectPolygons(const std::vector<std::uint32_t>& depth, const std::vector<std::uint32_t>& parent,
                     std::vector<std::vector<std::uint32_t>>& polygons) {
  const std::size_t rings = depth.size();
  std::vector<std::uint32_t> slot(rings, 0xffffffffu);
  for (std::uint32_t r = 0; r < rings; ++r)
    if (depth[r] % 2 == 0) {
      slot[r] = std::uint32_t(polygons.size());
      polygons.push_back({r});
    }
  for (std::uint32_t r = 0; r < rings; ++r)
    if (depth[r] % 2 == 1) polygons[slot[parent[r]]].push_back(r);
}

void linkRings(FlatRings& f) {
  f.next.resize(f.points());
  f.ringOf.resize(f.points());
  for (std::uint32_t r = 0; r < f.rings(); ++r)
    for (std::uint32_t i = f.start[r]; i < f.start[r + 1]; ++i) {
      f.next[i] = i + 1 < f.start[r + 1] ? i + 1 : f.start[r];
      f.ringOf[i] = r;
    }
}

// Inserts the points of cuts into their edges, in order along each edge, and turns pairs (of
// f's points at one place) into pairs of the new points, adding each cut point with its partner:
// the other copy of a crossing, or the point inside the edge. False when a piece of an edge would
// have no length, or three edges cross at one point.
bool insertCuts(FlatRings& f, std::vector<Cut>& cuts, PointPairs& pairs) {
  // In order along each edge; cuts at one place along it (crossings rounded to neighbouring
  // points) by their coordinates, so that the order the meetings were found in does not matter.
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
    return a.edge != b.edge ? a.edge < b.edge : a.t != b.t ? a.t < b.t : a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  FlatRings out;
  out.z = f.z;
  out.source = f.source;
  out.x.reserve(f.points() + cuts.size());
  out.y.reserve(f.points() + cuts.size());
  std::vector<std::uint32_t> moved(f.points()), copy(cuts.size(), 0xffffffffu);
  std::vector<std::uint32_t> crossingCopy(cuts.size(), 0xffffffffu);
  std::size_t cut = 0;
  for (std::uint32_t r = 0; r < f.rings(); ++r) {
    out.start.push_back(std::uint32_t(out.x.size()));
    for (std::uint32_t i = f.start[r]; i < f.start[r + 1]; ++i) {
      moved[i] = std::uint32_t(out.x.size());
      out.x.push_back(f.x[i]);
      out.y.push_back(f.y[i]);
      for (; cut < cuts.size() && cuts[cut].edge == i; ++cut) {
        const Cut& c = cuts[cut];
        if (c.x == out.x.back() && c.y == out.y.back()) {
          // A point inside an edge is found once for each of its two edges.
          if (!c.crossing && cut > 0 && !cuts[cut - 1].crossing && cuts[cut - 1].other == c.other &&
              cuts[cut - 1].edge == c.edge)
            continue;
          return false;
        }
        copy[cut] = std::uint32_t(out.x.size());
        out.x.push_back(c.x);
        out.y.push_back(c.y);
      }
      const std::uint32_t j = f.next[i];
      if (out.x.back() == f.x[j] && out.y.back() == f.y[j]) return false;
    }
  }
  out.start.push_back(std::uint32_t(out.x.size()));
  linkRings(out);
  for (auto& pair : pairs) pair = {moved[pair.first], moved[pair.second]};
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    if (copy[k] == 0xffffffffu) continue;
    if (!cuts[k].crossing) {
      pairs.emplace_back(copy[k], moved[cuts[k].other]);
    } else if (crossingCopy[cuts[k].other] == 0xffffffffu) {
      crossingCopy[cuts[k].other] = copy[k];
    } else {
      pairs.emplace_back(crossingCopy[cuts[k].other], copy[k]);
    }
  }
  f = std::move(out);
  return true;
}

// The points where the rings pass twice, given as pairs of points at one place: split is set for
// both, and the pairs where the two passages cross, or run along one edge each way, are listed in
// swaps. False for a point in two pairs (passed three times or more), or where two passages go
// one way.
bool findPinches(const FlatRings& f, PointPairs& pairs, std::vector<std::uint8_t>& split, PointPairs& swaps) {
  const std::uint32_t n = std::uint32_t(f.points());
  for (auto& pair : pairs)
    if (pair.first > pair.second) std::swap(pair.first, pair.second);
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  split.assign(n, 0);
  swaps.clear();
  std::vector<std::uint32_t> prev(n);
  for (std::uint32_t i = 0; i < n; ++i) prev[f.next[i]] = i;
  auto angle = [&](std::uint32_t at, std::uint32_t to) { return std::atan2(f.y[to] - f.y[at], f.x[to] - f.x[at]); };
  for (const auto& pair : pairs) {
    const std::uint32_t u = pair.first, v = pair.second;
    if (split[u] || split[v]) return false;
    const double a1 = angle(u, prev[u]), b1 = angle(u, f.next[u]), a2 = angle(v, prev[v]), b2 = angle(v, f.next[v]);
    // Two passages along one way are not ours to sort out.
    if (a1 == a2 || b1 == b2) return false;
    split[u] = split[v] = 1;
    if (a1 == b2 || b1 == a2) {
      // An edge both passages run along, one each way: exchanging the ways out here and at its
      // other end leaves it a ring of two points, which adds nothing (and so for each edge of a
      // path they share).
      swaps.emplace_back(u, v);
      continue;
    }
    // The passages cross when one way of the second lies in a sector between the first's ways,
    // and the other does not.
    auto inSector = [&](double t) { return std::fmod(t - b1 + 4 * M_PI, 2 * M_PI) < std::fmod(a1 - b1 + 4 * M_PI, 2 * M_PI); };
    if (inSector(a2) != inSector(b2)) swaps.emplace_back(u, v);
  }
  return true;
}

// Reconnects the rings at each of swaps, a point they pass twice: the two passages exchange their
// ways out, so that they touch without crossing. Every edge stays but for pairs run along each
// way, which leave rings of two points that are dropped: the even-odd area is the same. A ring
// may become two, two rings one. split follows the points.
void reconnect(FlatRings& f, const PointPairs& swaps, std::vector<std::uint8_t>& split) {
  std::vector<std::uint32_t> next = f.next;
  for (const auto& pinch : swaps) std::swap(next[pinch.first], next[pinch.second]);
  FlatRings out;
  out.z = f.z;
  std::vector<std::uint8_t> seen(f.points(), 0), flags;
  flags.reserve(f.points());
  out.x.reserve(f.points());
  out.y.reserve(f.points());
  for (std::uint32_t s = 0; s < f.points(); ++s) {
    if (seen[s]) continue;
    const std::size_t begin = out.x.size();
    for (std::uint32_t i = s; !seen[i]; i = next[i]) {
      seen[i] = 1;
      out.x.push_back(f.x[i]);
      out.y.push_back(f.y[i]);
      flags.push_back(split[i]);
    }
    if (out.x.size() - begin < 3) {
      // What two passages along one edge left.
      out.x.resize(begin);
      out.y.resize(begin);
      flags.resize(begin);
      continue;
    }
    out.start.push_back(std::uint32_t(begin));
    out.source.push_back(out.source.size());
  }
  out.start.push_back(std::uint32_t(out.x.size()));
  linkRings(out);
  f = std::move(out);
  split = std::move(flags);
}

}  // namespace

double ringArea(const FlatRings& f, std::uint32_t r) {
  // Relative to the first point, which keeps the products small for rings far from the origin.
  const std::uint32_t b = f.start[r], e = f.start[r + 1];
  double sum = 0;
  for (std::uint32_t i = b + 1; i + 1 < e; ++i) sum += cross(f.x[b], f.y[b], f.x[i], f.y[i], f.x[i + 1], f.y[i + 1]);
  return sum / 2;
}

// Outer rings with their holes, as indices of f's rings; false when the rings nest
// inconsistently or meet in ways not sorted out here. Rings that cross, pass twice through a
// point, or touch an edge inside are first cut and reconnected so that they only touch at points
// they share, without crossing there (f changes then).
bool nestFlatRings(FlatRings& f, std::vector<std::vector<std::uint32_t>>& polygons, EdgeCheck check) {
  polygons.clear();
  if (f.rings() == 0) return true;
  std::vector<std::uint8_t> split;
  std::unique_ptr<EdgeGrid> grid;
  std::vector<Cut> cuts;
  PointPairs pairs;
  RingSweep sweep;
  if (check == EdgeCheck::Auto) check = f.points() >= 100000 ? EdgeCheck::Sweep : EdgeCheck::Grid;
  if (check == EdgeCheck::Sweep) {
    const bool apart = sweepRings(f, nullptr, sweep);
    if (apart && (sweep.nested || f.rings() == 1)) {
      collectPolygons(sweep.depth, sweep.parent, polygons);
      return true;
    }
    if (!apart && !suspectMeetings(f, sweep.suspect, cuts, pairs)) return false;
  } else {
    grid = std::make_unique<EdgeGrid>(f);
    if (!grid->build() || !grid->edgesApart(&cuts, &pairs)) return false;
  }
  if (!cuts.empty() || !pairs.empty()) {
    grid.reset();
    if (!cuts.empty() && !insertCuts(f, cuts, pairs)) return false;
    PointPairs swaps;
    if (!findPinches(f, pairs, split, swaps)) return false;
    if (!swaps.empty()) reconnect(f, swaps, split);
    if (f.rings() == 0) return true;
    // The edges now meet at split points alone, which the sweep checks as it nests the rings; the
    // grid decides where it cannot.
    if (check == EdgeCheck::Sweep && sweepRings(f, &split, sweep) && (sweep.nested || f.rings() == 1)) {
      collectPolygons(sweep.depth, sweep.parent, polygons);
      return true;
    }
    grid = std::make_unique<EdgeGrid>(f);
    if (!grid->build() || !grid->splitEdgesApart(split)) return false;
  } else if (!grid && f.rings() > 1) {
    grid = std::make_unique<EdgeGrid>(f);
    if (!grid->build()) return false;
  }
  const std::size_t rings = f.rings();
  std::vector<std::uint32_t> depth(rings, 0), parent(rings, 0xffffffffu);
  std::vector<std::vector<std::uint32_t>> holders(rings);
  if (rings > 1) {
    std::vector<std::uint8_t> inside(rings, 0);
    std::vector<std::uint32_t> touched;
    for (std::uint32_t r = 0; r < rings; ++r) {
      // Rings meet at split points only: any other point is inside or outside each other ring,
      // and so is the middle of an edge of a ring made of split points alone.
      std::uint32_t p = f.start[r];
      while (p < f.start[r + 1] && !split.empty() && split[p]) ++p;
      const double px = p < f.start[r + 1] ? f.x[p] : (f.x[f.start[r]] + f.x[f.start[r] + 1]) / 2;
      const double py = p < f.start[r + 1] ? f.y[p] : (f.y[f.start[r]] + f.y[f.start[r] + 1]) / 2;
      touched.clear();
      grid->castRay(r, px, py, inside, touched);
      for (std::uint32_t s : touched)
        if (inside[s]) {
          holders[r].push_back(s);
          inside[s] = 0;
        }
      for (std::uint32_t s : touched) inside[s] = 0;
      depth[r] = std::uint32_t(holders[r].size());
    }
    for (std::uint32_t r = 0; r < rings; ++r) {
      if (!depth[r]) continue;
      std::uint32_t best = holders[r][0];
      for (std::uint32_t s : holders[r])
        if (depth[s] > depth[best]) best = s;
      // The rings holding a ring must hold each other in turn.
      if (depth[best] + 1 != depth[r]) return false;
      parent[r] = best;
    }
  }
  collectPolygons(depth, parent, polygons);
  return true;
}


}  // namespace detail
}  // namespace orv
