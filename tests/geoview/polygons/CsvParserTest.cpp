// The tab-separated polygon format: line rules, rings and the point conversion to the plane.

#include <QFileInfo>
#include <QtTest>
#include <cmath>

#include "PolyTestUtils.h"
#include "TestUtils.h"
#include "geoview/polygons/csvParser.h"

using polytest::describe;

// Checks the tab-separated format in two layers. parseCsvText gets small texts from memory, and
// describe turns the contours into the point count of each ring, such as "3 2 2", for comparison;
// readCsvContours then reads fixtures, a resource and the world map. Expected coordinates come
// from csvPointToMercator, which the conversion test pins to fixed numbers, so a fault in the
// projection shows up in its own test.
class CsvParserTest : public QObject {
  Q_OBJECT
 private slots:
  void conversion_data();
  void conversion();
  void lineRules_data();
  void lineRules();
  void fixture();
  void crlfReadsAsLf();
  void unopenable();
  void resourcePath();
  void builtInWorldMap();
};

void CsvParserTest::conversion_data() {
  QTest::addColumn<double>("latitude");
  QTest::addColumn<double>("longitude");
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");
  // Angles are in radians and half a turn spans 360 units: x = 1.0 * 360 / pi = 114.59, and y =
  // ln(tan 0.5 + 1 / cos 0.5) * 360 / pi = 0.5222 * 114.59 = 59.84.
  QTest::newRow("example") << 0.5 << 1.0 << 114.59155902616465 << 59.844078437543665;
  QTest::newRow("south west") << -0.5 << -1.0 << -114.59155902616465 << -59.844078437543665;
  QTest::newRow("origin") << 0.0 << 0.0 << 0.0 << 0.0;
  // The limit of the square web map: 85.0511287798066 degrees.
  QTest::newRow("web map corner") << 85.0511287798066 * M_PI / 180 << M_PI << 360.0 << 360.0;
}

void CsvParserTest::conversion() {
  QFETCH(double, latitude);
  QFETCH(double, longitude);
  QFETCH(double, x);
  QFETCH(double, y);
  // Computed in double, then narrowed once.
  QCOMPARE(orv::csvPointToMercator(latitude, longitude), orv::Coord(static_cast<float>(x), static_cast<float>(y), 0.f));
}

void CsvParserTest::lineRules_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("rings");
  QTest::newRow("ends with a point line") << QByteArray("1\t0\t0\n1\t0.1\t0") << "2";
  QTest::newRow("only ids and empty lines") << QByteArray("1\n\n2\r\n\n") << "";
  QTest::newRow("only separators of every width") << QByteArray("\t\n1\t2\n1\t2\t3\t4\n\n") << "";
  QTest::newRow("a trailing tab makes a separator") << QByteArray("1\t0\t0\n1\t0.1\t0.1\t\n1\t0.2\t0.2\n") << "1 1";
  // Three fields make a point line even when two are empty; the empty numbers do not turn it into
  // a separator.
  QTest::newRow("an id and two tabs adds a point") << QByteArray("1\t\t\n") << "1";
  QTest::newRow("same id without separator is one ring") << QByteArray("1\t0\t0\n1\t0.1\t0\n1\t0\t0\n1\t0.2\t0.2\n") << "4";
  QTest::newRow("a change of id starts a ring") << QByteArray("1\t0\t0\n2\t0\t0\n1\t0\t0\n") << "1 1 1";
  QTest::newRow("two fields separate") << QByteArray("1\t0\t0\n1\t0.5\n1\t0.1\t0.1\n") << "1 1";
  // The header has three fields, so it counts as a point; its id reads as 0, which differs from
  // the 1 below and gives it a ring of its own.
  QTest::newRow("a header line is a point of id 0") << QByteArray("id\tlat\tlon\n1\t0.1\t0.1\n") << "1 1";
  QTest::newRow("blanks and CR around fields") << QByteArray(" -3 \t 0.1 \t 0.2 \r\n-3\t0.2\t0.2\r\n") << "2";
  // The length is passed because QByteArray would otherwise stop at the NUL. Cut there, the first
  // line has three fields and is a point; read to its end it would have four and separate.
  QTest::newRow("a NUL ends the line") << QByteArray("1\t0\t0\0\t5\n1\t0\t1\n", 16) << "2";
  // Lines are read in place, whatever their length.
  QTest::newRow("a line of a million tabs separates")
      << "1\t0\t0\n" + QByteArray(1000000, '\t') + "\n1\t0\t0\n" << "1 1";
  QTest::newRow("a field of a million digits counts as 0")
      << "1\t0\t0\n1\t" + QByteArray(1000000, '9') + "\t0\n" << "2";
}

