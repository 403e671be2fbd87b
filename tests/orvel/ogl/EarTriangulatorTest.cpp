// The ear clipper against the even-odd rule and the general tessellator: for each shape, whether
// the ear clipper takes it, that the fill (its own or the general one it falls back on) covers
// exactly the even-odd area point by point, and that its area equals the general tessellator's.

#include <QtTest>

#include <cmath>
#include <random>

#include "RingShapes.h"

#include "orvel/ogl/EarTriangulator.h"
#include "orvel/ogl/PolygonTessellation.h"

using orv::Coord;
using Ring = std::vector<Coord>;
using Rings = std::vector<Ring>;
using Nesting = std::vector<std::vector<int>>;  // each ring by its least x, outer ring first

Q_DECLARE_METATYPE(Rings)
Q_DECLARE_METATYPE(Nesting)

namespace {

using ringshapes::reversed;
using ringshapes::square;
using ringshapes::star;

// A wobbly circle: many points, no two edges close to each other.
Ring blob(int points, double cx, double cy, double radius, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> wobble(0.85, 1.0);
  Ring ring;
  for (int i = 0; i < points; ++i) {
    const double t = 2 * M_PI * i / points, r = radius * wobble(rng);
    ring.emplace_back(float(cx + r * std::cos(t)), float(cy + r * std::sin(t)), 0.f);
  }
  return ring;
}

double trianglesArea(const std::vector<float>& t) {
  double sum = 0;
  for (std::size_t i = 0; i + 8 < t.size(); i += 9)
    sum += std::fabs((t[i + 3] - t[i]) * double(t[i + 7] - t[i + 1]) - (t[i + 4] - t[i + 1]) * double(t[i + 6] - t[i])) / 2;
  return sum;
}

bool evenOddInside(const Rings& rings, double x, double y) {
  bool inside = false;
  for (const Ring& r : rings) {
    if (r.size() < 3) continue;
    for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
      if ((r[i][1] > y) != (r[j][1] > y) && x < (r[j][0] - r[i][0]) * (y - r[i][1]) / (r[j][1] - r[i][1]) + r[i][0])
        inside = !inside;
  }
  return inside;
}

double distanceToSegment(double px, double py, const Coord& a, const Coord& b) {
  const double dx = b[0] - a[0], dy = b[1] - a[1], len = dx * dx + dy * dy;
  const double t = len > 0 ? std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / len, 0.0, 1.0) : 0.0;
  return std::hypot(px - a[0] - t * dx, py - a[1] - t * dy);
}

bool nearAnEdge(const Rings& rings, double x, double y, double margin) {
  for (const Ring& r : rings)
    for (std::size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
      if (distanceToSegment(x, y, r[j], r[i]) < margin) return true;
  return false;
}

// How many triangles hold (x, y) inside; -1 when it lies within margin of a triangle's side, where
// rounding decides.
int coveringTriangles(const std::vector<float>& t, double x, double y, double margin) {
  int count = 0;
  for (std::size_t i = 0; i + 8 < t.size(); i += 9) {
    auto side = [&](int a, int b) {
      return (t[i + 3 * b] - t[i + 3 * a]) * (y - t[i + 3 * a + 1]) - (t[i + 3 * b + 1] - t[i + 3 * a + 1]) * (x - t[i + 3 * a]);
    };
    for (int k = 0; k < 3; ++k) {
      const int l = (k + 1) % 3;
      if (distanceToSegment(x, y, Coord(t[i + 3 * k], t[i + 3 * k + 1], 0.f), Coord(t[i + 3 * l], t[i + 3 * l + 1], 0.f)) < margin)
        return -1;
    }
    const double s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
    if ((s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0)) ++count;
  }
  return count;
}

// The first point of a grid over the rings' box where the triangles do not cover the even-odd
// area once (inside) or not at all (outside), points close to an edge (of a ring or a triangle)
// left out; empty when none.
QString coverageFault(const Rings& rings, const std::vector<float>& triangles, int steps) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const Ring& r : rings)
    for (const Coord& p : r) {
      x0 = std::min(x0, double(p[0]));
      y0 = std::min(y0, double(p[1]));
      x1 = std::max(x1, double(p[0]));
      y1 = std::max(y1, double(p[1]));
    }
  const double margin = 1e-3 * std::max(x1 - x0, y1 - y0);
  for (int i = 0; i <= steps; ++i)
    for (int j = 0; j <= steps; ++j) {
      // Off the grid lines of the shapes, which sit on round numbers.
      const double x = x0 + (x1 - x0) * (i + 0.37) / (steps + 1), y = y0 + (y1 - y0) * (j + 0.61) / (steps + 1);
      if (nearAnEdge(rings, x, y, margin)) continue;
      const int want = evenOddInside(rings, x, y) ? 1 : 0, got = coveringTriangles(triangles, x, y, margin);
      if (got >= 0 && got != want) return QString("(%1, %2) is covered %3 times instead of %4").arg(x).arg(y).arg(got).arg(want);
    }
  return QString();
}

}  // namespace

