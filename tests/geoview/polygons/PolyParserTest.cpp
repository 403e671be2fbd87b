// The .poly line grammar: which lines make points, rings and polygons, on fixtures for each rule
// and on real OpenStreetMap boundaries (ODbL 1.0, (c) OpenStreetMap contributors).

#include <QTemporaryDir>
#include <QtTest>
#include <random>

#include "PolyTestUtils.h"
#include "TestUtils.h"
#include "geoview/polygons/polyParser.h"

using polytest::describe;

namespace {

// Whether two readings hold the same polygons: names, hole flags and every point to the bit.
bool sameRegions(const std::vector<orv::NamedContours>& a, const std::vector<orv::NamedContours>& b) {
  // The sizes are compared first, so b[i] stays in range in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].contours != b[i].contours || a[i].holes != b[i].holes) return false;
  return true;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot it is named after, which then runs once for each row. A new test
// needs both declarations here, or its rows are not picked up.
class PolyParserTest : public QObject {
  Q_OBJECT
 private slots:
  void fixtures_data();
  void fixtures();
  void lineRules_data();
  void lineRules();
  void twinsReadTheSamePoints_data();
  void twinsReadTheSamePoints();
  void numbers_data();
  void numbers();
  void realFiles_data();
  void realFiles();
  void realFileTwins_data();
  void realFileTwins();
  void readsAsTheRules_data();
  void readsAsTheRules();
  void randomTextReadsAsTheRules();
  void unopenable();
  void resourcePath();
  void limits_data();
  void limits();
  void lineLimitOfAFile();
};

// The expected text is what describe returns: the name with its line end made visible, then the
// number of points in each ring, "!" before a hole and "|" between polygons. "region\\n: 4 !4" is
// one polygon with an outer ring of four points and a hole of four.
void PolyParserTest::fixtures_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("expected");
  QTest::newRow("standard") << "poly/standard.poly" << "sample\\n: 4 3";
  QTest::newRow("hole section") << "poly/hole.poly" << "region\\n: 4 !4";
  // The ring after the holes is an outer ring of the same polygon, not part of a hole.
  QTest::newRow("holes then an outer ring") << "poly/holes-then-island.poly" << "quebec\\n: 7 !5 !5 5";
  // CRLF END lines close rings as END does; names keep their terminators.
  QTest::newRow("crlf") << "poly/crlf.poly" << "sample\\r\\n: 4 3";
  QTest::newRow("tab separated") << "poly/tabs.poly" << "sample\\n: 4 3";
  // Without its line end the last END is not a ring end but a name, so a second polygon with no
  // rings follows the first.
  QTest::newRow("final END without terminator") << "poly/final-end.poly" << "sample\\n: 3 | END:";
  QTest::newRow("three numbers") << "poly/three-numbers.poly" << "three\\n: 2";
  // The same fixture serves the shared border test of the simplifier, which needs three polygons
  // with common vertices.
  QTest::newRow("neighbours") << "poly/neighbours.poly" << "luxembourg\\n: 46 | netherlands\\n: 161 23 6 8 5 7 7 11 6 10 9 8 | belgium\\n: 163";
}

void PolyParserTest::fixtures() {
  QFETCH(QString, file);
  QFETCH(QString, expected);
  std::vector<orv::NamedContours> regions;
  QVERIFY(orv::readPolyRegions(polytest::fixture(file), regions));
  QCOMPARE(describe(regions), expected);
}

void PolyParserTest::lineRules_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("empty file") << QByteArray() << "";
  // The first name does not close the ring that is already open: the two points before it and the
  // one after it make a single ring of three.
  QTest::newRow("points before the first name belong to it") << QByteArray("1 2\n3 4\nname\n5 6\n") << "name\\n: 3";
  // A name is dropped when another name follows before any point. At the end of the text it is
  // kept, as the rows that expect a name with nothing after the colon show.
  QTest::newRow("a name without rings is dropped") << QByteArray("a\nb\n1\n1 2\n") << "b\\n: 1";
  // Header 1 is followed at once by header 2, and ring 3 by END; neither has points, so only the
  // ring with "1 2" is left.
  QTest::newRow("empty rings are not added") << QByteArray("a\n1\n2\n1 2\nEND\n3\nEND\n") << "a\\n: 1";
  QTest::newRow("ring headers with blanks") << QByteArray("a\n 1 \n1 2\n3 4\n\t2\t\n5 6\n") << "a\\n: 2 1";
  // A ring header is digits with blanks around them. The sign makes "+2" a line with one number,
  // which is a name, so the next point belongs to a second polygon.
  QTest::newRow("signed number is no ring header") << QByteArray("a\n1 2\n+2\n3 4\n") << "a\\n: 1 | +2\\n: 1";
  QTest::newRow("END with a blank is a name") << QByteArray("a\n1 2\nEND \n3 4\n") << "a\\n: 1 | END \\n: 1";
  QTest::newRow("lower-case end is a name") << QByteArray("a\n1 2\nend\n") << "a\\n: 1 | end\\n:";
  // An empty line does not end a ring: both points land in the same one.
  QTest::newRow("empty CRLF lines are ignored") << QByteArray("a\r\n\r\n1 2\r\n\r\n3 4\r\n") << "a\\r\\n: 2";
  // "3" with a tab is a ring header whose ring stays empty, while "7.5" is not made of digits
  // alone and so names a polygon.
  QTest::newRow("one number is a name") << QByteArray("a\n1 2\n3\t\n7.5\n") << "a\\n: 1 | 7.5\\n:";
  // 1e39 is above the largest float, about 3.4e38, so the line has one number left. That is too
  // few for a point, and the whole line becomes a name.
  QTest::newRow("a float overflow is no number") << QByteArray("a\n1 2\n1e39 5\n") << "a\\n: 1 | 1e39 5\\n:";
  QTest::newRow("nan and inf are no numbers") << QByteArray("a\n1 2\nnan inf\n") << "a\\n: 1 | nan inf\\n:";
  // Words are passed over when the numbers are collected, so 1 and 2 still make a point.
  QTest::newRow("words around numbers") << QByteArray("a\nx 1 y 2 z\n") << "a\\n: 1";
  QTest::newRow("text only: the last line names a polygon") << QByteArray("hello\nworld\n") << "world\\n:";
  // The length is given because the constructor would otherwise stop at the NUL: seven bytes up to
  // the first line feed and four for "1 2" make 11. The name is "a" without a line end, as nothing
  // after the NUL counts.
  QTest::newRow("a NUL ends the line") << QByteArray("a\0junk\n1 2\n", 11) << "a: 1";
  // The second END finds no open ring and adds nothing.
  QTest::newRow("a hole header starts a hole ring") << QByteArray("a\n1\n1 2\n3 4\nEND\n!2\n5 6\nEND\nEND\n") << "a\\n: 2 !1";
  QTest::newRow("a ring header after a hole starts an outer ring")
      << QByteArray("a\n1\n1 2\nEND\n!2\n3 4\nEND\n3\n5 6\nEND\nEND\n") << "a\\n: 1 !1 1";
  // The second hole header closes the first hole although no END stands between them, so two holes
  // of one point each come out.
  QTest::newRow("any text after the ! is a hole header") << QByteArray("a\n1\n1 2\n!hole\n3 4\n! 7 \r\n5 6\n") << "a\\n: 1 !1 !1";
  // The two numbers decide before the "!" does, so the point joins the open outer ring and no hole
  // begins.
  QTest::newRow("a point line beginning with ! stays a point") << QByteArray("a\n1\n1 2\n! 3 4\n") << "a\\n: 2";
  // The hole flag must go together with the empty ring. If it stayed behind, the ring under header
  // 3 would be read as a hole.
  QTest::newRow("an empty hole section is dropped") << QByteArray("a\n1\n1 2\n!2\nEND\n3\n3 4\n") << "a\\n: 1 1";
  QTest::newRow("a name after a hole starts a polygon with outer rings")
      << QByteArray("a\n!1\n1 2\nEND\nb\n3 4\nEND\nEND\n") << "a\\n: !1 | b\\n: 1";
  // The hole opened before the name stays open across it and takes "3 4" as well, which gives !2.
  // Header 1 then starts an outer ring with "5 6".
  QTest::newRow("a hole before the first name belongs to it") << QByteArray("!1\n1 2\na\n3 4\n1\n5 6\n") << "a\\n: !2 1";
  // The reader does not join polygons of the same name. The simplifier does choose between them
  // and keeps the rings of the last one.
  QTest::newRow("a repeated name stays twice") << QByteArray("a\n1 2\nb\n3 4\na\n5 6\n") << "a\\n: 1 | b\\n: 1 | a\\n: 1";
}

