// The latitude <-> Mercator plane conversions and the globe angles.

#include <QtTest>
#include <cmath>
#include <limits>

#include "TestUtils.h"
#include "geoview/projection/mercator.h"

// Checks the two conversions between latitude and the Mercator plane against fixed values, against
// each other and at the poles, then the pair of angles derived from a longitude and latitude in
// radians. The plane conversions work on doubled degrees: the input is twice the latitude and the
// result twice the Mercator ordinate.
class MercatorTest : public QObject {
  Q_OBJECT
 private slots:
  void latitudeToMercator_data();
  void latitudeToMercator();
  void mercatorToLatitude_data();
  void mercatorToLatitude();
  void roundTrip();
  void poles();
  void getAngle_data();
  void getAngle();
};

void MercatorTest::latitudeToMercator_data() {
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("expected");
  QTest::newRow("equator") << 0.0 << 0.0;
  // ln(tan(67.5 degrees)) is 0.881374, which is 50.499 in degrees and 100.998 doubled.
  QTest::newRow("45 north") << 90.0 << 100.99797342105242;
  QTest::newRow("45 south") << -90.0 << -100.99797342105242;
  QTest::newRow("web map limit") << 2 * 85.0511287798066 << 360.0;
  // Twice ln(tan(pi/4 + lat/2)) in degrees, for a latitude that is not special.
  QTest::newRow("10 north") << 20.0 << 2 * std::log(std::tan(M_PI / 4 + 10 * M_PI / 360)) * 180 / M_PI;
}

void MercatorTest::latitudeToMercator() {
  QFETCH(double, x);
  QFETCH(double, expected);
  COMPARE_FUZZY(orv::latitudeToMercator(x), expected, 1e-9);
}

void MercatorTest::mercatorToLatitude_data() {
  QTest::addColumn<double>("y");
  QTest::addColumn<double>("expected");
  QTest::newRow("equator") << 0.0 << 0.0;
  QTest::newRow("top of the web map") << 360.0 << 170.1022575596132;
  QTest::newRow("bottom of the web map") << -360.0 << -170.1022575596132;
  QTest::newRow("45 north") << 100.99797342105242 << 90.0;
}

void MercatorTest::mercatorToLatitude() {
  QFETCH(double, y);
  QFETCH(double, expected);
  COMPARE_FUZZY(orv::mercatorToLatitude(y), expected, 1e-9);
}

void MercatorTest::roundTrip() {
  // Quarter degrees of latitude up to 89.5; the poles are left out because their ordinate is
  // infinite.
  for (double x = -179.0; x <= 179.0; x += 0.5) COMPARE_FUZZY(orv::mercatorToLatitude(orv::latitudeToMercator(x)), x, 1e-9);
}

void MercatorTest::poles() {
  // Compared exactly, since the difference of two infinities is NaN. The bare formula of the "10
  // north" row would give about 37.3 radians here, because tan(pi/2) is finite in floating point.
  QCOMPARE(orv::latitudeToMercator(180.0), std::numeric_limits<double>::infinity());
  QCOMPARE(orv::latitudeToMercator(-180.0), -std::numeric_limits<double>::infinity());
}

void MercatorTest::getAngle_data() {
  QTest::addColumn<float>("lng");
  QTest::addColumn<float>("lat");
  QTest::addColumn<float>("a");
  QTest::addColumn<float>("b");
  // Above pi, 2 pi is added, not subtracted.
  QTest::newRow("east of pi") << 4.f << 0.5f << 10.283185f << 1.0707964f;
  QTest::newRow("west") << -3.f << 0.f << -3.f << static_cast<float>(M_PI / 2);
  // The limit itself is not wrapped. The float nearest pi is slightly above the double M_PI, so a
  // comparison against the double would add 2 pi and fail this row.
  QTest::newRow("exactly pi") << static_cast<float>(M_PI) << 0.f << static_cast<float>(M_PI) << static_cast<float>(M_PI / 2);
  QTest::newRow("north pole") << 0.f << static_cast<float>(M_PI / 2) << 0.f << 0.f;
}

void MercatorTest::getAngle() {
  QFETCH(float, lng);
  QFETCH(float, lat);
  QFETCH(float, a);
  QFETCH(float, b);
  // No row expects -1, so an output left unwritten fails.
  float outA = -1, outB = -1;
  orv::getAngle(orv::Vector<float, 3>(lng, lat, 0.f), outA, outB);
  COMPARE_FUZZY(double(outA), double(a), 1e-6);
  COMPARE_FUZZY(double(outB), double(b), 1e-6);
}

QTEST_APPLESS_MAIN(MercatorTest)
#include "MercatorTest.moc"
