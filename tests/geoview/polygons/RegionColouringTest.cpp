// "Colour regions" on a small map with known contents: three squares, the second with a hole,
// and nodes placed inside, in the hole and outside. What each region counts, sums and averages,
// the colours given, what is left alone, the refusals, the answers against the plain rule on the
// named world, and what get-information shows of a region.

#include <QStandardItemModel>
#include <QtTest>
#include <cmath>
#include <random>

#include "PolyTestUtils.h"
#include "geoview/polygons/PolygonIndex.h"
#include "geoview/polygons/RegionPolygon.h"
#include "geoview/polygons/geoJsonFile.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/regionColouring.h"
#include "geoview/polygons/regionInformation.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

using namespace orv;

namespace {

const double noValue = std::numeric_limits<double>::quiet_NaN();

// "Alpha=3 Beta=1 Gamma=-": the regions in name order with their values, "-" for none.
QString describe(const RegionValues& r) {
  QStringList parts;
  for (std::size_t i = 0; i < r.names.size(); ++i)
    parts << QString::fromStdString(r.names[i]) + "=" + (std::isnan(r.values[i]) ? QStringLiteral("-") : QString::number(r.values[i]));
  return parts.join(' ');
}

}  // namespace

class RegionColouringTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void measures_data();
  void measures();
  void refusesPropertiesThatAreNotNumbers_data();
  void refusesPropertiesThatAreNotNumbers();
  void coloursRegionsAndLeavesTheRestAlone();
  void countsAgreeWithThePlainRuleOverTheWorld();
  void informationShowsNamePropertiesAndValue();

 private:
  GlComposite* map = nullptr;
  Graph* graph = nullptr;
  LayoutProperty* layout = nullptr;
};

void RegionColouringTest::init() {
  const GeoJsonFileResult read = readGeoJsonFile(polytest::fixture("geojsonpoly/regions.geojson"));
  QVERIFY2(read.map, qPrintable(read.error));
  QCOMPARE(read.summary, QStringLiteral("3 regions; 1 feature of other geometries skipped"));
  map = read.map;
  graph = new Graph();
  layout = graph->getLocalProperty<LayoutProperty>("viewLayout");
  auto* weight = graph->getLocalProperty<DoubleProperty>("weight");
  auto* count = graph->getLocalProperty<IntegerProperty>("count");
  auto* label = graph->getLocalProperty<StringProperty>("label");
  // longitude, latitude, weight: three in Alpha, one in Beta, one in Beta's hole, one outside
  // everything, none in Gamma. The NaN weight is left out of Beta's sum and average.
  const double places[][3] = {{5, 5, 1}, {8, 2, 2}, {2, 8, 3}, {21, 1, 10}, {25, 5, 100}, {100, 50, 1000}, {29, 9, noValue}};
  for (const auto& p : places) {
    const node n = graph->addNode();
    layout->setNodeValue(n, polyPointToMercator(float(p[0]), float(p[1])));
    weight->setNodeValue(n, p[2]);
    count->setNodeValue(n, std::isnan(p[2]) ? 7 : int(p[2]));
    label->setNodeValue(n, "x");
  }
}

void RegionColouringTest::cleanup() {
  delete map;
  delete graph;
  map = nullptr;
  graph = nullptr;
}

void RegionColouringTest::measures_data() {
  QTest::addColumn<int>("measure");
  QTest::addColumn<QString>("property");
  QTest::addColumn<QString>("values");
  QTest::newRow("count: the hole's node is outside") << int(RegionNodeCount) << "" << "Alpha=3 Beta=2 Gamma=-";
  QTest::newRow("sum of a double property") << int(RegionSum) << "weight" << "Alpha=6 Beta=10 Gamma=-";
  QTest::newRow("average of a double property") << int(RegionAverage) << "weight" << "Alpha=2 Beta=10 Gamma=-";
  QTest::newRow("sum of an int property") << int(RegionSum) << "count" << "Alpha=6 Beta=17 Gamma=-";
  QTest::newRow("average of an int property") << int(RegionAverage) << "count" << "Alpha=2 Beta=8.5 Gamma=-";
}

void RegionColouringTest::measures() {
  QFETCH(int, measure);
  QFETCH(QString, property);
  QFETCH(QString, values);
  const RegionValues r = measureRegions(map, graph, layout, RegionMeasure(measure), property.toStdString());
  QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
  QCOMPARE(describe(r), values);
  QCOMPARE(r.nodes, std::vector<std::size_t>({3, 2, 0}));
}

void RegionColouringTest::refusesPropertiesThatAreNotNumbers_data() {
  QTest::addColumn<int>("measure");
  QTest::addColumn<QString>("property");
  QTest::addColumn<QString>("error");
  QTest::newRow("text") << int(RegionSum) << "label" << "The node property \"label\" is not numeric: choose a property of numbers.";
  QTest::newRow("missing") << int(RegionAverage) << "nope" << "The graph has no node property \"nope\".";
  QTest::newRow("none chosen") << int(RegionAverage) << "" << "Choose the numeric node property to average.";
}

