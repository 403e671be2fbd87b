/*
 * Records edits of a graph as steps that can be undone and redone, by listening to the events of
 * the graph and its properties. Between beginEdit and the outermost endEdit, treatEvent notes what
 * was touched and saves what is deleted; finishEdit then compares the live properties with their
 * baselines, builds one step and brings the baselines up to date. Outside an edit, value events go
 * straight into the baselines, so these hold the values the next edit starts from. undo and redo
 * move a step between the two deques around a call to replay, which maps recorded ids to those now
 * in use.
 */
#include "orvel/gui/GraphUndoStack.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"

namespace orv {

namespace {

using Copier = void (*)(PropertyInterface* dst, const PropertyInterface* src, bool isNode, unsigned id);

// Copies one element's value between two properties of type P.
template <typename P>
void copyTyped(PropertyInterface* dst, const PropertyInterface* src, bool isNode, unsigned id) {
  // The casts are unchecked. They hold because pick tests the property with dynamic_cast before
  // choosing this function, and the other argument is a clone of that property.
  auto* d = static_cast<P*>(dst);
  auto* s = static_cast<const P*>(src);
  if (isNode)
    d->setNodeValue(node(id), s->getNodeValue(node(id)));
  else
    d->setEdgeValue(edge(id), s->getEdgeValue(edge(id)));
}

void copyText(PropertyInterface* dst, const PropertyInterface* src, bool isNode, unsigned id) {
  if (isNode)
    dst->setNodeStringValue(node(id), src->getNodeStringValue(node(id)));
  else
    dst->setEdgeStringValue(edge(id), src->getEdgeStringValue(edge(id)));
}

// The copier for a property (and its clones, of the same type), chosen once.
template <typename P>
bool pick(const PropertyInterface* p, Copier& c) {
  if (!dynamic_cast<const P*>(p)) return false;
  c = &copyTyped<P>;
  return true;
}

Copier copierFor(const PropertyInterface* p) {
  Copier c = &copyText;
  pick<LayoutProperty>(p, c) || pick<BooleanProperty>(p, c) || pick<DoubleProperty>(p, c) ||
      pick<ColorProperty>(p, c) || pick<SizeProperty>(p, c) || pick<IntegerProperty>(p, c) ||
      pick<StringProperty>(p, c);
  return c;
}

std::string valueText(const PropertyInterface* p, bool isNode, unsigned id) {
  return isNode ? p->getNodeStringValue(node(id)) : p->getEdgeStringValue(edge(id));
}

void setValueText(PropertyInterface* p, bool isNode, unsigned id, const std::string& text) {
  if (isNode)
    p->setNodeStringValue(node(id), text);
  else
    p->setEdgeStringValue(edge(id), text);
}

std::unique_ptr<PropertyInterface> cloneOf(const PropertyInterface* p, Graph* g) {
  std::unique_ptr<PropertyInterface> c(p->clonePrototype(g));
  if (c) c->copyFrom(*p);
  return c;
}

std::unordered_map<Graph*, GraphUndoStack*>& registry() {
  static std::unordered_map<Graph*, GraphUndoStack*> stacks;
  return stacks;
}

}  // namespace

struct GraphUndoStack::Private : public Observer {
  // A property followed by the stack, with a copy of its values as of the end of the last edit
  // (kept up to date with the changes made outside edits). Slots are never erased, so the steps
  // can name them by index; a destroyed property leaves its slot empty.
  struct Tracked {
    PropertyInterface* property;
    std::unique_ptr<PropertyInterface> baseline;
    Copier copy;
  };
  struct Value {
    std::size_t slot;
    std::string text;
  };
  struct Element {
    unsigned id;
    unsigned source = UINT_MAX, target = UINT_MAX;  // edges only
    std::vector<Value> values;                      // the element's own values
  };
  struct Change {
    std::size_t slot;
    bool isNode;
    unsigned id;
    std::string before, after;
  };
  // Used for changes announced for all nodes or all edges at once: two full copies take the place
  // of a list of single changes.
  struct Whole {
    std::size_t slot;
    std::unique_ptr<PropertyInterface> before, after;
  };
  struct Actions {
    std::function<void()> undo, redo;
  };
  struct Step {
    std::vector<Element> addedNodes, addedEdges, deletedNodes, deletedEdges;
    std::vector<Change> changes;
    std::vector<Whole> wholes;
    std::vector<Actions> actions;
    bool empty() const {
      return addedNodes.empty() && addedEdges.empty() && deletedNodes.empty() && deletedEdges.empty() &&
             changes.empty() && wholes.empty() && actions.empty();
    }
  };

