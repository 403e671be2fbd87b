// Switching between the web map types, Polygon and Globe: what shows, where the nodes and the
// edge arcs lie, the sizes and shapes, the cameras, and what a user sees on the globe.

#include <QGLWidget>
#include <QtTest>
#include <cmath>

#include "geoview/ImageProbe.h"
#include "TestUtils.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/projection/globe.h"
#include "geoview/projection/mercator.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSimpleEntity.h"
#include "orvel/ogl/GlyphManager.h"

namespace {

// Drives one real view with a small graph through the web map types, Polygon and Globe, and checks
// what each switch does to visibility, node positions, edge bends, shapes, sizes and cameras. The
// tests share the view, the graph and a log of the statements sent to the map page, and each one
// starts by switching to the type it needs. Expected positions come from the projection functions;
// some tests also read the pixels of a screenshot, using the colours given to nodes and edges in
// the setup.
struct Place {
  const char* name;
  double latitude, longitude;
};

// Nodes 0 to 5; node 6 ("nowhere") is added after the positions were read and has none.
const Place places[] = {{"null island", 0, 0},    {"Cairo", 30.0444, 31.2357}, {"Paris", 48.8566, 2.3522},
                        {"near the date line, east", 0, 170}, {"near the date line, west", 0, -170},
                        {"north of null island", 45, 0}};

// Counts the notifications an observer (not a listener) receives.
class EventCount : public orv::Observer {
 public:
  explicit EventCount(orv::Observable* o) { o->addObserver(this); }
  void treatEvent(const orv::Event&) override { ++count; }
  int count = 0;
};

// The thresholds also accept darker shades of the node colour: (120, 0, 120) passes, (100, 0, 100)
// does not.
bool magenta(QRgb c) { return qRed(c) > 110 && qBlue(c) > 110 && qGreen(c) < 60 && std::abs(qRed(c) - qBlue(c)) < 40; }

// Sea in the globe image and on screen: clearly blue.
bool sea(QRgb c) { return qBlue(c) > qRed(c) + 25 && qBlue(c) > qGreen(c) + 15; }

// Looks for a drawn node near the expected pixel; the result tells whether one was found, and its
// measured centre comes back through the last argument.
bool blobCentre(const QImage& image, QPointF around, int radius, QPointF& centre) {
  return imageprobe::blobCentre(image, around, radius, 4, magenta, centre);
}

}  // namespace

class ViewTypeSwitchTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  // Has to run before the other globe tests: Qt Test calls the slots in the order declared, and
  // once the globe has been shown, a later switch brings back the viewpoint it was left with.
  void firstGlobeDisplayFacesNullIslandNorthUp();
  void globeTextureLiesUnderTheNodes();
  void visibilityPerType_data();
  void visibilityPerType();
  void planePositions();
  void globePositionsShapesAndArcs();
  void mapTypeToMapTypeKeepsThePage();
  void polygonBackToTheMapFitsWhatItShowed();
  void globeBackToTheMapRestoresThePlaneLayout();
  void globeToGlobeAndTheKeptViewpoint();
  void sizesAreTheGraphsOwn();
  void observersSeeOneBatch();
  void nothingWithoutAGraph();

 private:
  QImage screenshot();
  // Looked up on each call. The layer is there only while the view has a graph, so this must not
  // be called after setGraph(nullptr).
  orv::Camera* camera() const { return scene->getGlMainWidget()->getScene()->getLayer("Main")->getCamera(); }
  // Relies on a fresh graph numbering its nodes from 0 in the order they are added, which makes
  // the index in places the node id.
  orv::node nodeAt(int i) const { return orv::node(unsigned(i)); }

  orv::GoogleMapsView* view = nullptr;
  orv::GoogleMapsGraphicsView* scene = nullptr;
  orv::Graph graph;
  orv::node nowhere;
  orv::edge dateLine, cairoParis;
  // Grows over the whole run. A test notes the size before a switch and looks only at the
  // statements after it.
  QStringList statements;
};

