// Great circles and shortest straight lines over the flat map, cut at the 180th meridian.

#include <QtTest>
#include <cmath>

#include "geoview/edges/greatCircle.h"

using orv::LatLng;
using orv::LatLngPiece;
using Pieces = std::vector<LatLngPiece>;

Q_DECLARE_METATYPE(LatLng)

namespace {

const double rad = M_PI / 180.0;
const LatLng london{51.5074, -0.1278}, newYork{40.7128, -74.0060};
const LatLng tokyo{35.6762, 139.6503}, sanFrancisco{37.7749, -122.4194};

struct V {
  double x, y, z;
};
V unit(const LatLng& p) {
  return {std::cos(p.first * rad) * std::cos(p.second * rad), std::cos(p.first * rad) * std::sin(p.second * rad),
          std::sin(p.first * rad)};
}
V cross(const V& a, const V& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(const V& a, const V& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double mercator(double lat) { return std::atanh(std::sin(lat * rad)) / rad; }
// The same within the web map's square, where the drawing is seen.
double mercatorOnMap(double lat) { return std::clamp(mercator(lat), -180.0, 180.0); }

// The point at fraction t of the arc from a to b, by the textbook slerp.
LatLng slerp(const LatLng& a, const LatLng& b, double t) {
  const V va = unit(a), vb = unit(b);
  const double w = std::acos(std::clamp(dot(va, vb), -1.0, 1.0));
  const double s0 = std::sin((1 - t) * w) / std::sin(w), s1 = std::sin(t * w) / std::sin(w);
  const V v{s0 * va.x + s1 * vb.x, s0 * va.y + s1 * vb.y, s0 * va.z + s1 * vb.z};
  return {std::asin(v.z) / rad, std::atan2(v.y, v.x) / rad};
}

// What every answer must be: pieces of two points or more, longitudes within +-180, no step
// within a piece longer than half the world, and a cut that ends a piece at +-180 and starts the
// next one on the other side at the same latitude.
QString shapeFault(const Pieces& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    const LatLngPiece& p = pieces[i];
    if (p.size() < 2) return QString("piece %1 has %2 point(s)").arg(i).arg(p.size());
    for (size_t k = 0; k < p.size(); ++k) {
      if (std::fabs(p[k].second) > 180.0) return QString("piece %1 point %2 at longitude %3").arg(i).arg(k).arg(p[k].second);
      if (k > 0 && std::fabs(p[k].second - p[k - 1].second) > 180.0)
        return QString("piece %1 jumps across the map at point %2").arg(i).arg(k);
    }
    if (i > 0) {
      const LatLng end = pieces[i - 1].back(), start = p.front();
      if (std::fabs(std::fabs(end.second) - 180.0) > 1e-9 || end.second != -start.second ||
          std::fabs(end.first - start.first) > 1e-9)
        return QString("pieces %1 and %2 do not meet at the 180th meridian").arg(i - 1).arg(i);
    }
  }
  return QString();
}

std::vector<LatLng> allPoints(const Pieces& pieces) {
  std::vector<LatLng> all;
  for (const auto& p : pieces) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

class GreatCircleTest : public QObject {
  Q_OBJECT
 private slots:
  void followsTheGreatCircle_data();
  void followsTheGreatCircle();
  void finerAtHigherZoom();
  void cutsAtTheAntimeridian_data();
  void cutsAtTheAntimeridian();
  void shortestStraight_data();
  void shortestStraight();
  void degenerateInput();
  void throughBends();
  void detailRegion();
  void planePoints();
};

void GreatCircleTest::followsTheGreatCircle_data() {
  QTest::addColumn<LatLng>("a");
  QTest::addColumn<LatLng>("b");
  QTest::addColumn<double>("zoom");
  QTest::newRow("London to New York, zoom 3") << london << newYork << 3.0;
  QTest::newRow("Tokyo to San Francisco, zoom 2") << tokyo << sanFrancisco << 2.0;
  QTest::newRow("near the north pole, zoom 1") << LatLng{80, -100} << LatLng{82, 90} << 1.0;
  QTest::newRow("short hop, zoom 12") << LatLng{48.85, 2.35} << LatLng{48.9, 2.5} << 12.0;
  QTest::newRow("southern quarter circle, zoom 5") << LatLng{-33.9, 18.4} << LatLng{-37.8, 144.9} << 5.0;
}

// Every point lies on the great circle of the ends, and the true arc between two consecutive
// points never strays from their chord by more than the tolerance in the Mercator plane.
void GreatCircleTest::followsTheGreatCircle() {
  QFETCH(LatLng, a);
  QFETCH(LatLng, b);
  QFETCH(double, zoom);
  const double tolerance = orv::deviationForZoom(zoom);
  const Pieces pieces = orv::greatCirclePath(a, b, tolerance);
  QVERIFY2(shapeFault(pieces).isEmpty(), qPrintable(shapeFault(pieces)));
  QCOMPARE(pieces.front().front(), a);
  QCOMPARE(pieces.back().back(), b);
  const V ua = unit(a), ub = unit(b);
  V n = cross(ua, ub);
  const double len = std::sqrt(dot(n, n));
  n = {n.x / len, n.y / len, n.z / len};
  const auto all = allPoints(pieces);
  for (const LatLng& p : all) QVERIFY2(std::fabs(dot(unit(p), n)) < 1e-9, "a point off the great circle");
  double worst = 0;
  for (const auto& piece : pieces)
    for (size_t k = 1; k < piece.size(); ++k) {
      const LatLng p0 = piece[k - 1], p1 = piece[k];
      const double x0 = p0.second, y0 = mercatorOnMap(p0.first);
      double x1 = p1.second;
      if (x1 - x0 > 180) x1 -= 360;
      if (x1 - x0 < -180) x1 += 360;
      const double y1 = mercatorOnMap(p1.first);
      for (int s = 1; s < 16; ++s) {
        const LatLng q = slerp(p0, p1, s / 16.0);
        double qx = q.second;
        if (qx - x0 > 180) qx -= 360;
        if (qx - x0 < -180) qx += 360;
        const double qy = mercatorOnMap(q.first);
        // Distance from the chord's line.
        const double dx = x1 - x0, dy = y1 - y0;
        const double d = std::fabs((qx - x0) * dy - (qy - y0) * dx) / std::hypot(dx, dy);
        worst = std::max(worst, d);
      }
    }
  QVERIFY2(worst <= 1.25 * tolerance, qPrintable(QString("strays %1 for a tolerance of %2").arg(worst).arg(tolerance)));
}

// The London to New York arc bulges north of the straight Mercator line to the latitude of its
// vertex, and a finer zoom takes more points for the same arc.
void GreatCircleTest::finerAtHigherZoom() {
  const auto coarse = allPoints(orv::greatCirclePath(london, newYork, orv::deviationForZoom(2)));
  const auto fine = allPoints(orv::greatCirclePath(london, newYork, orv::deviationForZoom(8)));
  QVERIFY(coarse.size() >= 3);
  QVERIFY2(fine.size() > 4 * coarse.size(), qPrintable(QString("%1 then %2 points").arg(coarse.size()).arg(fine.size())));
  // The vertex of the circle: the highest latitude, cos(lat) = |sin(bearing) cos(lat0)|.
  const double p1 = london.first * rad, p2 = newYork.first * rad, dl = (newYork.second - london.second) * rad;
  const double bearing = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
  const double vertex = std::acos(std::fabs(std::sin(bearing) * std::cos(p1))) / rad;
  double highest = -90;
  for (const LatLng& p : fine) highest = std::max(highest, p.first);
  QVERIFY2(std::fabs(highest - vertex) < 0.01, qPrintable(QString("highest %1, vertex %2").arg(highest).arg(vertex)));
  QVERIFY(vertex > london.first + 0.5);
}

void GreatCircleTest::cutsAtTheAntimeridian_data() {
  QTest::addColumn<LatLng>("a");
  QTest::addColumn<LatLng>("b");
  QTest::addColumn<int>("pieceCount");
  QTest::addColumn<double>("nearestToZero");  // no longitude of the path lies closer to 0 than this
  QTest::newRow("Tokyo to San Francisco") << tokyo << sanFrancisco << 2 << 120.0;
  QTest::newRow("San Francisco to Tokyo") << sanFrancisco << tokyo << 2 << 120.0;
  QTest::newRow("170 to -170 at the equator") << LatLng{0, 170} << LatLng{0, -170} << 2 << 170.0;
  QTest::newRow("170 to -170 at 60 north") << LatLng{60, 170} << LatLng{60, -170} << 2 << 170.0;
  QTest::newRow("from the meridian itself") << LatLng{0, 180} << LatLng{10, -170} << 1 << 170.0;
  QTest::newRow("to the meridian itself") << LatLng{10, 170} << LatLng{0, -180} << 1 << 170.0;
  QTest::newRow("London to New York stays whole") << london << newYork << 1 << 0.0;
}

void GreatCircleTest::cutsAtTheAntimeridian() {
  QFETCH(LatLng, a);
  QFETCH(LatLng, b);
  QFETCH(int, pieceCount);
  QFETCH(double, nearestToZero);
  const Pieces pieces = orv::greatCirclePath(a, b, orv::deviationForZoom(3));
  QVERIFY2(shapeFault(pieces).isEmpty(), qPrintable(shapeFault(pieces)));
  QCOMPARE(int(pieces.size()), pieceCount);
  for (const LatLng& p : allPoints(pieces))
    QVERIFY2(std::fabs(p.second) >= nearestToZero - 1e-9, qPrintable(QString("longitude %1").arg(p.second)));
  if (pieceCount == 2) {
    // The cut lies on the circle: its latitude is the circle's at longitude 180.
    const V n = cross(unit(a), unit(b));
    const LatLng cut = pieces[0].back();
    QVERIFY(std::fabs(dot(unit(cut), n)) < 1e-4 * std::sqrt(dot(n, n)));
  }
}

void GreatCircleTest::shortestStraight_data() {
  QTest::addColumn<LatLng>("a");
  QTest::addColumn<LatLng>("b");
  QTest::addColumn<int>("pieceCount");
  QTest::addColumn<double>("cutLatitude");
  const double mid = std::atan(std::sinh((mercator(10) + mercator(20)) / 2 * rad)) / rad;
  QTest::newRow("170 to -170, Mercator midpoint") << LatLng{10, 170} << LatLng{20, -170} << 2 << mid;
  QTest::newRow("-170 to 170 the other way") << LatLng{20, -170} << LatLng{10, 170} << 2 << mid;
  QTest::newRow("a quarter of the way") << LatLng{0, 175} << LatLng{40, -165} << 2
                                        << std::atan(std::sinh(mercator(40) / 4 * rad)) / rad;
  QTest::newRow("London to New York stays whole") << london << newYork << 1 << 0.0;
  QTest::newRow("longitude beyond 180 is wrapped") << LatLng{0, 190} << LatLng{0, -160} << 1 << 0.0;
}

void GreatCircleTest::shortestStraight() {
  QFETCH(LatLng, a);
  QFETCH(LatLng, b);
  QFETCH(int, pieceCount);
  QFETCH(double, cutLatitude);
  const Pieces pieces = orv::shortestStraightPath(a, b);
  QVERIFY2(shapeFault(pieces).isEmpty(), qPrintable(shapeFault(pieces)));
  QCOMPARE(int(pieces.size()), pieceCount);
  // Straight: each piece holds only its two ends.
  for (const auto& p : pieces) QCOMPARE(int(p.size()), 2);
  if (pieceCount == 2) QVERIFY2(std::fabs(pieces[0].back().first - cutLatitude) < 1e-9, qPrintable(QString::number(pieces[0].back().first)));
}

// Equal, antipodal, non-finite places and a tolerance that is not positive.
void GreatCircleTest::degenerateInput() {
  const Pieces same = orv::greatCirclePath(london, london, 0.01);
  QCOMPARE(int(same.size()), 1);
  QCOMPARE(same[0], (LatLngPiece{london, london}));

  // Antipodes have no unique great circle: the shorter straight line, here 180 degrees either way.
  QVERIFY(orv::antipodal({10, 20}, {-10, -160}));
  QVERIFY(!orv::antipodal(london, newYork));
  const Pieces opposite = orv::greatCirclePath({10, 20}, {-10, -160}, 0.01);
  QVERIFY2(shapeFault(opposite).isEmpty(), qPrintable(shapeFault(opposite)));
  for (const auto& p : opposite) QCOMPARE(int(p.size()), 2);
  const Pieces poles = orv::greatCirclePath({90, 0}, {-90, 0}, 0.01);
  QCOMPARE(poles, (Pieces{{{90, 0}, {-90, 0}}}));

  QVERIFY(orv::greatCirclePath({NAN, 0}, london, 0.01).empty());
  QVERIFY(orv::greatCirclePath(london, {0, INFINITY}, 0.01).empty());
  QVERIFY(orv::greatCirclePath(london, newYork, 0).empty());
  QVERIFY(orv::greatCirclePath(london, newYork, NAN).empty());
  QVERIFY(orv::greatCirclePath(std::vector<LatLng>{london}, 0.01).empty());
  QVERIFY(orv::shortestStraightPath({0, NAN}, london).empty());
}

// Through bends: great circles from place to place, one piece until a crossing of 180.
void GreatCircleTest::throughBends() {
  const std::vector<LatLng> places{{0, 160}, {10, 175}, {5, -170}, {0, -150}};
  const Pieces pieces = orv::greatCirclePath(places, orv::deviationForZoom(4));
  QVERIFY2(shapeFault(pieces).isEmpty(), qPrintable(shapeFault(pieces)));
  QCOMPARE(int(pieces.size()), 2);
  const auto all = allPoints(pieces);
  for (const LatLng& bend : {places[1], places[2]}) QVERIFY(std::find(all.begin(), all.end(), bend) != all.end());
  QCOMPARE(pieces.front().front(), places.front());
  QCOMPARE(pieces.back().back(), places.back());
  const Pieces straight = orv::shortestStraightPath(places);
  QCOMPARE(int(straight.size()), 2);
  QCOMPARE(int(straight[0].size() + straight[1].size()), 6);  // four places and the cut twice
}

// Fine detail inside the region only: far fewer points, the fine tolerance kept where the path
// runs through the region and the coarse one elsewhere.
void GreatCircleTest::detailRegion() {
  const double fine = orv::deviationForZoom(10), coarse = orv::deviationForZoom(3);
  // About London, in longitude and Mercator ordinate degrees.
  const orv::DetailRegion region{-3, mercator(50), 3, mercator(53), coarse};
  std::vector<std::vector<orv::Coord>> everywhere, around;
  QVERIFY(orv::greatCirclePlanePath({london, newYork}, fine, everywhere));
  QVERIFY(orv::greatCirclePlanePath({london, newYork}, fine, around, &region));
  QCOMPARE(around.size(), std::size_t(1));
  QVERIFY2(around[0].size() * 4 < everywhere[0].size(), qPrintable(QString("%1 and %2 points").arg(around[0].size()).arg(everywhere[0].size())));
  int inside = 0;
  for (std::size_t k = 1; k < around[0].size(); ++k) {
    // Plane points are in doubled degrees.
    const LatLng p0{std::atan(std::sinh(around[0][k - 1][1] / 2 * rad)) / rad, around[0][k - 1][0] / 2.0};
    const LatLng p1{std::atan(std::sinh(around[0][k][1] / 2 * rad)) / rad, around[0][k][0] / 2.0};
    const LatLng m = slerp(p0, p1, 0.5);
    const double dx = p1.second - p0.second, dy = mercator(p1.first) - mercator(p0.first);
    const double d = std::fabs((m.second - p0.second) * dy - (mercator(m.first) - mercator(p0.first)) * dx) / std::hypot(dx, dy);
    const bool in = m.second > -3 && m.second < 3;
    inside += in;
    QVERIFY2(d <= 1.25 * (in ? fine : coarse) + 2e-5, qPrintable(QString("segment %1 strays %2").arg(k).arg(d)));
  }
  QVERIFY(inside > 3);
}

// The plane points are the places' points in the view's plane: x twice the longitude, y twice
// the Mercator ordinate, cut at x = +-360.
void GreatCircleTest::planePoints() {
  std::vector<std::vector<orv::Coord>> plane;
  QVERIFY(orv::greatCirclePlanePath({tokyo, sanFrancisco}, 0.05, plane));
  const Pieces places = orv::greatCirclePath(tokyo, sanFrancisco, 0.05);
  QCOMPARE(plane.size(), places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    QCOMPARE(plane[i].size(), places[i].size());
    for (std::size_t k = 0; k < places[i].size(); ++k) {
      QVERIFY(std::fabs(plane[i][k][0] - 2 * places[i][k].second) < 1e-4);
      QVERIFY(std::fabs(plane[i][k][1] - 2 * mercator(places[i][k].first)) < 1e-3);
    }
  }
  QCOMPARE(plane[0].back()[0], 360.f);
  // Storage given again is refilled, one piece now.
  QVERIFY(orv::greatCirclePlanePath({london, newYork}, 0.05, plane));
  QCOMPARE(plane.size(), std::size_t(1));
  QVERIFY(!orv::greatCirclePlanePath({london, {NAN, 0}}, 0.05, plane));
  QVERIFY(plane.empty());
  QVERIFY(orv::shortestStraightPlanePath({{10, 170}, {20, -170}}, plane));
  QCOMPARE(plane.size(), std::size_t(2));
  QCOMPARE(plane[1].front()[0], -360.f);
}

QTEST_MAIN(GreatCircleTest)
#include "GreatCircleTest.moc"