void PolyParserTest::lineRules() {
  QFETCH(QByteArray, text);
  QFETCH(QString, expected);
  // The parser gets a pointer and a length, so bytes after a NUL and a last line without a line
  // feed reach it as they are.
  QCOMPARE(describe(orv::parsePolyText(text.constData(), static_cast<std::size_t>(text.size()))), expected);
}

void PolyParserTest::twinsReadTheSamePoints_data() {
  QTest::addColumn<QString>("twin");
  QTest::newRow("crlf") << "poly/crlf.poly";
  QTest::newRow("tabs") << "poly/tabs.poly";
}

// Only the points are compared, since the names of the CRLF twin end in a carriage return and a
// line feed.
void PolyParserTest::twinsReadTheSamePoints() {
  QFETCH(QString, twin);
  std::vector<orv::NamedContours> a, b;
  QVERIFY(orv::readPolyRegions(polytest::fixture("poly/standard.poly"), a));
  QVERIFY(orv::readPolyRegions(polytest::fixture(twin), b));
  QCOMPARE(b.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) QVERIFY(a[i].contours == b[i].contours);
}

// Each row is one point line with the longitude and latitude it must give.
void PolyParserTest::numbers_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<float>("lng");
  QTest::addColumn<float>("lat");
  QTest::newRow("runs of spaces") << QByteArray("   7.566702   48.057640\n") << 7.566702f << 48.05764f;
  QTest::newRow("exponent notation") << QByteArray("   1.933744E+01   5.099835E+01\n") << 19.33744f << 50.99835f;
  QTest::newRow("tabs") << QByteArray("\t-1.5e1\t-2.5\n") << -15.f << -2.5f;
  // With more than two numbers the ones between are ignored: 99 is read and left out.
  QTest::newRow("three numbers: first and last") << QByteArray("1.5 99 2.5\n") << 1.5f << 2.5f;
  QTest::newRow("signs and bare points") << QByteArray("+.5 -3.\r\n") << 0.5f << -3.f;
  // A number counts only if it fills its whole word, so "1.5x" gives nothing and the point is made
  // of 2 and 3.
  QTest::newRow("a number glued to text is skipped") << QByteArray("1.5x 2 3\n") << 2.f << 3.f;
  QTest::newRow("other blanks around numbers") << QByteArray("\v1.5 2\f\n") << 1.5f << 2.f;
  // The word is skipped, not clamped, so the point starts at the next number.
  QTest::newRow("beyond the double range is skipped") << QByteArray("1e400 1 2\n") << 1.f << 2.f;
  // Too small is treated unlike too large: the word still counts as a number, with the value 0, so
  // the line keeps its two numbers.
  QTest::newRow("below the double range reads as zero") << QByteArray("1e-400 2\n") << 0.f << 2.f;
  // Just below the halfway point between two floats: the double is the halfway point itself,
  // which narrows to the even float above.
  QTest::newRow("read as a double, then narrowed") << QByteArray("1.0000001788139343261718749 0\n")
                                                   << 1.0000002384185791015625f << 0.f;
}

