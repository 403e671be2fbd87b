#include <QtTest>
#include <cmath>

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

QString fixture(const QString& name) { return QString(ORVEL_TEST_DATA_DIR "/graphml/") + name; }

// The node whose GraphML id is id, or an invalid node.
node nodeById(const ImportResult& r, const std::string& id) {
  auto* ids = dynamic_cast<StringProperty*>(r.graph->getProperty(r.idProperty));
  if (!ids) return node();
  for (node n : r.graph->nodes())
    if (ids->getNodeValue(n) == id) return n;
  return node();
}

template <typename P>
P* propertyOf(const ImportResult& r, const std::string& name) {
  return dynamic_cast<P*>(r.graph->getProperty(name));
}

}  // namespace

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
};

void GraphMLImportTest::keysBecomeTypedPropertiesWithDefaults() {
  const ImportResult r = importGraphML(fixture("types.graphml"));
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
  const edge e = *r.graph->edges().begin();

  auto* color = propertyOf<ColorProperty>(r, "viewColor");
  QVERIFY(color);
  QCOMPARE(color->getNodeValue(n0), Color(255, 0, 0, 128));
  QCOMPARE(color->getNodeValue(n1), Color(10, 20, 30, 255));  // the key's default
  QCOMPARE(color->getEdgeValue(e), Color(0, 255, 0, 255));
  auto* layout = propertyOf<LayoutProperty>(r, "viewLayout");
  QVERIFY(layout);
  QCOMPARE(layout->getNodeValue(n0), Coord(1.5f, -2.f, 0.f));
  QCOMPARE(layout->getEdgeValue(e), (std::vector<Coord>{Coord(1, 1, 0), Coord(2, 2, 0)}));
  QVERIFY(propertyOf<SizeProperty>(r, "viewSize"));
  QCOMPARE(propertyOf<SizeProperty>(r, "viewSize")->getNodeValue(n0), Size(3, 3, 1));
  QCOMPARE(propertyOf<StringProperty>(r, "viewLabel")->getNodeValue(n0), std::string("first"));
  QCOMPARE(propertyOf<IntegerProperty>(r, "viewShape")->getNodeValue(n0), 14);
  QVERIFY(propertyOf<BooleanProperty>(r, "viewSelection")->getNodeValue(n0));
  QVERIFY(!propertyOf<BooleanProperty>(r, "viewSelection")->getNodeValue(n1));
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
  QCOMPARE(r.idProperty, std::string("id.graphml"));
  // Node "id" is an int key and edge "id" a string key: one property can hold both only as text.
  auto* own = propertyOf<StringProperty>(r, "id");
  QVERIFY(own);
  const node n1 = nodeById(r, "n1");
  QVERIFY(n1.isValid());
  QCOMPARE(own->getNodeValue(n1), std::string("11"));
  QCOMPARE(own->getEdgeValue(*r.graph->edges().begin()), std::string("link-1"));
}

void GraphMLImportTest::longKeysWidenToDoubleOnlyWhenNeeded() {
  const ImportResult r = importGraphML(fixture("widelong.graphml"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  QVERIFY(propertyOf<IntegerProperty>(r, "small"));
  QCOMPARE(propertyOf<IntegerProperty>(r, "small")->getNodeValue(nodeById(r, "n0")), -5);
  auto* bytes = propertyOf<DoubleProperty>(r, "bytes");
  QVERIFY(bytes);
  QCOMPARE(bytes->getNodeValue(nodeById(r, "n0")), 12.0);
  QCOMPARE(bytes->getNodeValue(nodeById(r, "n1")), 9007199254740993000.0);
}

void GraphMLImportTest::edgesMayComeFirstAndForeignMarkupIsSkipped() {
  const ImportResult r = importGraphML(fixture("edgesbeforenodes.graphml"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(r.graph->numberOfEdges(), 1u);
  const edge e = *r.graph->edges().begin();
  QCOMPARE(r.graph->source(e), nodeById(r, "q"));
  QCOMPARE(r.graph->target(e), nodeById(r, "p"));
  QCOMPARE(r.graph->propertyNames(), (std::vector<std::string>{"id", "label"}));
  QCOMPARE(propertyOf<StringProperty>(r, "label")->getNodeValue(nodeById(r, "p")), std::string("P"));
}

void GraphMLImportTest::realTopologiesLoad_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<unsigned>("nodes");
  QTest::addColumn<unsigned>("edges");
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
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(r.graph->numberOfNodes(), nodes);
  QCOMPARE(r.graph->numberOfEdges(), edges);
  // The files have their own "id" key, so the GraphML ids go elsewhere.
  QCOMPARE(r.idProperty, std::string("id.graphml"));
  auto* latitude = propertyOf<DoubleProperty>(r, "Latitude");
  auto* longitude = propertyOf<DoubleProperty>(r, "Longitude");
  QVERIFY(latitude && longitude);
  unsigned missing = 0;
  for (node n : r.graph->nodes()) {
    QCOMPARE(latitude->hasNonDefaultNodeValue(n), longitude->hasNonDefaultNodeValue(n));
    if (!latitude->hasNonDefaultNodeValue(n)) ++missing;
    else QVERIFY(std::fabs(latitude->getNodeValue(n)) <= 90 && std::fabs(longitude->getNodeValue(n)) <= 180);
  }
  QCOMPARE(missing, withoutCoordinates);
  unsigned loops = 0;
  for (edge e : r.graph->edges()) loops += r.graph->source(e) == r.graph->target(e);
  QCOMPARE(loops, selfLoops);
  std::string network;
  QVERIFY(r.graphAttributes.get("Network", network));
  QVERIFY(!network.empty());
}

void GraphMLImportTest::badFilesAreRefusedWithFileLineAndProblem_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("place");    // how the message starts
  QTest::addColumn<QString>("problem");  // what it must say
  QTest::newRow("missing file") << "missing.graphml" << "missing.graphml:" << "cannot be opened";
  QTest::newRow("empty file") << "empty.graphml" << "empty.graphml:" << "the file is empty";
  QTest::newRow("tag mismatch") << "tagmismatch.graphml" << "tagmismatch.graphml, line 6, column" << "not well-formed";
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
}

void GraphMLImportTest::badFilesAreRefusedWithFileLineAndProblem() {
  QFETCH(QString, file);
  QFETCH(QString, place);
  QFETCH(QString, problem);
  const ImportResult r = importGraphML(fixture(file));
  QVERIFY(!r.ok());
  QVERIFY(!r.graph);
  QVERIFY2(r.error.startsWith(place), qPrintable(r.error));
  QVERIFY2(r.error.contains(problem), qPrintable(r.error));
  QVERIFY2(r.error.endsWith('.'), qPrintable(r.error));
}

QTEST_GUILESS_MAIN(GraphMLImportTest)
#include "GraphMLImportTest.moc"
