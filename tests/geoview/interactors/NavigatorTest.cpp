// The navigation interactor on a live geographic view: in the web map types every mouse and
// wheel event also goes to the map page and nothing is consumed; in Polygon and Globe, left
// drags and keys turn the camera about the origin and the vertical wheel zooms.

#include <cmath>

#include "GeoViewFixture.h"
#include "geoview/interactors/GoogleMapViewInteractorNavigation.h"
#include "geoview/interactors/GoogleMapViewNavigator.h"
#include "geoview/mappage/MapPageProtocol.h"

namespace {

constexpr double pi = 3.141592653589793;

// Polar angle from +z and azimuth of a vector, radians.
double polar(const orv::Coord& v) { return std::acos(double(v[2]) / double(v.norm())); }
double azimuth(const orv::Coord& v) { return std::atan2(double(v[1]), double(v[0])); }

// The smallest signed difference of two azimuths.
double azimuthChange(double from, double to) {
  double d = to - from;
  while (d > pi) d -= 2 * pi;
  while (d < -pi) d += 2 * pi;
  return d;
}

}  // namespace

class NavigatorTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();

  void webMapTypesPassMouseAndWheelToThePage_data();
  void webMapTypesPassMouseAndWheelToThePage();
  void webMapTypesLeaveKeysAlone();
  void draggingTheMapMovesTheGraphWithIt();
  void wheelZoomsTheWebMapAboutThePointer_data();
  void wheelZoomsTheWebMapAboutThePointer();
  void eachMoveOfADragPaintsTheViewOnce_data();
  void eachMoveOfADragPaintsTheViewOnce();
  void pressesThatStartNothing_data();
  void pressesThatStartNothing();
  void leftDragTurnsAboutTheOrigin_data();
  void leftDragTurnsAboutTheOrigin();
  void polarStepStopsShortOfThePoles_data();
  void polarStepStopsShortOfThePoles();
  void keysTurnOrRecentre_data();
  void keysTurnOrRecentre();
  void verticalWheelZoomsAboutTheCentre_data();
  void verticalWheelZoomsAboutTheCentre();
  void horizontalWheelIsLeftAlone();

 private:
  // A globe camera looking at the origin from the given polar angle and azimuth, up to +z.
  void placeEye(double polarAngle, double azimuthAngle, const orv::Coord& centre = orv::Coord(0.f, 0.f, 0.f));
  GoogleMapViewNavigator* navigator() const;

  geotest::GeoViewFixture* f = nullptr;
  GoogleMapViewInteractorNavigation* interactor = nullptr;
  QStringList log;
};

void NavigatorTest::initTestCase() {
  f = new geotest::GeoViewFixture;
  QVERIFY(f->build());
  interactor = f->use(new GoogleMapViewInteractorNavigation);
  QCOMPARE(interactor->components().size(), 2);
  f->maps()->setStatementLog(&log);
}

void NavigatorTest::cleanupTestCase() {
  if (f) f->maps()->setStatementLog(nullptr);
  delete f;
}

void NavigatorTest::init() {
  f->passed.clear();
  log.clear();
}

GoogleMapViewNavigator* NavigatorTest::navigator() const {
  return qobject_cast<GoogleMapViewNavigator*>(interactor->components().value(0));
}

void NavigatorTest::placeEye(double polarAngle, double azimuthAngle, const orv::Coord& centre) {
  const float d = 200.f;
  const orv::Coord dir(float(std::sin(polarAngle) * std::cos(azimuthAngle)), float(std::sin(polarAngle) * std::sin(azimuthAngle)),
                       float(std::cos(polarAngle)));
  // Up: square to the view, towards +z.
  const orv::Coord z(0.f, 0.f, 1.f);
  const orv::Coord up = (z - dir * dir.dotProduct(z)).normalized();
  f->camera().setCenter(centre);
  f->camera().setEyes(centre + dir * d);
  f->camera().setUp(up);
}

