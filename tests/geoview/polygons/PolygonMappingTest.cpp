// Map to polygon: nodes move onto the polygons that contain them, which take their colours.

#include <QtTest>
#include <memory>

#include "PolyTestUtils.h"
#include "TestUtils.h"
#include "geoview/polygons/RegionPolygon.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polygonMapping.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

using orv::Color;
using orv::Coord;

namespace {

std::vector<Coord> square(float x0, float y0, float x1, float y1) {
  return {Coord(x0, y0, 0.f), Coord(x1, y0, 0.f), Coord(x1, y1, 0.f), Coord(x0, y1, 0.f), Coord(x0, y0, 0.f)};
}

const Color untouchedFill(0, 0, 0, 50), untouchedOutline(0, 0, 0, 255);

orv::GlComplexPolygon* polygon(std::vector<std::vector<Coord>> rings) {
  return new orv::GlComplexPolygon(rings, untouchedFill, untouchedOutline, 0, std::string());
}

struct Scene {
  orv::Graph graph;
  orv::LayoutProperty* layout = graph.getProperty<orv::LayoutProperty>("viewLayout");
  orv::ColorProperty* color = graph.getProperty<orv::ColorProperty>("viewColor");
  orv::ColorProperty* border = graph.getProperty<orv::ColorProperty>("viewBorderColor");
  orv::node add(const Coord& p, const Color& c, const Color& b) {
    const orv::node n = graph.addNode();
    layout->setNodeValue(n, p);
    color->setNodeValue(n, c);
    border->setNodeValue(n, b);
    return n;
  }
};

orv::GlComplexPolygon* entity(orv::GlComposite& map, const std::string& name) {
  return dynamic_cast<orv::GlComplexPolygon*>(map.findGlEntity(name));
}

}  // namespace

class PolygonMappingTest : public QObject {
  Q_OBJECT
 private slots:
  void singlePolygonMapTakesTheLastNodesColours();
  void overlappingPolygonsInNameOrder();
  void missingPiecesChangeNothingHarmful();
  void holesOfRealBoundaries_data();
  void holesOfRealBoundaries();
  void holeFlagsDecideTheRule();
};

// A tab-separated map is one polygon of every ring: every node inside any ring goes to the centre
// of the first ring's box, and the polygon ends with the colours of the last such node.
void PolygonMappingTest::singlePolygonMapTakesTheLastNodesColours() {
  Scene s;
  orv::GlComposite map(true);
  map.addGlEntity(polygon({square(0, 0, 10, 4), square(20, 20, 30, 30), square(40, 40, 41, 41)}), "polygon");
  const orv::node inSecond = s.add(Coord(25.f, 25.f, 0.f), Color(255, 0, 0), Color(1, 1, 1));
  const orv::node inFirst = s.add(Coord(5.f, 1.f, 0.f), Color(0, 255, 0), Color(2, 2, 2));
  const orv::node outside = s.add(Coord(100.f, 100.f, 0.f), Color(0, 0, 255), Color(3, 3, 3));
  const orv::node inBoxOnly = s.add(Coord(35.f, 35.f, 0.f), Color(9, 9, 9), Color(9, 9, 9));
  orv::mapNodesToPolygons(&map, &s.graph, s.layout);
  QCOMPARE(s.layout->getNodeValue(inSecond), Coord(5.f, 2.f, 0.f));
  QCOMPARE(s.layout->getNodeValue(inFirst), Coord(5.f, 2.f, 0.f));
  QCOMPARE(s.layout->getNodeValue(outside), Coord(100.f, 100.f, 0.f));
  QCOMPARE(s.layout->getNodeValue(inBoxOnly), Coord(35.f, 35.f, 0.f));
  QCOMPARE(entity(map, "polygon")->getFillColor(), Color(0, 255, 0));
  QCOMPARE(entity(map, "polygon")->getOutlineColor(), Color(2, 2, 2));
}

// A node in two polygons colours both; the tests use its first position, and it ends at the
// centre chosen for the last polygon in name order (not the order they were added).
void PolygonMappingTest::overlappingPolygonsInNameOrder() {
  Scene s;
  orv::GlComposite map(true);
  map.addGlEntity(polygon({square(5, 5, 15, 15)}), "b\n");
  map.addGlEntity(polygon({square(0, 0, 10, 10)}), "a\n");
  map.addGlEntity(polygon({square(50, 50, 60, 60)}), "c\n");
  const orv::node both = s.add(Coord(7.f, 7.f, 0.f), Color(10, 20, 30, 40), Color(50, 60, 70, 80));
  orv::mapNodesToPolygons(&map, &s.graph, s.layout);
  QCOMPARE(s.layout->getNodeValue(both), Coord(10.f, 10.f, 0.f));
  for (const char* name : {"a\n", "b\n"}) {
    QCOMPARE(entity(map, name)->getFillColor(), Color(10, 20, 30, 40));
    QCOMPARE(entity(map, name)->getOutlineColor(), Color(50, 60, 70, 80));
  }
  QCOMPARE(entity(map, "c\n")->getFillColor(), untouchedFill);
  // Run again: the node now sits at b's centre, (10, 10), inside both still.
  s.color->setNodeValue(both, Color(1, 2, 3));
  orv::mapNodesToPolygons(&map, &s.graph, s.layout);
  QCOMPARE(entity(map, "a\n")->getFillColor(), Color(1, 2, 3));
}

