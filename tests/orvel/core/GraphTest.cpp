/*
 * Exercises the node and edge bookkeeping of Graph: creation order, cascading deletion, adjacency
 * lists and tolerance of handles that name nothing. Nodes and edges are small id handles, and a
 * default-built one stands for "none" in the answers. Each test builds its own graph, changes it,
 * then compares whole ordered lists, so a wrong order fails as surely as a wrong member.
 */
#include <QtTest>
#include <algorithm>

#include "orvel/core/Graph.h"

using orv::edge;
using orv::Graph;
using orv::node;

class GraphTest : public QObject {
  Q_OBJECT
 private slots:
  void iterationFollowsCreationOrderAndSkipsDeleted();
  void deletingANodeDeletesItsEdges();
  void incidentEdgesStayInOrderAcrossManyDeletions();
  void selfLoopsAndParallelEdges();
  void invalidHandlesAreHarmless();
  void hostIteratorsIterateASnapshot();
};

void GraphTest::iterationFollowsCreationOrderAndSkipsDeleted() {
  Graph g;
  std::vector<node> n;
  for (int i = 0; i < 5; ++i) n.push_back(g.addNode());
  g.delNode(n[1]);
  g.delNode(n[3]);
  std::vector<node> seen;
  for (node x : g.nodes()) seen.push_back(x);
  QCOMPARE(seen, (std::vector<node>{n[0], n[2], n[4]}));
  QCOMPARE(g.numberOfNodes(), 3u);
  QVERIFY(!g.isElement(n[1]));
  // A node added during iteration is not visited by that iteration.
  int count = 0;
  // Three nodes are live when the loop starts. The first pass adds a fourth, yet count ends at 3
  // while the graph holds 4.
  for (node x : g.nodes()) {
    Q_UNUSED(x);
    if (count++ == 0) g.addNode();
  }
  QCOMPARE(count, 3);
  QCOMPARE(g.numberOfNodes(), 4u);
}

void GraphTest::deletingANodeDeletesItsEdges() {
  Graph g;
  node a = g.addNode(), b = g.addNode(), c = g.addNode();
  edge ab = g.addEdge(a, b), bc = g.addEdge(b, c), ca = g.addEdge(c, a);
  g.delNode(b);
  QVERIFY(!g.isElement(ab));
  QVERIFY(!g.isElement(bc));
  QVERIFY(g.isElement(ca));
  QCOMPARE(g.numberOfEdges(), 1u);
  QCOMPARE(g.deg(a), 1u);
  QCOMPARE(g.deg(c), 1u);
  QCOMPARE(g.incidentEdges(a), std::vector<edge>{ca});
  // Queries on a deleted edge answer with the invalid node instead of stale ends.
  QCOMPARE(g.source(ab), node());
  QCOMPARE(g.ends(ca), std::make_pair(c, a));
  QCOMPARE(g.opposite(ca, a), c);
  // b is not an end of ca, so there is no opposite to give.
  QCOMPARE(g.opposite(ca, b), node());
}

void GraphTest::incidentEdgesStayInOrderAcrossManyDeletions() {
  // Enough deletions to make the graph rebuild its adjacency lists several times.
  Graph g;
  node hub = g.addNode();
  std::vector<node> leaves;
  std::vector<edge> spokes;
  g.addNodes(5000, &leaves);
  for (node l : leaves) spokes.push_back(g.addEdge(hub, l));
  std::vector<edge> kept;
  for (std::size_t i = 0; i < spokes.size(); ++i) {
    // Indexes 0, 7, 14 up to 4991 stay, which keeps 714 spokes and deletes 4286 leaves along with
    // their edges.
    if (i % 7 == 0) kept.push_back(spokes[i]);
    else g.delNode(leaves[i]);
  }
  QCOMPARE(g.outEdges(hub), kept);
  QCOMPARE(g.outdeg(hub), static_cast<unsigned>(kept.size()));
  // This edge arrives after the deletions and points into the hub, so it must come last in
  // incidentEdges and be absent from outEdges.
  edge late = g.addEdge(leaves[0], hub);
  std::vector<edge> all = kept;
  all.push_back(late);
  QCOMPARE(g.incidentEdges(hub), all);
  QCOMPARE(g.inEdges(hub), std::vector<edge>{late});
  QCOMPARE(g.existEdge(leaves[0], hub), late);
  // The two lookups differ only in direction and must find different edges, so by default
  // existEdge respects source and target.
  QCOMPARE(g.existEdge(hub, leaves[0]), kept[0]);
  QCOMPARE(g.existEdge(leaves[1], hub, false), edge());
}

void GraphTest::selfLoopsAndParallelEdges() {
  Graph g;
  node a = g.addNode(), b = g.addNode();
  edge loop = g.addEdge(a, a);
  edge p1 = g.addEdge(a, b), p2 = g.addEdge(a, b);
  QCOMPARE(g.deg(a), 4u);  // a self-loop counts at both ends
  // The loop is listed once per end here, which agrees with a degree of 4, whereas outEdges below
  // lists it once.
  QCOMPARE(g.incidentEdges(a), (std::vector<edge>{loop, loop, p1, p2}));
  QCOMPARE(g.opposite(loop, a), a);
  g.delEdge(p1);
  QCOMPARE(g.outEdges(a), (std::vector<edge>{loop, p2}));
  // The loop sits twice in a's list but must be subtracted from the edge count only once.
  g.delNode(a);
  QCOMPARE(g.numberOfEdges(), 0u);
  QCOMPARE(g.deg(b), 0u);
}

void GraphTest::invalidHandlesAreHarmless() {
  Graph g, other;
  node a = g.addNode();
  node foreign = other.addNode();
  other.addNode();
  // g holds a single node, so id 1 names nothing in it even though the other graph has two.
  QVERIFY(!g.addEdge(a, node(1)).isValid());
  QVERIFY(!g.addEdge(node(), a).isValid());
  g.delNode(node());
  g.delNode(node(42));
  g.delEdge(edge(3));
  QCOMPARE(g.deg(node(99)), 0u);
  QVERIFY(g.incidentEdges(node(99)).empty());
  QVERIFY(g.isElement(foreign));  // same id as a, so only ids are compared
  QCOMPARE(g.numberOfNodes(), 1u);
}

void GraphTest::hostIteratorsIterateASnapshot() {
  Graph g;
  node a = g.addNode(), b = g.addNode();
  g.addEdge(a, b);
  // The caller owns the returned iterator and has to delete it.
  orv::Iterator<node>* it = g.getNodes();
  std::vector<node> seen;
  while (it->hasNext()) {
    node n = it->next();
    seen.push_back(n);
    g.delNode(n);  // deleting while iterating is allowed
  }
  delete it;
  QCOMPARE(seen, (std::vector<node>{a, b}));
  QCOMPARE(g.numberOfNodes(), 0u);
}

QTEST_APPLESS_MAIN(GraphTest)
#include "GraphTest.moc"
