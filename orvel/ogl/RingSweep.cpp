#include "orvel/ogl/RingSweep.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory_resource>
#include <set>
#include <utility>

namespace orv {
namespace detail {

namespace {

constexpr std::uint32_t none = 0xffffffffu;

// The sign of cross(a, b, c) as computed, when rounding cannot have decided it; 0 otherwise.
// The rounding of the two products and their difference stays below 3.4e-16 of the products'
// sum (for inputs that are exact); the bound leaves three times that.
inline int certainSign(double ax, double ay, double bx, double by, double cx, double cy) {
  const double l = (bx - ax) * (cy - ay), r = (by - ay) * (cx - ax);
  const double d = l - r, bound = 1e-15 * (std::fabs(l) + std::fabs(r));
  return d > bound ? 1 : d < -bound ? -1 : 0;
}

class Sweep {
 public:
  Sweep(const FlatRings& rings, const std::vector<std::uint8_t>* splitPoints, RingSweep& result)
      : f(rings), split(splitPoints), out(result), active(Below{this}, &pool) {}

  bool run() {
    const std::uint32_t n = std::uint32_t(f.points());
    out.suspect.assign(n, 0);
    out.suspects = 0;
    out.nested = false;
    out.depth.assign(f.rings(), 0);
    out.parent.assign(f.rings(), none);
    if (n == 0) return out.nested = true;
    prev.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) prev[f.next[i]] = i;
    for (std::uint32_t i = 0; i < n; ++i)
      if (same(i, f.next[i])) {
        // An edge of no length has no direction to sort by (the rings given never hold one).
        out.suspect.assign(n, 1);
        out.suspects = n;
        return false;
      }
    sortPoints();
    chainOfEdge.assign(n, none);
    sigma.assign(f.rings(), 0);
    started.assign(f.rings(), 0);
    for (std::uint32_t k = 0; k < n;) {
      std::uint32_t k2 = k + 1;
      while (k2 < n && same(order[k2], order[k])) ++k2;
      hereX = f.x[order[k]];
      hereY = f.y[order[k]];
      if (k2 - k == 1)
        visit(order[k]);
      else if (!split)
        visitShared(order.data() + k, order.data() + k2);
      else if (k2 - k == 2 && (*split)[order[k]] && (*split)[order[k + 1]])
        visitSplit(order[k], order[k + 1]);
      else
        return false;
      if (!checkPending() || failed) return false;
      k = k2;
    }
    out.nested = nestingKnown && out.suspects == 0;
    return out.suspects == 0;
  }

 private:
  struct Chain {
    std::uint32_t edge;  // the edge of the chain the sweep line meets
    std::uint32_t below = none, above = none;
    bool alive = false;  // in the sweep's order
  };
  struct Below {
    const Sweep* s;
    bool operator()(std::uint32_t a, std::uint32_t b) const { return s->below(a, b); }
  };
  using Active = std::pmr::set<std::uint32_t, Below>;

  bool same(std::uint32_t i, std::uint32_t j) const { return f.x[i] == f.x[j] && f.y[i] == f.y[j]; }
  bool lexLess(std::uint32_t i, std::uint32_t j) const {
    return f.x[i] < f.x[j] || (f.x[i] == f.x[j] && f.y[i] < f.y[j]);
  }
  std::uint32_t leftEnd(std::uint32_t e) const { return lexLess(e, f.next[e]) ? e : f.next[e]; }
  std::uint32_t rightEnd(std::uint32_t e) const { return lexLess(e, f.next[e]) ? f.next[e] : e; }
  bool startsHere(std::uint32_t c) const {
    const std::uint32_t p = leftEnd(chains[c].edge);
    return f.x[p] == hereX && f.y[p] == hereY;
  }

  // The order of the sweep at the current point, one of a and b being placed there: below the
  // edges that pass above the point, and among edges leaving the point, by their direction.
  bool below(std::uint32_t a, std::uint32_t b) const {
    if (a == b) return false;
    const bool an = startsHere(a), bn = startsHere(b);
    int s = 0;
    bool result = false;
    if (an && bn) {
      const std::uint32_t ra = rightEnd(chains[a].edge), rb = rightEnd(chains[b].edge);
      s = certainSign(hereX, hereY, f.x[ra], f.y[ra], f.x[rb], f.y[rb]);
      result = s > 0;
    } else if (an || bn) {
      const std::uint32_t e = chains[an ? b : a].edge, l = leftEnd(e), r = rightEnd(e);
      s = certainSign(f.x[l], f.y[l], f.x[r], f.y[r], hereX, hereY);
      result = an ? s < 0 : s > 0;
    }
    if (s == 0) {
      unsure = true;
      return a < b;
    }
    return result;
  }

