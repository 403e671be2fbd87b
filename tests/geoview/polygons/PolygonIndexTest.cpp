// Which polygons contain a plane point: the even-odd rule over open chains, the index that
// answers it fast, checked against the plain rule on real and random maps.

#include <QFileInfo>
#include <QtTest>
#include <random>

#include "PolyTestUtils.h"
#include "TestUtils.h"
#include "geoview/polygons/PolygonIndex.h"
#include "geoview/polygons/csvParser.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polyParser.h"

using orv::Contour;
using orv::Contours;
using orv::Coord;

Q_DECLARE_METATYPE(orv::Contour)
Q_DECLARE_METATYPE(orv::Contours)
Q_DECLARE_METATYPE(orv::Coord)
Q_DECLARE_METATYPE(std::vector<orv::Contours>)
Q_DECLARE_METATYPE(std::vector<std::size_t>)

namespace {

Contour square(float x0, float y0, float x1, float y1, bool closed = true) {
  Contour c{Coord(x0, y0, 0.f), Coord(x1, y0, 0.f), Coord(x1, y1, 0.f), Coord(x0, y1, 0.f)};
  if (closed) c.push_back(c.front());
  return c;
}

// The polygons whose indices are listed in holed have a hole ring (they match by parity).
std::vector<orv::IndexedPolygon> indexed(const std::vector<Contours>& polygons, const std::vector<std::size_t>& holed = {}) {
  std::vector<orv::IndexedPolygon> out;
  for (const Contours& c : polygons) out.push_back({&c, orv::contoursBoundingBox(c)});
  for (std::size_t i : holed) out[i].hasHoles = true;
  return out;
}

// Maps whose answers the index must reproduce: real boundaries in the plane and random shapes.
void addPolyFile(std::vector<Contours>& polygons, std::vector<std::size_t>& holed, const QString& path) {
  std::vector<orv::NamedContours> regions;
  if (!orv::readPolyRegions(path, regions)) return;
  for (auto& r : regions) {
    for (Contour& ring : r.contours)
      for (Coord& p : ring) p = orv::polyPointToMercator(p[0], p[1]);
    if (r.hasHoles()) holed.push_back(polygons.size());
    polygons.push_back(std::move(r.contours));
  }
}

}  // namespace

class PolygonIndexTest : public QObject {
  Q_OBJECT
 private slots:
  void contourRule_data();
  void contourRule();
  void polygonRule_data();
  void polygonRule();
  void firstContourCenter();
  void indexEqualsPlainRule_data();
  void indexEqualsPlainRule();
};

void PolygonIndexTest::contourRule_data() {
  QTest::addColumn<Contour>("contour");
  QTest::addColumn<Coord>("p");
  QTest::addColumn<bool>("inside");
  const Contour closed = square(0, 0, 10, 10);
  const Contour open = square(0, 0, 10, 10, false);
  const Contour segment{Coord(0.f, 0.f, 0.f), Coord(0.f, 10.f, 0.f)};
  QTest::newRow("closed square: centre") << closed << Coord(5.f, 5.f, 0.f) << true;
  QTest::newRow("closed square: right of it") << closed << Coord(15.f, 5.f, 0.f) << false;
  QTest::newRow("closed square: left of it") << closed << Coord(-5.f, 5.f, 0.f) << false;
  // No segment joins the last point back to the first: the left side is missing.
  QTest::newRow("open square: centre") << open << Coord(5.f, 5.f, 0.f) << false;
  QTest::newRow("open square: right of it") << open << Coord(15.f, 5.f, 0.f) << true;
  QTest::newRow("segment: on the lower end's y") << segment << Coord(5.f, 0.f, 0.f) << false;
  QTest::newRow("segment: on the upper end's y") << segment << Coord(5.f, 10.f, 0.f) << true;
  QTest::newRow("segment: on the segment") << segment << Coord(0.f, 5.f, 0.f) << false;
  QTest::newRow("closed square: on the bottom side") << closed << Coord(5.f, 0.f, 0.f) << false;
  QTest::newRow("closed square: on the top side") << closed << Coord(5.f, 10.f, 0.f) << true;
  QTest::newRow("one point never contains") << Contour{Coord(5.f, 5.f, 0.f)} << Coord(5.f, 5.f, 0.f) << false;
  QTest::newRow("horizontal segments never cross") << Contour{Coord(0.f, 5.f, 0.f), Coord(10.f, 5.f, 0.f)} << Coord(20.f, 5.f, 0.f)
                                                   << false;
}