void ViewTypeSwitchTest::initTestCase() {
  auto* lat = graph.getLocalProperty<orv::DoubleProperty>("latitude");
  auto* lng = graph.getLocalProperty<orv::DoubleProperty>("longitude");
  for (const Place& p : places) {
    const orv::node n = graph.addNode();
    lat->setNodeValue(n, p.latitude);
    lng->setNodeValue(n, p.longitude);
  }
  // From 170 E to 170 W, without bends of its own, so bends on this edge can only come from the
  // globe layout.
  dateLine = graph.addEdge(nodeAt(3), nodeAt(4));
  cairoParis = graph.addEdge(nodeAt(1), nodeAt(2));
  // A recognisable bend, by which later tests see whether the plane layout was kept or restored.
  graph.getLocalProperty<orv::LayoutProperty>("viewLayout")->setEdgeValue(cairoParis, {orv::Coord(1.f, 2.f, 0.f)});
  // Magenta nodes and yellow edges can be told by colour from each other and from the blue sea.
  graph.getLocalProperty<orv::ColorProperty>("viewColor")->setAllNodeValue(orv::Color(255, 0, 255));
  graph.getLocalProperty<orv::ColorProperty>("viewBorderColor")->setAllNodeValue(orv::Color(255, 0, 255));
  graph.getLocalProperty<orv::ColorProperty>("viewColor")->setAllEdgeValue(orv::Color(255, 255, 0));
  graph.getLocalProperty<orv::SizeProperty>("viewSize")->setAllNodeValue(orv::Size(3.f, 3.f, 3.f));

  view = new orv::GoogleMapsView();
  view->setupUi();
  scene = view->getGoogleMapsGraphicsView();
  scene->resize(800, 600);
  scene->show();
  // The screenshots need a window that is really on screen.
  QVERIFY(QTest::qWaitForWindowExposed(scene));
  // Comes after the coordinates are filled in, because the positions are read from the graph here.
  view->setGraph(&graph);
  // The layout's globe arcs are drawn as they are, through their high bends.
  auto* options = qobject_cast<GoogleMapsViewConfigWidget*>(view->configurationWidgets()[1]);
  // The widget is picked by its place in the list; if the order changes, the cast gives null and
  // the setup stops here.
  QVERIFY(options);
  options->edgeModeCB->setCurrentIndex(0);
  // Opaque edges, so that their pixels have the edges' own colour, and nodes of a size on the
  // map, small enough on the globe for their centres to be measured.
  options->edgeOpacitySB->setValue(100);
  options->nodeSizeModeCB->setCurrentIndex(1);
  view->applySettings();
  QCOMPARE(int(scene->getNodeLatLng().size()), int(std::size(places)));
  nowhere = graph.addNode();
  // Attached last, so that the statements of the setup are not in the log.
  scene->getGoogleMaps()->setStatementLog(&statements);
}

void ViewTypeSwitchTest::cleanupTestCase() {
  // The log is a member of this test, so the page lets go of it before the teardown can send more
  // statements.
  scene->getGoogleMaps()->setStatementLog(nullptr);
  // The graph is a member too and outlives the view, which therefore gives it up before being
  // deleted.
  view->setGraph(nullptr);
  delete scene;
  delete view;
}

QImage ViewTypeSwitchTest::screenshot() { return imageprobe::grabViewport(scene); }