class EarTriangulatorTest : public QObject {
  Q_OBJECT
 private slots:
  void fillsTheEvenOddArea_data();
  void fillsTheEvenOddArea();
  void nestsRingsByContainment_data();
  void nestsRingsByContainment();
  void bridgesHolesThroughRowsAsByWalking_data();
  void bridgesHolesThroughRowsAsByWalking();
};

void EarTriangulatorTest::fillsTheEvenOddArea_data() {
  QTest::addColumn<Rings>("rings");
  QTest::addColumn<bool>("clipped");  // taken by the ear clipper rather than the general tessellator

  const Ring outer = square(0, 0, 100, 100);
  QTest::newRow("square") << Rings{outer} << true;
  QTest::newRow("square, clockwise") << Rings{reversed(outer)} << true;
  QTest::newRow("hole, same orientation as its ring") << Rings{outer, square(30, 30, 70, 70)} << true;
  QTest::newRow("hole given first") << Rings{square(30, 30, 70, 70), outer} << true;
  QTest::newRow("island in a hole") << Rings{outer, square(20, 20, 80, 80), square(40, 40, 60, 60)} << true;
  QTest::newRow("two regions, each with a hole")
      << Rings{square(0, 0, 40, 40), square(60, 0, 100, 40), square(10, 10, 30, 30), reversed(square(70, 10, 90, 30))}
      << true;
  QTest::newRow("many holes in a row") << [] {
    Rings r{square(0, 0, 210, 30)};
    for (int i = 0; i < 20; ++i) r.push_back(square(5 + 10.f * i, 5, 12 + 10.f * i, 25));
    return r;
  }() << true;
  QTest::newRow("collinear points along the sides")
      << Rings{{Coord(0, 0, 0), Coord(50, 0, 0), Coord(100, 0, 0), Coord(100, 50, 0), Coord(100, 100, 0),
                Coord(50, 100, 0), Coord(0, 100, 0), Coord(0, 50, 0)}}
      << true;
  QTest::newRow("repeated points and a closing point")
      << Rings{{Coord(0, 0, 0), Coord(0, 0, 0), Coord(100, 0, 0), Coord(100, 100, 0), Coord(100, 100, 0),
                Coord(0, 100, 0), Coord(0, 0, 0)}}
      << true;
  QTest::newRow("tiny ring beside a large one") << Rings{outer, square(200, 200, 200.001f, 200.001f)} << true;
  QTest::newRow("rings of one and two points add nothing")
      << Rings{outer, {Coord(50, 50, 0)}, {Coord(10, 10, 0), Coord(90, 90, 0)}} << true;
  QTest::newRow("concave comb") << Rings{{Coord(0, 0, 0), Coord(100, 0, 0), Coord(100, 100, 0), Coord(80, 100, 0),
                                          Coord(80, 20, 0), Coord(60, 20, 0), Coord(60, 100, 0), Coord(40, 100, 0),
                                          Coord(40, 20, 0), Coord(20, 20, 0), Coord(20, 100, 0), Coord(0, 100, 0)}}
                                << true;
  QTest::newRow("star of 4,000 points (z-order search)") << Rings{star(4000, 40, 0, 0, 50, 100)} << true;
  QTest::newRow("star of 20,000 points with long spikes (grid of reflex points)") << Rings{star(20000, 200, 0, 0, 20, 100)}
                                                                                  << true;
  QTest::newRow("wobbly disc with wobbly holes")
      << Rings{blob(3000, 0, 0, 100, 1), blob(500, -40, 0, 20, 2), blob(500, 40, 0, 20, 3), blob(400, 0, 50, 15, 4)}
      << true;

  // Rings cut and joined again where they cross or touch, then clipped.
  QTest::newRow("bow-tie") << Rings{{Coord(0, 0, 0), Coord(100, 100, 0), Coord(100, 0, 0), Coord(0, 100, 0)}} << true;
  QTest::newRow("overlapping squares") << Rings{outer, square(50, 50, 150, 150)} << true;
  QTest::newRow("hole touching its ring at a corner") << Rings{outer, {Coord(0, 0, 0), Coord(50, 20, 0), Coord(20, 50, 0)}}
                                                      << true;
  QTest::newRow("squares touching at a corner") << Rings{square(0, 0, 50, 50), square(50, 50, 100, 100)} << true;
  QTest::newRow("squares sharing a side") << Rings{square(0, 0, 50, 50), square(50, 0, 100, 50)} << true;
  QTest::newRow("hole along part of its ring's side, each its own way")
      << Rings{outer, reversed(square(0, 20, 50, 40))} << true;
  QTest::newRow("ring touching itself at a point")
      << Rings{{Coord(0, 0, 0), Coord(100, 0, 0), Coord(50, 50, 0), Coord(100, 100, 0), Coord(0, 100, 0),
                Coord(50, 50, 0)}}
      << true;
  QTest::newRow("edge turning straight back")
      << Rings{{Coord(0, 0, 0), Coord(100, 0, 0), Coord(100, 100, 0), Coord(100, 50, 0), Coord(0, 100, 0)}} << true;

  // The general tessellator's cases: what the cutting does not sort out, and what the ear
  // clipper's area test refuses (holes that touch their ring at every corner).
  QTest::newRow("pentagram, its centre outside") << [] {
    Ring r;
    for (int k = 0; k < 5; ++k) {
      const double t = M_PI / 2 + 4 * M_PI * k / 5;
      r.emplace_back(float(100 * std::cos(t)), float(100 * std::sin(t)), 0.f);
    }
    return Rings{r};
  }() << false;
  QTest::newRow("ring of 40 random points crossing itself everywhere") << [] {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 100);
    Ring r;
    for (int k = 0; k < 40; ++k) r.emplace_back(float(u(rng)), float(u(rng)), 0.f);
    return Rings{r};
  }() << false;
  QTest::newRow("hole along part of its ring's side, both one way") << Rings{outer, square(0, 20, 50, 40)} << false;
  QTest::newRow("squares sharing a side run one way") << Rings{square(0, 0, 50, 50), reversed(square(50, 0, 100, 50))}
                                                      << false;
  QTest::newRow("three rings through one point")
      << Rings{{Coord(50, 50, 0), Coord(0, 0, 0), Coord(40, 0, 0)},
               {Coord(50, 50, 0), Coord(100, 20, 0), Coord(100, 60, 0)},
               {Coord(50, 50, 0), Coord(20, 100, 0), Coord(0, 80, 0)}}
      << false;
  QTest::newRow("points at two heights") << Rings{{Coord(0, 0, 0), Coord(100, 0, 1), Coord(100, 100, 0)}} << false;
}