void PolyParserTest::numbers() {
  QFETCH(QByteArray, line);
  QFETCH(float, lng);
  QFETCH(float, lat);
  // The name line in front gives the point a polygon to belong to.
  const QByteArray text = "n\n" + line;
  const auto regions = orv::parsePolyText(text.constData(), static_cast<std::size_t>(text.size()));
  // This must hold before the next line indexes the first ring and its first point.
  QCOMPARE(describe(regions), QString("n\\n: 1"));
  QCOMPARE(regions[0].contours[0][0], orv::Coord(lng, lat, 0.f));
}

// The points column is the sum of the ring sizes, holes included: for russia 1020 + 8 + 88 = 1116.
void PolyParserTest::realFiles_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("points");
  // germany names its ring "germany" instead of numbering it; south-africa cuts Lesotho out with
  // its hole section "!2".
  QTest::newRow("germany") << "germany.poly" << "germany\\n: 1489" << 1489;
  QTest::newRow("russia") << "russia.poly" << "polygon\\n: 1020 8 88" << 1116;
  QTest::newRow("south-africa") << "south-africa.poly" << "zaonly\\n: 5 !528" << 533;
  QTest::newRow("fiji") << "fiji.poly" << "Fiji\\n: 9 12" << 21;
  QTest::newRow("poland-lodzkie") << "poland-lodzkie.poly" << "polygon\\n: 172" << 172;
  // A ring named instead of numbered is a name line: it takes over from the file's name.
  QTest::newRow("switzerland") << "switzerland.poly" << "polygon\\n: 856" << 856;
}