void PolygonIndexTest::contourRule() {
  QFETCH(Contour, contour);
  QFETCH(Coord, p);
  QFETCH(bool, inside);
  QCOMPARE(orv::contourContainsPlain(contour, p), inside);
  const std::vector<Contours> one{{contour}};
  const orv::PolygonIndex index(indexed(one));
  // The index also checks the box first; the box of a segment is only as wide as the segment.
  const bool inBox = orv::contoursBoundingBox(one[0]).contains(p);
  QCOMPARE(!index.containing(p).empty(), inside && inBox);
}

void PolygonIndexTest::polygonRule_data() {
  QTest::addColumn<std::vector<Contours>>("polygons");
  QTest::addColumn<std::vector<std::size_t>>("holed");  // the polygons that have a hole ring
  QTest::addColumn<Coord>("p");
  QTest::addColumn<std::vector<std::size_t>>("expected");
  using Indices = std::vector<std::size_t>;
  const Indices none, first{0};
  // Without a hole ring each ring counts alone: an inner ring does not cut the outer one.
  const std::vector<Contours> nested{{square(0, 0, 10, 10), square(3, 3, 7, 7)}};
  QTest::newRow("no hole ring: inner rings are not subtracted") << nested << none << Coord(5.f, 5.f, 0.f) << first;
  QTest::newRow("no hole ring: between the rings") << nested << none << Coord(1.f, 5.f, 0.f) << first;
  // With a hole ring, parity over all rings: the hole is outside, an island in it inside, and an
  // outer ring listed after the hole counts like the first.
  const std::vector<Contours> holed{{square(0, 0, 10, 10), square(3, 3, 7, 7), square(4, 4, 5, 5), square(20, 0, 30, 10)}};
  QTest::newRow("hole ring: in the hole") << holed << first << Coord(6.f, 6.f, 0.f) << none;
  QTest::newRow("hole ring: between outer ring and hole") << holed << first << Coord(1.f, 5.f, 0.f) << first;
  QTest::newRow("hole ring: on an island in the hole") << holed << first << Coord(4.5f, 4.5f, 0.f) << first;
  QTest::newRow("hole ring: in the outer ring after the hole") << holed << first << Coord(25.f, 5.f, 0.f) << first;
  QTest::newRow("hole ring: between the outer rings") << holed << first << Coord(15.f, 5.f, 0.f) << none;
  // Parity also makes two overlapping outer rings of a holed polygon cancel, as its fill does.
  const std::vector<Contours> overlappingHoled{{square(0, 0, 10, 10), square(5, 0, 15, 10), square(1, 1, 2, 2)}};
  QTest::newRow("hole ring: overlapping outer rings cancel") << overlappingHoled << first << Coord(7.f, 5.f, 0.f) << none;
  // A holed polygon beside one without: each keeps its own rule, and the order of the answer.
  const std::vector<Contours> mixed{{square(0, 0, 10, 10), square(3, 3, 7, 7)}, {square(0, 0, 10, 10), square(3, 3, 7, 7)}};
  QTest::newRow("mixed: the hole of one, inner ring of the other") << mixed << Indices{1} << Coord(5.f, 5.f, 0.f) << first;
  QTest::newRow("mixed: in both") << mixed << Indices{0} << Coord(1.f, 1.f, 0.f) << Indices{0, 1};
  const std::vector<Contours> overlapping{{square(0, 0, 10, 10)}, {square(5, 5, 15, 15)}, {square(20, 20, 30, 30)}};
  QTest::newRow("in two polygons, in order") << overlapping << none << Coord(7.f, 7.f, 0.f) << std::vector<std::size_t>{0, 1};
  QTest::newRow("outside every box") << overlapping << none << Coord(100.f, 100.f, 0.f) << std::vector<std::size_t>{};
  QTest::newRow("inside a box, outside its rings") << overlapping << none << Coord(14.f, 6.f, 0.f) << std::vector<std::size_t>{1};
  QTest::newRow("off the plane") << overlapping << none << Coord(7.f, 7.f, 1.f) << std::vector<std::size_t>{};
  // The box stops an open chain's reach to the right: only inside the box does it count.
  const std::vector<Contours> openChain{{square(0, 0, 10, 10, false)}, {square(0, 0, 30, 10)}};
  QTest::newRow("open chain beyond its box") << openChain << none << Coord(20.f, 5.f, 0.f) << std::vector<std::size_t>{1};
  QTest::newRow("open chain on its box's edge") << openChain << none << Coord(10.f, 5.f, 0.f) << std::vector<std::size_t>{1};
  // The crossing abscissa of the long first segment rounds to 0.00100708, past the chain's right
  // end at 0.001: the point just right of the chain counts only the vertical segment and lies
  // inside, although a closed chain crosses its line an even number of times.
  const std::vector<Contours> rounding{{Contour{Coord(0.001f, 10.f, 0.f), Coord(-300.f, 0.f, 0.f), Coord(-300.f, 20.f, 0.f), Coord(0.001f, 10.f, 0.f)},
                                        square(100, 0, 110, 20)}};
  QTest::newRow("rounding past a chain's right end") << rounding << none << Coord(0.001005f, 10.f, 0.f) << std::vector<std::size_t>{0};
  QTest::newRow("clearly right of the chain") << rounding << none << Coord(50.f, 10.f, 0.f) << std::vector<std::size_t>{};
  const std::vector<Contours> points{{Contour{Coord(5.f, 5.f, 0.f)}, Contour{Coord(6.f, 6.f, 0.f)}}};
  QTest::newRow("rings of one point never match") << points << none << Coord(5.f, 5.f, 0.f) << std::vector<std::size_t>{};
  QTest::newRow("empty map") << std::vector<Contours>{} << none << Coord(0.f, 0.f, 0.f) << std::vector<std::size_t>{};
  QTest::newRow("polygon without rings") << std::vector<Contours>{{}, {square(0, 0, 1, 1)}} << none << Coord(0.5f, 0.5f, 0.f)
                                         << std::vector<std::size_t>{1};
}

