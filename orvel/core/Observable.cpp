/*
 * Delivers events from observables to their onlookers, listeners first and then observers. One
 * hold state is shared by all observables: while its depth is above zero, events for observers
 * shrink to a list of senders per observer, which the outermost release turns into Modified
 * events. Both sides keep pointers to each other, so either one's destructor must clear the links
 * and the pending entries that name it.
 */
#include "orvel/core/Observable.h"

#include <algorithm>

namespace orv {

namespace {

struct Pending {
  Observer* observer;
  std::vector<Observable*> senders;  // in the order they first raised
};

struct HoldState {
  int depth = 0;
  std::vector<Pending> pending;
};

HoldState& holdState() {
  static HoldState state;
  return state;
}

template <typename V, typename T>
bool contains(const V& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

template <typename V, typename T>
void eraseValue(V& v, const T& x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Event details are dropped here. If A raises three events and B one during a hold, the observer's
// entry lists A, B.
void queue(Observer* o, Observable* sender) {
  auto& pending = holdState().pending;
  auto it = std::find_if(pending.begin(), pending.end(), [o](const Pending& p) { return p.observer == o; });
  if (it == pending.end()) {
    pending.push_back({o, {sender}});
  } else if (!contains(it->senders, sender)) {
    it->senders.push_back(sender);
  }
}

}  // namespace

Observer::~Observer() {
  // An observable appears twice in watched when this object both observes and listens to it; the
  // second detach() then finds nothing to erase.
  const auto watchedCopy = watched;
  for (Observable* s : watchedCopy) s->detach(this);
  auto& pending = holdState().pending;
  // Without this, a later release would call a destroyed observer.
  pending.erase(std::remove_if(pending.begin(), pending.end(), [this](const Pending& p) { return p.observer == this; }),
                pending.end());
}

void Observer::treatEvents(const std::vector<Event>& events) {
  for (const Event& e : events) treatEvent(e);
}

Observable::~Observable() {
  const Event e{this, Event::Deleted, UINT_MAX, std::string()};
  for (auto& p : holdState().pending) eraseValue(p.senders, this);
  // Each onlooker is told once, even when it both listens and observes.
  std::vector<Observer*> all = listeners;
  for (Observer* o : observers)
    if (!contains(all, o)) all.push_back(o);
  // Links are cut before anyone is told, so an onlooker destroyed later does not reach back to
  // this object. The derived parts are already gone when the event arrives, so the sender serves
  // only to identify it.
  for (Observer* o : all) eraseValue(o->watched, this);
  observers.clear();
  listeners.clear();
  for (Observer* o : all) o->treatEvent(e);
}

void Observable::addObserver(Observer* o) {
  if (!o || contains(observers, o)) return;
  observers.push_back(o);
  o->watched.push_back(this);
}

void Observable::addListener(Observer* o) {
  if (!o || contains(listeners, o)) return;
  listeners.push_back(o);
  o->watched.push_back(this);
}

void Observable::removeObserver(Observer* o) {
  eraseValue(observers, o);
  // The watched entry must stay while the other role remains, or the observer's destructor would
  // not detach from this object.
  if (!contains(listeners, o)) {
    auto& w = o->watched;
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
  }
  for (auto& p : holdState().pending)
    if (p.observer == o) eraseValue(p.senders, this);
}

// Pending entries need no change, as only observers are queued.
void Observable::removeListener(Observer* o) {
  eraseValue(listeners, o);
  if (!contains(observers, o)) {
    auto& w = o->watched;
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
  }
}

void Observable::detach(Observer* o) {
  eraseValue(observers, o);
  eraseValue(listeners, o);
}

void Observable::sendEvent(const Event& e) {
  if (!hasOnlookers()) return;
  // Onlookers may detach themselves or others while being told: work on copies and skip
  // whoever left in the meantime.
  if (!listeners.empty()) {
    const auto copy = listeners;
    for (Observer* o : copy)
      if (contains(listeners, o)) o->treatEvent(e);
  }
  // Checked again because a listener may just have removed the last observer.
  if (observers.empty()) return;
  if (holdState().depth > 0) {
    for (Observer* o : observers) queue(o, this);
    return;
  }
  const auto copy = observers;
  for (Observer* o : copy)
    if (contains(observers, o)) o->treatEvent(e);
}

void Observable::holdObservers() { ++holdState().depth; }

bool Observable::observersHeld() { return holdState().depth > 0; }

void Observable::unholdObservers() {
  HoldState& state = holdState();
  // A release without a matching hold is ignored, so the depth cannot go below zero.
  if (state.depth == 0) return;
  if (--state.depth > 0) return;
  // Delivery may raise new events (delivered at once, the hold being over) or hold again.
  while (!state.pending.empty() && state.depth == 0) {
    // The entry leaves the queue before delivery, since handlers may change the queue. If a
    // handler starts a new hold and keeps it, the loop stops and the remaining entries wait for
    // the next outermost release.
    Pending p = std::move(state.pending.front());
    state.pending.erase(state.pending.begin());
    std::vector<Event> batch;
    batch.reserve(p.senders.size());
    for (Observable* s : p.senders) batch.push_back(Event{s, Event::Modified, UINT_MAX, std::string()});
    // The batch is empty when each queued sender was destroyed or stopped being observed during
    // the hold.
    if (!batch.empty()) p.observer->treatEvents(batch);
  }
}

}  // namespace orv
