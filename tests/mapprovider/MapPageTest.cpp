// The map scripting API in a real QWebView page on the offline provider, driven with the
// statements the map page widget evaluates.

#include "MapPage.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

using mapprovider::Settings;

namespace {

// Web Mercator world pixels at a zoom.
QPointF worldPixel(double lat, double lng, int zoom) {
  // The world is a square of 256 pixels at zoom 0 and doubles with each level: 8192 pixels at zoom
  // 5. Longitude -180 gives x = 0, longitude 0 gives x = 4096, and the equator gives y = 4096,
  // since log(1) is 0. y grows to the south.
  const double w = 256.0 * std::pow(2.0, zoom);
  const double s = std::sin(lat * M_PI / 180);
  return QPointF((lng + 180) / 360 * w, (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * w);
}

// Seventeen significant digits bring a double back unchanged from its text. At zoom 20 one pixel
// is about 1.3e-6 degrees, so the default of six digits would shift a position by far more than
// the 1e-6 pixels the tests allow.
QString number(double v) { return QString::number(v, 'g', 17); }

// Share of pixels that differ clearly between two pictures of one size.
double changedShare(const QImage& a, const QImage& b) {
  // Every fourth pixel in both directions is sampled, 200 * 150 = 30000 of an 800 x 600 picture. b
  // is read at the coordinates of a, so it must be at least as large.
  int changed = 0, total = 0;
  for (int y = 0; y < a.height(); y += 4)
    for (int x = 0; x < a.width(); x += 4) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      // The three channel differences are added: 20 + 20 + 20 = 60 does not count as a change, 21
      // + 20 + 20 does.
      changed += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q)) > 60;
      ++total;
    }
  return double(changed) / total;
}

} // namespace

// The slots share one page and run in the order they are declared, so each leaves its zoom,
// centre, script variables and geocoder state to the next. A slot that depends on the view calls
// reset() first or relies on the one before having done so. Keep this in mind when moving or
// adding slots.
class MapPageTest : public QObject {
  Q_OBJECT
  Settings settings;
  // Owned by the test: made in initTestCase and deleted in cleanupTestCase, while the settings it
  // points to still exist.
  MapPage* page = nullptr;

  // Read from the page's element and not from the widget, so it tells the size the page has laid
  // out, which can lag behind a resize.
  double width() const { return page->eval(QStringLiteral("map.getDiv().clientWidth")).toDouble(); }
  double height() const { return page->eval(QStringLiteral("map.getDiv().clientHeight")).toDouble(); }
  // Gives (NaN, NaN) when the page's reply is no pair. Comparisons with NaN are false, so the
  // tolerance checks then fail and do not pass by accident.
  QPointF pixelOf(double lat, double lng) const {
    return page->pair(QStringLiteral("mapProjectionAccessor.getPixelPositionOnScreenForLatLng(%1, %2);")
                          .arg(number(lat), number(lng)));
  }
  // Puts back zoom, centre and map type as they are after opening. The widget's size is not
  // touched; a test that resizes the view has to restore it.
  void reset() {
    page->eval(QStringLiteral("map.setZoom(5); map.setCenter(new google.maps.LatLng(44.8084, -0.596805));"
                              "switchToRoadMapView();"));
  }
  // Waits until the type is set, at least one tile exists, none is still loading and all come from
  // that type's path. The count is needed because every() is true for an empty list, and the path
  // check because tiles of the previous type may still be in the page.
  bool tilesLoaded(const QString& type) const {
    return page->waitFor(QStringLiteral(
        "map.getMapTypeId() === '%1' && document.querySelectorAll('.leaflet-tile-container img').length > 0 &&"
        "document.querySelectorAll('.leaflet-tile-container img:not(.leaflet-tile-loaded)').length === 0 &&"
        "Array.prototype.every.call(document.querySelectorAll('.leaflet-tile-container img'),"
        "  function (img) { return img.src.indexOf('/maps/vt/%1/') >= 0; })").arg(type));
  }

private slots:
  void initTestCase() {
    page = new MapPage(&settings);
    // Also false when the window is not exposed in time.
    QVERIFY2(page->open(), "the API did not load within the 1500 ms the page gets");
  }
  void cleanupTestCase() { delete page; }

  // Before any request the geocoder reads as not done, with no status.
  void geocoderBeforeAnyRequest() {
    // Has to stay ahead of all slots that geocode, since the page keeps the outcome of its last
    // request.
    QCOMPARE(page->eval(QStringLiteral("geocodingDone()")).toBool(), false);
    // A script value of undefined arrives as an invalid QVariant. An empty text would be valid and
    // fail here.
    QVERIFY(!page->eval(QStringLiteral("getGeocodingStatus()")).isValid());
    QCOMPARE(page->eval(QStringLiteral("getGeocodingNumberOfResults()")).toInt(), 0);
  }