void PolygonIndexTest::polygonRule() {
  QFETCH(std::vector<Contours>, polygons);
  QFETCH(std::vector<std::size_t>, holed);
  QFETCH(Coord, p);
  QFETCH(std::vector<std::size_t>, expected);
  const auto in = indexed(polygons, holed);
  QCOMPARE(orv::polygonsContainingPlain(in, p), expected);
  QCOMPARE(orv::PolygonIndex(in).containing(p), expected);
}

void PolygonIndexTest::firstContourCenter() {
  const std::vector<Contours> polygons{{square(0, 0, 10, 4), square(20, 20, 30, 30)}, {}};
  std::vector<orv::IndexedPolygon> in = indexed(polygons);
  in[1].box = orv::BoundingBox(Coord(1.f, 1.f, 0.f), Coord(3.f, 5.f, 0.f));
  const orv::PolygonIndex index(in);
  // Matched through its second ring, the polygon still sends nodes to its first ring's centre.
  QCOMPARE(index.containing(Coord(25.f, 25.f, 0.f)), std::vector<std::size_t>{0});
  QCOMPARE(index.firstContourCenter(0), Coord(5.f, 2.f, 0.f));
  QCOMPARE(index.firstContourCenter(1), Coord(2.f, 3.f, 0.f));
}

