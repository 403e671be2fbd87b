// What a user sees: in every web map type, after pans, zoom steps and resizes, each node is
// drawn over its place on the map. The screenshots are measured against the pixel that the
// page's own projection gives for each place.

#include <QDir>
#include <QGLWidget>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

#include "geoview/ImageProbe.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/mercator.h"
#include "geoview/projection/webMapViewBox.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

namespace {

struct Place {
  const char* name;
  double latitude, longitude;  // six significant digits, as the page receives them
};

// Spread widely so that each row of the test shows several, though some, such as Cairo and
// Alexandria, lie close enough to merge at low zoom.
const Place places[] = {{"Paris", 48.8566, 2.3522},     {"Cairo", 30.0444, 31.2357},       {"Sydney", -33.8688, 151.209},
                        {"Rio de Janeiro", -22.9068, -43.1729}, {"Reykjavik", 64.1466, -21.9426}, {"Quito", -0.180653, -78.4678},
                        {"Tokyo", 35.6762, 139.65},     {"London", 51.5074, -0.1278},      {"Brussels", 50.8503, 4.3517},
                        {"Alexandria", 31.2001, 29.9187}};

// The node colour, which no map type uses.
bool magenta(QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) > 200; }

// The centre of the node-coloured pixels within radius of around; false when there are few.
bool blobCentre(const QImage& image, QPointF around, int radius, QPointF& centre) {
  return imageprobe::blobCentre(image, around, radius, 6, magenta, centre);
}

// What happens to the map between setting its region and measuring the nodes.
enum Action { NoAction, Drag, WheelStep, Resize };

}  // namespace

// Lets the test table carry an Action in a column; it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class MapAlignmentTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void nodesLieOverTheirPlaces_data();
  void nodesLieOverTheirPlaces();
  void fitHoldsWhenTheWorldIsShorterThanTheView_data();
  void fitHoldsWhenTheWorldIsShorterThanTheView();

 private:
  QImage screenshot();

  orv::GoogleMapsView* view = nullptr;
  orv::GoogleMapsGraphicsView* scene = nullptr;
  orv::Graph graph;
};

void MapAlignmentTest::initTestCase() {
  auto* lat = graph.getLocalProperty<orv::DoubleProperty>("latitude");
  auto* lng = graph.getLocalProperty<orv::DoubleProperty>("longitude");
  for (const Place& p : places) {
    const orv::node n = graph.addNode();
    lat->setNodeValue(n, p.latitude);
    lng->setNodeValue(n, p.longitude);
  }
  // Fill and border share one colour, so the whole node counts as its blob and the border cannot
  // shift the measured centre.
  graph.getLocalProperty<orv::ColorProperty>("viewColor")->setAllNodeValue(orv::Color(255, 0, 255));
  graph.getLocalProperty<orv::ColorProperty>("viewBorderColor")->setAllNodeValue(orv::Color(255, 0, 255));

  view = new orv::GoogleMapsView();
  view->setupUi();
  scene = view->getGoogleMapsGraphicsView();
  scene->resize(800, 600);
  scene->show();
  QVERIFY(QTest::qWaitForWindowExposed(scene));
  // The typical road: a graph with "latitude" and "longitude" is placed when it is set.
  view->setGraph(&graph);
  // A node without a place would be missing from the picture, so this fails early instead of in
  // every row.
  QCOMPARE(int(scene->getNodeLatLng().size()), int(std::size(places)));
}

void MapAlignmentTest::cleanupTestCase() {
  // Detaches the graph, which is a member and outlives both objects deleted below.
  view->setGraph(nullptr);
  delete scene;
  delete view;
}

QImage MapAlignmentTest::screenshot() { return imageprobe::grabViewport(scene); }