  // The points in lexicographic order: by buckets of x (about one point each), then within each.
  void sortPoints() {
    const std::uint32_t n = std::uint32_t(f.points());
    const auto [lo, hi] = std::minmax_element(f.x.begin(), f.x.end());
    const double x0 = *lo, scale = *hi > x0 ? double(n) / (*hi - x0) : 0;
    std::vector<std::uint32_t> bucket(n), start(std::size_t(n) + 1, 0);
    for (std::uint32_t i = 0; i < n; ++i) {
      bucket[i] = std::min(n - 1, std::uint32_t((f.x[i] - x0) * scale));
      ++start[bucket[i] + 1];
    }
    for (std::uint32_t b = 0; b < n; ++b) start[b + 1] += start[b];
    order.resize(n);
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::uint32_t i = 0; i < n; ++i) order[fill[bucket[i]]++] = i;
    const auto less = [this](std::uint32_t i, std::uint32_t j) { return lexLess(i, j); };
    for (std::uint32_t b = 0; b < n; ++b)
      if (start[b + 1] - start[b] > 1) std::sort(order.begin() + start[b], order.begin() + start[b + 1], less);
  }

  void markSuspect(std::uint32_t e) {
    if (split) failed = true;
    if (!out.suspect[e]) {
      out.suspect[e] = 1;
      ++out.suspects;
    }
  }

  std::uint32_t newChain(std::uint32_t edge) {
    chains.push_back({edge});
    where.emplace_back();
    chainOfEdge[edge] = std::uint32_t(chains.size() - 1);
    return chainOfEdge[edge];
  }

  // Places chain c in the order; false when its place cannot be decided.
  bool insert(std::uint32_t c) {
    unsure = false;
    const auto placed = active.insert(c);
    if (unsure || !placed.second) {
      if (placed.second) active.erase(placed.first);
      return false;
    }
    Chain& ch = chains[c];
    where[c] = placed.first;
    ch.alive = true;
    ch.below = placed.first == active.begin() ? none : *std::prev(placed.first);
    const auto next = std::next(placed.first);
    ch.above = next == active.end() ? none : *next;
    if (ch.below != none) {
      chains[ch.below].above = c;
      pending.emplace_back(ch.below, c);
    }
    if (ch.above != none) {
      chains[ch.above].below = c;
      pending.emplace_back(c, ch.above);
    }
    return true;
  }

  void unlink(std::uint32_t c) {
    Chain& ch = chains[c];
    if (!ch.alive) return;
    ch.alive = false;
    active.erase(where[c]);
    if (ch.below != none) chains[ch.below].above = ch.above;
    if (ch.above != none) chains[ch.above].below = ch.below;
    if (ch.below != none && ch.above != none) pending.emplace_back(ch.below, ch.above);
  }

  // The chain leaves the sweep, its edge and those that follow it suspect.
  void kill(std::uint32_t c) {
    unlink(c);
    markSuspect(chains[c].edge);
  }

  void advance(std::uint32_t c, std::uint32_t edge) {
    Chain& ch = chains[c];
    ch.edge = edge;
    chainOfEdge[edge] = c;
    if (!ch.alive) {
      markSuspect(edge);
      return;
    }
    if (ch.below != none) pending.emplace_back(ch.below, c);
    if (ch.above != none) pending.emplace_back(c, ch.above);
  }

  // The edge that ends at v, and the one that goes on from it (none when both end or both start).
  enum class Kind { End, Pass, Start };
  Kind kind(std::uint32_t v, std::uint32_t& ending, std::uint32_t& going) const {
    const std::uint32_t p = prev[v];
    const bool endsP = lexLess(p, v), endsV = lexLess(f.next[v], v);
    ending = endsP ? p : v;
    going = endsP ? v : p;
    return endsP && endsV ? Kind::End : endsP || endsV ? Kind::Pass : Kind::Start;
  }

  void visitEnd(std::uint32_t v, std::uint32_t ending, std::uint32_t going, Kind k) {
    if (k == Kind::End) {
      unlink(chainOfEdge[prev[v]]);
      unlink(chainOfEdge[v]);
    } else if (k == Kind::Pass) {
      advance(chainOfEdge[ending], going);
    }
  }

