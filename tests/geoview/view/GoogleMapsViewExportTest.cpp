// What the geographic view hands to a GeoJSON export: its places, the paths of its edge mode,
// and the shown polygon map; and the export made from it, read back.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "geoview/LiveView.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/app/io/GeoJsonExport.h"
#include "orvel/app/io/GeoJsonImport.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

using namespace orv;

namespace {

const QString switzerland = QStringLiteral(ORVEL_SHARED_DATA_DIR "/poly/switzerland.poly");

DataSet withEdgeMode(const char* mode) {
  DataSet state;
  state.set("edgeMode", std::string(mode));
  return state;
}

}  // namespace

class GoogleMapsViewExportTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void placesAndEdgePathsFollowTheEdgeMode();
  void regionsAreThoseOfThePolygonTypeShown();
  void theViewsExportReadsBack();

 private:
  Graph graph;
  node tokyo, sanFrancisco, unplaced;
  edge pacific, dangling;
  geotest::LiveView* live = nullptr;
};

void GoogleMapsViewExportTest::initTestCase() {
  auto* lat = graph.getLocalProperty<DoubleProperty>("latitude");
  auto* lng = graph.getLocalProperty<DoubleProperty>("longitude");
  tokyo = graph.addNode();
  sanFrancisco = graph.addNode();
  unplaced = graph.addNode();
  lat->setNodeValue(tokyo, 35.6762);
  lng->setNodeValue(tokyo, 139.6503);
  lat->setNodeValue(sanFrancisco, 37.7749);
  lng->setNodeValue(sanFrancisco, -122.4194);
  pacific = graph.addEdge(tokyo, sanFrancisco);
  dangling = graph.addEdge(sanFrancisco, unplaced);
  live = new geotest::LiveView(QSize(640, 480));
  live->view->setGraph(&graph);
  live->view->setState(withEdgeMode("great-circle"));
}

void GoogleMapsViewExportTest::cleanupTestCase() { delete live; }

void GoogleMapsViewExportTest::placesAndEdgePathsFollowTheEdgeMode() {
  auto source = live->view->geographicExportSource();
  QVERIFY(source);
  GeographicExportSource::Place p;
  QVERIFY(source->nodePlace(tokyo, p));
  QCOMPARE(p, (GeographicExportSource::Place{35.6762, 139.6503}));
  QVERIFY(!source->nodePlace(unplaced, p));
  QVERIFY(source->edgePath(dangling).empty());

  // Along the great circle: north of both ends over the Pacific, cut at the meridian.
  std::vector<GeographicExportSource::Path> pieces = source->edgePath(pacific);
  QCOMPARE(pieces.size(), std::size_t(2));
  QCOMPARE(pieces.front().front(), (GeographicExportSource::Place{35.6762, 139.6503}));
  QCOMPARE(pieces.back().back(), (GeographicExportSource::Place{37.7749, -122.4194}));
  QCOMPARE(std::fabs(pieces.front().back().second), 180.0);
  double north = -90;
  for (const auto& piece : pieces)
    for (const auto& place : piece) north = std::max(north, place.first);
  QVERIFY2(north > 45, qPrintable(QString::number(north)));

  // Straight in the plane: one line the long way, as drawn.
  live->view->setState(withEdgeMode("straight"));
  source = live->view->geographicExportSource();
  pieces = source->edgePath(pacific);
  QCOMPARE(pieces.size(), std::size_t(1));
  QCOMPARE(pieces.front().size(), std::size_t(2));
  live->view->setState(withEdgeMode("shortest"));
  QCOMPARE(live->view->geographicExportSource()->edgePath(pacific).size(), std::size_t(2));
}

