// The .poly simplifier: output path, the written text, shared borders between neighbouring
// polygons, holes, the refusal to overwrite its input and the links it never writes through.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>

#include "PolyTestUtils.h"
#include "TestUtils.h"
#include "geoview/polygons/PointReplacementTable.h"
#include "geoview/polygons/polyParser.h"
#include "geoview/polygons/polySimplifier.h"

namespace {

// Parses and simplifies in memory, so the rows can state input and output as text without files.
std::string simplifyText(const QByteArray& text, float minDistance) {
  return orv::simplifyPolyRegions(orv::parsePolyText(text.constData(), static_cast<std::size_t>(text.size())), minDistance);
}

// A point as the simplifier writes it (6 significant digits) and reads back.
orv::Coord written(const orv::Coord& p) {
  // It goes through text and back instead of rounding by arithmetic, so that it yields the very
  // float the reader gets from the written file: 7.566702 becomes "7.5667" and then 7.5667f.
  return orv::Coord(QString::number(double(p[0]), 'g', 6).toFloat(), QString::number(double(p[1]), 'g', 6).toFloat(), 0.f);
}

}  // namespace

// The first tests work on text and polygons in memory; those from writesTheFile on use a fresh
// temporary folder each and check what is on disk, including files that must stay as they were.
class PolySimplifierTest : public QObject {
  Q_OBJECT
 private slots:
  void outputPath_data();
  void outputPath();
  void text_data();
  void text();
  void sharedBorders_data();
  void sharedBorders();
  void realFiles_data();
  void realFiles();
  void replacementTableFindsEveryMatch();
  void writesTheFile();
  void refusesToOverwriteItsInput_data();
  void refusesToOverwriteItsInput();
  void replacesLinksAtTheOutput_data();
  void replacesLinksAtTheOutput();
  void outputPermissions();
  void unreadableInputAndUnwritableOutput();
};

void PolySimplifierTest::outputPath_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<float>("minDistance");
  QTest::addColumn<QString>("expected");
  // An underscore and the threshold go in front of ".poly", so copies made with different
  // thresholds lie side by side.
  QTest::newRow("example") << "regions/france.poly" << 0.01f << "regions/france_0.01.poly";
  QTest::newRow("zero") << "a.poly" << 0.f << "a_0.poly";
  // The threshold is written with up to 6 significant digits, and the exponent has at least two,
  // hence 1e-05.
  QTest::newRow("exponent form") << "a.poly" << 1e-5f << "a_1e-05.poly";
  QTest::newRow("six digits") << "a.poly" << 1234567.f << "a_1.23457e+06.poly";
  // Folder names are changed too, so the output can point into a folder that does not exist; the
  // last test of this class relies on that.
  QTest::newRow("every occurrence") << "x.poly/a.poly" << 0.5f << "x_0.5.poly/a_0.5.poly";
  QTest::newRow("inside a longer word") << "a.polygon" << 0.5f << "a_0.5.polygon";
  QTest::newRow("case-sensitive") << "a.POLY" << 0.5f << "a.POLY";
  // With nothing to replace, the output path is the input path. The writer has to notice this and
  // refuse, or it would destroy its source.
  QTest::newRow("no .poly: the input path") << "region.txt" << 0.5f << "region.txt";
}

void PolySimplifierTest::outputPath() {
  QFETCH(QString, path);
  QFETCH(float, minDistance);
  QFETCH(QString, expected);
  QCOMPARE(orv::simplifiedPolyPath(path, minDistance), expected);
}