void PolyParserTest::realFiles() {
  QFETCH(QString, file);
  QFETCH(QString, expected);
  QFETCH(int, points);
  std::vector<orv::NamedContours> regions;
  QVERIFY(orv::readPolyRegions(polytest::shared("poly/" + file), regions));
  QCOMPARE(describe(regions), expected);
  // The points are summed from the rings themselves, as a check beside the counts in the described
  // text.
  int total = 0;
  for (const auto& r : regions)
    for (const auto& c : r.contours) {
      total += static_cast<int>(c.size());
      // The first coordinate is the longitude and the second the latitude. If a reader swapped
      // them, many places would still pass, but a longitude beyond 90 would fail here.
      for (const orv::Coord& p : c) QVERIFY2(p[0] >= -180 && p[0] <= 180 && p[1] >= -90 && p[1] <= 90, qPrintable(file));
    }
  QCOMPARE(total, points);
}

void PolyParserTest::realFileTwins_data() {
  QTest::addColumn<QString>("file");
  for (const char* f : {"germany.poly", "russia.poly", "south-africa.poly", "fiji.poly", "poland-lodzkie.poly", "switzerland.poly"})
    QTest::newRow(f) << QString(f);
}

// A real boundary saved with tabs between the numbers, or by a Windows editor, reads as the same
// polygons; only the names' terminators differ.
void PolyParserTest::realFileTwins() {
  QFETCH(QString, file);
  const QByteArray original = polytest::readAll(polytest::shared("poly/" + file));
  // An empty text would leave no polygons to compare.
  QVERIFY(!original.isEmpty());
  const auto expected = orv::parsePolyText(original.constData(), static_cast<std::size_t>(original.size()));
  for (const QByteArray& twin : {polytest::tabTwin(original), polytest::crlfTwin(original), polytest::crlfTwin(polytest::tabTwin(original))}) {
    // A twin equal to the original would make the comparisons below prove nothing.
    QVERIFY(twin != original);
    const auto got = orv::parsePolyText(twin.constData(), static_cast<std::size_t>(twin.size()));
    QCOMPARE(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      std::string name = got[i].name;
      // Only the carriage return is removed: "polygon\\r\\n" becomes "polygon\\n", the form the
      // name has in the original.
      if (name.size() >= 2 && name.compare(name.size() - 2, 2, "\r\n") == 0) name.erase(name.size() - 2, 1);
      QCOMPARE(polytest::visible(name), polytest::visible(expected[i].name));
      QVERIFY(got[i].contours == expected[i].contours);
      QVERIFY(got[i].holes == expected[i].holes);
    }
  }
}

