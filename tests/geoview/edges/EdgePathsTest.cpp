// The edge paths the view hands its renderer: plane paths in the view's plane units, the copies
// of the world in view, the zoom levels followed, and arcs over the globe.

#include <QtTest>
#include <cmath>

#include "geoview/edges/EdgeMode.h"
#include "geoview/edges/EdgePaths.h"
#include "geoview/edges/globeArc.h"
#include "geoview/projection/globe.h"
#include "geoview/projection/mercator.h"

using namespace orv;

Q_DECLARE_METATYPE(std::vector<float>)

namespace {

Coord plane(double lat, double lng) { return Coord(float(2 * lng), float(latitudeToMercator(2 * lat)), 0.f); }

double norm(const Coord& c) { return std::sqrt(double(c[0]) * c[0] + double(c[1]) * c[1] + double(c[2]) * c[2]); }

}  // namespace

class EdgePathsTest : public QObject {
  Q_OBJECT
 private slots:
  void modeNames();
  void copiesInView_data();
  void copiesInView();
  void levels();
  void planePaths();
  void globeArcs_data();
  void globeArcs();
  void globeArcWithoutACircle();
};

void EdgePathsTest::modeNames() {
  for (EdgeMode m : {EdgeMode::Straight, EdgeMode::GreatCircle, EdgeMode::ShortestStraight}) {
    EdgeMode back = EdgeMode::Straight;
    QVERIFY(edgeModeFromName(edgeModeName(m), back));
    QCOMPARE(int(back), int(m));
  }
  EdgeMode mode = EdgeMode::GreatCircle;
  QVERIFY(edgeModeFromName(" Shortest ", mode));
  QCOMPARE(int(mode), int(EdgeMode::ShortestStraight));
  QVERIFY(!edgeModeFromName("great circle", mode));
  QCOMPARE(int(mode), int(EdgeMode::ShortestStraight));
}

void EdgePathsTest::copiesInView_data() {
  QTest::addColumn<double>("x0");
  QTest::addColumn<double>("x1");
  QTest::addColumn<std::vector<float>>("copies");
  QTest::newRow("the world itself") << -300.0 << 300.0 << std::vector<float>{0.f};
  QTest::newRow("exactly the world") << -360.0 << 360.0 << std::vector<float>{0.f};
  QTest::newRow("wide window at zoom 0") << -1100.0 << 1100.0 << std::vector<float>{-1440.f, -720.f, 0.f, 720.f, 1440.f};
  QTest::newRow("panned east past 180") << 400.0 << 700.0 << std::vector<float>{720.f};
  QTest::newRow("across the meridian") << 300.0 << 420.0 << std::vector<float>{0.f, 720.f};
  QTest::newRow("far west") << -1500.0 << -1300.0 << std::vector<float>{-1440.f};
  QTest::newRow("empty range") << 10.0 << -10.0 << std::vector<float>{};
  QTest::newRow("not a number") << double(NAN) << 10.0 << std::vector<float>{};
}

void EdgePathsTest::copiesInView() {
  QFETCH(double, x0);
  QFETCH(double, x1);
  QFETCH(std::vector<float>, copies);
  QCOMPARE(EdgePaths::copiesInView(x0, x1), copies);
}

// Levels are web map zooms rounded up (finer), so that half a pixel holds within a level.
void EdgePathsTest::levels() {
  const double zoom0 = 256.0 / 720.0;
  QCOMPARE(EdgePaths::levelOf(zoom0), 0);
  QCOMPARE(EdgePaths::levelOf(zoom0 * 1.01), 1);
  QCOMPARE(EdgePaths::levelOf(zoom0 * 4 * (1 + 1e-6)), 2);
  QCOMPARE(EdgePaths::levelOf(zoom0 * 8), 3);
  QCOMPARE(EdgePaths::levelOf(zoom0 * 9), 4);
  QCOMPARE(EdgePaths::levelOf(zoom0 * 1e9), EdgePaths::finestLevel);
  QCOMPARE(EdgePaths::levelOf(0), 0);
  QCOMPARE(EdgePaths::levelOf(NAN), 0);
}

