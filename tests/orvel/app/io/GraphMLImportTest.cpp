/*
 * Checks how importGraphML, given a file, and importGraphMLData, given bytes and a name for the
 * messages, turn GraphML into a graph with typed properties or into an error message. Tests on
 * files compare the graph with known contents; tests on bytes build their input with document(),
 * whose fixed opening lines make the line number in an expected message predictable. Values are
 * read back through nodeById and propertyOf, which follow r.graph, so a test establishes that the
 * import succeeded before it uses them. A function ending in _data supplies the rows for the test
 * of the same name. The last tests cover the progress function, which can stop an import by
 * returning false.
 */
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "IoTestUtils.h"
#include "TestUtils.h"
#include "orvel/app/io/GraphMLImport.h"
#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"

using namespace orv;

namespace {

// The macro must expand to a string literal, because it is joined to "/graphml/" at compile time.
// A definition without quotes would not compile.
QString fixture(const QString& name) { return QString(ORVEL_TEST_DATA_DIR "/graphml/") + name; }

// The node whose GraphML id is id, or an invalid node.
node nodeById(const ImportResult& r, const std::string& id) {
  // The ids are looked up under r.idProperty, not under a fixed "id", since the importer stores
  // them as "id.graphml" when the file has a key of its own named "id". The result must hold a
  // graph here; a refused import has a null one.
  auto* ids = dynamic_cast<StringProperty*>(r.graph->getProperty(r.idProperty));
  if (!ids) return node();
  // A linear search that returns the first match. That is enough because the importer refuses a
  // file in which two nodes share an id.
  for (node n : r.graph->nodes())
    if (ids->getNodeValue(n) == id) return n;
  // An unknown id gives an invalid node rather than a failure, so a test that goes on to read
  // values with it has to know that the id exists.
  return node();
}

// The type P is part of what is tested: the cast gives null when the property exists under this
// name but has another type. A QVERIFY on the result therefore checks the name and the type
// together.
template <typename P>
P* propertyOf(const ImportResult& r, const std::string& name) {
  return dynamic_cast<P*>(r.graph->getProperty(name));
}

// A GraphML document with the given keys and the given inside of its graph.
QByteArray document(const QByteArray& keys, const QByteArray& graph) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n" +
         keys + "<graph edgedefault=\"directed\">\n" + graph + "</graph>\n</graphml>\n";
}

// depth nested elements, each starting with the text "a".
QByteArray nested(int depth) { return QByteArray("<b>a").repeated(depth) + QByteArray("</b>").repeated(depth); }

}  // namespace

// Qt Test runs the private slots in the order of their declaration and calls a test once per row
// when a slot with the same name plus _data exists. The class has no fields, so no test depends on
// what another one left behind.
class GraphMLImportTest : public QObject {
  Q_OBJECT
 private slots:
  void keysBecomeTypedPropertiesWithDefaults();
  void renderingKeysLandOnRenderingProperties();
  void aKeyNamedIdKeepsItsProperty();
  void longKeysWidenToDoubleOnlyWhenNeeded();
  void edgesMayComeFirstAndForeignMarkupIsSkipped();
  void realTopologiesLoad_data();
  void realTopologiesLoad();
  void badFilesAreRefusedWithFileLineAndProblem_data();
  void badFilesAreRefusedWithFileLineAndProblem();
  void numberTextsReadWholeOrNotAtAll_data();
  void numberTextsReadWholeOrNotAtAll();
  void deepMarkupInValuesIsReadWithoutRecursion_data();
  void deepMarkupInValuesIsReadWithoutRecursion();
  void aGraphTooLargeForTheMemoryGivesAMessage();
  void declaredCountsMustMatchTheGraph_data();
  void declaredCountsMustMatchTheGraph();
  void aRepeatedIdIsToldBeforeTheProblemsInsideItsNode_data();
  void aRepeatedIdIsToldBeforeTheProblemsInsideItsNode();
  void progressRisesToTheEndAndChangesNothing();
  void cancelledImportGivesNoGraph_data();
  void cancelledImportGivesNoGraph();
};

