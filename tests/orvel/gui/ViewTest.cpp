// The view base: graph hand-over, redraw triggers, interactor switching.

#include <QtTest>

#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/gui/InteractorComponent.h"
#include "orvel/gui/InteractorComposite.h"
#include "orvel/gui/View.h"

namespace {

// Records the calls the view base makes. For each graphChanged it also stores how many graphSet
// signals had been counted by then; setSignals itself grows only when a test connects the signal
// to it.
class CountingView : public orv::View {
 public:
  std::string name() const override { return "counting view"; }
  void draw(orv::PluginProgress*) override { ++draws; }
  void graphChanged(orv::Graph* g) override {
    changedWith.push_back(g);
    signalSeenBeforeChange.push_back(setSignals);
  }
  // The pointer is kept for comparing addresses; the graph is being destroyed and must not be used
  // through it.
  void graphDeleted(orv::Graph* g) override { deletedGraphs.push_back(g); }
  int draws = 0;
  int setSignals = 0;
  std::vector<orv::Graph*> changedWith, deletedGraphs;
  std::vector<int> signalSeenBeforeChange;
};

class Recorder : public orv::InteractorComponent {
 public:
  // Counts just the user events that the test sends, so that other events reaching the target do
  // not disturb the number. Returning false lets the event go on to the target.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::User) ++seen;
    return false;
  }
  int seen = 0;
};

class TestInteractor : public orv::InteractorComposite {
 public:
  TestInteractor() : InteractorComposite(QIcon(), "test") {}
  std::string name() const override { return "test interactor"; }
  bool isCompatible(const std::string&) const override { return true; }
  // The recorder exists only after construct(), so a test must call it before reading the pointer.
  void construct() override { push_back(recorder = new Recorder); }
  Recorder* recorder = nullptr;
};

// What a test does to the triggers between two passes of the event loop.
using Changes = std::function<void(orv::Graph&, orv::DoubleProperty&, orv::DoubleProperty&)>;

}  // namespace

// QTest needs the type registered to carry it in a data column. The macro specialises a template
// of Qt's and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Changes)