  // Starts the two chains of v; false when their place cannot be decided (both are suspect then).
  bool visitStart(std::uint32_t v, std::uint32_t& c1, std::uint32_t& c2) {
    c1 = newChain(prev[v]);
    c2 = newChain(v);
    if (insert(c1) && insert(c2)) return true;
    kill(c1);
    kill(c2);
    return false;
  }

  void visit(std::uint32_t v) {
    std::uint32_t ending, going, c1, c2;
    const Kind k = kind(v, ending, going);
    if (k != Kind::Start) return visitEnd(v, ending, going, k);
    const bool placed = visitStart(v, c1, c2);
    const std::uint32_t r = f.ringOf[v];
    if (started[r]) return;
    started[r] = 1;
    if (!placed || !nest(r, v, c1, c2, nullptr)) nestingKnown = false;
  }

  // Points of the rings at one place, without split points: every edge there is suspect.
  void visitShared(const std::uint32_t* b, const std::uint32_t* e) {
    for (const std::uint32_t* p = b; p < e; ++p) {
      const std::uint32_t v = *p;
      markSuspect(prev[v]);
      markSuspect(v);
      started[f.ringOf[v]] = 1;
      nestingKnown = false;
      std::uint32_t ending, going;
      const Kind k = kind(v, ending, going);
      if (k == Kind::End) {
        kill(chainOfEdge[prev[v]]);
        kill(chainOfEdge[v]);
      } else if (k == Kind::Pass) {
        kill(chainOfEdge[ending]);
        advance(chainOfEdge[ending], going);
      } else {
        newChain(prev[v]);
        newChain(v);
      }
    }
  }

  // Two split points at one place: the edges there may touch at the place alone.
  void visitSplit(std::uint32_t u, std::uint32_t v) {
    const std::uint32_t at[2] = {u, v};
    Kind k[2];
    std::uint32_t ending[2], going[2], c[2][2] = {{none, none}, {none, none}};
    for (int i = 0; i < 2; ++i) {
      k[i] = kind(at[i], ending[i], going[i]);
      visitEnd(at[i], ending[i], going[i], k[i]);
    }
    for (int i = 0; i < 2; ++i)
      if (k[i] == Kind::Start && !visitStart(at[i], c[i][0], c[i][1])) return;
    // The edges leaving the place must be in the order of their directions.
    for (int i = 0; i < 2; ++i) {
      const std::uint32_t leaving[2] = {k[i] == Kind::Pass ? chainOfEdge[going[i]] : c[i][0], c[i][1]};
      for (std::uint32_t l : leaving) {
        if (l == none || !chains[l].alive) continue;
        const std::uint32_t a = chains[l].above;
        if (a == none || !startsHere(a)) continue;
        const std::uint32_t rl = rightEnd(chains[l].edge), ra = rightEnd(chains[a].edge);
        if (certainSign(hereX, hereY, f.x[rl], f.y[rl], f.x[ra], f.y[ra]) <= 0) failed = true;
      }
    }
    // Rings that start here, the lower one first: the one above may lie just over the other.
    const std::uint32_t r0 = f.ringOf[u], r1 = f.ringOf[v];
    const bool new0 = k[0] == Kind::Start && !started[r0], new1 = k[1] == Kind::Start && !started[r1];
    if (new0 && new1 && r0 == r1) {
      started[r0] = 1;
      nestingKnown = false;
      return;
    }
    bool firstDone = !new0, secondDone = !new1;
    for (int round = 0; round < 2 && !(firstDone && secondDone); ++round) {
      if (!firstDone && nest(r0, u, c[0][0], c[0][1], new1 && !secondDone ? &r1 : nullptr)) firstDone = true;
      if (!secondDone && nest(r1, v, c[1][0], c[1][1], new0 && !firstDone ? &r0 : nullptr)) secondDone = true;
    }
    if (!firstDone || !secondDone) nestingKnown = false;
  }