  void mapAsInitialised() {
    // The init call passes only a position, so zoom 5 and the road map are the page's own choice.
    QCOMPARE(page->eval(QStringLiteral("map.getZoom();")).toInt(), 5);
    // The number text is the shortest one: 44.8084000 in the init call reads back as 44.8084.
    QCOMPARE(page->eval(QStringLiteral("map.getCenter().toString();")).toString(), QStringLiteral("(44.8084, -0.596805)"));
    QCOMPARE(page->eval(QStringLiteral("map.getMapTypeId()")).toString(), QStringLiteral("roadmap"));
    // no controls at all
    QCOMPARE(page->eval(QStringLiteral("document.querySelectorAll('.leaflet-control').length")).toInt(), 0);
    // the map fills the page
    QCOMPARE(width(), double(page->view.width()));
    QCOMPARE(height(), double(page->view.height()));
  }

  // Each expression is wrapped in String(...), so the rows check the value and the exact text of
  // toString, which pair() relies on for reading positions.
  void valueTexts_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("text");
    QTest::newRow("position") << "new google.maps.LatLng(44.8084, -0.596805)" << "(44.8084, -0.596805)";
    QTest::newRow("south-east") << "new google.maps.LatLng(-33.8688, 151.209)" << "(-33.8688, 151.209)";
    // JavaScript writes numbers below 1e-6 with an exponent, so 0.00001 stays decimal and 1e-7
    // does not.
    QTest::newRow("default number text") << "new google.maps.LatLng(0.00001, 1e-7)" << "(0.00001, 1e-7)";
    QTest::newRow("latitude clamped") << "new google.maps.LatLng(100, 0)" << "(90, 0)";
    // Longitudes are brought into -180 to 180 by whole turns: 190 - 360 = -170. Latitudes are cut
    // off at the poles instead.
    QTest::newRow("longitude wrapped east") << "new google.maps.LatLng(0, 190)" << "(0, -170)";
    QTest::newRow("longitude wrapped west") << "new google.maps.LatLng(0, -190)" << "(0, 170)";
    // Both 180 and -180 are within range and keep their sign; neither is turned into the other.
    QTest::newRow("180 kept") << "new google.maps.LatLng(180, 180)" << "(90, 180)";
    QTest::newRow("-180 kept") << "new google.maps.LatLng(0, -180)" << "(0, -180)";
    // The third argument switches off the clamping of the latitude as well as the wrapping of the
    // longitude.
    QTest::newRow("no wrap") << "new google.maps.LatLng(100, 190, true)" << "(100, 190)";
    QTest::newRow("literal") << "new google.maps.LatLng({lat: 1.5, lng: 2})" << "(1.5, 2)";
    QTest::newRow("point") << "new google.maps.Point(512, 384.5)" << "(512, 384.5)";
    QTest::newRow("bounds") << "new google.maps.LatLngBounds(new google.maps.LatLng(1, 2), new google.maps.LatLng(3, 4))"
                            << "((1, 2), (3, 4))";
    // Empty bounds have their south, 1, above their north, -1. A west above the east alone does
    // not mean empty; it means bounds across the 180th meridian.
    QTest::newRow("empty bounds") << "new google.maps.LatLngBounds()" << "((1, 180), (-1, -180))";
    QTest::newRow("extended bounds")
        << "new google.maps.LatLngBounds().extend(new google.maps.LatLng(10, 20)).extend(new google.maps.LatLng(-5, 40))"
        << "((-5, 20), (10, 40))";
    // The result spans 340 degrees through longitude 0, although the way across the 180th meridian
    // would be only 20.
    QTest::newRow("extended without crossing 180")
        << "new google.maps.LatLngBounds().extend(new google.maps.LatLng(0, -170)).extend(new google.maps.LatLng(0, 170))"
        << "((0, -170), (0, 170))";
    QTest::newRow("bounds centre") << "new google.maps.LatLngBounds(new google.maps.LatLng(0, 0), new google.maps.LatLng(10, 20)).getCenter()"
                                   << "(5, 10)";
    // With the west at 170 and the east at -170 + 360 = 190, the middle is 180 and not 0.
    QTest::newRow("centre across 180")
        << "new google.maps.LatLngBounds(new google.maps.LatLng(0, 170), new google.maps.LatLng(10, -170)).getCenter()"
        << "(5, 180)";
    QTest::newRow("map type id") << "google.maps.MapTypeId.ROADMAP + google.maps.MapTypeId.SATELLITE + "
                                    "google.maps.MapTypeId.HYBRID + google.maps.MapTypeId.TERRAIN"
                                 << "roadmapsatellitehybridterrain";
    QTest::newRow("statuses") << "['OK', 'ZERO_RESULTS', 'OVER_QUERY_LIMIT', 'REQUEST_DENIED', 'INVALID_REQUEST',"
                                 " 'UNKNOWN_ERROR', 'ERROR'].every(function (s) { return google.maps.GeocoderStatus[s] === s; })"
                              << "true";
  }
  void valueTexts() {
    QFETCH(QString, expression);
    QFETCH(QString, text);
    QCOMPARE(page->eval(QStringLiteral("String(%1)").arg(expression)).toString(), text);
  }

  void boundsQueries_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("expected");
    const QString europe = QStringLiteral(
        "new google.maps.LatLngBounds(new google.maps.LatLng(35, -10), new google.maps.LatLng(60, 30))");
    // The west, 170, is greater than the east, -160, so these bounds run 30 degrees eastwards
    // across the 180th meridian.
    const QString pacific = QStringLiteral(
        "new google.maps.LatLngBounds(new google.maps.LatLng(-20, 170), new google.maps.LatLng(10, -160))");
    QTest::newRow("inside") << europe + ".contains(new google.maps.LatLng(48.85, 2.35))" << true;
    QTest::newRow("on the edge") << europe + ".contains(new google.maps.LatLng(35, -10))" << true;
    QTest::newRow("east of it") << europe + ".contains(new google.maps.LatLng(48.85, 31))" << false;
    QTest::newRow("across 180, west part") << pacific + ".contains(new google.maps.LatLng(0, 175))" << true;
    QTest::newRow("across 180, east part") << pacific + ".contains(new google.maps.LatLng(0, -170))" << true;
    QTest::newRow("across 180, outside") << pacific + ".contains(new google.maps.LatLng(0, 0))" << false;
    QTest::newRow("empty") << "new google.maps.LatLngBounds().isEmpty()" << true;
    // The point is the very south-west corner the empty bounds print, so a plain comparison with
    // that corner would not be enough to reject it.
    QTest::newRow("empty contains nothing") << "new google.maps.LatLngBounds().contains(new google.maps.LatLng(1, 180))"
                                            << false;
    QTest::newRow("not empty") << europe + ".isEmpty()" << false;
  }
  void boundsQueries() {
    QFETCH(QString, expression);
    QFETCH(bool, expected);
    const QVariant v = page->eval(expression);
    // An expression that yields undefined converts to false, which would let the rows expecting
    // false pass; the validity check stops that.
    QVERIFY(v.isValid());
    QCOMPARE(v.toBool(), expected);
  }

  // The map page widget fits the map with mapBounds = [], two pushes and setMapBounds.
  void fitBoundsShowsTheBounds_data() {
    QTest::addColumn<double>("south");
    QTest::addColumn<double>("west");
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("east");
    QTest::newRow("western Europe") << 35.0 << -10.0 << 60.0 << 30.0;
    QTest::newRow("a few streets") << 48.85 << 2.34 << 48.86 << 2.36;
    // Both corners are the same point, so it fits at any zoom and only the top level, 20, ends the
    // search.
    QTest::newRow("one place") << 48.8566 << 2.3522 << 48.8566 << 2.3522;
    QTest::newRow("Australia") << -44.0 << 112.0 << -10.0 << 154.0;
    QTest::newRow("almost the world") << -75.0 << -179.0 << 75.0 << 179.0;
    // Here the height is the limit: about 447 pixels at zoom 2, but 895 at zoom 3, which is more
    // than 600.
    QTest::newRow("tall and thin") << -50.0 << 10.0 << 70.0 << 11.0;
  }
  void fitBoundsShowsTheBounds() {
    QFETCH(double, south);
    QFETCH(double, west);
    QFETCH(double, north);
    QFETCH(double, east);
    reset();
    page->eval(QStringLiteral("mapBounds = [];"));
    // The south-west corner goes in first, then the north-east one.
    page->eval(QStringLiteral("mapBounds.push(new google.maps.LatLng(%1, %2));").arg(number(south), number(west)));
    page->eval(QStringLiteral("mapBounds.push(new google.maps.LatLng(%1, %2));").arg(number(north), number(east)));
    page->eval(QStringLiteral("setMapBounds(mapBounds);"));
    const int zoom = page->eval(QStringLiteral("map.getZoom();")).toInt();
    // A position prints its latitude first, so in these points x is the latitude and y the
    // longitude. In the results of pixelOf and worldPixel x is horizontal.
    const QPointF sw = page->pair(QStringLiteral("map.getBounds().getSouthWest().toString();"));
    const QPointF ne = page->pair(QStringLiteral("map.getBounds().getNorthEast().toString();"));
    // what is shown holds the bounds
    QVERIFY2(sw.x() <= south + 1e-9 && sw.y() <= west + 1e-9, qPrintable(QStringLiteral("south-west %1, %2").arg(sw.x()).arg(sw.y())));
    QVERIFY2(ne.x() >= north - 1e-9 && ne.y() >= east - 1e-9, qPrintable(QStringLiteral("north-east %1, %2").arg(ne.x()).arg(ne.y())));
    // at the largest zoom at which it does
    const QPointF a = worldPixel(north, west, zoom + 1), b = worldPixel(south, east, zoom + 1);
    // 20 is the highest zoom the map takes, so there is no larger one to rule out.
    if (zoom < 20)
      QVERIFY2(b.x() - a.x() > width() || b.y() - a.y() > height(), qPrintable(QStringLiteral("zoom %1 is not the largest").arg(zoom)));
    // centred on them
    const QPointF p = pixelOf(north, west), q = pixelOf(south, east);
    // The middle is taken in pixels and not in degrees, because Web Mercator stretches latitudes
    // towards the poles: the pixel midpoint is not at the mean latitude.
    QVERIFY(qAbs(p.x() + q.x() - width()) < 1e-6);
    QVERIFY(qAbs(p.y() + q.y() - height()) < 1e-6);
  }

  void projectionRoundTrip_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPointF>("pixel");
    QTest::newRow("z5 corner") << 5 << QPointF(0, 0);
    QTest::newRow("z5 inside") << 5 << QPointF(123, 456);
    // At zoom 0 the world is only 256 pixels wide inside an 800 pixel view. This pixel is 10 from
    // the middle, so it lies within the single world around the centre.
    QTest::newRow("z0 whole world") << 0 << QPointF(410, 290);
    QTest::newRow("z12 far corner") << 12 << QPointF(800, 600);
    QTest::newRow("z20") << 20 << QPointF(17, 599);
  }
  void projectionRoundTrip() {
    QFETCH(int, zoom);
    QFETCH(QPointF, pixel);
    reset();
    page->eval(QStringLiteral("map.setZoom(%1);").arg(zoom));
    // The position is sent back with all its digits below; rounding it would show up as a pixel
    // error at high zooms.
    const QPointF position = page->pair(QStringLiteral("mapProjectionAccessor.getLatLngForPixelPosition(%1, %2);")
                                            .arg(number(pixel.x()), number(pixel.y())));
    const QPointF back = pixelOf(position.x(), position.y());
    QVERIFY2(qAbs(back.x() - pixel.x()) < 1e-6 && qAbs(back.y() - pixel.y()) < 1e-6,
             qPrintable(QStringLiteral("(%1, %2) came back as (%3, %4)").arg(pixel.x()).arg(pixel.y()).arg(back.x()).arg(back.y())));
    // the centre lies at the middle of the element
    const QPointF centre = page->pair(QStringLiteral("map.getCenter().toString();"));
    const QPointF middle = pixelOf(centre.x(), centre.y());
    QVERIFY(qAbs(middle.x() - width() / 2) < 1e-6 && qAbs(middle.y() - height() / 2) < 1e-6);
    // and one pixel is what Web Mercator says at this zoom
    const QPointF d = worldPixel(position.x(), position.y(), zoom) - worldPixel(centre.x(), centre.y(), zoom);
    QVERIFY(qAbs(d.x() - (pixel.x() - width() / 2)) < 1e-6 && qAbs(d.y() - (pixel.y() - height() / 2)) < 1e-6);
  }

  void worldWidth_data() {
    QTest::addColumn<int>("zoom");
    for (int z : {0, 1, 5, 12, 20})
      QTest::newRow(qPrintable(QStringLiteral("zoom %1").arg(z))) << z;
  }
  void worldWidth() {
    QFETCH(int, zoom);
    // No reset is needed, since the width depends on the zoom alone: 256 * 32 = 8192 at zoom 5.
    page->eval(QStringLiteral("map.setZoom(%1);").arg(zoom));
    QCOMPARE(page->eval(QStringLiteral("mapProjectionAccessor.getProjection().getWorldWidth();")).toDouble(),
             256.0 * std::pow(2.0, zoom));
  }

  void zoomLevels_data() {
    // The level is script text inserted as it is, which lets a row pass a string as well as a
    // number.
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("zoom");
    QTest::newRow("inside") << "7" << 7;
    QTest::newRow("above the top") << "25" << 20;
    QTest::newRow("below the bottom") << "-3" << 0;
    QTest::newRow("fraction rounded") << "6.6" << 7;
    // The call is ignored, so the zoom stays at the 5 that reset() has set.
    QTest::newRow("not a number") << "'x'" << 5;
  }
  void zoomLevels() {
    QFETCH(QString, level);
    QFETCH(int, zoom);
    reset();
    page->eval(QStringLiteral("map.setZoom(%1);").arg(level));
    QCOMPARE(page->eval(QStringLiteral("map.getZoom();")).toInt(), zoom);
  }

  void panByMovesTheCentre_data() {
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("drag from (100, 100) to (130, 90)") << -30 << 10;
    QTest::newRow("right and down") << 200 << 150;
    // 2000 pixels are less than half of the 8192 pixel world at zoom 5, so the old centre is still
    // nearest on the side it was left on.
    QTest::newRow("more than the view") << -2000 << 900;
    QTest::newRow("nothing") << 0 << 0;
  }
  void panByMovesTheCentre() {
    QFETCH(int, dx);
    QFETCH(int, dy);
    reset();
    const QPointF before = page->pair(QStringLiteral("map.getCenter().toString();"));
    page->eval(QStringLiteral("map.panBy(%1, %2);").arg(dx).arg(dy));
    // the old centre now lies dx, dy pixels away from the middle, the other way
    const QPointF old = pixelOf(before.x(), before.y());
    // Moving the view one way moves the content the other way. For (-30, 10) in an 800 x 600 view
    // the old centre goes from (400, 300) to (430, 290), just as if dragged by 30 and -10.
    QVERIFY2(qAbs(old.x() - (width() / 2 - dx)) < 1e-6 && qAbs(old.y() - (height() / 2 - dy)) < 1e-6,
             qPrintable(QStringLiteral("old centre at (%1, %2)").arg(old.x()).arg(old.y())));
    const QPointF after = page->pair(QStringLiteral("map.getCenter().toString();"));
    // The centre must change exactly when there is something to pan by.
    QCOMPARE(after == before, dx == 0 && dy == 0);
  }

  // What the map shows when it spans the 180th meridian: the west edge east of the east edge.
  void boundsAcross180() {
    page->eval(QStringLiteral("map.setZoom(4); map.setCenter(new google.maps.LatLng(0, 179));"));
    const QPointF sw = page->pair(QStringLiteral("map.getBounds().getSouthWest().toString();"));
    const QPointF ne = page->pair(QStringLiteral("map.getBounds().getNorthEast().toString();"));
    // At zoom 4 the world is 256 * 16 = 4096 pixels wide, so 400 pixels are 35.15625 degrees. The
    // west edge is then 143.84375, and the east edge 214.15625 - 360 = -145.84375.
    const double half = width() / 2 / (256 * 16) * 360;  // degrees from the centre to the side
    QVERIFY(qAbs(sw.y() - (179 - half)) < 1e-9);
    QVERIFY(qAbs(ne.y() - (179 + half - 360)) < 1e-9);
    QVERIFY(page->eval(QStringLiteral("map.getBounds().contains(new google.maps.LatLng(0, -175))")).toBool());
    QVERIFY(!page->eval(QStringLiteral("map.getBounds().contains(new google.maps.LatLng(0, 0))")).toBool());
    // wider than the world: all longitudes
    page->eval(QStringLiteral("map.setZoom(1);"));
    // At zoom 1 the world is 512 pixels wide, less than the 800 of the view.
    QCOMPARE(page->eval(QStringLiteral("map.getBounds().toSpan().lng()")).toDouble(), 360.0);
    reset();
  }

  // onAdd and draw run from the event loop; the projection answers from setMap on.
  void overlayLifecycle() {
    page->eval(QStringLiteral(
        "var calls = []; function Probe() {} Probe.prototype = new google.maps.OverlayView();"
        "Probe.prototype.onAdd = function () { calls.push('onAdd'); };"
        "Probe.prototype.draw = function () { calls.push('draw'); };"
        "Probe.prototype.onRemove = function () { calls.push('onRemove'); };"
        "var probe = new Probe(); probe.setMap(map);"));
    // No events are processed between the two statements, so an onAdd or draw called from within
    // setMap would show here.
    QCOMPARE(page->eval(QStringLiteral("calls.join(' ')")).toString(), QString());
    // 256 * 32 is the world at zoom 5, which the reset() at the end of the previous slot has left.
    QCOMPARE(page->eval(QStringLiteral("probe.getProjection().getWorldWidth()")).toDouble(), 256.0 * 32);
    QVERIFY(page->waitFor(QStringLiteral("calls.join(' ') === 'onAdd draw'")));
    QCOMPARE(page->eval(QStringLiteral("probe.getMap() === map")).toBool(), true);
    page->eval(QStringLiteral("map.setZoom(6); map.panBy(10, 0);"));
    // The zoom and the pan each add one draw before their statement returns; unlike the first
    // draw, these do not wait for the event loop.
    QCOMPARE(page->eval(QStringLiteral("calls.join(' ')")).toString(), QStringLiteral("onAdd draw draw draw"));
    // overlay panes move with the map: div pixels stay put when the map pans
    const QString divPixel = QStringLiteral("probe.getProjection().fromLatLngToDivPixel(new google.maps.LatLng(45, 1)).toString()");
    const QPointF before = page->pair(divPixel);
    page->eval(QStringLiteral("map.panBy(-40, 25);"));
    const QPointF after = page->pair(divPixel);
    QVERIFY(qAbs(before.x() - after.x()) < 1e-6 && qAbs(before.y() - after.y()) < 1e-6);
    page->eval(QStringLiteral("probe.setMap(null);"));
    // onRemove runs inside setMap(null), so it can be read without waiting.
    QCOMPARE(page->eval(QStringLiteral("calls[calls.length - 1]")).toString(), QStringLiteral("onRemove"));
    QCOMPARE(page->eval(QStringLiteral("probe.getProjection() === null && probe.getMap() === null")).toBool(), true);
    reset();
  }

  // The controls a map shows for its options, on a second map in the page.
  void controls_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("controls");
    QTest::addColumn<int>("dropDowns");
    // The drop-down style has no effect while the type control itself is off.
    QTest::newRow("as the map page asks: none") << "{mapTypeControl: false, disableDefaultUI: true, "
                                                   "mapTypeControlOptions: {style: google.maps.MapTypeControlStyle.DROPDOWN_MENU}}"
                                                << 0 << 0;
    QTest::newRow("default interface") << "{}" << 2 << 0;
    // An explicit mapTypeControl: true wins over disableDefaultUI, and the drop-down style makes
    // it a select element.
    QTest::newRow("no interface but the type list")
        << "{disableDefaultUI: true, mapTypeControl: true, "
           "mapTypeControlOptions: {style: google.maps.MapTypeControlStyle.DROPDOWN_MENU}}"
        << 1 << 1;
    QTest::newRow("default interface without the type chooser") << "{mapTypeControl: false}" << 1 << 0;
  }
  void controls() {
    QFETCH(QString, options);
    QFETCH(int, controls);
    QFETCH(int, dropDowns);
    // Zoom and centre are added after the row's options are inserted, so the rows hold only what
    // concerns the controls.
    page->eval(QStringLiteral(
        "var box = document.createElement('div'); box.id = 'second';"
        "box.style.cssText = 'position:absolute; left:0; top:0; width:300px; height:200px';"
        "document.body.appendChild(box);"
        "var options = %1; options.zoom = 3; options.center = new google.maps.LatLng(0, 0);"
        "var second = new google.maps.Map(box, options);").arg(options));
    QCOMPARE(page->eval(QStringLiteral("box.querySelectorAll('.leaflet-control').length")).toInt(), controls);
    QCOMPARE(page->eval(QStringLiteral("box.querySelectorAll('select').length")).toInt(), dropDowns);
    if (dropDowns) {
      // Setting the value from a script fires no change event, so the test sends the one a user's
      // choice would cause.
      page->eval(QStringLiteral("var list = box.querySelector('select'); list.value = 'terrain';"
                                "list.dispatchEvent(new Event('change'));"));
      QCOMPARE(page->eval(QStringLiteral("second.getMapTypeId()")).toString(), QStringLiteral("terrain"));
    }
    QCOMPARE(page->eval(QStringLiteral("second.getDiv() === box")).toBool(), true);
    // The box covers part of the page's map and its tiles are in the same document. Left there, it
    // would disturb tilesLoaded, which looks at all tile images, and the pictures compared later.
    page->eval(QStringLiteral("document.body.removeChild(box);"));
    // the page's own map is untouched
    QCOMPARE(page->eval(QStringLiteral("document.getElementById('map_canvas').querySelectorAll('.leaflet-control').length")).toInt(), 0);
  }

  void followsItsSize() {
    reset();
    const QPointF centre = page->pair(QStringLiteral("map.getCenter().toString();"));
    const double westBefore = page->pair(QStringLiteral("map.getBounds().getSouthWest().toString();")).y();
    page->view.resize(500, 400);
    // The new size reaches the page through the event loop, so the width is polled; the checks
    // after it need the finished layout.
    QTRY_COMPARE(width(), 500.0);
    QCOMPARE(height(), 400.0);
    QCOMPARE(page->pair(QStringLiteral("map.getCenter().toString();")), centre);
    const QPointF middle = pixelOf(centre.x(), centre.y());
    QVERIFY(qAbs(middle.x() - 250) < 1e-6 && qAbs(middle.y() - 200) < 1e-6);
    // With the same centre and zoom, a narrower view ends closer to the centre: 400 pixels at zoom
    // 5 are about 17.6 degrees, 250 are about 11, so the west edge moves from about -18.2 to
    // -11.6.
    QVERIFY(page->pair(QStringLiteral("map.getBounds().getSouthWest().toString();")).y() > westBefore);
    // Later slots use pixel positions of an 800 x 600 view, and reset() does not restore the size.
    page->view.resize(800, 600);
    QTRY_COMPARE(width(), 800.0);
  }

  void mapTypesChangeTheTiles() {
    reset();
    QVERIFY(tilesLoaded(QStringLiteral("roadmap")));
    QImage previous = page->view.grab().toImage();
    // Each view is compared with the one before it, so neighbours must differ. The list starts
    // from the road map and ends with it, which leaves the page as it was.
    const char* switches[][2] = {{"switchToSatelliteView()", "satellite"}, {"switchToTerrainView()", "terrain"},
                                 {"switchToHybridView()", "hybrid"}, {"switchToRoadMapView()", "roadmap"}};
    for (const auto& s : switches) {
      const QString type = QString::fromLatin1(s[1]);
      page->eval(QString::fromLatin1(s[0]));
      QVERIFY2(tilesLoaded(type), s[1]);
      bool asked = false;
      // requested is never emptied, so tiles fetched earlier in the run count too. The 5 in the
      // path is the zoom set by reset().
      for (const QString& url : page->requested)
        asked = asked || url.contains(QStringLiteral("/maps/vt/%1/5/").arg(type));
      QVERIFY2(asked, s[1]);
      // Loaded tiles still have to be painted before the picture is taken.
      QTest::qWait(50);
      const QImage shown = page->view.grab().toImage();
      // More than a fifth of the samples must differ, over 6000 of the 30000 in an 800 x 600 view.
      QVERIFY2(changedShare(previous, shown) > 0.2, s[1]);
      previous = shown;
    }
  }

  void dragAndWheelInThePage() {
    reset();
    const QPointF centre = page->pair(QStringLiteral("map.getCenter().toString();"));
    QWidget* target = &page->view;
    // A move event names no button as its cause but lists the left one as held; press and release
    // name the left button. The short wait after each event lets the page act on it before the
    // next.
    auto send = [target](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
      QMouseEvent e(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
      QApplication::sendEvent(target, &e);
      QTest::qWait(20);
    };
    // The press is on the middle of the view, where the centre lies, so after the drag the old
    // centre has to be under the pointer's last position, (430, 290).
    send(QEvent::MouseButtonPress, QPoint(400, 300), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(410, 297), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(420, 293), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(430, 290), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(430, 290), Qt::NoButton);
    // the content followed the pointer
    const QPointF moved = pixelOf(centre.x(), centre.y());
    QVERIFY2(qAbs(moved.x() - 430) < 1 && qAbs(moved.y() - 290) < 1,
             qPrintable(QStringLiteral("the old centre is at (%1, %2)").arg(moved.x()).arg(moved.y())));

    // An angle of 120 is one notch of an ordinary wheel, turned away from the user, which zooms in
    // by one level, from 5 to 6.
    QWheelEvent wheel(QPointF(400, 300), QPointF(target->mapToGlobal(QPoint(400, 300))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    QTRY_COMPARE(page->eval(QStringLiteral("map.getZoom();")).toInt(), 6);
  }

  void geocoding_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("status");
    // Further results may follow the ones listed; an empty list means there must be none.
    QTest::addColumn<QStringList>("addresses");  // the first results, in order
    QTest::newRow("one result") << "Paris, France" << "OK" << QStringList{"Paris, France"};
    QTest::newRow("several, most populous first")
        << "Paris" << "OK" << QStringList{"Paris, France", "Paris, Texas, United States", "Paris, Canada"};
    QTest::newRow("none") << "Qwxzvbnm" << "ZERO_RESULTS" << QStringList();
    QTest::newRow("empty") << "" << "INVALID_REQUEST" << QStringList();
    // The address holds quotes, a backslash and a real line break. They would end or break the
    // script's string literal if geocode() did not escape them.
    QTest::newRow("quote, backslash and line break reach it") << "\"Lyon\"\\\n France" << "OK" << QStringList{"Lyon, France"};
    // 0xD800 is the first half of a surrogate pair, and the P after it cannot be the second half.
    QTest::newRow("not valid UTF-16") << QString(QChar(0xd800)) + QStringLiteral("Paris") << "INVALID_REQUEST" << QStringList();
  }
  void geocoding() {
    QFETCH(QString, address);
    QFETCH(QString, status);
    QFETCH(QStringList, addresses);
    // Has to come first: the result functions below read what the last finished request left in
    // the page.
    QCOMPARE(page->geocode(address), status);
    const int count = page->eval(QStringLiteral("getGeocodingNumberOfResults()")).toInt();
    QVERIFY(count >= addresses.size());
    if (addresses.isEmpty())
      QCOMPARE(count, 0);
    for (int i = 0; i < addresses.size(); ++i)
      QCOMPARE(page->eval(QStringLiteral("getGeocodingResultAddress(%1)").arg(i)).toString(), addresses[i]);
    // QtWebKit gives null as a null (but valid) QString, undefined as an invalid QVariant
    const QVariant first = page->eval(QStringLiteral("getGeocodingResultLatLng(0)"));
    QCOMPARE(first.isNull(), addresses.isEmpty());
    // The position is checked for the rows that find this place first, to within 0.05 degrees.
    if (addresses.value(0) == QLatin1String("Paris, France")) {
      const QPointF p = page->pair(QStringLiteral("getGeocodingResultLatLng(0)"));
      QVERIFY(qAbs(p.x() - 48.85) < 0.05 && qAbs(p.y() - 2.35) < 0.05);
    }
  }

  // The callback runs from the event loop, never inside the call that starts the request.
  void geocoderCallbackArrivesLater() {
    // The value of the statement is that of its last expression. The geocoder was done after the
    // previous slot, so false shows that codeAddress clears that state at once.
    QCOMPARE(page->eval(QStringLiteral("codeAddress('Lyon'); geocodingDone()")).toBool(), false);
    QCOMPARE(page->eval(QStringLiteral("geocodingDone()")).toBool(), false);
    QVERIFY(page->waitFor(QStringLiteral("geocodingDone()")));
    QCOMPARE(page->eval(QStringLiteral("getGeocodingStatus()")).toString(), QStringLiteral("OK"));
  }

  void rateLimitedRun() {
    // All four requests have to fall within one second: the first two use up the limit and the
    // other two are refused.
    settings.setRateLimitPerSecond(2);
    QStringList statuses;
    for (int i = 0; i < 4; ++i)
      statuses << page->geocode(QStringLiteral("Berlin"));
    QCOMPARE(statuses, (QStringList{"OK", "OK", "OVER_QUERY_LIMIT", "OVER_QUERY_LIMIT"}));
    QCOMPARE(page->eval(QStringLiteral("getGeocodingNumberOfResults()")).toInt(), 0);
    // a refused request leaves no result behind
    QVERIFY(page->eval(QStringLiteral("getGeocodingResultLatLng(0)")).isNull());
    // Longer than the one second the limit counts over, so requests are accepted again.
    QTest::qWait(1100);
    QCOMPARE(page->geocode(QStringLiteral("Berlin")), QStringLiteral("OK"));
    // The next slot sends four requests in a row and expects none of them to be limited.
    settings.setRateLimitPerSecond(0);
  }

  void forcedStatuses() {
    // The count says how many coming requests get the status: two are denied and the third is
    // answered normally.
    QVERIFY(settings.forceStatus(QStringLiteral("REQUEST_DENIED"), 2));
    QCOMPARE(page->geocode(QStringLiteral("Rome")), QStringLiteral("REQUEST_DENIED"));
    QCOMPARE(page->geocode(QStringLiteral("Rome")), QStringLiteral("REQUEST_DENIED"));
    QCOMPARE(page->geocode(QStringLiteral("Rome")), QStringLiteral("OK"));
    // a status the page knows no name for: done, but no status text
    QVERIFY(settings.forceStatus(QStringLiteral("NOT_A_STATUS"), 1));
    // geocode() gives "(no callback)" when the wait runs out, so an empty text proves that the
    // callback did come.
    QCOMPARE(page->geocode(QStringLiteral("Rome")), QString());
    QCOMPARE(page->eval(QStringLiteral("geocodingDone()")).toBool(), true);
  }

  void otherHostsRefused() {
    // The spy records only signals sent after it is made, so it must exist before the page asks
    // for the image.
    QSignalSpy refused(page->manager, &mapprovider::NetworkAccessManager::refused);
    page->eval(QStringLiteral("var probe = new Image(); probe.src = 'https://tile.example.org/1/0/0.png';"));
    QTRY_COMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toUrl().host(), QStringLiteral("tile.example.org"));
  }
};

// The tests show widgets, so the main function made here has to create a QApplication. The moc
// file included after it holds the meta-object through which Qt Test finds the private slots.
QTEST_MAIN(MapPageTest)
#include "MapPageTest.moc"