  GraphUndoStack* q;
  Graph* graph;
  bool shared = false;
  std::vector<Tracked> tracked;
  std::unordered_map<Observable*, std::size_t> slotOf;
  std::deque<Step> undoSteps, redoSteps;
  int depth = 0;
  quint64 edits = 0;
  // Undo and redo run at depth 0, so this flag matters when something called during a replay opens
  // an edit: its changes then go to the baselines and its endEdit finds nothing to record.
  bool replaying = false;
  // The open edit.
  std::vector<unsigned> addedNodes, addedEdges;
  std::vector<Element> deletedNodes, deletedEdges;
  std::vector<Actions> openActions;
  // Elements whose values changed, per slot, in the order first touched (with flags by id, so
  // that a drag touching the same nodes at every move costs nothing more than the first time).
  struct Touched {
    std::vector<unsigned> ids[2];  // [0] edges, [1] nodes
    std::vector<bool> seen[2];
    void add(bool isNode, unsigned id) {
      std::vector<bool>& flags = seen[isNode];
      // Ids serve as indexes, so the flags grow to reach the id given, at least doubling each
      // time. With 11 flags, id 11 needs 12 and the size becomes 22.
      if (id >= flags.size()) flags.resize(std::max<std::size_t>(id + 1, flags.size() * 2), false);
      if (flags[id]) return;
      flags[id] = true;
      ids[isNode].push_back(id);
    }
  };
  std::unordered_map<std::size_t, Touched> touched;
  std::set<std::size_t> wholeTouched;
  // Old id -> id of the element brought back in its place; followed as a chain.
  std::unordered_map<unsigned, unsigned> nodeRemap, edgeRemap;

  Private(GraphUndoStack* stack, Graph* g) : q(stack), graph(g) {
    if (!graph) return;
    graph->addListener(this);
    for (const std::string& name : graph->propertyNames()) track(graph->getProperty(name));
  }

  bool recording() const { return depth > 0 && !replaying; }

  void track(PropertyInterface* p) {
    // A property can arrive twice, for instance through watchProperty and PropertyAdded; the
    // second call must not give it another slot.
    if (!p || slotOf.count(p)) return;
    slotOf[p] = tracked.size();
    tracked.push_back(Tracked{p, cloneOf(p, graph), copierFor(p)});
    p->addListener(this);
  }

  std::vector<Value> ownValues(bool isNode, unsigned id, bool fromBaseline) const {
    std::vector<Value> values;
    for (std::size_t s = 0; s < tracked.size(); ++s) {
      const PropertyInterface* p = fromBaseline ? tracked[s].baseline.get() : tracked[s].property;
      if (!p || !tracked[s].property) continue;
      const bool own = isNode ? p->hasNonDefaultNodeValue(node(id)) : p->hasNonDefaultEdgeValue(edge(id));
      if (own) values.push_back(Value{s, valueText(p, isNode, id)});
    }
    return values;
  }

  void treatEvent(const Event& e) override {
    if (e.sender == graph) {
      graphEvent(e);
      return;
    }
    auto it = slotOf.find(e.sender);
    if (it == slotOf.end()) return;
    Tracked& t = tracked[it->second];
    if (e.type == Event::Deleted) {
      t.property = nullptr;
      t.baseline.reset();
      // Dropping the address matters because a later property may be allocated at the same one and
      // then needs a slot of its own.
      slotOf.erase(it);
      return;
    }
    if (!t.property || !t.baseline) return;
    switch (e.type) {
      case Event::NodeValueChanged:
      case Event::EdgeValueChanged: {
        const bool isNode = e.type == Event::NodeValueChanged;
        // In an edit only the id is noted and the baseline keeps the old value, which finishEdit
        // needs as the before state. Outside one there is nothing to undo, so the baseline follows
        // at once.
        if (recording())
          touched[it->second].add(isNode, e.id);
        else
          t.copy(t.baseline.get(), t.property, isNode, e.id);
        break;
      }
      case Event::AllNodeValuesChanged:
      case Event::AllEdgeValuesChanged:
        if (recording())
          wholeTouched.insert(it->second);
        else
          t.baseline->copyFrom(*t.property);
        break;
      default:
        break;
    }
  }

