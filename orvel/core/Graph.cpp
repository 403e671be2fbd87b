/*
 * Stores nodes and edges as records indexed by id and threads each edge into its source's out-list
 * and its target's in-list. Additions append a record and then raise an event; deletions raise the
 * event first, then mark the record and have every attached property reset that element's value.
 * Marked edges stay in the lists, where walks skip them, until compactAdjacency() relinks the live
 * ones. Lists are built in increasing id order, which the merged listing of incident edges depends
 * on.
 */
#include "orvel/core/Graph.h"

#include <algorithm>

namespace orv {

Graph::Graph() = default;

Graph::~Graph() {
  // Registered properties go with the graph; unnamed ones stay with their owners, detached.
  // Every property lets go of the graph first, so that none detaches itself one by one (which
  // would cost the square of the number of properties).
  const auto owned = registered;
  // The lists are emptied only after the copy is taken, so lookups made during the deletes below
  // find no property that is going away.
  registered.clear();
  byName.clear();
  for (PropertyInterface* p : attached) p->graph = nullptr;
  attached.clear();
  for (PropertyInterface* p : owned) delete p;
}

node Graph::addNode() {
  const unsigned id = static_cast<unsigned>(nodeRecords.size());
  nodeRecords.emplace_back();
  ++nodeCount;
  ++nodeVersion;
  notify(Event::NodeAdded, id);
  return node(id);
}

// The whole batch exists before the first event goes out: an onlooker told of the first of 100 new
// nodes already sees all 100. The node set version moves once for the batch.
void Graph::addNodes(unsigned n, std::vector<node>* added) {
  const unsigned first = static_cast<unsigned>(nodeRecords.size());
  nodeRecords.resize(nodeRecords.size() + n);
  nodeCount += n;
  ++nodeVersion;
  if (added) {
    added->reserve(added->size() + n);
    for (unsigned i = 0; i < n; ++i) added->push_back(node(first + i));
  }
  if (hasOnlookers())
    for (unsigned i = 0; i < n; ++i) notify(Event::NodeAdded, first + i);
}

edge Graph::addEdge(node s, node t) {
  if (!isElement(s) || !isElement(t)) return edge();
  const unsigned id = static_cast<unsigned>(edgeRecords.size());
  edgeRecords.push_back(EdgeRecord{s.id, t.id, dead, dead});
  link(id);
  ++edgeCount;
  notify(Event::EdgeAdded, id);
  return edge(id);
}

// Appends e at the tail of both lists in constant time. If edges 0 and 4 leave node 1, firstOut is
// 0, edge 0's nextOut is 4 and lastOut is 4. The tail may be a deleted edge, which still carries
// the chain onward.
void Graph::link(unsigned e) {
  EdgeRecord& r = edgeRecords[e];
  r.nextOut = r.nextIn = dead;
  NodeRecord& s = nodeRecords[r.src];
  if (s.lastOut == dead) s.firstOut = e; else edgeRecords[s.lastOut].nextOut = e;
  s.lastOut = e;
  ++s.outDeg;
  NodeRecord& t = nodeRecords[r.tgt];
  if (t.lastIn == dead) t.firstIn = e; else edgeRecords[t.lastIn].nextIn = e;
  t.lastIn = e;
  ++t.inDeg;
}

// Only src is overwritten; nextOut and nextIn must survive, or walks would lose the live edges
// behind this one.
void Graph::unlinkEdge(unsigned e) {
  EdgeRecord& r = edgeRecords[e];
  if (nodeRecords[r.src].outDeg != dead) --nodeRecords[r.src].outDeg;
  // The test reads outDeg even for the in-degree because only outDeg carries the deleted mark.
  // Decrementing a marked outDeg would make the node count as an element again.
  if (nodeRecords[r.tgt].outDeg != dead) --nodeRecords[r.tgt].inDeg;
  r.src = dead;
  --edgeCount;
  ++deadLinked;
  for (PropertyInterface* p : attached) p->resetEdge(e);
}

void Graph::delEdge(edge e) {
  if (!isElement(e)) return;
  // Observers are told while the edge still exists, so they can read its ends and values.
  notify(Event::EdgeDeleted, e.id);
  unlinkEdge(e.id);
  // Rebuilding visits every record, so it waits until dead edges are both numerous and the
  // majority: 1500 dead against 1400 live triggers it, 1500 against 2000 does not.
  if (deadLinked > 1024 && deadLinked > edgeCount) compactAdjacency();
}

void Graph::delNode(node n) {
  if (!isElement(n)) return;
  // incidentEdges() returns a copy, so a compaction during the loop does no harm. A self-loop is
  // listed twice, and the second delEdge() ignores it.
  for (edge e : incidentEdges(n)) delEdge(e);
  notify(Event::NodeDeleted, n.id);
  // Taken after the events, since an onlooker that adds nodes may reallocate nodeRecords and leave
  // an earlier reference dangling.
  NodeRecord& r = nodeRecords[n.id];
  r = NodeRecord();
  r.outDeg = dead;
  --nodeCount;
  ++nodeVersion;
  for (PropertyInterface* p : attached) p->resetNode(n.id);
}

// Records are marked, not dropped, so ids go on rising after a clear. Holding gives each observer
// one Modified event from the graph, while listeners still hear every deletion.
void Graph::clear() {
  holdObservers();
  for (node n : nodes()) delNode(n);
  unholdObservers();
}

void Graph::reserveNodes(unsigned n) { nodeRecords.reserve(n); }
void Graph::reserveEdges(unsigned n) { edgeRecords.reserve(n); }

void Graph::compactAdjacency() {
  for (NodeRecord& r : nodeRecords) {
    if (r.outDeg == dead) continue;
    // Zeroes the degrees as well as the list ends, because link() counts them up again. Deleted
    // nodes are passed over to keep their mark.
    r = NodeRecord();
  }
  for (unsigned e = 0; e < edgeRecords.size(); ++e) {
    if (edgeRecords[e].src == dead) {
      edgeRecords[e].nextOut = edgeRecords[e].nextIn = dead;
      continue;
    }
    link(e);
  }
  deadLinked = 0;
}

node Graph::opposite(edge e, node n) const {
  if (!isElement(e)) return node();
  const EdgeRecord& r = edgeRecords[e.id];
  if (r.src == n.id) return node(r.tgt);
  if (r.tgt == n.id) return node(r.src);
  return node();
}

template <bool Out>
std::vector<edge> Graph::listEdges(node n) const {
  std::vector<edge> result;
  if (!isElement(n)) return result;
  const NodeRecord& r = nodeRecords[n.id];
  result.reserve(Out ? r.outDeg : r.inDeg);
  for (unsigned e = Out ? r.firstOut : r.firstIn; e != dead;) {
    const EdgeRecord& er = edgeRecords[e];
    if (er.src != dead) result.push_back(edge(e));
    // The step is taken from dead edges too, as their links still lead to the live ones behind
    // them.
    e = Out ? er.nextOut : er.nextIn;
  }
  return result;
}

std::vector<edge> Graph::outEdges(node n) const { return listEdges<true>(n); }
std::vector<edge> Graph::inEdges(node n) const { return listEdges<false>(n); }

std::vector<edge> Graph::incidentEdges(node n) const {
  std::vector<edge> result = listEdges<true>(n);
  std::vector<edge> in = listEdges<false>(n);
  std::vector<edge> merged;
  merged.reserve(result.size() + in.size());
  // Both lists are sorted by id, as merging requires. Out-edges {2, 5} and in-edges {3, 5} give 2,
  // 3, 5, 5, where 5 is a self-loop.
  std::merge(result.begin(), result.end(), in.begin(), in.end(), std::back_inserter(merged));
  return merged;
}

// Scans the edges of s, so the cost grows with its degree. Among parallel edges the oldest wins,
// and an s to t edge is preferred over a reverse one even when undirected.
edge Graph::existEdge(node s, node t, bool directed) const {
  for (edge e : outEdges(s))
    if (edgeRecords[e.id].tgt == t.id) return e;
  if (!directed)
    for (edge e : inEdges(s))
      if (edgeRecords[e.id].src == t.id) return e;
  return edge();
}

Iterator<node>* Graph::getNodes() const {
  std::vector<node> v;
  v.reserve(nodeCount);
  for (node n : nodes()) v.push_back(n);
  return new VectorIterator<node>(std::move(v));
}

Iterator<edge>* Graph::getEdges() const {
  std::vector<edge> v;
  v.reserve(edgeCount);
  for (edge e : edges()) v.push_back(e);
  return new VectorIterator<edge>(std::move(v));
}

Iterator<edge>* Graph::getInOutEdges(node n) const { return new VectorIterator<edge>(incidentEdges(n)); }
Iterator<edge>* Graph::getOutEdges(node n) const { return new VectorIterator<edge>(outEdges(n)); }
Iterator<edge>* Graph::getInEdges(node n) const { return new VectorIterator<edge>(inEdges(n)); }

PropertyInterface* Graph::findProperty(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

std::vector<std::string> Graph::propertyNames() const {
  std::vector<std::string> names;
  names.reserve(registered.size());
  for (PropertyInterface* p : registered) names.push_back(p->getName());
  return names;
}

Iterator<std::string>* Graph::getProperties() const { return new VectorIterator<std::string>(propertyNames()); }

bool Graph::delLocalProperty(const std::string& name) {
  PropertyInterface* p = findProperty(name);
  if (!p) return false;
  delete p;  // the property's destructor unregisters it and tells the observers
  return true;
}

void Graph::attach(PropertyInterface* p) { attached.push_back(p); }

void Graph::detach(PropertyInterface* p) {
  attached.erase(std::remove(attached.begin(), attached.end(), p), attached.end());
  auto it = std::find(registered.begin(), registered.end(), p);
  if (it != registered.end()) {
    registered.erase(it);
    byName.erase(p->getName());
    // Sent once the name is gone from the lookups, so an onlooker asking the graph for it gets
    // null.
    if (hasOnlookers()) sendEvent(Event{this, Event::PropertyDeleted, UINT_MAX, p->getName()});
  }
}

void Graph::registerProperty(PropertyInterface* p) {
  registered.push_back(p);
  byName.emplace(p->getName(), p);
  if (hasOnlookers()) sendEvent(Event{this, Event::PropertyAdded, UINT_MAX, p->getName()});
}

// Counts capacity, not size, so reserved but unused records are included.
std::size_t Graph::structureBytes() const {
  return sizeof(*this) + nodeRecords.capacity() * sizeof(NodeRecord) + edgeRecords.capacity() * sizeof(EdgeRecord);
}

}  // namespace orv
