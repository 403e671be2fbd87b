// Interactors made of components: filter order, consumption, view hand-over, install moves.

#include <QAction>
#include <QtTest>

#include "orvel/gui/InteractorComponent.h"
#include "orvel/gui/InteractorComposite.h"
#include "orvel/gui/View.h"

namespace {

// Both types lie in Qt's range for user events, so events that Qt sends by itself cannot be
// mistaken for the ones the tests send.
const QEvent::Type probe = QEvent::User;
const QEvent::Type consumed = static_cast<QEvent::Type>(QEvent::User + 1);

// A component that writes down what the composite does to it: events go to the shared journal,
// while views, targets and clears are kept per probe. The journal is borrowed and must outlive the
// probe, which is why the tests declare it before the composite.
class Probe : public orv::InteractorComponent {
 public:
  Probe(const char* n, QStringList* journal, bool consumes) : label(n), log(journal), consuming(consumes) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Other events pass through unlogged, so the journal's size counts just the events a test has
    // sent.
    if (e->type() != probe && e->type() != consumed) return false;
    log->push_back(label + (e->type() == probe ? ":probe" : ":consumed"));
    // Returning true makes Qt stop there: neither the remaining filters nor the target see the
    // event. A probe event is never stopped, even by a consuming probe.
    return consuming && e->type() == consumed;
  }
  void viewChanged(orv::View* v) override { views.push_back(v); }
  void clear() override { ++clears; }
  // Stores target() as seen during the call, which shows that the target is already set when
  // init() runs.
  void init() override { inits.push_back(target()); }
  QString label;
  QStringList* log;
  bool consuming;
  QList<orv::View*> views;
  QList<QObject*> inits;
  int clears = 0;
};

// The smallest concrete composite. construct() is empty because each test pushes its own probes,
// at the moment that matters to it.
class Composite : public orv::InteractorComposite {
 public:
  Composite() : InteractorComposite(QIcon(":/orvel/gui/icons/i_navigation.png"), "Composite") {}
  std::string name() const override { return "composite"; }
  bool isCompatible(const std::string&) const override { return true; }
  void construct() override {}
};

class PlainView : public orv::View {
 public:
  std::string name() const override { return "plain"; }
};

}  // namespace

