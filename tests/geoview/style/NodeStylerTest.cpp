// Colours and sizes from a property's values on small graphs: how each type of property is read,
// numbers through the ramp with missing values grey, categories with "other", node degrees, and
// discs whose area follows the value between the two pixel sizes.

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

#include "geoview/style/NodeStyler.h"
#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"

using namespace orv;

// Runs NodeStyler on graphs of a few nodes and compares what it writes into colour and size
// properties with values worked out by hand or taken from the scales. The path goes from a
// property's type and number of distinct values to its kind, then to a numeric or categorical
// scale, and from there to one colour per node or edge; sizes go from value to pixels to node
// size. Sentinel colours and sizes are written beforehand where a test must show that something
// was left alone.
Q_DECLARE_METATYPE(orv::ValueKind)

namespace {

// Leaves the alpha component out of the comparison.
bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
QString text(const Color& c) { return QString("(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b); }

// A star: node 0 joined to each other node; "value" holds the given numbers.
std::unique_ptr<Graph> star(const std::vector<double>& values) {
  // With n values the centre has degree n - 1 and the other nodes degree 1. The nodes are added in
  // the order of the values, and the tests count on the first one having id 0.
  auto g = std::make_unique<Graph>();
  auto* value = g->getLocalProperty<DoubleProperty>("value");
  std::vector<node> nodes;
  for (double v : values) {
    nodes.push_back(g->addNode());
    value->setNodeValue(nodes.back(), v);
  }
  // Starting at 1 gives no loop on the centre, and no edge at all for an empty list or a single
  // value.
  for (std::size_t i = 1; i < nodes.size(); ++i) g->addEdge(nodes[0], nodes[i]);
  return g;
}

}  // namespace

class NodeStylerTest : public QObject {
  Q_OBJECT
 private slots:
  void valueKinds_data();
  void valueKinds();
  void offeredProperties();
  void numbersThroughTheRampMissingGrey();
  void categoriesWithOther();
  void edgesColouredByTheirValues();
  void sizes_data();
  void sizes();
  void sizeLegendMarks();
  void nothingWrittenForAPropertyThatCannotStyle();
};

// The limit for integers lies between 12 and 13 distinct values: up to 12 they are read as
// categories, from 13 on as numbers. A double with 3 values stays numeric, so the count does not
// matter there.
void NodeStylerTest::valueKinds_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("distinct");
  QTest::addColumn<ValueKind>("expected");
  QTest::newRow("double") << "double" << 3 << ValueKind::Numeric;
  QTest::newRow("int with 12 values: categories") << "int" << 12 << ValueKind::Categorical;
  QTest::newRow("int with 13 values: numbers") << "int" << 13 << ValueKind::Numeric;
  QTest::newRow("bool") << "bool" << 2 << ValueKind::Categorical;
  QTest::newRow("string") << "string" << 40 << ValueKind::Categorical;
  QTest::newRow("colour styles nothing") << "color" << 3 << ValueKind::None;
  QTest::newRow("missing property") << "none" << 0 << ValueKind::None;
}

void NodeStylerTest::valueKinds() {
  QFETCH(QString, type);
  QFETCH(int, distinct);
  QFETCH(ValueKind, expected);
  Graph g;
  // 40 nodes are enough for the largest count in the table, so i % distinct really yields every
  // one of the distinct values.
  for (int i = 0; i < 40; ++i) g.addNode();
  // Stays null for "none": the property is then never created, and the lookup by name has to cope
  // with that.
  PropertyInterface* p = nullptr;
  if (type == "double") p = g.getLocalProperty<DoubleProperty>("p");
  if (type == "int") p = g.getLocalProperty<IntegerProperty>("p");
  if (type == "bool") p = g.getLocalProperty<BooleanProperty>("p");
  if (type == "string") p = g.getLocalProperty<StringProperty>("p");
  if (type == "color") p = g.getLocalProperty<ColorProperty>("p");
  int i = 0;
  // The null check also keeps the row with 0 distinct values away from the modulo. Colours keep
  // their default, as the texts written here are numbers and truth words.
  if (p && type != "color")
    for (node n : g.nodes()) p->setNodeStringValue(n, type == "bool" ? (i++ % 2 ? "true" : "false")
                                                                     : std::to_string(i++ % distinct));
  QCOMPARE(NodeStyler::valueKind(g, "p", StyledElements::Nodes), expected);
}

void NodeStylerTest::offeredProperties() {
  auto g = star({1, 2, 3});
  g->getLocalProperty<StringProperty>("name");
  g->getLocalProperty<ColorProperty>("tint");
  g->getLocalProperty<DoubleProperty>("viewBorderWidth");  // the drawing's own
  auto* routes = g->getLocalProperty<IntegerProperty>("routes");
  for (edge e : g->edges()) routes->setEdgeValue(e, int(e.id));
  // The last argument asks for numeric properties alone when true. "degree" comes last and is
  // offered for nodes, not for edges.
  QCOMPARE(NodeStyler::styleableProperties(*g, StyledElements::Nodes, false),
           (std::vector<std::string>{"value", "name", "routes", "degree"}));
  // "routes" drops out along with the text: its nodes all hold the default, and an integer with so
  // few distinct values counts as categories.
  QCOMPARE(NodeStyler::styleableProperties(*g, StyledElements::Nodes, true),
           (std::vector<std::string>{"value", "degree"}));
  QCOMPARE(NodeStyler::styleableProperties(*g, StyledElements::Edges, false),
           (std::vector<std::string>{"value", "name", "routes"}));
  // A property of the graph named "degree" is that property, not the degrees.
  g->getLocalProperty<StringProperty>("degree");
  // The text property hides the computed degrees, and being text it is not numeric, so neither is
  // offered.
  QCOMPARE(NodeStyler::styleableProperties(*g, StyledElements::Nodes, true), (std::vector<std::string>{"value"}));
}

void NodeStylerTest::numbersThroughTheRampMissingGrey() {
  const double missing = std::numeric_limits<double>::quiet_NaN();
  // The range is taken from the three present values, 0 to 10, so 5 falls at 0.5. The NaN must
  // neither widen the range nor get a colour of the ramp.
  auto g = star({0, 5, 10, missing});
  ColorProperty colours(g.get());
  const Color untouched(1, 2, 3);
  colours.setAllEdgeValue(untouched);
  const auto r = NodeStyler::colorBy(*g, "value", StyledElements::Nodes, NumericColorScale::Mode::Linear, colours);
  QCOMPARE(r.kind, ValueKind::Numeric);
  // Exactly one of the two scales is filled in, the one that matches the kind.
  QVERIFY(r.numeric && !r.categorical);
  // In the order the nodes were added, which is the order the loop below expects from nodes().
  const std::vector<Color> expected{scales::sequential(0), scales::sequential(0.5), scales::sequential(1), scales::missing};
  int i = 0;
  for (node n : g->nodes()) {
    QVERIFY2(same(colours.getNodeValue(n), expected[i]), qPrintable(QString("node %1: %2").arg(i).arg(text(colours.getNodeValue(n)))));
    ++i;
  }
  // The edges are not the nodes' business.
  for (edge e : g->edges()) QVERIFY(same(colours.getEdgeValue(e), untouched));
  // By degree: the centre of the star has the most edges.
  NodeStyler::colorBy(*g, "degree", StyledElements::Nodes, NumericColorScale::Mode::Linear, colours);
  // Four nodes give the centre degree 3 and the others 1, so the range 1 to 3 puts them at the two
  // ends of the ramp. This second call overwrites the colours checked above.
  QVERIFY(same(colours.getNodeValue(node(0)), scales::sequential(1)));
  QVERIFY(same(colours.getNodeValue(node(1)), scales::sequential(0)));
}

// "c0" gets 5 nodes and "c1" to "c11" get 11 down to 1. The palette has room for ten, so "c10" and
// "c11" fall out of it, while "c0", level with "c7", stays in.
void NodeStylerTest::categoriesWithOther() {
  Graph g;
  auto* country = g.getLocalProperty<StringProperty>("country");
  // Twelve countries, the first the most frequent; one node without a country.
  for (int c = 0; c < 12; ++c)
    for (int k = 0; k < (c == 0 ? 5 : 12 - c); ++k) country->setNodeValue(g.addNode(), "c" + std::to_string(c));
  // Its country is never set, so it reads as the empty text, which counts as missing and not as
  // one more category.
  const node none = g.addNode();
  ColorProperty colours(&g);
  const auto r = NodeStyler::colorBy(g, "country", StyledElements::Nodes, NumericColorScale::Mode::Linear, colours);
  QCOMPARE(r.kind, ValueKind::Categorical);
  QVERIFY(r.categorical && r.categorical->hasOther());
  QCOMPARE(int(r.categorical->categories().size()), scales::paletteSize);
  // Ties the written colours to the returned scale, so a legend drawn from that scale agrees with
  // the nodes.
  for (node n : g.nodes()) {
    const std::string c = country->getNodeValue(n);
    QVERIFY2(same(colours.getNodeValue(n), r.categorical->color(c)), c.c_str());
  }
  QVERIFY(same(colours.getNodeValue(none), scales::missing));
  // The two rarest countries ("c10" with 2 nodes, "c11" with 1) share the other colour.
  QVERIFY(same(r.categorical->color("c11"), scales::other));
  QVERIFY(same(r.categorical->color("c10"), scales::other));
  QVERIFY(!same(r.categorical->color("c0"), scales::other));
}

// The values span zero, so the larger magnitude, 4, scales both sides: -4 lands at -1, 0 at the
// middle and 2 at 2 / 4 = 0.5.
void NodeStylerTest::edgesColouredByTheirValues() {
  auto g = star({1, 1, 1, 1});
  auto* routes = g->getLocalProperty<DoubleProperty>("routes");
  // Four nodes make three edges; they are collected so that values and expected colours can be
  // matched by index.
  std::vector<edge> edges;
  for (edge e : g->edges()) edges.push_back(e);
  routes->setEdgeValue(edges[0], -4);
  routes->setEdgeValue(edges[1], 0);
  routes->setEdgeValue(edges[2], 2);
  ColorProperty colours(g.get());
  const Color untouched(1, 2, 3);
  colours.setAllNodeValue(untouched);
  const auto r = NodeStyler::colorBy(*g, "routes", StyledElements::Edges, NumericColorScale::Mode::Linear, colours);
  QVERIFY(r.numeric && r.numeric->isDiverging());
  QVERIFY(same(colours.getEdgeValue(edges[0]), scales::diverging(-1)));
  QVERIFY(same(colours.getEdgeValue(edges[1]), scales::diverging(0)));
  QVERIFY(same(colours.getEdgeValue(edges[2]), scales::diverging(0.5)));
  for (node n : g->nodes()) QVERIFY(same(colours.getNodeValue(n), untouched));
}

// The diameter is 40 * sqrt(value / 100), held at 4 or above: 25 gives 40 * 0.5 = 20, and 1 gives
// 40 * 0.1 = 4, just the lower limit. Values without a usable square root take that limit as well.
void NodeStylerTest::sizes_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<double>("pixels");
  // Largest value 100, discs from 4 to 40 pixels.
  QTest::newRow("largest: the largest disc") << 100.0 << 40.0;
  QTest::newRow("a quarter: half as wide") << 25.0 << 20.0;
  QTest::newRow("a hundredth: a tenth as wide, then the smallest") << 1.0 << 4.0;
  QTest::newRow("zero: the smallest") << 0.0 << 4.0;
  QTest::newRow("negative: the smallest") << -50.0 << 4.0;
  QTest::newRow("missing: the smallest") << std::numeric_limits<double>::quiet_NaN() << 4.0;
}