void CsvParserTest::lineRules() {
  QFETCH(QByteArray, text);
  QFETCH(QString, rings);
  QCOMPARE(describe(orv::parseCsvText(text.constData(), static_cast<std::size_t>(text.size()))), rings);
}

void CsvParserTest::fixture() {
  orv::Contours rings;
  QVERIFY(orv::readCsvContours(polytest::fixture("csvpoly/rings.txt"), rings));
  QCOMPARE(describe(rings), QString("3 2 2"));
  QCOMPARE(rings[0][0], orv::csvPointToMercator(0.1, 0.2));
  QCOMPARE(rings[2][1], orv::csvPointToMercator(-0.2, -0.2));
  // Malformed numbers count as zero.
  const QByteArray bad("1\tx\t0.5\n1\t0.5\t1e\n");
  // A number counts only if the whole field is one: "1e" gives 0, not 1. The point is still added,
  // so the ring keeps both of its points.
  const orv::Contours zeros = orv::parseCsvText(bad.constData(), static_cast<std::size_t>(bad.size()));
  QCOMPARE(zeros[0][0], orv::csvPointToMercator(0, 0.5));
  QCOMPARE(zeros[0][1], orv::csvPointToMercator(0.5, 0));
}

void CsvParserTest::crlfReadsAsLf() {
  orv::Contours lf, crlf;
  QVERIFY(orv::readCsvContours(polytest::fixture("csvpoly/rings.txt"), lf));
  QVERIFY(orv::readCsvContours(polytest::fixture("csvpoly/rings-crlf.txt"), crlf));
  QVERIFY(lf == crlf);
}

void CsvParserTest::unopenable() {
  // Starts with one empty ring, so the check below proves that a failed read clears the caller's
  // list.
  orv::Contours rings(1);
  QVERIFY(!orv::readCsvContours(polytest::fixture("csvpoly/no-such-file.txt"), rings));
  QVERIFY(rings.empty());
}

void CsvParserTest::resourcePath() {
  orv::Contours rings;
  QVERIFY(orv::readCsvContours(":/fixtures/rings.txt", rings));
  QCOMPARE(describe(rings), QString("3 2 2"));
}

// The world map shipped with the plug-in reads as land outlines inside the plane's square.
void CsvParserTest::builtInWorldMap() {
  const QString path = QStringLiteral(ORVEL_SOURCE_DIR "/geoview/resources/MAPAGR4.txt");
  if (!QFileInfo::exists(path)) QSKIP("the world map resource has not been generated");
  orv::Contours rings;
  QVERIFY(orv::readCsvContours(path, rings));
  QVERIFY(rings.size() > 100);
  std::size_t points = 0;
  for (const orv::Contour& ring : rings) {
    points += ring.size();
    // Longitude 180 lands on 360, with a little room for rounding. The limit for y is far wider
    // because latitudes beyond 85.05 degrees project past 360 and grow without bound towards the
    // pole.
    for (const orv::Coord& p : ring) QVERIFY(std::fabs(p[0]) <= 360.01f && std::isfinite(p[1]) && std::fabs(p[1]) < 2000.f);
  }
  QVERIFY(points > 1000);
}

QTEST_APPLESS_MAIN(CsvParserTest)
#include "CsvParserTest.moc"