void NavigatorTest::webMapTypesPassMouseAndWheelToThePage_data() {
  QTest::addColumn<QString>("type");
  QTest::newRow("RoadMap") << "RoadMap";
  QTest::newRow("Satellite") << "Satellite";
  QTest::newRow("Terrain") << "Terrain";
  QTest::newRow("Hybrid") << "Hybrid";
}

void NavigatorTest::webMapTypesPassMouseAndWheelToThePage() {
  QFETCH(QString, type);
  f->setType(type.toLatin1().constData());
  // The page would take this row's click and the last row's for a double click, and zoom in.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  f->maps()->setCurrentZoom(5);
  log.clear();
  f->passed.clear();

  // The page pans by the pointer's displacement since the press: it saw both. The move is one
  // call into the page, which pans and lays the page out.
  f->press(QPoint(100, 100));
  const int beforeMove = log.size();
  f->moveTo(QPoint(130, 90), Qt::LeftButton);
  const QStringList moveCalls = log.mid(beforeMove);
  f->release(QPoint(130, 90));
  QCOMPARE(moveCalls.size(), 1);
  QVERIFY2(moveCalls.first().startsWith(orv::mappage::panByStatement(-30, 10)), qPrintable(moveCalls.first()));
  QVERIFY(!navigator()->isDragging());

  // Both wheel orientations zoom the web map.
  f->wheel(QPoint(400, 300), QPoint(0, 120));
  QVERIFY2(log.contains(orv::mappage::setZoomStatement(6)), qPrintable(log.join(" | ")));
  f->wheel(QPoint(400, 300), QPoint(-240, 0));
  QVERIFY2(log.contains(orv::mappage::setZoomStatement(4)), qPrintable(log.join(" | ")));

  // Nothing was consumed: the GL widget got every event too.
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease, QEvent::Wheel})
    QVERIFY2(f->passed.saw(t), qPrintable(QString("event type %1").arg(int(t))));
}

// As the user does it, on the graphics view: the web map pans under the pointer and, at the
// next repaint, every node is back over its place on the map.
void NavigatorTest::draggingTheMapMovesTheGraphWithIt() {
  f->setType("RoadMap");
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  auto onMap = [&](orv::node n) {
    auto* lat = f->graph.getProperty<orv::DoubleProperty>("latitude");
    auto* lng = f->graph.getProperty<orv::DoubleProperty>("longitude");
    const orv::Coord p = f->maps()->getPixelPosOnScreenForLatLng(lat->getNodeValue(n), lng->getNodeValue(n));
    return QPointF(p[0], p[1]);
  };
  const QPointF before = onMap(f->madrid);
  const QPoint from(400, 300), to(340, 340);
  QWidget* vp = f->viewport();
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
  for (int k = 1; k <= 4; ++k) {
    const QPoint p = from + (to - from) * k / 4;
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
  }
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
  f->settle();
  const QPointF after = onMap(f->madrid);
  COMPARE_FUZZY(after.x() - before.x(), double(to.x() - from.x()), 1.0);
  COMPARE_FUZZY(after.y() - before.y(), double(to.y() - from.y()), 1.0);
  for (orv::node n : {f->paris, f->berlin, f->madrid}) {
    COMPARE_FUZZY(f->screenOf(n).x(), onMap(n).x(), 1.0);
    COMPARE_FUZZY(f->screenOf(n).y(), onMap(n).y(), 1.0);
  }

  // The wheel zooms the map one level, and the graph follows again.
  const int zoom = f->maps()->getCurrentMapZoom();
  QWheelEvent wheel(QPointF(to), QPointF(vp->mapToGlobal(to)), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp, &wheel);
  f->settle();
  QCOMPARE(f->maps()->getCurrentMapZoom(), zoom + 1);
  for (orv::node n : {f->paris, f->berlin, f->madrid}) {
    COMPARE_FUZZY(f->screenOf(n).x(), onMap(n).x(), 1.0);
    COMPARE_FUZZY(f->screenOf(n).y(), onMap(n).y(), 1.0);
  }
}

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

