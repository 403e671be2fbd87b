/*
 * Saves and loads projects through temporary files, feeds the reader prepared bad input, and
 * checks both what comes back and how failures are worded. Helpers build the input in two ways: a
 * graph and view states full of hard values go through saveProject, while JSON text put together
 * by hand gives counts, nesting and number texts their exact form. A loaded graph is compared with
 * its source by a text description that does not depend on node ids. A refused project must give a
 * result that is not ok, with a message that starts with the bare file name. No state passes from
 * one test to the next, and a test that lowers a limit of the process restores it before it checks
 * the outcome.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

#include "IoTestUtils.h"
#include "orvel/app/io/Project.h"
#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"

using namespace orv;

namespace {

// A project of no node whose one view's state holds data sets nested `levels` - 1 deep, one a
// line; the innermost holds a string of the given text.
QByteArray nestedStateProject(int levels, const QByteArray& text = "x") {
  // The text goes into the JSON as it is, so a caller must already have escaped quotes and
  // backslashes in it.
  QByteArray state = "[[\"text\", \"string\", \"" + text + "\"]]";
  for (int i = 1; i < levels; ++i) state = "[[\"inner\", \"dataset\",\n" + state + "]]";
  return "{\"format\": \"orvel-project\", \"version\": 1, \"graph\": {\"nodes\": 0, \"edges\": [], \"properties\": []},\n"
         "\"views\": [{\"plugin\": \"p\", \"state\": " +
         state + "}]}";
}

// A file that cannot be opened gives the same empty array as a file of no bytes.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A graph with every property type, defaults, own values equal to the default, a deleted node
// and edges in the middle, parallel edges, a self-loop, non-ASCII texts and awkward doubles.
std::unique_ptr<Graph> awkwardGraph() {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  auto g = std::make_unique<Graph>();
  // The node to be deleted is added third, before c and d, so that its removal leaves a gap among
  // the nodes rather than at the end.
  const node a = g->addNode(), b = g->addNode(), gone = g->addNode(), c = g->addNode(), d = g->addNode();
  const edge ab = g->addEdge(a, b);
  g->addEdge(b, gone);
  // ab2 joins the same nodes as ab but gets other values below, so a reader that told edges apart
  // by their ends would mix the two up.
  const edge cd = g->addEdge(c, d), cc = g->addEdge(c, c), ab2 = g->addEdge(a, b);

  auto* layout = g->getLocalProperty<LayoutProperty>("viewLayout");
  layout->setNodeValue(a, Coord(1.1f, 2.2f, 3.3f));
  layout->setNodeValue(c, Coord(-0.1f, 1e30f, 0.f));
  layout->setEdgeValue(cd, {Coord(0.5f, 0.5f, 0.f), Coord(1.f, 2.f, 3.f)});
  auto* size = g->getLocalProperty<SizeProperty>("viewSize");
  size->setAllNodeValue(Size(2, 2, 2));
  size->setNodeValue(d, Size(1.f, 0.3f, 7.f));
  auto* color = g->getLocalProperty<ColorProperty>("viewColor");
  color->setAllNodeValue(Color(200, 10, 10, 255));
  color->setAllEdgeValue(Color(0, 0, 0, 128));
  color->setNodeValue(a, Color(1, 2, 3, 4));
  auto* shape = g->getLocalProperty<IntegerProperty>("viewShape");
  shape->setAllNodeValue(14);
  // The two ends of the 32-bit range show that neither saving nor loading narrows an integer.
  shape->setNodeValue(b, INT_MIN);
  shape->setNodeValue(c, INT_MAX);
  shape->setNodeValue(d, 14);  // equal to the default, but its own
  auto* latitude = g->getLocalProperty<DoubleProperty>("latitude");
  latitude->setAllNodeValue(0.1);
  // JSON has no number for NaN or the infinities, so these values need another form in the file.
  // The negative zero, the largest double and the smallest one, 5e-324, are lost if sign or digits
  // are dropped.
  latitude->setNodeValue(a, nan);
  latitude->setNodeValue(b, 1.7976931348623157e308);
  latitude->setNodeValue(c, -0.0);
  latitude->setNodeValue(d, 5e-324);
  latitude->setEdgeValue(ab, inf);
  latitude->setEdgeValue(cc, -inf);
  latitude->setEdgeValue(ab2, 1.0 / 3.0);
  auto* name = g->getLocalProperty<StringProperty>("name");
  name->setAllNodeValue("(none)");
  name->setNodeValue(a, "Z\u00fcrich");
  name->setNodeValue(b, "\u5317\u4eac");
  name->setNodeValue(c, "\"quoted\"\n\ttab \\ slash");
  name->setNodeValue(d, "");
  name->setEdgeValue(cc, "\U0001F686 loop");
  auto* selection = g->getLocalProperty<BooleanProperty>("viewSelection");
  selection->setAllEdgeValue(true);
  selection->setNodeValue(b, true);
  // Here false is the value that differs from the default, as the edge default was set to true
  // above.
  selection->setEdgeValue(ab, false);
  g->getLocalProperty<DoubleProperty>("unused");  // defaults only
  // The deletion comes last, after edges and values are in place. It takes the edge from b along,
  // which leaves four nodes and four edges, the counts that the tests expect.
  g->delNode(gone);
  return g;
}

// The first view nests one data set in another and mixes integers, a boolean, a double, a color
// and a non-ASCII string; the second has an empty state, which must also survive.
std::vector<ProjectView> someViews() {
  DataSet options;
  options.set("polyFileType", 2);
  options.set("polyFileName", std::string("/tmp/r\u00e9gion.poly"));
  options.set("useSharedLayout", false);
  DataSet geo;
  geo.set("configurationWidget", options);
  geo.set("viewType", 4);
  geo.set("zoom", 1.0 / 3.0);
  geo.set("fill", Color(10, 20, 30, 40));
  return {{"Geo View (Google Maps)", geo}, {"Node Link Diagram view", DataSet()}};
}

// Everything a project keeps, as text, in graph order: a difference names what differs.
QStringList describe(const Graph& g) {
  QStringList lines;
  // Maps a node's id to its position in g.nodes(). Ids can have gaps after a deletion while a
  // loaded graph is numbered afresh, so only positions can be compared between the two.
  std::vector<unsigned> index;
  unsigned i = 0;
  for (node n : g.nodes()) {
    // The vector grows to the highest id met so far; entries for ids that no node has stay zero
    // and are not looked up.
    if (n.id >= index.size()) index.resize(n.id + 1);
    index[n.id] = i++;
  }
  lines << QString("nodes %1").arg(i);
  for (edge e : g.edges()) lines << QString("edge %1 %2").arg(index[g.source(e).id]).arg(index[g.target(e).id]);
  for (const std::string& name : g.propertyNames()) {
    PropertyInterface* p = g.getProperty(name);
    // Names, defaults and values are appended with + and not passed through arg(), so a percent
    // sign followed by a digit in them cannot be taken for a placeholder.
    lines << QString::fromStdString(name + " " + p->getTypename() + " " + p->getNodeDefaultStringValue() + " " +
                                    p->getEdgeDefaultStringValue());
    i = 0;
    for (node n : g.nodes()) {
      // Only nodes that hold a value of their own get a line. The counter moves on for the others
      // too, so the number printed is the position among all nodes.
      if (p->hasNonDefaultNodeValue(n)) lines << QString("  node %1 ").arg(i) + QString::fromStdString(p->getNodeStringValue(n));
      ++i;
    }
    i = 0;
    for (edge e : g.edges()) {
      if (p->hasNonDefaultEdgeValue(e)) lines << QString("  edge %1 ").arg(i) + QString::fromStdString(p->getEdgeStringValue(e));
      ++i;
    }
  }
  return lines;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data is not
// a test: it fills the table for the slot of the same name without that ending, which then runs
// once for each row.
class ProjectTest : public QObject {
  Q_OBJECT
 private slots:
  void roundTripLosesNothing();
  void failedSaveLeavesTheOldProject();
  void badProjectsAreRefused_data();
  void badProjectsAreRefused();
  void truncatedProjectIsRefused();
  void nodeCountIsBoundByWhatTheFileHolds_data();
  void nodeCountIsBoundByWhatTheFileHolds();
  void savingWritesOnlyWhatLoadingAccepts();
  void aProjectTooLargeForTheMemoryGivesAMessage();
  void numberValuesReadWholeOrNotAtAll_data();
  void nestingIsBoundBeforeParsing_data();
  void nestingIsBoundBeforeParsing();
  void aFileLargerThanAProjectMayBeIsRefusedUnread();
  void numberValuesReadWholeOrNotAtAll();
};

namespace {

// True only if the whole of the data was taken. The file is closed when f goes out of scope, so a
// load that follows the call finds it complete.
bool write(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A project text with that many nodes, edges 0-1, 2-3, ... and a double property "x" whose node
// values are the given texts, on nodes 0, 1, ...
QByteArray projectText(unsigned long long nodes, int edges, const QStringList& values) {
  // The node count is written as given and not checked against the lists, so a test can claim more
  // nodes than the text backs. With two edges and the values "0" and "1" the lists become [0, 1],
  // [2, 3] and [0, "0"], [1, "1"]. Edges use node indices up to 2 * edges - 1, and the values must
  // hold nothing that JSON escapes.
  QByteArray edgeList, valueList;
  for (int i = 0; i < edges; ++i)
    edgeList += QByteArray(i ? ", " : "") + "[" + QByteArray::number(2 * i) + ", " + QByteArray::number(2 * i + 1) + "]";
  for (int i = 0; i < values.size(); ++i)
    valueList += QByteArray(i ? ", " : "") + "[" + QByteArray::number(i) + ", \"" + values[i].toUtf8() + "\"]";
  return "{\"format\": \"orvel-project\", \"version\": 1, \"graph\": {\"nodes\": " + QByteArray::number(nodes) +
         ", \"edges\": [" + edgeList +
         "], \"properties\": [{\"name\": \"x\", \"type\": \"double\", \"nodeDefault\": 0, \"edgeDefault\": 0, "
         "\"nodeValues\": [" + valueList + "], \"edgeValues\": []}]}}\n";
}

}  // namespace

// Checks the round trip twice over: the loaded graph must be described like its source, and saving
// it again must give the same bytes. The second check also covers what the description leaves out,
// such as the layout of the file.
void ProjectTest::roundTripLosesNothing() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const auto graph = awkwardGraph();
  const auto views = someViews();
  const QString first = dir.filePath("first.orvel"), second = dir.filePath("second.orvel");
  QString error;
  QVERIFY2(saveProject(first, *graph, views, error), qPrintable(error));

  const ProjectLoadResult loaded = loadProject(first);
  // A failed check returns from the slot at once, so the graph is dereferenced below only after a
  // load that succeeded.
  QVERIFY2(loaded.ok(), qPrintable(loaded.error));
  QCOMPARE(describe(*loaded.graph), describe(*graph));
  QCOMPARE(loaded.graph->numberOfNodes(), 4u);
  QCOMPARE(loaded.graph->numberOfEdges(), 4u);
  // The sizes are compared first because the loop indexes the loaded views by the count of the
  // source views.
  QCOMPARE(loaded.views.size(), views.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    QCOMPARE(loaded.views[i].pluginName, views[i].pluginName);
    QVERIFY(loaded.views[i].state == views[i].state);
  }
  // Values that JSON numbers cannot carry come back exactly.
  auto* latitude = dynamic_cast<DoubleProperty*>(loaded.graph->getProperty("latitude"));
  QVERIFY(latitude);
  // In the source graph c was added fourth, but the deleted node before it is not saved, so c
  // comes back at index 2. Its value there is -0.0, which compares equal to 0.0 and needs signbit
  // to be told apart.
  const node c = node(2);
  QVERIFY(std::signbit(latitude->getNodeValue(c)));
  QVERIFY(std::isnan(latitude->getNodeValue(node(0))));

  QVERIFY2(saveProject(second, *loaded.graph, loaded.views, error), qPrintable(error));
  const QByteArray bytes = readAll(first);
  // Equal bytes mean that the output depends on the content alone, not on the ids of the source
  // graph, which had a gap that the loaded one lacks.
  QCOMPARE(readAll(second), bytes);

  const QJsonObject root = QJsonDocument::fromJson(bytes).object();
  QCOMPARE(root.value("format").toString(), QString("orvel-project"));
  QCOMPARE(root.value("version").toInt(), 1);
  QCOMPARE(root.value("graph").toObject().value("nodes").toInt(), 4);
  QVERIFY(bytes.contains("Z\xc3\xbcrich"));  // UTF-8, not escaped
}

void ProjectTest::failedSaveLeavesTheOldProject() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("project.orvel");
  QString error;
  QVERIFY2(saveProject(path, *awkwardGraph(), someViews(), error), qPrintable(error));
  const QByteArray old = readAll(path);

  // The parent folders do not exist, so nothing can be written there. The message is still
  // expected to name only the file, without its path.
  QVERIFY(!saveProject(dir.filePath("no/such/folder/project.orvel"), *awkwardGraph(), {}, error));
  QVERIFY2(error.startsWith("project.orvel: the project cannot be saved"), qPrintable(error));

#ifdef Q_OS_UNIX
  // A graph whose file is far larger than the size limit set below, so the write fails half-way,
  // as on a full disk.
  Graph big;
  auto* text = big.getLocalProperty<StringProperty>("text");
  // Each value has 36 characters, so the texts alone come to 720000 bytes, about eleven times the
  // limit of 65536.
  for (int i = 0; i < 20000; ++i) text->setNodeValue(big.addNode(), "a value long enough to fill the disk");
  rlimit saved{};
  QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, which lets the process raise the soft
  // limit again afterwards.
  small.rlim_cur = 64 * 1024;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write call fails instead and saveProject gets an error to report.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
  const bool saved_ok = saveProject(path, big, {}, error);
  // The limit and the signal handler are restored before the result is checked, because a failed
  // check would return and leave them in force for the tests that follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  QVERIFY(!saved_ok);
  QVERIFY2(error.startsWith("project.orvel: the project cannot be saved"), qPrintable(error));
  QCOMPARE(readAll(path), old);
  // Hidden files are listed as well, so a temporary file left behind by the failed save would show
  // up here.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"project.orvel"});
  const ProjectLoadResult still = loadProject(path);
  QVERIFY2(still.ok(), qPrintable(still.error));
  QCOMPARE(still.graph->numberOfNodes(), 4u);
#endif
}

// Each row names a file in the test data folder, the text its error must start with, and a text
// the error must contain. The place ends in a colon where no position is expected; malformed JSON
// is reported with line and column instead.
void ProjectTest::badProjectsAreRefused_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("place");
  QTest::addColumn<QString>("problem");
  QTest::newRow("missing file") << "missing.orvel" << "missing.orvel:" << "cannot be opened";
  QTest::newRow("empty file") << "empty.orvel" << "empty.orvel:" << "the file is empty";
  QTest::newRow("malformed JSON") << "malformed.orvel" << "malformed.orvel, line 3, column" << "the JSON is malformed";
  QTest::newRow("not a project") << "notaproject.orvel" << "notaproject.orvel:" << "not a project file";
  QTest::newRow("not an object") << "array.orvel" << "array.orvel:" << "not a project file";
  QTest::newRow("newer version") << "newerversion.orvel" << "newerversion.orvel:" << "newer version (format version 2)";
  QTest::newRow("fractional node count") << "fractionalnodecount.orvel" << "fractionalnodecount.orvel:" << "graph.nodes";
  QTest::newRow("edge to unknown node") << "edgetounknownnode.orvel" << "edgetounknownnode.orvel:"
                                        << "in graph.edges[1], the edge is not a pair of node indices below 2";
  QTest::newRow("wrong value type") << "wrongvaluetype.orvel" << "wrongvaluetype.orvel:"
                                    << "in graph.properties[0] (\"rank\").nodeValues[1], the value is not a 32-bit integer";
  QTest::newRow("value of unknown node") << "valueofunknownnode.orvel" << "valueofunknownnode.orvel:"
                                         << "nodeValues[0], the entry is not an index below 2";
  QTest::newRow("unknown type") << "unknowntype.orvel" << "unknowntype.orvel:" << "the type \"date\" is not a property type";
  QTest::newRow("duplicate property") << "duplicateproperty.orvel" << "duplicateproperty.orvel:"
                                      << "graph.properties[1] (\"a\"), a property of that name comes earlier";
  QTest::newRow("bad default") << "baddefault.orvel" << "baddefault.orvel:" << "the edge default";
  QTest::newRow("bad view state") << "badviewstate.orvel" << "badviewstate.orvel:"
                                  << "in views[0], the view's state is not a valid data set";
  // With no edges and no values nothing is backed, so the limit is 10000000 and the count is
  // twenty times too high.
  QTest::newRow("node count the file cannot back")
      << "hugenodecount.orvel" << "hugenodecount.orvel:"
      << "in graph.nodes, the node count 200000000 is more than the file backs: a project holds at most 10000000 "
         "nodes beyond the 0 edge ends and node values it has.";
}

void ProjectTest::badProjectsAreRefused() {
  QFETCH(QString, file);
  QFETCH(QString, place);
  QFETCH(QString, problem);
  // ORVEL_TEST_DATA_DIR must expand to a string literal, as it is joined with the next literal at
  // compile time.
  const ProjectLoadResult r = loadProject(QString(ORVEL_TEST_DATA_DIR "/project/") + file);
  QVERIFY(!r.ok());
  // A refused project hands over no views, not even those that were read before the error.
  QVERIFY(r.views.empty());
  QVERIFY2(r.error.startsWith(place), qPrintable(r.error));
  QVERIFY2(r.error.contains(problem), qPrintable(r.error));
}

void ProjectTest::truncatedProjectIsRefused() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("cut.orvel");
  QString error;
  QVERIFY2(saveProject(path, *awkwardGraph(), someViews(), error), qPrintable(error));
  const QByteArray bytes = readAll(path);
  // One cut falls well inside the text, the other takes only the last three bytes, so a file that
  // is almost whole must be refused too. Both cuts are made from the bytes in memory, not from the
  // file already shortened.
  for (int keep : {bytes.size() / 3, bytes.size() - 3}) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.left(keep));
    // Closing writes out what QFile still buffers; without it the load could see a shorter file
    // than intended.
    f.close();
    const ProjectLoadResult r = loadProject(path);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.startsWith("cut.orvel, line "), qPrintable(r.error));
    QVERIFY2(r.error.contains("the JSON is malformed"), qPrintable(r.error));
  }
}

void ProjectTest::nodeCountIsBoundByWhatTheFileHolds_data() {
  QTest::addColumn<unsigned long long>("nodes");
  QTest::addColumn<int>("edges");
  QTest::addColumn<int>("values");
  QTest::addColumn<bool>("loads");
  // A count loads if it is at most this constant plus two for each edge plus one for each node
  // value. Two edges thus allow most + 4 and three values allow most + 3; the rows test each bound
  // and the count just above it.
  const unsigned long long most = maxProjectUnnamedNodes;
  QTest::newRow("the most nodes without edges or values") << most << 0 << 0 << true;
  QTest::newRow("one node more") << most + 1 << 0 << 0 << false;
  QTest::newRow("edges back both their ends") << most + 4 << 2 << 0 << true;
  QTest::newRow("one node more than the edges back") << most + 5 << 2 << 0 << false;
  QTest::newRow("node values back their nodes") << most + 3 << 0 << 3 << true;
  QTest::newRow("one node more than the values back") << most + 4 << 0 << 3 << false;
  QTest::newRow("the largest count a file can name") << 4294967294ull << 0 << 0 << false;
}

void ProjectTest::nodeCountIsBoundByWhatTheFileHolds() {
  QFETCH(unsigned long long, nodes);
  QFETCH(int, edges);
  QFETCH(int, values);
  QFETCH(bool, loads);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("count.orvel");
  QStringList texts;
  for (int i = 0; i < values; ++i) texts << QString::number(i);
  QVERIFY(write(path, projectText(nodes, edges, texts)));
  const ProjectLoadResult r = loadProject(path);
  QCOMPARE(r.ok(), loads);
  if (loads) {
    QCOMPARE(r.graph->numberOfNodes(), unsigned(nodes));
    QCOMPARE(r.graph->numberOfEdges(), unsigned(edges));
    return;
  }
  // The limit stands in the text as a literal, so a change of maxProjectUnnamedNodes needs a
  // change here too. For two edges and most + 5 nodes the message names 10000005 nodes and 4
  // backed ones.
  const QString expected = QString("count.orvel: in graph.nodes, the node count %1 is more than the file backs: a project "
                                   "holds at most 10000000 nodes beyond the %2 edge ends and node values it has.")
                               .arg(nodes)
                               .arg(2 * edges + values);
  QCOMPARE(r.error, expected);
}

void ProjectTest::savingWritesOnlyWhatLoadingAccepts() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("many.orvel");
  // Isolated nodes without values take no room in the file, so saving them is bound like loading.
  auto g = std::make_unique<Graph>();
  // One node above the limit, with nothing in the graph to back it. The property made next has no
  // values yet and does not raise the bound.
  g->addNodes(unsigned(maxProjectUnnamedNodes) + 1);
  auto* x = g->getLocalProperty<DoubleProperty>("x");
  QString error;
  QVERIFY(!saveProject(path, *g, {}, error));
  QCOMPARE(error, QString("many.orvel: the project cannot be saved: the graph has 10000001 nodes, and a project holds at "
                          "most 10000000 nodes beyond the 0 edge ends and node values it has."));
  // The count must be refused without leaving a file at the path, not even an empty one.
  QVERIFY(!QFile::exists(path));
  // One value more, and the project saves and opens again.
  x->setNodeValue(node(7), 2.5);
  QVERIFY2(saveProject(path, *g, {}, error), qPrintable(error));
  // Frees the source graph first, so that two graphs of ten million nodes are not held at once.
  g.reset();
  const ProjectLoadResult r = loadProject(path);
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(r.graph->numberOfNodes(), unsigned(maxProjectUnnamedNodes) + 1);
  QCOMPARE(dynamic_cast<DoubleProperty*>(r.graph->getProperty("x"))->getNodeValue(node(7)), 2.5);
}

void ProjectTest::aProjectTooLargeForTheMemoryGivesAMessage() {
#ifdef IO_TEST_CAN_LIMIT_MEMORY
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("large.orvel");
  QVERIFY(write(path, projectText(5000000, 0, {})));  // 120 MB of nodes, within what a project may hold
  // Declared outside the block so that the result outlives the limit. The limit ends with the
  // block, and the checks and their messages run with normal memory.
  ProjectLoadResult r;
  {
    // 64 << 20 is 67108864 bytes, about half of what the nodes need, so the load must run out of
    // memory on the way. The count itself is below the node limit and is not what gets refused.
    iotest::MemoryLimit limit(64 << 20);
    if (!limit.active()) QSKIP("the memory of the process cannot be limited here");
    r = loadProject(path);
  }
  QVERIFY(!r.ok());
  QCOMPARE(r.error, QString("large.orvel: the project is too large for the memory available."));
  // The same file loads once the limit is gone, which shows that the file was sound and that the
  // failed load left the process able to go on.
  const ProjectLoadResult again = loadProject(path);
  QVERIFY2(again.ok(), qPrintable(again.error));
#else
  QSKIP("the memory of the process can be limited on Linux only, without the address sanitizer");
#endif
}

void ProjectTest::numberValuesReadWholeOrNotAtAll_data() { iotest::addNumberTextRows(); }

void ProjectTest::numberValuesReadWholeOrNotAtAll() {
  QFETCH(QString, text);
  QFETCH(bool, isNumber);
  QFETCH(double, value);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("values.orvel");
  // A double value that JSON numbers cannot carry is saved as text; that text is read here.
  QVERIFY(write(path, projectText(1, 0, {text})));
  const ProjectLoadResult r = loadProject(path);
  // Comparing ok() with the expected flag covers both directions: a number refused and a text
  // wrongly accepted. Only an accepted text goes on to the comparison of values.
  QCOMPARE(r.ok(), isNumber);
  if (!isNumber) {
    QCOMPARE(r.error,
             QString("values.orvel: in graph.properties[0] (\"x\").nodeValues[0], the value is not a number."));
    return;
  }
  const double read = dynamic_cast<DoubleProperty*>(r.graph->getProperty("x"))->getNodeValue(node(0));
  // Plain equality would let 0.0 pass for -0.0, which the negative underflow row tells apart.
  // Seventeen significant digits are enough to show any difference between two doubles.
  QVERIFY2(iotest::sameDouble(read, value), qPrintable(QString::number(read, 'g', 17)));
}

void ProjectTest::nestingIsBoundBeforeParsing_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("error");  // empty: the project loads
  // The view's state array lies at depth 4, its entries at 5, and each data set nested in it
  // takes two levels more: 29 nested data sets reach depth 63, 30 depth 65.
  QTest::newRow("within the limit") << nestedStateProject(30) << "";
  QTest::newRow("one level too deep")
      << nestedStateProject(31) << "deep.orvel, line 32, column 2: the JSON nests arrays and objects more than 64 levels deep.";
  // A hundred brackets would pass the limit if they were counted. The escaped quote after them
  // must not end the string, or the brace behind it would count as structure.
  QTest::newRow("brackets in strings do not count") << nestedStateProject(1, QByteArray(100, '[') + "\\\"{") << "";
  // The text before the brackets is 33 characters long and opens depth 1 with its brace. The first
  // bracket, in column 34, opens depth 2, so depth 65 is reached in column 34 + 63 = 97. The text
  // is also never closed, yet the depth is what must be reported.
  QTest::newRow("a thousand open brackets")
      << "{\"format\": \"orvel-project\", \"x\": " + QByteArray(1000, '[')
      << "deep.orvel, line 1, column 97: the JSON nests arrays and objects more than 64 levels deep.";
}

void ProjectTest::nestingIsBoundBeforeParsing() {
  QFETCH(QByteArray, text);
  QFETCH(QString, error);
  const ProjectLoadResult r = loadProjectData(text, "deep.orvel");
  // Expecting an empty error for the rows that load also checks that success leaves no message
  // behind.
  QCOMPARE(r.error, error);
  QCOMPARE(r.ok(), error.isEmpty());
}

void ProjectTest::aFileLargerThanAProjectMayBeIsRefusedUnread() {
  // A sparse file: its size is told by the file system, and nothing of it is read.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("huge.orvel");
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  // One byte above the limit is the smallest size that must be refused.
  QVERIFY(f.resize(maxProjectBytes + 1));
  f.close();
  const ProjectLoadResult r = loadProject(path);
  QVERIFY(!r.ok());
  QCOMPARE(r.error, QString("huge.orvel: the file is larger than 1 GiB, the most a project may be."));
}

// The main function made here sets up an application object without a GUI, so the tests need no
// display. The moc output is included below because the class with Q_OBJECT is defined in a source
// file, not in a header.
QTEST_GUILESS_MAIN(ProjectTest)
#include "ProjectTest.moc"
