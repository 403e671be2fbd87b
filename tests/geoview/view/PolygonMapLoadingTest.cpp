/*
 * Runs Qt tests on one live map view: polygon maps are loaded from .poly and csv files, shown or
 * hidden by view type, and then applied to the nodes of a small graph. The slots share the view,
 * its current type and its loaded map, so each loads the map it starts from. A load that fails
 * blocks on a modal message box, so a timer-driven helper has to be in place before the call to
 * answer the box and let the test go on.
 */
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "geoview/LiveView.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

using namespace orv;

namespace {

const QString switzerland = QStringLiteral(ORVEL_SHARED_DATA_DIR "/poly/switzerland.poly");

// Answers the next message box and keeps its title and text.
struct BoxAnswerer {
  // Title and text are those of the last box answered, while boxes counts up over the helper's
  // whole life.
  QString title, text;
  int boxes = 0;
  QTimer timer;
  BoxAnswerer() {
    // The load call does not return until its box is closed, so the answer has to come from a
    // timer running in the box's own event loop. The timer repeats, which lets one helper answer
    // several boxes.
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // A tick that finds no message box, or one not yet on screen, does nothing; the next tick 20
      // ms later looks again.
      if (!box || !box->isVisible()) return;
      ++boxes;
      // The strings are copied before accept(), because the box may be gone once the load call
      // continues.
      title = box->windowTitle();
      text = box->text();
      box->accept();
    });
    timer.start();
  }
};

}  // namespace

// One view for the class: the scene's polygon map loaders and Map to polygon.
class PolygonMapLoadingTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void unreadableFilesSayWhichFile_data();
  void unreadableFilesSayWhichFile();
  void aLoadedMapIsVisibleExactlyInThePolygonType();
  void mapToPolygonMovesAndColours();

 private:
  Graph graph;
  // Owned here and deleted in cleanupTestCase, while the graph member it displays still exists.
  // view and scene are taken from it and must not be used after that.
  geotest::LiveView* live = nullptr;
  GoogleMapsView* view = nullptr;
  GoogleMapsGraphicsView* scene = nullptr;
};

void PolygonMapLoadingTest::initTestCase() {
  auto* lat = graph.getLocalProperty<DoubleProperty>("latitude");
  auto* lng = graph.getLocalProperty<DoubleProperty>("longitude");
  // Each pair is latitude, then longitude. The order matters: later slots address Zurich, Geneva
  // and Paris as node(0), node(1) and node(2).
  const double places[][2] = {{47.3769, 8.5417}, {46.2044, 6.1432}, {48.8566, 2.3522}};  // Zurich, Geneva, Paris
  for (const auto& p : places) {
    node n = graph.addNode();
    lat->setNodeValue(n, p[0]);
    lng->setNodeValue(n, p[1]);
  }
  auto* colour = graph.getLocalProperty<ColorProperty>("viewColor");
  auto* border = graph.getLocalProperty<ColorProperty>("viewBorderColor");
  // The two Swiss nodes get different fills, and only Geneva gets a border colour, so the region's
  // final colours show which node supplied them.
  colour->setNodeValue(node(0), Color(200, 10, 10, 255));
  colour->setNodeValue(node(1), Color(10, 200, 10, 255));
  border->setNodeValue(node(1), Color(1, 2, 3, 255));
  live = new geotest::LiveView(QSize(640, 480));
  view = live->view;
  scene = live->scene;
  view->setGraph(&graph);
}

void PolygonMapLoadingTest::cleanupTestCase() { delete live; }

void PolygonMapLoadingTest::unreadableFilesSayWhichFile_data() {
  QTest::addColumn<bool>("poly");
  // The path goes to the loader that the poly flag picks; text is the complete message expected,
  // with the reason as its third line.
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("text");
  const QString data = QStringLiteral(ORVEL_TEST_DATA_DIR);
  QTest::newRow("csv, missing") << false << "/no/such/map.txt"
                                << "We can't read csv file : /no/such/map.txt\nVerify the file.\nThe file does not exist.";
  QTest::newRow("poly, missing") << true << "/no/such/map.txt"
                                 << "We can't read .poly file : /no/such/map.txt\nVerify the file.\nThe file does not exist.";
  QTest::newRow("empty poly") << true << data + "/poly/empty.poly"
                              << "We can't read .poly file : " + data + "/poly/empty.poly\nVerify the file.\nThe file holds no polygon ring.";
  QTest::newRow("text renamed .poly") << true << data + "/poly/text.poly"
                                      << "We can't read .poly file : " + data + "/poly/text.poly\nVerify the file.\nThe file holds no polygon ring.";
  QTest::newRow("comma-separated as polygons") << false << data + "/csvpoly/comma.csv"
                                               << "We can't read csv file : " + data + "/csvpoly/comma.csv\nVerify the file.\nThe file holds no polygon ring.";
}

