// Moving, scaling and turning the selected nodes (with the bends they carry) on a GL widget.

#include "GlInteractorFixture.h"
#include "orvel/gui/MouseSelectionEditor.h"

using guitest::GlFixture;
using guitest::world;

namespace {

// a and b selected, with a bend on ab at (200, 60); the frame is (84, 84)-(316, 116), centre
// (200, 100), the round handle at (200, 64).
struct SelectionFixture : GlFixture {
  SelectionFixture() {
    selection->setNodeValue(a, true);
    selection->setNodeValue(b, true);
    layout->setEdgeValue(ab, {world(200, 60)});
    use("InteractorSelectionModifier");
  }
};

}  // namespace

class MouseSelectionEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void frameAroundTheSelection() {
    SelectionFixture f;
    const QRectF frame = orv::MouseSelectionEditor::selectionFrame(&f.widget);
    COMPARE_FUZZY(frame.left(), 84.0, 0.5);
    COMPARE_FUZZY(frame.top(), 84.0, 0.5);
    COMPARE_FUZZY(frame.right(), 316.0, 0.5);
    COMPARE_FUZZY(frame.bottom(), 116.0, 0.5);
    // Drawn: the top-left handle's outline.
    const QImage picture = f.widget.createPicture();
    const QColor handle = picture.pixelColor(84, 80);
    QVERIFY2(handle.blue() > handle.red() + 60, qPrintable(handle.name()));
    // Nothing selected, no frame.
    f.selection->setAllNodeValue(false);
    QVERIFY(orv::MouseSelectionEditor::selectionFrame(&f.widget).isNull());
  }

  void operations_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("aAfter");  // widget pixels
    QTest::addColumn<QPointF>("bAfter");
    QTest::addColumn<QPointF>("bendAfter");
    QTest::newRow("move") << QPoint(200, 100) << QPoint(250, 150) << int(Qt::NoModifier) << QPointF(150, 150)
                          << QPointF(350, 150) << QPointF(250, 110);
    QTest::newRow("move from a node") << QPoint(100, 100) << QPoint(90, 80) << int(Qt::NoModifier) << QPointF(90, 80)
                                      << QPointF(290, 80) << QPointF(190, 40);
    QTest::newRow("scale from a corner") << QPoint(316, 116) << QPoint(258, 108) << int(Qt::NoModifier)
                                         << QPointF(150, 100) << QPointF(250, 100) << QPointF(200, 80);
    QTest::newRow("scale both ways alike") << QPoint(316, 116) << QPoint(258, 112) << int(Qt::ShiftModifier)
                                           << QPointF(137.5, 100) << QPointF(262.5, 100) << QPointF(200, 75);
    QTest::newRow("turn a quarter clockwise") << QPoint(200, 64) << QPoint(236, 100) << int(Qt::NoModifier)
                                              << QPointF(200, 0) << QPointF(200, 200) << QPointF(240, 100);
  }

  void operations() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, modifiers);
    QFETCH(QPointF, aAfter);
    QFETCH(QPointF, bAfter);
    QFETCH(QPointF, bendAfter);
    SelectionFixture f;
    const orv::Coord cBefore = f.layout->getNodeValue(f.c);
    const std::vector<orv::Coord> bcBefore = f.layout->getEdgeValue(f.bc);
    f.drag(from, to, Qt::KeyboardModifiers(modifiers));
    COMPARE_FUZZY(f.layout->getNodeValue(f.a), world(aAfter.x(), aAfter.y()), 0.05f);
    COMPARE_FUZZY(f.layout->getNodeValue(f.b), world(bAfter.x(), bAfter.y()), 0.05f);
    COMPARE_FUZZY(f.layout->getEdgeValue(f.ab).at(0), world(bendAfter.x(), bendAfter.y()), 0.05f);
    // What is not selected stays, even the bends of an edge with one selected end.
    QCOMPARE(f.layout->getNodeValue(f.c), cBefore);
    QCOMPARE(f.layout->getEdgeValue(f.bc), bcBefore);
    // The whole drag is one step.
    QCOMPARE(f.undo().undoCount(), 1);
    QVERIFY(f.undo().undo());
    QCOMPARE(f.layout->getNodeValue(f.a), world(100, 100));
    QCOMPARE(f.layout->getNodeValue(f.b), world(300, 100));
    QCOMPARE(f.layout->getEdgeValue(f.ab).at(0), world(200, 60));
  }

  void pressOutsideTheFrameSelects() {
    SelectionFixture f;
    f.click(QPoint(200, 250));  // on c: the selector behind takes it
    QVERIFY(f.selection->getNodeValue(f.c));
    QVERIFY(!f.selection->getNodeValue(f.a));
    QCOMPARE(f.layout->getNodeValue(f.c), world(200, 250));
    // A rectangle drawn from outside the frame selects too.
    f.drag(QPoint(40, 40), QPoint(340, 140));
    QVERIFY(f.selection->getNodeValue(f.a) && f.selection->getNodeValue(f.b) && !f.selection->getNodeValue(f.c));
  }
};

QTEST_MAIN(MouseSelectionEditorTest)
#include "MouseSelectionEditorTest.moc"