void MapAlignmentTest::nodesLieOverTheirPlaces_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("zoom");
  QTest::addColumn<double>("latitude");  // map centre
  QTest::addColumn<double>("longitude");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<Action>("action");
  QTest::newRow("RoadMap, zoom 3") << "RoadMap" << 3 << 40.0 << 5.0 << QSize(800, 600) << NoAction;
  QTest::newRow("RoadMap, zoom 3, dragged") << "RoadMap" << 3 << 40.0 << 5.0 << QSize(800, 600) << Drag;
  QTest::newRow("RoadMap, zoom 3, wheel step") << "RoadMap" << 3 << 42.0 << 8.0 << QSize(800, 600) << WheelStep;
  QTest::newRow("RoadMap, zoom 6, resized") << "RoadMap" << 6 << 50.0 << 2.0 << QSize(800, 600) << Resize;
  QTest::newRow("Satellite, zoom 6 over Cairo") << "Satellite" << 6 << 30.5 << 30.0 << QSize(700, 500) << Drag;
  QTest::newRow("Terrain, zoom 2, Sydney to Rio") << "Terrain" << 2 << -15.0 << 54.0 << QSize(800, 600) << NoAction;
  // With an odd size the integer middle (400, 300) lies half a pixel off the true centre, which
  // exposes rounding errors.
  QTest::newRow("Hybrid, zoom 3, Quito") << "Hybrid" << 3 << -10.0 << -60.0 << QSize(801, 601) << WheelStep;
  QTest::newRow("Polygon, zoom 3") << "Polygon" << 3 << 40.0 << 5.0 << QSize(800, 600) << NoAction;
  // A web map world is 256 pixels high at zoom 0 and doubles with each level. Here it is 512, so
  // it does not fill the 1100 pixels of the window.
  QTest::newRow("RoadMap, zoom 1, tall window") << "RoadMap" << 1 << 0.0 << 0.0 << QSize(420, 1100) << Drag;
  QTest::newRow("RoadMap, zoom 0, tall window") << "RoadMap" << 0 << 20.0 << 0.0 << QSize(400, 1150) << NoAction;
}