void PolySimplifierTest::text_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<float>("minDistance");
  QTest::addColumn<QByteArray>("expected");
  const QByteArray standard = polytest::readAll(polytest::fixture("poly/standard.poly"));
  // The last point of ring 1 repeats its first and is still kept: a point is dropped for being
  // close to the one written just before it, not to an earlier one.
  QTest::newRow("threshold 0 keeps distinct points") << standard << 0.f
                                                     << QByteArray("sample\n1\n10 50\n11 50\n11 51\n10 50\nEND\n2\n12 52\n13 52\n13 53\nEND\n");
  // The second "1 1" is at distance 0, which is not greater than the threshold, so it goes. "2
  // 2.0001" is farther than 0 and stays.
  QTest::newRow("threshold 0 drops exact repeats") << QByteArray("a\n1\n1 1\n1 1\n2 2\n2 2.0001\nEND\nEND\n") << 0.f
                                                   << QByteArray("a\n1\n1 1\n2 2\n2 2.0001\nEND\n");
  // The very first point has nothing to be compared with and is always written. Ring 2 loses all
  // its points, but its header and END remain, so the number of rings in the text does not change.
  QTest::newRow("threshold larger than the map") << standard << 1000.f << QByteArray("sample\n1\n10 50\nEND\n2\nEND\n");
  // Distances are measured from the last written point. 0.5 0 is exactly 0.5 away from 0 0 and is
  // dropped; 1.5 0 is then 1.5 away from 0 0, as the dropped point is no reference.
  QTest::newRow("a distance equal to the threshold is close") << QByteArray("a\n1\n0 0\n0.5 0\n1.5 0\n") << 0.5f
                                                               << QByteArray("a\n1\n0 0\n1.5 0\nEND\n");
  // 1.001 0 opens ring 2 but is only 0.001 from 1 0, the last point written in ring 1, so ring 2
  // starts with 5 5.
  QTest::newRow("the reference carries across rings") << QByteArray("a\n1\n0 0\n1 0\nEND\n2\n1.001 0\n5 5\nEND\n") << 0.01f
                                                       << QByteArray("a\n1\n0 0\n1 0\nEND\n2\n5 5\nEND\n");
  // b's vertex 0.001 0 was merged into 0 0 while writing a, so b shows the same border.
  QTest::newRow("a dropped border vertex is written as its merge")
      << QByteArray("b\n1\n5 5\n0.001 0\nEND\na\n1\n0 0\n0.001 0\n1 0\nEND\nEND\n") << 0.01f
      << QByteArray("a\n1\n0 0\n1 0\nEND\nb\n1\n5 5\n0 0\nEND\n");
  // Dropping the second "1 1" records that this place is written as 1 1. Later 1.0002 1 is near
  // enough to that record and comes out as 1 1, while 1.0004 1 lies outside the tolerance and
  // keeps its own value.
  QTest::newRow("a merge matches within the tolerance") << QByteArray("a\n1\n1 1\n1 1\n5 5\n1.0002 1\n1.0004 1\nEND\n") << 0.f
                                                         << QByteArray("a\n1\n1 1\n5 5\n1 1\n1.0004 1\nEND\n");
  // Capital letters come before small ones in byte order, so B is first. Of the two polygons named
  // b the rings with 3 3 are written and those with 1 1 are lost.
  QTest::newRow("names in byte order, a repeated name keeps its last rings")
      << QByteArray("b\n1\n1 1\nEND\na\n1\n2 2\nEND\nB\n1\n4 4\nEND\nb\n1\n3 3\nEND\n") << 0.f
      << QByteArray("B\n1\n4 4\nEND\na\n1\n2 2\nEND\nb\n1\n3 3\nEND\n");
  // The final END without terminator is a polygon without rings; its name gets a line end so
  // that it does not run into the next name.
  QTest::newRow("a name without terminator") << QByteArray("a\n1\n0 0\nEND\nEND") << 0.f << QByteArray("END\na\n1\n0 0\nEND\n");
  // The carriage return belongs to the name and is copied with it. Headers, points and END lines
  // are written anew with a plain line feed, so the output mixes both.
  QTest::newRow("CRLF names keep their terminator") << QByteArray("a\r\n1\r\n0 0\r\nEND\r\nEND\r\n") << 0.f
                                                    << QByteArray("a\r\n1\n0 0\nEND\n");
  // 48.05764 is cut to 48.0576, and large or small values switch to exponent form, which the
  // reader accepts.
  QTest::newRow("six significant digits") << QByteArray("a\n1\n7.566702 48.05764\n1234567.5 -0.000012345\n") << 0.f
                                          << QByteArray("a\n1\n7.5667 48.0576\n1.23457e+06 -1.2345e-05\nEND\n");
  // An empty line makes no polygon, and no polygon makes an empty output, without even an END.
  QTest::newRow("no polygon") << QByteArray("\n") << 0.f << QByteArray();
  // A hole ring is written under "!" and its number, whatever number its header had.
  QTest::newRow("a hole ring keeps its ! header") << polytest::readAll(polytest::fixture("poly/hole.poly")) << 0.f
                                                  << QByteArray("region\n1\n20 -30\n30 -30\n30 -20\n20 -30\nEND\n!2\n24 -26\n26 -26\n"
                                                                "26 -24\n24 -26\nEND\n");
  // Holes and outer rings share one count: 7, !hole, 9 and !5 become 1, !2, 3 and !4.
  QTest::newRow("holes and outer rings numbered in order") << QByteArray("a\n7\n1 1\nEND\n!hole\n2 2\nEND\n9\n3 3\nEND\n!5\n4 4\nEND\nEND\n")
                                                           << 0.f << QByteArray("a\n1\n1 1\nEND\n!2\n2 2\nEND\n3\n3 3\nEND\n!4\n4 4\nEND\n");
}

