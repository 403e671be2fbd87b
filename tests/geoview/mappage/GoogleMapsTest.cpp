/*
 * Drives a real GoogleMaps widget with its page loaded and checks zoom, panning, bounds,
 * coordinate conversion and geocoding. Nearly all of it works on one shared widget, whose zoom and
 * centre carry over from test to test, so a test that depends on them sets them first. The widget
 * writes the JavaScript it runs into a shared log; a test notes the log's size, acts, and compares
 * the statements added since. Tests of the live map begin with waitForMap, because replies are
 * zeros until the page has loaded.
 */
#include <QGraphicsProxyWidget>
#include <QWebFrame>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <map>

#include "geoview/mappage/GoogleMaps.h"
#include "geoview/mappage/MapPageProtocol.h"
#include "mapprovider/Settings.h"
#include "orvel/core/Graph.h"

using orv::GoogleMaps;

namespace {

constexpr double pi = 3.141592653589793;

// Events are processed while this waits, which the page needs in order to load.
void waitForMap(GoogleMaps& maps) {
  QTRY_VERIFY_WITH_TIMEOUT(maps.isPageInitialized(), 10000);
}

// Web Mercator pixel of a position in the whole world at a zoom, 256 pixels per tile.
QPointF worldPixel(double lat, double lng, int zoom) {
  // The world doubles in width with each level: at zoom 3 it is 256 * 8 = 2048 pixels wide.
  const double scale = 256.0 * std::pow(2.0, zoom);
  const double s = std::sin(lat * pi / 180.0);
  // y grows southwards from the top of the world. On the equator s is 0, the logarithm is 0 and y
  // is half the scale. At 90 degrees north or south the logarithm has no finite value, so the
  // places used must stay off the poles.
  return {(lng + 180.0) / 360.0 * scale, (0.5 - std::log((1 + s) / (1 - s)) / (4 * pi)) * scale};
}

QStringList statementsSince(const QStringList& log, int from) { return log.mid(from); }

}  // namespace

class GoogleMapsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void repliesBeforeTheMapExistsAreZeros();
  // Slots run in the order of declaration. This one expects the page's starting zoom and centre,
  // so it must stay ahead of the tests that change them.
  void mapStartsWhereThePageSays();
  void zoomIsClampedOnSetAndWheel_data();
  void zoomIsClampedOnSetAndWheel();
  void dragPansByThePointerDisplacement();
  void boundsFitTheGraphsNodes();
  void boxGivesTheBoundsOfEveryNode_data();
  void boxGivesTheBoundsOfEveryNode();
  void boundsFromTwoCorners();
  void worldWidthAddsOne();
  void conversionsAgreeWithWebMercator_data();
  void conversionsAgreeWithWebMercator();
  void mercatorProjectionOfTheCentre();
  void addressLiteralReachesThePageUnchanged_data();
  void addressLiteralReachesThePageUnchanged();
  void geocodedPositionsAreThePublishedDecimals_data();
  void geocodedPositionsAreThePublishedDecimals();
  void aLateAnswerIsNotTakenForTheNextAddress();

 private:
  // Created without a parent, so cleanupTestCase has to delete it.
  GoogleMaps* maps = nullptr;
  // The widget appends to this list through the pointer it was given, so the list has to outlive
  // the widget.
  QStringList log;
};

void GoogleMapsTest::initTestCase() {
  maps = new GoogleMaps(nullptr);
  // Attached before the event loop runs, so that the init statement, which
  // mapStartsWhereThePageSays looks for, is recorded.
  maps->setStatementLog(&log);
  // The wheel and drag tests use (400, 300) as the middle of the map, which holds only at this
  // size.
  maps->resize(800, 600);
  maps->show();
  QVERIFY(QTest::qWaitForWindowExposed(maps));
  maps->setStatementLog(&log);
}

void GoogleMapsTest::cleanupTestCase() { delete maps; }