void PolygonMappingTest::missingPiecesChangeNothingHarmful() {
  Scene s;
  const orv::node n = s.add(Coord(1.f, 1.f, 0.f), Color(7, 7, 7), Color(8, 8, 8));
  orv::mapNodesToPolygons(nullptr, &s.graph, s.layout);  // no map loaded
  QCOMPARE(s.layout->getNodeValue(n), Coord(1.f, 1.f, 0.f));

  orv::GlComposite map(true);
  map.addGlEntity(polygon({square(0, 0, 4, 4)}), "p");
  map.addGlEntity(new orv::GlComposite(true), "not a polygon");
  orv::mapNodesToPolygons(&map, nullptr, s.layout);
  orv::mapNodesToPolygons(&map, &s.graph, nullptr);
  QCOMPARE(entity(map, "p")->getFillColor(), untouchedFill);

  // Without colour properties the nodes still move and the colours stay.
  orv::Graph bare;
  auto* layout = bare.getProperty<orv::LayoutProperty>("viewLayout");
  const orv::node m = bare.addNode();
  layout->setNodeValue(m, Coord(1.f, 1.f, 0.f));
  bare.getProperty<orv::LayoutProperty>("viewBorderColor");  // a property of the wrong type
  orv::mapNodesToPolygons(&map, &bare, layout);
  QCOMPARE(layout->getNodeValue(m), Coord(2.f, 2.f, 0.f));
  QCOMPARE(entity(map, "p")->getFillColor(), untouchedFill);
  QCOMPARE(entity(map, "p")->getOutlineColor(), untouchedOutline);
}

void PolygonMappingTest::holesOfRealBoundaries_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<float>("longitude");
  QTest::addColumn<float>("latitude");
  QTest::addColumn<QString>("polygon");  // the polygon that takes the node, or empty
  const QString za = polytest::shared("poly/south-africa.poly");
  const QString qc = polytest::fixture("poly/holes-then-island.poly");
  // South Africa's file cuts Lesotho out with its hole section "!2".
  QTest::newRow("Maseru, in Lesotho: outside South Africa") << za << 27.48f << -29.31f << "";
  QTest::newRow("Lesotho's middle: outside South Africa") << za << 28.3f << -29.5f << "";
  QTest::newRow("Bloemfontein: inside South Africa") << za << 26.21f << -29.12f << "zaonly\\n";
  QTest::newRow("Ladybrand, across the border from Maseru") << za << 27.45f << -29.19f << "zaonly\\n";
  // Quebec's layout: holes, then the Magdalen Islands as one more outer ring.
  QTest::newRow("Magdalen Islands: inside Quebec") << qc << -61.86f << 47.38f << "quebec\\n";
  QTest::newRow("in a hole of Quebec") << qc << -72.f << 48.5f << "";
  QTest::newRow("Quebec's mainland") << qc << -71.2f << 46.8f << "quebec\\n";
}

// Real boundaries with holes: a node in a hole keeps its place and colours nothing; a node in the
// region, or in an outer ring listed after the holes, moves and colours it.
void PolygonMappingTest::holesOfRealBoundaries() {
  QFETCH(QString, file);
  QFETCH(float, longitude);
  QFETCH(float, latitude);
  QFETCH(QString, polygon);
  std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(file));
  QVERIFY(map);
  Scene s;
  const Coord p = orv::polyPointToMercator(longitude, latitude);
  const orv::node n = s.add(p, Color(200, 10, 10), Color(1, 2, 3));
  orv::mapNodesToPolygons(map.get(), &s.graph, s.layout);
  QStringList coloured;
  for (const auto& [name, e] : map->getGlEntities())
    if (entity(*map, name)->getFillColor() == Color(200, 10, 10)) coloured << polytest::visible(name);
  QCOMPARE(coloured.join(" "), polygon);
  if (polygon.isEmpty())
    QCOMPARE(s.layout->getNodeValue(n), p);
  else
    QVERIFY(!(s.layout->getNodeValue(n) == p));
}

// The same rings match by parity only when the polygon says it has a hole ring; a plain polygon,
// such as the one of a tab-separated map, keeps counting every ring alone.
void PolygonMappingTest::holeFlagsDecideTheRule() {
  const std::vector<std::vector<Coord>> rings{square(0, 0, 10, 10), square(3, 3, 7, 7)};
  Scene s;
  const orv::node inInner = s.add(Coord(5.f, 5.f, 0.f), Color(9, 9, 9), Color(9, 9, 9));
  orv::GlComposite map(true);
  map.addGlEntity(polygon(rings), "plain");
  map.addGlEntity(new orv::RegionPolygon(rings, {false, true}, untouchedFill, untouchedOutline), "holed");
  map.addGlEntity(new orv::RegionPolygon(rings, {false, false}, untouchedFill, untouchedOutline), "flagged, no hole");
  orv::mapNodesToPolygons(&map, &s.graph, s.layout);
  QCOMPARE(entity(map, "plain")->getFillColor(), Color(9, 9, 9));
  QCOMPARE(entity(map, "flagged, no hole")->getFillColor(), Color(9, 9, 9));
  QCOMPARE(entity(map, "holed")->getFillColor(), untouchedFill);
  QCOMPARE(s.layout->getNodeValue(inInner), Coord(5.f, 5.f, 0.f));  // centre of the first ring's box
}

QTEST_APPLESS_MAIN(PolygonMappingTest)
#include "PolygonMappingTest.moc"
