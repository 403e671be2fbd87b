// Adding nodes by clicks on a GL widget.

#include "GlInteractorFixture.h"

using guitest::GlFixture;
using guitest::world;

// Clicks on the widget with the node interactor installed and checks where the new node lands,
// what it leaves unset and how it is undone. The fixture starts with three nodes, and the tests
// take the last one listed by nodes() as the newest.
class MouseNodeBuilderTest : public QObject {
  Q_OBJECT
 private slots:
  void clickAddsANodeThere_data() {
    QTest::addColumn<QPoint>("at");
    QTest::newRow("empty space") << QPoint(50, 250);
    QTest::newRow("corner") << QPoint(1, 1);
    // A click on an existing node adds another on top of it rather than being ignored.
    QTest::newRow("on a node") << QPoint(100, 100);
  }

  void clickAddsANodeThere() {
    QFETCH(QPoint, at);
    GlFixture f;
    f.use("InteractorAddNode");
    const auto* size = f.composite->getInputData()->getElementSize();
    f.click(at);
    QCOMPARE(f.graph.numberOfNodes(), 4u);
    orv::node added;
    for (orv::node n : f.graph.nodes()) added = n;
    COMPARE_FUZZY(f.layout->getNodeValue(added), world(at.x(), at.y()), 0.05f);
    // The size must be left unset, not set to a value that happens to equal the default, so the
    // node follows the default if that changes.
    QVERIFY(!size->hasNonDefaultNodeValue(added));
    QCOMPARE(size->getNodeValue(added), size->getNodeDefaultValue());
    // One step each, undone and redone.
    f.click(at + QPoint(10, 10));
    QCOMPARE(f.graph.numberOfNodes(), 5u);
    QCOMPARE(f.undo().undoCount(), 2);
    QVERIFY(f.undo().undo());
    QVERIFY(f.undo().undo());
    QCOMPARE(f.graph.numberOfNodes(), 3u);
    QVERIFY(f.undo().redo());
    QCOMPARE(f.graph.numberOfNodes(), 4u);
    // Undo went back over both clicks, and redo replays the earlier one first. The node that
    // returns must therefore be at the first position, not 10 pixels further on.
    orv::node back;
    for (orv::node n : f.graph.nodes()) back = n;
    COMPARE_FUZZY(f.layout->getNodeValue(back), world(at.x(), at.y()), 0.05f);
  }

  // A press and release at different places is not a click, and neither is one with the right
  // button. Both must leave the graph as it was.
  void dragAddsNothing() {
    GlFixture f;
    f.use("InteractorAddNode");
    f.drag(QPoint(50, 250), QPoint(120, 200));
    QCOMPARE(f.graph.numberOfNodes(), 3u);
    QCOMPARE(f.undo().undoCount(), 0);
    f.click(QPoint(50, 250), Qt::NoModifier, Qt::RightButton);
    QCOMPARE(f.graph.numberOfNodes(), 3u);
  }
};

QTEST_MAIN(MouseNodeBuilderTest)
#include "MouseNodeBuilderTest.moc"