void ViewTypeSwitchTest::firstGlobeDisplayFacesNullIslandNorthUp() {
  view->viewTypeChanged("Globe");
  const orv::Camera* first = camera();
  const float d = (first->getEyes() - first->getCenter()).norm();
  QVERIFY(d > 100);  // the distance that shows the whole globe
  QCOMPARE(first->getCenter(), orv::Coord(0.f, 0.f, 0.f));
  // The eye lies on the +x axis, which is latitude 0, longitude 0, and looks at the centre of the
  // sphere.
  QCOMPARE(first->getEyes(), orv::Coord(d, 0.f, 0.f));
  QCOMPARE(first->getUp(), orv::Coord(0.f, 0.f, 1.f));

  // On screen: null island in the middle, the node 45 degrees north straight above it, Cairo up
  // and to the right (east).
  const QImage image = screenshot();
  QPointF middle, north, cairo;
  const QPointF centre(image.width() / 2.0, image.height() / 2.0);
  QVERIFY2(blobCentre(image, centre, 6, middle), "no node drawn in the middle");
  QVERIFY(QLineF(middle, centre).length() < 2);
  // Nodes lie on the sphere of radius 50. The result is in pixels with y growing downwards, so it
  // serves directly as a place in the image, and further north means a smaller y.
  const orv::Coord northOnScreen = first->worldTo2DScreen(orv::globePosition(45, 0, 50));
  QVERIFY(blobCentre(image, QPointF(northOnScreen[0], northOnScreen[1]), 8, north));
  QVERIFY(std::fabs(north.x() - middle.x()) < 2);
  QVERIFY(north.y() < middle.y() - 100);
  const orv::Coord cairoOnScreen = first->worldTo2DScreen(orv::globePosition(30.0444, 31.2357, 50));
  QVERIFY(blobCentre(image, QPointF(cairoOnScreen[0], cairoOnScreen[1]), 8, cairo));
  QVERIFY(cairo.x() > middle.x() + 50);
  QVERIFY(cairo.y() < middle.y() - 50);

  // The edge from Cairo to Paris arches over the sphere: part of it lies outside the globe's disc.
  const double discRadius = first->worldTo2DScreen(orv::Coord(0.f, 50.f, 0.f))[0] - middle.x();
  // The arc's bends are at radius 75 against 50 for the sphere, so it can rise over the rim.
  // Yellow pixels more than 3 beyond the disc's radius are counted; the margin keeps the rim
  // itself out.
  int above = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) < 90 && QLineF(QPointF(x, y), middle).length() > discRadius + 3) ++above;
    }
  QVERIFY2(above > 20, qPrintable(QString("%1 edge pixels beyond the globe").arg(above)));
}

void ViewTypeSwitchTest::globeTextureLiesUnderTheNodes() {
  view->viewTypeChanged("Globe");
  orv::Camera* globeCamera = camera();
  // A copy by value, to put the viewpoint back at the end; the globe tests that follow share this
  // camera.
  const orv::Camera saved = *globeCamera;
  const float d = (globeCamera->getEyes() - globeCamera->getCenter()).norm();
  globeCamera->setCenter(orv::Coord(0.f, 0.f, 0.f));
  // Nearer than the whole-globe distance, so that each degree covers more pixels.
  globeCamera->setEyes(orv::Coord(d * 0.6f, 0.f, 0.f));
  globeCamera->setUp(orv::Coord(0.f, 0.f, 1.f));
  orv::GlGraphComposite* nodes = scene->getGlGraphComposite();
  // Hidden for the picture, or the magenta nodes and yellow edges would cover the texture at the
  // very places sampled.
  nodes->setVisible(false);
  const QImage image = screenshot();
  nodes->setVisible(true);
  const QImage world(":/planisphere.jpg");
  QVERIFY(!world.isNull());
  // The picture is read as an equirectangular map: longitude runs linearly over the width,
  // latitude over the height from the north down. At 3600 by 1800 pixels Cairo would be at x =
  // 2112, y = 599. The clamps keep longitude 180 and latitude -90 inside the image.
  auto imageIsSea = [&](double lat, double lng) {
    const int x = std::min(world.width() - 1, int((lng + 180) / 360 * world.width()));
    const int y = std::min(world.height() - 1, int((90 - lat) / 180 * world.height()));
    return sea(world.pixel(x, y));
  };
  // A point on the far side projects to a pixel as well, so this may be asked only for places
  // facing the eye.
  auto screenIsSea = [&](double lat, double lng) {
    const orv::Coord s = globeCamera->worldTo2DScreen(orv::globePosition(lat, lng, 50));
    return sea(image.pixel(int(s[0]), int(s[1])));
  };

  // The places under the nodes: null island in the Gulf of Guinea, Cairo on the Nile delta.
  QVERIFY(imageIsSea(0, 0));
  QVERIFY(screenIsSea(0, 0));
  QVERIFY(!imageIsSea(30.0444, 31.2357));
  QVERIFY(!screenIsSea(30.0444, 31.2357));
  QVERIFY(!screenIsSea(48.8566, 2.3522));

  // Land and sea agree over the face of the globe turned to the eye.
  int agree = 0, total = 0;
  // 39 by 39 places, of which those with cos(lat) cos(lng) of at least 0.6 count: (30, 30) gives
  // 0.75 and is kept, (30, 57) gives 0.47 and is skipped.
  for (double lat = -57; lat <= 57; lat += 3)
    for (double lng = -57; lng <= 57; lng += 3) {
      const orv::Coord p = orv::globePosition(lat, lng, 50);
      if (p[0] < 50 * 0.6f) continue;  // the limb is dark
      ++total;
      if (imageIsSea(lat, lng) == screenIsSea(lat, lng)) ++agree;
    }
  // Keeps the share below from being met by a handful of points.
  QVERIFY(total > 400);
  // The 4 percent leave room for places on a coast, where a pixel's rounding can fall on the other
  // side.
  QVERIFY2(agree >= total * 0.96, qPrintable(QString("%1 of %2 points agree").arg(agree).arg(total)));
  *globeCamera = saved;
}

