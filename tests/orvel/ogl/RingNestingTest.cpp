// The sweep that finds where edges meet against the grid of edges it stands in for: on tricky
// rings and on random ones (small integer coordinates, so that points coincide and edges run
// along each other), both give the same cuts, pinches and nesting, or both decline; every pair
// of edges that meet holds an edge the sweep calls suspect; and clean shapes pass the sweep
// without any, nested as the grid nests them.

#include <QtTest>

#include <cmath>
#include <random>

#include "RingShapes.h"

#include "orvel/ogl/RingNesting.h"
#include "orvel/ogl/RingSweep.h"

using orv::Coord;
using orv::detail::EdgeCheck;
using orv::detail::FlatRings;
using Ring = std::vector<Coord>;
using Rings = std::vector<Ring>;

// The data tables hand Rings through QTest::addColumn and QFETCH, which work only with types known
// to Qt's meta-type system. The macro specialises a Qt template, so it stands at global scope and
// ahead of the first use.
Q_DECLARE_METATYPE(Rings)

namespace {

using ringshapes::reversed;
using ringshapes::square;
using ringshapes::star;

// Rings of 3 to 7 points on a grid of 6 x 6: crossings, shared points and shared edges abound.
Rings randomRings(std::mt19937& rng) {
  // Both bounds are inclusive, so coord yields the six values 0 to 5. Nothing stops a ring from
  // repeating a point or running back over itself.
  std::uniform_int_distribution<int> count(1, 3), size(3, 7), coord(0, 5);
  Rings rings(std::size_t(count(rng)));
  for (Ring& r : rings) {
    r.resize(std::size_t(size(rng)));
    for (Coord& p : r) p = Coord(float(coord(rng)), float(coord(rng)), 0.f);
  }
  return rings;
}

// What one run leaves behind. polygons counts only when taken is true; taken stays false whether
// the flattening or the nesting declined.
struct Nested {
  bool taken = false;
  FlatRings f;
  std::vector<std::vector<std::uint32_t>> polygons;
};

// Each call flattens the rings anew, so neither check starts from arrays the other has already
// worked on.
Nested nest(const Rings& rings, EdgeCheck check) {
  Nested n;
  if (orv::detail::flattenRings(rings, n.f)) n.taken = orv::detail::nestFlatRings(n.f, n.polygons, check);
  return n;
}

// Where the two results differ, or empty.
QString difference(const Nested& a, const Nested& b) {
  // Callers pass the sweep's result first: "sweep 1" means that the sweep took the rings and the
  // grid declined them, "sweep 0" the reverse.
  if (a.taken != b.taken) return QString("taken by one only (sweep %1)").arg(a.taken);
  // Declining together is agreement, and whatever f and polygons then hold is not compared.
  if (!a.taken) return QString();
  // The coordinates are compared exactly and in order: a cut that is rounded differently, or
  // stored in another place, is a difference.
  if (a.f.x != b.f.x || a.f.y != b.f.y || a.f.start != b.f.start) return "rings cut or joined otherwise";
  if (a.polygons != b.polygons) return "rings nested otherwise";
  return QString();
}

// Gives rings as "(0 5) (3 2) (1 1) | (4 4) ...", enough to turn a failing random case into a
// named row of sweepAgreesWithGrid_data. z is left out because it is 0 throughout.
QString printed(const Rings& rings) {
  QStringList out;
  for (const Ring& r : rings) {
    QStringList points;
    for (const Coord& p : r) points << QString("(%1 %2)").arg(p[0]).arg(p[1]);
    out << points.join(' ');
  }
  return out.join(" | ");
}

}  // namespace

// The sweep is tested from two sides: its final result against the grid's, and its suspect flags
// directly, which must cover edges that meet and stay clear on clean shapes.
class RingNestingTest : public QObject {
  Q_OBJECT
 private slots:
  void sweepAgreesWithGrid_data();
  void sweepAgreesWithGrid();
  void sweepAgreesWithGridOnRandomRings();
  void meetingEdgesAreSuspect();
  void cleanShapesPassTheSweep_data();
  void cleanShapesPassTheSweep();
};

