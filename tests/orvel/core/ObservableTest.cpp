/*
 * Checks how graphs and properties tell onlookers about changes, and how holding delays that. A
 * Recorder is attached to a graph or property, changes are made, and the recorded events are
 * compared in order. Observers are subject to the hold, while listeners are told at once even
 * during it. The hold is static state of Observable, shared by the tests, so each hold needs its
 * matching release or later tests would start with delivery still suspended.
 */
#include <QtTest>

#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"

using namespace orv;

namespace {
// Keeps a copy of each event, so tests can examine it after the sender is gone. The onEvent hook
// runs after the recording, which lets a test change the set of observers in the middle of a
// delivery.
struct Recorder : Observer {
  std::vector<Event> events;
  int batches = 0;
  std::function<void(const Event&)> onEvent;
  void treatEvent(const Event& e) override {
    events.push_back(e);
    if (onEvent) onEvent(e);
  }
  // Counts the batch, then relies on the base class to pass its events on to treatEvent; without
  // that call the held events would never reach the events list.
  void treatEvents(const std::vector<Event>& batch) override {
    ++batches;
    Observer::treatEvents(batch);
  }
  std::vector<Event::Type> types() const {
    std::vector<Event::Type> t;
    for (const Event& e : events) t.push_back(e.type);
    return t;
  }
};
}  // namespace

class ObservableTest : public QObject {
  Q_OBJECT
 private slots:
  void eventsArriveAtOnceWithTheirDetails();
  void heldEventsAreCoalescedPerSenderAtTheOutermostRelease();
  void listenersAreNeverHeld();
  void destroyedSendersAndObserversLeaveNoDanglingEvents();
  void onlookersMayDetachWhileBeingTold();
};

void ObservableTest::eventsArriveAtOnceWithTheirDetails() {
  Graph g;
  Recorder graphObs, propObs;
  g.addObserver(&graphObs);
  node a = g.addNode(), b = g.addNode();
  edge e = g.addEdge(a, b);
  auto* p = g.getLocalProperty<DoubleProperty>("w");
  p->addObserver(&propObs);
  p->setNodeValue(b, 1.0);
  p->setAllEdgeValue(2.0);
  // Removing a takes its edge along, and EdgeDeleted must come before NodeDeleted. The property's
  // observer hears nothing of this, as its expected list shows.
  g.delNode(a);
  g.delLocalProperty("w");
  QCOMPARE(graphObs.types(), (std::vector<Event::Type>{Event::NodeAdded, Event::NodeAdded, Event::EdgeAdded,
                                                      Event::PropertyAdded, Event::EdgeDeleted, Event::NodeDeleted,
                                                      Event::PropertyDeleted}));
  QCOMPARE(graphObs.events[2].id, e.id);
  QCOMPARE(graphObs.events[3].name, std::string("w"));
  QCOMPARE(graphObs.events[5].id, a.id);
  QCOMPARE(propObs.types(),
           (std::vector<Event::Type>{Event::NodeValueChanged, Event::AllEdgeValuesChanged, Event::Deleted}));
  QCOMPARE(propObs.events[0].id, b.id);
}

void ObservableTest::heldEventsAreCoalescedPerSenderAtTheOutermostRelease() {
  Graph g;
  node a = g.addNode();
  auto* x = g.getLocalProperty<DoubleProperty>("x");
  auto* y = g.getLocalProperty<DoubleProperty>("y");
  Recorder obs;
  y->addObserver(&obs);
  x->addObserver(&obs);
  Observable::holdObservers();
  // y raises first although x was created first, so the order checked below cannot come from
  // creation order.
  y->setNodeValue(a, 1);
  Observable::holdObservers();
  x->setNodeValue(a, 1);
  y->setNodeValue(a, 2);
  // This only undoes the inner hold: the depth goes from 2 to 1 and nothing is delivered yet.
  Observable::unholdObservers();
  QVERIFY(obs.events.empty());  // still held by the outer hold
  x->setAllNodeValue(3);
  Observable::unholdObservers();
  QCOMPARE(obs.batches, 1);
  // Four changes were made, two on each property, and they shrink to one event per sender.
  QCOMPARE(obs.events.size(), std::size_t(2));
  QCOMPARE(obs.events[0].sender, static_cast<Observable*>(y));  // in the order senders first raised
  QCOMPARE(obs.events[1].sender, static_cast<Observable*>(x));
  // A merged event stands for several changes, so it has the general type Modified instead of a
  // specific one.
  QCOMPARE(obs.events[0].type, Event::Modified);
  // An unbalanced release does nothing.
  Observable::unholdObservers();
  // Had the extra release pushed the depth below zero, a later hold would fail to hold. The next
  // change must again arrive at once with its precise type.
  QVERIFY(!Observable::observersHeld());
  x->setNodeValue(a, 4);
  QCOMPARE(obs.events.size(), std::size_t(3));
  QCOMPARE(obs.events[2].type, Event::NodeValueChanged);
}

void ObservableTest::listenersAreNeverHeld() {
  Graph g;
  node a = g.addNode();
  auto* x = g.getLocalProperty<DoubleProperty>("x");
  Recorder listener, observer;
  x->addListener(&listener);
  x->addObserver(&observer);
  Observable::holdObservers();
  x->setNodeValue(a, 1);
  x->setNodeValue(a, 2);
  QCOMPARE(listener.events.size(), std::size_t(2));
  QCOMPARE(observer.events.size(), std::size_t(0));
  Observable::unholdObservers();
  QCOMPARE(observer.events.size(), std::size_t(1));
}

void ObservableTest::destroyedSendersAndObserversLeaveNoDanglingEvents() {
  Graph g;
  node a = g.addNode();
  auto* x = g.getLocalProperty<DoubleProperty>("x");
  auto* y = g.getLocalProperty<DoubleProperty>("y");
  Recorder obs;
  // Allocated on the heap so that it can be destroyed while events for it are still pending.
  auto* doomed = new Recorder;
  x->addObserver(&obs);
  y->addObserver(&obs);
  x->addObserver(doomed);
  Observable::holdObservers();
  x->setNodeValue(a, 1);
  y->setNodeValue(a, 1);
  g.delLocalProperty("x");  // Deleted is told at once, and x's pending events are dropped
  delete doomed;            // so are the pending events of a destroyed observer
  QCOMPARE(obs.types(), std::vector<Event::Type>{Event::Deleted});
  Observable::unholdObservers();
  // One is the Deleted event of x told during the hold, the other is the pending change of y
  // delivered now.
  QCOMPARE(obs.events.size(), std::size_t(2));
  QCOMPARE(obs.events[1].sender, static_cast<Observable*>(y));
}

void ObservableTest::onlookersMayDetachWhileBeingTold() {
  Graph g;
  node a = g.addNode();
  auto* x = g.getLocalProperty<DoubleProperty>("x");
  Recorder first, second;
  // second is removed while the same event is still being handed out, so it must be skipped
  // although it was attached when the change happened.
  first.onEvent = [&](const Event&) { x->removeObserver(&second); };
  x->addObserver(&first);
  x->addObserver(&second);
  x->setNodeValue(a, 1);
  QCOMPARE(first.events.size(), std::size_t(1));
  QCOMPARE(second.events.size(), std::size_t(0));
  // The hook runs again and removes an observer that is already detached, which must do no harm.
  x->setNodeValue(a, 2);
  QCOMPARE(second.events.size(), std::size_t(0));
}

QTEST_APPLESS_MAIN(ObservableTest)
#include "ObservableTest.moc"