class ViewTest : public QObject {
  Q_OBJECT
 private slots:
  void setGraphCallsGraphChangedThenSignals() {
    CountingView view;
    // Connected before the graph is set, so the counter is already live when graphChanged runs.
    connect(&view, &orv::View::graphSet, [&view](orv::Graph*) { ++view.setSignals; });
    QSignalSpy spy(&view, &orv::View::graphSet);
    orv::Graph g;
    view.setGraph(&g);
    QCOMPARE(view.graph(), &g);
    QCOMPARE(view.changedWith, std::vector<orv::Graph*>{&g});
    // The single entry is 0: graphChanged ran while no signal had been counted. Had the signal
    // come first, the entry would be 1.
    QCOMPARE(view.signalSeenBeforeChange, std::vector<int>{0});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<orv::Graph*>(), &g);
    view.setGraph(nullptr);
    QCOMPARE(view.graph(), static_cast<orv::Graph*>(nullptr));
    // Setting null is announced like any other graph, which makes the second signal.
    QCOMPARE(spy.count(), 2);
  }

  void destroyedGraphIsDroppedAndReported() {
    CountingView view;
    auto* g = new orv::Graph;
    view.setGraph(g);
    delete g;
    QCOMPARE(view.graph(), static_cast<orv::Graph*>(nullptr));
    QCOMPARE(view.deletedGraphs, std::vector<orv::Graph*>{g});
    // A graph set and replaced is no longer followed.
    orv::Graph a, b;
    view.setGraph(&a);
    view.setGraph(&b);
    // Forgets the report about g, so that anything found later must come from c.
    view.deletedGraphs.clear();
    {
      // c is replaced by a before its scope ends, so its destruction must neither be reported nor
      // clear the current graph.
      orv::Graph c;
      view.setGraph(&c);
      view.setGraph(&a);
    }
    QVERIFY(view.deletedGraphs.empty());
    QCOMPARE(view.graph(), &a);
  }

  void redrawTriggers_data() {
    QTest::addColumn<Changes>("changes");
    // The first number is the draws seen while observers are held, the second the total after
    // release. Held changes must not draw at all, and any number of them gives one draw.
    QTest::addColumn<int>("drawsWhileHeld");
    QTest::addColumn<int>("draws");
    QTest::newRow("no change") << Changes([](orv::Graph&, orv::DoubleProperty&, orv::DoubleProperty&) {}) << 0 << 0;
    QTest::newRow("one value") << Changes([](orv::Graph& g, orv::DoubleProperty& p, orv::DoubleProperty&) {
      p.setNodeValue(*g.nodes().begin(), 2.0);
    }) << 0 << 1;
    // 201 calls on the graph and the property, which must collapse into a single draw.
    QTest::newRow("a batch on two triggers") << Changes([](orv::Graph& g, orv::DoubleProperty& p, orv::DoubleProperty&) {
      for (int i = 0; i < 100; ++i) {
        const orv::node n = g.addNode();
        p.setNodeValue(n, i);
      }
      p.setAllEdgeValue(3.0);
    }) << 0 << 1;
    QTest::newRow("held batch") << Changes([](orv::Graph& g, orv::DoubleProperty& p, orv::DoubleProperty&) {
      orv::Observable::holdObservers();  // nested in the test's own hold
      g.addNode();
      p.setAllNodeValue(1.0);
      // The outer hold is still in force after this, so the two event passes that follow must not
      // draw.
      orv::Observable::unholdObservers();
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
    }) << 0 << 1;
    QTest::newRow("change of a property that is no trigger") << Changes([](orv::Graph&, orv::DoubleProperty&, orv::DoubleProperty& other) {
      other.setAllNodeValue(5.0);
    }) << 0 << 0;
    // Deleting the property destroys a trigger while the hold is on; the draw must still come,
    // without reaching the dead object. The test body does not use the property after this step.
    QTest::newRow("trigger destroyed after its change") << Changes([](orv::Graph& g, orv::DoubleProperty&, orv::DoubleProperty&) {
      g.delLocalProperty("x");
    }) << 0 << 1;
  }

  void redrawTriggers() {
    QFETCH(Changes, changes);
    QFETCH(int, drawsWhileHeld);
    QFETCH(int, draws);
    CountingView view;
    orv::Graph g;
    // The row "one value" takes the first node of the graph, so there must be one.
    g.addNode();
    auto* p = g.getProperty<orv::DoubleProperty>("x");
    auto* other = g.getProperty<orv::DoubleProperty>("other");
    view.setGraph(&g);
    view.addRedrawTrigger(&g);
    view.addRedrawTrigger(p);
    // Adding the same trigger twice, or null, must have no effect: four calls leave two triggers.
    view.addRedrawTrigger(p);
    view.addRedrawTrigger(nullptr);
    QCOMPARE(view.redrawTriggers().size(), std::size_t(2));

    orv::Observable::holdObservers();
    changes(g, *p, *other);
    // Gives a wrongly scheduled draw the chance to happen before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(view.draws, drawsWhileHeld);
    orv::Observable::unholdObservers();
    QCoreApplication::processEvents();
    QCOMPARE(view.draws, draws);
    // Nothing more comes later.
    QCoreApplication::processEvents();
    QCOMPARE(view.draws, draws);
  }

  void drawsOncePerPassOfTheLoop() {
    CountingView view;
    orv::Graph g;
    view.addRedrawTrigger(&g);
    g.addNode();
    g.addNode();
    // A change only schedules the draw. The two nodes share one, and the node added after it must
    // schedule a new one.
    QCOMPARE(view.draws, 0);  // not before the loop runs
    QCoreApplication::processEvents();
    QCOMPARE(view.draws, 1);
    g.addNode();
    QCoreApplication::processEvents();
    QCOMPARE(view.draws, 2);
  }

  void clearedOrDestroyedTriggersDrawNothing() {
    CountingView view;
    orv::Graph g;
    auto* p = g.getProperty<orv::DoubleProperty>("x");
    view.addRedrawTrigger(&g);
    view.addRedrawTrigger(p);
    g.delLocalProperty("x");
    QCOMPARE(view.redrawTriggers(), std::vector<orv::Observable*>{&g});
    // Lets the draw caused by the deletion happen now, so that the counter can be reset and later
    // draws belong to the cleared list.
    QCoreApplication::processEvents();
    view.draws = 0;
    view.clearRedrawTriggers();
    g.addNode();
    QCoreApplication::processEvents();
    QCOMPARE(view.draws, 0);
    // The view must also have stopped observing the graph, not just ignore what it reports.
    QVERIFY(!g.hasOnlookers());
  }

  void pendingDrawIsDroppedWithTheView() {
    orv::Graph g;
    auto* view = new CountingView;
    view->addRedrawTrigger(&g);
    g.addNode();
    // Deleted with a draw still waiting, as the event loop has not run since the node was added.
    delete view;
    QCoreApplication::processEvents();  // must not reach the deleted view
    QVERIFY(!g.hasOnlookers());
  }

  void currentInteractorSwitchUninstallsThePrevious() {
    CountingView view;
    auto* first = new TestInteractor;
    auto* second = new TestInteractor;
    // Built by hand before the list is set, so that the recorder is there to receive the view
    // along with its interactor.
    first->construct();
    second->construct();
    view.setInteractors({first, second});
    QCOMPARE(first->view(), &view);
    QCOMPARE(first->recorder->view(), &view);
    QObject target;
    view.setCurrentInteractor(first);
    first->install(&target);  // a view without a graphics view installs nothing itself
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&target, &e);
    // The switch must take the first interactor's filter off the target. The first event is
    // counted by one recorder and the second by the other, so both end at 1.
    view.setCurrentInteractor(second);
    second->install(&target);
    QCoreApplication::sendEvent(&target, &e);
    QCOMPARE(first->recorder->seen, 1);
    QCOMPARE(second->recorder->seen, 1);
    QCOMPARE(view.currentInteractor(), second);
    // Replacing the list deletes the interactors that are not kept.
    QPointer<TestInteractor> gone(first);
    view.setInteractors({second});
    QVERIFY(gone.isNull());
    // The current interactor is reset even though the second one is kept in the new list, and its
    // filter is removed too: the last event leaves its count at 1.
    QCOMPARE(view.currentInteractor(), static_cast<orv::Interactor*>(nullptr));
    QCoreApplication::sendEvent(&target, &e);
    QCOMPARE(second->recorder->seen, 1);
  }

  void pluginDefaults() {
    CountingView view;
    QCOMPARE(view.category(), orv::VIEW_CATEGORY);
    QCOMPARE(view.icon(), std::string(":/orvel/gui/icons/32/plugin_view.png"));
    // A view that overrides none of these gives a null image, no configuration widgets and an
    // empty state.
    QVERIFY(view.snapshot(QSize(10, 10)).isNull());
    QVERIFY(view.configurationWidgets().isEmpty());
    QVERIFY(view.state().empty());
  }
};

QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