void GoogleMapsTest::repliesBeforeTheMapExistsAreZeros() {
  // A new widget, before any event: its page has not loaded yet.
  GoogleMaps fresh(nullptr);
  // Nothing from here to the end of the test may process events, or the page could load and the
  // replies would no longer be zeros.
  QVERIFY(!fresh.isPageInitialized());
  QCOMPARE(fresh.getCurrentMapZoom(), 0);
  // The width is the pixel width plus one, so a width of zero gives 1.
  QCOMPARE(fresh.getWorldWidth(), 1);
  QCOMPARE(fresh.getCurrentMapCenter(), std::make_pair(0.0, 0.0));
  QCOMPARE(fresh.getMapCurrentSouthWestLatLng(), std::make_pair(0.0, 0.0));
  QCOMPARE(fresh.getLatLngForPixelPosOnScreen(10, 10), std::make_pair(0.0, 0.0));
  const orv::Vector<float, 3> p = fresh.getPixelPosOnScreenForLatLng(48.85, 2.35);
  QVERIFY(p == orv::Coord(0.f, 0.f, 0.f));
}

void GoogleMapsTest::mapStartsWhereThePageSays() {
  waitForMap(*maps);
  QCOMPARE(log.count("init(44.8084000, -0.5968050)"), 1);
  QCOMPARE(maps->getCurrentMapZoom(), 5);
  const auto centre = maps->getCurrentMapCenter();
  QVERIFY(std::fabs(centre.first - 44.8084) < 1e-3);
  QVERIFY(std::fabs(centre.second + 0.596805) < 1e-3);
}

void GoogleMapsTest::zoomIsClampedOnSetAndWheel_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("wheelDelta");  // 0: call setCurrentZoom(start) only
  QTest::addColumn<int>("expected");
  QTest::newRow("set above the top") << 25 << 0 << 20;
  QTest::newRow("set below the bottom") << -3 << 0 << 0;
  // 120 is the delta of one wheel notch. A level beyond the top is held at 20, as in a direct
  // call.
  QTest::newRow("wheel up at the top") << 20 << 120 << 20;
  QTest::newRow("wheel down at the bottom") << 0 << -120 << 0;
  // 60 is only half a notch, which does not add up to a whole level.
  QTest::newRow("half a step changes nothing") << 7 << 60 << 7;
  // -240 is two notches outwards: 7 - 2 = 5.
  QTest::newRow("two steps out") << 7 << -240 << 5;
  QTest::newRow("one step in") << 7 << 120 << 8;
}