void PolySimplifierTest::text() {
  QFETCH(QByteArray, input);
  QFETCH(float, minDistance);
  QFETCH(QByteArray, expected);
  QCOMPARE(QByteArray::fromStdString(simplifyText(input, minDistance)), expected);
}

// The thresholds are chosen to drop vertices, as the test at its end requires fewer points in the
// output than in the input.
void PolySimplifierTest::sharedBorders_data() {
  QTest::addColumn<float>("minDistance");
  QTest::newRow("0.02") << 0.02f;
  QTest::newRow("0.05") << 0.05f;
  QTest::newRow("0.2") << 0.2f;
}

// Belgium, Luxembourg and the Netherlands share border vertices. A shared vertex that a later
// polygon writes must already have been written; and nothing is written that is neither an input
// vertex of its polygon nor a point written before.
void PolySimplifierTest::sharedBorders() {
  QFETCH(float, minDistance);
  std::vector<orv::NamedContours> input;
  QVERIFY(orv::readPolyRegions(polytest::fixture("poly/neighbours.poly"), input));
  const std::string out = orv::simplifyPolyRegions(input, minDistance);
  const auto output = orv::parsePolyText(out.data(), out.size());
  // Two separators mean three polygons, so none was lost in the writing.
  QCOMPARE(polytest::describe(output).count('|'), 2);

  // The input vertices are rounded as the output is, since otherwise a point kept unchanged would
  // not be found in the set.
  std::map<std::string, std::set<orv::Coord>> vertices;  // the written form of each input vertex
  for (const auto& r : input)
    for (const auto& c : r.contours)
      for (const orv::Coord& p : c) vertices[r.name].insert(written(p));
  // Holds the points of the polygons already finished, not those of the one being checked.
  std::set<orv::Coord> before;
  std::size_t shared = 0, inputPoints = 0, outputPoints = 0;
  for (const auto& r : output) {
    const auto& own = vertices[r.name];
    for (const auto& c : r.contours)
      for (const orv::Coord& p : c) {
        ++outputPoints;
        // A written point is either a vertex of its own polygon or the replacement for one that
        // was merged, which an earlier polygon must have written.
        QVERIFY2(own.count(p) || before.count(p), qPrintable(polytest::visible(r.name)));
        // Polygons are written in name order, so a smaller name means a neighbour that came first.
        // If that neighbour has this vertex too, it must have written it; had it dropped the
        // vertex, the two borders would no longer meet there.
        for (const auto& [other, theirs] : vertices)
          if (other < r.name && theirs.count(p) && own.count(p)) {
            ++shared;
            QVERIFY2(before.count(p), qPrintable(polytest::visible(r.name) + " writes a border vertex its neighbour dropped"));
          }
      }
    // The points are added only after the whole polygon has been checked, so that it cannot vouch
    // for itself.
    for (const auto& c : r.contours) before.insert(c.begin(), c.end());
  }
  for (const auto& r : input)
    for (const auto& c : r.contours) inputPoints += c.size();
  // Without a shared vertex the check inside the loop would never have run and the test would pass
  // for nothing.
  QVERIFY(shared > 0);
  QVERIFY(outputPoints < inputPoints);
}

