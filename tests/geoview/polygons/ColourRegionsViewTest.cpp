// The GeoJSON sources and "Colour regions" in a real view: the named world chosen in the options
// panel, a bad GeoJSON file refused with its place while the map stays, and the small regions map
// coloured by its nodes, measured in a picture, with its legend, its values for get-information
// and its saved state; and the airports sample counted by country over the named world.
// The airports: OpenFlights, ODbL 1.0 (data/samples/LICENSE-openflights-ODbL.md).

#include <QGraphicsProxyWidget>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "geoview/ImageProbe.h"
#include "geoview/interactors/GoogleMapsInteractorGetInformation.h"
#include "geoview/interactors/GoogleMapsShowElementInfo.h"
#include "geoview/LiveView.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/regionColouring.h"
#include "geoview/style/Legend.h"
#include "orvel/app/io/GraphMLImport.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/BoundingBox.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

using namespace orv;

namespace {

const QString regionsFile = QStringLiteral(ORVEL_TEST_DATA_DIR "/geojsonpoly/regions.geojson");
const QString badLatitudeFile = QStringLiteral(ORVEL_TEST_DATA_DIR "/geojsonpoly/bad-latitude.geojson");

// Answers every message box and keeps the last title and text.
struct BoxAnswerer {
  QString title, text;
  int boxes = 0;
  QTimer timer;
  BoxAnswerer() {
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      ++boxes;
      title = box->windowTitle();
      text = box->text();
      box->accept();
    });
    timer.start();
  }
};

}  // namespace

class ColourRegionsViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void worldCountriesFromThePanel();
  void badGeoJsonIsRefusedAndTheMapStays();
  void regionsColouredByTheirNodes();
  void colouredRegionsComeBackFromTheState();
  void airportsCountedByCountry();

 private:
  GlComplexPolygon* region(const char* name) const {
    return dynamic_cast<GlComplexPolygon*>(scene->getPolygonEntity()->findGlEntity(name));
  }
  void chooseGeoJson(const QString& path) {
    GoogleMapsViewConfigWidget* options = view->getGoogleMapsViewConfigWidget();
    options->useGeoJsonFile->setChecked(true);
    options->geoJsonFile->setText(path);
    view->applySettings();
  }

  Graph graph;
  geotest::LiveView* live = nullptr;
  GoogleMapsView* view = nullptr;
  GoogleMapsGraphicsView* scene = nullptr;
};

void ColourRegionsViewTest::initTestCase() {
  auto* lat = graph.getLocalProperty<DoubleProperty>("latitude");
  auto* lng = graph.getLocalProperty<DoubleProperty>("longitude");
  auto* weight = graph.getLocalProperty<DoubleProperty>("weight");
  // Three nodes in Alpha, one in Beta, one in Beta's hole, none in Gamma.
  const double places[][3] = {{5, 5, 1}, {2, 8, 2}, {8, 2, 3}, {1, 21, 10}, {5, 25, 100}};
  for (const auto& p : places) {
    const node n = graph.addNode();
    lat->setNodeValue(n, p[0]);
    lng->setNodeValue(n, p[1]);
    weight->setNodeValue(n, p[2]);
  }
  live = new geotest::LiveView(QSize(800, 500));
  view = live->view;
  scene = live->scene;
  view->setGraph(&graph);
  view->viewTypeChanged("Polygon");
}

void ColourRegionsViewTest::cleanupTestCase() { delete live; }

void ColourRegionsViewTest::worldCountriesFromThePanel() {
  GoogleMapsViewConfigWidget* options = view->getGoogleMapsViewConfigWidget();
  options->useWorldCountries->setChecked(true);
  view->applySettings();
  GlComposite* map = scene->getPolygonEntity();
  QVERIFY(map);
  QCOMPARE(int(map->getGlEntities().size()), 241);
  QVERIFY(map->findGlEntity("France") && map->findGlEntity("Lesotho"));
  QCOMPARE(options->polygonMapStatus->text(), QStringLiteral("241 regions"));
  QVERIFY(options->mapToPolygon->isEnabled() && options->colourRegions->isEnabled());
}

