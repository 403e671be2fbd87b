/*
 * Checks the typed properties that attach a value to each node and edge of a graph: defaults,
 * copying, text forms, the graph's registry of names, and layout bounds. A property obtained from
 * getLocalProperty belongs to the graph and is listed by name, while one built directly without a
 * name belongs to the test and is not listed. Both kinds must follow the deletion of elements, and
 * the unnamed kind must also outlive its graph. The two text tests take their rows from matching
 * _data methods and create the property type each row names.
 */
#include <QtTest>
#include <cmath>
#include <limits>

#include "TestUtils.h"
#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"

using namespace orv;

class PropertyTest : public QObject {
  Q_OBJECT
 private slots:
  void defaultsAndSetAll();
  void wholeAssignmentCopiesValuesAndDefaults();
  void deletingAnElementDropsItsValues();
  void registryCreatesFindsAndRefusesAnotherType();
  void unnamedPropertiesAreNotListed();
  void deletedPropertiesLeaveTheRegistry();
  void textFormsRoundTrip_data();
  void textFormsRoundTrip();
  void malformedTextChangesNothing_data();
  void malformedTextChangesNothing();
  void layoutBoundsFollowChanges();
};

void PropertyTest::defaultsAndSetAll() {
  Graph g;
  node a = g.addNode(), b = g.addNode();
  edge e = g.addEdge(a, b);
  DoubleProperty* d = g.getLocalProperty<DoubleProperty>("weight");
  QCOMPARE(d->getNodeValue(a), 0.0);
  // Gives a its own value first, so that the call below has something to override.
  d->setNodeValue(a, 2.5);
  d->setAllNodeValue(7.0);  // overrides values set before, and becomes the default
  QCOMPARE(d->getNodeValue(a), 7.0);
  QCOMPARE(d->getNodeDefaultValue(), 7.0);
  // a holds 7.0 like everyone else now, so it no longer counts as having a value of its own.
  QVERIFY(!d->hasNonDefaultNodeValue(a));
  d->setNodeValue(b, 1.0);
  QVERIFY(d->hasNonDefaultNodeValue(b));
  node c = g.addNode();
  QCOMPARE(d->getNodeValue(c), 7.0);  // a new node starts at the default
  d->setEdgeValue(e, 3.0);
  d->setAllEdgeValue(4.0);
  QCOMPARE(d->getEdgeValue(e), 4.0);

  LayoutProperty* l = g.getLocalProperty<LayoutProperty>("viewLayout");
  // In a layout a node holds one point but an edge holds a list of points, which is empty by
  // default.
  QCOMPARE(l->getEdgeValue(e), std::vector<Coord>());
  l->setEdgeValue(e, {Coord(1, 2, 3)});
  QCOMPARE(l->getEdgeValue(e).size(), std::size_t(1));
  // Blanks between the points are accepted on input, but the text read back has none.
  QVERIFY(l->setEdgeStringValue(e, "((1,2,3), (4,5,6))"));
  QCOMPARE(l->getEdgeStringValue(e), std::string("((1,2,3),(4,5,6))"));
  // Empty parentheses are a valid empty list, so this succeeds and clears the two points set
  // above.
  QVERIFY(l->setEdgeStringValue(e, "()"));
  QVERIFY(l->getEdgeValue(e).empty());
}