// The rows hold full paths because the real files and the fixture come from different folders.
void PolySimplifierTest::realFiles_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<float>("minDistance");
  QTest::newRow("germany 0.01") << polytest::shared("poly/germany.poly") << 0.01f;
  QTest::newRow("germany 0.1") << polytest::shared("poly/germany.poly") << 0.1f;
  QTest::newRow("russia 0.5") << polytest::shared("poly/russia.poly") << 0.5f;
  QTest::newRow("south-africa 0.05") << polytest::shared("poly/south-africa.poly") << 0.05f;
  QTest::newRow("poland-lodzkie 0.05") << polytest::shared("poly/poland-lodzkie.poly") << 0.05f;
  QTest::newRow("holes then an outer ring 0.6") << polytest::fixture("poly/holes-then-island.poly") << 0.6f;
}

// A real boundary thins out, keeps its polygons, rings and holes, and every written point lies
// farther than the threshold from the one written before it (up to the rounding to 6 digits).
void PolySimplifierTest::realFiles() {
  QFETCH(QString, path);
  QFETCH(float, minDistance);
  std::vector<orv::NamedContours> input;
  QVERIFY(orv::readPolyRegions(path, input));
  const std::string out = orv::simplifyPolyRegions(input, minDistance);
  const auto output = orv::parsePolyText(out.data(), out.size());
  // Each of these files holds one polygon, so output and input can be paired by index. With
  // several, the sorting by name and the dropping of repeated names would break the pairing.
  QCOMPARE(output.size(), input.size());
  std::size_t in = 0, kept = 0;
  // The previous point is carried from ring to ring, as the simplifier does it; only the first
  // point of the file has none.
  bool first = true;
  orv::Coord previous;
  for (std::size_t i = 0; i < output.size(); ++i) {
    QCOMPARE(output[i].contours.size(), input[i].contours.size());
    QVERIFY(output[i].holes == input[i].holes);  // the holes read back as holes
    for (std::size_t k = 0; k < output[i].contours.size(); ++k) {
      in += input[i].contours[k].size();
      kept += output[i].contours[k].size();
      for (const orv::Coord& p : output[i].contours[k]) {
        // With 6 digits a coordinate of 100 or more keeps 3 decimals and is off by up to 0.0005.
        // Between two points that makes 0.001 on each axis, or about 0.0014 in distance, which the
        // 0.0015 covers.
        if (!first) QVERIFY(p.dist(previous) > minDistance - 0.0015f);
        previous = p;
        first = false;
      }
    }
  }
  // Something must have been dropped, and the next line makes sure that more than a trace of the
  // border is left.
  QVERIFY(kept < in);
  QVERIFY(kept > 2);
}

// The grid behind the table answers as a scan of every entry does: the lowest matching entry.
void PolySimplifierTest::replacementTableFindsEveryMatch() {
  const float tol = orv::PointReplacementTable::tolerance;
  std::mt19937 rng(7);
  // The points are crowded into a small square so that queries often fall near entries made
  // earlier.
  std::uniform_real_distribution<float> coord(-0.01f, 0.01f);
  // The jitter reaches beyond the tolerance, so queries land on both sides of its edge.
  std::uniform_real_distribution<float> jitter(-1.5f * tol, 1.5f * tol);
  orv::PointReplacementTable table;
  std::vector<std::pair<orv::Coord, orv::Coord>> entries;
  // The slow reference: it looks at each entry, accepts one whose three coordinates all differ by
  // at most the tolerance, and of those keeps the one with the lowest key. The pointer it returns
  // leads into entries and is valid only until the next push_back.
  auto scan = [&](const orv::Coord& q) -> const orv::Coord* {
    const std::pair<orv::Coord, orv::Coord>* best = nullptr;
    for (const auto& e : entries)
      if (std::fabs(e.first[0] - q[0]) <= tol && std::fabs(e.first[1] - q[1]) <= tol && std::fabs(e.first[2] - q[2]) <= tol &&
          (!best || e.first < best->first))
        best = &e;
    return best ? &best->second : nullptr;
  };
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    // One round in three starts from an existing entry, the others from a random place. The test
    // for emptiness comes first, as the remainder by a size of zero is undefined.
    const orv::Coord base = entries.empty() || i % 3 ? orv::Coord(coord(rng), coord(rng), 0.f) : entries[rng() % entries.size()].first;
    const orv::Coord q(base[0] + jitter(rng), base[1] + jitter(rng), 0.f);
    const orv::Coord* expected = scan(q);
    const orv::Coord* got = table.find(q);
    // Both must agree on whether there is a match before either pointer is followed.
    QCOMPARE(bool(got), bool(expected));
    if (got) {
      QCOMPARE(*got, *expected);
      ++hits;
    } else {
      // The round number makes each value unique, so equal values prove that the same entry was
      // found, not just a similar one.
      const orv::Coord value(float(i), 0.f, 0.f);
      // A point is inserted only when nothing matched, so no two keys lie within the tolerance of
      // each other. A query between two keys can still match both, which is where the choice of
      // the lowest matters.
      table.insert(q, value);
      entries.push_back({q, value});
    }
  }
  QCOMPARE(table.size(), entries.size());
  // Enough rounds must have found an entry, or the comparison of values would hardly have been
  // tested.
  QVERIFY(hits > 500);
}