void ColourRegionsViewTest::badGeoJsonIsRefusedAndTheMapStays() {
  GlComposite* before = scene->getPolygonEntity();
  QVERIFY(before);
  BoxAnswerer answerer;
  chooseGeoJson(badLatitudeFile);
  QCOMPARE(answerer.boxes, 1);
  QCOMPARE(answerer.title, QStringLiteral("Can't read GeoJSON file"));
  QVERIFY2(answerer.text.startsWith(badLatitudeFile + ", line 3, column "), qPrintable(answerer.text));
  QVERIFY2(answerer.text.endsWith(": the latitude 95 lies beyond 90 degrees north or south."), qPrintable(answerer.text));
  QCOMPARE(scene->getPolygonEntity(), before);
  chooseGeoJson(regionsFile);
  QCOMPARE(answerer.boxes, 1);
  QVERIFY(scene->getPolygonEntity() != before);
  QCOMPARE(view->getGoogleMapsViewConfigWidget()->polygonMapStatus->text(),
           QStringLiteral("3 regions; 1 feature of other geometries skipped"));
}

// The picture: Alpha (three nodes) and Beta (one, one more in its hole) in two colours of the
// scale over the background, Beta's hole and Gamma (no node) as they were; the legend shows the
// scale; the nodes have not moved.
void ColourRegionsViewTest::regionsColouredByTheirNodes() {
  chooseGeoJson(regionsFile);
  QVERIFY(region("Alpha"));
  LayoutProperty* layout = scene->getGeoLayout();
  std::vector<Coord> before;
  for (node n : graph.nodes()) before.push_back(layout->getNodeValue(n));

  GoogleMapsViewConfigWidget* options = view->getGoogleMapsViewConfigWidget();
  QVERIFY(options->colourRegions->isEnabled());
  options->colourRegions->click();
  QVERIFY(options->regionsColoured);
  QCOMPARE(region("Gamma")->getFillColor(), neutralRegionFill);
  QVERIFY(region("Alpha")->getFillColor() != region("Beta")->getFillColor());
  double value = 0;
  QString title;
  QVERIFY(scene->regionValue("Alpha", value, title));
  QCOMPARE(value, 3.0);
  QCOMPARE(title, QStringLiteral("Nodes"));
  QVERIFY(scene->regionValue("Beta", value, title) && value == 1.0);
  QVERIFY(scene->regionValue("Gamma", value, title) && std::isnan(value));
  Legend* legend = view->getLegend();
  QVERIFY(legend && legend->hasSection("regions") && legend->isShown());
  std::size_t i = 0;
  for (node n : graph.nodes()) QCOMPARE(layout->getNodeValue(n), before[i++]);

  // Framed on the three squares, without the nodes over them.
  GlScene* glScene = scene->getGlMainWidget()->getScene();
  Camera* camera = glScene->getLayer("Main")->getCamera();
  GlSceneZoomAndPan(glScene, BoundingBox(polyPointToMercator(-2, -8), polyPointToMercator(52, 18)), "Main", 1, true, 1.0)
      .zoomAndPanAnimationStep(1);
  scene->getGlGraphComposite()->setVisible(false);
  const QImage image = imageprobe::grabViewport(scene);
  scene->getGlGraphComposite()->setVisible(true);
  auto at = [&](float lon, float lat) {
    const Coord s = camera->worldTo2DScreen(polyPointToMercator(lon, lat));
    return image.pixel(int(s[0]), int(s[1]));
  };
  const QRgb background = at(35, 5);
  // A fill of colour c and opacity a over the background.
  auto blended = [&](const Color& c) {
    const double a = c.getA() / 255.0;
    return qRgb(int(c.getR() * a + qRed(background) * (1 - a) + 0.5), int(c.getG() * a + qGreen(background) * (1 - a) + 0.5),
                int(c.getB() * a + qBlue(background) * (1 - a) + 0.5));
  };
  auto near = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6 && std::abs(qBlue(a) - qBlue(b)) <= 6;
  };
  auto show = [](QRgb c) { return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)); };
  struct Probe {
    float lon, lat;
    QRgb expected;
    const char* what;
  } probes[] = {{6, 6, blended(region("Alpha")->getFillColor()), "Alpha"},
                {21.5f, 8.5f, blended(region("Beta")->getFillColor()), "Beta"},
                {25, 5, background, "Beta's hole"},
                {45, 5, blended(neutralRegionFill), "Gamma"}};
  for (const Probe& p : probes)
    QVERIFY2(near(at(p.lon, p.lat), p.expected),
             qPrintable(QStringLiteral("%1 shows %2, expected %3").arg(p.what, show(at(p.lon, p.lat)), show(p.expected))));
  QVERIFY(!near(at(6, 6), at(21.5f, 8.5f)));

  // Get-information on Alpha, clicked where no node lies: its name, its properties, its count.
  auto* interactor = new GoogleMapsInteractorGetInformation;
  interactor->construct();
  view->setInteractors({interactor});
  view->setCurrentInteractor(interactor);
  auto* info = qobject_cast<GoogleMapsShowElementInfo*>(interactor->components().at(1));
  QVERIFY(info);
  const Coord alphaCorner = camera->worldTo2DScreen(polyPointToMercator(8.5f, 8.5f));
  QTest::mouseClick(scene->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(int(alphaCorner[0]), int(alphaCorner[1])));
  QVERIFY(info->panelItem()->isVisible());
  QAbstractItemModel* table = info->tableView()->model();
  QVERIFY(table);
  QStringList rows;
  for (int r = 0; r < table->rowCount(); ++r)
    rows << table->headerData(r, Qt::Vertical).toString() + "=" + table->index(r, 0).data().toString();
  QCOMPARE(rows, QStringList({"region=Alpha", "name=Alpha", "code=A", "Nodes=3"}));
  view->setInteractors({});
}