  void graphEvent(const Event& e) {
    switch (e.type) {
      case Event::Deleted:
        graphGone();
        return;
      case Event::PropertyAdded:
        // The baseline is taken when this event arrives: values set later in the same edit are
        // recorded as changes against it.
        track(graph->getProperty(e.name));
        return;
      case Event::NodeAdded:
        if (recording()) addedNodes.push_back(e.id);
        return;
      case Event::EdgeAdded:
        if (recording()) addedEdges.push_back(e.id);
        return;
      case Event::NodeDeleted:
        if (!recording()) return;
        // An element added and deleted within one edit leaves no trace. For others the values come
        // from the baseline, since the edit may have changed the live ones before deleting, and
        // undo must return to the state before the edit.
        if (!eraseId(addedNodes, e.id)) deletedNodes.push_back(Element{e.id, UINT_MAX, UINT_MAX, ownValues(true, e.id, true)});
        return;
      case Event::EdgeDeleted: {
        if (!recording()) return;
        if (eraseId(addedEdges, e.id)) return;
        // The ends are kept because undo needs them to add the edge again; the graph must still
        // know them while it sends this event.
        const edge ed(e.id);
        deletedEdges.push_back(
            Element{e.id, graph->source(ed).id, graph->target(ed).id, ownValues(false, e.id, true)});
        return;
      }
      default:
        return;
    }
  }

  static bool eraseId(std::vector<unsigned>& ids, unsigned id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return false;
    ids.erase(it);
    return true;
  }

  void graphGone() {
    graph = nullptr;
    tracked.clear();
    slotOf.clear();
    undoSteps.clear();
    redoSteps.clear();
    resetOpenEdit();
    if (shared) {
      shared = false;
      for (auto it = registry().begin(); it != registry().end(); ++it)
        if (it->second == q) {
          registry().erase(it);
          break;
        }
      // Not deleted here: the graph's destructor is still telling its onlookers.
      q->deleteLater();
    }
  }

  void resetOpenEdit() {
    addedNodes.clear();
    addedEdges.clear();
    deletedNodes.clear();
    deletedEdges.clear();
    openActions.clear();
    touched.clear();
    wholeTouched.clear();
  }

  bool alive(bool isNode, unsigned id) const {
    return graph && (isNode ? graph->isElement(node(id)) : graph->isElement(edge(id)));
  }

  // Closes the open edit into a step; false when it changed nothing.
  bool finishEdit() {
    Step step;
    for (std::size_t s : wholeTouched) {
      Tracked& t = tracked[s];
      if (!t.property || !t.baseline) continue;
      // Two clones are needed: the step keeps one as its after state, while the other becomes the
      // baseline and goes on changing with later events.
      std::unique_ptr<PropertyInterface> now = cloneOf(t.property, graph);
      step.wholes.push_back(Whole{s, std::move(t.baseline), cloneOf(t.property, graph)});
      t.baseline = std::move(now);
    }
    const std::unordered_set<unsigned> addedNodeSet(addedNodes.begin(), addedNodes.end());
    const std::unordered_set<unsigned> addedEdgeSet(addedEdges.begin(), addedEdges.end());
    for (const auto& [s, ids] : touched) {
      Tracked& t = tracked[s];
      if (!t.property || !t.baseline || wholeTouched.count(s)) continue;
      for (const bool isNode : {true, false})
        for (unsigned id : ids.ids[isNode]) {
          if (!alive(isNode, id)) continue;
          const bool added = isNode ? addedNodeSet.count(id) != 0 : addedEdgeSet.count(id) != 0;
          // Elements added in this edit get no Change: their final values are stored with the
          // Element below, and undo removes them anyway.
          if (!added) {
            std::string before = valueText(t.baseline.get(), isNode, id);
            std::string after = valueText(t.property, isNode, id);
            // A node moved to another place and back within the edit has equal texts here and adds
            // no change.
            if (before != after) step.changes.push_back(Change{s, isNode, id, std::move(before), std::move(after)});
          }
          t.copy(t.baseline.get(), t.property, isNode, id);
        }
    }
    for (unsigned id : addedNodes)
      if (alive(true, id)) step.addedNodes.push_back(Element{id, UINT_MAX, UINT_MAX, ownValues(true, id, false)});
    // As for the nodes above, the values come from the live properties, because redo must give the
    // element what it had at the end of the edit.
    for (unsigned id : addedEdges) {
      if (!alive(false, id)) continue;
      const edge ed(id);
      step.addedEdges.push_back(Element{id, graph->source(ed).id, graph->target(ed).id, ownValues(false, id, false)});
    }
    step.deletedNodes = std::move(deletedNodes);
    step.deletedEdges = std::move(deletedEdges);
    step.actions = std::move(openActions);
    resetOpenEdit();
    // Returning here leaves redoSteps alone, so an edit that changed nothing does not cost the
    // user the steps that could still be redone.
    if (step.empty()) return false;
    undoSteps.push_back(std::move(step));
    redoSteps.clear();
    while (undoSteps.size() > static_cast<std::size_t>(maxSteps)) undoSteps.pop_front();
    return true;
  }

