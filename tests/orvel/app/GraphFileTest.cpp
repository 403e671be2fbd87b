// Which reader a file goes to, by its suffix or, where that does not tell, by its first bytes.

#include <QTemporaryDir>
#include <QtTest>

#include "orvel/app/GraphFile.h"

using namespace orv;

// The test table keeps its cells as QVariant values, so the enum needs a metatype before addColumn
// and QFETCH can handle it.
Q_DECLARE_METATYPE(orv::GraphFileKind)

class GraphFileTest : public QObject {
  Q_OBJECT
 private slots:
  void kindBySuffixOrFirstBytes_data();
  void kindBySuffixOrFirstBytes();
  void geoJsonOpensOrSaysWhy();
};

// Some contents disagree with the suffix on purpose, to show that the suffix wins: "anything" in a
// .geojson file is still GeoJson, and a collection in an .orvel file is still Project.
void GraphFileTest::kindBySuffixOrFirstBytes_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<GraphFileKind>("kind");
  const QByteArray collection = "{\"type\": \"FeatureCollection\", \"features\": []}";
  const QByteArray project = "{\n  \"format\": \"orvel-project\",\n  \"version\": 1}";
  QTest::newRow(".geojson") << "a.geojson" << QByteArray("anything") << GraphFileKind::GeoJson;
  QTest::newRow(".json collection") << "a.json" << collection << GraphFileKind::GeoJson;
  // Three mark bytes and two spaces come before the brace, so both have to be passed over before
  // the text can be recognised.
  QTest::newRow(".json with a byte order mark") << "a.json" << "\xEF\xBB\xBF  " + collection << GraphFileKind::GeoJson;
  QTest::newRow(".json project") << "a.json" << project << GraphFileKind::Project;
  QTest::newRow(".json other") << "a.json" << QByteArray("{\"x\": 1}") << GraphFileKind::Project;
  QTest::newRow("no suffix, collection") << "a" << collection << GraphFileKind::GeoJson;
  QTest::newRow("no suffix, project") << "a" << project << GraphFileKind::Project;
  QTest::newRow("no suffix, XML") << "a" << QByteArray("<graphml/>") << GraphFileKind::GraphML;
  QTest::newRow(".orvel naming a collection") << "a.orvel" << collection << GraphFileKind::Project;
}

void GraphFileTest::kindBySuffixOrFirstBytes() {
  QFETCH(QString, name);
  QFETCH(QByteArray, text);
  QFETCH(GraphFileKind, kind);
  // A new folder for each row, since several rows use the same file name, such as a.json.
  QTemporaryDir dir;
  QFile f(dir.filePath(name));
  QVERIFY(f.open(QIODevice::WriteOnly) && f.write(text) == text.size());
  f.close();
  QCOMPARE(graphFileKind(f.fileName()), kind);
}

void GraphFileTest::geoJsonOpensOrSaysWhy() {
  QTemporaryDir dir;
  const QString good = dir.filePath("two.geojson"), bad = dir.filePath("bad.geojson");
  QFile f(good);
  QVERIFY(f.open(QIODevice::WriteOnly));
  // The line's ends have the coordinates of the two points, so it must join them: two nodes and
  // one edge, with no extra nodes for the ends.
  f.write(R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]}, "properties": {"name": "a"}},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [3, 4]}, "properties": {"name": "b"}},
    {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[1, 2], [3, 4]]}, "properties": {}}]})");
  f.close();
  const OpenedGraph opened = openGraphFile(good);
  QVERIFY2(opened.ok(), qPrintable(opened.error));
  QCOMPARE(opened.kind, GraphFileKind::GeoJson);
  QCOMPARE(opened.graph->numberOfNodes(), 2u);
  QCOMPARE(opened.graph->numberOfEdges(), 1u);

  QFile b(bad);
  QVERIFY(b.open(QIODevice::WriteOnly));
  b.write("{\"type\": \"FeatureCollection\",\n \"features\": [1]}");
  b.close();
  const OpenedGraph refused = openGraphFile(bad);
  QVERIFY(!refused.ok());
  // Columns count from 1: on the second line the leading space is 1, the quoted "features" takes 2
  // to 11, the colon 12, the space 13, the bracket 14 and the refused 1 is at 15.
  QCOMPARE(refused.error, QString("bad.geojson, line 2, column 15: a member of \"features\" is not an object."));
  // An edges table goes with CSV only.
  QVERIFY(openGraphFile(good, bad).error.contains("an edges table goes with a CSV nodes table"));
}

QTEST_GUILESS_MAIN(GraphFileTest)
#include "GraphFileTest.moc"