void PolySimplifierTest::writesTheFile() {
  QTemporaryDir dir;
  const QString input = dir.filePath("standard.poly");
  QVERIFY(QFile::copy(polytest::fixture("poly/standard.poly"), input));
  // An existing copy is replaced.
  QVERIFY(polytest::writeAll(dir.filePath("standard_0.5.poly"), QByteArray(500, 'x')));
  QString output;
  QCOMPARE(orv::writeSimplifiedPolyFile(input, 0.5f, &output), orv::PolySimplifyStatus::Written);
  QCOMPARE(output, dir.filePath("standard_0.5.poly"));
  // The earlier copy had 500 bytes, far more than the new text, so a remainder of it would show up
  // here.
  QCOMPARE(polytest::readAll(output), QByteArray("sample\n1\n10 50\n11 50\n11 51\n10 50\nEND\n2\n12 52\n13 52\n13 53\nEND\n"));
  // This form returns no status, so its success is read from the file it leaves.
  orv::simplifyPolyFile(input, 1000.f);
  QCOMPARE(polytest::readAll(dir.filePath("standard_1000.poly")), QByteArray("sample\n1\n10 50\nEND\n2\nEND\n"));
  // The input must be unchanged after both runs.
  QCOMPARE(polytest::readAll(input), polytest::readAll(polytest::fixture("poly/standard.poly")));
}

void PolySimplifierTest::refusesToOverwriteItsInput_data() {
  QTest::addColumn<QString>("link");  // how the output name leads to the input
  QTest::newRow("path without .poly") << "none";
  QTest::newRow("output name a symbolic link to the input") << "symbolic";
  QTest::newRow("output name a hard link to the input") << "hard";
}

void PolySimplifierTest::refusesToOverwriteItsInput() {
  QFETCH(QString, link);
  QTemporaryDir dir;
  // Without ".poly" in the name the output path is the input path itself. For the two link cases
  // the paths differ, and only the files behind them are the same.
  const QString input = dir.filePath(link == "none" ? "region.txt" : "region.poly");
  QVERIFY(QFile::copy(polytest::fixture("poly/standard.poly"), input));
  const QByteArray output = QFile::encodeName(dir.filePath("region_0.5.poly"));
  if (link == "symbolic") QVERIFY(QFile::link(input, dir.filePath("region_0.5.poly")));
  // Qt offers no call for hard links, so the POSIX one is used. Such a link has no target to
  // follow: it is a second name for the same file, which comparing paths would not reveal.
  if (link == "hard") QCOMPARE(::link(QFile::encodeName(input).constData(), output.constData()), 0);
  const QByteArray before = polytest::readAll(input);
  // Hidden and system entries are listed too, so that a temporary file left behind by the refusal
  // would be noticed.
  const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
  QCOMPARE(orv::writeSimplifiedPolyFile(input, 0.5f), orv::PolySimplifyStatus::SameAsInput);
  // The form without a status has to leave the input alone as well.
  orv::simplifyPolyFile(input, 0.5f);
  QCOMPARE(polytest::readAll(input), before);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), filesBefore);
}

void PolySimplifierTest::replacesLinksAtTheOutput_data() {
  QTest::addColumn<QString>("link");
  QTest::newRow("a hard link to another file") << "hard";
  QTest::newRow("a symbolic link to another file") << "symbolic";
}