void PropertyTest::wholeAssignmentCopiesValuesAndDefaults() {
  Graph g;
  node a = g.addNode(), b = g.addNode();
  edge e = g.addEdge(a, b);
  LayoutProperty* shared = g.getLocalProperty<LayoutProperty>("viewLayout");
  shared->setAllNodeValue(Coord(9, 9, 9));
  shared->setNodeValue(a, Coord(1, 2, 3));
  shared->setAllEdgeValue({Coord(5, 5, 5)});
  // Two points here against one in the default, so the size check below can tell a copied edge
  // value from a copied default.
  shared->setEdgeValue(e, {Coord(0, 1, 0), Coord(1, 0, 0)});
  LayoutProperty local(&g);
  local.setNodeValue(b, Coord(-1, -1, -1));  // must not survive the copy
  local = *shared;
  QCOMPARE(local.getNodeValue(a), Coord(1, 2, 3));
  // The source has no value of its own for b, so b must fall to the copied default of 9 and lose
  // its earlier -1.
  QCOMPARE(local.getNodeValue(b), Coord(9, 9, 9));
  QCOMPARE(local.getNodeDefaultValue(), Coord(9, 9, 9));
  QCOMPARE(local.getEdgeValue(e).size(), std::size_t(2));
  QCOMPARE(local.getEdgeDefaultValue(), std::vector<Coord>{Coord(5, 5, 5)});
  // The source is called viewLayout, but assignment takes values and defaults only and leaves the
  // target unnamed.
  QCOMPARE(local.getName(), std::string());
  // The copy is independent of its source.
  shared->setNodeValue(a, Coord(0, 0, 0));
  QCOMPARE(local.getNodeValue(a), Coord(1, 2, 3));
  // copyFrom refuses another type.
  IntegerProperty ints(&g);
  // Integers cannot take points, so the call answers false; the same call between two layouts
  // succeeds and picks up a's new position.
  QVERIFY(!ints.copyFrom(local));
  QVERIFY(local.copyFrom(*shared));
  QCOMPARE(local.getNodeValue(a), Coord(0, 0, 0));
}

void PropertyTest::deletingAnElementDropsItsValues() {
  Graph g;
  node a = g.addNode(), b = g.addNode();
  edge e = g.addEdge(a, b);
  StringProperty* s = g.getLocalProperty<StringProperty>("name");
  // Not in the registry, so cleaning up only the listed properties on deletion would miss it.
  StringProperty unnamed(&g);
  s->setNodeValue(a, "Paris");
  unnamed.setNodeValue(a, "x");
  s->setEdgeValue(e, "road");
  // Only the node is deleted here, but e goes with it, so the edge value "road" must vanish as
  // well.
  g.delNode(a);
  QVERIFY(!s->hasNonDefaultNodeValue(a));
  QVERIFY(!unnamed.hasNonDefaultNodeValue(a));
  QVERIFY(!s->hasNonDefaultEdgeValue(e));
  // Reading a deleted element is allowed and answers with the default.
  QCOMPARE(s->getNodeValue(a), std::string());
}

void PropertyTest::registryCreatesFindsAndRefusesAnotherType() {
  Graph g;
  node a = g.addNode();
  QVERIFY(!g.existProperty("latitude"));
  DoubleProperty* lat = g.getLocalProperty<DoubleProperty>("latitude");
  QVERIFY(lat);
  lat->setNodeValue(a, 48.85);
  QCOMPARE(g.getLocalProperty<DoubleProperty>("latitude"), lat);
  QCOMPARE(g.getProperty<DoubleProperty>("latitude"), lat);
  QCOMPARE(g.getProperty("latitude"), static_cast<PropertyInterface*>(lat));
  // Asking for the name with another type answers null and leaves the property alone.
  QVERIFY(!g.getLocalProperty<StringProperty>("latitude"));
  QVERIFY(!g.getProperty<IntegerProperty>("latitude"));
  QCOMPARE(g.getProperty("latitude")->getTypename(), std::string("double"));
  QCOMPARE(lat->getNodeValue(a), 48.85);
  QCOMPARE(g.propertyNames().size(), std::size_t(1));
  // An empty name is refused with null, as it is what unnamed properties have.
  QVERIFY(!g.getLocalProperty<DoubleProperty>(""));

  // Names are listed in creation order, with each type's name.
  g.getLocalProperty<StringProperty>("address");
  g.getLocalProperty<BooleanProperty>("viewSelection");
  g.getLocalProperty<ColorProperty>("viewColor");
  g.getLocalProperty<SizeProperty>("viewSize");
  g.getLocalProperty<IntegerProperty>("viewShape");
  g.getLocalProperty<LayoutProperty>("viewLayout");
  QCOMPARE(g.propertyNames(), (std::vector<std::string>{"latitude", "address", "viewSelection", "viewColor",
                                                         "viewSize", "viewShape", "viewLayout"}));
  std::vector<std::string> types;
  // The iterator belongs to the caller, and it yields names, so each property has to be looked up
  // again to learn its type.
  Iterator<std::string>* it = g.getProperties();
  while (it->hasNext()) types.push_back(g.getProperty(it->next())->getTypename());
  delete it;
  QCOMPARE(types, (std::vector<std::string>{"double", "string", "bool", "color", "size", "int", "layout"}));
}