  // The nesting of ring r, which starts at v with chains c1 and c2, from the edge just below
  // them: just above that edge lies either inside its ring or beside it. False when it cannot
  // be decided, or (with later given) when the ring below is *later, whose place comes first.
  bool nest(std::uint32_t r, std::uint32_t v, std::uint32_t c1, std::uint32_t c2, const std::uint32_t* later) {
    // v is the ring's least point, a convex corner: its turn is the ring's orientation.
    const int s = certainSign(f.x[prev[v]], f.y[prev[v]], f.x[v], f.y[v], f.x[f.next[v]], f.y[f.next[v]]);
    const std::uint32_t r1 = rightEnd(chains[c1].edge), r2 = rightEnd(chains[c2].edge);
    const int turn = certainSign(f.x[v], f.y[v], f.x[r1], f.y[r1], f.x[r2], f.y[r2]);
    const std::uint32_t lower = turn > 0 ? c1 : c2;
    if (!s || !turn || !chains[c1].alive || !chains[c2].alive) {
      started[r] = 1;
      return false;
    }
    const std::uint32_t pred = chains[lower].below;
    if (pred != none && later && f.ringOf[chains[pred].edge] == *later) return false;
    started[r] = 1;
    sigma[r] = std::int8_t(s);
    if (pred == none) return true;  // depth 0
    const std::uint32_t e = chains[pred].edge, holder = f.ringOf[e];
    if (!sigma[holder]) return false;
    // Counter-clockwise rings have their inside on the left of their edges.
    const bool insideAbove = (sigma[holder] > 0) == lexLess(e, f.next[e]);
    out.parent[r] = insideAbove ? holder : out.parent[holder];
    out.depth[r] = insideAbove ? out.depth[holder] + 1 : out.depth[holder];
    return true;
  }

  // Whether edges a and b (from points a and b to the next ones) are apart: neighbours in a ring,
  // or edges that meeting() finds apart and a line certainly separates, or (with split given)
  // edges that meet at a split point they end at alone.
  bool apart(std::uint32_t a, std::uint32_t b) const {
    const std::uint32_t a1 = f.next[a], b1 = f.next[b];
    if (a1 == b || b1 == a) return true;
    const double p1x = f.x[a], p1y = f.y[a], q1x = f.x[a1], q1y = f.y[a1];
    const double p2x = f.x[b], p2y = f.y[b], q2x = f.x[b1], q2y = f.y[b1];
    if (std::max(p1x, q1x) < std::min(p2x, q2x) || std::max(p2x, q2x) < std::min(p1x, q1x) ||
        std::max(p1y, q1y) < std::min(p2y, q2y) || std::max(p2y, q2y) < std::min(p1y, q1y))
      return true;
    if (meeting(p1x, p1y, q1x, q1y, p2x, p2y, q2x, q2y) == Meeting::Apart) {
      // One edge wholly on one side of the other's line.
      const int d1 = certainSign(p2x, p2y, q2x, q2y, p1x, p1y);
      if (d1 && d1 == certainSign(p2x, p2y, q2x, q2y, q1x, q1y)) return true;
      const int d3 = certainSign(p1x, p1y, q1x, q1y, p2x, p2y);
      return d3 && d3 == certainSign(p1x, p1y, q1x, q1y, q2x, q2y);
    }
    if (!split) return false;
    for (std::uint32_t s : {a, a1})
      for (std::uint32_t t : {b, b1})
        if (same(s, t) && (*split)[s] && (*split)[t]) {
          const std::uint32_t oa = s == a ? a1 : a, ob = t == b ? b1 : b;
          return certainSign(f.x[s], f.y[s], f.x[oa], f.y[oa], f.x[ob], f.y[ob]) != 0;
        }
    return false;
  }

  // Tests the pairs that became adjacent; false when the sweep must stop.
  bool checkPending() {
    while (!pending.empty()) {
      const auto [b, a] = pending.back();
      pending.pop_back();
      if (!chains[b].alive || !chains[a].alive || chains[b].above != a) continue;
      if (apart(chains[b].edge, chains[a].edge)) continue;
      if (split) return false;
      kill(b);
      kill(a);
    }
    return true;
  }

  const FlatRings& f;
  const std::vector<std::uint8_t>* split;
  RingSweep& out;
  std::pmr::unsynchronized_pool_resource pool;
  Active active;
  std::vector<Chain> chains;
  std::vector<Active::iterator> where;  // each chain's place in active
  std::vector<std::uint32_t> prev, order, chainOfEdge;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pending;  // pairs made adjacent, lower first
  std::vector<std::int8_t> sigma;  // each ring's orientation, once known: 1 counter-clockwise
  std::vector<std::uint8_t> started;
  double hereX = 0, hereY = 0;
  mutable bool unsure = false;
  bool failed = false, nestingKnown = true;
};

}  // namespace

bool sweepRings(const FlatRings& f, const std::vector<std::uint8_t>* split, RingSweep& out) {
  return Sweep(f, split, out).run();
}

}  // namespace detail
}  // namespace orv
