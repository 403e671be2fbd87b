#include "orvel/ogl/EarTriangulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace orv {
namespace detail {

namespace {

// The rings kept, as one array of points: ring k holds points [start[k], start[k + 1]).
struct FlatRings {
  std::vector<double> x, y;
  std::vector<std::uint32_t> start;   // one more than the rings
  std::vector<std::uint32_t> next;    // the point after each point in its ring
  std::vector<std::uint32_t> ringOf;  // the ring of each point
  std::vector<std::size_t> source;    // each ring's index among the rings given
  float z = 0;

  std::size_t rings() const { return source.size(); }
  std::size_t points() const { return x.size(); }
};

// Positive when a, b, c turn left (counter-clockwise with y up).
inline double cross(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

bool flatten(const TriangulatorRings& rings, FlatRings& f) {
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

inline bool within(double a, double b, double v) { return v >= std::min(a, b) && v <= std::max(a, b); }

// How two closed segments meet: not at all, by crossing inside both, or otherwise (an end point
// on the other segment, or along a common line).
enum class Meeting { Apart, Crossing, Touching };

Meeting meeting(double p1x, double p1y, double q1x, double q1y, double p2x, double p2y, double q2x, double q2y) {
  const double d1 = cross(p2x, p2y, q2x, q2y, p1x, p1y), d2 = cross(p2x, p2y, q2x, q2y, q1x, q1y);
  const double d3 = cross(p1x, p1y, q1x, q1y, p2x, p2y), d4 = cross(p1x, p1y, q1x, q1y, q2x, q2y);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return Meeting::Crossing;
  if ((d1 == 0 && within(p2x, q2x, p1x) && within(p2y, q2y, p1y)) ||
      (d2 == 0 && within(p2x, q2x, q1x) && within(p2y, q2y, q1y)) ||
      (d3 == 0 && within(p1x, q1x, p2x) && within(p1y, q1y, p2y)) ||
      (d4 == 0 && within(p1x, q1x, q2x) && within(p1y, q1y, q2y)))
    return Meeting::Touching;
  return Meeting::Apart;
}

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
    // Rings that cross themselves all over (tracks, scribbles) are left to the general tessellator.
    Check check{cuts, shared, 0, 128 * f.points() + 4096, f.points() / 16 + 16};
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
    std::vector<Cut>* cuts;
    PointPairs* shared;
    std::size_t pairs, pairBudget, cutBudget;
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
    check.pairs += m * m / 2;
    if (check.pairs > check.pairBudget) return false;
    for (const std::uint32_t* p = b; p < e; ++p) {
      const std::uint32_t a0 = *p, a1 = f.next[a0];
      const double ax0 = std::min(f.x[a0], f.x[a1]), ax1 = std::max(f.x[a0], f.x[a1]);
      const double ay0 = std::min(f.y[a0], f.y[a1]), ay1 = std::max(f.y[a0], f.y[a1]);
      for (const std::uint32_t* q = p + 1; q < e; ++q) {
        const std::uint32_t b0 = *q, b1 = f.next[b0];
        if (a1 == b0 || b1 == a0) continue;  // neighbours in a ring share their end point
        const double ox = std::max(ax0, std::min(f.x[b0], f.x[b1])), oy = std::max(ay0, std::min(f.y[b0], f.y[b1]));
        if (ox > std::min(ax1, std::max(f.x[b0], f.x[b1])) || oy > std::min(ay1, std::max(f.y[b0], f.y[b1]))) continue;
        // A pair of edges in several cells is tested in one: where their boxes' overlap starts.
        bool here = true;
        for (const GridFrame& g : chain) here = here && g.column(ox) == g.c && g.row(oy) == g.r;
        if (!here) continue;
        const Meeting how = meeting(f.x[a0], f.y[a0], f.x[a1], f.y[a1], f.x[b0], f.y[b0], f.x[b1], f.y[b1]);
        if (how == Meeting::Apart) continue;
        if (!check.cuts || !noteCuts(how, a0, a1, b0, b1, check)) return false;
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

  // Point p strictly inside edge e0e1: the cut to make in e.
  bool insideEdge(std::uint32_t p, std::uint32_t e0, std::uint32_t e1, Check& check) const {
    if (cross(f.x[e0], f.y[e0], f.x[e1], f.y[e1], f.x[p], f.y[p]) != 0 || same(p, e0) || same(p, e1) ||
        !within(f.x[e0], f.x[e1], f.x[p]) || !within(f.y[e0], f.y[e1], f.y[p]))
      return false;
    const double dx = f.x[e1] - f.x[e0], dy = f.y[e1] - f.y[e0];
    check.cuts->push_back({e0, ((f.x[p] - f.x[e0]) * dx + (f.y[p] - f.y[e0]) * dy) / (dx * dx + dy * dy), f.x[p], f.y[p], p, false});
    return true;
  }

  bool noteCuts(Meeting how, std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1, Check& check) const {
    if (check.cuts->size() >= check.cutBudget) return false;
    if (how == Meeting::Crossing) {
      const double d1 = cross(f.x[b0], f.y[b0], f.x[b1], f.y[b1], f.x[a0], f.y[a0]);
      const double d2 = cross(f.x[b0], f.y[b0], f.x[b1], f.y[b1], f.x[a1], f.y[a1]);
      const double d3 = cross(f.x[a0], f.y[a0], f.x[a1], f.y[a1], f.x[b0], f.y[b0]);
      const double d4 = cross(f.x[a0], f.y[a0], f.x[a1], f.y[a1], f.x[b1], f.y[b1]);
      const double ta = d1 / (d1 - d2), tb = d3 / (d3 - d4);
      // Both copies of the point get the same coordinates.
      const double x = f.x[a0] + ta * (f.x[a1] - f.x[a0]), y = f.y[a0] + ta * (f.y[a1] - f.y[a0]);
      const std::uint32_t k = std::uint32_t(check.cuts->size());
      check.cuts->push_back({a0, ta, x, y, k, true});
      check.cuts->push_back({b0, tb, x, y, k, true});
      return true;
    }
    // End points the edges share are for findPinches; an end point inside the other edge (along
    // it too) cuts that edge, so that overlapping pieces become shared edges.
    bool found = false;
    for (std::uint32_t s : {a0, a1})
      for (std::uint32_t t : {b0, b1})
        if (same(s, t)) {
          check.shared->emplace_back(std::min(s, t), std::max(s, t));
          found = true;
        }
    const bool inA0 = insideEdge(a0, b0, b1, check), inA1 = insideEdge(a1, b0, b1, check);
    const bool inB0 = insideEdge(b0, a0, a1, check), inB1 = insideEdge(b1, a0, a1, check);
    return found || inA0 || inA1 || inB0 || inB1;
  }

  const FlatRings& f;
  GridFrame top;
  std::vector<std::uint32_t> cellStart, cellEdges;
  // Scratch space of bucket(), which a nested grid reuses once its cell's edges are sorted.
  mutable std::vector<std::array<std::uint16_t, 4>> spans;
  mutable std::vector<std::uint32_t> fill;
};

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
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.edge != b.edge ? a.edge < b.edge : a.t < b.t; });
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
bool nest(FlatRings& f, std::vector<std::vector<std::uint32_t>>& polygons) {
  polygons.clear();
  if (f.rings() == 0) return true;
  std::vector<std::uint8_t> split;
  auto grid = std::make_unique<EdgeGrid>(f);
  if (!grid->build()) return false;
  std::vector<Cut> cuts;
  PointPairs pairs;
  if (!grid->edgesApart(&cuts, &pairs)) return false;
  if (!cuts.empty() || !pairs.empty()) {
    grid.reset();
    if (!cuts.empty() && !insertCuts(f, cuts, pairs)) return false;
    PointPairs swaps;
    if (!findPinches(f, pairs, split, swaps)) return false;
    if (!swaps.empty()) reconnect(f, swaps, split);
    if (f.rings() == 0) return true;
    grid = std::make_unique<EdgeGrid>(f);
    if (!grid->build() || !grid->splitEdgesApart(split)) return false;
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
  std::vector<std::uint32_t> slot(rings, 0xffffffffu);
  for (std::uint32_t r = 0; r < rings; ++r)
    if (depth[r] % 2 == 0) {
      slot[r] = std::uint32_t(polygons.size());
      polygons.push_back({r});
    }
  for (std::uint32_t r = 0; r < rings; ++r)
    if (depth[r] % 2 == 1) polygons[slot[parent[r]]].push_back(r);
  return true;
}

// Ear clipping of one outer ring with its holes, over points of FlatRings. The signed area
// area(p, q, r) is negative for a left turn: the outer ring is linked counter-clockwise (y up)
// and its holes clockwise, so that a convex corner of the region has a negative area.
class EarClipper {
 public:
  EarClipper(const FlatRings& rings, std::vector<std::uint32_t>& out) : f(rings), triangles(out) {}

  void clip(const std::vector<std::uint32_t>& polygon) {
    used = 0;
    chunk = 0;
    Node* outer = linkRing(polygon[0], true);
    if (!outer || outer->next == outer->prev) return;
    std::size_t points = f.start[polygon[0] + 1] - f.start[polygon[0]];
    if (polygon.size() > 1) {
      std::vector<Node*> holes;
      for (std::size_t k = 1; k < polygon.size(); ++k) {
        Node* hole = linkRing(polygon[k], false);
        points += f.start[polygon[k] + 1] - f.start[polygon[k]];
        if (hole) holes.push_back(leftmost(hole));
      }
      std::sort(holes.begin(), holes.end(), [](const Node* a, const Node* b) { return a->x < b->x; });
      for (Node* hole : holes) outer = eliminateHole(hole, outer);
    }
    hashed = points > 80;
    if (hashed) {
      const std::uint32_t b = f.start[polygon[0]], e = f.start[polygon[0] + 1];
      minX = *std::min_element(f.x.begin() + b, f.x.begin() + e);
      minY = *std::min_element(f.y.begin() + b, f.y.begin() + e);
      const double size = std::max(*std::max_element(f.x.begin() + b, f.x.begin() + e) - minX,
                                   *std::max_element(f.y.begin() + b, f.y.begin() + e) - minY);
      invSize = size != 0 ? 32767 / size : 0;
      hashed = invSize != 0;
    }
    clipLinked(outer, 0);
  }

 private:
  // What the z-order search reads comes first.
  struct Node {
    double x, y;
    std::int32_t z;
    std::uint32_t i;
    Node *prevZ, *nextZ;
    Node *prev, *next;
    bool gone;  // clipped off
  };

  static double area(const Node* p, const Node* q, const Node* r) {
    return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
  }
  static bool equals(const Node* a, const Node* b) { return a->x == b->x && a->y == b->y; }
  static bool inTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
    return (cx - px) * (ay - py) >= (ax - px) * (cy - py) && (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
           (bx - px) * (cy - py) >= (cx - px) * (by - py);
  }

  Node* newNode(std::uint32_t i) {
    // Nodes live until the next polygon: chunks are kept and reused.
    constexpr std::size_t chunkSize = 4096;
    if (used == chunkSize || chunks.empty()) {
      if (!chunks.empty()) ++chunk;
      if (chunk == chunks.size()) chunks.emplace_back(new Node[chunkSize]);
      used = 0;
    }
    Node* n = &chunks[chunk][used++];
    n->x = f.x[i];
    n->y = f.y[i];
    n->i = i;
    n->prev = n->next = n->prevZ = n->nextZ = nullptr;
    n->z = -1;
    n->gone = false;
    return n;
  }

  Node* insertAfter(std::uint32_t i, Node* last) {
    Node* p = newNode(i);
    if (!last) {
      p->prev = p->next = p;
    } else {
      p->next = last->next;
      p->prev = last;
      last->next->prev = p;
      last->next = p;
    }
    return p;
  }

  static void remove(Node* p) {
    p->gone = true;
    p->next->prev = p->prev;
    p->prev->next = p->next;
    if (p->prevZ) p->prevZ->nextZ = p->nextZ;
    if (p->nextZ) p->nextZ->prevZ = p->prevZ;
  }

  // The ring as a circular list, counter-clockwise (y up) when ccw, clockwise otherwise.
  Node* linkRing(std::uint32_t ring, bool ccw) {
    const std::uint32_t b = f.start[ring], e = f.start[ring + 1];
    double sum = 0;
    for (std::uint32_t i = b, j = e - 1; i < e; j = i++) sum += (f.x[j] - f.x[i]) * (f.y[i] + f.y[j]);
    Node* last = nullptr;
    if (ccw == (sum > 0))
      for (std::uint32_t i = b; i < e; ++i) last = insertAfter(i, last);
    else
      for (std::uint32_t i = e; i-- > b;) last = insertAfter(i, last);
    if (last && equals(last, last->next)) {
      remove(last);
      last = last->next;
    }
    return last;
  }

  // Drops repeated and collinear points from start to end.
  Node* filterPoints(Node* start, Node* end = nullptr) {
    if (!start) return start;
    if (!end) end = start;
    Node* p = start;
    bool again;
    do {
      again = false;
      if (equals(p, p->next) || area(p->prev, p, p->next) == 0) {
        remove(p);
        p = end = p->prev;
        if (p == p->next) break;
        again = true;
      } else {
        p = p->next;
      }
    } while (again || p != end);
    return end;
  }

  void clipLinked(Node* ear, int pass) {
    if (!ear) return;
    if (!pass && hashed) indexCurve(ear);
    // Ears are looked for along the z-order curve until that costs more than a few points per
    // point: then through a grid of the reflex points (long thin ears over many points).
    bool grid = false;
    std::size_t budget = 0;
    if (!pass && hashed) {
      for (Node* p = ear->next; p != ear; p = p->next) budget += 96;
      scanned = 0;
      // A ring this large pays the grid back whatever its shape.
      if (budget > 96 * 200000) {
        indexReflex(ear);
        grid = true;
      }
    }
    Node* stop = ear;
    while (ear->prev != ear->next) {
      Node* prev = ear->prev;
      Node* next = ear->next;
      if (!pass && hashed && !grid && scanned > budget) {
        indexReflex(ear);
        grid = true;
      }
      if (!hashed ? isEar(ear) : grid ? isEarInGrid(ear) : isEarHashed(ear)) {
        triangles.push_back(prev->i);
        triangles.push_back(ear->i);
        triangles.push_back(next->i);
        remove(ear);
        // Skipping the next point leaves fewer slivers.
        ear = next->next;
        stop = next->next;
        continue;
      }
      ear = next;
      if (ear == stop) {
        // A whole turn without an ear: clean up, then cure small crossings, then split.
        if (pass == 0) {
          clipLinked(filterPoints(ear), 1);
        } else if (pass == 1) {
          ear = cureLocalIntersections(filterPoints(ear));
          clipLinked(ear, 2);
        } else {
          splitClip(ear);
        }
        break;
      }
    }
  }

  bool isEar(Node* ear) const {
    const Node *a = ear->prev, *b = ear, *c = ear->next;
    if (area(a, b, c) >= 0) return false;  // reflex
    const double x0 = std::min({a->x, b->x, c->x}), y0 = std::min({a->y, b->y, c->y});
    const double x1 = std::max({a->x, b->x, c->x}), y1 = std::max({a->y, b->y, c->y});
    // Only a reflex point can lie inside an ear of a simple ring.
    for (const Node* p = c->next; p != a; p = p->next)
      if (p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && !(p->x == a->x && p->y == a->y) &&
          inTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y) && area(p->prev, p, p->next) >= 0)
        return false;
    return true;
  }

  bool blocks(const Node* p, const Node* a, const Node* b, const Node* c, double x0, double y0, double x1,
              double y1) const {
    return p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1 && p != a && p != c &&
           !(p->x == a->x && p->y == a->y) && inTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y) &&
           area(p->prev, p, p->next) >= 0;
  }

  // The reflex points of the ring (and those on a line with their neighbours) in a grid of
  // square cells over the outer ring's box. Clipping ears only ever turns reflex points convex,
  // so the grid holds every point that may block an ear while ears are clipped in this pass (the
  // cures of later passes do not keep to that: they use the z-order curve).
  void indexReflex(Node* start) {
    std::size_t count = 0;
    Node* p = start;
    do {
      ++count;
      p = p->next;
    } while (p != start);
    const double size = 32767 / invSize;
    cells = std::clamp(int(std::sqrt(double(count) / 4)), 1, 2048);
    cellSize = size / cells;
    reflexStart.assign(std::size_t(cells) * cells + 1, 0);
    reflexNodes.clear();
    do {
      if (area(p->prev, p, p->next) >= 0) ++reflexStart[cellOf(p->x, p->y) + 1];
      p = p->next;
    } while (p != start);
    for (std::size_t k = 1; k < reflexStart.size(); ++k) reflexStart[k] += reflexStart[k - 1];
    reflexNodes.resize(reflexStart.back());
    reflexFill.assign(reflexStart.begin(), reflexStart.end() - 1);
    do {
      if (area(p->prev, p, p->next) >= 0) reflexNodes[reflexFill[cellOf(p->x, p->y)]++] = p;
      p = p->next;
    } while (p != start);
  }

  int cellColumn(double x) const { return std::clamp(int((x - minX) / cellSize), 0, cells - 1); }
  int cellRow(double y) const { return std::clamp(int((y - minY) / cellSize), 0, cells - 1); }
  std::size_t cellOf(double x, double y) const { return std::size_t(cellRow(y)) * cells + cellColumn(x); }

  // isEar through the grid of reflex points: only the cells the triangle covers, row by row, are
  // looked at, so that a long thin ear across the ring costs its length, not its box.
  bool isEarInGrid(Node* ear) const {
    const Node *a = ear->prev, *b = ear, *c = ear->next;
    if (area(a, b, c) >= 0) return false;
    const Node* corner[3] = {a, b, c};
    const double y0 = std::min({a->y, b->y, c->y}), y1 = std::max({a->y, b->y, c->y});
    const double slack = cellSize * 1e-6;
    for (int r = cellRow(y0), r1 = cellRow(y1); r <= r1; ++r) {
      // The triangle's extent in x over the row's band of y.
      const double lo = std::max(y0, minY + r * cellSize) - slack, hi = std::min(y1, minY + (r + 1) * cellSize) + slack;
      double x0 = INFINITY, x1 = -INFINITY;
      for (int k = 0; k < 3; ++k) {
        const Node* p = corner[k];
        const Node* q = corner[(k + 1) % 3];
        const double ylo = std::max(lo, std::min(p->y, q->y)), yhi = std::min(hi, std::max(p->y, q->y));
        if (ylo > yhi) continue;
        if (p->y == q->y) {
          x0 = std::min({x0, p->x, q->x});
          x1 = std::max({x1, p->x, q->x});
          continue;
        }
        for (double y : {ylo, yhi}) {
          const double x = p->x + (y - p->y) * (q->x - p->x) / (q->y - p->y);
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
      }
      if (x0 > x1) continue;
      const std::size_t row = std::size_t(r) * cells;
      for (std::size_t cell = row + cellColumn(x0 - slack), last = row + cellColumn(x1 + slack); cell <= last; ++cell)
        for (std::uint32_t k = reflexStart[cell]; k < reflexStart[cell + 1]; ++k) {
          const Node* p = reflexNodes[k];
          if (p->gone || p == a || p == b || p == c) continue;
          if (!(p->x == a->x && p->y == a->y) && inTriangle(a->x, a->y, b->x, b->y, c->x, c->y, p->x, p->y) &&
              area(p->prev, p, p->next) >= 0)
            return false;
        }
    }
    return true;
  }

  bool isEarHashed(Node* ear) const {
    const Node *a = ear->prev, *b = ear, *c = ear->next;
    if (area(a, b, c) >= 0) return false;
    const double x0 = std::min({a->x, b->x, c->x}), y0 = std::min({a->y, b->y, c->y});
    const double x1 = std::max({a->x, b->x, c->x}), y1 = std::max({a->y, b->y, c->y});
    // Points inside the box have z-order codes between those of its corners.
    const std::int32_t minZ = zOrder(x0, y0), maxZ = zOrder(x1, y1);
    const Node* p = ear->prevZ;
    const Node* n = ear->nextZ;
    std::size_t looked = 0;
    bool ear_ = true;
    while (p && p->z >= minZ && n && n->z <= maxZ) {
      looked += 2;
      if (blocks(p, a, b, c, x0, y0, x1, y1) || blocks(n, a, b, c, x0, y0, x1, y1)) {
        ear_ = false;
        break;
      }
      p = p->prevZ;
      n = n->nextZ;
    }
    for (; ear_ && p && p->z >= minZ; p = p->prevZ, ++looked)
      if (blocks(p, a, b, c, x0, y0, x1, y1)) ear_ = false;
    for (; ear_ && n && n->z <= maxZ; n = n->nextZ, ++looked)
      if (blocks(n, a, b, c, x0, y0, x1, y1)) ear_ = false;
    scanned += looked;
    return ear_;
  }

  Node* cureLocalIntersections(Node* start) {
    Node* p = start;
    do {
      Node* a = p->prev;
      Node* b = p->next->next;
      if (!equals(a, b) && intersects(a, p, p->next, b) && locallyInside(a, b) && locallyInside(b, a)) {
        triangles.push_back(a->i);
        triangles.push_back(p->i);
        triangles.push_back(b->i);
        remove(p);
        remove(p->next);
        p = start = b;
      }
      p = p->next;
    } while (p != start);
    return filterPoints(p);
  }

  void splitClip(Node* start) {
    Node* a = start;
    do {
      for (Node* b = a->next->next; b != a->prev; b = b->next)
        if (a->i != b->i && isValidDiagonal(a, b)) {
          Node* c = splitPolygon(a, b);
          a = filterPoints(a, a->next);
          c = filterPoints(c, c->next);
          clipLinked(a, 0);
          clipLinked(c, 0);
          return;
        }
      a = a->next;
    } while (a != start);
  }

  Node* eliminateHole(Node* hole, Node* outer) {
    Node* bridge = findHoleBridge(hole, outer);
    if (!bridge) return outer;
    Node* bridgeReverse = splitPolygon(bridge, hole);
    filterPoints(bridgeReverse, bridgeReverse->next);
    return filterPoints(bridge, bridge->next);
  }

  // A point of the outer ring that the hole's leftmost point sees, found by a ray to the left.
  Node* findHoleBridge(Node* hole, Node* outer) const {
    Node* p = outer;
    const double hx = hole->x, hy = hole->y;
    double qx = -INFINITY;
    Node* m = nullptr;
    do {
      if (hy <= p->y && hy >= p->next->y && p->next->y != p->y) {
        const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
        if (x <= hx && x > qx) {
          qx = x;
          m = p->x < p->next->x ? p : p->next;
          if (x == hx) return m;
        }
      }
      p = p->next;
    } while (p != outer);
    if (!m) return nullptr;
    // Points inside the triangle of the hole point, the ray's hit and m hide m: take the one
    // of least angle to the ray instead.
    const Node* stop = m;
    const double mx = m->x, my = m->y;
    double tanMin = INFINITY;
    p = m;
    do {
      if (hx >= p->x && p->x >= mx && hx != p->x &&
          inTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
        const double tan = std::fabs(hy - p->y) / (hx - p->x);
        if (locallyInside(p, hole) &&
            (tan < tanMin || (tan == tanMin && (p->x > m->x || (p->x == m->x && sectorContainsSector(m, p)))))) {
          m = p;
          tanMin = tan;
        }
      }
      p = p->next;
    } while (p != stop);
    return m;
  }

  static bool sectorContainsSector(const Node* m, const Node* p) {
    return area(m->prev, m, p->prev) < 0 && area(p->next, m, m->next) < 0;
  }

  void indexCurve(Node* start) {
    order.clear();
    Node* p = start;
    do {
      if (p->z < 0) p->z = zOrder(p->x, p->y);
      order.emplace_back(p->z, p);
      p = p->next;
    } while (p != start);
    std::sort(order.begin(), order.end(),
              [](const std::pair<std::int32_t, Node*>& a, const std::pair<std::int32_t, Node*>& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < order.size(); ++k) {
      order[k].second->prevZ = k ? order[k - 1].second : nullptr;
      order[k].second->nextZ = k + 1 < order.size() ? order[k + 1].second : nullptr;
    }
  }

  // The point's place along a Morton curve over the outer ring's box, 15 bits an axis.
  std::int32_t zOrder(double px, double py) const {
    std::uint32_t x = std::uint32_t(std::clamp((px - minX) * invSize, 0.0, 32767.0));
    std::uint32_t y = std::uint32_t(std::clamp((py - minY) * invSize, 0.0, 32767.0));
    x = (x | (x << 8)) & 0x00FF00FFu;
    x = (x | (x << 4)) & 0x0F0F0F0Fu;
    x = (x | (x << 2)) & 0x33333333u;
    x = (x | (x << 1)) & 0x55555555u;
    y = (y | (y << 8)) & 0x00FF00FFu;
    y = (y | (y << 4)) & 0x0F0F0F0Fu;
    y = (y | (y << 2)) & 0x33333333u;
    y = (y | (y << 1)) & 0x55555555u;
    return std::int32_t(x | (y << 1));
  }

  static Node* leftmost(Node* start) {
    Node* p = start;
    Node* best = start;
    do {
      if (p->x < best->x || (p->x == best->x && p->y < best->y)) best = p;
      p = p->next;
    } while (p != start);
    return best;
  }

  bool isValidDiagonal(const Node* a, const Node* b) const {
    return a->next->i != b->i && a->prev->i != b->i && !intersectsPolygon(a, b) &&
           ((locallyInside(a, b) && locallyInside(b, a) && middleInside(a, b) &&
             (area(a->prev, a, b->prev) != 0 || area(a, b->prev, b) != 0)) ||
            (equals(a, b) && area(a->prev, a, a->next) > 0 && area(b->prev, b, b->next) > 0));
  }

  static int sign(double v) { return (v > 0) - (v < 0); }
  static bool onSegment(const Node* p, const Node* q, const Node* r) {
    return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
           q->y >= std::min(p->y, r->y);
  }
  static bool intersects(const Node* p1, const Node* q1, const Node* p2, const Node* q2) {
    const int o1 = sign(area(p1, q1, p2)), o2 = sign(area(p1, q1, q2));
    const int o3 = sign(area(p2, q2, p1)), o4 = sign(area(p2, q2, q1));
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && onSegment(p1, p2, q1)) return true;
    if (o2 == 0 && onSegment(p1, q2, q1)) return true;
    if (o3 == 0 && onSegment(p2, p1, q2)) return true;
    if (o4 == 0 && onSegment(p2, q1, q2)) return true;
    return false;
  }
  static bool intersectsPolygon(const Node* a, const Node* b) {
    const Node* p = a;
    do {
      if (p->i != a->i && p->next->i != a->i && p->i != b->i && p->next->i != b->i && intersects(p, p->next, a, b))
        return true;
      p = p->next;
    } while (p != a);
    return false;
  }
  static bool locallyInside(const Node* a, const Node* b) {
    return area(a->prev, a, a->next) < 0 ? area(a, b, a->next) >= 0 && area(a, a->prev, b) >= 0
                                         : area(a, b, a->prev) < 0 || area(a, a->next, b) < 0;
  }
  static bool middleInside(const Node* a, const Node* b) {
    const Node* p = a;
    bool inside = false;
    const double px = (a->x + b->x) / 2, py = (a->y + b->y) / 2;
    do {
      if (((p->y > py) != (p->next->y > py)) && p->next->y != p->y &&
          (px < (p->next->x - p->x) * (py - p->y) / (p->next->y - p->y) + p->x))
        inside = !inside;
      p = p->next;
    } while (p != a);
    return inside;
  }

  // Links a to b by a diagonal: two rings, a's half returned through a, the other half's copy
  // of b returned.
  Node* splitPolygon(Node* a, Node* b) {
    Node* a2 = newNode(a->i);
    Node* b2 = newNode(b->i);
    Node* an = a->next;
    Node* bp = b->prev;
    a->next = b;
    b->prev = a;
    a2->next = an;
    an->prev = a2;
    b2->next = a2;
    a2->prev = b2;
    bp->next = b2;
    b2->prev = bp;
    return b2;
  }

  const FlatRings& f;
  std::vector<std::uint32_t>& triangles;
  std::vector<std::unique_ptr<Node[]>> chunks;
  std::size_t chunk = 0, used = 0;
  std::vector<std::pair<std::int32_t, Node*>> order;
  bool hashed = false;
  mutable std::size_t scanned = 0;  // points the z-order search looked at
  int cells = 1;
  double cellSize = 1;
  std::vector<std::uint32_t> reflexStart, reflexFill;
  std::vector<Node*> reflexNodes;
  double minX = 0, minY = 0, invSize = 0;
};

}  // namespace

bool nestRings(const TriangulatorRings& rings, std::vector<TriangulatorRings>& polygons) {
  polygons.clear();
  FlatRings f;
  std::vector<std::vector<std::uint32_t>> nested;
  if (!flatten(rings, f) || !nest(f, nested)) return false;
  for (const auto& p : nested) {
    polygons.emplace_back();
    for (std::uint32_t r : p) {
      polygons.back().emplace_back();
      for (std::uint32_t i = f.start[r]; i < f.start[r + 1]; ++i) polygons.back().back().emplace_back(float(f.x[i]), float(f.y[i]), 0.f);
    }
  }
  return true;
}

bool earClipRings(const TriangulatorRings& rings, std::vector<float>& out) {
  FlatRings f;
  std::vector<std::vector<std::uint32_t>> polygons;
  if (!flatten(rings, f) || !nest(f, polygons)) return false;
  std::vector<std::uint32_t> indices;
  indices.reserve(3 * f.points());
  double expected = 0, scale = 0;
  {
    EarClipper clipper(f, indices);
    for (const auto& polygon : polygons) {
      for (std::size_t k = 0; k < polygon.size(); ++k) {
        const double a = std::fabs(ringArea(f, polygon[k]));
        expected += k ? -a : a;
        scale += a;
      }
      clipper.clip(polygon);
    }
  }
  double got = 0;
  for (std::size_t t = 0; t < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    got += std::fabs(cross(f.x[a], f.y[a], f.x[b], f.y[b], f.x[c], f.y[c])) / 2;
  }
  // The triangles tile the region exactly or the clipper went wrong somewhere (rounding near
  // touching points): then the general tessellator decides.
  if (!(std::fabs(got - expected) <= 1e-7 * scale)) return false;
  const std::size_t base = out.size();
  out.resize(base + 3 * indices.size());
  float* o = out.data() + base;
  for (std::uint32_t i : indices) {
    *o++ = float(f.x[i]);
    *o++ = float(f.y[i]);
    *o++ = f.z;
  }
  return true;
}

}  // namespace detail
}  // namespace orv