// The rows carry no expected result. The reader that applies the rules line by line is the
// reference, so a new odd line can be added without working out its outcome.
void PolyParserTest::readsAsTheRules_data() {
  QTest::addColumn<QByteArray>("text");
  // Lines that look like the usual point line up to their last byte: read quickly or by the
  // rules, they must give the same polygons.
  QTest::newRow("usual lines") << QByteArray("a\n1\n   7.5   48.25\n\t-1.5\t-2\r\n1e5 2E-3\nEND\n");
  QTest::newRow("a blank after the second number") << QByteArray("a\n1 2 \n3 4\t\n5 6\v\n");
  QTest::newRow("carriage returns") << QByteArray("a\n1 2\r\r\n3 4\r5 6\n7 8\r");
  QTest::newRow("no line feed at the end") << QByteArray("a\n1 2\n3 4");
  // The text holds NULs, so its length comes from the array size, less one for the NUL the
  // compiler appends.
  static const char withNuls[] = "a\n1 2\0 3\n4\0 5\n6 7\n";
  QTest::newRow("a NUL in a point line") << QByteArray(withNuls, int(sizeof withNuls) - 1);
  QTest::newRow("unfinished exponents") << QByteArray("a\n1e 2\n3 4e\n5 6e+\n");
  // 1e39 and -3.5e38 lie beyond the float range, while 3.4028235e38 is the largest float and still
  // fits, so the limit is tested from both sides.
  QTest::newRow("beyond the float range") << QByteArray("a\n1 1e39\n-3.5e38 2\n3.4028235e38 -3.4028235e38\n");
  QTest::newRow("below the double range") << QByteArray("a\n1e-400 2\n3 -1e-400\n");
  QTest::newRow("signs and points") << QByteArray("a\n+1 2\n-.5 3\n.5 4\n5. -6.\n--1 2\n+-1 2\n- 1 2\n");
  // Hexadecimal and "inf" are forms that the C library's own number reading accepts, so a reader
  // built on it has to turn them away itself.
  QTest::newRow("words") << QByteArray("a\n1 inf\n-inf 2\n0x1 2\n1,5 2\n1 2x\n1 2 3\n");
  QTest::newRow("ring headers and names") << QByteArray("1\n1 2\n!2\n3 4\nEND\n 3 \n5 6\nname\r\n7 8\n");
  QTest::newRow("only blanks") << QByteArray("a\n1 2\n   \n\t\n \r\n");
  // Each real file gives two rows, one as saved and one with tabs and CRLF line ends.
  for (const char* f : {"germany.poly", "russia.poly", "south-africa.poly", "fiji.poly", "poland-lodzkie.poly", "switzerland.poly"}) {
    const QByteArray original = polytest::readAll(polytest::shared(QStringLiteral("poly/") + f));
    QTest::newRow(f) << original;
    QTest::newRow(qPrintable(QString(f) + " with tabs and CRLF")) << polytest::crlfTwin(polytest::tabTwin(original));
  }
}

void PolyParserTest::readsAsTheRules() {
  QFETCH(QByteArray, text);
  QVERIFY(!text.isEmpty());
  const std::size_t size = std::size_t(text.size());
  const auto quick = orv::parsePolyText(text.constData(), size);
  const auto plain = orv::detail::parsePolyTextByRules(text.constData(), size);
  // The described forms come first because a mismatch prints both; the next check then compares
  // the points themselves.
  QCOMPARE(describe(quick), describe(plain));
  QVERIFY(sameRegions(quick, plain));
}

