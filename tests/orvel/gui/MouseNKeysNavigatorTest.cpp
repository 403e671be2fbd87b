// The host's navigation on a GL widget: pan, turn, zoom about the pointer, keys.

#include <QWheelEvent>

#include "GlInteractorFixture.h"

using guitest::GlFixture;

namespace {

// Sends one wheel event. The delta is the vertical angle in eighths of a degree, so 120 is one
// notch of a usual mouse wheel; the pixel delta is left empty.
void wheel(GlFixture& f, const QPoint& at, int delta) {
  QWheelEvent e(QPointF(at), QPointF(f.widget.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&f.widget, &e);
}

// The world point drawn at a widget pixel, in the plane z = 0.
orv::Coord worldAt(GlFixture& f, const QPointF& p) {
  // The depth is taken from the world origin, which lies in that plane. This is right for other
  // pixels as long as the camera looks straight at the plane, so call it before any turning.
  const float depth = f.camera().worldTo2DScreen(orv::Coord(0, 0, 0))[2];
  return f.camera().screenTo3DWorld(orv::Coord(float(p.x()), float(p.y()), depth));
}

}  // namespace

// Sends mouse, wheel and key input to the navigation interactor and judges it by the camera alone.
// The pattern is to note the world point under a pixel with worldAt(), act, and ask screenOf()
// where that point is drawn now. This tests what the user sees and needs no knowledge of how the
// camera stores its movement.
class MouseNKeysNavigatorTest : public QObject {
  Q_OBJECT
 private slots:
  void dragPansWithThePointer_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
  }

  void dragPansWithThePointer() {
    QFETCH(int, button);
    GlFixture f;
    f.use("InteractorNavigation");
    // Taken before the drag: the same world point must stay under the pointer from press to
    // release.
    const orv::Coord grabbed = worldAt(f, QPointF(100, 100));
    f.drag(QPoint(100, 100), QPoint(180, 40), Qt::NoModifier, Qt::MouseButton(button));
    const QPointF now = f.screenOf(grabbed);
    COMPARE_FUZZY(now.x(), 180.0, 0.05);
    COMPARE_FUZZY(now.y(), 40.0, 0.05);
    // The graph did not move, the camera did.
    QCOMPARE(f.layout->getNodeValue(f.a), guitest::world(100, 100));
  }

  void controlDragTurns() {
    GlFixture f;
    f.use("InteractorNavigation");
    orv::Camera& cam = f.camera();
    const orv::Coord centre = cam.getCenter();
    // Measured from the centre, so that distance and direction can be compared apart from any
    // shift of the centre.
    const orv::Coord eyeBefore = cam.getEyes() - centre;
    // Half a degree per pixel: 180 pixels give 90 degrees.
    f.drag(QPoint(100, 150), QPoint(280, 150), Qt::ControlModifier);  // 180 pixels: a quarter turn
    const orv::Coord eyeAfter = cam.getEyes() - cam.getCenter();
    QCOMPARE(cam.getCenter(), centre);
    // The eye keeps its distance, within a thousandth of it. The next check takes unit vectors,
    // whose dot product is 0 after a quarter turn.
    COMPARE_FUZZY(double(eyeAfter.norm()), double(eyeBefore.norm()), 1e-3 * eyeBefore.norm());
    COMPARE_FUZZY(double(eyeAfter.normalized().dotProduct(eyeBefore.normalized())), 0.0, 1e-3);
    // The up vector stays square to the view.
    COMPARE_FUZZY(double(cam.getUp().normalized().dotProduct(eyeAfter.normalized())), 0.0, 1e-3);
  }

  void wheelZoomsAboutThePointer_data() {
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("steps");
    QTest::newRow("one notch in") << QList<int>{120} << 1;
    QTest::newRow("two notches out") << QList<int>{-120, -120} << -2;
    // Three half notches make 180, which is one whole step of 120. The remaining 60 must not zoom
    // yet.
    QTest::newRow("half notches add up") << QList<int>{60, 60, 60} << 1;
  }

  void wheelZoomsAboutThePointer() {
    QFETCH(QList<int>, deltas);
    QFETCH(int, steps);
    GlFixture f;
    f.use("InteractorNavigation");
    const double zoomBefore = f.camera().getZoomFactor();
    // Away from the widget's centre on purpose. Zooming in one step about the centre (200, 150)
    // instead would move this point to (68, 227), and the checks below would fail.
    const QPoint at(80, 220);
    const orv::Coord under = worldAt(f, at);
    for (int d : deltas) wheel(f, at, d);
    // Each step multiplies the zoom by 1.1, so two notches out give 1 / 1.21, about 0.826.
    COMPARE_FUZZY(f.camera().getZoomFactor() / zoomBefore, std::pow(1.1, steps), 1e-6);
    const QPointF now = f.screenOf(under);
    COMPARE_FUZZY(now.x(), 80.0, 0.05);
    COMPARE_FUZZY(now.y(), 220.0, 0.05);
  }

  // An arrow key moves the camera its own way, so the drawing shifts the other way: Left takes the
  // centre point from x 200 to 240. The shift is a tenth of the 400 by 300 widget, 40 pixels
  // across or 30 down. Plus and minus zoom about the centre, so that point stays put.
  void keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QPointF>("centreMovesTo");  // where the world point at the widget's centre goes
    QTest::addColumn<int>("steps");
    QTest::newRow("left") << int(Qt::Key_Left) << QPointF(240, 150) << 0;
    QTest::newRow("right") << int(Qt::Key_Right) << QPointF(160, 150) << 0;
    QTest::newRow("up") << int(Qt::Key_Up) << QPointF(200, 180) << 0;
    QTest::newRow("down") << int(Qt::Key_Down) << QPointF(200, 120) << 0;
    QTest::newRow("plus") << int(Qt::Key_Plus) << QPointF(200, 150) << 1;
    QTest::newRow("minus") << int(Qt::Key_Minus) << QPointF(200, 150) << -1;
  }

  void keys() {
    QFETCH(int, key);
    QFETCH(QPointF, centreMovesTo);
    QFETCH(int, steps);
    GlFixture f;
    f.use("InteractorNavigation");
    const double zoomBefore = f.camera().getZoomFactor();
    const orv::Coord centre = worldAt(f, QPointF(200, 150));
    QTest::keyClick(&f.widget, Qt::Key(key));
    const QPointF now = f.screenOf(centre);
    COMPARE_FUZZY(now.x(), centreMovesTo.x(), 0.05);
    COMPARE_FUZZY(now.y(), centreMovesTo.y(), 0.05);
    // For the arrow keys steps is 0 and the expected ratio is 1, which checks that panning leaves
    // the zoom alone.
    COMPARE_FUZZY(f.camera().getZoomFactor() / zoomBefore, std::pow(1.1, steps), 1e-6);
  }

  void rightDragAndOtherKeysAreLeftAlone() {
    GlFixture f;
    f.use("InteractorNavigation");
    // A copy, not a reference as in controlDragTurns(), since it has to keep the state from before
    // the input.
    const orv::Camera before = f.camera();
    f.drag(QPoint(100, 100), QPoint(200, 200), Qt::NoModifier, Qt::RightButton);
    QTest::keyClick(&f.widget, Qt::Key_A);
    QVERIFY(f.camera() == before);
  }
};

QTEST_MAIN(MouseNKeysNavigatorTest)
#include "MouseNKeysNavigatorTest.moc"
