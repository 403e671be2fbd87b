// readCsvFile: tab-separated polygon files as a one-polygon map of the Mercator plane.

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PolyTestUtils.h"
#include "TestUtils.h"
#include "geoview/polygons/csvFile.h"
#include "geoview/polygons/csvParser.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

// Runs readCsvFile on whole files and checks the composite it returns. QtTest calls a test once
// for each row of its _data partner and ends that row at the first failed check. A plain file, its
// CRLF twin and a Qt resource must each give a single entity, "polygon", that holds all the rings,
// while input that yields no point must give null.
class CsvFileReaderTest : public QObject {
  Q_OBJECT
 private slots:
  void onePolygonOfAllRings_data();
  void onePolygonOfAllRings();
  void nullResults_data();
  void nullResults();
};

void CsvFileReaderTest::onePolygonOfAllRings_data() {
  QTest::addColumn<QString>("path");
  QTest::newRow("file") << polytest::fixture("csvpoly/rings.txt");
  QTest::newRow("crlf file") << polytest::fixture("csvpoly/rings-crlf.txt");
  QTest::newRow("resource") << ":/fixtures/rings.txt";
}

void CsvFileReaderTest::onePolygonOfAllRings() {
  QFETCH(QString, path);
  std::unique_ptr<orv::GlComposite> map(orv::readCsvFile(path));
  QVERIFY(map);
  QVERIFY(map->isDeleteComponents());
  QCOMPARE(map->getGlEntities().size(), std::size_t(1));
  auto* polygon = dynamic_cast<orv::GlComplexPolygon*>(map->findGlEntity("polygon"));
  QVERIFY(polygon);
  QCOMPARE(polytest::describe(polygon->getPolygonSides()), QString("3 2 2"));
  QCOMPARE(polygon->getPolygonSides()[1][0], orv::csvPointToMercator(0.5, 0.5));
  QCOMPARE(polygon->getFillColor(), orv::Color(0, 0, 0, 50));
  QCOMPARE(polygon->getOutlineColor(), orv::Color(0, 0, 0, 255));
  QCOMPARE(polygon->getPolygonEdgesType(), 0);
  QCOMPARE(polygon->getTextureName(), std::string());
}

void CsvFileReaderTest::nullResults_data() {
  QTest::addColumn<QByteArray>("content");  // null: no file at all
  QTest::newRow("missing file") << QByteArray();
  QTest::newRow("empty file") << QByteArray("");
  QTest::newRow("only ids and empty lines") << QByteArray("1\r\n\r\n2\r\n");
  // Three tabs make four fields, and such a line separates rings instead of adding a point, so no
  // ring comes of it.
  QTest::newRow("only lines of four fields") << QByteArray("1\t0\t0\t\n2\t0\t0\t\n");
}

void CsvFileReaderTest::nullResults() {
  QFETCH(QByteArray, content);
  QTemporaryDir dir;
  const QString path = dir.filePath("map.txt");
  // QByteArray() is null while QByteArray("") is merely empty, so the first row leaves the path
  // without a file and the second writes one of zero bytes.
  if (!content.isNull()) QVERIFY(polytest::writeAll(path, content));
  QVERIFY(!orv::readCsvFile(path));
}

QTEST_APPLESS_MAIN(CsvFileReaderTest)
#include "CsvFileReaderTest.moc"
