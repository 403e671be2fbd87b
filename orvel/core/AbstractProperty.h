/*
 * Holds node and edge values by element id, with one default for nodes and one for edges. A
 * property class passes itself as Derived, may pick another store for its edges, and gets typed
 * access plus text access that parses and then goes through the typed setters. A setter changes
 * the store first, then lets the derived class drop its caches through valuesChanged, then
 * notifies, so a listener reads the new state. A default changes only together with its whole
 * store.
 */
#pragma once
// Typed node and edge values with defaults, stored by element id.

#include <unordered_map>
#include <vector>

#include "orvel/core/PropertyInterface.h"
#include "orvel/core/TypeText.h"

namespace orv {

namespace detail {

// Dense storage: a vector indexed by id, grown on demand; ids beyond it hold the default.
template <typename T>
class DenseValues {
 public:
  // Unset cells below the size hold a copy of the default from when they were made or reset, so
  // def counts only beyond the end. Whoever changes the default must therefore clear or replace
  // the store too.
  const T& get(unsigned id, const T& def) const { return id < values.size() ? values[id].value : def; }
  // Tells whether the id was set since the last reset or clear, not whether its value differs:
  // storing the default itself also counts.
  bool has(unsigned id) const { return id < values.size() && set_.size() > id && set_[id]; }
  void set(unsigned id, const T& v, const T& def) {
    // Growth fills the gap with the default: in an empty store, set(5, v, def) makes six cells, of
    // which 0 to 4 hold def with their flag false. Both vectors get the same length, which reset
    // relies on when it indexes set_.
    if (id >= values.size()) {
      values.resize(id + 1, Cell{def});
      set_.resize(id + 1, false);
    }
    values[id].value = v;
    set_[id] = true;
  }
  void reset(unsigned id, const T& def) {
    // An id past the end already reads as the default, so nothing is grown for it.
    if (id < values.size()) {
      values[id].value = def;
      set_[id] = false;
    }
  }
  void clear() {
    values.clear();
    values.shrink_to_fit();
    set_.clear();
    set_.shrink_to_fit();
  }
  void reserve(std::size_t n) {
    values.reserve(n);
    set_.reserve(n);
  }
  // The flags are packed as bits, hence the division by 8: room for 64 flags counts as 8 bytes.
  std::size_t bytes() const { return values.capacity() * sizeof(Cell) + set_.capacity() / 8; }

 private:
  // Wrapped so that a vector of bools holds real bools that can be referred to, not bits.
  struct Cell {
    T value;
  };
  std::vector<Cell> values;
  std::vector<bool> set_;
};

// Sparse storage for values that are mostly the default (edge bends).
template <typename T>
class SparseValues {
 public:
  // For an absent id the result refers to def itself, so the caller must pass one that outlives
  // it, as AbstractProperty does with its default members.
  const T& get(unsigned id, const T& def) const {
    auto it = values.find(id);
    return it == values.end() ? def : it->second;
  }
  bool has(unsigned id) const { return values.count(id) != 0; }
  void set(unsigned id, const T& v, const T&) { values[id] = v; }
  void reset(unsigned id, const T&) { values.erase(id); }
  void clear() { values.clear(); }
  // Does nothing; it keeps the interface the same as that of DenseValues, so either can serve as
  // EdgeStore.
  void reserve(std::size_t) {}
  std::size_t bytes() const { return values.size() * (sizeof(T) + 32) + values.bucket_count() * sizeof(void*); }

 private:
  std::unordered_map<unsigned, T> values;
};

}  // namespace detail

template <typename NodeT, typename EdgeT, typename Derived,
          template <typename> class EdgeStore = detail::DenseValues>
class AbstractProperty : public PropertyInterface {
 public:
  using NodeValue = NodeT;
  using EdgeValue = EdgeT;

  const NodeT& getNodeValue(node n) const { return nodes.get(n.id, nodeDefault); }
  const EdgeT& getEdgeValue(edge e) const { return edges.get(e.id, edgeDefault); }
  const NodeT& getNodeDefaultValue() const { return nodeDefault; }
  const EdgeT& getEdgeDefaultValue() const { return edgeDefault; }

