/*
 * Turns small tables into graphs with importCsv and importCsvData and checks the graph, or the
 * error text, that comes back. Tables come from a folder of fixtures, from files written into
 * temporary folders, or straight from bytes in memory. A slot looks into the graph only after ok()
 * has held, finding nodes by id with nodeById and typed columns with propertyOf. Qt Test runs the
 * private slots, and a slot whose name has a _data twin runs once for each row that twin adds. The
 * slots share no state.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "IoTestUtils.h"
#include "orvel/app/io/CsvImport.h"
#include "orvel/app/io/CsvReader.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/StringProperty.h"

using namespace orv;

namespace {

// An empty name gives an empty path, not the path of the folder: rows that need no edges table
// pass "" for it, and importCsv then reads the nodes table alone.
QString fixture(const QString& name) { return name.isEmpty() ? QString() : QString(ORVEL_TEST_DATA_DIR "/csv/") + name; }

// Goes through the nodes one by one, which is enough for small fixtures. It reads r.graph without
// a check, so call it after r.ok() has held. An id that no node has, or an id property that is not
// text, gives an invalid node().
node nodeById(const ImportResult& r, const std::string& id) {
  auto* ids = dynamic_cast<StringProperty*>(r.graph->getProperty(r.idProperty));
  for (node n : r.graph->nodes())
    if (ids && ids->getNodeValue(n) == id) return n;
  return node();
}

// Null both when the property is missing and when it has another type, so a QVERIFY on the result
// also tests the type the import inferred for the column.
template <typename P>
P* propertyOf(const ImportResult& r, const std::string& name) {
  return dynamic_cast<P*>(r.graph->getProperty(name));
}

// A header of that many columns (id, c2, c3, ...) and one row of as many fields.
QByteArray tableOfColumns(int columns, const QByteArray& after = QByteArray()) {
  // With columns = 3 this is "id,c2,c3" over "n,1,1". The text in after goes to the end of the
  // header alone, so a test can push the header over a limit and leave the data row as it was.
  QByteArray header = "id", row = "n";
  for (int c = 2; c <= columns; ++c) {
    header += ",c" + QByteArray::number(c);
    row += ",1";
  }
  return header + after + '\n' + row + '\n';
}

bool write(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

}  // namespace

// QVERIFY and QCOMPARE return from the slot at the first failure, so a check for null or ok() has
// to stand before the lines that rely on it.
class CsvImportTest : public QObject {
  Q_OBJECT
 private slots:
  void nodesTableWithQuotingAndInferredTypes();
  void edgesTableNamesNodesById();
  void aTableWithoutIdColumnStillLoads();
  void badTablesAreRefusedWithFileLineAndProblem_data();
  void badTablesAreRefusedWithFileLineAndProblem();
  void numberCellsReadWholeOrStayText_data();
  void numberCellsReadWholeOrStayText();
  void aTableTooLargeForTheMemoryGivesAMessage();
  void limitsHoldAtTheirBounds_data();
  void limitsHoldAtTheirBounds();
  void aFileLargerThanATableMayBeIsRefusedUnread();
  void tablesReadFromMemoryAsFromFiles();
};

void CsvImportTest::nodesTableWithQuotingAndInferredTypes() {
  const ImportResult r = importCsv(fixture("cities.csv"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  Graph& g = *r.graph;
  QCOMPARE(g.numberOfNodes(), 4u);  // the empty line is no node
  QCOMPARE(g.numberOfEdges(), 0u);
  QCOMPARE(r.idProperty, std::string("ID"));  // the byte order mark is not part of the name
  // The order counts too: properties are expected in the order of the header's columns.
  QCOMPARE(g.propertyNames(), (std::vector<std::string>{"ID", "name", "latitude", "longitude", "code", "address"}));
  const node par = nodeById(r, "par"), ber = nodeById(r, "ber"), ajc = nodeById(r, "ajc"), rom = nodeById(r, "rom");
  QVERIFY(par.isValid() && ber.isValid() && ajc.isValid() && rom.isValid());

  auto* latitude = propertyOf<DoubleProperty>(r, "latitude");
  auto* longitude = propertyOf<DoubleProperty>(r, "longitude");
  QVERIFY(latitude && longitude);
  QCOMPARE(latitude->getNodeValue(rom), 41.9);
  QCOMPARE(longitude->getNodeValue(rom), 12.5);
  // One cell that is not a number makes the whole column text; numbers keep their spelling.
  auto* code = propertyOf<StringProperty>(r, "code");
  QVERIFY(code);
  QCOMPARE(code->getNodeValue(ajc), std::string("2A"));
  QCOMPARE(code->getNodeValue(rom), std::string("00"));
  QVERIFY(!code->hasNonDefaultNodeValue(ber));  // an empty cell is no value

  auto* name = propertyOf<StringProperty>(r, "name");
  QCOMPARE(name->getNodeValue(ajc), std::string("Ajaccio \"the imperial\""));
  auto* address = propertyOf<StringProperty>(r, "address");
  QCOMPARE(address->getNodeValue(par), std::string("Place de l'H\u00f4tel de Ville, 75004 Paris"));
  // The line break inside the field comes back as CR and LF: it neither ends the row nor turns
  // into a single LF.
  QCOMPARE(address->getNodeValue(ber), std::string("Rathausstra\u00dfe 15\r\n10178 Berlin"));
  QVERIFY(!address->hasNonDefaultNodeValue(ajc));
}

void CsvImportTest::edgesTableNamesNodesById() {
  const ImportResult r = importCsv(fixture("cities.csv"), fixture("cities-edges.csv"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  Graph& g = *r.graph;
  QCOMPARE(g.numberOfEdges(), 3u);
  // Gathered so that edges can be addressed by number; the checks below expect them in the order
  // of the table's rows.
  std::vector<edge> edges;
  for (edge e : g.edges()) edges.push_back(e);
  QCOMPARE(g.source(edges[0]), nodeById(r, "par"));
  QCOMPARE(g.target(edges[0]), nodeById(r, "ber"));
  QCOMPARE(g.source(edges[2]), g.target(edges[2]));  // a self-loop
  auto* km = propertyOf<DoubleProperty>(r, "km");
  QVERIFY(km);
  QCOMPARE(km->getEdgeValue(edges[1]), 1184.5);
  QVERIFY(!km->hasNonDefaultEdgeValue(edges[2]));
  auto* kind = propertyOf<StringProperty>(r, "kind");
  QVERIFY(kind);
  QCOMPARE(kind->getEdgeValue(edges[2]), std::string("loop"));
  QVERIFY(!kind->hasNonDefaultEdgeValue(edges[1]));
  // Columns of the edges table come after those of the nodes table.
  QCOMPARE(g.propertyNames().back(), std::string("kind"));
}

void CsvImportTest::aTableWithoutIdColumnStillLoads() {
  const ImportResult r = importCsv(fixture("noid.csv"));
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(r.graph->numberOfNodes(), 2u);
  QVERIFY(r.idProperty.empty());
  QVERIFY(propertyOf<DoubleProperty>(r, "weight"));
}

void CsvImportTest::badTablesAreRefusedWithFileLineAndProblem_data() {
  QTest::addColumn<QString>("nodes");
  QTest::addColumn<QString>("edges");
  QTest::addColumn<QString>("place");
  QTest::addColumn<QString>("problem");
  QTest::newRow("missing file") << "missing.csv" << "" << "missing.csv:" << "cannot be opened";
  QTest::newRow("empty file") << "empty.csv" << "" << "empty.csv:" << "the file is empty";
  QTest::newRow("wrong field count") << "wrongcount.csv" << "" << "wrongcount.csv, line 3:"
                                     << "the row has 3 fields, but the header names 2 columns";
  QTest::newRow("duplicate id") << "duplicateid.csv" << "" << "duplicateid.csv, line 4:"
                                << "the node id \"a\" is used twice (first on line 2)";
  QTest::newRow("empty id") << "emptyid.csv" << "" << "emptyid.csv, line 3:" << "the node has no id";
  QTest::newRow("unclosed quote") << "unclosed.csv" << "" << "unclosed.csv, line 3:" << "not closed";
  QTest::newRow("text after quote") << "textafterquote.csv" << "" << "textafterquote.csv, line 2:"
                                    << "closing quote of field 2";
  QTest::newRow("unnamed column") << "unnamedcolumn.csv" << "" << "unnamedcolumn.csv, line 1:"
                                  << "column 2 of the header has no name";
  QTest::newRow("duplicate column") << "duplicateheader.csv" << "" << "duplicateheader.csv, line 1:"
                                    << "names the column \"name\" twice";
  QTest::newRow("two id columns") << "twoidcolumns.csv" << "" << "twoidcolumns.csv, line 1:" << "two id columns";
  QTest::newRow("not UTF-8") << "latin1.csv" << "" << "latin1.csv, line 2:" << "not UTF-8";
  // The error is placed in the edges table, where the unknown id stands, and names the nodes table
  // as the one that lacks it.
  QTest::newRow("unknown node") << "ab.csv" << "edges-unknown.csv" << "edges-unknown.csv, line 3:"
                                << "the edge names the node \"zz\", which ab.csv does not define";
  QTest::newRow("no source column") << "ab.csv" << "edges-nosource.csv" << "edges-nosource.csv, line 1:"
                                    << "no \"source\" column";
  QTest::newRow("empty target") << "ab.csv" << "edges-emptytarget.csv" << "edges-emptytarget.csv, line 2:"
                                << "the edge has no target";
  // noid.csv loads on its own, as the slot above shows; an edges table beside it is what makes the
  // pair fail, so the error is placed at the header of that table.
  QTest::newRow("nodes without ids") << "noid.csv" << "edges-headeronly.csv" << "edges-headeronly.csv, line 1:"
                                     << "noid.csv has no id column";
  QTest::newRow("missing edges file") << "ab.csv" << "missing-edges.csv" << "missing-edges.csv:" << "cannot be opened";
}

void CsvImportTest::badTablesAreRefusedWithFileLineAndProblem() {
  QFETCH(QString, nodes);
  QFETCH(QString, edges);
  QFETCH(QString, place);
  QFETCH(QString, problem);
  const ImportResult r = importCsv(fixture(nodes), fixture(edges));
  QVERIFY(!r.ok());
  QVERIFY2(r.error.startsWith(place), qPrintable(r.error));
  QVERIFY2(r.error.contains(problem), qPrintable(r.error));
  QVERIFY2(r.error.endsWith('.'), qPrintable(r.error));
}

void CsvImportTest::numberCellsReadWholeOrStayText_data() { iotest::addNumberTextRows(); }

void CsvImportTest::numberCellsReadWholeOrStayText() {
  QFETCH(QString, text);
  QFETCH(bool, isNumber);
  QFETCH(double, value);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("numbers.csv");
  // The text goes in without quotes, so a comma or line break in it would change the shape of the
  // table. The id column is there for nodeById to find the single node.
  QVERIFY(write(path, "id,x\nn," + text.toUtf8() + "\n"));
  const ImportResult r = importCsv(path);
  QVERIFY2(r.ok(), qPrintable(r.error));
  const node n = nodeById(r, "n");
  if (isNumber) {
    auto* x = propertyOf<DoubleProperty>(r, "x");
    QVERIFY(x);
    // QCOMPARE accepts doubles that differ by about one part in 10^12, too loose to show a wrong
    // last digit. The 17 digits printed on failure tell any two doubles apart.
    QVERIFY2(iotest::sameDouble(x->getNodeValue(n), value), qPrintable(QString::number(x->getNodeValue(n), 'g', 17)));
  } else {
    // A cell that is not wholly a number makes the column text, spelt as in the file.
    auto* x = propertyOf<StringProperty>(r, "x");
    QVERIFY(x);
    QCOMPARE(QString::fromStdString(x->getNodeValue(n)), text);
  }
}

void CsvImportTest::aTableTooLargeForTheMemoryGivesAMessage() {
#ifdef IO_TEST_CAN_LIMIT_MEMORY
  // 4,000 rows of 1,000 empty fields: 4 MB of commas that take well over 64 MB once split.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("large.csv");
  QByteArray data = "id";
  // The header names id and c1 to c999, 1,000 columns, and each row below has its id and 999
  // commas. The field counts agree, so the table itself gives no reason to refuse it.
  for (int c = 1; c < 1000; ++c) data += ",c" + QByteArray::number(c);
  data += '\n';
  for (int r = 0; r < 4000; ++r) data += "n" + QByteArray::number(r) + QByteArray(999, ',') + '\n';
  QVERIFY(write(path, data));
  ImportResult r;
  {
    iotest::MemoryLimit limit(64 << 20);
    if (!limit.active()) QSKIP("the memory of the process cannot be limited here");
    r = importCsv(path);
  }
  QVERIFY(!r.ok());
  QCOMPARE(r.error, QString("large.csv: the table is too large for the memory available."));
  // The same file loads once the limit is out of scope, which shows that the refusal came from the
  // memory and not from the table.
  const ImportResult again = importCsv(path);
  QVERIFY2(again.ok(), qPrintable(again.error));
  QCOMPARE(again.graph->numberOfNodes(), 4000u);
#else
  QSKIP("the memory of the process can be limited on Linux only, without the address sanitizer");
#endif
}

void CsvImportTest::limitsHoldAtTheirBounds_data() {
  QTest::addColumn<QByteArray>("nodes");
  QTest::addColumn<QString>("error");  // empty: the table loads
  const int most = static_cast<int>(maxCsvFields);
  QTest::newRow("the most fields") << tableOfColumns(most) << "";
  const QString tooMany = QString("big.csv, line 1: the row has more than %1 fields, the most a row may have.").arg(most);
  QTest::newRow("one field more") << tableOfColumns(most + 1) << tooMany;
  // The comma opens another, empty field, so the header has most + 1 fields and must fail as the
  // row before does.
  QTest::newRow("a trailing comma one field more") << tableOfColumns(most, ",") << tooMany;
  const QByteArray longest(static_cast<int>(maxCsvRecordBytes) - 4, 'x');  // with "id,", "n," and the quotes
  // The row takes "n" and its comma, two quotes and the x's: 4 + (maxCsvRecordBytes - 4), exactly
  // the limit. The line end after it does not count, or this row would be refused.
  QTest::newRow("the longest row") << "id,text\nn,\"" + longest + "\"\n" << "";
  QTest::newRow("a row one byte longer, its quoted field over two lines")
      << "id,text\nn,\"" + longest.left(10) + "\n" + longest.mid(10) + "\"\n"
      << "big.csv, line 2: the row is longer than 16 MiB, the most a row may take.";
}

void CsvImportTest::limitsHoldAtTheirBounds() {
  QFETCH(QByteArray, nodes);
  QFETCH(QString, error);
  const ImportResult r = importCsvData(nodes, "big.csv");
  QCOMPARE(r.error, error);
  QCOMPARE(r.ok(), error.isEmpty());
}

void CsvImportTest::aFileLargerThanATableMayBeIsRefusedUnread() {
  // A sparse file: its size is told by the file system, and nothing of it is read.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath("huge.csv");
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QVERIFY(f.resize(maxCsvFileBytes + 1));
  f.close();
  // The file is tried as the nodes table and as the edges table beside a good nodes table; the
  // message must be the same.
  for (const ImportResult& r : {importCsv(path), importCsv(fixture("ab.csv"), path)}) {
    QVERIFY(!r.ok());
    QCOMPARE(r.error, QString("huge.csv: the file is larger than 1 GiB, the most a table may be."));
  }
}

void CsvImportTest::tablesReadFromMemoryAsFromFiles() {
  QFile nodes(fixture("cities.csv")), edges(fixture("cities-edges.csv"));
  QVERIFY(nodes.open(QIODevice::ReadOnly) && edges.open(QIODevice::ReadOnly));
  const QByteArray nodesData = nodes.readAll(), edgesData = edges.readAll();
  const ImportResult fromFiles = importCsv(fixture("cities.csv"), fixture("cities-edges.csv"));
  const ImportResult fromMemory = importCsvData(nodesData, "cities.csv", &edgesData, "cities-edges.csv");
  QVERIFY2(fromFiles.ok() && fromMemory.ok(), qPrintable(fromFiles.error + fromMemory.error));
  QCOMPARE(fromMemory.graph->numberOfNodes(), fromFiles.graph->numberOfNodes());
  QCOMPARE(fromMemory.graph->numberOfEdges(), fromFiles.graph->numberOfEdges());
  QCOMPARE(fromMemory.graph->propertyNames(), fromFiles.graph->propertyNames());
  const QByteArray unknown = "source,target\npar,nowhere\n";
  QCOMPARE(importCsvData(nodesData, "cities.csv", &unknown, "links.csv").error,
           QString("links.csv, line 2: the edge names the node \"nowhere\", which cities.csv does not define."));
}

QTEST_GUILESS_MAIN(CsvImportTest)
#include "CsvImportTest.moc"