void GraphMLImportTest::keysBecomeTypedPropertiesWithDefaults() {
  const ImportResult r = importGraphML(fixture("types.graphml"));
  // QVERIFY2 prints the importer's own message on failure and leaves the function, which keeps the
  // null graph of a refused import from being dereferenced below.
  QVERIFY2(r.ok(), qPrintable(r.error));
  QVERIFY(r.error.isEmpty());
  QVERIFY(r.warnings.isEmpty());
  Graph& g = *r.graph;
  QCOMPARE(g.numberOfNodes(), 3u);
  QCOMPARE(g.numberOfEdges(), 3u);
  QCOMPARE(r.idProperty, std::string("id"));
  // The id property comes first, then the keys in declaration order; graph-only keys are not properties.
  QCOMPARE(g.propertyNames(), (std::vector<std::string>{"id", "latitude", "rank", "hub", "name", "weight", "note",
                                                         "population", "colourCode"}));
  const node a = nodeById(r, "a"), b = nodeById(r, "b"), c = nodeById(r, "c");
  QVERIFY(a.isValid() && b.isValid() && c.isValid());

  auto* latitude = propertyOf<DoubleProperty>(r, "latitude");
  QVERIFY(latitude);
  QCOMPARE(latitude->getNodeValue(a), 48.8566);
  QCOMPARE(latitude->getNodeValue(b), -33.5);  // blanks around a number are fine
  QVERIFY(!latitude->hasNonDefaultNodeValue(c));  // an empty value of a number key is no value

  auto* rank = propertyOf<IntegerProperty>(r, "rank");
  QVERIFY(rank);
  QCOMPARE(rank->getNodeDefaultValue(), 7);
  QCOMPARE(rank->getNodeValue(a), 1);
  QCOMPARE(rank->getNodeValue(c), 7);
  // A value equal to the default is still a value of its own; a missing one is not.
  QVERIFY(rank->hasNonDefaultNodeValue(b));
  QVERIFY(!rank->hasNonDefaultNodeValue(c));

  auto* hub = propertyOf<BooleanProperty>(r, "hub");
  QVERIFY(hub);
  QCOMPARE(hub->getNodeValue(a), true);
  QCOMPARE(hub->getNodeValue(b), false);

  auto* name = propertyOf<StringProperty>(r, "name");
  QVERIFY(name);
  QCOMPARE(name->getNodeValue(a), std::string("Paris, \u00cele-de-France"));
  QCOMPARE(name->getNodeValue(b), std::string("unnamed"));

  auto* weight = propertyOf<DoubleProperty>(r, "weight");  // float gives double
  QVERIFY(weight);
  QCOMPARE(weight->getEdgeDefaultValue(), 1.5);
  // The order of the edges matters here and below: edges are expected to be visited in the order
  // in which the importer made them, so position 0 is the one with 2.25. The three weights are
  // exact in binary, so comparing the vectors for equality is sound.
  std::vector<double> weights;
  for (edge e : g.edges()) weights.push_back(weight->getEdgeValue(e));
  QCOMPARE(weights, (std::vector<double>{2.25, 1.5, 1.5}));

  // A key for all elements gives node and edge values of one property, and a graph value.
  auto* note = propertyOf<StringProperty>(r, "note");
  QVERIFY(note);
  QCOMPARE(note->getNodeValue(b), std::string("b's note"));
  std::vector<edge> edges;
  for (edge e : g.edges()) edges.push_back(e);
  QCOMPARE(note->getEdgeValue(edges[2]), std::string("loop"));
  QCOMPARE(g.source(edges[2]), b);
  QCOMPARE(g.target(edges[2]), b);

  QVERIFY(propertyOf<IntegerProperty>(r, "population"));
  QCOMPARE(propertyOf<IntegerProperty>(r, "population")->getNodeValue(a), 2161000);
  QCOMPARE(propertyOf<StringProperty>(r, "colourCode")->getNodeValue(a), std::string("42"));  // unknown type: text

  // Edge ids share the id property when edges have them.
  auto* ids = propertyOf<StringProperty>(r, "id");
  QCOMPARE(ids->getEdgeValue(edges[0]), std::string("e0"));
  QVERIFY(!ids->hasNonDefaultEdgeValue(edges[1]));

  // "year" belongs to the graph alone and is missing from the property names checked above, while
  // "note" is declared for all elements and appears both there and among the graph attributes.
  int year = 0;
  QVERIFY(r.graphAttributes.get("year", year));
  QCOMPARE(year, 2011);
  std::string graphNote;
  QVERIFY(r.graphAttributes.get("note", graphNote));
  QCOMPARE(graphNote, std::string("graph note"));
  QCOMPARE(r.graphAttributes.keys(), (std::vector<std::string>{"note", "year"}));
}