  void setNodeValue(node n, const NodeT& v) {
    if (!n.isValid()) return;
    nodes.set(n.id, v, nodeDefault);
    derived().valuesChanged();
    notify(Event::NodeValueChanged, n.id);
  }
  void setEdgeValue(edge e, const EdgeT& v) {
    if (!e.isValid()) return;
    edges.set(e.id, v, edgeDefault);
    derived().valuesChanged();
    notify(Event::EdgeValueChanged, e.id);
  }
  // Every node takes the value, which also becomes the node default.
  void setAllNodeValue(const NodeT& v) {
    // The default is copied before the store is cleared because v may be a reference that
    // getNodeValue returned from that store.
    nodeDefault = v;
    nodes.clear();
    derived().valuesChanged();
    notify(Event::AllNodeValuesChanged);
  }
  void setAllEdgeValue(const EdgeT& v) {
    edgeDefault = v;
    edges.clear();
    derived().valuesChanged();
    notify(Event::AllEdgeValuesChanged);
  }
  void reserveNodes(std::size_t n) { nodes.reserve(n); }

  // Whole-property assignment: every value and both defaults; the name and graph stay.
  void assign(const Derived& other) {
    if (this != &other) {
      // Defaults and stores are copied together, since unset dense cells hold copies of the
      // default; both events wait until all four are in place.
      nodeDefault = other.nodeDefault;
      edgeDefault = other.edgeDefault;
      nodes = other.nodes;
      edges = other.edges;
      derived().valuesChanged();
      notify(Event::AllNodeValuesChanged);
      notify(Event::AllEdgeValuesChanged);
    }
  }

  std::string getNodeStringValue(node n) const override { return typetext::toText(getNodeValue(n)); }
  std::string getEdgeStringValue(edge e) const override { return typetext::toText(getEdgeValue(e)); }
  std::string getNodeDefaultStringValue() const override { return typetext::toText(nodeDefault); }
  std::string getEdgeDefaultStringValue() const override { return typetext::toText(edgeDefault); }
  bool setNodeStringValue(node n, const std::string& text) override {
    // Parsed into a temporary, so text that does not parse leaves the property as it was and
    // notifies nobody.
    NodeT v{};
    if (!typetext::fromText(text, v)) return false;
    setNodeValue(n, v);
    return true;
  }
  bool setEdgeStringValue(edge e, const std::string& text) override {
    EdgeT v{};
    if (!typetext::fromText(text, v)) return false;
    setEdgeValue(e, v);
    return true;
  }
  bool setAllNodeStringValue(const std::string& text) override {
    NodeT v{};
    if (!typetext::fromText(text, v)) return false;
    setAllNodeValue(v);
    return true;
  }
  bool setAllEdgeStringValue(const std::string& text) override {
    EdgeT v{};
    if (!typetext::fromText(text, v)) return false;
    setAllEdgeValue(v);
    return true;
  }
  bool hasNonDefaultNodeValue(node n) const override { return nodes.has(n.id); }
  bool hasNonDefaultEdgeValue(edge e) const override { return edges.has(e.id); }

  bool copyFrom(const PropertyInterface& other) override {
    auto* o = dynamic_cast<const Derived*>(&other);
    if (!o) return false;
    assign(*o);
    return true;
  }
  // Derived must be constructible from a graph alone. The new property starts with its class's own
  // defaults, not with the current defaults or values of this one.
  PropertyInterface* clonePrototype(Graph* g) const override { return new Derived(g); }

  // Memory held by the values, in bytes (for measurements).
  std::size_t valueBytes() const { return nodes.bytes() + edges.bytes(); }

 protected:
  // Called after any value changes; a derived class may hide it to drop what it caches.
  void valuesChanged() {}

  AbstractProperty(Graph* g, const std::string& n, const NodeT& nodeDef, const EdgeT& edgeDef)
      : PropertyInterface(g, n), nodeDefault(nodeDef), edgeDefault(edgeDef) {}

 private:
  // Reaches a valuesChanged that Derived declares without a virtual call. If Derived hides it
  // outside its public part, it must befriend this base, or the calls here will not compile.
  Derived& derived() { return static_cast<Derived&>(*this); }
  // Sends no event itself, unlike the setters.
  void resetNode(unsigned id) override {
    nodes.reset(id, nodeDefault);
    derived().valuesChanged();
  }
  void resetEdge(unsigned id) override {
    edges.reset(id, edgeDefault);
    derived().valuesChanged();
  }

  NodeT nodeDefault;
  EdgeT edgeDefault;
  detail::DenseValues<NodeT> nodes;
  EdgeStore<EdgeT> edges;
};

}  // namespace orv