void ViewTypeSwitchTest::visibilityPerType_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<bool>("page");
  QTest::addColumn<bool>("globe");
  QTest::addColumn<QString>("pageCall");
  QTest::newRow("RoadMap") << "RoadMap" << true << false << "switchToRoadMapView()";
  QTest::newRow("Satellite") << "Satellite" << true << false << "switchToSatelliteView()";
  QTest::newRow("Terrain") << "Terrain" << true << false << "switchToTerrainView()";
  QTest::newRow("Hybrid") << "Hybrid" << true << false << "switchToHybridView()";
  // An empty call means that the page must not be told to change its type at all.
  QTest::newRow("Polygon") << "Polygon" << false << false << QString();
  QTest::newRow("Globe") << "Globe" << false << true << QString();
}

void ViewTypeSwitchTest::visibilityPerType() {
  QFETCH(QString, type);
  QFETCH(bool, page);
  QFETCH(bool, globe);
  QFETCH(QString, pageCall);
  const int from = statements.size();
  view->viewTypeChanged(type);
  QCOMPARE(scene->getGoogleMaps()->isVisible(), page);
  QCOMPARE(scene->getPlanisphereEntity()->isVisible(), globe);
  QVERIFY(scene->getGlGraphComposite()->isVisible());
  // Other statements may be sent during the switch; only those that choose the map type are
  // compared, so a repeated call fails too.
  QStringList typeCalls = statements.mid(from).filter(QRegularExpression("^switchTo"));
  QCOMPARE(typeCalls, pageCall.isEmpty() ? QStringList() : QStringList{pageCall});
}

void ViewTypeSwitchTest::planePositions() {
  view->viewTypeChanged("Polygon");
  const orv::LayoutProperty* layout = scene->getGeoLayout();
  // In the plane x is twice the longitude and y the Mercator ordinate of twice the latitude; Cairo
  // comes to about (62.47, 63.05).
  QCOMPARE(layout->getNodeValue(nodeAt(0)), orv::Coord(0.f, 0.f, 0.f));
  // Without a position the node stays at the origin, which in the plane is the same point as null
  // island.
  QCOMPARE(layout->getNodeValue(nowhere), orv::Coord(0.f, 0.f, 0.f));
  COMPARE_FUZZY(layout->getNodeValue(nodeAt(1)),
                orv::Coord(float(2 * 31.2357), float(orv::latitudeToMercator(2 * 30.0444)), 0.f), 1e-4f);
  // The edge keeps the bends of the plane layout.
  QCOMPARE(layout->getEdgeValue(cairoParis), std::vector<orv::Coord>{orv::Coord(1.f, 2.f, 0.f)});
  // The camera looks down on the plane, north up.
  QCOMPARE(camera()->getUp(), orv::Coord(0.f, 1.f, 0.f));
  const orv::Coord paris = camera()->worldTo2DScreen(layout->getNodeValue(nodeAt(2)));
  const orv::Coord cairo = camera()->worldTo2DScreen(layout->getNodeValue(nodeAt(1)));
  // Paris is north and west of Cairo, so both its pixel coordinates are smaller.
  QVERIFY(paris[1] < cairo[1]);
  QVERIFY(paris[0] < cairo[0]);
}