void NodeStylerTest::sizes() {
  QFETCH(double, value);
  QFETCH(double, pixels);
  // Node 0 holds 100 in each row, which fixes the largest value; node 1 carries the value under
  // test.
  auto g = star({100, value});
  SizeProperty sizes(g.get());
  // Drawn at 8 pixels for a node of size 1: sizes are pixels / 8.
  const auto r = NodeStyler::sizeBy(*g, "value", 4, 40, 8, sizes);
  QVERIFY(r.styled);
  QCOMPARE(double(sizes.getNodeValue(node(0))[0]), 40.0 / 8);
  QCOMPARE(double(sizes.getNodeValue(node(1))[0]), pixels / 8);
  // Width and height must agree, or the disc would be an ellipse.
  QCOMPARE(double(sizes.getNodeValue(node(1))[1]), pixels / 8);
}

// The largest value is 730, a quarter of it 182.5 and a sixteenth about 45.6. Rounded down to 1, 2
// or 5 times a power of ten they give 500, 100 and 20, listed from small to large.
void NodeStylerTest::sizeLegendMarks() {
  auto g = star({0, 3, 17, 730});
  SizeProperty sizes(g.get());
  const auto r = NodeStyler::sizeBy(*g, "value", 2, 40, 10, sizes);
  // Round values under the largest, a quarter and a sixteenth of it, with their discs.
  QCOMPARE(int(r.marks.size()), 3);
  QCOMPARE(r.marks[0].value, 20.0);
  QCOMPARE(r.marks[1].value, 100.0);
  QCOMPARE(r.marks[2].value, 500.0);
  // A mark is measured against 730, not against the largest mark: 500 gets 40 * sqrt(500 / 730),
  // about 33 pixels. Marks are in pixels, not divided by the drawing scale of 10.
  for (const auto& m : r.marks) QCOMPARE(m.pixels, NodeStyler::diameter(m.value, 730, 2, 40));
  // All values alike: one mark.
  auto flat = star({5, 5});
  SizeProperty flatSizes(flat.get());
  const auto one = NodeStyler::sizeBy(*flat, "value", 2, 40, 10, flatSizes);
  QCOMPARE(int(one.marks.size()), 1);
  // Both nodes equal the largest value, so the single mark has the full diameter.
  QCOMPARE(one.marks[0].pixels, 40.0);
}