// Sets the region, performs the action, takes a screenshot and looks for each node near the pixel
// that the page computes for its place. Misplaced nodes are gathered so that one failure names
// them all.
void MapAlignmentTest::nodesLieOverTheirPlaces() {
  QFETCH(QString, type);
  QFETCH(int, zoom);
  QFETCH(double, latitude);
  QFETCH(double, longitude);
  QFETCH(QSize, size);
  QFETCH(Action, action);
  orv::GoogleMaps* page = scene->getGoogleMaps();
  scene->resize(size);
  // The new size may arrive only after events have been handled, so this waits for it.
  QTRY_COMPARE(scene->size(), size);
  // Polygon opens on the region that the web map showed last.
  view->viewTypeChanged(type == "Polygon" ? "RoadMap" : type);
  page->setCurrentZoom(zoom);
  page->setMapCenter(latitude, longitude);
  if (type == "Polygon") view->viewTypeChanged(type);
  const QPoint middle(size.width() / 2, size.height() / 2);
  switch (action) {
    case Drag: {
      // The events the navigation interactor passes on: the map follows the pointer.
      QMouseEvent press(QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(page, &press);
      for (int step = 1; step <= 3; ++step) {
        // Positions count from the press and not from the last move, so the pointer ends 111
        // pixels left of the middle and 63 below it.
        QMouseEvent move(QEvent::MouseMove, middle + QPoint(-37 * step, 21 * step), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &move);
        // Draws at every step, so the scene must keep up during the drag and not only at its end.
        screenshot();
      }
      break;
    }
    case WheelStep: {
      // Draws once at the old zoom, so that the scene has a camera to replace when the wheel
      // turns.
      screenshot();
      // An angle of 120 is one notch of a common wheel, and the check below expects one zoom level
      // for it.
      QWheelEvent wheel(QPointF(middle), QPointF(page->mapToGlobal(middle)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(page, &wheel);
      QCOMPARE(page->getCurrentMapZoom(), zoom + 1);
      break;
    }
    case Resize:
      screenshot();
      // An 800 by 600 view becomes 677 by 529, so both sides change, by different amounts, and
      // turn odd.
      scene->resize(size.width() - 123, size.height() - 71);
      QTRY_COMPARE(scene->size(), QSize(size.width() - 123, size.height() - 71));
      break;
    case NoAction:
      break;
  }

  // Nodes about 10 pixels wide at the current zoom.
  const double pixelsPerUnit = (page->getPixelPosOnScreenForLatLng(180, 180)[0] - page->getPixelPosOnScreenForLatLng(0, 0)[0]) / 360.0;
  // Set after the action, because a wheel step changes the scale.
  graph.getLocalProperty<orv::SizeProperty>("viewSize")->setAllNodeValue(orv::Size(float(10 / pixelsPerUnit), float(10 / pixelsPerUnit), 1.f));
  const QImage image = screenshot();
  // Page pixels are used below as image pixels, which holds only if both have the same size.
  QCOMPARE(image.size(), scene->size());

  int checked = 0;
  QStringList misplaced;
  // The view type box covers this corner, and a node beneath it cannot be seen.
  const QRect combo(10, 10, 140, 45);
  auto pixelOf = [&](const Place& p) {
    const orv::Coord pixel = page->getPixelPosOnScreenForLatLng(p.latitude, p.longitude);
    return QPointF(pixel[0], pixel[1]);
  };
  for (const Place& p : places) {
    const QPointF expected = pixelOf(p);
    // The margin equals the search radius of 12, so the searched area lies wholly inside the
    // picture.
    if (!QRectF(12, 12, image.width() - 24, image.height() - 24).contains(expected) || combo.contains(expected.toPoint())) continue;
    // Places that close together make one blob at this zoom.
    if (std::any_of(std::begin(places), std::end(places), [&](const Place& q) {
          // 24 is twice the search radius; a nearer neighbour could pull the centre its way. At
          // zoom 3 Cairo and Alexandria are about 11 pixels apart and both are skipped, while at
          // zoom 6 they are about 86 apart.
          return &q != &p && QLineF(pixelOf(q), expected).length() < 24;
        }))
      continue;
    ++checked;
    QPointF found;
    if (!blobCentre(image, expected, 12, found)) {
      misplaced << QString("%1 not drawn near (%2, %3)").arg(p.name).arg(expected.x()).arg(expected.y());
      continue;
    }
    const double error = std::hypot(found.x() - expected.x(), found.y() - expected.y());
    // Allows for the drawing of a small node on whole pixels; a shift by half its width of 10
    // already fails.
    if (error > 2.0)
      misplaced << QString("%1 drawn at (%2, %3), expected (%4, %5)")
                       .arg(p.name).arg(found.x()).arg(found.y()).arg(expected.x()).arg(expected.y());
  }
  if (!misplaced.isEmpty()) {
    // The row's name goes into the file name, with its blanks replaced, so failing rows do not
    // overwrite each other's picture.
    const QString file = QDir::temp().filePath(QString("MapAlignmentTest-%1.png").arg(QTest::currentDataTag()).replace(' ', '_'));
    image.save(file);
    QFAIL(qPrintable(misplaced.join("; ") + " (screenshot: " + file + ")"));
  }
  // Without this a row whose places are all off screen or skipped would pass with nothing
  // measured.
  QVERIFY2(checked >= 2, "the row shows too few places to measure");
}

void MapAlignmentTest::fitHoldsWhenTheWorldIsShorterThanTheView_data() {
  QTest::addColumn<int>("zoom");
  QTest::addColumn<QSize>("size");
  // Far taller than the world: the page's corner latitudes are then within a hair of the poles.
  QTest::newRow("zoom 0, 1800 high") << 0 << QSize(400, 1800);
  // The world is 256 pixels high here, so the view is more than fifteen times as tall.
  QTest::newRow("zoom 0, 4000 high") << 0 << QSize(300, 4000);
  QTest::newRow("zoom 1, 3000 high") << 1 << QSize(300, 3000);
}

void MapAlignmentTest::fitHoldsWhenTheWorldIsShorterThanTheView() {
  QFETCH(int, zoom);
  QFETCH(QSize, size);
  // Beyond any screen: measured on the page and the camera, without a picture.
  view->viewTypeChanged("RoadMap");
  orv::GoogleMaps* page = scene->getGoogleMaps();
  // Page and drawing are resized directly, past the scene, and must get the same size for their
  // pixels to be comparable.
  page->resize(size);
  page->setCurrentZoom(zoom);
  page->setMapCenter(10, 20);
  orv::GlMainWidget* gl = scene->getGlMainWidget();
  gl->resize(size);
  const orv::BoundingBox box = orv::webMapViewBox(page, size.width(), size.height());
  QVERIFY(box.isValid());
  orv::GlSceneZoomAndPan fit(gl->getScene(), box, "Main", 1, true, 1.2649110640673518);
  // The camera is read right after this one step, so the fit must be complete by then.
  fit.zoomAndPanAnimationStep(1);
  const orv::Camera* camera = gl->getScene()->getLayer("Main")->getCamera();
  for (const Place& p : places) {
    // Nodes are placed by this same rule: Cairo, at longitude 31.2357, has x = 62.4714.
    const orv::Coord drawn = camera->worldTo2DScreen(orv::Coord(float(2 * p.longitude), float(orv::latitudeToMercator(2 * p.latitude)), 0.f));
    const orv::Coord expected = page->getPixelPosOnScreenForLatLng(p.latitude, p.longitude);
    // Tighter than the 2 pixels allowed in screenshots, because both sides are computed and
    // nothing is drawn.
    QVERIFY2(std::hypot(drawn[0] - expected[0], drawn[1] - expected[1]) < 0.5,
             qPrintable(QString("%1 at (%2, %3), the page has it at (%4, %5)").arg(p.name).arg(drawn[0]).arg(drawn[1]).arg(expected[0]).arg(expected[1])));
  }
  // Resizing to the current size does nothing in Qt. Going through 801 makes sure of a real
  // change, so the layout gives the page its proper size back.
  scene->resize(801, 600);
  scene->resize(800, 600);
  QTRY_COMPARE(page->size(), QSize(800, 600));
}

QTEST_MAIN(MapAlignmentTest)
#include "MapAlignmentTest.moc"