void ViewTypeSwitchTest::globePositionsShapesAndArcs() {
  view->viewTypeChanged("Globe");
  const orv::LayoutProperty* layout = scene->getGeoLayout();
  COMPARE_FUZZY(layout->getNodeValue(nodeAt(0)), orv::Coord(50.f, 0.f, 0.f), 1e-4f);
  // On the globe the origin is the centre of the sphere, so this node is not drawn at null island.
  QCOMPARE(layout->getNodeValue(nowhere), orv::Coord(0.f, 0.f, 0.f));
  COMPARE_FUZZY(layout->getNodeValue(nodeAt(1)), orv::globePosition(30.0444, 31.2357, 50), 1e-4f);
  // Bends at radius 75, a third and two thirds of the way in latitude and longitude: the arc
  // between 170 E and 170 W runs across the front of the globe, not across the date line.
  const std::vector<orv::Coord> arc = layout->getEdgeValue(dateLine);
  QCOMPARE(int(arc.size()), 2);
  // 170 - 113.33 is 56.67 and 170 - 226.67 is -56.67, so the two bends mirror each other about
  // longitude 0.
  COMPARE_FUZZY(arc[0], orv::globePosition(0, 170 - 340.0 / 3, 75), 1e-3f);
  COMPARE_FUZZY(arc[1], orv::globePosition(0, 170 - 2 * 340.0 / 3, 75), 1e-3f);
  // The same bend written out, about (41.2, 62.7, 0), to check it without globePosition. The angle
  // is rounded, hence the wider tolerance.
  COMPARE_FUZZY(arc[0], orv::Coord(float(75 * std::cos(56.6667 * M_PI / 180)), float(75 * std::sin(56.6667 * M_PI / 180)), 0.f), 1e-2f);
  QVERIFY(arc[0][0] > 0 && arc[1][0] > 0);
  const std::vector<orv::Coord> cairoToParis = layout->getEdgeValue(cairoParis);
  QCOMPARE(int(cairoToParis.size()), 2);
  COMPARE_FUZZY(double(cairoToParis[0].norm()), 75.0, 1e-3);
  // An edge to a node without a position arcs towards latitude 0, longitude 0.
  const orv::edge lost = graph.addEdge(nodeAt(1), nowhere);
  // The new edge gets its arc only when the layout is computed again, so the same type is chosen
  // once more.
  view->viewTypeChanged("Globe");
  // The second bend is two thirds of the way from Cairo to (0, 0), which leaves a third of each
  // angle: about 10.01 N, 10.41 E.
  COMPARE_FUZZY(scene->getGeoLayout()->getEdgeValue(lost)[1],
                orv::globePosition(30.0444 / 3, 31.2357 / 3, 75), 1e-3f);
  // The graph is shared, so the extra edge must not reach the later tests.
  graph.delEdge(lost);

  const int sphere = orv::GlyphManager::getInst().glyphId("3D - Sphere");
  // A missing glyph would otherwise make the comparisons below meaningless.
  QVERIFY(sphere >= 0);
  for (orv::node n : graph.nodes()) QCOMPARE(scene->getGeoShape()->getNodeValue(n), sphere);
  QCOMPARE(scene->getGeoShape()->getEdgeValue(dateLine), 16);
}

void ViewTypeSwitchTest::mapTypeToMapTypeKeepsThePage() {
  orv::GoogleMaps* page = scene->getGoogleMaps();
  view->viewTypeChanged("RoadMap");
  page->setCurrentZoom(4);
  page->setMapCenter(40, 10);
  // A wrong position put in on purpose: only a layout computed anew can bring Paris back.
  scene->getGeoLayout()->setNodeValue(nodeAt(2), orv::Coord(99.f, 99.f, 0.f));
  const int from = statements.size();
  view->viewTypeChanged("Satellite");
  const QStringList sent = statements.mid(from);
  // Between two map types the page keeps its own centre and zoom, so neither bounds nor a zoom may
  // be sent.
  QCOMPARE(sent.filter("mapBounds").size(), 0);
  QCOMPARE(sent.filter("setZoom").size(), 0);
  QCOMPARE(page->getCurrentMapZoom(), 4);
  // The layout is recomputed and the camera put back over the map.
  const orv::Coord paris = scene->getGeoLayout()->getNodeValue(nodeAt(2));
  COMPARE_FUZZY(paris, orv::Coord(float(2 * 2.3522), float(orv::latitudeToMercator(2 * 48.8566)), 0.f), 1e-4f);
  const orv::Coord drawn = camera()->worldTo2DScreen(paris);
  // The page's own projection against the scene's camera: the node must be drawn within half a
  // pixel of where the map has Paris.
  const orv::Coord onMap = page->getPixelPosOnScreenForLatLng(48.8566, 2.3522);
  QVERIFY(std::hypot(drawn[0] - onMap[0], drawn[1] - onMap[1]) < 0.5);
}