void NavigatorTest::eachMoveOfADragPaintsTheViewOnce_data() {
  QTest::addColumn<QString>("type");
  QTest::newRow("RoadMap") << "RoadMap";
  QTest::newRow("Satellite") << "Satellite";
  QTest::newRow("Polygon") << "Polygon";
  QTest::newRow("Globe") << "Globe";
}

// A drag as the user does it, on the graphics view's viewport: every move repaints the view, and
// once, whatever the page and the GL drawing ask for on the way.
void NavigatorTest::eachMoveOfADragPaintsTheViewOnce() {
  QFETCH(QString, type);
  f->setType(type.toLatin1().constData());
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QWidget* vp = f->viewport();
  PaintCounter counter;
  vp->installEventFilter(&counter);
  const QPoint from(400, 300);
  auto moveTo = [&](const QPoint& p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(vp->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
  };
  // Back and forth between two places: once the page has the tiles of both, a move needs none.
  const QPoint there = from + QPoint(-12, 8);
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
  moveTo(there);
  moveTo(from);
  QTRY_VERIFY(f->maps()->tilesLoaded());
  QTest::qWait(300);
  QList<int> paints;
  for (int k = 1; k <= 6; ++k) {
    counter.paints = 0;
    moveTo(k % 2 ? there : from);
    // Everything the move asked for, drawn.
    QTest::qWait(100);
    paints << counter.paints;
  }
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, from);
  vp->removeEventFilter(&counter);
  f->settle();
  QCOMPARE(paints, QList<int>({1, 1, 1, 1, 1, 1}));
}

void NavigatorTest::wheelZoomsTheWebMapAboutThePointer_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QPointF>("centre");  // longitude, latitude the map starts on
  QTest::addColumn<int>("zoom");
  QTest::addColumn<QPoint>("pointer");
  QTest::addColumn<QPoint>("angleDelta");
  QTest::addColumn<int>("zoomAfter");
  const QPointF paris(2.35, 48.86);
  QTest::newRow("in, upper left") << "RoadMap" << paris << 5 << QPoint(150, 120) << QPoint(0, 120) << 6;
  QTest::newRow("out, lower right") << "RoadMap" << paris << 5 << QPoint(650, 480) << QPoint(0, -120) << 4;
  QTest::newRow("in by two levels") << "RoadMap" << paris << 4 << QPoint(610, 90) << QPoint(0, 240) << 6;
  QTest::newRow("horizontal wheel") << "Hybrid" << paris << 5 << QPoint(700, 300) << QPoint(-120, 0) << 4;
  QTest::newRow("across the 180th meridian") << "Satellite" << QPointF(178.0, -17.0) << 3 << QPoint(760, 500)
                                             << QPoint(0, 120) << 4;
  QTest::newRow("at the closest zoom") << "RoadMap" << paris << 20 << QPoint(150, 120) << QPoint(0, 120) << 20;
  QTest::newRow("at the farthest zoom") << "Terrain" << paris << 0 << QPoint(500, 350) << QPoint(0, -120) << 0;
}

