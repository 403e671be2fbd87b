// Why a polygon file gives no map: both readers tell a missing file, one that cannot be opened and
// one that holds no ring apart, with the sentence the view shows; the old entry points still
// read as before.

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "PolyTestUtils.h"
#include "geoview/polygons/csvFile.h"
#include "geoview/polygons/csvParser.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polyParser.h"
#include "geoview/polygons/polygonFileStatus.h"
#include "orvel/ogl/GlComposite.h"

using orv::PolygonFileStatus;

Q_DECLARE_METATYPE(orv::PolygonFileStatus)

class PolygonFileStatusTest : public QObject {
  Q_OBJECT
 private slots:
  void statuses_data();
  void statuses();
  void sentences_data();
  void sentences();
};

void PolygonFileStatusTest::statuses_data() {
  QTest::addColumn<bool>("poly");     // the .poly reader, or the tab-separated one
  QTest::addColumn<QString>("file");  // under the fixtures folder; "missing" and "folder" are made
  QTest::addColumn<PolygonFileStatus>("status");
  QTest::newRow(".poly: standard") << true << "poly/standard.poly" << PolygonFileStatus::Read;
  QTest::newRow(".poly: with a hole") << true << "poly/hole.poly" << PolygonFileStatus::Read;
  QTest::newRow(".poly: empty file") << true << "poly/empty.poly" << PolygonFileStatus::NoRing;
  QTest::newRow(".poly: text renamed .poly") << true << "poly/text.poly" << PolygonFileStatus::NoRing;
  QTest::newRow(".poly: comma-separated table") << true << "csvpoly/comma.csv" << PolygonFileStatus::NoRing;
  QTest::newRow(".poly: a name repeated without rings") << true << "repeated" << PolygonFileStatus::NoRing;
  QTest::newRow(".poly: missing file") << true << "missing" << PolygonFileStatus::Missing;
  QTest::newRow(".poly: a folder") << true << "folder" << PolygonFileStatus::Unopenable;
  QTest::newRow(".poly: resource") << true << ":/fixtures/standard.poly" << PolygonFileStatus::Read;
  QTest::newRow("tab-separated: rings") << false << "csvpoly/rings.txt" << PolygonFileStatus::Read;
  QTest::newRow("tab-separated: empty file") << false << "poly/empty.poly" << PolygonFileStatus::NoRing;
  QTest::newRow("tab-separated: no line of three fields") << false << "csvpoly/no-three-fields.txt" << PolygonFileStatus::NoRing;
  QTest::newRow("tab-separated: comma-separated table") << false << "csvpoly/comma.csv" << PolygonFileStatus::NoRing;
  QTest::newRow("tab-separated: a .poly file") << false << "poly/standard.poly" << PolygonFileStatus::NoRing;
  QTest::newRow("tab-separated: missing file") << false << "missing" << PolygonFileStatus::Missing;
  QTest::newRow("tab-separated: a folder") << false << "folder" << PolygonFileStatus::Unopenable;
  QTest::newRow("tab-separated: resource") << false << ":/fixtures/rings.txt" << PolygonFileStatus::Read;
}

void PolygonFileStatusTest::statuses() {
  QFETCH(bool, poly);
  QFETCH(QString, file);
  QFETCH(PolygonFileStatus, status);
  QTemporaryDir dir;
  QString path = file.startsWith(":/") ? file : polytest::fixture(file);
  if (file == "missing") path = dir.filePath("no-such-file");
  if (file == "folder") path = dir.path();
  // The second "a" replaces the first, and has no ring.
  if (file == "repeated") QVERIFY(polytest::writeAll(path = dir.filePath("repeated.poly"), "a\n1\n1 2\nEND\na\nEND\n"));

  // The map: made exactly when the file holds a ring, and then with the status Read.
  PolygonFileStatus got = PolygonFileStatus::Read;
  std::unique_ptr<orv::GlComposite> map(poly ? orv::readPolyFile(path, got) : orv::readCsvFile(path, got));
  QCOMPARE(got, status);
  QCOMPARE(bool(map), status == PolygonFileStatus::Read);

  // The plain readers say the same, and the old entry points keep their answers: a .poly file
  // that opens gives a map even without a ring; a tab-separated one gives none without a ring.
  const bool opens = status == PolygonFileStatus::Read || status == PolygonFileStatus::NoRing;
  if (poly) {
    std::vector<orv::NamedContours> regions;
    QCOMPARE(orv::readPolyRegionsStatus(path, regions), status);
    QCOMPARE(orv::readPolyRegions(path, regions), opens);
    std::unique_ptr<orv::GlComposite> old(orv::readPolyFile(path));
    QCOMPARE(bool(old), opens);
  } else {
    orv::Contours rings;
    QCOMPARE(orv::readCsvContoursStatus(path, rings), status);
    QCOMPARE(orv::readCsvContours(path, rings), opens);
    QCOMPARE(rings.empty(), status != PolygonFileStatus::Read);
    std::unique_ptr<orv::GlComposite> old(orv::readCsvFile(path));
    QCOMPARE(bool(old), status == PolygonFileStatus::Read);
  }
}

void PolygonFileStatusTest::sentences_data() {
  QTest::addColumn<PolygonFileStatus>("status");
  QTest::addColumn<QString>("sentence");
  QTest::newRow("read") << PolygonFileStatus::Read << "";
  QTest::newRow("missing") << PolygonFileStatus::Missing << "The file does not exist.";
  QTest::newRow("unopenable") << PolygonFileStatus::Unopenable << "The file cannot be opened.";
  QTest::newRow("no ring") << PolygonFileStatus::NoRing << "The file holds no polygon ring.";
}

void PolygonFileStatusTest::sentences() {
  QFETCH(PolygonFileStatus, status);
  QFETCH(QString, sentence);
  QCOMPARE(orv::polygonFileProblem(status), sentence);
}

QTEST_APPLESS_MAIN(PolygonFileStatusTest)
#include "PolygonFileStatusTest.moc"