void ViewTypeSwitchTest::polygonBackToTheMapFitsWhatItShowed() {
  orv::GoogleMaps* page = scene->getGoogleMaps();
  view->viewTypeChanged("RoadMap");
  page->setCurrentZoom(4);
  page->setMapCenter(40, 10);
  view->viewTypeChanged("Polygon");
  // The user moves the polygon view to the Nile.
  const orv::Coord cairo = scene->getGeoLayout()->getNodeValue(nodeAt(1));
  // Moving by the difference puts Cairo in the middle of the view and keeps the direction and
  // distance.
  camera()->move(cairo - camera()->getCenter());

  const int from = statements.size();
  view->viewTypeChanged("RoadMap");
  const QStringList sent = statements.mid(from);
  // The exact statement is searched, as its place in the list separates what is sent before the
  // fit from what follows.
  const int bounds = sent.indexOf("setMapBounds(mapBounds);");
  QVERIFY(bounds >= 0);
  // Two corners are enough to describe the visible rectangle.
  QCOMPARE(sent.filter("mapBounds.push").size(), 2);
  // Then one level closer than the fitted bounds.
  const QStringList zooms = sent.mid(bounds).filter("map.setZoom(");
  QCOMPARE(zooms.size(), 1);
  // "map.setZoom(" is 12 characters long, so the text from there to the bracket is the level: in
  // "map.setZoom(5);" the bracket is at 13 and one character is taken.
  const int level = zooms[0].mid(12, zooms[0].indexOf(')') - 12).toInt();
  QCOMPARE(page->getCurrentMapZoom(), level);
  // The map stood at level 4 before. A fit may land on that level or one below it, and one closer
  // gives 5 or 4.
  QVERIFY2(level == 4 || level == 5, qPrintable(zooms[0]));
  const auto centre = page->getCurrentMapCenter();
  // The fit must centre on where the user moved to, not on the old map centre of (40, 10).
  QVERIFY2(std::fabs(centre.first - 30.0444) < 0.5 && std::fabs(centre.second - 31.2357) < 0.5,
           qPrintable(QString("centre (%1, %2)").arg(centre.first).arg(centre.second)));
}

void ViewTypeSwitchTest::globeBackToTheMapRestoresThePlaneLayout() {
  view->viewTypeChanged("RoadMap");
  const orv::Coord planeParis = scene->getGeoLayout()->getNodeValue(nodeAt(2));
  view->viewTypeChanged("Globe");
  // Makes sure that the globe really replaced the position, or the comparison after the way back
  // would prove nothing.
  QVERIFY(scene->getGeoLayout()->getNodeValue(nodeAt(2)) != planeParis);
  const int from = statements.size();
  view->viewTypeChanged("RoadMap");
  QVERIFY(statements.mid(from).contains("setMapBounds(mapBounds);"));
  // The bends from before the globe are back; the spheres stay.
  QCOMPARE(scene->getGeoLayout()->getEdgeValue(cairoParis), std::vector<orv::Coord>{orv::Coord(1.f, 2.f, 0.f)});
  // This edge had no bends in the plane, so those of the arc must be gone.
  QVERIFY(scene->getGeoLayout()->getEdgeValue(dateLine).empty());
  QCOMPARE(scene->getGeoLayout()->getNodeValue(nodeAt(2)), planeParis);
  QCOMPARE(scene->getGeoShape()->getNodeValue(nodeAt(2)), orv::GlyphManager::getInst().glyphId("3D - Sphere"));
  QVERIFY(scene->getGoogleMaps()->isVisible());
  QVERIFY(!scene->getPlanisphereEntity()->isVisible());
}