// Plane paths come back in plane units: great circles cut at x = +-360, straight lines the
// shorter way; "straight" leaves the drawing to the renderer.
void EdgePathsTest::planePaths() {
  EdgePaths paths;
  std::vector<std::vector<Coord>> pieces;
  QVERIFY(!paths.path(plane(10, 170), {}, plane(10, -170), pieces));

  paths.setMode(EdgeMode::GreatCircle, false, nullptr);
  QVERIFY(paths.path(plane(10, 170), {}, plane(10, -170), pieces));
  QCOMPARE(int(pieces.size()), 2);
  QCOMPARE(pieces[0].back()[0], 360.f);
  QCOMPARE(pieces[1].front()[0], -360.f);
  QCOMPARE(pieces[0].front(), plane(10, 170));
  QCOMPARE(pieces[1].back(), plane(10, -170));
  // North of the straight line between the ends.
  for (const auto& piece : pieces)
    for (const Coord& c : piece) QVERIFY(c[1] >= plane(10, 170)[1] - 1e-3f);

  paths.setMode(EdgeMode::ShortestStraight, false, nullptr);
  QVERIFY(paths.path(plane(10, 170), {plane(15, 175)}, plane(10, -170), pieces));
  QCOMPARE(int(pieces.size()), 2);
  QCOMPARE(int(pieces[0].size()), 3);  // source, bend, the cut

  // On the globe only great circles have paths of their own.
  paths.setMode(EdgeMode::ShortestStraight, true, nullptr);
  QVERIFY(!paths.path(globePosition(0, 0, 50), {}, globePosition(0, 10, 50), pieces));
}

void EdgePathsTest::globeArcs_data() {
  QTest::addColumn<double>("lng");
  QTest::newRow("10 degrees") << 10.0;
  QTest::newRow("90 degrees") << 90.0;
  QTest::newRow("170 degrees") << 170.0;
}

// The arc's ends are the nodes, its middle rises by the length's share of a fifth of the radius,
// it never dips under the sphere, and its steps stay short.
void EdgePathsTest::globeArcs() {
  QFETCH(double, lng);
  const Coord a = globePosition(0, 0, 50), b = globePosition(0, lng, 50);
  const std::vector<Coord> arc = globeArc(a, b);
  QVERIFY(arc.size() >= 2);
  QCOMPARE(arc.front(), a);
  QCOMPARE(arc.back(), b);
  double top = 0;
  for (std::size_t i = 0; i < arc.size(); ++i) {
    QVERIFY(norm(arc[i]) >= 50 - 1e-3);
    QVERIFY(std::fabs(arc[i][2]) < 1e-3f);  // on the equator's plane, as the circle is
    top = std::max(top, norm(arc[i]));
    if (i > 0) QVERIFY(norm(arc[i] - arc[i - 1]) < 50 * M_PI / 32 * 1.3);
  }
  const double rise = 0.2 * 50 * lng / 180;
  QCOMPARE(globeArcHeight(lng * M_PI / 180, 50), rise);
  QVERIFY2(std::fabs(top - 50 - rise) < 0.02 * rise + 1e-3, qPrintable(QString("%1 over, expected %2").arg(top - 50).arg(rise)));
}

void EdgePathsTest::globeArcWithoutACircle() {
  const Coord a = globePosition(10, 20, 50);
  QVERIFY(globeArc(a, a).empty());
  QVERIFY(globeArc(a, globePosition(-10, -160, 50)).empty());
  QVERIFY(globeArc(Coord(0.f, 0.f, 0.f), a).empty());
  // Two nodes at one place are joined where they are, whatever bends the layout gives the edge;
  // opposite places have no circle and keep the bends.
  EdgePaths paths;
  paths.setMode(EdgeMode::GreatCircle, true, nullptr);
  std::vector<std::vector<Coord>> pieces;
  QVERIFY(paths.path(a, {Coord(200.f, 0.f, 0.f), Coord(0.f, 200.f, 0.f)}, a, pieces));
  QCOMPARE(int(pieces.size()), 1);
  QCOMPARE(pieces[0], (std::vector<Coord>{a, a}));
  QVERIFY(!paths.path(a, {}, globePosition(-10, -160, 50), pieces));
}

QTEST_MAIN(EdgePathsTest)
#include "EdgePathsTest.moc"