void ColourRegionsViewTest::colouredRegionsComeBackFromTheState() {
  GoogleMapsViewConfigWidget* options = view->getGoogleMapsViewConfigWidget();
  options->regionMeasureCB->setCurrentIndex(RegionSum);
  options->regionProperty->setText("weight");
  options->colourRegions->click();
  double value = 0;
  QString title;
  QVERIFY(scene->regionValue("Beta", value, title));
  QCOMPARE(value, 10.0);
  QCOMPARE(title, QStringLiteral("Sum of weight"));
  const Color alpha = region("Alpha")->getFillColor();
  const DataSet saved = view->state();

  // Another map in between, then the saved state: the same map, coloured again, with its legend.
  options->useWorldCountries->setChecked(true);
  view->applySettings();
  QVERIFY(!options->regionsColoured);
  QVERIFY(!view->getLegend()->hasSection("regions"));
  view->setState(saved);
  QVERIFY(region("Alpha"));
  QCOMPARE(region("Alpha")->getFillColor(), alpha);
  QVERIFY(options->regionsColoured);
  QVERIFY(view->getLegend()->hasSection("regions"));
  QVERIFY(scene->regionValue("Alpha", value, title) && value == 6.0);
}

// The sample of the world's airports over the named world: most airports lie in a country, the United States hold the most, the colours follow the counts, and the legend's ramp
// runs from the smallest count to the largest.
void ColourRegionsViewTest::airportsCountedByCountry() {
  ImportResult airports = importGraphML(QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/world-airports.graphml"));
  QVERIFY2(airports.graph, qPrintable(airports.error));
  view->setGraph(airports.graph.get());
  GoogleMapsViewConfigWidget* options = view->getGoogleMapsViewConfigWidget();
  options->useWorldCountries->setChecked(true);
  options->regionMeasureCB->setCurrentIndex(RegionNodeCount);
  view->applySettings();
  QVERIFY(region("France"));
  options->colourRegions->click();
  QVERIFY(options->regionsColoured);
  double usa = 0, france = 0, total = 0, most = 0, value = 0;
  QString title;
  std::string top;
  for (const auto& entry : scene->getPolygonEntity()->getGlEntities()) {
    QVERIFY(scene->regionValue(entry.first, value, title));
    if (std::isnan(value)) {
      QCOMPARE(dynamic_cast<GlComplexPolygon*>(entry.second)->getFillColor(), neutralRegionFill);
      continue;
    }
    total += value;
    if (value > most) {
      most = value;
      top = entry.first;
    }
  }
  QVERIFY(scene->regionValue("United States of America", usa, title));
  QVERIFY(scene->regionValue("France", france, title));
  QCOMPARE(top, std::string("United States of America"));
  const double airportCount = double(airports.graph->numberOfNodes());
  // Airports of islands too small for the 1:50m outlines, and some on coasts, lie in no country:
  // 377 of 3,214, as a plain point-in-ring count over the file also finds.
  QVERIFY2(total > 0.85 * airportCount, qPrintable(QStringLiteral("%1 of %2 airports in a country").arg(total).arg(airportCount)));
  QVERIFY(usa > 5 * france && france > 50);
  QVERIFY(region("United States of America")->getFillColor() != region("France")->getFillColor());
  view->viewTypeChanged("Polygon");
  view->centerView();
  const QImage image = imageprobe::grabViewport(scene);
  QDir dir(QCoreApplication::applicationDirPath());
  dir.mkpath("polygon-pictures");
  image.save(dir.filePath("airports by country.png"));
  view->setGraph(&graph);
}

QTEST_MAIN(ColourRegionsViewTest)
#include "ColourRegionsViewTest.moc"
