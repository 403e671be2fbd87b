// Selection by clicks and rectangles on a GL widget, into the drawn selection property.

#include "GlInteractorFixture.h"

using guitest::GlFixture;

namespace {

// The selected elements by name ("a", "b", "ab", ...), sorted.
QStringList selected(GlFixture& f) {
  // Elements are collected in the order the graph lists them, nodes before edges, so the list says
  // nothing yet about the order of selection.
  QStringList names;
  for (orv::node n : f.graph.nodes())
    if (f.selection->getNodeValue(n)) names << QString::fromStdString(f.name->getNodeValue(n));
  // An edge is labelled by joining the names of its source and target, so the edge from a to b
  // reads "ab".
  for (orv::edge e : f.graph.edges())
    if (f.selection->getEdgeValue(e))
      names << QString::fromStdString(f.name->getNodeValue(f.graph.source(e)) + f.name->getNodeValue(f.graph.target(e)));
  // Sorting makes the result independent of graph order. Expected lists must be written sorted
  // too: "a", "ab", "b", "bc", "c".
  names.sort();
  return names;
}

// Gestures: "click X Y", "shift-click X Y", "drag X0 Y0 X1 Y1", "shift-drag X0 Y0 X1 Y1".
void perform(GlFixture& f, const QString& gesture) {
  // The first word is the verb and the rest are widget pixels. "shift-drag 60 60 340 140" gives
  // five words; dropping the six characters of "shift-" leaves "drag". An unknown verb matches
  // neither test below and does nothing.
  const QStringList w = gesture.split(' ');
  const bool shift = w[0].startsWith("shift-");
  const Qt::KeyboardModifiers m = shift ? Qt::ShiftModifier : Qt::NoModifier;
  const QString what = shift ? w[0].mid(6) : w[0];
  if (what == "click") f.click(QPoint(w[1].toInt(), w[2].toInt()), m);
  if (what == "drag") f.drag(QPoint(w[1].toInt(), w[2].toInt()), QPoint(w[3].toInt(), w[4].toInt()), m);
}

}  // namespace

// The data-driven test replays gestures and compares the names selected; the others look at undo
// steps, at pixels during a drag and at another mouse button. A fresh fixture in each test keeps
// selections from leaking between them.
class MouseSelectorTest : public QObject {
  Q_OBJECT
 private slots:
  // The rows rely on the fixture's layout: a is hit at (100, 100), b at (300, 100) and c at (200,
  // 250). Gestures add up within a row, since one fixture serves the whole list.
  void gestures_data() {
    QTest::addColumn<QStringList>("gestures");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("click a node") << QStringList{"click 100 100"} << QStringList{"a"};
    QTest::newRow("click another node replaces") << QStringList{"click 100 100", "click 300 100"} << QStringList{"b"};
    QTest::newRow("shift-click adds") << QStringList{"click 100 100", "shift-click 200 250"} << QStringList{"a", "c"};
    // The selection goes from {a} to {a, b}, and the last click removes a, leaving {b}.
    QTest::newRow("shift-click a selected node unselects it")
        << QStringList{"click 100 100", "shift-click 300 100", "shift-click 100 100"} << QStringList{"b"};
    // The point is midway between a and b, clear of both nodes.
    QTest::newRow("click an edge") << QStringList{"click 200 100"} << QStringList{"ab"};
    QTest::newRow("click on nothing clears") << QStringList{"click 100 100", "click 30 280"} << QStringList{};
    QTest::newRow("rectangle over a and b") << QStringList{"drag 60 60 340 140"} << QStringList{"a", "ab", "b"};
    // The same corners as the row above in reverse order, so the result must not depend on the
    // direction of the drag.
    QTest::newRow("rectangle drawn backwards") << QStringList{"drag 340 140 60 60"} << QStringList{"a", "ab", "b"};
    QTest::newRow("edge with a bend outside stays out")
        << QStringList{"drag 150 60 340 270"} << QStringList{"b", "c"};
    // Moving the right side from 340 to 390 is what brings in "bc": its bend lies between the two,
    // although both its ends were already inside.
    QTest::newRow("rectangle with all bends") << QStringList{"drag 150 60 390 270"} << QStringList{"b", "bc", "c"};
    QTest::newRow("rectangle replaces") << QStringList{"click 200 250", "drag 60 60 340 140"} << QStringList{"a", "ab", "b"};
    QTest::newRow("shift-rectangle adds") << QStringList{"click 200 250", "shift-drag 60 60 340 140"}
                                          << QStringList{"a", "ab", "b", "c"};
    QTest::newRow("empty rectangle clears") << QStringList{"click 100 100", "drag 10 200 60 290"} << QStringList{};
    // The pointer moves 2 pixels across and 1 down, which must count as a click on a, not as a
    // rectangle.
    QTest::newRow("a tiny drag is a click") << QStringList{"drag 100 100 102 101"} << QStringList{"a"};
  }

  void gestures() {
    QFETCH(QStringList, gestures);
    QFETCH(QStringList, expected);
    GlFixture f;
    QVERIFY(f.use("InteractorSelection"));
    for (const QString& g : gestures) perform(f, g);
    QCOMPARE(selected(f), expected);
  }

  void eachChangeIsOneUndoStep() {
    GlFixture f;
    f.use("InteractorSelection");
    f.click(QPoint(100, 100));
    f.drag(QPoint(150, 60), QPoint(390, 270));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(selected(f), (QStringList{"b", "bc", "c"}));
    // The click and the rectangle make one step each, even though the rectangle both drops a and
    // adds three elements.
    QCOMPARE(f.undo().undoCount(), 2);
    QVERIFY(f.undo().undo());
    QCOMPARE(selected(f), QStringList{"a"});
    QVERIFY(f.undo().undo());
    QCOMPARE(selected(f), QStringList{});
    // Clicking on nothing with nothing selected changes nothing: no step.
    f.click(QPoint(30, 280));
    QCOMPARE(f.undo().undoCount(), 0);
  }

  void rubberBandIsDrawnDuringTheDrag() {
    GlFixture f;
    f.use("InteractorSelection");
    // The gesture is sent event by event so that a picture can be taken before the release. A move
    // has no button of its own, just the held one.
    f.send(QEvent::MouseButtonPress, QPoint(20, 20), Qt::LeftButton, Qt::LeftButton);
    f.send(QEvent::MouseMove, QPoint(150, 150), Qt::NoButton, Qt::LeftButton);
    const QImage during = f.widget.createPicture();
    f.send(QEvent::MouseButtonRelease, QPoint(150, 150), Qt::LeftButton, Qt::NoButton);
    const QImage after = f.widget.createPicture();
    // Inside the band, away from its dashed border: tinted blue while dragging, white after.
    const QColor inside = during.pixelColor(85, 40);
    // On plain white, blue equals red, so the margin of 20 fails when no tint is drawn.
    QVERIFY2(inside.blue() > inside.red() + 20, qPrintable(inside.name()));
    QCOMPARE(after.pixelColor(85, 40), QColor(Qt::white));
  }

  void otherButtonsAreLeftAlone() {
    GlFixture f;
    f.use("InteractorSelection");
    f.click(QPoint(100, 100), Qt::NoModifier, Qt::RightButton);
    QCOMPARE(selected(f), QStringList{});
  }
};

QTEST_MAIN(MouseSelectorTest)
#include "MouseSelectorTest.moc"
