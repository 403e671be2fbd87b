// Points on the globe from latitudes and longitudes.

#include <QtTest>
#include <cmath>

#include "TestUtils.h"
#include "geoview/projection/globe.h"

// Checks the conversion of a latitude and longitude in degrees to a point on a sphere centred on
// the origin. A table of places covers the axes, the poles and one place off the axes; a grid then
// holds the variant taking radians to the one taking degrees. The declaration lets Coord travel in
// a QVariant, which the "expected" column and its QFETCH need.
Q_DECLARE_METATYPE(orv::Coord)

class GlobeTest : public QObject {
  Q_OBJECT
 private slots:
  void globePosition_data();
  void globePosition();
  void radiansAgreeWithDegrees();
};

void GlobeTest::globePosition_data() {
  QTest::addColumn<double>("latitude");
  QTest::addColumn<double>("longitude");
  QTest::addColumn<float>("radius");
  QTest::addColumn<orv::Coord>("expected");
  QTest::newRow("0 N 0 E faces +x") << 0.0 << 0.0 << 50.f << orv::Coord(50.f, 0.f, 0.f);
  QTest::newRow("0 N 90 E faces +y") << 0.0 << 90.0 << 50.f << orv::Coord(0.f, 50.f, 0.f);
  QTest::newRow("0 N 180 E faces -x") << 0.0 << 180.0 << 50.f << orv::Coord(-50.f, 0.f, 0.f);
  QTest::newRow("0 N 90 W faces -y") << 0.0 << -90.0 << 50.f << orv::Coord(0.f, -50.f, 0.f);
  QTest::newRow("north pole is +z") << 90.0 << 0.0 << 50.f << orv::Coord(0.f, 0.f, 50.f);
  // The cosine of the latitude is 0 at a pole, so the longitude of 45 must have no effect.
  QTest::newRow("south pole is -z") << -90.0 << 45.0 << 50.f << orv::Coord(0.f, 0.f, -50.f);
  // A longitude beyond 180 has 2 pi added: the same point as 170 W.
  QTest::newRow("190 E is 170 W") << 0.0 << 190.0 << 50.f
                                  << orv::Coord(float(50 * std::cos(-170 * M_PI / 180)), float(50 * std::sin(-170 * M_PI / 180)), 0.f);
  // Off the axes both angles count: x = r cos(lat) cos(lng), y = r cos(lat) sin(lng), z = r
  // sin(lat).
  const double lat = 30.0444 * M_PI / 180, lng = 31.2357 * M_PI / 180;
  QTest::newRow("Cairo on the arc radius") << 30.0444 << 31.2357 << 75.f
                                           << orv::Coord(float(75 * std::cos(lat) * std::cos(lng)),
                                                         float(75 * std::cos(lat) * std::sin(lng)), float(75 * std::sin(lat)));
}

void GlobeTest::globePosition() {
  QFETCH(double, latitude);
  QFETCH(double, longitude);
  QFETCH(float, radius);
  QFETCH(orv::Coord, expected);
  const orv::Coord p = orv::globePosition(latitude, longitude, radius);
  // Single-precision angles: a few millionths of the radius.
  COMPARE_FUZZY(p, expected, 1e-4f);
  COMPARE_FUZZY(double(p.norm()), double(radius), 1e-4);
}

void GlobeTest::radiansAgreeWithDegrees() {
  // 9 latitudes by 11 longitudes; the poles and the 180 degree meridian stay out of the grid.
  for (double lat = -80; lat <= 80; lat += 20)
    for (double lng = -170; lng <= 170; lng += 34)
      COMPARE_FUZZY(orv::globePositionFromRadians(lat * M_PI / 180, lng * M_PI / 180, 75.f),
                    orv::globePosition(lat, lng, 75.f), 1e-5f);
}

QTEST_APPLESS_MAIN(GlobeTest)
#include "GlobeTest.moc"