void ViewTypeSwitchTest::globeToGlobeAndTheKeptViewpoint() {
  view->viewTypeChanged("Globe");
  // The user turns the globe.
  camera()->setEyes(orv::Coord(0.f, 300.f, 200.f));
  // Perpendicular to the line of sight: 300 * -0.5 + 200 * 0.75 = 0.
  camera()->setUp(orv::Coord(0.f, -0.5f, 0.75f));
  camera()->setZoomFactor(1.7);
  // Taken by value, since the switches below act on the live camera.
  const orv::Camera turned = *camera();
  const std::vector<orv::Coord> arc = scene->getGeoLayout()->getEdgeValue(dateLine);

  // Choosing the type already shown must not reset the viewpoint.
  view->viewTypeChanged("Globe");
  QCOMPARE(camera()->getEyes(), turned.getEyes());
  QCOMPARE(camera()->getUp(), turned.getUp());
  QCOMPARE(camera()->getCenter(), turned.getCenter());
  QCOMPARE(camera()->getZoomFactor(), turned.getZoomFactor());
  QCOMPARE(scene->getGeoLayout()->getEdgeValue(dateLine), arc);

  // Away and back: the same viewpoint again, and the plane layout in between.
  view->viewTypeChanged("Terrain");
  // Proves that the plane layout was really in place before the return to the globe.
  QVERIFY(scene->getGeoLayout()->getEdgeValue(dateLine).empty());
  view->viewTypeChanged("Globe");
  QCOMPARE(camera()->getEyes(), turned.getEyes());
  QCOMPARE(camera()->getUp(), turned.getUp());
  QCOMPARE(camera()->getZoomFactor(), turned.getZoomFactor());
  QCOMPARE(camera()->getSceneRadius(), turned.getSceneRadius());
  view->viewTypeChanged("RoadMap");
}

void ViewTypeSwitchTest::sizesAreTheGraphsOwn() {
  auto* viewSize = graph.getLocalProperty<orv::SizeProperty>("viewSize");
  // One node differs from the rest, so a single size applied to all nodes would not pass.
  viewSize->setNodeValue(nodeAt(1), orv::Size(7.f, 5.f, 1.f));
  // Drawn with view-local sizes that drifted away from the graph's.
  auto* local = new orv::SizeProperty(&graph);
  scene->setGeoSizes(local);
  // Differs from the graph's sizes for every node, so a switch that copies nothing fails.
  local->setAllNodeValue(orv::Size(0.25f, 0.25f, 0.25f));
  // One type of each kind: a web map, the globe and the plain polygon plane.
  for (const char* type : {"Hybrid", "Globe", "Polygon"}) {
    view->viewTypeChanged(type);
    for (orv::node n : graph.nodes()) QCOMPARE(local->getNodeValue(n), viewSize->getNodeValue(n));
  }
  // The view draws with the graph's own property again, and the next line returns it to the size
  // of the setup, as later tests share both.
  scene->setGeoSizes(viewSize);
  viewSize->setAllNodeValue(orv::Size(3.f, 3.f, 3.f));
  view->viewTypeChanged("RoadMap");
}

void ViewTypeSwitchTest::observersSeeOneBatch() {
  // The counters start observing here, so what earlier tests changed is not counted.
  EventCount layoutEvents(scene->getGeoLayout());
  EventCount shapeEvents(scene->getGeoShape());
  view->viewTypeChanged("Globe");
  // Positions, arcs and shapes of many elements, delivered as one notification per property.
  QCOMPARE(layoutEvents.count, 1);
  QCOMPARE(shapeEvents.count, 1);
  view->viewTypeChanged("RoadMap");
  // The count runs on, so 2 means that the way back to the map was one more notification.
  QCOMPARE(layoutEvents.count, 2);
}

void ViewTypeSwitchTest::nothingWithoutAGraph() {
  scene->setGraph(nullptr);
  const int from = statements.size();
  view->viewTypeChanged("Globe");
  // Without a graph the switch must send nothing to the page.
  QCOMPARE(statements.mid(from), QStringList());
  // The previous test ended on RoadMap, so the map is still showing if the switch to the globe was
  // ignored.
  QVERIFY(scene->getGoogleMaps()->isVisible());
  QVERIFY(scene->getGlMainWidget()->getScene()->getLayersList().empty());
  view->viewTypeChanged("RoadMap");
  // Gives the shared graph back to the scene.
  scene->setGraph(&graph);
}

// Widgets need a full application object, unlike the plain conversion tests, which run without
// one.
QTEST_MAIN(ViewTypeSwitchTest)
#include "ViewTypeSwitchTest.moc"