// Drives a composite with plain QObjects as targets, so no GL widget is needed. Events go in with
// sendEvent, which runs the filters before it returns, and the probes' records are then compared.
// Between them the tests cover the life of a composite: pushing, installing, moving to another
// target, uninstalling and destruction of either side.
class InteractorCompositeTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt calls the filter installed last first. The probe event passes second and then first; the
  // consumed event stops at second, so the journal has three entries and not four.
  void lastPushedSeesEventsFirstAndMayConsumeThem() {
    QStringList log;
    Composite c;
    auto* first = new Probe("first", &log, false);
    auto* second = new Probe("second", &log, true);
    c.push_back(first);
    c.push_back(second);
    QObject target;
    c.install(&target);
    // One entry means init() ran once for the install, with the target in place.
    QCOMPARE(first->inits, QList<QObject*>{&target});
    // sendEvent does not take ownership, so events on the stack are fine, and the tests below send
    // the same one several times.
    QEvent p(probe), k(consumed);
    QCoreApplication::sendEvent(&target, &p);
    QCoreApplication::sendEvent(&target, &k);
    QCOMPARE(log, QStringList({"second:probe", "first:probe", "second:consumed"}));
  }

  void installMovesAndUninstallClears() {
    QStringList log;
    Composite c;
    auto* probeComponent = new Probe("p", &log, false);
    c.push_back(probeComponent);
    QObject a, b;
    c.install(&a);
    c.install(&a);  // installing twice on the same target filters once
    QEvent p(probe);
    QCoreApplication::sendEvent(&a, &p);
    QCOMPARE(log.size(), 1);
    c.install(&b);
    // Still 1 after three installs: the first install and the repeated one on the same target do
    // not clear, but moving to another target does.
    QCOMPARE(probeComponent->clears, 1);
    QCOMPARE(c.target(), &b);
    QCoreApplication::sendEvent(&a, &p);
    QCoreApplication::sendEvent(&b, &p);
    // Of the two events just sent, the one to a goes unseen and the one to b is logged, which
    // takes the size from 1 to 2.
    QCOMPARE(log.size(), 2);
    c.uninstall();
    QCOMPARE(probeComponent->clears, 2);
    QCOMPARE(probeComponent->target(), static_cast<QObject*>(nullptr));
    QCoreApplication::sendEvent(&b, &p);
    QCOMPARE(log.size(), 2);
    c.uninstall();  // a second uninstall does nothing
    QCOMPARE(probeComponent->clears, 2);
  }

  // The other order from the tests above: the target is there first, and push_back itself has to
  // install the new component on it.
  void componentPushedWhileInstalledFiltersAtOnce() {
    QStringList log;
    Composite c;
    QObject target;
    c.install(&target);
    c.push_back(new Probe("late", &log, false));
    QEvent p(probe);
    QCoreApplication::sendEvent(&target, &p);
    QCOMPARE(log, QStringList{"late:probe"});
  }

  // One probe is pushed before the view is set and one after. The late one must be told of the
  // current view when pushed, so both end up with the list v1, v2, each view reported once.
  void viewReachesEveryComponent() {
    QStringList log;
    Composite c;
    PlainView v1, v2;
    auto* early = new Probe("early", &log, false);
    c.push_back(early);
    c.setView(&v1);
    auto* late = new Probe("late", &log, false);
    c.push_back(late);
    QCOMPARE(c.view(), &v1);
    QCOMPARE(early->view(), &v1);
    QCOMPARE(late->view(), &v1);
    c.setView(&v2);
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator between macro arguments.
    QCOMPARE(early->views, (QList<orv::View*>{&v1, &v2}));
    QCOMPARE(late->views, (QList<orv::View*>{&v1, &v2}));
  }

  // The composite must notice the deletion and forget the target, so that the later uninstall does
  // not touch a dangling pointer. Deletion and uninstall together clear the component once, not
  // twice.
  void targetDestroyedWhileInstalled() {
    QStringList log;
    Composite c;
    auto* probeComponent = new Probe("p", &log, false);
    c.push_back(probeComponent);
    auto* target = new QObject;
    c.install(target);
    delete target;
    QCOMPARE(c.target(), static_cast<QObject*>(nullptr));
    c.uninstall();
    QCOMPARE(probeComponent->clears, 1);
  }

  void ownsComponentsAndAction() {
    QStringList log;
    QPointer<Probe> probeComponent;
    // Declared outside the block so that it outlives the composite. An event can then still be
    // sent to it after the composite and its probe are gone.
    QObject target;
    {
      Composite c;
      probeComponent = new Probe("p", &log, false);
      c.push_back(probeComponent);
      c.install(&target);
      QVERIFY(c.action());
      QCOMPARE(c.action()->text(), QString("Composite"));
      QVERIFY(c.action()->isCheckable());
      QVERIFY(!c.action()->icon().isNull());
      QCOMPARE(c.category(), orv::INTERACTOR_CATEGORY);
      QCOMPARE(c.icon(), std::string(":/orvel/gui/icons/32/plugin_interactor.png"));
      c.undoIsDone();
      // undoIsDone() is passed on as clear(). Installing has not cleared anything, so the count is
      // exactly 1.
      QCOMPARE(probeComponent->clears, 1);
    }
    // The composite's destructor deleted the component, although it was still installed.
    QVERIFY(probeComponent.isNull());
    QEvent p(probe);
    QCoreApplication::sendEvent(&target, &p);  // no filter left behind
    QVERIFY(log.isEmpty());
  }
};

QTEST_MAIN(InteractorCompositeTest)
#include "InteractorCompositeTest.moc"
