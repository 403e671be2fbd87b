// The camera turn of the navigation interactor: two vectors turned about the origin in
// spherical coordinates, z being the pole, with the polar step dropped near the poles.

#include <QtTest>
#include <cmath>

#include "TestUtils.h"
#include "geoview/interactors/GoogleMapViewNavigator.h"

// QFETCH and addColumn pass values by meta type, so the type has to be declared before the first
// column of orv::Coord.
Q_DECLARE_METATYPE(orv::Coord)

namespace {

constexpr double pi = 3.141592653589793;

// The polar angle is measured from +z and the azimuth from +x towards +y, so a polar angle of 0
// gives (0, 0, r) whatever the azimuth. The sums run in double and are narrowed to float only at
// the end.
orv::Coord spherical(double r, double polar, double azimuth) {
  return orv::Coord(float(r * std::sin(polar) * std::cos(azimuth)), float(r * std::sin(polar) * std::sin(azimuth)),
                    float(r * std::cos(polar)));
}

}  // namespace

class TransTest : public QObject {
  Q_OBJECT
 private slots:
  void turns_data() {
    QTest::addColumn<orv::Coord>("eye");
    QTest::addColumn<orv::Coord>("upTip");
    QTest::addColumn<double>("dTheta");
    QTest::addColumn<double>("dPhi");
    QTest::addColumn<orv::Coord>("expectedEye");
    QTest::addColumn<orv::Coord>("expectedUpTip");

    QTest::newRow("no step keeps both") << spherical(10, 1.0, 0.7) << spherical(10.05, 0.99, 0.7) << 0.0 << 0.0
                                        << spherical(10, 1.0, 0.7) << spherical(10.05, 0.99, 0.7);
    QTest::newRow("a quarter turn about z") << orv::Coord(10.f, 0.f, 0.f) << orv::Coord(10.f, 0.f, 1.f) << 0.0 << pi / 2
                                            << orv::Coord(0.f, 10.f, 0.f) << orv::Coord(0.f, 10.f, 1.f);
    // A positive dTheta leads away from +z. Both vectors take the same step: the up tip goes from
    // pi/2 - 0.02 to pi/2 + 0.08.
    QTest::newRow("polar step towards the south")
        << spherical(50, pi / 2, 0.2) << spherical(51, pi / 2 - 0.02, 0.2) << 0.1 << 0.0 << spherical(50, pi / 2 + 0.1, 0.2)
        << spherical(51, pi / 2 + 0.08, 0.2);
    // The eye always takes the larger polar angle of the two.
    QTest::newRow("eye takes the larger polar angle")
        << spherical(10, 0.10, 0.0) << spherical(9, 0.11, 0.0) << 0.01 << 0.0 << spherical(10, 0.12, 0.0) << spherical(9, 0.11, 0.0);
    // The azimuth is the up tip's: an eye at another azimuth is brought to it.
    QTest::newRow("azimuth from the up tip") << spherical(10, 1.0, 0.5) << spherical(11, 0.9, 1.5) << 0.0 << 0.0
                                             << spherical(10, 1.0, 1.5) << spherical(11, 0.9, 1.5);
    // The sign of y must count. The azimuth here is -pi/2, and a quarter turn brings it to 0. An
    // arc cosine of x alone would give +pi/2 and end at (-10, 0, 0).
    QTest::newRow("up tip below the x axis") << orv::Coord(0.f, -10.f, 0.f) << orv::Coord(0.f, -10.f, 1.f) << 0.0 << pi / 2
                                              << orv::Coord(10.f, 0.f, 0.f) << orv::Coord(10.f, 0.f, 1.f);
    // The step would take the eye from 0.05 to -0.01, so neither vector changes its polar angle,
    // while both azimuths still go from 1.0 to 1.5.
    QTest::newRow("crossing the north pole is dropped, the azimuth step is not")
        << spherical(20, 0.05, 1.0) << spherical(20.5, 0.04, 1.0) << -0.06 << 0.5 << spherical(20, 0.05, 1.5)
        << spherical(20.5, 0.04, 1.5);
    // 0.0505 - 0.0495 leaves just 0.001. With the step dropped, the eye also keeps its own 0.05
    // instead of taking the larger 0.0505.
    QTest::newRow("reaching 0.001 from the pole is dropped")
        << spherical(20, 0.05, 1.0) << spherical(20.5, 0.0505, 1.0) << -0.0495 << 0.0 << spherical(20, 0.05, 1.0)
        << spherical(20.5, 0.0505, 1.0);
    // The larger angle decides: pi - 0.05 + 0.06 passes pi, although the eye's own pi - 0.1 + 0.06
    // would not.
    QTest::newRow("up tip crossing the south pole is dropped")
        << spherical(20, pi - 0.1, 2.0) << spherical(20.5, pi - 0.05, 2.0) << 0.06 << 0.0 << spherical(20, pi - 0.1, 2.0)
        << spherical(20.5, pi - 0.05, 2.0);
    QTest::newRow("up tip on the axis counts as azimuth 0")
        << orv::Coord(0.f, 0.f, 10.f) << orv::Coord(0.f, 0.f, 11.f) << 0.2 << 0.3 << spherical(10, 0.2, 0.3)
        << spherical(11, 0.2, 0.3);
  }

  void turns() {
    QFETCH(orv::Coord, eye);
    QFETCH(orv::Coord, upTip);
    QFETCH(double, dTheta);
    QFETCH(double, dPhi);
    QFETCH(orv::Coord, expectedEye);
    QFETCH(orv::Coord, expectedUpTip);
    trans(eye, upTip, float(dTheta), float(dPhi));
    // The tolerance grows with the length, because float rounding does: at radius 10 it is 0.0011.
    COMPARE_FUZZY(eye, expectedEye, 1e-4f * (1.f + expectedEye.norm()));
    COMPARE_FUZZY(upTip, expectedUpTip, 1e-4f * (1.f + expectedUpTip.norm()));
  }

  // A vector of no length has no direction: nothing is turned, nothing becomes NaN.
  void zeroLengthVectorsAreLeftAlone_data() {
    QTest::addColumn<orv::Coord>("eye");
    QTest::addColumn<orv::Coord>("upTip");
    QTest::newRow("eye on the centre") << orv::Coord(0.f, 0.f, 0.f) << orv::Coord(0.f, 1.f, 0.f);
    QTest::newRow("up pointing back at the centre") << orv::Coord(0.f, 0.f, 10.f) << orv::Coord(0.f, 0.f, 0.f);
  }

  void zeroLengthVectorsAreLeftAlone() {
    QFETCH(orv::Coord, eye);
    QFETCH(orv::Coord, upTip);
    // trans writes into its arguments, so the comparison needs copies taken beforehand.
    const orv::Coord eyeBefore = eye, tipBefore = upTip;
    trans(eye, upTip, 0.1f, 0.2f);
    QCOMPARE(eye, eyeBefore);
    QCOMPARE(upTip, tipBefore);
  }
};

QTEST_MAIN(TransTest)
#include "TransTest.moc"
