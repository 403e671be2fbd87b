// Undo and redo of graph edits: every kind of change returns exactly to the state before it.

#include <QtTest>
#include <algorithm>
#include <functional>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/GraphUndoStack.h"

namespace {

// a -> b (with two bends), b -> c; nodes are told apart by "name".
struct Fixture {
  // Has to stay the first member: the property pointers below are initialised from it, and members
  // are initialised in the order of their declaration.
  orv::Graph g;
  orv::StringProperty* name = g.getProperty<orv::StringProperty>("name");
  orv::LayoutProperty* layout = g.getProperty<orv::LayoutProperty>("viewLayout");
  orv::BooleanProperty* selection = g.getProperty<orv::BooleanProperty>("viewSelection");
  orv::DoubleProperty* weight = g.getProperty<orv::DoubleProperty>("weight");
  orv::node a, b, c;
  orv::edge ab, bc;
  // The tests build the fixture before they attach a stack, so nothing done here is recorded; this
  // is the state that undo returns to.
  Fixture() {
    a = named("a", {0, 0, 0});
    b = named("b", {10, 0, 0});
    c = named("c", {10, 10, 0});
    ab = g.addEdge(a, b);
    bc = g.addEdge(b, c);
    layout->setEdgeValue(ab, {{2, 2, 0}, {8, 2, 0}});
    weight->setEdgeValue(bc, 0.5);
  }
  // Creates a node with its name and position set. Called inside an edit, it makes three changes
  // that belong to the same step.
  orv::node named(const std::string& n, const orv::Coord& at) {
    const orv::node x = g.addNode();
    name->setNodeValue(x, n);
    layout->setNodeValue(x, at);
    return x;
  }
  // Needed because a node recreated by undo or redo has another id, which leaves an orv::node kept
  // from before stale. Returns a default node if no name matches, and the first match if several
  // do.
  orv::node byName(const std::string& n) const {
    for (orv::node x : g.nodes())
      if (name->getNodeValue(x) == n) return x;
    return orv::node();
  }
};

// The graph as a sorted list of texts, blind to ids: each node by its values, each edge by its
// ends' names and its values, then the defaults of each property.
QStringList snapshot(const orv::Graph& g, const std::vector<std::string>& properties) {
  auto* name = static_cast<orv::StringProperty*>(g.getProperty("name"));
  QStringList lines;
  for (orv::node n : g.nodes()) {
    QString line = "N";
    // The two-argument arg() fills both places in one pass, so a value that itself contains %1 is
    // left alone.
    for (const std::string& p : properties) line += QString(" %1=%2").arg(p.c_str(), g.getProperty(p)->getNodeStringValue(n).c_str());
    lines << line;
  }
  for (orv::edge e : g.edges()) {
    QString line = QString("E %1->%2").arg(name->getNodeValue(g.source(e)).c_str(), name->getNodeValue(g.target(e)).c_str());
    for (const std::string& p : properties) line += QString(" %1=%2").arg(p.c_str(), g.getProperty(p)->getEdgeStringValue(e).c_str());
    lines << line;
  }
  // Recreated elements may come back in another order, so the lines are sorted before comparing.
  // The default lines are added afterwards and keep the order of the given property list, which
  // has to be the same for two snapshots to match.
  std::sort(lines.begin(), lines.end());
  for (const std::string& p : properties)
    lines << QString("D %1 %2 %3").arg(p.c_str(), g.getProperty(p)->getNodeDefaultStringValue().c_str(),
                                      g.getProperty(p)->getEdgeDefaultStringValue().c_str());
  return lines;
}

using Edit = std::function<void(Fixture&, orv::GraphUndoStack&)>;

}  // namespace

// QtTest keeps column values in QVariant, so the function type must be registered before addColumn
// and QFETCH can use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Edit)

class GraphUndoStackTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row is an edit run on a fresh fixture between one beginEdit and endEdit, with the number
  // of steps it should leave: 1 if the graph ends up different, 0 if not. The lambdas capture
  // nothing, since the rows are built before any fixture exists.
  void undoRestoresAndRedoReapplies_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("steps");
    // Two writes to the same value make one step: undo goes back to (0,0,0), not to (5,5,0), and
    // redo goes to (6,5,0).
    QTest::newRow("move a node") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      f.layout->setNodeValue(f.a, {5, 5, 0});
      f.layout->setNodeValue(f.a, {6, 5, 0});
    }) << 1;
    QTest::newRow("select two elements") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      f.selection->setNodeValue(f.b, true);
      f.selection->setEdgeValue(f.bc, true);
    }) << 1;
    QTest::newRow("drag a bend") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      f.layout->setEdgeValue(f.ab, {{2, 2, 0}, {8, -4, 0}});
    }) << 1;
    QTest::newRow("add a node with values") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      f.named("d", {-3, 4, 0});
    }) << 1;
    QTest::newRow("add a node and an edge with a bend to it") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      const orv::node d = f.named("d", {-3, 4, 0});
      const orv::edge e = f.g.addEdge(f.c, d);
      f.layout->setEdgeValue(e, {{1, 1, 0}});
    }) << 1;
    // Deleting b takes both edges with it, so undo has to bring back the two bends of ab and the
    // 0.5 weight of bc as well as the node.
    QTest::newRow("delete a node with its edges") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      f.g.delNode(f.b);
    }) << 1;
    // Undo has to restore the weight from before the edit, 0.5, and not the 7.0 the edge had when
    // it was deleted.
    QTest::newRow("change then delete an edge") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      f.weight->setEdgeValue(f.bc, 7.0);
      f.g.delEdge(f.bc);
    }) << 1;
    // Leaves a at 4 and the other nodes at 3. Snapshots include the property defaults, so undo
    // must restore those too if the bulk write changed them.
    QTest::newRow("set every value") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      f.weight->setAllNodeValue(3.0);
      f.weight->setNodeValue(f.a, 4.0);
    }) << 1;
    // These pairs sit inside the one opened by the test body, so they only deepen the nesting; the
    // single step is made when the outermost edit ends.
    QTest::newRow("nested edits") << Edit([](Fixture& f, orv::GraphUndoStack& s) {
      s.beginEdit();
      f.layout->setNodeValue(f.a, {1, 1, 0});
      s.endEdit();
      s.beginEdit();
      f.g.addNode();
      s.endEdit();
    }) << 1;
    // The new node and its edge are gone before the edit ends, so nothing is left to record.
    QTest::newRow("add and delete in the same edit") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      const orv::node d = f.named("d", {1, 1, 0});
      f.g.addEdge(f.a, d);
      f.g.delNode(d);
    }) << 0;
    // What counts is the value at the end against the value at the start, not whether a write took
    // place.
    QTest::newRow("value set back to what it was") << Edit([](Fixture& f, orv::GraphUndoStack&) {
      f.layout->setNodeValue(f.a, {9, 9, 0});
      f.layout->setNodeValue(f.a, {0, 0, 0});
    }) << 0;
    QTest::newRow("nothing") << Edit([](Fixture&, orv::GraphUndoStack&) {}) << 0;
  }

  void undoRestoresAndRedoReapplies() {
    QFETCH(Edit, edit);
    QFETCH(int, steps);
    Fixture f;
    orv::GraphUndoStack stack(&f.g);
    // Taken once before the edit, so that all snapshots list the same properties in the same
    // order.
    const std::vector<std::string> props = f.g.propertyNames();
    const QStringList before = snapshot(f.g, props);
    QSignalSpy changed(&stack, &orv::GraphUndoStack::changed);
    stack.beginEdit();
    edit(f, stack);
    stack.endEdit();
    const QStringList after = snapshot(f.g, props);
    QCOMPARE(stack.undoCount(), steps);
    // The signal comes once per recorded step, and an edit without effect stays silent. Checked
    // before the loop below, where undo and redo could add to the count.
    QCOMPARE(changed.count(), steps);
    if (steps == 0) {
      QVERIFY(!stack.undo());
      return;
    }
    // The second round works on elements that the first one recreated, so it fails if the step
    // still refers to the old ids.
    for (int round = 0; round < 2; ++round) {
      QVERIFY(stack.undo());
      QCOMPARE(snapshot(f.g, props), before);
      QVERIFY(!stack.canUndo());
      QVERIFY(stack.redo());
      QCOMPARE(snapshot(f.g, props), after);
      QVERIFY(!stack.canRedo());
    }
  }

  void laterStepsFollowElementsBroughtBack() {
    Fixture f;
    orv::GraphUndoStack stack(&f.g);
    const auto props = f.g.propertyNames();
    const QStringList s0 = snapshot(f.g, props);
    stack.beginEdit();
    f.named("x", {1, 2, 3});
    stack.endEdit();
    const QStringList s1 = snapshot(f.g, props);
    // Undo and redo give "x" a new id; the next step is recorded on that id.
    stack.undo();
    stack.redo();
    stack.beginEdit();
    // Looked up by name, because the node made in the first edit no longer has its original id.
    f.weight->setNodeValue(f.byName("x"), 2.5);
    f.layout->setEdgeValue(f.g.addEdge(f.a, f.byName("x")), {{0, 1, 0}});
    stack.endEdit();
    const QStringList s2 = snapshot(f.g, props);
    // Both steps are undone and redone in full each time. The second step refers to "x", which the
    // first step removes and recreates in every round, so its record has to be kept in line with
    // the newest id.
    for (int round = 0; round < 3; ++round) {
      QVERIFY(stack.undo());
      QCOMPARE(snapshot(f.g, props), s1);
      QVERIFY(stack.undo());
      QCOMPARE(snapshot(f.g, props), s0);
      QVERIFY(stack.redo());
      QCOMPARE(snapshot(f.g, props), s1);
      QVERIFY(stack.redo());
      QCOMPARE(snapshot(f.g, props), s2);
    }
  }

  void changesOutsideEditsAreTheBase() {
    Fixture f;
    orv::GraphUndoStack stack(&f.g);
    f.weight->setNodeValue(f.a, 42.0);  // not recorded
    stack.beginEdit();
    f.weight->setNodeValue(f.a, 1.0);
    f.layout->setNodeValue(f.a, {3, 3, 3});
    stack.endEdit();
    f.layout->setNodeValue(f.b, {7, 7, 7});  // not recorded either
    // Undo returns to the values found when the edit began: the weight goes to 42 and not to the
    // default 0. The later move of b to (7,7,7) stays, as undo touches only what the step
    // recorded.
    QVERIFY(stack.undo());
    QCOMPARE(f.weight->getNodeValue(f.a), 42.0);
    QCOMPARE(f.layout->getNodeValue(f.a), orv::Coord(0, 0, 0));
    QCOMPARE(f.layout->getNodeValue(f.b), orv::Coord(7, 7, 7));
    QCOMPARE(stack.undoCount(), 0);
  }

  void newEditDropsRedoAndOpenEditBlocksUndo() {
    Fixture f;
    orv::GraphUndoStack stack(&f.g);
    stack.beginEdit();
    f.weight->setNodeValue(f.a, 1.0);
    stack.endEdit();
    stack.undo();
    QCOMPARE(stack.redoCount(), 1);
    stack.beginEdit();
    // Undo and redo both return false while an edit is open, so no step is replayed into the
    // middle of a recording.
    QVERIFY(!stack.undo());
    QVERIFY(!stack.redo());
    f.weight->setNodeValue(f.b, 2.0);
    stack.endEdit();
    // The new step replaces the undone one: redoing the change to a on top of the change to b is
    // no longer possible.
    QCOMPARE(stack.redoCount(), 0);
    QCOMPARE(stack.undoCount(), 1);
    stack.endEdit();  // unbalanced: ignored
    QVERIFY(!stack.isEditing());
  }

  void propertyCreatedDuringAnEditKeepsItsPlace() {
    Fixture f;
    orv::GraphUndoStack stack(&f.g);
    stack.beginEdit();
    // The name is not in the graph yet, so this call creates the property. Undo resets its value
    // to 0 but leaves the property itself in place, and the pointer compared below stays the same.
    auto* fresh = f.g.getProperty<orv::DoubleProperty>("fresh");
    fresh->setNodeValue(f.a, 9.0);
    stack.endEdit();
    QVERIFY(stack.undo());
    QCOMPARE(f.g.getProperty("fresh"), static_cast<orv::PropertyInterface*>(fresh));
    QCOMPARE(fresh->getNodeValue(f.a), 0.0);
    QVERIFY(stack.redo());
    QCOMPARE(fresh->getNodeValue(f.a), 9.0);
    // A property deleted since is left out of the replay.
    f.g.delLocalProperty("fresh");
    // The step still counts as undone although its only property is gone, and undoing does not
    // create the property again.
    QVERIFY(stack.undo());
    QVERIFY(!f.g.existProperty("fresh"));
  }

  void unnamedPropertiesWhenAsked() {
    Fixture f;
    orv::GraphUndoStack stack(&f.g);
    // Belongs to the graph but is not registered under a name, so the stack has to be told to
    // watch it. Declared after the stack, it is also destroyed before it, while still being
    // watched.
    orv::LayoutProperty local(&f.g);
    stack.watchProperty(&local);
    stack.beginEdit();
    local.setNodeValue(f.a, {4, 4, 4});
    stack.endEdit();
    QVERIFY(stack.undo());
    QCOMPARE(local.getNodeValue(f.a), orv::Coord(0, 0, 0));
  }

  void sharedStackLivesAsLongAsItsGraph() {
    auto* g = new orv::Graph;
    QCOMPARE(orv::GraphUndoStack::existing(g), static_cast<orv::GraphUndoStack*>(nullptr));
    // existing() only looks, while of() creates the stack on first use and then returns the same
    // one. QPointer turns null when the stack is destroyed, which the end of the test relies on.
    QPointer<orv::GraphUndoStack> stack = orv::GraphUndoStack::of(g);
    QVERIFY(stack);
    QCOMPARE(orv::GraphUndoStack::of(g), stack.data());
    QCOMPARE(orv::GraphUndoStack::existing(g), stack.data());
    QCOMPARE(orv::GraphUndoStack::of(nullptr), static_cast<orv::GraphUndoStack*>(nullptr));
    stack->beginEdit();
    // Records one step, so that canUndo() returning false after the graph is deleted shows the
    // history was dropped.
    g->addNode();
    stack->endEdit();
    delete g;
    QCOMPARE(orv::GraphUndoStack::existing(g), static_cast<orv::GraphUndoStack*>(nullptr));
    QVERIFY(!stack->canUndo());
    QVERIFY(!stack->undo());
    // The stack outlives the graph for a moment and still answers the calls above, because its
    // deletion is deferred. No event loop runs here, so the pending deletion has to be delivered
    // by hand before the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(stack.isNull());
  }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included below, after
// the class definition.
QTEST_MAIN(GraphUndoStackTest)
#include "GraphUndoStackTest.moc"