// Covers three refusals: a name that no property has, a text property asked for sizes, and a
// drawing scale of 0. The result reports each one, and the earlier colours and sizes must survive.
void NodeStylerTest::nothingWrittenForAPropertyThatCannotStyle() {
  auto g = star({1, 2});
  g->getLocalProperty<StringProperty>("name")->setAllNodeValue("x");
  ColorProperty colours(g.get());
  SizeProperty sizes(g.get());
  const Color before(9, 9, 9);
  colours.setAllNodeValue(before);
  sizes.setAllNodeValue(Size(3, 3, 3));
  QCOMPARE(NodeStyler::colorBy(*g, "nothing", StyledElements::Nodes, NumericColorScale::Mode::Linear, colours).kind,
           ValueKind::None);
  QVERIFY(!NodeStyler::sizeBy(*g, "name", 2, 20, 8, sizes).styled);
  // Sizes are pixels divided by this scale, so 0 leaves no size to compute, even though degrees
  // are numeric.
  QVERIFY(!NodeStyler::sizeBy(*g, "degree", 2, 20, 0, sizes).styled);  // no drawing scale
  for (node n : g->nodes()) {
    QVERIFY(same(colours.getNodeValue(n), before));
    QCOMPARE(sizes.getNodeValue(n)[0], 3.0f);
  }
}

QTEST_GUILESS_MAIN(NodeStylerTest)
#include "NodeStylerTest.moc"
