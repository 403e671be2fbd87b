#pragma once
// A directed multigraph with typed, named properties.
//
// Nodes and edges are handles holding an id. Ids are never reused, so a handle of a deleted
// element stays invalid for the graph (isElement is false). Iteration follows creation order.
// Adjacency is kept as linked lists threaded through the edge records (16 bytes per edge,
// 24 per node); deleting an edge only marks it, and the lists are rebuilt once dead records
// outnumber live ones.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orvel/core/Elements.h"
#include "orvel/core/Iterator.h"
#include "orvel/core/Observable.h"
#include "orvel/core/PropertyInterface.h"

namespace orv {

class Graph : public Observable {
 public:
  Graph();
  ~Graph() override;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // Structure.
  node addNode();
  // Adds n nodes at once; their handles are appended to added when given.
  void addNodes(unsigned n, std::vector<node>* added = nullptr);
  // An edge from s to t; an invalid edge when either end is not a node of the graph.
  edge addEdge(node s, node t);
  // Deletes the node with its incident edges. Unknown handles are ignored.
  void delNode(node n);
  void delEdge(edge e);
  void clear();
  void reserveNodes(unsigned n);
  void reserveEdges(unsigned n);

  bool isElement(node n) const { return n.id < nodeRecords.size() && nodeRecords[n.id].outDeg != dead; }
  bool isElement(edge e) const { return e.id < edgeRecords.size() && edgeRecords[e.id].src != dead; }
  unsigned numberOfNodes() const { return nodeCount; }
  unsigned numberOfEdges() const { return edgeCount; }

  // The ends of an edge; invalid handles for an edge not in the graph.
  node source(edge e) const { return isElement(e) ? node(edgeRecords[e.id].src) : node(); }
  node target(edge e) const { return isElement(e) ? node(edgeRecords[e.id].tgt) : node(); }
  std::pair<node, node> ends(edge e) const { return {source(e), target(e)}; }
  // The other end of e seen from n (n itself for a self-loop).
  node opposite(edge e, node n) const;

  unsigned deg(node n) const { return indeg(n) + outdeg(n); }
  unsigned indeg(node n) const { return isElement(n) ? nodeRecords[n.id].inDeg : 0; }
  unsigned outdeg(node n) const { return isElement(n) ? nodeRecords[n.id].outDeg : 0; }
  // Incident edges in creation order (a self-loop appears twice: as out- and as in-edge).
  std::vector<edge> outEdges(node n) const;
  std::vector<edge> inEdges(node n) const;
  std::vector<edge> incidentEdges(node n) const;
  // An edge from s to t (or t to s when directed is false), or an invalid edge.
  edge existEdge(node s, node t, bool directed = true) const;

  // Range-for over elements in creation order: for (orv::node n : g.nodes()).
  template <typename Element>
  class Range;
  Range<node> nodes() const;
  Range<edge> edges() const;

  // The host's iterator form; the caller deletes the iterator. They iterate a snapshot.
  Iterator<node>* getNodes() const;
  Iterator<edge>* getEdges() const;
  Iterator<edge>* getInOutEdges(node n) const;
  Iterator<edge>* getOutEdges(node n) const;
  Iterator<edge>* getInEdges(node n) const;

  // Properties, by name. A property registered here is owned and deleted by the graph.
  bool existProperty(const std::string& name) const { return findProperty(name) != nullptr; }
  bool existLocalProperty(const std::string& name) const { return existProperty(name); }
  PropertyInterface* getProperty(const std::string& name) const { return findProperty(name); }
  // The property of that name, created when missing. Null when a property of that name exists
  // with another type: that property is left alone.
  template <typename P>
  P* getProperty(const std::string& name) {
    return getLocalProperty<P>(name);
  }
  template <typename P>
  P* getLocalProperty(const std::string& name) {
    if (PropertyInterface* p = findProperty(name)) return dynamic_cast<P*>(p);
    if (name.empty()) return nullptr;
    return new P(this, name);
  }
  // Property names in creation order.
  std::vector<std::string> propertyNames() const;
  Iterator<std::string>* getProperties() const;
  Iterator<std::string>* getLocalProperties() const { return getProperties(); }
  // Deletes the named property (after a PropertyDeleted event); false when there is none.
  bool delLocalProperty(const std::string& name);

  // Changes whenever nodes are added or deleted (for caches that depend on the node set).
  unsigned long long nodeSetVersion() const { return nodeVersion; }

  // Memory held by the structure (nodes, edges, adjacency), in bytes, excluding properties.
  std::size_t structureBytes() const;

 private:
  friend class PropertyInterface;
  static constexpr unsigned dead = 0xFFFFFFFFu;
  struct NodeRecord {
    unsigned firstOut = dead, lastOut = dead, firstIn = dead, lastIn = dead;
    unsigned outDeg = 0, inDeg = 0;  // outDeg == dead marks a deleted node
  };
  struct EdgeRecord {
    unsigned src, tgt;              // src == dead marks a deleted edge
    unsigned nextOut = dead, nextIn = dead;
  };

  PropertyInterface* findProperty(const std::string& name) const;
  void attach(PropertyInterface* p);    // every property of the graph, named or not
  void detach(PropertyInterface* p);
  void registerProperty(PropertyInterface* p);
  void link(unsigned e);
  void unlinkEdge(unsigned e);         // marks the edge deleted and fixes degrees
  void compactAdjacency();
  template <bool Out>
  std::vector<edge> listEdges(node n) const;

  std::vector<NodeRecord> nodeRecords;
  std::vector<EdgeRecord> edgeRecords;
  unsigned nodeCount = 0;
  unsigned edgeCount = 0;
  unsigned deadLinked = 0;  // deleted edges still threaded in adjacency lists
  unsigned long long nodeVersion = 0;
  std::vector<PropertyInterface*> registered;  // named, in creation order; owned
  std::unordered_map<std::string, PropertyInterface*> byName;  // the registered ones, by name
  std::vector<PropertyInterface*> attached;    // all, named or not
};

template <typename Element>
class Graph::Range {
 public:
  class iterator {
   public:
    iterator(const Graph* graph, unsigned first, unsigned last) : g(graph), i(first), end(last) { skip(); }
    Element operator*() const { return Element(i); }
    iterator& operator++() {
      ++i;
      skip();
      return *this;
    }
    bool operator!=(const iterator& o) const { return i != o.i; }
    bool operator==(const iterator& o) const { return i == o.i; }

   private:
    void skip() {
      while (i < end && !g->isElement(Element(i))) ++i;
    }
    const Graph* g;
    unsigned i, end;
  };
  Range(const Graph* graph, unsigned last) : g(graph), end_(last) {}
  iterator begin() const { return iterator(g, 0, end_); }
  iterator end() const { return iterator(g, end_, end_); }

 private:
  const Graph* g;
  unsigned end_;
};

inline Graph::Range<node> Graph::nodes() const {
  return Range<node>(this, static_cast<unsigned>(nodeRecords.size()));
}
inline Graph::Range<edge> Graph::edges() const {
  return Range<edge>(this, static_cast<unsigned>(edgeRecords.size()));
}

}  // namespace orv