// Lines made of the pieces the rules tell apart, read whole and within small limits: the same
// polygons, or the same refusal, as line by line by the rules.
void PolyParserTest::randomTextReadsAsTheRules() {
  // Blanks and line feeds are listed twice so that they are drawn more often and lines stay short.
  // The NUL is built with a length, as the literal "\\0" would give an empty array.
  const std::vector<QByteArray> pieces = {"1",   "-2.5", "17.25", "1e5", "2E-3", "1e39", "1e-400", "-",    "+3",  ".5",
                                          "-.5", "5.",   "inf",   "0x1", "1,5",  "e",    "END",    "!",    "!2",  "name",
                                          " ",   " ",    "   ",   "\t",  "\t",   "\n",   "\n",     "\r\n", "\r",  QByteArray(1, '\0'),
                                          "\v"};
  // The fixed seed repeats the same texts on each run, so a failure can be reproduced with the
  // same standard library.
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), length(0, 60);
  // Zero is among the limits, which covers the case where the first byte or the first point is
  // already too much.
  std::uniform_int_distribution<int> limit(0, 12);
  for (int round = 0; round < 3000; ++round) {
    QByteArray text;
    // Most lines are point lines, as in a real file, so that the quick reading meets its
    // neighbours; the rest are any run of pieces.
    for (std::size_t i = 0, n = length(rng); i < n; ++i) {
      // A piece has no line end of its own unless it is one, so the point line that follows is
      // glued to it: "name" and "5 71.42857" become "name5 71.42857".
      if (rng() % 2)
        text += pieces[pick(rng)];
      else
        text += QByteArray::number(int(rng() % 200) - 100) + " " + QByteArray::number(double(rng() % 1000) / 7, 'g', 7) + "\n";
    }
    const std::size_t size = std::size_t(text.size());
    const auto quick = orv::parsePolyText(text.constData(), size);
    const auto plain = orv::detail::parsePolyTextByRules(text.constData(), size);
    // Percent encoding makes line ends, NULs and tabs readable in the message, and the text can be
    // rebuilt from it.
    QVERIFY2(sameRegions(quick, plain), text.toPercentEncoding().constData());
    orv::PolyLimits limits;
    limits.lineBytes = std::size_t(limit(rng));
    limits.points = std::size_t(limit(rng));
    std::vector<orv::NamedContours> quickWithin, plainWithin;
    QString quickProblem, plainProblem;
    const bool quickRead = orv::parsePolyText(text.constData(), size, limits, quickWithin, quickProblem);
    const bool plainRead = orv::detail::parsePolyTextByRules(text.constData(), size, limits, plainWithin, plainProblem);
    // The problems are compared as text, so both readers must stop at the same line and for the
    // same reason.
    QCOMPARE(quickProblem, plainProblem);
    QCOMPARE(quickRead, plainRead);
    // The polygons must agree after a refusal too, when nothing may be left over from the lines
    // before it.
    QVERIFY2(sameRegions(quickWithin, plainWithin), text.toPercentEncoding().constData());
  }
}

void PolyParserTest::unopenable() {
  // The vector starts with one polygon to show that a failed read clears what the caller had in
  // it.
  std::vector<orv::NamedContours> regions(1);
  QVERIFY(!orv::readPolyRegions(polytest::fixture("poly/no-such-file.poly"), regions));
  QVERIFY(regions.empty());
  QTemporaryDir dir;
  QVERIFY(!orv::readPolyRegions(dir.path(), regions));  // a folder
}

void PolyParserTest::resourcePath() {
  std::vector<orv::NamedContours> regions;
  // A path that begins with ":/" names a file in Qt's resource system, which the operating system
  // cannot open; the read has to go through Qt.
  QVERIFY(orv::readPolyRegions(":/fixtures/standard.poly", regions));
  QCOMPARE(describe(regions), QString("sample\\n: 4 3"));
}