void RingNestingTest::sweepAgreesWithGrid_data() {
  QTest::addColumn<Rings>("rings");
  const Ring outer = square(0, 0, 100, 100);
  QTest::newRow("hole") << Rings{outer, square(30, 30, 70, 70)};
  QTest::newRow("island in a hole") << Rings{outer, square(20, 20, 80, 80), square(40, 40, 60, 60)};
  // The edges (0, 0)-(100, 100) and (100, 0)-(0, 100) cross at (50, 50), which is no point of the
  // ring.
  QTest::newRow("bow-tie") << Rings{{Coord(0, 0, 0), Coord(100, 100, 0), Coord(100, 0, 0), Coord(0, 100, 0)}};
  QTest::newRow("overlapping squares") << Rings{outer, square(50, 50, 150, 150)};
  QTest::newRow("squares touching at a corner") << Rings{square(0, 0, 50, 50), square(50, 50, 100, 100)};
  QTest::newRow("squares sharing a side") << Rings{square(0, 0, 50, 50), square(50, 0, 100, 50)};
  // Unreversed, the two squares run along x = 50 in opposite directions, the first upwards and the
  // second downwards. Reversing the second makes both run upwards.
  QTest::newRow("squares sharing a side run one way") << Rings{square(0, 0, 50, 50), reversed(square(50, 0, 100, 50))};
  QTest::newRow("hole touching its ring at its least point")
      << Rings{outer, {Coord(0, 0, 0), Coord(50, 20, 0), Coord(20, 50, 0)}};
  QTest::newRow("hole touching its ring inside a side") << Rings{outer, {Coord(0, 50, 0), Coord(40, 40, 0), Coord(40, 60, 0)}};
  // The outer ring runs down its left side, and so does square(0, 20, 50, 40) along x = 0;
  // reversed, the hole runs up against it.
  QTest::newRow("hole along part of its ring's side, each its own way") << Rings{outer, reversed(square(0, 20, 50, 40))};
  QTest::newRow("hole along part of its ring's side, both one way") << Rings{outer, square(0, 20, 50, 40)};
  QTest::newRow("ring touching itself at a point")
      << Rings{{Coord(0, 0, 0), Coord(100, 0, 0), Coord(50, 50, 0), Coord(100, 100, 0), Coord(0, 100, 0), Coord(50, 50, 0)}};
  // The edges on y = 0 cover x from 0 to 10 and from 20 to 30: one line, but no common point.
  QTest::newRow("collinear edges apart along one line")
      << Rings{{Coord(0, 0, 0), Coord(10, 0, 0), Coord(10, 10, 0), Coord(20, 10, 0), Coord(20, 0, 0), Coord(30, 0, 0),
                Coord(30, 20, 0), Coord(0, 20, 0)}};
  QTest::newRow("vertical edges through one another's ends")
      << Rings{square(0, 0, 10, 10), {Coord(10, 2, 0), Coord(20, 2, 0), Coord(20, 8, 0), Coord(10, 8, 0)}};
  QTest::newRow("three rings through one point")
      << Rings{{Coord(50, 50, 0), Coord(0, 0, 0), Coord(40, 0, 0)},
               {Coord(50, 50, 0), Coord(100, 20, 0), Coord(100, 60, 0)},
               {Coord(50, 50, 0), Coord(20, 100, 0), Coord(0, 80, 0)}};
  // Cases random rings found: crossings at one place rounded apart along one edge; as many
  // cuts as the bound allows.
  QTest::newRow("crossings rounded to neighbouring points")
      << Rings{{Coord(3, 2, 0), Coord(2, 3, 0), Coord(4, 1, 0), Coord(0, 2, 0)},
               {Coord(4, 4, 0), Coord(1, 1, 0), Coord(4, 4, 0), Coord(5, 2, 0), Coord(0, 0, 0), Coord(0, 5, 0), Coord(5, 0, 0)}};
  QTest::newRow("cuts up to the bound")
      << Rings{{Coord(5, 5, 0), Coord(0, 4, 0), Coord(0, 0, 0), Coord(3, 3, 0), Coord(1, 5, 0), Coord(4, 5, 0), Coord(3, 4, 0)},
               {Coord(1, 5, 0), Coord(2, 1, 0), Coord(3, 3, 0), Coord(4, 0, 0), Coord(1, 3, 0)}};
  // The spikes go from radius 20, inside the square, to 60, past its corners at about 42, so each
  // of the 20 leaves the square and returns.
  QTest::newRow("star crossing a square") << Rings{star(400, 20, 0, 0, 20, 60), square(-30, -30, 30, 30)};
}