void PropertyTest::unnamedPropertiesAreNotListed() {
  // Created on the heap so that the graph can be destroyed before the properties that refer to it.
  auto* g = new Graph;
  node a = g->addNode();
  auto* local = new LayoutProperty(g, "", true);
  local->setNodeValue(a, Coord(1, 1, 1));
  QVERIFY(g->propertyNames().empty());
  // A second property built with a registered name is not listed either: the first keeps it.
  DoubleProperty* first = g->getLocalProperty<DoubleProperty>("w");
  // Lives on the stack, so its destructor runs at the end of this test, after the graph is gone,
  // and must not reach back into it.
  DoubleProperty second(g, "w");
  QCOMPARE(g->getProperty("w"), static_cast<PropertyInterface*>(first));
  // The graph may go first; its unnamed properties stay usable as empty shells.
  delete g;
  // The graph's destruction has to reset this pointer, otherwise the property would keep the
  // address of a dead object. Values already stored can still be read.
  QCOMPARE(local->getGraph(), static_cast<Graph*>(nullptr));
  QCOMPARE(second.getGraph(), static_cast<Graph*>(nullptr));
  QCOMPARE(local->getNodeValue(a), Coord(1, 1, 1));
  delete local;
}

void PropertyTest::deletedPropertiesLeaveTheRegistry() {
  Graph g;
  g.getLocalProperty<IntegerProperty>("a");
  auto* b = g.getLocalProperty<IntegerProperty>("b");
  QVERIFY(g.delLocalProperty("a"));
  // The first call removed the name, so a second one finds nothing and answers false.
  QVERIFY(!g.delLocalProperty("a"));
  delete b;  // deleting a registered property directly also unregisters it
  QVERIFY(g.propertyNames().empty());
  // A freed name can be taken again, even by another type; a leftover integer entry would make
  // this answer null.
  QVERIFY(g.getLocalProperty<StringProperty>("a"));
}

// Each row gives a type, an input text and the canonical text that reading the value back must
// produce.
void PropertyTest::textFormsRoundTrip_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("canonical");
  QTest::newRow("double") << "double" << "0.1" << "0.1";
  QTest::newRow("double exponent") << "double" << "1e-05" << "1e-05";
  QTest::newRow("double plus sign") << "double" << "+2.5" << "2.5";
  QTest::newRow("double nan") << "double" << "nan" << "nan";
  // The two texts differ by 1e-14, less than the gap of about 2.8e-14 between neighbouring doubles
  // near 139, so they name the same value and the shorter text is written.
  QTest::newRow("double shortest") << "double" << "139.69170600000001" << "139.691706";
  // Blanks around a number are dropped, whereas the string row below must keep its blanks because
  // they are part of the value.
  QTest::newRow("int") << "int" << " -42 " << "-42";
  QTest::newRow("bool yes") << "bool" << "Yes" << "true";
  QTest::newRow("bool 0") << "bool" << "0" << "false";
  QTest::newRow("string keeps blanks") << "string" << " a, b " << " a, b ";
  // With three components the alpha is filled in as 255, so the text grows to four.
  QTest::newRow("color rgb") << "color" << "(255, 0, 10)" << "(255,0,10,255)";
  QTest::newRow("color rgba") << "color" << "(1,2,3,4)" << "(1,2,3,4)";
  QTest::newRow("size") << "size" << "(1,2,0.5)" << "(1,2,0.5)";
  // A missing third coordinate becomes 0, so two-dimensional input is accepted and written back
  // with three.
  QTest::newRow("layout 2d") << "layout" << "(1.5, -2)" << "(1.5,-2,0)";
}

namespace {
// Returns an unregistered property that the caller must delete. An unknown type name falls through
// to a layout, which the getTypename check in textFormsRoundTrip would expose.
PropertyInterface* makeProperty(Graph& g, const QString& type) {
  if (type == "double") return new DoubleProperty(&g);
  if (type == "int") return new IntegerProperty(&g);
  if (type == "bool") return new BooleanProperty(&g);
  if (type == "string") return new StringProperty(&g);
  if (type == "color") return new ColorProperty(&g);
  if (type == "size") return new SizeProperty(&g);
  return new LayoutProperty(&g);
}
}  // namespace