// The place under the pointer stays under it, as the page's own projection tells.
void NavigatorTest::wheelZoomsTheWebMapAboutThePointer() {
  QFETCH(QString, type);
  QFETCH(QPointF, centre);
  QFETCH(int, zoom);
  QFETCH(QPoint, pointer);
  QFETCH(QPoint, angleDelta);
  QFETCH(int, zoomAfter);
  f->setType(type.toLatin1().constData());
  orv::GoogleMaps* maps = f->maps();
  maps->setCurrentZoom(zoom);
  maps->setMapCenter(centre.y(), centre.x());
  const std::pair<double, double> mapCentre = maps->getCurrentMapCenter();
  const std::pair<double, double> place = maps->getLatLngForPixelPosOnScreen(pointer.x(), pointer.y());
  f->passed.clear();

  f->wheel(pointer, angleDelta);
  QVERIFY2(f->passed.saw(QEvent::Wheel), "not consumed");
  QCOMPARE(maps->getCurrentMapZoom(), zoomAfter);
  if (zoomAfter == zoom) {
    // Nothing to zoom: the map does not move either. (At level 20 a pixel is finer than the
    // page's position readings, so the centre is what is compared.)
    QCOMPARE(maps->getCurrentMapCenter(), mapCentre);
    return;
  }
  const orv::Coord now = maps->getPixelPosOnScreenForLatLng(place.first, place.second);
  // Longitudes read from the page wrap at the 180th meridian: a place on the next copy of the
  // world is the same place.
  const double world = 256.0 * std::ldexp(1.0, zoomAfter);
  double dx = double(now[0]) - pointer.x();
  dx -= std::round(dx / world) * world;
  COMPARE_FUZZY(dx, 0.0, 1.0);
  COMPARE_FUZZY(double(now[1]) - pointer.y(), 0.0, 1.0);

  // The graph follows the map at the next repaint.
  f->settle();
  auto* lat = f->graph.getProperty<orv::DoubleProperty>("latitude");
  auto* lng = f->graph.getProperty<orv::DoubleProperty>("longitude");
  for (orv::node n : {f->paris, f->berlin, f->madrid}) {
    const orv::Coord onMap = maps->getPixelPosOnScreenForLatLng(lat->getNodeValue(n), lng->getNodeValue(n));
    if (std::abs(onMap[0]) > 4000.f || std::abs(onMap[1]) > 4000.f) continue;  // far off screen at this zoom
    COMPARE_FUZZY(f->screenOf(n).x(), double(onMap[0]), 1.0);
    COMPARE_FUZZY(f->screenOf(n).y(), double(onMap[1]), 1.0);
  }
}

void NavigatorTest::webMapTypesLeaveKeysAlone() {
  f->setType("RoadMap");
  const orv::Coord eyes = f->camera().getEyes(), centre = f->camera().getCenter();
  f->passed.clear();
  f->key(Qt::Key_Left);
  f->key(Qt::Key_A);
  QVERIFY(f->passed.saw(QEvent::KeyPress));
  QCOMPARE(std::count(f->passed.types.begin(), f->passed.types.end(), QEvent::KeyPress), 2L);
  QCOMPARE(f->camera().getEyes(), eyes);
  QCOMPARE(f->camera().getCenter(), centre);
}

void NavigatorTest::pressesThatStartNothing_data() {
  QTest::addColumn<QString>("type");
  QTest::newRow("Globe") << "Globe";
  QTest::newRow("Polygon") << "Polygon";
}

void NavigatorTest::pressesThatStartNothing() {
  QFETCH(QString, type);
  f->setType(type.toLatin1().constData());
  placeEye(pi / 2, 0.3);
  const orv::Coord eyes = f->camera().getEyes();

  // Another button: not consumed, no drag.
  f->press(QPoint(300, 300), Qt::RightButton);
  QVERIFY(f->passed.saw(QEvent::MouseButtonPress));
  QVERIFY(!navigator()->isDragging());
  f->release(QPoint(300, 300), Qt::RightButton);
  QVERIFY(f->passed.saw(QEvent::MouseButtonRelease));

  // A move without a left press: not consumed, the camera stays.
  f->passed.clear();
  f->moveTo(QPoint(360, 320), Qt::RightButton);
  QVERIFY(f->passed.saw(QEvent::MouseMove));
  QCOMPARE(f->camera().getEyes(), eyes);

  // A left press is consumed and starts a drag; a second one while dragging is not.
  f->passed.clear();
  f->press(QPoint(300, 300));
  QVERIFY(!f->passed.saw(QEvent::MouseButtonPress));
  QVERIFY(navigator()->isDragging());
  f->press(QPoint(310, 300));
  QVERIFY(f->passed.saw(QEvent::MouseButtonPress));
  f->passed.clear();
  f->release(QPoint(310, 300));
  QVERIFY(!f->passed.saw(QEvent::MouseButtonRelease));
  QVERIFY(!navigator()->isDragging());
  QCOMPARE(f->camera().getEyes(), eyes);
}