void PolygonIndexTest::indexEqualsPlainRule_data() {
  QTest::addColumn<QString>("map");
  QTest::newRow("real boundaries") << "real";
  QTest::newRow("built-in world map") << "world";
  QTest::newRow("random shapes") << "random";
}

// On random points, and on points placed exactly on vertices' coordinates, the index gives the
// plain rule's answer every time.
void PolygonIndexTest::indexEqualsPlainRule() {
  QFETCH(QString, map);
  std::vector<Contours> polygons;
  std::vector<std::size_t> holed;
  std::mt19937 rng(12345);
  if (map == "real") {
    for (const char* f : {"germany", "russia", "south-africa", "fiji", "poland-lodzkie", "switzerland"})
      addPolyFile(polygons, holed, polytest::shared(QString("poly/%1.poly").arg(f)));
    addPolyFile(polygons, holed, polytest::fixture("poly/neighbours.poly"));
    addPolyFile(polygons, holed, polytest::fixture("poly/holes-then-island.poly"));
    QCOMPARE(holed.size(), std::size_t(2));  // south-africa and the island fixture
  } else if (map == "world") {
    Contours rings;
    if (!orv::readCsvContours(ORVEL_SOURCE_DIR "/geoview/resources/MAPAGR4.txt", rings)) QSKIP("no world map resource");
    polygons.push_back(std::move(rings));
  } else {
    // Random walks (self-crossing, open or closed), stars, and coarse grid shapes whose
    // vertices share coordinates with each other and with the query points.
    std::uniform_real_distribution<float> u(-100.f, 100.f), step(-8.f, 8.f);
    std::uniform_int_distribution<int> grid(-20, 20);
    for (int i = 0; i < 60; ++i) {
      Contours rings;
      const int ringCount = 1 + int(rng() % 3);
      for (int r = 0; r < ringCount; ++r) {
        Contour c;
        const int n = 1 + int(rng() % 400);
        Coord p(u(rng), u(rng), 0.f);
        for (int k = 0; k < n; ++k) {
          if (i % 3 == 0)
            p = Coord(float(grid(rng)), float(grid(rng)), 0.f);
          else
            p += Coord(step(rng), step(rng), 0.f);
          c.push_back(p);
        }
        if (rng() % 2 && !c.empty()) c.push_back(c.front());
        rings.push_back(std::move(c));
      }
      if (i % 2) holed.push_back(polygons.size());  // half of them match by parity
      polygons.push_back(std::move(rings));
    }
  }
  QVERIFY(!polygons.empty());
  const auto in = indexed(polygons, holed);
  const orv::PolygonIndex index(in);
  orv::BoundingBox all;
  std::vector<Coord> vertices;
  for (const auto& p : in) {
    all.expand(p.box);
    for (const Contour& c : *p.contours) vertices.insert(vertices.end(), c.begin(), c.end());
  }
  std::uniform_real_distribution<float> ux(all[0][0] - 5, all[1][0] + 5), uy(all[0][1] - 5, all[1][1] + 5);
  std::size_t matched = 0;
  for (int i = 0; i < 20000; ++i) {
    Coord p(ux(rng), uy(rng), 0.f);
    const Coord& v = vertices[rng() % vertices.size()];
    if (i % 4 == 1) p[1] = v[1];  // on a vertex's y: the half-open ends of the test
    if (i % 4 == 2) p[0] = v[0];
    if (i % 4 == 3) p = v;
    const auto expected = orv::polygonsContainingPlain(in, p);
    const auto got = index.containing(p);
    if (got != expected) QFAIL(qPrintable(QString("point (%1, %2) differs").arg(double(p[0]), 0, 'g', 9).arg(double(p[1]), 0, 'g', 9)));
    matched += !expected.empty();
  }
  QVERIFY(matched > 100);
}

QTEST_APPLESS_MAIN(PolygonIndexTest)
#include "PolygonIndexTest.moc"