void GoogleMapsTest::zoomIsClampedOnSetAndWheel() {
  QFETCH(int, start);
  QFETCH(int, wheelDelta);
  QFETCH(int, expected);
  waitForMap(*maps);
  // Taken before setCurrentZoom, so the levels sent by the call and by the wheel are both examined
  // below.
  const int from = log.size();
  maps->setCurrentZoom(start);
  if (wheelDelta != 0) {
    QWheelEvent wheel(QPointF(400, 300), maps->mapToGlobal(QPoint(400, 300)), QPoint(), QPoint(0, wheelDelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(maps, &wheel);
  }
  QCOMPARE(maps->getCurrentMapZoom(), expected);
  // The final zoom alone would not show an excessive level that the page itself had corrected.
  // Each level sent must already lie within 0 to 20.
  for (const QString& s : statementsSince(log, from)) {
    if (!s.startsWith("map.setZoom(")) continue;
    // "map.setZoom(" has 12 characters, so for "map.setZoom(20);" the text from there to the
    // bracket is "20".
    const int level = s.mid(12, s.indexOf(')') - 12).toInt();
    QVERIFY2(level >= 0 && level <= 20, qPrintable(s));
  }
}

void GoogleMapsTest::dragPansByThePointerDisplacement() {
  waitForMap(*maps);
  maps->setCurrentZoom(6);
  // The centre moves 30 pixels left and 10 down: it becomes what is now under (370, 310).
  const auto expected = maps->getLatLngForPixelPosOnScreen(400 - 30, 300 + 10);
  QTest::mousePress(maps, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  // Taken after the press, so that only what the move causes is counted.
  const int from = log.size();
  // The pointer goes from (100, 100) to (130, 90), a displacement of (30, -10). The map follows
  // the pointer, so its centre moves the opposite way, by (-30, 10).
  QMouseEvent move(QEvent::MouseMove, QPointF(130, 90), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(maps, &move);
  // One call into the page for the move, which pans it.
  const QStringList moveCalls = statementsSince(log, from);
  QTest::mouseRelease(maps, Qt::LeftButton, Qt::NoModifier, QPoint(130, 90));
  QCOMPARE(moveCalls.size(), 1);
  QVERIFY2(moveCalls.first().startsWith("map.panBy(-30, 10);"), qPrintable(moveCalls.first()));
  const auto centre = maps->getCurrentMapCenter();
  // At zoom 6 a pixel covers 360 / 16384, about 0.022 degrees of longitude, so the tolerance is
  // just under one pixel.
  QVERIFY2(std::fabs(centre.first - expected.first) < 0.02 && std::fabs(centre.second - expected.second) < 0.02,
           qPrintable(QString("centre (%1, %2), expected (%3, %4)")
                          .arg(centre.first).arg(centre.second).arg(expected.first).arg(expected.second)));
}

void GoogleMapsTest::boundsFitTheGraphsNodes() {
  waitForMap(*maps);
  orv::Graph g, other;
  orv::node paris = g.addNode(), cairo = g.addNode();
  other.addNode();
  other.addNode();
  // Two nodes are added to the other graph first, so that this one does not match the position of
  // either node of g.
  orv::node stranger = other.addNode();

  int from = log.size();
  // An empty table clears the bounds but does not apply them, so the view stays as it is.
  maps->setMapBounds(&g, {});
  QCOMPARE(statementsSince(log, from), QStringList{"mapBounds = [];"});

  from = log.size();
  // A table without a node of g still ends with the apply call, though no corner was pushed.
  maps->setMapBounds(&g, {{stranger, {1.0, 2.0}}});
  QCOMPARE(statementsSince(log, from), (QStringList{"mapBounds = [];", "setMapBounds(mapBounds);"}));

  from = log.size();
  // The corners mix the two cities: the smallest latitude is Cairo's and the smallest longitude is
  // that of Paris. Were the stranger counted, its (0, 0) would become the south-west corner.
  maps->setMapBounds(&g, {{cairo, {30.0444, 31.2357}}, {paris, {48.856614, 2.352222}}, {stranger, {0.0, 0.0}}});
  // One call with the box's two corners, whatever the number of nodes.
  QCOMPARE(statementsSince(log, from),
           (QStringList{"mapBounds = [];", "mapBounds.push(new google.maps.LatLng(30.0444, 2.35222));",
                        "mapBounds.push(new google.maps.LatLng(48.8566, 31.2357));", "setMapBounds(mapBounds);"}));
  const auto sw = maps->getMapCurrentSouthWestLatLng();
  const auto ne = maps->getMapCurrentNorthEastLatLng();
  // The map may show more than the box asked for, so the view has to contain the corners, not
  // equal them.
  QVERIFY(sw.first <= 30.0444 && ne.first >= 48.8566);
  QVERIFY(sw.second <= 2.35222 && ne.second >= 31.2357);
}

void GoogleMapsTest::boxGivesTheBoundsOfEveryNode_data() {
  QTest::addColumn<QVector<QPointF>>("places");  // x latitude, y longitude
  QTest::newRow("one node") << QVector<QPointF>{{48.8566, 2.3522}};
  QTest::newRow("two nodes") << QVector<QPointF>{{48.8566, 2.3522}, {30.0444, 31.2357}};
  // From 178.065 eastwards over 180 to -157.858 is 24.077 degrees. The plain minimum and maximum,
  // -171.75 and 178.065, lie 349.815 degrees apart.
  QTest::newRow("both sides of 180") << QVector<QPointF>{{-17.7134, 178.065}, {-13.8333, -171.75}, {21.3069, -157.858}};
  // 180 and -180 are the same meridian under two numbers.
  QTest::newRow("on 180 and -180") << QVector<QPointF>{{10, 180}, {-10, -180}, {0, 179.5}};
  // Web Mercator's square world ends near 85.05 degrees, so two of these latitudes lie beyond it.
  QTest::newRow("near the poles") << QVector<QPointF>{{89.9, 0}, {-89.9, 10}, {85.05, -30}};
  // The two places differ only in digits that the six-digit number form drops.
  QTest::newRow("many digits") << QVector<QPointF>{{40.416500091552734, -3.7025999999999999}, {40.4165, -3.70260000001}};
  QVector<QPointF> world;
  // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::srand(7);
  for (int i = 0; i < 300; ++i)
    world.push_back({std::rand() % 17000 / 100.0 - 85.0, std::rand() % 36000 / 100.0 - 180.0});
  QTest::newRow("300 random places") << world;
}

void GoogleMapsTest::boxGivesTheBoundsOfEveryNode() {
  QFETCH(QVector<QPointF>, places);
  waitForMap(*maps);
  orv::Graph g;
  std::map<orv::node, std::pair<double, double>> table;
  for (const QPointF& p : places) table[g.addNode()] = {p.x(), p.y()};
  // The page's bounds after one push per node, as the map used to be fitted...
  QWebFrame* frame = maps->page()->mainFrame();
  // The reference view is built by calling the page directly, without the widget's setMapBounds,
  // which is what the test examines.
  frame->evaluateJavaScript(orv::mappage::clearBoundsStatement());
  for (const auto& [n, p] : table) frame->evaluateJavaScript(orv::mappage::pushBoundsStatement(p.first, p.second));
  frame->evaluateJavaScript(orv::mappage::applyBoundsStatement());
  const QString perNode = frame->evaluateJavaScript("map.getBounds().toString() + ' ' + map.getZoom()").toString();
  // ...and after the box's corners.
  maps->setMapCenter(0, 0);
  // Moves the map away from the reference view. Otherwise a setMapBounds that did nothing would
  // still find the right bounds and pass.
  maps->setCurrentZoom(3);
  maps->setMapBounds(&g, table);
  const QString corners = frame->evaluateJavaScript("map.getBounds().toString() + ' ' + map.getZoom()").toString();
  // Two empty replies would compare equal, so the reference must hold something.
  QVERIFY(!perNode.isEmpty());
  QCOMPARE(corners, perNode);
}

void GoogleMapsTest::boundsFromTwoCorners() {
  waitForMap(*maps);
  const int from = log.size();
  // The vectors hold longitude in x and latitude in y, while LatLng takes latitude first: (-10,
  // 35) becomes LatLng(35, -10).
  maps->setMapBounds(orv::Vector<float, 3>(-10.f, 35.f, 0.f), orv::Vector<float, 3>(30.f, 60.f, 0.f));
  QCOMPARE(statementsSince(log, from),
           (QStringList{"mapBounds = [];", "mapBounds.push(new google.maps.LatLng(35, -10));",
                        "mapBounds.push(new google.maps.LatLng(60, 30));", "setMapBounds(mapBounds);"}));
  const auto sw = maps->getMapCurrentSouthWestLatLng();
  const auto ne = maps->getMapCurrentNorthEastLatLng();
  QVERIFY(sw.first <= 35 && sw.second <= -10 && ne.first >= 60 && ne.second >= 30);
}

void GoogleMapsTest::worldWidthAddsOne() {
  waitForMap(*maps);
  maps->setCurrentZoom(0);
  QCOMPARE(maps->getWorldWidth(), 257);
  maps->setCurrentZoom(4);
  // 256 * 16 = 4096 pixels at zoom 4, plus one.
  QCOMPARE(maps->getWorldWidth(), 4097);
}

void GoogleMapsTest::conversionsAgreeWithWebMercator_data() {
  QTest::addColumn<int>("zoom");
  QTest::addColumn<double>("lat");
  QTest::addColumn<double>("lng");
  QTest::newRow("Paris at 3") << 3 << 48.8566 << 2.35222;
  QTest::newRow("Cairo at 6") << 6 << 30.0444 << 31.2357;
  QTest::newRow("Sydney at 3") << 3 << -33.8688 << 151.209;
  QTest::newRow("Rio at 6") << 6 << -22.9068 << -43.1729;
}

void GoogleMapsTest::conversionsAgreeWithWebMercator() {
  QFETCH(int, zoom);
  QFETCH(double, lat);
  QFETCH(double, lng);
  waitForMap(*maps);
  maps->setCurrentZoom(zoom);
  // The place is put off the centre, so that an answer of the widget's middle cannot pass for it.
  maps->setMapCenter(lat + 1.0, lng - 1.5);
  // The centre is read back, not assumed, because the statement that sets it rounds to six
  // significant digits.
  const auto centre = maps->getCurrentMapCenter();
  const QPointF c = worldPixel(centre.first, centre.second, zoom);
  const QPointF p = worldPixel(lat, lng, zoom);
  // The distance from the centre in world pixels, counted from the widget's middle. At zoom 3 a
  // place 1.5 degrees east of the centre lies 1.5 / 360 * 2048 = 8.5 pixels to its right, at x =
  // 408.5 on a map 800 wide.
  const QPointF expected = p - c + QPointF(maps->width() / 2.0, maps->height() / 2.0);
  const orv::Vector<float, 3> got = maps->getPixelPosOnScreenForLatLng(lat, lng);
  QVERIFY2(std::fabs(got[0] - expected.x()) < 1.0 && std::fabs(got[1] - expected.y()) < 1.0,
           qPrintable(QString("(%1, %2), expected (%3, %4)").arg(got[0]).arg(got[1]).arg(expected.x()).arg(expected.y())));
  // pixel -> position -> pixel
  const auto back = maps->getLatLngForPixelPosOnScreen(int(std::lround(got[0])), int(std::lround(got[1])));
  const orv::Vector<float, 3> again = maps->getPixelPosOnScreenForLatLng(back.first, back.second);
  // The position was asked for at the rounded pixel, so the way back is compared with that pixel
  // and not with the unrounded one.
  QVERIFY(std::fabs(again[0] - std::lround(got[0])) < 1.0 && std::fabs(again[1] - std::lround(got[1])) < 1.0);
}

void GoogleMapsTest::mercatorProjectionOfTheCentre() {
  // The last two arguments are latitude and longitude: 0, 0 falls in the middle of the box, and 90
  // degrees east gives x = (90 + 180) / 360 * 360 = 270.
  const orv::Coord centre = maps->mercatorProjection(orv::Coord(0.f, 0.f, 0.f), orv::Coord(360.f, 360.f, 0.f), 0, 0);
  QVERIFY(centre == orv::Coord(180.f, 180.f, 0.f));
  const orv::Vector<float, 3> east =
      maps->mercatorProjection(orv::Vector<float, 3>(0.f, 0.f, 0.f), orv::Vector<float, 3>(360.f, 360.f, 0.f), 0, 90);
  QCOMPARE(east[0], 270.f);
}

void GoogleMapsTest::addressLiteralReachesThePageUnchanged_data() {
  QTest::addColumn<QString>("address");
  QTest::newRow("quotes") << "The \"Old\" Inn, 1 High St";
  QTest::newRow("script injection") << "\"); alert(1); (\"";
  // If only the quote were escaped, the backslash before it would pair with the added one, and the
  // quote would end the literal.
  QTest::newRow("backslash before a quote") << "a\\\"); document.title='x'; (\"";
  // Left as it is, the last backslash would escape the closing quote.
  QTest::newRow("trailing backslash") << "C:\\maps\\";
  QTest::newRow("line terminators") << QString("a\nb\r\nc") + QChar(0x2028) + "d" + QChar(0x2029) + "e";
  QTest::newRow("non-ASCII") << QString::fromUtf8("S\u00e3o Paulo, \u6771\u4eac, \u041c\u043e\u0441\u043a\u0432\u0430");
  QTest::newRow("closing script tag") << "</script><script>alert(1)</script>";
}

void GoogleMapsTest::addressLiteralReachesThePageUnchanged() {
  QFETCH(QString, address);
  // One of the addresses tries to set the title, so a changed title would show that part of an
  // address had run as code.
  const QString title = maps->page()->mainFrame()->title();
  const QVariant back =
      maps->page()->mainFrame()->evaluateJavaScript("(function(){ return " + orv::mappage::stringLiteral(address) + "; })()");
  QCOMPARE(back.toString(), address);
  QCOMPARE(maps->page()->mainFrame()->title(), title);
}

void GoogleMapsTest::geocodedPositionsAreThePublishedDecimals_data() {
  // The offline gazetteer publishes positions with four decimals; through the page's geocoder
  // and its replies they must arrive as exactly the double of that text.
  QTest::addColumn<QString>("address");
  QTest::addColumn<double>("latitude");
  QTest::addColumn<double>("longitude");
  QTest::newRow("Madrid") << "Madrid, Spain" << 40.4165 << -3.7026;
  QTest::newRow("Berlin") << "Berlin, Germany" << 52.5244 << 13.4105;
  QTest::newRow("south and east") << "Wellington, New Zealand" << -41.2866 << 174.7756;
  QTest::newRow("south and west") << "Buenos Aires, Argentina" << -34.6131 << -58.3772;
  QTest::newRow("near the antimeridian") << "Suva, Fiji" << -18.1416 << 178.4415;
}

void GoogleMapsTest::geocodedPositionsAreThePublishedDecimals() {
  QFETCH(QString, address);
  QFETCH(double, latitude);
  QFETCH(double, longitude);
  waitForMap(*maps);
  std::pair<double, double> p(0, 0);
  QCOMPARE(maps->getLatLngForAddress(address, p, true), std::string("OK"));
  // 17 significant digits tell any two doubles apart, so the message shows even a difference in
  // the last bit.
  const QString got = QString("%1, %2").arg(p.first, 0, 'g', 17).arg(p.second, 0, 'g', 17);
  // Compared with ==, because QCOMPARE accepts doubles that are merely close.
  QVERIFY2(p.first == latitude && p.second == longitude, qPrintable(got));
}

void GoogleMapsTest::aLateAnswerIsNotTakenForTheNextAddress() {
  waitForMap(*maps);
  // These settings are global to the process, so the delay has to be taken back before the test
  // ends.
  mapprovider::Settings& settings = mapprovider::Settings::global();
  // Both answers come 1.5 s late: the first request is given up on after 300 ms, and its answer
  // arrives while the second one waits for its own.
  QVERIFY(settings.delayGeocodeAnswers(1500, 2));
  const int limit = maps->geocodingReplyTimeout();
  maps->setGeocodingReplyTimeout(300);
  // Recognisable values, to show that a request given up on leaves its output pair untouched.
  std::pair<double, double> first(1, 2);
  const std::string firstStatus = maps->getLatLngForAddress("Berlin, Germany", first, true);
  // The usual limit returns before the second request, which has to outlast its own delay of 1.5
  // s.
  maps->setGeocodingReplyTimeout(limit);
  std::pair<double, double> second(1, 2);
  // Sent about 0.3 s after the first, this request is still waiting when Berlin's answer comes in
  // at about 1.5 s; its own follows at about 1.8 s.
  const std::string secondStatus = maps->getLatLngForAddress("Madrid, Spain", second, true);
  // Reset ahead of the checks, because a failing QCOMPARE returns at once and would leave the
  // delay on for later requests.
  settings.delayGeocodeAnswers(0, 0);
  QCOMPARE(firstStatus, std::string());
  QCOMPARE(first, std::make_pair(1.0, 2.0));
  QCOMPARE(secondStatus, std::string("OK"));
  QVERIFY2(second == std::make_pair(40.4165, -3.7026),
           qPrintable(QString("%1, %2").arg(second.first).arg(second.second)));
  // The abandoned request's answer has come and gone; the page still holds the second one's.
  QTest::qWait(200);
  QCOMPARE(maps->page()->mainFrame()->evaluateJavaScript("getGeocodingResultAddress(0)").toString(),
           QString("Madrid, Spain"));
}

QTEST_MAIN(GoogleMapsTest)
#include "GoogleMapsTest.moc"