void GoogleMapsViewExportTest::regionsAreThoseOfThePolygonTypeShown() {
  live->view->viewTypeChanged("RoadMap");
  QVERIFY(live->scene->getPolygonEntity());  // loaded, but not shown
  QVERIFY(live->view->geographicExportSource()->regions().empty());
  live->view->viewTypeChanged("Polygon");
  live->scene->loadPolyFile(switzerland);
  const std::vector<GeographicExportSource::Region> regions = live->view->geographicExportSource()->regions();
  QCOMPARE(regions.size(), std::size_t(1));
  QVERIFY2(regions[0].name == "polygon", regions[0].name.c_str());  // the section's name line, without its end
  // The colours the map is drawn in, as "Map to polygon" or "Colour regions" may have made them.
  auto* polygon = dynamic_cast<GlComplexPolygon*>(live->scene->getPolygonEntity()->getGlEntities().begin()->second);
  QVERIFY(polygon);
  polygon->setFillColor(Color(10, 20, 30, 40));
  QVERIFY(live->view->geographicExportSource()->regions()[0].fill == Color(10, 20, 30, 40));
  QVERIFY(!regions[0].polygons.empty());
  // Back from the plane to degrees: the first point of the file, to the plane's float precision.
  const GeographicExportSource::Place first = regions[0].polygons[0][0][0];
  QVERIFY2(std::fabs(first.first - 45.816418) < 1e-4 && std::fabs(first.second - 9.016428) < 1e-4,
           qPrintable(QString("%1 %2").arg(first.first).arg(first.second)));

  // A map of features keeps each region's own values: the named world's countries and codes.
  live->scene->loadWorldCountries();
  const std::vector<GeographicExportSource::Region> countries = live->view->geographicExportSource()->regions();
  QVERIFY(countries.size() > 200);
  auto france = std::find_if(countries.begin(), countries.end(), [](const auto& r) { return r.name == "France"; });
  QVERIFY(france != countries.end());
  QVERIFY(std::find(france->properties.begin(), france->properties.end(),
                    std::pair<std::string, std::string>("iso_n3", "250")) != france->properties.end());
  // Lesotho is a hole of South Africa.
  auto southAfrica = std::find_if(countries.begin(), countries.end(), [](const auto& r) { return r.name == "South Africa"; });
  QVERIFY(southAfrica != countries.end());
  QVERIFY(std::any_of(southAfrica->polygons.begin(), southAfrica->polygons.end(), [](const auto& p) { return p.size() > 1; }));
  live->view->viewTypeChanged("RoadMap");
}

void GoogleMapsViewExportTest::theViewsExportReadsBack() {
  live->view->setState(withEdgeMode("great-circle"));
  live->view->viewTypeChanged("Polygon");
  live->scene->loadWorldCountries();
  const std::size_t countries = live->view->geographicExportSource()->regions().size();
  QTemporaryDir dir;
  const QString path = dir.filePath("pacific.geojson");
  GeoJsonExportReport report;
  QString error;
  QVERIFY2(exportGeoJson(path, graph, *live->view->geographicExportSource(), report, error), qPrintable(error));
  QCOMPARE(report.nodes, 2u);
  QCOMPARE(report.nodesWithoutPlace, 1u);
  QCOMPARE(report.edges, 1u);
  QCOMPARE(report.edgesLeftOut, 1u);
  QCOMPARE(report.regions, unsigned(countries));
  QCOMPARE(report.summary(), QString("2 nodes and 1 edge; 1 node without a position left out, with 1 edge; %1 regions "
                                     "in pacific.regions.geojson")
                                 .arg(countries));
  const ImportResult back = importGeoJson(path);
  QVERIFY2(back.ok(), qPrintable(back.error));
  QCOMPARE(back.graph->numberOfNodes(), 2u);
  QCOMPARE(back.graph->numberOfEdges(), 1u);
  const ImportResult regions = importGeoJson(report.regionsPath);
  QVERIFY(regions.ok());
  QCOMPARE(regions.warnings.size(), 1);  // a polygon is neither a node nor an edge
  live->view->viewTypeChanged("RoadMap");

  // The countries open in a GIS tool, every one of them.
  const QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
  if (ogrinfo.isEmpty()) QSKIP("ogrinfo (Debian package gdal-bin) is not installed");
  QProcess p;
  p.start(ogrinfo, {"-ro", "-so", "-al", report.regionsPath});
  QVERIFY(p.waitForFinished(60000));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  QVERIFY2(p.exitCode() == 0 && out.contains(QString("Feature Count: %1").arg(countries)), qPrintable(out));
  QVERIFY(out.contains("iso_n3: String"));
}

QTEST_MAIN(GoogleMapsViewExportTest)
#include "GoogleMapsViewExportTest.moc"