  // Say node 5 is deleted and undo adds it as 9, so 5 maps to 9. Redo deletes 9 and a second undo
  // adds 12, stored under resolve(5) = 9; from then on 5 leads through 9 to 12. The chain ends
  // because each entry points to an id that was new when the entry was made.
  static unsigned resolve(const std::unordered_map<unsigned, unsigned>& remap, unsigned id) {
    for (auto it = remap.find(id); it != remap.end(); it = remap.find(id)) id = it->second;
    return id;
  }
  unsigned nodeId(unsigned id) const { return resolve(nodeRemap, id); }
  unsigned edgeId(unsigned id) const { return resolve(edgeRemap, id); }

  void setValues(bool isNode, unsigned id, const std::vector<Value>& values) {
    for (const Value& v : values)
      if (PropertyInterface* p = tracked[v.slot].property) setValueText(p, isNode, id, v.text);
  }

  // Nodes come first, so that their remap entries exist when the edges look up their ends. An edge
  // recorded between nodes 5 and 7, with 5 now back as 9, is added between 9 and 7.
  void addBack(const std::vector<Element>& nodes, const std::vector<Element>& edges) {
    for (const Element& n : nodes) {
      const node k = graph->addNode();
      nodeRemap[nodeId(n.id)] = k.id;
      setValues(true, k.id, n.values);
    }
    for (const Element& e : edges) {
      const edge k = graph->addEdge(node(nodeId(e.source)), node(nodeId(e.target)));
      if (!k.isValid()) continue;
      edgeRemap[edgeId(e.id)] = k.id;
      setValues(false, k.id, e.values);
    }
  }

  // Edges go first, so none of the step's edges still hangs on a node when that node is removed.
  void remove(const std::vector<Element>& nodes, const std::vector<Element>& edges) {
    for (const Element& e : edges) graph->delEdge(edge(edgeId(e.id)));
    for (const Element& n : nodes) graph->delNode(node(nodeId(n.id)));
  }

  void applyChanges(const Step& step, bool forward) {
    auto apply = [&](const Change& c) {
      PropertyInterface* p = tracked[c.slot].property;
      const unsigned id = c.isNode ? nodeId(c.id) : edgeId(c.id);
      // An element may have gone since, for instance through a deletion outside any edit; its
      // change is then passed over.
      if (p && alive(c.isNode, id)) setValueText(p, c.isNode, id, forward ? c.after : c.before);
    };
    if (forward)
      std::for_each(step.changes.begin(), step.changes.end(), apply);
    else
      std::for_each(step.changes.rbegin(), step.changes.rend(), apply);
  }

  void applyWholes(const Step& step, bool forward) {
    for (const Whole& w : step.wholes)
      if (PropertyInterface* p = tracked[w.slot].property) p->copyFrom(forward ? *w.after : *w.before);
  }

