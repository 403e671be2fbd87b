// Showing, dragging, adding and deleting the bends of an edge on a GL widget.

#include "GlInteractorFixture.h"
#include "orvel/gui/InteractorComposite.h"
#include "orvel/gui/MouseEdgeBendEditor.h"

using guitest::GlFixture;
using guitest::world;

namespace {

// Finds the bend editor among the installed interactor's components. Call it after f.use() with an
// interactor that has one: the result is null otherwise, and the tests use it without checking.
orv::MouseEdgeBendEditor* editorOf(GlFixture& f) {
  auto* composite = qobject_cast<orv::InteractorComposite*>(f.interactor.get());
  for (orv::InteractorComponent* c : composite->components())
    if (auto* e = qobject_cast<orv::MouseEdgeBendEditor*>(c)) return e;
  return nullptr;
}

// Reads the layout, not the picture, and turns world into widget coordinates by flipping y over
// the height of 300: world (360, 120) gives (360, 180). It assumes the fixture's starting view,
// with one world unit per pixel, and drops z.
QList<QPointF> bendsOnScreen(GlFixture& f, orv::edge e) {
  QList<QPointF> points;
  for (const orv::Coord& c : f.layout->getEdgeValue(e)) points << QPointF(c[0], 300 - c[1]);
  return points;
}

void compareFuzzy(const QList<QPointF>& actual, const QList<QPointF>& expected) {
  // Must come before the loop. A failed QCOMPARE leaves this helper, so the loop never indexes
  // past the shorter list; the calling test is marked as failed but continues.
  QCOMPARE(actual.size(), expected.size());
  for (int i = 0; i < actual.size(); ++i) {
    COMPARE_FUZZY(actual[i].x(), expected[i].x(), 0.05);
    COMPARE_FUZZY(actual[i].y(), expected[i].y(), 0.05);
  }
}

}  // namespace

// Each test installs the bend interactor on a fresh fixture. A plain click picks the edge to edit,
// and further gestures then work on that edge's bends. Results are read from the editor's edited
// edge, from the layout and from the undo stack. The fixture's nodes a, b and c are at widget
// pixels (100, 100), (300, 100) and (200, 250); edge bc has two bends and ab has none.
class MouseEdgeBendEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void clickShowsTheBendsOfAnEdge() {
    GlFixture f;
    f.use("InteractorEditEdgeBends");
    // Exactly halfway between b at (300, 100) and the bend at (360, 180).
    f.click(QPoint(330, 140));  // on bc, between b and its first bend
    QCOMPARE(editorOf(f)->editedEdge(), f.bc);
    // Its handles are drawn: the outline of the first one, 4 pixels around (360, 180).
    const QImage picture = f.widget.createPicture();
    const QColor handle = picture.pixelColor(360, 176);
    QVERIFY2(handle.red() > handle.blue() + 80, qPrintable(handle.name()));
    // The middle of ab. A straight edge can be edited too, and it replaces bc as the edited edge.
    f.click(QPoint(200, 100));
    QCOMPARE(editorOf(f)->editedEdge(), f.ab);
    f.click(QPoint(30, 280));
    QVERIFY(!editorOf(f)->editedEdge().isValid());
  }

  void edits_data() {
    QTest::addColumn<QPoint>("edgePoint");  // the click that shows the edge's bends
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<QPointF>>("bendsAfter");
    // Fills the "to" column for the click gestures, which do not read it.
    const QPoint none;
    QTest::newRow("drag the first bend") << QPoint(330, 140) << "drag" << QPoint(360, 180) << QPoint(380, 150)
                                         << QList<QPointF>{{380, 150}, {300, 220}};
    // The press is 3 pixels off the bend at (300, 220) in each direction. The bend moves by the
    // pointer's shift of (-17, +17) to (283, 237) and does not jump to the pointer, so the offset
    // is kept.
    QTest::newRow("drag near a bend") << QPoint(330, 140) << "drag" << QPoint(297, 223) << QPoint(280, 240)
                                      << QList<QPointF>{{360, 180}, {283, 237}};
    QTest::newRow("delete the second bend") << QPoint(330, 140) << "control-click" << QPoint(300, 220) << none
                                            << QList<QPointF>{{360, 180}};
    // The point (250, 235) is the middle of the segment from the bend (300, 220) to c (200, 250),
    // so the new bend must come last in the list.
    QTest::newRow("add a bend between the last bend and the target")
        << QPoint(330, 140) << "shift-click" << QPoint(250, 235) << none
        << QList<QPointF>{{360, 180}, {300, 220}, {250, 235}};
    QTest::newRow("add a bend to a straight edge") << QPoint(200, 100) << "shift-click" << QPoint(150, 100) << none
                                                   << QList<QPointF>{{150, 100}};
  }

  // Clicks the edge, makes one gesture, then undoes and redoes it, comparing the bends after each
  // step.
  void edits() {
    QFETCH(QPoint, edgePoint);
    QFETCH(QString, gesture);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<QPointF>, bendsAfter);
    GlFixture f;
    f.use("InteractorEditEdgeBends");
    f.click(edgePoint);
    const orv::edge e = editorOf(f)->editedEdge();
    QVERIFY(e.isValid());
    const QList<QPointF> before = bendsOnScreen(f, e);
    if (gesture == "drag") f.drag(from, to);
    if (gesture == "control-click") f.click(from, Qt::ControlModifier);
    if (gesture == "shift-click") f.click(from, Qt::ShiftModifier);
    compareFuzzy(bendsOnScreen(f, e), bendsAfter);
    // Nodes never move.
    QCOMPARE(f.layout->getNodeValue(f.b), world(300, 100));
    // The click that chose the edge is not a step of its own, so a single undo restores the
    // original bends.
    QCOMPARE(f.undo().undoCount(), 1);
    QVERIFY(f.undo().undo());
    compareFuzzy(bendsOnScreen(f, e), before);
    QVERIFY(f.undo().redo());
    compareFuzzy(bendsOnScreen(f, e), bendsAfter);
  }

  void pressesItDoesNotUseGoOn() {
    GlFixture f;
    f.use("InteractorEditEdgeBends");
    const orv::Coord centreBefore = f.camera().getCenter();
    f.drag(QPoint(30, 280), QPoint(60, 250));  // on nothing: the navigator pans
    QVERIFY(f.camera().getCenter() != centreBefore);
    QCOMPARE(f.undo().undoCount(), 0);
  }

  // The edge is deleted behind the editor's back while being edited. The next press must find the
  // edge invalid and drop it, without editing anything or leaving an undo step.
  void deletedEdgeIsLetGo() {
    GlFixture f;
    f.use("InteractorEditEdgeBends");
    f.click(QPoint(330, 140));
    f.graph.delEdge(f.bc);
    f.click(QPoint(360, 180), Qt::ControlModifier);  // where its bend was
    QVERIFY(!editorOf(f)->editedEdge().isValid());
    QCOMPARE(f.undo().undoCount(), 0);
  }
};

QTEST_MAIN(MouseEdgeBendEditorTest)
#include "MouseEdgeBendEditorTest.moc"