void PolygonMapLoadingTest::unreadableFilesSayWhichFile() {
  QFETCH(bool, poly);
  QFETCH(QString, path);
  QFETCH(QString, text);
  // Puts a known map in the scene first. Its pointer is compared after the failure, so even an
  // equal map built anew would fail the test.
  scene->loadDefaultMap();
  GlComposite* world = scene->getPolygonEntity();
  QVERIFY(world);
  BoxAnswerer answerer;
  if (poly)
    scene->loadPolyFile(path);
  else
    scene->loadCsvFile(path);
  QCOMPARE(answerer.boxes, 1);
  // The title is the same for the csv rows; the kind of file is told apart in the text alone.
  QCOMPARE(answerer.title, QString("Can't read .poly file"));
  QCOMPARE(answerer.text, text);
  // The map shown before stays, in the layer.
  QCOMPARE(scene->getPolygonEntity(), world);
  QCOMPARE(scene->getGlMainWidget()->getScene()->getLayer("Main")->findGlEntity("polygonMap"), static_cast<GlSimpleEntity*>(world));
  // The same failure again from an automatic reload is not told twice; the user's is.
  if (poly)
    scene->loadPolyFile(path, GoogleMapsGraphicsView::PolygonLoad::Automatic);
  else
    scene->loadCsvFile(path, GoogleMapsGraphicsView::PolygonLoad::Automatic);
  QCOMPARE(answerer.boxes, 1);
  if (poly)
    scene->loadPolyFile(path);
  else
    scene->loadCsvFile(path);
  // The count goes 1 after the first load, still 1 after the automatic one, and 2 here.
  QCOMPARE(answerer.boxes, 2);
}

void PolygonMapLoadingTest::aLoadedMapIsVisibleExactlyInThePolygonType() {
  // Loading under another view type must create the map but leave it hidden until Polygon is
  // chosen.
  view->viewTypeChanged("RoadMap");
  scene->loadPolyFile(switzerland);
  QVERIFY(scene->getPolygonEntity());
  QVERIFY(!scene->getPolygonEntity()->isVisible());
  view->viewTypeChanged("Polygon");
  QVERIFY(scene->getPolygonEntity()->isVisible());
  scene->loadPolyFile(switzerland);  // reloading while Polygon is shown keeps it shown
  QVERIFY(scene->getPolygonEntity()->isVisible());
  // The missing csv file below opens a box; without a helper alive the load would wait for a user.
  BoxAnswerer answerer;
  scene->loadCsvFile("/no/such/file");
  scene->loadPolyFile(switzerland);  // after a failed load, still shown at once
  QVERIFY(scene->getPolygonEntity()->isVisible());
  QCOMPARE(scene->getGlMainWidget()->getScene()->getLayer("Main")->findGlEntity("polygonMap"),
           static_cast<GlSimpleEntity*>(scene->getPolygonEntity()));
  // The view is shared, so the type is set back for the slots that follow.
  view->viewTypeChanged("RoadMap");
}

void PolygonMapLoadingTest::mapToPolygonMovesAndColours() {
  scene->loadPolyFile(switzerland);
  view->viewTypeChanged("Polygon");
  GlComposite* map = scene->getPolygonEntity();
  // With exactly one entity in the map, begin() is the region to check, whatever its key.
  QCOMPARE(map->getGlEntities().size(), std::size_t(1));
  auto* region = dynamic_cast<GlComplexPolygon*>(map->getGlEntities().begin()->second);
  QVERIFY(region);
  // A copy taken before the call, as mapToPolygon writes to this same layout.
  const Coord paris = scene->getGeoLayout()->getNodeValue(node(2));
  view->mapToPolygon();
  // Both Swiss nodes move to the centre of the first ring's box; the region takes the colours of
  // the last of them in node order; Paris stays where it was.
  BoundingBox box;
  for (const Coord& c : region->getPolygonSides().front()) box.expand(c);
  const Coord centre = box.center();
  QVERIFY(scene->getGeoLayout()->getNodeValue(node(0)) == centre);
  QVERIFY(scene->getGeoLayout()->getNodeValue(node(1)) == centre);
  QVERIFY(scene->getGeoLayout()->getNodeValue(node(2)) == paris);
  // These are Geneva's colours; had the first node won, the fill would be Zurich's 200, 10, 10.
  QVERIFY(region->getFillColor() == Color(10, 200, 10, 255));
  QVERIFY(region->getOutlineColor() == Color(1, 2, 3, 255));
  view->viewTypeChanged("RoadMap");
}

// Widgets and message boxes need a full QApplication, which this macro creates.
QTEST_MAIN(PolygonMapLoadingTest)
#include "PolygonMapLoadingTest.moc"
