// The box of the Mercator plane that a web map page shows, from the page's scale and centre.

#include <QtTest>
#include <cmath>

#include "TestUtils.h"
#include "geoview/projection/mercator.h"
#include "geoview/projection/webMapViewBox.h"

namespace {

// Web Mercator pixels per plane unit at a zoom: the world is 256 * 2^zoom pixels and 720 units wide.
double pixelsPerUnit(int zoom) { return 256.0 * std::pow(2.0, zoom) / 720.0; }

}  // namespace

class WebMapViewBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void box_data();
  void box();
  void noMapNoBox_data();
  void noMapNoBox();
};

void WebMapViewBoxTest::box_data() {
  QTest::addColumn<double>("d");  // pixel width of 180 degrees of longitude
  QTest::addColumn<double>("latitude");
  QTest::addColumn<double>("longitude");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<double>("boxWidth");
  QTest::addColumn<double>("boxHeight");
  QTest::addColumn<double>("centreX");
  QTest::addColumn<double>("centreY");

  // D = W / 2: the page shows the whole world across; the box spans 360 units around the centre.
  QTest::newRow("whole world across") << 400.0 << 0.0 << 0.0 << 800 << 600 << 360.0 << 540.0 << 0.0 << 0.0;
  const double d3 = 1024.0, y = orv::latitudeToMercator(2 * 48.8566);
  QTest::newRow("zoom 3 over Paris") << d3 << 48.8566 << 2.3522 << 800 << 600 << 180.0 * 800 / d3 << 360.0 * 600 / d3
                                     << 2 * 2.3522 << y;
  // The world (512 pixels high at zoom 1) is shorter than the view: the height still comes from
  // the view at the page's scale, not from the corners' latitudes.
  QTest::newRow("zoom 1 in a tall window") << 256.0 << 10.0 << 20.0 << 400 << 1800 << 180.0 * 400 / 256 << 360.0 * 1800 / 256
                                           << 40.0 << orv::latitudeToMercator(20.0);
  // Odd sizes: the centre was read half a pixel left of and above the middle of the view.
  const double k = pixelsPerUnit(6);
  QTest::newRow("odd sizes") << 8192.0 << -33.8688 << 151.209 << 801 << 599 << 180.0 * 801 / 8192 << 360.0 * 599 / 8192
                             << 2 * 151.209 + 0.5 / k << orv::latitudeToMercator(2 * -33.8688) - 0.5 / k;
}

void WebMapViewBoxTest::box() {
  QFETCH(double, d);
  QFETCH(double, latitude);
  QFETCH(double, longitude);
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(double, boxWidth);
  QFETCH(double, boxHeight);
  QFETCH(double, centreX);
  QFETCH(double, centreY);
  const orv::BoundingBox box = orv::webMapViewBox(d, {latitude, longitude}, width, height);
  QVERIFY(box.isValid());
  COMPARE_FUZZY(double(box.width()), boxWidth, 1e-3);
  COMPARE_FUZZY(double(box.height()), boxHeight, 1e-3);
  COMPARE_FUZZY(double(box.center()[0]), centreX, 1e-4);
  COMPARE_FUZZY(double(box.center()[1]), centreY, 1e-4);
  QCOMPARE(box[0][2], 0.f);
  QCOMPARE(box[1][2], 0.f);
  // The height is the view's at the page's scale (D / 360 pixels per unit).
  COMPARE_FUZZY(box.height() * d / 360.0, double(height), 1e-3);
}

void WebMapViewBoxTest::noMapNoBox_data() {
  QTest::addColumn<double>("d");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  // A page without a map answers zeros.
  QTest::newRow("no scale") << 0.0 << 800 << 600;
  QTest::newRow("negative scale") << -12.0 << 800 << 600;
  QTest::newRow("not a number") << std::nan("") << 800 << 600;
  QTest::newRow("empty view") << 400.0 << 0 << 600;
}

void WebMapViewBoxTest::noMapNoBox() {
  QFETCH(double, d);
  QFETCH(int, width);
  QFETCH(int, height);
  QVERIFY(!orv::webMapViewBox(d, {0.0, 0.0}, width, height).isValid());
}

QTEST_APPLESS_MAIN(WebMapViewBoxTest)
#include "WebMapViewBoxTest.moc"