// The copy goes into a new file renamed into place: a link named like the output is replaced, and
// the file it led to keeps its bytes.
void PolySimplifierTest::replacesLinksAtTheOutput() {
  // Here the link leads to a third file, not to the input, so the writer goes ahead instead of
  // refusing.
  QFETCH(QString, link);
  QTemporaryDir dir;
  const QString input = dir.filePath("standard.poly"), output = dir.filePath("standard_0.5.poly"), other = dir.filePath("other.poly");
  QVERIFY(QFile::copy(polytest::fixture("poly/standard.poly"), input));
  const QByteArray otherBytes("another region\n1\n0 0\nEND\nEND\n");
  QVERIFY(polytest::writeAll(other, otherBytes));
  if (link == "symbolic") QVERIFY(QFile::link(other, output));
  if (link == "hard") QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(output).constData()), 0);
  QCOMPARE(orv::writeSimplifiedPolyFile(input, 0.5f), orv::PolySimplifyStatus::Written);
  // Writing through either kind of link would have changed these bytes.
  QCOMPARE(polytest::readAll(other), otherBytes);
  QVERIFY(!QFileInfo(output).isSymLink());
  QCOMPARE(polytest::readAll(output), QByteArray("sample\n1\n10 50\n11 50\n11 51\n10 50\nEND\n2\n12 52\n13 52\n13 53\nEND\n"));
  // Nothing is left beside them.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name),
           (QStringList{"other.poly", "standard.poly", "standard_0.5.poly"}));
}

// A new copy gets the permissions any new file gets; a copy that replaces an earlier one keeps
// the earlier one's.
void PolySimplifierTest::outputPermissions() {
  // Returns the permission bits with the set-id and sticky bits, or -1 when the file cannot be
  // examined, a value no real mode has.
  auto mode = [](const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
  };
  QTemporaryDir dir;
  const QString input = dir.filePath("standard.poly"), output = dir.filePath("standard_0.5.poly");
  QVERIFY(QFile::copy(polytest::fixture("poly/standard.poly"), input));
  // An ordinary file written by the same process shows what the current umask gives, so the test
  // does not depend on the machine's setting.
  QVERIFY(polytest::writeAll(dir.filePath("plain"), "x"));
  QCOMPARE(orv::writeSimplifiedPolyFile(input, 0.5f), orv::PolySimplifyStatus::Written);
  QCOMPARE(mode(output), mode(dir.filePath("plain")));
  // The mode is changed between two runs with the same output name, so the second run has an
  // earlier copy to replace.
  QCOMPARE(::chmod(QFile::encodeName(output).constData(), 0640), 0);
  QCOMPARE(orv::writeSimplifiedPolyFile(input, 0.5f), orv::PolySimplifyStatus::Written);
  QCOMPARE(mode(output), 0640);
}

void PolySimplifierTest::unreadableInputAndUnwritableOutput() {
  QTemporaryDir dir;
  QCOMPARE(orv::writeSimplifiedPolyFile(dir.filePath("missing.poly"), 0.5f), orv::PolySimplifyStatus::InputUnreadable);
  // A failed read must not leave an empty output behind.
  QVERIFY(!QFile::exists(dir.filePath("missing_0.5.poly")));
  // ".poly" in a folder name moves the output into a folder that does not exist.
  QVERIFY(QDir(dir.path()).mkdir("maps.poly"));
  // The name has no ".poly" but its folder does, so the output path becomes maps_0.5.poly/region,
  // and the writer has no such folder to create its file in.
  const QString input = dir.filePath("maps.poly/region");
  QVERIFY(QFile::copy(polytest::fixture("poly/standard.poly"), input));
  QCOMPARE(orv::writeSimplifiedPolyFile(input, 0.5f), orv::PolySimplifyStatus::OutputUnwritable);
  // The input is intact although the run failed after reading it.
  QCOMPARE(polytest::readAll(input), polytest::readAll(polytest::fixture("poly/standard.poly")));
}

// As these tests need no event loop, the main function is the one without an application object.
QTEST_APPLESS_MAIN(PolySimplifierTest)
#include "PolySimplifierTest.moc"
