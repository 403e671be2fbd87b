// The node position table against the std::map it stands for, on random edits.

#include <QtTest>
#include <map>
#include <random>

#include "geoview/projection/NodeLatLngTable.h"

using orv::node;
using orv::NodeLatLngTable;
using Map = std::map<node, std::pair<double, double>>;

// Runs the same edits on the table and on a std::map and requires that a reader cannot tell them
// apart. The first test makes random edits and compares return values and lookups at each step and
// the whole contents now and then; the second covers conversion both ways, copying and equality.
// The generator has a fixed seed, so a failure repeats.
class NodeLatLngTableTest : public QObject {
  Q_OBJECT
 private slots:
  void readsAsTheMapAfterRandomEdits();
  void convertsToAndFromTheMap();
};

namespace {

// Everything a reader of either can see.
QString shown(const NodeLatLngTable& t) {
  // Entries are written in iteration order, so equal texts also mean that the table iterates in
  // the map's key order.
  QString s = QString::number(t.size()) + ":";
  for (const auto& [n, p] : t) s += QString(" %1=%2,%3").arg(n.id).arg(p.first).arg(p.second);
  return s;
}
QString shown(const Map& m) {
  QString s = QString::number(m.size()) + ":";
  for (const auto& [n, p] : m) s += QString(" %1=%2,%3").arg(n.id).arg(p.first).arg(p.second);
  return s;
}

}  // namespace

void NodeLatLngTableTest::readsAsTheMapAfterRandomEdits() {
  std::mt19937 rng(7);
  // Only 61 ids for 4000 steps, so edits often meet nodes already present. Of the ten operations,
  // 3 to 9 all write a position.
  std::uniform_int_distribution<unsigned> id(0, 60), op(0, 9);
  NodeLatLngTable table;
  Map map;
  for (int step = 0; step < 4000; ++step) {
    const node n(id(rng));
    const double lat = step * 0.01, lng = -step * 0.02;
    switch (op(rng)) {
      case 0:
        QCOMPARE(table.erase(n), map.erase(n));
        break;
      case 1:
        // Clearing is kept rare, so that the contents have time to build up; other draws of this
        // case change nothing.
        if (step % 500 == 0) {
          table.clear();
          map.clear();
        }
        break;
      case 2:
        // operator[] adds (0, 0) to read, as the map's does.
        QCOMPARE(table[n], map[n]);
        break;
      default:
        table[n] = {lat, lng};
        map[n] = {lat, lng};
    }
    QCOMPARE(table.count(n), map.count(n));
    QCOMPARE(table.find(n) == table.end(), map.find(n) == map.end());
    if (map.count(n)) {
      QCOMPARE(table.at(n), map.at(n));
      // Lookup through the iterator is checked apart from at().
      QCOMPARE(table.find(n)->second, map.at(n));
    }
    QCOMPARE(table.empty(), map.empty());
    if (step % 97 == 0) QCOMPARE(shown(table), shown(map));
  }
  QCOMPARE(shown(table), shown(map));
  // Ids stop at 60, so node 1000 was never stored.
  QVERIFY_EXCEPTION_THROWN(table.at(node(1000)), std::out_of_range);
  QCOMPARE(table.count(node()), std::size_t(0));
}

void NodeLatLngTableTest::convertsToAndFromTheMap() {
  const Map map = {{node(3), {1, 2}}, {node(0), {-3, 4}}, {node(9), {5, -6}}};
  const NodeLatLngTable table(map);
  QCOMPARE(shown(table), shown(map));
  QVERIFY(Map(table) == map);
  NodeLatLngTable other = table;
  QVERIFY(other == table);
  other[node(3)].first = 1.5;
  QVERIFY(other != table);
  // The changed value is put back first, so that the missing node 9 is the only difference left.
  other[node(3)].first = 1;
  other.erase(node(9));
  QVERIFY(other != table);
  other[node(9)] = {5, -6};
  QVERIFY(other == table);
  // Equal tables whatever the room their arrays had.
  NodeLatLngTable grown = table;
  // Id 40 lies past the highest stored id, 9.
  grown[node(40)] = {0, 0};
  grown.erase(node(40));
  QVERIFY(grown == table);
}

QTEST_APPLESS_MAIN(NodeLatLngTableTest)
#include "NodeLatLngTableTest.moc"