void PolyParserTest::limits_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("lineBytes");
  QTest::addColumn<int>("points");
  QTest::addColumn<QString>("problem");  // empty: read
  // The longest lines here have 7 bytes and there are 3 points, so 9 and 3 let the file through.
  // Reaching the point limit exactly is allowed.
  const QByteArray file("region\n1\n1.5 2.5\n3.5 4.5\n5.5 6.5\nEND\nEND\n");
  QTest::newRow("within both") << file << 9 << 3 << "";
  QTest::newRow("a line beyond the length") << file << 6 << 3 << "Line 3 is longer than 6 bytes.";
  // The line feed and a last line without one are measured alike.
  QTest::newRow("length without the line feed") << QByteArray("1 2\nabcdef\nabcdefg") << 6 << 9
                                                << "Line 3 is longer than 6 bytes.";
  // The name counts 5 bytes, four letters and the carriage return, which is one over the limit.
  QTest::newRow("crlf counts its carriage return") << QByteArray("name\r\n1 2\r\n") << 4 << 9
                                                   << "Line 1 is longer than 4 bytes.";
  QTest::newRow("points beyond the count") << file << 9 << 2 << "Line 5: the file holds more than 2 points.";
  // Points of every ring and polygon count together.
  QTest::newRow("points of several polygons") << QByteArray("a\n1\n1 1\n2 2\nb\n1\n3 3\n") << 9 << 2
                                              << "Line 7: the file holds more than 2 points.";
}

void PolyParserTest::limits() {
  QFETCH(QByteArray, text);
  QFETCH(int, lineBytes);
  QFETCH(int, points);
  QFETCH(QString, problem);
  orv::PolyLimits limits;
  limits.lineBytes = std::size_t(lineBytes);
  limits.points = std::size_t(points);
  std::vector<orv::NamedContours> regions;
  QString why;
  const bool read = orv::parsePolyText(text.constData(), std::size_t(text.size()), limits, regions, why);
  // An empty problem and a true result go together, so the table needs one column for both.
  QCOMPARE(why, problem);
  QCOMPARE(read, problem.isEmpty());
  // Limits that are not reached must not change the reading, so the result has to match the one
  // read without them.
  if (read)
    QCOMPARE(describe(regions), describe(orv::parsePolyText(text.constData(), std::size_t(text.size()))));
  else
    QVERIFY(regions.empty());  // nothing half-read
}

void PolyParserTest::lineLimitOfAFile() {
  // Bytes without a line feed (another format) are refused under the default limit, whatever
  // came before them.
  QTemporaryDir dir;
  const QString path = dir.filePath("blob.poly");
  // The five short lines are valid and hold three points. The sixth has one byte more than 1 <<
  // 20, which is 1048576.
  QVERIFY(polytest::writeAll(path, "region\n1\n1 2\n3 4\n5 6\n" + QByteArray((1 << 20) + 1, 'x')));
  std::vector<orv::NamedContours> regions;
  QString problem;
  QCOMPARE(orv::readPolyRegionsStatus(path, regions, &problem), orv::PolygonFileStatus::BeyondLimit);
  QCOMPARE(problem, QString("Line 6 is longer than 1048576 bytes."));
  QVERIFY(regions.empty());
  // The form that returns a bool must refuse the file as well.
  QVERIFY(!orv::readPolyRegions(path, regions));
  // One byte fewer is exactly the limit and is read.
  QVERIFY(polytest::writeAll(path, "region\n1\n1 2\n3 4\n5 6\n" + QByteArray(1 << 20, 'x')));
  QCOMPARE(orv::readPolyRegionsStatus(path, regions, &problem), orv::PolygonFileStatus::Read);
}

// The main function made here creates no application object. The moc output is included below
// because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_APPLESS_MAIN(PolyParserTest)
#include "PolyParserTest.moc"