void RegionColouringTest::refusesPropertiesThatAreNotNumbers() {
  QFETCH(int, measure);
  QFETCH(QString, property);
  QFETCH(QString, error);
  const RegionValues r = measureRegions(map, graph, layout, RegionMeasure(measure), property.toStdString());
  QCOMPARE(r.error, error);
  QVERIFY(r.values.empty());
}

void RegionColouringTest::coloursRegionsAndLeavesTheRestAlone() {
  auto* gamma = dynamic_cast<GlComplexPolygon*>(map->findGlEntity("Gamma"));
  gamma->setFillColor(Color(1, 2, 3, 255));  // as a former colouring would have left it
  const Color outline = gamma->getOutlineColor();
  std::vector<Coord> before;
  for (node n : graph->nodes()) before.push_back(layout->getNodeValue(n));
  const RegionValues r = measureRegions(map, graph, layout, RegionNodeCount, std::string());
  const NumericColorScale scale = colourMeasuredRegions(r);
  QCOMPARE(scale.minimum(), 2.0);
  QCOMPARE(scale.maximum(), 3.0);
  auto fill = [&](const char* name) { return dynamic_cast<GlComplexPolygon*>(map->findGlEntity(name))->getFillColor(); };
  Color alpha = scale.color(3), beta = scale.color(2);
  alpha.setA(regionAlpha);
  beta.setA(regionAlpha);
  QCOMPARE(fill("Alpha"), alpha);
  QCOMPARE(fill("Beta"), beta);
  QVERIFY(fill("Alpha") != fill("Beta"));
  QCOMPARE(fill("Gamma"), neutralRegionFill);
  QCOMPARE(gamma->getOutlineColor(), outline);
  // The nodes stay where they are.
  std::size_t i = 0;
  for (node n : graph->nodes()) QCOMPARE(layout->getNodeValue(n), before[i++]);
}

// The index behind the measure answers as the plain containment rule does, here for random
// nodes over the named world with its holes and its rings cut at the antimeridian.
void RegionColouringTest::countsAgreeWithThePlainRuleOverTheWorld() {
  const GeoJsonFileResult world = readGeoJsonFile(QString::fromLatin1(worldCountriesResource));
  QVERIFY2(world.map, qPrintable(world.error));
  Graph nodes;
  auto* positions = nodes.getLocalProperty<LayoutProperty>("viewLayout");
  std::mt19937 random(3);
  std::uniform_real_distribution<float> lon(-180, 180), lat(-85, 85);
  for (int k = 0; k < 5000; ++k) positions->setNodeValue(nodes.addNode(), polyPointToMercator(lon(random), lat(random)));
  const RegionValues r = measureRegions(world.map, &nodes, positions, RegionNodeCount, std::string());
  std::vector<IndexedPolygon> plain;
  for (GlComplexPolygon* p : r.polygons) plain.push_back({&p->getPolygonSides(), p->getBoundingBox(), matchesByParity(p)});
  std::vector<std::size_t> expected(plain.size(), 0);
  for (node n : nodes.nodes())
    for (std::size_t i : polygonsContainingPlain(plain, positions->getNodeValue(n))) ++expected[i];
  QCOMPARE(r.nodes, expected);
  std::size_t inside = 0;
  for (std::size_t c : expected) inside += c;
  QVERIFY(inside > 1000);  // the land's share of the points
  delete world.map;
}

void RegionColouringTest::informationShowsNamePropertiesAndValue() {
  auto* beta = dynamic_cast<GlComplexPolygon*>(map->findGlEntity("Beta"));
  auto rows = [](QStandardItemModel* m) {
    QStringList out;
    for (int i = 0; i < m->rowCount(); ++i) out << m->headerData(i, Qt::Vertical).toString() + "=" + m->index(i, 0).data().toString();
    delete m;
    return out;
  };
  QCOMPARE(rows(regionInformationModel(beta, "Beta", true, 2, "Nodes", nullptr)),
           QStringList({"region=Beta", "name=Beta", "code=B", "Nodes=2"}));
  QCOMPARE(rows(regionInformationModel(beta, "Beta", true, noValue, "Sum of weight", nullptr)),
           QStringList({"region=Beta", "name=Beta", "code=B", "Sum of weight=no nodes"}));
  QCOMPARE(rows(regionInformationModel(beta, "Beta", false, 0, QString(), nullptr)), QStringList({"region=Beta", "name=Beta", "code=B"}));
  // A polygon of another source shows its value when it has one, else its drawing attributes.
  GlComplexPolygon plain({{Coord(0, 0, 0), Coord(1, 0, 0), Coord(0, 1, 0)}}, Color(0, 0, 0, 50), Color(0, 0, 0, 255));
  QCOMPARE(rows(regionInformationModel(&plain, "germany\n", true, 4, "Nodes", nullptr)), QStringList({"region=germany\n", "Nodes=4"}));
  QVERIFY(!regionInformationModel(&plain, "germany\n", false, 0, QString(), nullptr));
}

QTEST_GUILESS_MAIN(RegionColouringTest)
#include "RegionColouringTest.moc"