void NavigatorTest::leftDragTurnsAboutTheOrigin_data() {
  QTest::addColumn<QPoint>("move");
  QTest::addColumn<double>("polarStep");
  QTest::addColumn<double>("azimuthStep");
  // 0.005 radian per pixel, against the pointer.
  QTest::newRow("right 20") << QPoint(20, 0) << 0.0 << -0.1;
  QTest::newRow("left 40") << QPoint(-40, 0) << 0.0 << 0.2;
  QTest::newRow("down 20") << QPoint(0, 20) << -0.1 << 0.0;
  QTest::newRow("up 30, right 10") << QPoint(10, -30) << 0.15 << -0.05;
}

void NavigatorTest::leftDragTurnsAboutTheOrigin() {
  QFETCH(QPoint, move);
  QFETCH(double, polarStep);
  QFETCH(double, azimuthStep);
  f->setType("Globe");
  // Off-centre on purpose: the turn brings the centre back to the origin.
  placeEye(pi / 2, 0.4, orv::Coord(3.f, -2.f, 1.f));
  const orv::Coord eyeBefore = f->camera().getEyes() - f->camera().getCenter();

  const QPoint from(400, 300);
  f->press(from);
  // Two moves, half the way each: each move turns by its own displacement.
  f->moveTo(from + move / 2, Qt::LeftButton);
  f->moveTo(from + move, Qt::LeftButton);
  QVERIFY(!f->passed.saw(QEvent::MouseMove));
  f->release(from + move);

  const orv::Coord eyeAfter = f->camera().getEyes();
  QCOMPARE(f->camera().getCenter(), orv::Coord(0.f, 0.f, 0.f));
  COMPARE_FUZZY(double(eyeAfter.norm()), double(eyeBefore.norm()), 1e-3);
  COMPARE_FUZZY(polar(eyeAfter) - polar(eyeBefore), polarStep, 1e-4);
  COMPARE_FUZZY(azimuthChange(azimuth(eyeBefore), azimuth(eyeAfter)), azimuthStep, 1e-4);
  // The up vector still points to the +z side and is square to the view.
  QVERIFY(f->camera().getUp()[2] > 0.f);
  COMPARE_FUZZY(double(f->camera().getUp().normalized().dotProduct(eyeAfter.normalized())), 0.0, 1e-3);
}

void NavigatorTest::polarStepStopsShortOfThePoles_data() {
  QTest::addColumn<double>("polarAngle");
  QTest::addColumn<QPoint>("move");
  // 0.05 rad from the north pole, a step of -0.1 would cross it.
  QTest::newRow("north") << 0.05 << QPoint(12, 20);
  // 0.05 rad from the south pole, a step of +0.1 would cross it.
  QTest::newRow("south") << pi - 0.05 << QPoint(12, -20);
}

void NavigatorTest::polarStepStopsShortOfThePoles() {
  QFETCH(double, polarAngle);
  QFETCH(QPoint, move);
  f->setType("Globe");
  placeEye(polarAngle, 1.0);
  const orv::Coord before = f->camera().getEyes();
  f->press(QPoint(400, 300));
  f->moveTo(QPoint(400, 300) + move, Qt::LeftButton);
  f->release(QPoint(400, 300) + move);
  const orv::Coord after = f->camera().getEyes();
  for (float c : {after[0], after[1], after[2]}) QVERIFY(std::isfinite(c));
  COMPARE_FUZZY(polar(after), polar(before), 1e-4);
  // The horizontal part of the same move still turns: 12 pixels, -0.06 rad.
  COMPARE_FUZZY(azimuthChange(azimuth(before), azimuth(after)), -0.06, 1e-3);
}

