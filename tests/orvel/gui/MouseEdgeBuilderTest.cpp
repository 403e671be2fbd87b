// Adding edges with bends by clicks on a GL widget.

#include <QKeyEvent>

#include "GlInteractorFixture.h"
#include "orvel/gui/InteractorComposite.h"
#include "orvel/gui/MouseEdgeBuilder.h"

using guitest::GlFixture;
using guitest::world;

namespace {

// Finds the edge builder among the installed interactor's components. It needs
// f.use("InteractorAddEdge") first, since the tests use the result without a null check.
orv::MouseEdgeBuilder* builderOf(GlFixture& f) {
  auto* composite = qobject_cast<orv::InteractorComposite*>(f.interactor.get());
  for (orv::InteractorComponent* c : composite->components())
    if (auto* b = qobject_cast<orv::MouseEdgeBuilder*>(c)) return b;
  return nullptr;
}

// Relies on edges() listing the newest edge last. For a graph without edges it returns a
// default-constructed edge.
orv::edge lastEdge(const orv::Graph& g) {
  orv::edge last;
  for (orv::edge e : g.edges()) last = e;
  return last;
}

}  // namespace

// Feeds clicks to the edge interactor and watches two things: the builder's own state (building,
// source, pending bends) and the graph once the edge is finished. The first click on a node fixes
// the source, clicks on empty space collect bends, and a click on a node ends the edge. Until then
// nothing is added to the graph, so cancelling only has to drop the builder's state.
class MouseEdgeBuilderTest : public QObject {
  Q_OBJECT
 private slots:
  // The first and last clicks of a row hit nodes and those between hit empty space, which become
  // the bends in click order. "ends" is the source's name followed by the target's: clicking c
  // first and a last gives "ca". The loop row starts and ends on the same node.
  void clicksBuildAnEdge_data() {
    QTest::addColumn<QList<QPoint>>("clicks");
    QTest::addColumn<QString>("ends");
    QTest::addColumn<QList<QPoint>>("bends");
    QTest::newRow("straight") << QList<QPoint>{{100, 100}, {200, 250}} << "ac" << QList<QPoint>{};
    QTest::newRow("one bend") << QList<QPoint>{{100, 100}, {150, 200}, {200, 250}} << "ac" << QList<QPoint>{{150, 200}};
    QTest::newRow("two bends") << QList<QPoint>{{200, 250}, {50, 280}, {30, 150}, {100, 100}} << "ca"
                               << QList<QPoint>{{50, 280}, {30, 150}};
    QTest::newRow("loop") << QList<QPoint>{{100, 100}, {60, 40}, {100, 100}} << "aa" << QList<QPoint>{{60, 40}};
  }

  void clicksBuildAnEdge() {
    QFETCH(QList<QPoint>, clicks);
    QFETCH(QString, ends);
    QFETCH(QList<QPoint>, bends);
    GlFixture f;
    f.use("InteractorAddEdge");
    for (const QPoint& p : clicks) f.click(p);
    // The fixture starts with two edges, ab and bc.
    QCOMPARE(f.graph.numberOfEdges(), 3u);
    const orv::edge e = lastEdge(f.graph);
    QCOMPARE(QString::fromStdString(f.name->getNodeValue(f.graph.source(e)) + f.name->getNodeValue(f.graph.target(e))), ends);
    const std::vector<orv::Coord> got = f.layout->getEdgeValue(e);
    // Checked before the loop, which indexes both lists by the expected size.
    QCOMPARE(int(got.size()), bends.size());
    for (int i = 0; i < bends.size(); ++i) COMPARE_FUZZY(got[i], world(bends[i].x(), bends[i].y()), 0.05f);
    QVERIFY(!builderOf(f)->isBuilding());
    // However many clicks it took, the edge with its bends is one undo step.
    QCOMPARE(f.undo().undoCount(), 1);
    QVERIFY(f.undo().undo());
    QCOMPARE(f.graph.numberOfEdges(), 2u);
    QVERIFY(f.undo().redo());
    QCOMPARE(f.graph.numberOfEdges(), 3u);
    // The edge is looked up again, so the check does not depend on redo bringing it back under the
    // same id.
    QCOMPARE(f.layout->getEdgeValue(lastEdge(f.graph)).size(), got.size());
  }

  void startsOnlyOnANode() {
    GlFixture f;
    f.use("InteractorAddEdge");
    f.click(QPoint(50, 280));
    QVERIFY(!builderOf(f)->isBuilding());
    f.click(QPoint(100, 100));
    QVERIFY(builderOf(f)->isBuilding());
    QCOMPARE(builderOf(f)->edgeSource(), f.a);
  }

  void escapeOrRightClickCancels_data() {
    QTest::addColumn<bool>("withEscape");
    QTest::newRow("escape") << true;
    QTest::newRow("right click") << false;
  }

  void escapeOrRightClickCancels() {
    QFETCH(bool, withEscape);
    GlFixture f;
    f.use("InteractorAddEdge");
    f.click(QPoint(100, 100));
    f.click(QPoint(150, 200));
    // The click on a started the edge and does not count as a bend; the second click gave the one
    // pending bend.
    QCOMPARE(builderOf(f)->pendingBends().size(), std::size_t(1));
    if (withEscape)
      QTest::keyClick(&f.widget, Qt::Key_Escape);
    else
      f.click(QPoint(150, 200), Qt::NoModifier, Qt::RightButton);
    QVERIFY(!builderOf(f)->isBuilding());
    // The next click on a node starts afresh rather than ending an edge.
    f.click(QPoint(200, 250));
    // Still the original two edges: had the cancel failed, this click on c would have completed an
    // edge from a. The source is now c, and the bend from the cancelled edge has not been carried
    // over.
    QCOMPARE(f.graph.numberOfEdges(), 2u);
    QCOMPARE(builderOf(f)->edgeSource(), f.c);
    QVERIFY(builderOf(f)->pendingBends().empty());
  }

  // After an undo the graph may have changed under the builder, so the unfinished edge is dropped
  // when the interactor is told of it.
  void undoIsDoneDropsTheEdgeBeingBuilt() {
    GlFixture f;
    f.use("InteractorAddEdge");
    f.click(QPoint(100, 100));
    f.interactor->undoIsDone();
    QVERIFY(!builderOf(f)->isBuilding());
  }

  void lineFollowsThePointer() {
    GlFixture f;
    f.use("InteractorAddEdge");
    f.click(QPoint(100, 100));
    // A move without any button held, since the edge is built by clicks and not by dragging.
    f.send(QEvent::MouseMove, QPoint(100, 250), Qt::NoButton, Qt::NoButton);
    const QImage picture = f.widget.createPicture();
    // The line runs straight down from a at (100, 100) to the pointer at (100, 250). The sample at
    // (100, 200) lies on it, well away from the node.
    const QColor onLine = picture.pixelColor(100, 200);
    QVERIFY2(onLine.red() > onLine.green() + 80, qPrintable(onLine.name()));
  }
};

QTEST_MAIN(MouseEdgeBuilderTest)
#include "MouseEdgeBuilderTest.moc"