  // Whole copies come before addBack in both directions: a saved copy holds values by the ids of
  // its time, and applied later it could overwrite what addBack writes for elements under new ids.
  // The caller's actions run last, and in undo in reverse order, so that later work is undone
  // before the work it builds on.
  void replay(const Step& step, bool forward) {
    replaying = true;
    Observable::holdObservers();
    if (forward) {
      applyWholes(step, true);
      addBack(step.addedNodes, step.addedEdges);
      remove(step.deletedNodes, step.deletedEdges);
      applyChanges(step, true);
      for (const Actions& a : step.actions)
        if (a.redo) a.redo();
    } else {
      applyWholes(step, false);
      applyChanges(step, false);
      remove(step.addedNodes, step.addedEdges);
      addBack(step.deletedNodes, step.deletedEdges);
      for (auto a = step.actions.rbegin(); a != step.actions.rend(); ++a)
        if (a->undo) a->undo();
    }
    // The flag stays set past this call, so that events delivered when the hold ends still count
    // as part of the replay.
    Observable::unholdObservers();
    replaying = false;
  }
};

GraphUndoStack::GraphUndoStack(Graph* g, QObject* parent) : QObject(parent), d(new Private(this, g)) {}

GraphUndoStack::~GraphUndoStack() {
  auto& stacks = registry();
  // Searched by value because a stack built directly is not registered, even when its graph has a
  // shared one that must stay listed.
  for (auto it = stacks.begin(); it != stacks.end(); ++it)
    if (it->second == this) {
      stacks.erase(it);
      break;
    }
}

GraphUndoStack* GraphUndoStack::of(Graph* g) {
  if (!g) return nullptr;
  auto& stacks = registry();
  auto it = stacks.find(g);
  if (it != stacks.end()) return it->second;
  auto* stack = new GraphUndoStack(g);
  stack->d->shared = true;
  stacks[g] = stack;
  return stack;
}

GraphUndoStack* GraphUndoStack::existing(Graph* g) {
  auto it = registry().find(g);
  return it == registry().end() ? nullptr : it->second;
}

Graph* GraphUndoStack::graph() const { return d->graph; }

void GraphUndoStack::watchProperty(PropertyInterface* p) {
  if (p && d->graph && p->getGraph() == d->graph) d->track(p);
}

void GraphUndoStack::beginEdit() {
  if (!d->graph) return;
  if (d->depth++ == 0) ++d->edits;
}

void GraphUndoStack::endEdit() {
  if (d->depth == 0) return;
  if (--d->depth > 0) return;
  if (d->finishEdit()) emit changed();
}

void GraphUndoStack::addStepActions(std::function<void()> undo, std::function<void()> redo) {
  if (d->depth > 0 && !d->replaying) d->openActions.push_back(Private::Actions{std::move(undo), std::move(redo)});
}

bool GraphUndoStack::isEditing() const { return d->depth > 0; }
quint64 GraphUndoStack::editCount() const { return d->edits; }
bool GraphUndoStack::canUndo() const { return !d->undoSteps.empty() && d->depth == 0; }
bool GraphUndoStack::canRedo() const { return !d->redoSteps.empty() && d->depth == 0; }
int GraphUndoStack::undoCount() const { return static_cast<int>(d->undoSteps.size()); }
int GraphUndoStack::redoCount() const { return static_cast<int>(d->redoSteps.size()); }

bool GraphUndoStack::undo() {
  if (!canUndo() || !d->graph) return false;
  // The step is taken out before the replay, so an action that calls clear() cannot destroy the
  // step being run.
  Private::Step step = std::move(d->undoSteps.back());
  d->undoSteps.pop_back();
  d->replay(step, false);
  d->redoSteps.push_back(std::move(step));
  emit changed();
  return true;
}

bool GraphUndoStack::redo() {
  if (!canRedo() || !d->graph) return false;
  Private::Step step = std::move(d->redoSteps.back());
  d->redoSteps.pop_back();
  d->replay(step, true);
  // No trimming is needed: a step only moves between the deques here, and recording empties
  // redoSteps, so both together stay within maxSteps.
  d->undoSteps.push_back(std::move(step));
  emit changed();
  return true;
}

// An open edit and the baselines are left as they are, so the edit can still record its step when
// it ends.
void GraphUndoStack::clear() {
  d->undoSteps.clear();
  d->redoSteps.clear();
  emit changed();
}

}  // namespace orv