void NavigatorTest::keysTurnOrRecentre_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("key");
  QTest::addColumn<double>("polarStep");
  QTest::addColumn<double>("azimuthStep");
  QTest::newRow("left") << "Globe" << int(Qt::Key_Left) << 0.0 << -0.05;
  QTest::newRow("right") << "Globe" << int(Qt::Key_Right) << 0.0 << 0.05;
  QTest::newRow("up") << "Globe" << int(Qt::Key_Up) << 0.05 << 0.0;
  QTest::newRow("down") << "Globe" << int(Qt::Key_Down) << -0.05 << 0.0;
  QTest::newRow("letter, Globe") << "Globe" << int(Qt::Key_A) << 0.0 << 0.0;
  QTest::newRow("letter, Polygon") << "Polygon" << int(Qt::Key_Q) << 0.0 << 0.0;
  QTest::newRow("right, Polygon") << "Polygon" << int(Qt::Key_Right) << 0.0 << 0.05;
}

void NavigatorTest::keysTurnOrRecentre() {
  QFETCH(QString, type);
  QFETCH(int, key);
  QFETCH(double, polarStep);
  QFETCH(double, azimuthStep);
  f->setType(type.toLatin1().constData());
  placeEye(1.2, -0.7, orv::Coord(10.f, 20.f, 0.f));
  const orv::Coord eyeBefore = f->camera().getEyes() - f->camera().getCenter();
  const orv::Coord upBefore = f->camera().getUp();
  f->passed.clear();
  f->key(Qt::Key(key));
  QVERIFY(!f->passed.saw(QEvent::KeyPress));
  const orv::Coord eyeAfter = f->camera().getEyes();
  QCOMPARE(f->camera().getCenter(), orv::Coord(0.f, 0.f, 0.f));
  COMPARE_FUZZY(double(eyeAfter.norm()), double(eyeBefore.norm()), 1e-3);
  COMPARE_FUZZY(polar(eyeAfter) - polar(eyeBefore), polarStep, 1e-4);
  COMPARE_FUZZY(azimuthChange(azimuth(eyeBefore), azimuth(eyeAfter)), azimuthStep, 1e-4);
  if (polarStep == 0 && azimuthStep == 0) COMPARE_FUZZY(f->camera().getUp(), upBefore, 1e-3f);
}

void NavigatorTest::verticalWheelZoomsAboutTheCentre_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("delta");
  QTest::addColumn<int>("steps");
  QTest::newRow("+120") << "Globe" << 120 << 1;
  QTest::newRow("-120") << "Globe" << -120 << -1;
  QTest::newRow("+240") << "Globe" << 240 << 2;
  QTest::newRow("+60, no step") << "Globe" << 60 << 0;
  QTest::newRow("-180, truncated") << "Polygon" << -180 << -1;
}

void NavigatorTest::verticalWheelZoomsAboutTheCentre() {
  QFETCH(QString, type);
  QFETCH(int, delta);
  QFETCH(int, steps);
  f->setType(type.toLatin1().constData());
  log.clear();
  const orv::Coord centre = f->camera().getCenter();
  const double zoom = f->camera().getZoomFactor();
  // Off the centre: the zoom is still about the widget's centre.
  f->wheel(QPoint(50, 40), QPoint(0, delta));
  QVERIFY2(!f->passed.saw(QEvent::Wheel), "consumed, whatever the step");
  COMPARE_FUZZY(f->camera().getZoomFactor(), zoom * std::pow(1.1, steps), 1e-9 * zoom);
  COMPARE_FUZZY(f->camera().getCenter(), centre, 1e-3f * (1.f + centre.norm()));
  QVERIFY2(log.isEmpty(), "the web map is not asked");
}

void NavigatorTest::horizontalWheelIsLeftAlone() {
  for (const char* type : {"Globe", "Polygon"}) {
    f->setType(type);
    const double zoom = f->camera().getZoomFactor();
    f->passed.clear();
    f->wheel(QPoint(400, 300), QPoint(240, 30));
    QVERIFY2(f->passed.saw(QEvent::Wheel), type);
    QCOMPARE(f->camera().getZoomFactor(), zoom);
  }
}

QTEST_MAIN(NavigatorTest)
#include "NavigatorTest.moc"