void PropertyTest::textFormsRoundTrip() {
  QFETCH(QString, type);
  QFETCH(QString, text);
  QFETCH(QString, canonical);
  Graph g;
  node a = g.addNode();
  // Declared after g, so it is destroyed before the graph.
  std::unique_ptr<PropertyInterface> p(makeProperty(g, type));
  QCOMPARE(p->getTypename(), type.toStdString());
  QVERIFY(p->setNodeStringValue(a, text.toStdString()));
  QCOMPARE(QString::fromStdString(p->getNodeStringValue(a)), canonical);
  // Feeds the canonical text back through the setter for all nodes, which shows both that the
  // output is valid input and that it becomes the default unchanged.
  QVERIFY(p->setAllNodeStringValue(canonical.toStdString()));
  QCOMPARE(QString::fromStdString(p->getNodeDefaultStringValue()), canonical);
}

void PropertyTest::malformedTextChangesNothing_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("text");
  QTest::newRow("double word") << "double" << "abc";
  // A number at the start is not enough: the whole text has to be consumed, so the trailing x
  // spoils it.
  QTest::newRow("double trailing") << "double" << "1.5x";
  // Empty text is an error for a number, not a zero.
  QTest::newRow("double empty") << "double" << "";
  QTest::newRow("int fraction") << "int" << "1.5";
  // This is above 2147483647, the largest 32-bit int, so it must be refused instead of wrapped or
  // clamped.
  QTest::newRow("int overflow") << "int" << "99999999999";
  QTest::newRow("bool maybe") << "bool" << "maybe";
  // The first component is one above the highest byte value, 255.
  QTest::newRow("color byte") << "color" << "(256,0,0)";
  // A color takes three or four components, so two are too few.
  QTest::newRow("color short") << "color" << "(1,2)";
  QTest::newRow("layout open") << "layout" << "(1,2,3";
  QTest::newRow("layout word") << "layout" << "(1,a,3)";
}

void PropertyTest::malformedTextChangesNothing() {
  QFETCH(QString, type);
  QFETCH(QString, text);
  Graph g;
  node a = g.addNode();
  std::unique_ptr<PropertyInterface> p(makeProperty(g, type));
  const std::string before = p->getNodeStringValue(a);
  QVERIFY(!p->setNodeStringValue(a, text.toStdString()));
  // The setter for all nodes must refuse too, or the default would change and every node with it.
  QVERIFY(!p->setAllNodeStringValue(text.toStdString()));
  QCOMPARE(p->getNodeStringValue(a), before);
  // A failed parse must not even store the default as a value of a's own.
  QVERIFY(!p->hasNonDefaultNodeValue(a));
}

void PropertyTest::layoutBoundsFollowChanges() {
  Graph g;
  LayoutProperty* l = g.getLocalProperty<LayoutProperty>("viewLayout");
  // With no nodes there is nothing to measure, and the bounds answer the origin.
  QCOMPARE(l->getMin(), Coord(0, 0, 0));
  node a = g.addNode(), b = g.addNode();
  l->setNodeValue(a, Coord(-1, 5, 0));
  l->setNodeValue(b, Coord(3, -2, 1));
  // Bounds are taken per axis, so the corner need not be a node's position: x = -1 comes from a, y
  // = -2 from b and z = 0 from a.
  QCOMPARE(l->getMin(), Coord(-1, -2, 0));
  QCOMPARE(l->getMax(), Coord(3, 5, 1));
  g.delNode(b);
  // b supplied the maximum in x and z, so with b gone the bounds must shrink to a's own position.
  QCOMPARE(l->getMax(), Coord(-1, 5, 0));
  g.addNode();  // a new node sits at the default position (0, 0, 0)
  // No value was written, yet the maximum in x rises from -1 to 0, so adding a node has to refresh
  // the bounds as well; y stays at 5 from a.
  QCOMPARE(l->getMax(), Coord(0, 5, 0));
}

QTEST_APPLESS_MAIN(PropertyTest)
#include "PropertyTest.moc"