void GraphMLImportTest::renderingKeysLandOnRenderingProperties() {
  const ImportResult r = importGraphML(fixture("rendering.graphml"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  const node n0 = nodeById(r, "n0"), n1 = nodeById(r, "n1");
  // Dereferencing begin() needs at least one edge in the fixture; the checks below use the first.
  const edge e = *r.graph->edges().begin();

  auto* color = propertyOf<ColorProperty>(r, "viewColor");
  QVERIFY(color);
  QCOMPARE(color->getNodeValue(n0), Color(255, 0, 0, 128));
  QCOMPARE(color->getNodeValue(n1), Color(10, 20, 30, 255));  // the key's default
  QCOMPARE(color->getEdgeValue(e), Color(0, 255, 0, 255));
  auto* layout = propertyOf<LayoutProperty>(r, "viewLayout");
  QVERIFY(layout);
  QCOMPARE(layout->getNodeValue(n0), Coord(1.5f, -2.f, 0.f));
  // A node has one position but an edge has a list of them, so the same property is compared with
  // a single Coord for n0 and with a vector of two for the edge.
  QCOMPARE(layout->getEdgeValue(e), (std::vector<Coord>{Coord(1, 1, 0), Coord(2, 2, 0)}));
  QVERIFY(propertyOf<SizeProperty>(r, "viewSize"));
  QCOMPARE(propertyOf<SizeProperty>(r, "viewSize")->getNodeValue(n0), Size(3, 3, 1));
  QCOMPARE(propertyOf<StringProperty>(r, "viewLabel")->getNodeValue(n0), std::string("first"));
  QCOMPARE(propertyOf<IntegerProperty>(r, "viewShape")->getNodeValue(n0), 14);
  QVERIFY(propertyOf<BooleanProperty>(r, "viewSelection")->getNodeValue(n0));
  QVERIFY(!propertyOf<BooleanProperty>(r, "viewSelection")->getNodeValue(n1));
  // For a rendering key the type of the rendering property wins over the declared one: the key is
  // an int, yet the value has to be found in a DoubleProperty.
  QCOMPARE(propertyOf<DoubleProperty>(r, "viewBorderWidth")->getEdgeValue(e), 3.0);  // an int key read as double

  // "dark red" is no colour: the key keeps its own type under another name, and says so.
  QVERIFY(!r.graph->existProperty("viewBorderColor"));
  auto* kept = propertyOf<StringProperty>(r, "viewBorderColor.graphml");
  QVERIFY(kept);
  QCOMPARE(kept->getNodeValue(n0), std::string("(0,0,255,255)"));
  QCOMPARE(kept->getNodeValue(n1), std::string("dark red"));
  QCOMPARE(r.warnings.size(), 1);
  QVERIFY2(r.warnings[0].startsWith("rendering.graphml, line 23"), qPrintable(r.warnings[0]));
  QVERIFY2(r.warnings[0].contains("\"viewBorderColor.graphml\""), qPrintable(r.warnings[0]));
}

void GraphMLImportTest::aKeyNamedIdKeepsItsProperty() {
  const ImportResult r = importGraphML(fixture("keynamedid.graphml"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  // The file's own key keeps the name "id" and the GraphML ids give way, so nodeById below
  // searches "id.graphml" while own reads "id".
  QCOMPARE(r.idProperty, std::string("id.graphml"));
  // Node "id" is an int key and edge "id" a string key: one property can hold both only as text.
  auto* own = propertyOf<StringProperty>(r, "id");
  QVERIFY(own);
  const node n1 = nodeById(r, "n1");
  QVERIFY(n1.isValid());
  // The int value 11 has become the text "11", because node and edge values share one
  // StringProperty.
  QCOMPARE(own->getNodeValue(n1), std::string("11"));
  QCOMPARE(own->getEdgeValue(*r.graph->edges().begin()), std::string("link-1"));
}

void GraphMLImportTest::longKeysWidenToDoubleOnlyWhenNeeded() {
  const ImportResult r = importGraphML(fixture("widelong.graphml"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  // A long key whose values fit in 32 bits stays an integer property.
  QVERIFY(propertyOf<IntegerProperty>(r, "small"));
  QCOMPARE(propertyOf<IntegerProperty>(r, "small")->getNodeValue(nodeById(r, "n0")), -5);
  // One value too large for 32 bits widens the property for all nodes, so the 12 of n0 is read as
  // 12.0. The value of n1 is beyond 2^53, where a double no longer holds every integer: near
  // 9.0e18 neighbouring doubles are 1024 apart, so both the literal and the read value are
  // rounded.
  auto* bytes = propertyOf<DoubleProperty>(r, "bytes");
  QVERIFY(bytes);
  QCOMPARE(bytes->getNodeValue(nodeById(r, "n0")), 12.0);
  QCOMPARE(bytes->getNodeValue(nodeById(r, "n1")), 9007199254740993000.0);
}

void GraphMLImportTest::edgesMayComeFirstAndForeignMarkupIsSkipped() {
  const ImportResult r = importGraphML(fixture("edgesbeforenodes.graphml"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(r.graph->numberOfEdges(), 1u);
  // The edge is read before its nodes exist, so its ends can only be resolved later. Source and
  // target are checked separately, because swapping q and p would still give one edge between the
  // right nodes.
  const edge e = *r.graph->edges().begin();
  QCOMPARE(r.graph->source(e), nodeById(r, "q"));
  QCOMPARE(r.graph->target(e), nodeById(r, "p"));
  // The exact list also shows that the skipped markup left no property behind.
  QCOMPARE(r.graph->propertyNames(), (std::vector<std::string>{"id", "label"}));
  QCOMPARE(propertyOf<StringProperty>(r, "label")->getNodeValue(nodeById(r, "p")), std::string("P"));
}

void GraphMLImportTest::realTopologiesLoad_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<unsigned>("nodes");
  QTest::addColumn<unsigned>("edges");
  // The number of nodes for which the file gives no latitude; the test requires longitude to be
  // missing on the same nodes.
  QTest::addColumn<unsigned>("withoutCoordinates");
  QTest::addColumn<unsigned>("selfLoops");
  // Internet Topology Zoo files (CC BY 4.0), used as they are; counts taken with an independent
  // XML reader.
  QTest::newRow("Aarnet") << "Aarnet.graphml" << 19u << 24u << 0u << 0u;
  QTest::newRow("Abilene") << "Abilene.graphml" << 11u << 14u << 0u << 0u;
  QTest::newRow("Cogentco") << "Cogentco.graphml" << 197u << 245u << 11u << 0u;
  QTest::newRow("Geant2012") << "Geant2012.graphml" << 40u << 61u << 3u << 0u;
  QTest::newRow("Interoute") << "Interoute.graphml" << 110u << 158u << 14u << 2u;
  QTest::newRow("Kdl") << "Kdl.graphml" << 754u << 899u << 28u << 0u;
  QTest::newRow("Pern") << "Pern.graphml" << 127u << 129u << 119u << 0u;
  QTest::newRow("Quest") << "Quest.graphml" << 20u << 31u << 0u << 0u;
}

void GraphMLImportTest::realTopologiesLoad() {
  QFETCH(QString, file);
  QFETCH(unsigned, nodes);
  QFETCH(unsigned, edges);
  QFETCH(unsigned, withoutCoordinates);
  QFETCH(unsigned, selfLoops);
  const ImportResult r = importGraphML(QString(ORVEL_SHARED_DATA_DIR "/topology-zoo/") + file);
  // A failed check ends the current row only; the remaining files are still tested.
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(r.graph->numberOfNodes(), nodes);
  QCOMPARE(r.graph->numberOfEdges(), edges);
  // The files have their own "id" key, so the GraphML ids go elsewhere.
  QCOMPARE(r.idProperty, std::string("id.graphml"));
  auto* latitude = propertyOf<DoubleProperty>(r, "Latitude");
  auto* longitude = propertyOf<DoubleProperty>(r, "Longitude");
  QVERIFY(latitude && longitude);
  unsigned missing = 0;
  // A node without coordinates reads as the property's default, which is a number like any other.
  // Only hasNonDefaultNodeValue can tell a missing coordinate from a real one, so the range is
  // checked just for nodes with a value of their own.
  for (node n : r.graph->nodes()) {
    QCOMPARE(latitude->hasNonDefaultNodeValue(n), longitude->hasNonDefaultNodeValue(n));
    if (!latitude->hasNonDefaultNodeValue(n)) ++missing;
    else QVERIFY(std::fabs(latitude->getNodeValue(n)) <= 90 && std::fabs(longitude->getNodeValue(n)) <= 180);
  }
  QCOMPARE(missing, withoutCoordinates);
  unsigned loops = 0;
  // The comparison adds 0 or 1. For Interoute the sum over its 158 edges has to be 2.
  for (edge e : r.graph->edges()) loops += r.graph->source(e) == r.graph->target(e);
  QCOMPARE(loops, selfLoops);
  std::string network;
  QVERIFY(r.graphAttributes.get("Network", network));
  QVERIFY(!network.empty());
}

void GraphMLImportTest::badFilesAreRefusedWithFileLineAndProblem_data() {
  QTest::addColumn<QString>("file");
  // The start comes in three forms: the file name and a colon when the problem concerns the file
  // as a whole, a line and a colon for a problem with an element, and a line and column for XML
  // errors and values. A place that stops after the line number accepts either of the last two.
  QTest::addColumn<QString>("place");    // how the message starts
  QTest::addColumn<QString>("problem");  // what it must say
  QTest::newRow("missing file") << "missing.graphml" << "missing.graphml:" << "cannot be opened";
  QTest::newRow("empty file") << "empty.graphml" << "empty.graphml:" << "the file is empty";
  QTest::newRow("tag mismatch") << "tagmismatch.graphml" << "tagmismatch.graphml, line 6, column" << "not well-formed";
  // Only the word "line" is expected, not a number, so the row does not fix where the parser
  // notices that the text has ended.
  QTest::newRow("truncated") << "truncated.graphml" << "truncated.graphml, line" << "not well-formed";
  QTest::newRow("not GraphML") << "notgraphml.graphml" << "notgraphml.graphml, line 2:" << "root element is <svg>";
  QTest::newRow("no graph") << "nograph.graphml" << "nograph.graphml:" << "no <graph>";
  QTest::newRow("two graphs") << "twographs.graphml" << "twographs.graphml, line 4:" << "more than one graph";
  QTest::newRow("nested graph") << "nested.graphml" << "nested.graphml, line 5:"
                                << "the node \"a\" holds a graph; nested graphs are not supported";
  QTest::newRow("hyperedge") << "hyperedge.graphml" << "hyperedge.graphml, line 5:" << "hyperedges";
  QTest::newRow("unknown node") << "unknownnode.graphml" << "unknownnode.graphml, line 7:"
                                << "the edge names the node \"n99\", which the file does not define.";
  QTest::newRow("duplicate node") << "duplicatenode.graphml" << "duplicatenode.graphml, line 6:"
                                  << "the node id \"n0\" is used twice (first on line 4)";
  QTest::newRow("node without id") << "nodewithoutid.graphml" << "nodewithoutid.graphml, line 5:" << "a node has no id";
  QTest::newRow("edge without target") << "edgewithouttarget.graphml" << "edgewithouttarget.graphml, line 5:"
                                       << "an edge has no target";
  QTest::newRow("undeclared key") << "undeclaredkey.graphml" << "undeclaredkey.graphml, line 5:"
                                  << "the key \"d1\", which the file does not declare";
  QTest::newRow("duplicate key") << "duplicatekey.graphml" << "duplicatekey.graphml, line 4:"
                                 << "the key id \"d0\" is declared twice (first on line 3)";
  QTest::newRow("key on wrong element") << "keyonwrongelement.graphml" << "keyonwrongelement.graphml, line 5:"
                                        << "declared for edges, but used on a node";
  QTest::newRow("not a double") << "notadouble.graphml" << "notadouble.graphml, line 6, column"
                                << "the value \"abc\" of the key \"Latitude\" is not a number";
  QTest::newRow("not an int") << "notanint.graphml" << "notanint.graphml, line 6, column"
                              << "the value \"1.5\" of the key \"rank\" is not a 32-bit integer";
  QTest::newRow("not a bool") << "notabool.graphml" << "notabool.graphml, line 5"
                              << "the value \"maybe\" of the key \"hub\" is not a boolean";
  QTest::newRow("bad default") << "baddefault.graphml" << "baddefault.graphml, line 4"
                               << "the default \"heavy\" of the key \"weight\" is not a number";
  QTest::newRow("bad graph value") << "badgraphvalue.graphml" << "badgraphvalue.graphml, line 5"
                                   << "the value \"last year\" of the key \"year\"";
  QTest::newRow("bad long") << "badlong.graphml" << "badlong.graphml, line 6"
                            << "the value \"many\" of the key \"count\" is not an integer";
  // The other side of this limit is the row with 256 levels in
  // deepMarkupInValuesIsReadWithoutRecursion_data, which has to load. A change of the limit needs
  // both rows and the wording of the message.
  QTest::newRow("value nested just too deep") << "deepvalue.graphml" << "deepvalue.graphml, line 6, column"
                                              << "the value of the key \"d0\" nests elements more than 256 levels deep";
}

void GraphMLImportTest::badFilesAreRefusedWithFileLineAndProblem() {
  QFETCH(QString, file);
  QFETCH(QString, place);
  QFETCH(QString, problem);
  const ImportResult r = importGraphML(fixture(file));
  // A refused file gives no partial graph: r.graph is null, and the message is a full sentence
  // with a closing full stop.
  QVERIFY(!r.ok());
  QVERIFY(!r.graph);
  QVERIFY2(r.error.startsWith(place), qPrintable(r.error));
  QVERIFY2(r.error.contains(problem), qPrintable(r.error));
  QVERIFY2(r.error.endsWith('.'), qPrintable(r.error));
}

// The shared helper must define the columns text, isNumber and value with the types fetched below,
// since QFETCH aborts on a mismatch.
void GraphMLImportTest::numberTextsReadWholeOrNotAtAll_data() { iotest::addNumberTextRows(); }

void GraphMLImportTest::numberTextsReadWholeOrNotAtAll() {
  QFETCH(QString, text);
  QFETCH(bool, isNumber);
  QFETCH(double, value);
  // The key is declared for all elements so that the same data element is valid both inside a node
  // and directly inside the graph. The text goes in without XML escaping, so a row containing < or
  // & would change the markup instead of the value.
  const QByteArray key = "<key id=\"x\" for=\"all\" attr.name=\"x\" attr.type=\"double\"/>\n";
  const QByteArray data = "<data key=\"x\">" + text.toUtf8() + "</data>";
  // A node value, a default and a graph value are read by different paths.
  const ImportResult onNode = importGraphMLData(document(key, "<node id=\"n\">" + data + "</node>\n"), "node.graphml");
  const ImportResult asDefault = importGraphMLData(
      document("<key id=\"x\" for=\"node\" attr.name=\"x\" attr.type=\"double\"><default>" + text.toUtf8() +
                   "</default></key>\n",
               "<node id=\"n\"/>\n"),
      "default.graphml");
  const ImportResult onGraph = importGraphMLData(document(key, data + "\n"), "graph.graphml");
  // The three paths have to agree: a text accepted as a node value but refused as a default would
  // fail here.
  QCOMPARE(onNode.ok(), isNumber);
  QCOMPARE(asDefault.ok(), isNumber);
  QCOMPARE(onGraph.ok(), isNumber);
  if (!isNumber) {
    // The part of the message common to all three cases. It is preceded by "value" for the node
    // and the graph and by "default" for the default, and the lines follow from document(): 5, 3
    // and 5.
    const QString problem = QString(" \"%1\" of the key \"x\" is not a number.").arg(text);
    QVERIFY2(onNode.error.startsWith("node.graphml, line 5") && onNode.error.endsWith("value" + problem),
             qPrintable(onNode.error));
    QVERIFY2(asDefault.error.startsWith("default.graphml, line 3") && asDefault.error.endsWith("default" + problem),
             qPrintable(asDefault.error));
    QVERIFY2(onGraph.error.startsWith("graph.graphml, line 5") && onGraph.error.endsWith("value" + problem),
             qPrintable(onGraph.error));
    // A refused import has no graph, so the property lookups below must not be reached.
    return;
  }
  const double fromNode = propertyOf<DoubleProperty>(onNode, "x")->getNodeValue(nodeById(onNode, "n"));
  const double fromDefault = propertyOf<DoubleProperty>(asDefault, "x")->getNodeDefaultValue();
  double fromGraph = 0;
  QVERIFY(onGraph.graphAttributes.get("x", fromGraph));
  // QCOMPARE lets doubles differ slightly, so the comparison goes through sameDouble, and a
  // failure prints 17 significant digits, enough to tell any two doubles apart.
  QVERIFY2(iotest::sameDouble(fromNode, value), qPrintable(QString::number(fromNode, 'g', 17)));
  QVERIFY2(iotest::sameDouble(fromDefault, value), qPrintable(QString::number(fromDefault, 'g', 17)));
  QVERIFY2(iotest::sameDouble(fromGraph, value), qPrintable(QString::number(fromGraph, 'g', 17)));
}

void GraphMLImportTest::deepMarkupInValuesIsReadWithoutRecursion_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QString>("problem");  // empty when the file loads
  QTest::addColumn<QString>("note");     // the note of node n when the file loads
  const QByteArray stringKey = "<key id=\"d0\" for=\"node\" attr.name=\"note\" attr.type=\"string\"/>\n";
  // Deep enough to overflow the stack of a reader that recursed once per level.
  const QByteArray deep = nested(80000);
  // The nesting is refused through the limit of 256 levels, with an ordinary message; the markup
  // alone is 80,000 times 8 bytes, or 640 KB.
  QTest::newRow("80,000 levels in a value")
      << document(stringKey, "<node id=\"n\"><data key=\"d0\">" + deep + "</data></node>\n")
      << "deep.graphml, line 5, column" << "";
  QTest::newRow("80,000 levels in a default")
      << document("<key id=\"d0\" for=\"node\" attr.name=\"note\" attr.type=\"string\"><default>" + deep +
                      "</default></key>\n",
                  "<node id=\"n\"/>\n")
      << "deep.graphml, line 3, column" << "";
  // The key has no attr.name and its data is skipped, so the limit on values does not apply to it.
  // The second data element shows that the reader leaves the skipped markup at the right place: it
  // must still find "kept".
  QTest::newRow("80,000 levels in markup of another tool")
      << document(stringKey + "<key id=\"g\" for=\"node\" yfiles.type=\"nodegraphics\"/>\n",
                  "<node id=\"n\"><data key=\"g\">" + deep + "</data><data key=\"d0\">kept</data></node>\n")
      << "" << "kept";
  // nested(2) is <b>a<b>a</b></b>, whose text is "aa". In the same way 256 levels give 256
  // letters, which shows that tags are dropped while the text of each level is kept in the value.
  QTest::newRow("256 levels, the most a value may nest")
      << document(stringKey, "<node id=\"n\"><data key=\"d0\">" + nested(256) + "</data></node>\n") << ""
      << QString(256, 'a');
}

void GraphMLImportTest::deepMarkupInValuesIsReadWithoutRecursion() {
  QFETCH(QByteArray, data);
  QFETCH(QString, problem);
  QFETCH(QString, note);
  const ImportResult r = importGraphMLData(data, "deep.graphml");
  if (!problem.isEmpty()) {
    QVERIFY(!r.ok());
    QVERIFY2(r.error.startsWith(problem), qPrintable(r.error));
    // The ending is the same for a value and for a default, so one check serves both rows.
    QVERIFY2(r.error.endsWith("of the key \"d0\" nests elements more than 256 levels deep."), qPrintable(r.error));
    return;
  }
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(QString::fromStdString(propertyOf<StringProperty>(r, "note")->getNodeValue(nodeById(r, "n"))), note);
}

void GraphMLImportTest::declaredCountsMustMatchTheGraph_data() {
  // The bytes are placed directly behind the edgedefault attribute, so each non-empty row has to
  // begin with a space.
  QTest::addColumn<QByteArray>("attributes");
  QTest::addColumn<QString>("problem");  // empty when the file loads
  QTest::newRow("none declared") << QByteArray() << "";
  QTest::newRow("both right") << QByteArray(" parse.nodes=\"3\" parse.edges=\"2\"") << "";
  QTest::newRow("nodes alone, blanks around") << QByteArray(" parse.nodes=\" 3 \"") << "";
  // When both counts are declared and only one is wrong, the message names that one: 4 declared
  // nodes against the 3 that exist, while the 2 edges match.
  QTest::newRow("fewer nodes than declared")
      << QByteArray(" parse.nodes=\"4\" parse.edges=\"2\"")
      << "counts.graphml, line 3: the graph declares 4 nodes (parse.nodes) but holds 3.";
  QTest::newRow("more edges than declared")
      << QByteArray(" parse.edges=\"1\"") << "counts.graphml, line 3: the graph declares 1 edge (parse.edges) but holds 2.";
  // A huge count is compared, never used to reserve memory.
  QTest::newRow("a count beyond any memory")
      << QByteArray(" parse.nodes=\"18446744073709551615\"")
      << "counts.graphml, line 3: the graph declares 18446744073709551615 nodes (parse.nodes) but holds 3.";
  QTest::newRow("not a count") << QByteArray(" parse.nodes=\"-3\"")
                               << "counts.graphml, line 3: the graph's parse.nodes is \"-3\", which is not a count of nodes.";
  // The count two rows above is 2^64 - 1, the largest that 64 unsigned bits can hold, and is
  // reported as a mismatch. This one is larger still, so it is refused as no count at all instead
  // of wrapping round to a smaller number.
  QTest::newRow("beyond 64 bits") << QByteArray(" parse.edges=\"99999999999999999999\"")
                                  << "counts.graphml, line 3: the graph's parse.edges is \"99999999999999999999\", which is "
                                     "not a count of edges.";
}

void GraphMLImportTest::declaredCountsMustMatchTheGraph() {
  QFETCH(QByteArray, attributes);
  QFETCH(QString, problem);
  const QByteArray data = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml>\n<graph edgedefault=\"directed\"" +
                          attributes +
                          ">\n<node id=\"a\"/><node id=\"b\"/><node id=\"c\"/>\n"
                          "<edge source=\"a\" target=\"b\"/><edge source=\"b\" target=\"c\"/>\n</graph>\n</graphml>\n";
  const ImportResult r = importGraphMLData(data, "counts.graphml");
  if (problem.isEmpty()) {
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.graph->numberOfNodes(), 3u);
    return;
  }
  QVERIFY(!r.graph);
  QCOMPARE(r.error, problem);
}

void GraphMLImportTest::aGraphTooLargeForTheMemoryGivesAMessage() {
#ifdef IO_TEST_CAN_LIMIT_MEMORY
  // 200 number keys with a value on the last of 100,000 nodes: 160 MB of values from a 2 MB file.
  QByteArray keys, nodes;
  // The keys have no attr.name, so the test also relies on such keys being read as values.
  for (int k = 0; k < 200; ++k)
    keys += "<key id=\"k" + QByteArray::number(k) + "\" for=\"node\" attr.type=\"double\"/>\n";
  for (int i = 0; i < 99999; ++i) nodes += "<node id=\"n" + QByteArray::number(i) + "\"/>\n";
  nodes += "<node id=\"last\">";
  // A value on the last node makes each property span all nodes: 200 times 100,000 doubles of 8
  // bytes are the 160 MB. The same values on the first node would not show this.
  for (int k = 0; k < 200; ++k) nodes += "<data key=\"k" + QByteArray::number(k) + "\">1</data>";
  nodes += "</node>\n";
  const QByteArray data = document(keys, nodes);
  // Declared outside the block so that the result outlives the limit. The input is built before
  // the limit and the checks come after it, which leaves only the import itself short of memory.
  ImportResult r;
  {
    // 64 << 20 is 67,108,864 bytes, far more than the file but less than half of what the values
    // need.
    iotest::MemoryLimit limit(64 << 20);
    if (!limit.active()) QSKIP("the memory of the process cannot be limited here");
    r = importGraphMLData(data, "large.graphml");
  }
  QVERIFY(!r.ok());
  QCOMPARE(r.error, QString("large.graphml: the graph is too large for the memory available."));
  // Once memory is there again, the same file loads.
  const ImportResult again = importGraphMLData(data, "large.graphml");
  QVERIFY2(again.ok(), qPrintable(again.error));
  QCOMPARE(again.graph->numberOfNodes(), 100000u);
#else
  QSKIP("the memory of the process can be limited on Linux only, without the address sanitizer");
#endif
}

void GraphMLImportTest::aRepeatedIdIsToldBeforeTheProblemsInsideItsNode_data() {
  // Each row is an error by itself, so the test shows which of two problems is told. The tag
  // mismatch is the strictest: the repeated id has to be noticed at the node's start tag, before
  // the parser reaches the broken end tag.
  QTest::addColumn<QByteArray>("inside");
  QTest::newRow("an undeclared key") << QByteArray("<data key=\"nope\">1</data>");
  QTest::newRow("a value of the wrong type") << QByteArray("<data key=\"w\">abc</data>");
  QTest::newRow("a nested graph") << QByteArray("<graph><node id=\"x\"/></graph>");
  QTest::newRow("a tag mismatch") << QByteArray("<data key=\"w\">1</dat>");
}

// The repeated id is the first problem of the file, whatever the node holds after it.
void GraphMLImportTest::aRepeatedIdIsToldBeforeTheProblemsInsideItsNode() {
  QFETCH(QByteArray, inside);
  const QByteArray data = document("<key id=\"w\" for=\"node\" attr.name=\"weight\" attr.type=\"int\"/>\n",
                                   "<node id=\"n0\"/>\n<node id=\"n1\"/>\n<node id=\"n0\">" + inside + "</node>\n");
  const ImportResult r = importGraphMLData(data, "repeated.graphml");
  QVERIFY(!r.ok());
  QCOMPARE(r.error, QString("repeated.graphml, line 7: the node id \"n0\" is used twice (first on line 5)."));
}

namespace {

// n nodes with a value each and n - 1 edges: enough elements for the reader to report progress.
QByteArray chain(int n) {
  // chain(3) has the nodes n0, n1 and n2 with the weights 0, 1 and 2, and the edges n0 to n1 and
  // n1 to n2. A weight equal to the number in the id lets a test compute the expected value for a
  // node.
  QByteArray graph;
  for (int i = 0; i < n; ++i)
    graph += "<node id=\"n" + QByteArray::number(i) + "\"><data key=\"w\">" + QByteArray::number(i) + "</data></node>\n";
  for (int i = 1; i < n; ++i)
    graph += "<edge source=\"n" + QByteArray::number(i - 1) + "\" target=\"n" + QByteArray::number(i) + "\"/>\n";
  return document("<key id=\"w\" for=\"node\" attr.name=\"weight\" attr.type=\"int\"/>\n", graph);
}

}  // namespace

void GraphMLImportTest::progressRisesToTheEndAndChangesNothing() {
  const QByteArray data = chain(5000);
  std::vector<double> told;
  // Returning true lets the import go on. The vector is captured by reference and is read only
  // after the import has returned.
  const ImportResult r = importGraphMLData(data, "chain.graphml", [&](double done) {
    told.push_back(done);
    return true;
  });
  QVERIFY2(r.ok(), qPrintable(r.error));
  QVERIFY(!r.cancelled);
  // Told while reading, then once at the end of the file, never backwards.
  QVERIFY(told.size() >= 2);
  // The first report must lie strictly inside the range: a reader that reported only its end would
  // give 1.0 here and fail. Equal neighbours are allowed by is_sorted.
  QVERIFY2(told.front() > 0 && told.front() < 1, qPrintable(QString::number(told.front())));
  QCOMPARE(told.back(), 1.0);
  QVERIFY(std::is_sorted(told.begin(), told.end()));

  // The same graph as without a progress function.
  const ImportResult plain = importGraphMLData(data, "chain.graphml");
  QCOMPARE(r.graph->numberOfNodes(), plain.graph->numberOfNodes());
  QCOMPARE(r.graph->numberOfEdges(), plain.graph->numberOfEdges());
  auto* weight = propertyOf<IntegerProperty>(r, "weight");
  QVERIFY(weight);
  // The first, an inner and the last node are sampled, since each nodeById is a search through the
  // whole graph.
  for (int i : {0, 1234, 4999}) QCOMPARE(weight->getNodeValue(nodeById(r, "n" + std::to_string(i))), i);
}

void GraphMLImportTest::cancelledImportGivesNoGraph_data() {
  // How many reports are answered with yes before the first no; a negative number means yes until
  // the report of 1.
  QTest::addColumn<int>("answersBeforeNo");
  QTest::newRow("at the first report") << 0;
  QTest::newRow("before the graph is built") << -1;
}

void GraphMLImportTest::cancelledImportGivesNoGraph() {
  QFETCH(int, answersBeforeNo);
  int calls = 0;
  const ImportResult r = importGraphMLData(chain(5000), "chain.graphml", [&](double done) {
    ++calls;
    // With 0 the first call makes calls 1, and 1 <= 0 is false, so the import stops at once. With
    // -1 the answer stays yes while done is below 1 and turns to no at the final report, when the
    // file has been read.
    return answersBeforeNo < 0 ? done < 1 : calls <= answersBeforeNo;
  });
  QVERIFY(!r.ok());
  QVERIFY(r.cancelled);
  QCOMPARE(r.error, QString("chain.graphml: the import was cancelled."));
  // After a no the progress function must not be called again, so one call is expected for 0. The
  // row with -1 is left out because the number of reports during reading is not fixed.
  if (answersBeforeNo >= 0) QCOMPARE(calls, answersBeforeNo + 1);

  // A refused file is not a cancelled one.
  const ImportResult refused = importGraphMLData("<graphml><graph><node/></graph></graphml>", "bad.graphml",
                                                 [](double) { return true; });
  QVERIFY(!refused.ok());
  QVERIFY(!refused.cancelled);
}

// The guiless main starts the tests with a QCoreApplication, so no display is needed. The moc
// include has to follow the class, because Q_OBJECT is used in a source file and the generated
// code needs the full definition.
QTEST_GUILESS_MAIN(GraphMLImportTest)
#include "GraphMLImportTest.moc"
