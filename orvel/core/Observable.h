#pragma once
// Change notification between the graph, its properties and whoever draws or shows them.
//
// An Observable has two kinds of onlookers:
// - listeners receive every event at once, with its details, even while notifications are held;
// - observers receive events at once, except while notifications are held
//   (holdObservers()/unholdObservers(), which nest): then each observer gets, at the outermost
//   release, one Modified event per sender that raised anything, in the order senders first raised.
// When an Observable is destroyed every onlooker gets a Deleted event at once, and pending events
// of that sender are dropped. Onlookers detach themselves when destroyed.

#include <climits>
#include <string>
#include <vector>

namespace orv {

class Observable;

struct Event {
  enum Type {
    NodeValueChanged,      // id: the node
    EdgeValueChanged,      // id: the edge
    AllNodeValuesChanged,  // every node value (and the node default) changed
    AllEdgeValuesChanged,
    NodeAdded,
    NodeDeleted,
    EdgeAdded,
    EdgeDeleted,
    PropertyAdded,    // name: the property
    PropertyDeleted,  // name: the property; sent before it is deleted
    Modified,         // something changed (the coalesced form of held events)
    Deleted           // the sender is being destroyed
  };
  Observable* sender = nullptr;
  Type type = Modified;
  unsigned id = UINT_MAX;
  std::string name;
};

class Observer {
 public:
  Observer() = default;
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;
  virtual ~Observer();

  // Called with each event as it happens.
  virtual void treatEvent(const Event&) {}
  // Called with the coalesced events of a release; by default one treatEvent call each.
  virtual void treatEvents(const std::vector<Event>& events);

 private:
  friend class Observable;
  std::vector<Observable*> watched;  // every observable this one observes or listens to
};

class Observable {
 public:
  Observable() = default;
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;
  virtual ~Observable();

  void addObserver(Observer* o);
  void removeObserver(Observer* o);
  void addListener(Observer* o);
  void removeListener(Observer* o);
  bool hasOnlookers() const { return !observers.empty() || !listeners.empty(); }
  std::size_t countObservers() const { return observers.size(); }
  std::size_t countListeners() const { return listeners.size(); }

  static void holdObservers();
  static void unholdObservers();
  static bool observersHeld();

 protected:
  void sendEvent(const Event& e);
  // Cheap form for the hot paths: builds the event only when someone looks.
  void notify(Event::Type type, unsigned id = UINT_MAX) {
    if (hasOnlookers()) sendEvent(Event{this, type, id, std::string()});
  }

 private:
  friend class Observer;
  void detach(Observer* o);
  std::vector<Observer*> observers;
  std::vector<Observer*> listeners;
};

}  // namespace orv