void RingNestingTest::sweepAgreesWithGrid() {
  QFETCH(Rings, rings);
  const QString fault = difference(nest(rings, EdgeCheck::Sweep), nest(rings, EdgeCheck::Grid));
  QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void RingNestingTest::sweepAgreesWithGridOnRandomRings() {
  // The fixed seed repeats the same rings on every run of one build, so a failure can be
  // reproduced.
  std::mt19937 rng(11);
  for (int k = 0; k < 20000; ++k) {
    const Rings rings = randomRings(rng);
    const QString fault = difference(nest(rings, EdgeCheck::Sweep), nest(rings, EdgeCheck::Grid));
    QVERIFY2(fault.isEmpty(), qPrintable(QString("%1: %2").arg(printed(rings), fault)));
  }
}

void RingNestingTest::meetingEdgesAreSuspect() {
  std::mt19937 rng(12);
  for (int k = 0; k < 20000; ++k) {
    const Rings rings = randomRings(rng);
    FlatRings f;
    if (!orv::detail::flattenRings(rings, f)) continue;
    orv::detail::RingSweep sweep;
    // The return value is not read: these rings are expected to meet, and only the suspect flags
    // matter here.
    orv::detail::sweepRings(f, nullptr, sweep);
    // An edge is named by its first point: edge a runs from point a to f.next[a]. Starting b at a
    // + 1 visits each pair once.
    for (std::uint32_t a = 0; a < f.points(); ++a)
      for (std::uint32_t b = a + 1; b < f.points(); ++b) {
        const std::uint32_t a1 = f.next[a], b1 = f.next[b];
        // Neighbouring edges share an end and would always count as meeting. Of any other pair,
        // one suspect edge is enough, so only pairs with neither flagged are examined.
        if (a1 == b || b1 == a || sweep.suspect[a] || sweep.suspect[b]) continue;
        const bool met = orv::detail::meeting(f.x[a], f.y[a], f.x[a1], f.y[a1], f.x[b], f.y[b], f.x[b1], f.y[b1]) !=
                         orv::detail::Meeting::Apart;
        QVERIFY2(!met, qPrintable(QString("%1: edges %2 and %3 meet").arg(printed(rings)).arg(a).arg(b)));
      }
  }
}

void RingNestingTest::cleanShapesPassTheSweep_data() {
  QTest::addColumn<Rings>("rings");
  QTest::newRow("star of 20,000 points with long thin spikes") << Rings{star(20000, 100, 0, 0, 100, 150)};
  // Star k lies between radii 10 + 30k and 25 + 30k: 10 to 25, then 40 to 55, and so on. The gap
  // of 15 keeps neighbouring stars from touching.
  QTest::newRow("stars in stars, every other one clockwise") << [] {
    Rings r;
    for (int k = 0; k < 6; ++k) {
      Ring s = star(2000, 40, 0, 0, 10 + 30 * k, 25 + 30 * k);
      r.push_back(k % 2 ? reversed(s) : s);
    }
    return r;
  }();
  // The first square has a hole running its own way; the second has a reversed hole with an island
  // in it.
  QTest::newRow("islands side by side with holes")
      << Rings{square(0, 0, 10, 10), square(20, 0, 30, 10), square(2, 2, 8, 8), reversed(square(22, 2, 28, 8)),
               square(24, 4, 26, 6)};
}

void RingNestingTest::cleanShapesPassTheSweep() {
  QFETCH(Rings, rings);
  FlatRings f;
  QVERIFY(orv::detail::flattenRings(rings, f));
  orv::detail::RingSweep sweep;
  QVERIFY(orv::detail::sweepRings(f, nullptr, sweep));
  QCOMPARE(sweep.suspects, std::size_t(0));
  QVERIFY(sweep.nested);
  // Having no suspects says nothing about which ring lies in which, so the nesting is still
  // compared with the grid's.
  const QString fault = difference(nest(rings, EdgeCheck::Sweep), nest(rings, EdgeCheck::Grid));
  QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_GUILESS_MAIN(RingNestingTest)
#include "RingNestingTest.moc"