void EarTriangulatorTest::fillsTheEvenOddArea() {
  QFETCH(Rings, rings);
  QFETCH(bool, clipped);
  std::vector<float> own;
  QCOMPARE(orv::detail::earClipRings(rings, own), clipped);
  const std::vector<float> triangles = orv::detail::PolygonTessellation::tessellate(rings);
  const std::vector<float> general = orv::detail::PolygonTessellation::tessellateGeneral(rings);
  if (clipped) QCOMPARE(triangles, own);
  QVERIFY(!triangles.empty());
  const double area = trianglesArea(triangles), reference = trianglesArea(general);
  QVERIFY2(std::fabs(area - reference) <= 1e-6 * reference, qPrintable(QString("area %1, general tessellator %2").arg(area).arg(reference)));
  // A coarser grid of sample points for large fills keeps the test quick.
  const QString fault = coverageFault(rings, triangles, triangles.size() > 9 * 10000 ? 24 : 60);
  QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void EarTriangulatorTest::nestsRingsByContainment_data() {
  QTest::addColumn<Rings>("rings");
  QTest::addColumn<Nesting>("nesting");
  const Ring outer = square(0, 0, 100, 100);
  QTest::newRow("one ring") << Rings{outer} << Nesting{{0}};
  QTest::newRow("hole") << Rings{square(30, 30, 70, 70), outer} << Nesting{{0, 30}};
  QTest::newRow("island in a hole is a region of its own")
      << Rings{outer, square(20, 20, 80, 80), square(40, 40, 60, 60)} << Nesting{{0, 20}, {40}};
  QTest::newRow("hole in an island in a hole")
      << Rings{square(45, 45, 55, 55), outer, square(40, 40, 60, 60), square(20, 20, 80, 80)} << Nesting{{0, 20}, {40, 45}};
  QTest::newRow("side by side") << Rings{square(0, 0, 10, 10), square(20, 0, 30, 10), square(2, 2, 8, 8)}
                                << Nesting{{0, 2}, {20}};
  QTest::newRow("short rings left out") << Rings{{Coord(1, 1, 0)}, outer} << Nesting{{0}};
  // A square of 0..100 and one of 50..150 overlapping it: their outline, the overlap a hole.
  QTest::newRow("overlapping squares become their outline and a hole") << Rings{outer, square(50, 50, 150, 150)}
                                                                       << Nesting{{0, 50}};
  QTest::newRow("a side two squares share goes") << Rings{square(0, 0, 50, 50), square(50, 0, 100, 50)} << Nesting{{0}};
}

void EarTriangulatorTest::nestsRingsByContainment() {
  QFETCH(Rings, rings);
  QFETCH(Nesting, nesting);
  std::vector<Rings> polygons;
  QVERIFY(orv::detail::nestRings(rings, polygons));
  Nesting got;
  for (const Rings& polygon : polygons) {
    got.emplace_back();
    for (const Ring& r : polygon)
      got.back().push_back(int((*std::min_element(r.begin(), r.end(), [](const Coord& a, const Coord& b) { return a[0] < b[0]; }))[0]));
    std::sort(got.back().begin() + 1, got.back().end());
  }
  std::sort(got.begin(), got.end());
  QCOMPARE(got, nesting);
}

void EarTriangulatorTest::bridgesHolesThroughRowsAsByWalking_data() {
  QTest::addColumn<Rings>("rings");
  // On a lattice, rays from the holes run through corners of the ring and of other holes, and
  // points lie at the same angle from a hole: the places where the order of a walk decides.
  QTest::newRow("lattice of square holes") << [] {
    Rings r{square(0, 0, 100, 100)};
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) r.push_back(square(2 + 8.f * i, 2 + 8.f * j, 6 + 8.f * i, 6 + 8.f * j));
    return r;
  }();
  QTest::newRow("holes on one line, a comb around them") << [] {
    Ring comb{Coord(0, 0, 0)};
    for (int k = 0; k < 40; ++k) {
      comb.emplace_back(5.f * k + 1, 0.f, 0.f);
      comb.emplace_back(5.f * k + 2, 10.f, 0.f);
      comb.emplace_back(5.f * k + 3, 10.f, 0.f);
      comb.emplace_back(5.f * k + 4, 0.f, 0.f);
    }
    comb.emplace_back(200.f, 0.f, 0.f);
    comb.emplace_back(200.f, 40.f, 0.f);
    comb.emplace_back(0.f, 40.f, 0.f);
    Rings r{comb};
    for (int k = 0; k < 30; ++k) r.push_back(square(6.f * k + 10, 20, 6.f * k + 12, 22 + k % 3));
    return r;
  }();
  QTest::newRow("holes touching each other at their corners") << [] {
    Rings r{square(0, 0, 64, 64)};
    for (int i = 0; i < 10; ++i)
      for (int j = 0; j < 10; ++j)
        if ((i + j) % 2 == 0) r.push_back(square(2 + 6.f * i, 2 + 6.f * j, 8 + 6.f * i, 8 + 6.f * j));
    return r;
  }();
  QTest::newRow("wobbly disc of 20,000 points with 300 wobbly holes") << [] {
    Rings r{blob(20000, 0, 0, 100, 1)};
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> place(-55, 55);
    for (int k = 0; k < 300; ++k) r.push_back(blob(12 + k % 20, place(rng), place(rng), 1.5, 100 + unsigned(k)));
    return r;
  }();
  QTest::newRow("star of 40,000 points with a ring of holes inside it") << [] {
    Rings r{star(40000, 400, 0, 0, 60, 100)};
    for (int k = 0; k < 200; ++k) {
      const double t = 2 * M_PI * k / 200;
      r.push_back(square(float(50 * std::cos(t)), float(50 * std::sin(t)), float(50 * std::cos(t) + 0.5),
                         float(50 * std::sin(t) + 0.5)));
    }
    return r;
  }();
  // Random holes of all sizes, overlapping, in random stars: rays from later holes meet the
  // bridges and sides of earlier ones.
  for (unsigned seed = 1; seed <= 60; ++seed)
    QTest::newRow(qPrintable(QStringLiteral("random holes in a star, seed %1").arg(seed))) << [seed] {
      std::mt19937 rng(seed);
      std::uniform_real_distribution<double> unit(0, 1);
      Rings r{star(20 + int(rng() % 200), 5 + int(rng() % 20), 0, 0, 60, 100)};
      const int holes = 20 + int(rng() % 100);
      for (int k = 0; k < holes; ++k) {
        const double cx = 100 * unit(rng) - 50, cy = 100 * unit(rng) - 50, size = 0.5 + 10 * unit(rng) * unit(rng);
        Ring hole;
        const int corners = 3 + int(rng() % 4);
        for (int c = 0; c < corners; ++c) {
          const double t = 2 * M_PI * (c + 0.8 * unit(rng)) / corners;
          hole.emplace_back(float(cx + size * std::cos(t)), float(cy + size * std::sin(t)), 0.f);
        }
        r.push_back(hole);
      }
      return r;
    }();
  // Small holes on a lattice inside a ring whose sides zigzag through lattice points: rays meet
  // corners where two edges going down meet, and points at the same angle from a hole.
  for (unsigned seed = 1; seed <= 80; ++seed)
    QTest::newRow(qPrintable(QStringLiteral("lattice holes in a zigzag ring, seed %1").arg(seed))) << [seed] {
      std::mt19937 rng(seed);
      Ring outer;
      for (int k = 0; k <= 40; ++k) outer.emplace_back(float(k % 2 ? 0 : 1 + rng() % 2), float(40 - k), 0.f);
      outer.emplace_back(40.f, 0.f, 0.f);
      for (int k = 0; k <= 40; ++k) outer.emplace_back(float(k % 2 ? 40 : 39 - rng() % 2), float(k), 0.f);
      Rings r{outer};
      const int holes = 10 + int(rng() % 60);
      for (int h = 0; h < holes; ++h) {
        const float x = float(4 + rng() % 32), y = float(3 + rng() % 34), w = float(1 + rng() % 2);
        switch (rng() % 3) {
          case 0: r.push_back({Coord(x - w, y, 0), Coord(x, y - w, 0), Coord(x + w, y, 0), Coord(x, y + w, 0)}); break;
          case 1: r.push_back(square(x, y, x + w, y + w)); break;
          default: r.push_back({Coord(x, y, 0), Coord(x + 2 * w, y + w, 0), Coord(x, y + 2 * w, 0), Coord(x + w, y + w, 0)});
        }
      }
      return r;
    }();
}

void EarTriangulatorTest::bridgesHolesThroughRowsAsByWalking() {
  QFETCH(Rings, rings);
  using orv::detail::HoleBridges;
  std::vector<float> walked, rowed, checked;
  const bool byWalk = orv::detail::earClipRings(rings, walked, HoleBridges::Walk);
  QCOMPARE(orv::detail::earClipRings(rings, rowed, HoleBridges::Rows), byWalk);
  QVERIFY(walked == rowed);
  // Each bridge the rows find is the one the walk finds, whether or not it changes the fill; and
  // rows that give way to the walk partway leave the same fill.
  try {
    QCOMPARE(orv::detail::earClipRings(rings, checked, HoleBridges::Checked), byWalk);
  } catch (const std::logic_error& e) {
    QFAIL(e.what());
  }
  QVERIFY(checked == walked);
  if (byWalk) {
    const QString fault = coverageFault(rings, rowed, 60);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }
}

QTEST_GUILESS_MAIN(EarTriangulatorTest)
#include "EarTriangulatorTest.moc"
