#include "orvel/ogl/EarTriangulator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "orvel/ogl/RingNesting.h"

namespace orv {
namespace detail {

namespace {

// Ear clipping of one outer ring with its holes, over points of FlatRings. The signed area
// area(p, q, r) is negative for a left turn: the outer ring is linked counter-clockwise (y up)
// and its holes clockwise, so that a convex corner of the region has a negative area.
class EarClipper {
 public:
  EarClipper(const FlatRings& rings, std::vector<std::uint32_t>& out, HoleBridges how)
      : f(rings), triangles(out), bridges(how) {}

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
      // Each bridge walks the whole ring unless rows of it are at hand: with many holes in a
      // large ring, that walk would cost holes times points.
      rowsOn = (bridges == HoleBridges::Rows || bridges == HoleBridges::Checked ||
                (bridges == HoleBridges::Auto && holes.size() >= 8 && points >= 2000)) &&
               points < 0x10000000;  // row entries are numbered in 31 bits
      if (rowsOn) indexRows(outer, polygon[0], points);
      for (Node* hole : holes) outer = eliminateHole(hole, outer);
      rowsOn = false;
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
    std::uint32_t slot;  // its entry among the reflex points of the grid, or noSlot
    bool gone;  // clipped off
    bool removable;  // while holes are bridged through rows: repeated, or on a line with its neighbours
  };
  static constexpr std::uint32_t noSlot = 0xffffffffu;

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
    n->slot = noSlot;
    n->gone = false;
    n->removable = false;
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
        if (rowsOn) {
          addEdge(p->prev);
          if (p->removable) --removable;
          p->removable = false;
          recount(p->prev);
          recount(p->next);
        }
        p = end = p->prev;
        if (p == p->next) break;
        again = true;
      } else {
        p = p->next;
      }
    } while (again || (p != end && !nothingToDrop(p)));
    return end;
  }

  // While holes are bridged through rows: whether no node of the ring is to be dropped, so that
  // the rest of a turn of filterPoints would change nothing.
  bool nothingToDrop(const Node* start) const {
    if (!rowsOn || removable != 0) return false;
    if (bridges == HoleBridges::Checked) {
      const Node* p = start;
      do {
        if (equals(p, p->next) || area(p->prev, p, p->next) == 0) throw std::logic_error("a point to drop was not counted");
        p = p->next;
      } while (p != start);
    }
    return true;
  }

  void clipLinked(Node* ear, int pass) {
    if (!ear) return;
    // Ears are looked for along the z-order curve until that costs more than a few points per
    // point: then through a grid of the reflex points (long thin ears over many points).
    bool grid = false;
    std::size_t budget = 0;
    if (!pass && hashed) {
      for (Node* p = ear->next; p != ear; p = p->next) budget += 96;
      scanned = 0;
      // A ring this large pays the grid back whatever its shape; its curve is made only if a
      // later pass needs it (which points a search meets does not depend on when it was made).
      curveIndexed = budget <= 96 * 200000;
      if (curveIndexed) {
        indexCurve(ear);
      } else {
        indexReflex(ear);
        grid = true;
      }
    } else if (hashed && !curveIndexed) {
      indexCurve(ear);
      curveIndexed = true;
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
        if (grid) {
          leaveGridIfConvex(prev);
          leaveGridIfConvex(next);
        }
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
  // cures of later passes do not keep to that: they use the z-order curve). A point that turns
  // convex leaves its cell, so that the grid thins out as the ring is clipped.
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
    invCellSize = 1 / cellSize;
    reflexStart.assign(std::size_t(cells) * cells + 1, 0);
    reflexNodes.clear();
    do {
      if (area(p->prev, p, p->next) >= 0) ++reflexStart[cellOf(p->x, p->y) + 1];
      p = p->next;
    } while (p != start);
    for (std::size_t k = 1; k < reflexStart.size(); ++k) reflexStart[k] += reflexStart[k - 1];
    reflexNodes.resize(reflexStart.back());
    reflexEnd.assign(reflexStart.begin(), reflexStart.end() - 1);
    do {
      if (area(p->prev, p, p->next) >= 0) {
        p->slot = reflexEnd[cellOf(p->x, p->y)]++;
        reflexNodes[p->slot] = {p->x, p->y, p};
      } else {
        p->slot = noSlot;
      }
      p = p->next;
    } while (p != start);
  }

  // After an ear beside it is clipped: a point now convex leaves its cell, the cell's last entry
  // taking its place.
  void leaveGridIfConvex(Node* p) {
    if (p->slot == noSlot || area(p->prev, p, p->next) >= 0) return;
    std::uint32_t& end = reflexEnd[cellOf(p->x, p->y)];
    const Reflex last = reflexNodes[--end];
    reflexNodes[p->slot] = last;
    last.node->slot = p->slot;
    p->slot = noSlot;
  }

  // Points on a cell's side may land in either cell: the search takes a margin around each band.
  int cellColumn(double x) const { return std::clamp(int((x - minX) * invCellSize), 0, cells - 1); }
  int cellRow(double y) const { return std::clamp(int((y - minY) * invCellSize), 0, cells - 1); }
  std::size_t cellOf(double x, double y) const { return std::size_t(cellRow(y)) * cells + cellColumn(x); }

  // Whether a reflex point of cells [first, last] lies inside ear a, b, c.
  bool blockedInCells(std::size_t first, std::size_t last, const Node* a, const Node* b, const Node* c) const {
    for (std::size_t cell = first; cell <= last; ++cell)
      for (std::uint32_t k = reflexStart[cell], end = reflexEnd[cell]; k < end; ++k) {
        // The point's place is at hand; its node is looked at only inside the triangle.
        const Reflex& q = reflexNodes[k];
        if (!inTriangle(a->x, a->y, b->x, b->y, c->x, c->y, q.x, q.y)) continue;
        const Node* p = q.node;
        if (p->gone || p == a || p == b || p == c) continue;
        if (!(p->x == a->x && p->y == a->y) && area(p->prev, p, p->next) >= 0) return true;
      }
    return false;
  }

  // isEar through the grid of reflex points: only the cells the triangle covers, row by row, are
  // looked at, so that a long thin ear across the ring costs its length, not its box.
  bool isEarInGrid(Node* ear) const {
    const Node *a = ear->prev, *b = ear, *c = ear->next;
    if (area(a, b, c) >= 0) return false;
    const double y0 = std::min({a->y, b->y, c->y}), y1 = std::max({a->y, b->y, c->y});
    const int r0 = cellRow(y0), r1 = cellRow(y1);
    const int c0 = cellColumn(std::min({a->x, b->x, c->x})), c1 = cellColumn(std::max({a->x, b->x, c->x}));
    // A small box is read whole.
    if (r1 - r0 < 2 || c1 - c0 < 2) {
      for (int r = r0; r <= r1; ++r)
        if (blockedInCells(std::size_t(r) * cells + c0, std::size_t(r) * cells + c1, a, b, c)) return false;
      return true;
    }
    const Node* corner[3] = {a, b, c};
    double slope[3];
    for (int k = 0; k < 3; ++k) {
      const Node* p = corner[k];
      const Node* q = corner[(k + 1) % 3];
      slope[k] = p->y == q->y ? 0 : (q->x - p->x) / (q->y - p->y);
    }
    const double slack = cellSize * 1e-6;
    for (int r = r0; r <= r1; ++r) {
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
          const double x = p->x + (y - p->y) * slope[k];
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
      }
      if (x0 > x1) continue;
      const std::size_t row = std::size_t(r) * cells;
      if (blockedInCells(row + cellColumn(x0 - slack), row + cellColumn(x1 + slack), a, b, c)) return false;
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
    if (rowsOn) {
      // The hole's points and edges join the ring, from the hole point to the bridge's copy.
      // The point after the bridge's copy keeps its count: its new neighbour, the copy, lies
      // where the bridge point did.
      addEdge(bridge);
      recount(bridge);
      joinRows(hole, bridgeReverse->next->next);
    }
    filterPoints(bridgeReverse, bridgeReverse->next);
    return filterPoints(bridge, bridge->next);
  }

  // A point of the outer ring that the hole's leftmost point sees, found by a ray to the left.
  Node* findHoleBridge(Node* hole, Node* outer) const {
    double qx = -INFINITY;
    bool walk = !rowsOn;
    Node* m = walk ? nullptr : rayHitInRows(hole, outer, qx, walk);
    if (!walk && bridges == HoleBridges::Checked) {
      double walkedX = -INFINITY;
      if (rayHitByWalk(hole, outer, walkedX) != m || (m && walkedX != qx))
        throw std::logic_error("the rows and the walk find different ray hits");
    }
    if (walk) m = rayHitByWalk(hole, outer, qx);
    if (!m) return nullptr;
    walk = !rowsOn;
    Node* seen = walk ? nullptr : nearestInRows(hole, m, qx, walk);
    if (!walk && bridges == HoleBridges::Checked && nearestByWalk(hole, m, qx) != seen)
      throw std::logic_error("the rows and the walk find different bridges");
    return walk ? nearestByWalk(hole, m, qx) : seen;
  }

  // The ray from the hole point to the left: the nearest edge it meets, going down, first in
  // the ring from outer; m, the end of that edge farther left.
  Node* rayHitByWalk(const Node* hole, Node* outer, double& qx) const {
    Node* p = outer;
    const double hx = hole->x, hy = hole->y;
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
    return m;
  }

  // Points inside the triangle of the hole point, the ray's hit and m hide m: the one of least
  // angle to the ray, first in the ring from m among equals, is taken instead.
  Node* nearestByWalk(const Node* hole, Node* m, double qx) const {
    const double hx = hole->x, hy = hole->y;
    Node* p;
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

  // Rows of the ring being joined to its holes, over the outer ring's height: each row lists the
  // nodes whose edge to the next node reaches into it, and the nodes lying in it. A node is
  // listed again whenever its edge changes (entries of an edge since changed or clipped off are
  // passed over), so that every edge of the ring is in each row it reaches.
  void indexRows(Node* outer, std::uint32_t ring, std::size_t points) {
    const std::uint32_t b = f.start[ring], e = f.start[ring + 1];
    rowsMinY = *std::min_element(f.y.begin() + b, f.y.begin() + e);
    const double height = *std::max_element(f.y.begin() + b, f.y.begin() + e) - rowsMinY;
    // Rows of about 16 points, but no more than keep the listed edges at about four a point:
    // the edges of a ring of tall spikes each reach over many rows.
    double rise = 0;
    for (std::uint32_t i = b; i < e; ++i) rise += std::fabs(f.y[i + 1 < e ? i + 1 : b] - f.y[i]);
    const double byRise = rise > 0 ? 4 * double(points) * height / rise : double(points);
    rowCount = int(std::clamp<double>(std::min(double(points / 16), byRise), 1, 1 << 16));
    rowsScale = height > 0 ? rowCount / height : 0;
    edgeRows.assign(std::size_t(rowCount), -1);
    pointRows.assign(std::size_t(rowCount), -1);
    edgeEntries.clear();
    pointEntries.clear();
    // The checked mode keeps the rows small, so that they give way to the walk partway.
    rowEntryBudget = std::min<std::size_t>((bridges == HoleBridges::Checked ? 2 : 32) * points + 4 * std::size_t(rowCount), 0x7fffffff);
    removable = 0;
    joinRows(outer, outer);
  }
  // The nodes from first up to stop (all of the ring when they are the same) into the rows and
  // the count.
  void joinRows(Node* first, const Node* stop) {
    Node* p = first;
    do {
      addEdge(p);
      addPoint(p);
      recount(p);
      p = p->next;
    } while (p != stop);
  }
  // The nodes of the ring that filterPoints would drop are counted, so that it need not walk
  // the whole ring to find that none is left.
  void recount(Node* p) {
    const bool now = equals(p, p->next) || area(p->prev, p, p->next) == 0;
    if (now != p->removable) now ? ++removable : --removable;
    p->removable = now;
  }
  int rowOf(double y) const { return std::clamp(int((y - rowsMinY) * rowsScale), 0, rowCount - 1); }
  void addEdge(Node* p) {
    const int r0 = rowOf(std::min(p->y, p->next->y)), r1 = rowOf(std::max(p->y, p->next->y));
    // Long edges listed again and again could make the rows larger than the ring by far: past a
    // bound the rest of the holes are bridged by walking, which finds the same bridges.
    if (edgeEntries.size() + std::size_t(r1 - r0 + 1) > rowEntryBudget) {
      rowsOn = false;
      return;
    }
    for (int r = r0; r <= r1; ++r) {
      edgeEntries.push_back({p, edgeRows[std::size_t(r)]});
      edgeRows[std::size_t(r)] = std::int32_t(edgeEntries.size() - 1);
    }
  }
  void addPoint(Node* p) {
    const std::size_t r = std::size_t(rowOf(p->y));
    pointEntries.push_back({p, pointRows[r]});
    pointRows[r] = std::int32_t(pointEntries.size() - 1);
  }

  // rayHitByWalk through the row of the ray. Edges met at the same place are ordered as the walk
  // meets them only when they follow one another; otherwise walk is set.
  Node* rayHitInRows(const Node* hole, const Node* outer, double& qx, bool& walk) const {
    const double hx = hole->x, hy = hole->y;
    Node *first = nullptr, *second = nullptr;  // the edges (by their start) nearest the hole point
    bool more = false;
    for (std::int32_t k = edgeRows[std::size_t(rowOf(hy))]; k >= 0; k = edgeEntries[std::size_t(k)].next) {
      Node* p = edgeEntries[std::size_t(k)].node;
      if (p->gone || !(hy <= p->y && hy >= p->next->y && p->next->y != p->y)) continue;
      const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
      if (x > hx || x < qx) continue;
      if (x > qx) {
        qx = x;
        first = p;
        second = nullptr;
        more = false;
      } else if (p != first && p != second) {
        if (second) more = true;
        second = p;
      }
    }
    if (more || (second && first->next != second && second->next != first)) {
      walk = true;
      qx = -INFINITY;
      return nullptr;
    }
    if (second) {
      // Of two edges in a row, the walk from outer meets the earlier one first unless it starts
      // between them.
      Node* earlier = first->next == second ? first : second;
      Node* later = earlier == first ? second : first;
      first = later == outer ? later : earlier;
    }
    if (!first) return nullptr;
    return first->x < first->next->x ? first : first->next;
  }

  // nearestByWalk through the rows of the triangle. When the least angle is that of several
  // points, walk is set.
  Node* nearestInRows(const Node* hole, Node* m, double qx, bool& walk) const {
    const double hx = hole->x, hy = hole->y, mx = m->x, my = m->y;
    Node* best = m;
    double tanMin = INFINITY;
    bool tie = false;
    for (int r = rowOf(std::min(hy, my)), last = rowOf(std::max(hy, my)); r <= last; ++r)
      for (std::int32_t k = pointRows[std::size_t(r)]; k >= 0; k = pointEntries[std::size_t(k)].next) {
        Node* p = pointEntries[std::size_t(k)].node;
        if (p->gone || !(hx >= p->x && p->x >= mx && hx != p->x) ||
            !inTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y) || !locallyInside(p, hole))
          continue;
        const double tan = std::fabs(hy - p->y) / (hx - p->x);
        if (tan < tanMin) {
          tanMin = tan;
          best = p;
          tie = false;
        } else if (tan == tanMin) {
          tie = true;
        }
      }
    walk = tie;
    return best;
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
    if (order.size() < 512) {
      std::sort(order.begin(), order.end(),
                [](const std::pair<std::int32_t, Node*>& a, const std::pair<std::int32_t, Node*>& b) { return a.first < b.first; });
    } else {
      // Codes have 30 bits: three counting passes of 10 bits each, cheaper than comparisons on a
      // large ring.
      spare.resize(order.size());
      for (int shift = 0; shift < 30; shift += 10) {
        std::uint32_t count[1025] = {};
        for (const auto& e : order) ++count[((std::uint32_t(e.first) >> shift) & 1023) + 1];
        for (int k = 1; k <= 1024; ++k) count[k] += count[k - 1];
        for (const auto& e : order) spare[count[(std::uint32_t(e.first) >> shift) & 1023]++] = e;
        order.swap(spare);
      }
    }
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
  std::vector<std::pair<std::int32_t, Node*>> order, spare;
  bool hashed = false;
  bool curveIndexed = false;  // the z-order links of the ring being clipped are set
  mutable std::size_t scanned = 0;  // points the z-order search looked at
  int cells = 1;
  double cellSize = 1, invCellSize = 1;
  std::vector<std::uint32_t> reflexStart, reflexEnd;  // each cell's entries, from its start to its end
  // A reflex point as indexed: its place, which does not change, and its node.
  struct Reflex {
    double x, y;
    Node* node;
  };
  std::vector<Reflex> reflexNodes;
  double minX = 0, minY = 0, invSize = 0;
  HoleBridges bridges;
  bool rowsOn = false;  // holes are being bridged through rows of the ring
  std::size_t removable = 0;  // nodes of the ring marked removable
  int rowCount = 1;
  double rowsMinY = 0, rowsScale = 0;
  struct RowEntry {
    Node* node;
    std::int32_t next;  // the row's entry before it, or -1
  };
  std::vector<std::int32_t> edgeRows, pointRows;  // each row's last entry, or -1
  std::vector<RowEntry> edgeEntries, pointEntries;
  std::size_t rowEntryBudget = 0;
};

}  // namespace

bool nestRings(const TriangulatorRings& rings, std::vector<TriangulatorRings>& polygons) {
  polygons.clear();
  FlatRings f;
  std::vector<std::vector<std::uint32_t>> nested;
  if (!flattenRings(rings, f) || !nestFlatRings(f, nested)) return false;
  for (const auto& p : nested) {
    polygons.emplace_back();
    for (std::uint32_t r : p) {
      polygons.back().emplace_back();
      for (std::uint32_t i = f.start[r]; i < f.start[r + 1]; ++i) polygons.back().back().emplace_back(float(f.x[i]), float(f.y[i]), 0.f);
    }
  }
  return true;
}

bool earClipRings(const TriangulatorRings& rings, std::vector<float>& out, HoleBridges bridges) {
  FlatRings f;
  std::vector<std::vector<std::uint32_t>> polygons;
  if (!flattenRings(rings, f) || !nestFlatRings(f, polygons)) return false;
  std::vector<std::uint32_t> indices;
  indices.reserve(3 * f.points());
  double expected = 0, scale = 0;
  {
    EarClipper clipper(f, indices, bridges);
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
