// readPolyFile: .poly files as polygon maps of the Mercator plane, and the point conversion.

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "PolyTestUtils.h"
#include "TestUtils.h"
#include "geoview/polygons/RegionPolygon.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polyParser.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

namespace {

// "name\\n: 4 3 | ...", as PolyTestUtils describes parsed regions, for the composite's polygons
// in name order.
QString describe(orv::GlComposite* map) {
  std::vector<orv::NamedContours> regions;
  for (const auto& [name, entity] : map->getGlEntities()) {
    auto* polygon = dynamic_cast<orv::GlComplexPolygon*>(entity);
    // Problems are returned as text, so the caller's QCOMPARE fails and shows the polygon's name.
    if (!polygon) return "not a polygon: " + polytest::visible(name);
    // A polygon without hole rings stays a plain GlComplexPolygon, as it always was.
    auto* region = dynamic_cast<orv::RegionPolygon*>(polygon);
    // A RegionPolygon must have at least one hole. For the others typeid demands the exact class,
    // since dynamic_cast alone would let further subclasses through.
    if (region ? !region->hasHoles() : typeid(*polygon) != typeid(orv::GlComplexPolygon))
      return "unexpected polygon type: " + polytest::visible(name);
    // An empty flag list stands for a polygon in which no ring is a hole.
    regions.push_back({name, polygon->getPolygonSides(), region ? region->getHoleFlags() : std::vector<bool>()});
  }
  return polytest::describe(regions);
}

}  // namespace

class PolyFileReaderTest : public QObject {
  Q_OBJECT
 private slots:
  void conversion_data();
  void conversion();
  void polygons_data();
  void polygons();
  void pointsAreConverted();
  void drawingDefaults();
  void repeatedNameReplaces();
  void failures();
  void realFiles_data();
  void realFiles();
};

void PolyFileReaderTest::conversion_data() {
  QTest::addColumn<float>("latitude");
  QTest::addColumn<double>("y");
  // Twice the Mercator ordinate in degrees: (360 / pi) * artanh(sin(latitude)).
  auto mercator = [](double lat) { return 360.0 / M_PI * std::atanh(std::sin(lat * M_PI / 180)); };
  QTest::newRow("equator") << 0.f << 0.0;
  // A literal, so that this row and the next do not depend on the formula in the lambda.
  QTest::newRow("45 north") << 45.f << 100.99797342105242;
  QTest::newRow("45 south") << -45.f << -100.99797342105242;
  QTest::newRow("web map limit") << 85.0511287798066f << mercator(double(85.0511287798066f));
  // 90 reads as 89.999 (single precision): about 3.7 times 360, no upper clamp.
  QTest::newRow("90") << 90.f << mercator(double(89.999f));
  QTest::newRow("89.5 above the square") << 89.5f << mercator(89.5);
  // Only the lower end is limited. Latitude -89.5 would give about -623 and becomes -360, while
  // -85 gives about -359 and passes unchanged.
  QTest::newRow("-90 raised to -360") << -90.f << -360.0;
  QTest::newRow("-89.5 raised to -360") << -89.5f << -360.0;
  QTest::newRow("-85 unchanged") << -85.f << mercator(-85.0);
}

void PolyFileReaderTest::conversion() {
  QFETCH(float, latitude);
  QFETCH(double, y);
  const orv::Coord p = orv::polyPointToMercator(12.5f, latitude);
  // Longitude is simply doubled, 12.5 to 25, so that both axes share one scale.
  QCOMPARE(p[0], 25.f);
  QCOMPARE(p[2], 0.f);
  // The tolerance is relative to the expected value; at the equator it is 0, so the result must be
  // exactly 0.
  COMPARE_FUZZY(double(p[1]), y, std::fabs(y) * 1e-6);
  if (latitude == 90.f) QVERIFY(p[1] > 3.6f * 360 && p[1] < 3.8f * 360);
}

void PolyFileReaderTest::polygons_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("expected");
  // Numbers are the points of each ring in file order, and "!" marks a hole: "4 !4" is an outer
  // ring of four points and a hole of four. The name keeps its line ending, shown as \\n.
  QTest::newRow("standard") << "poly/standard.poly" << "sample\\n: 4 3";
  QTest::newRow("hole section") << "poly/hole.poly" << "region\\n: 4 !4";
  QTest::newRow("holes then an outer ring") << "poly/holes-then-island.poly" << "quebec\\n: 7 !5 !5 5";
  // The carriage return stays part of the name, so code looking up a polygon from such a file must
  // include it.
  QTest::newRow("crlf") << "poly/crlf.poly" << "sample\\r\\n: 4 3";
  QTest::newRow("tab separated") << "poly/tabs.poly" << "sample\\n: 4 3";
  // The last END, with no line ending after it, is taken as a name: the map gains a polygon "END"
  // without rings.
  QTest::newRow("final END without terminator") << "poly/final-end.poly" << "END: | sample\\n: 3";
  QTest::newRow("latitudes") << "poly/latitudes.poly" << "poles\\n: 6";
}

void PolyFileReaderTest::polygons() {
  QFETCH(QString, file);
  QFETCH(QString, expected);
  std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(polytest::fixture(file)));
  QVERIFY(map);
  QCOMPARE(describe(map.get()), expected);
}

void PolyFileReaderTest::pointsAreConverted() {
  std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(polytest::fixture("poly/latitudes.poly")));
  QVERIFY(map);
  // The lookup needs the line break, as names are stored with it.
  auto* polygon = dynamic_cast<orv::GlComplexPolygon*>(map->findGlEntity("poles\n"));
  QVERIFY(polygon);
  const orv::Contour& ring = polygon->getPolygonSides().at(0);
  // The fixture's points have longitudes 0 to 5 and these latitudes, in this order.
  const float lats[] = {90.f, -90.f, 89.5f, -89.5f, 85.0511287798066f, 45.f};
  for (int i = 0; i < 6; ++i) QCOMPARE(ring[i], orv::polyPointToMercator(float(i), lats[i]));
  QCOMPARE(ring[1][1], -360.f);
  COMPARE_FUZZY(double(ring[4][1]), 360.0, 1e-3);
  // The bounding box the scene matches nodes with is the one of the converted points.
  const orv::BoundingBox box = polygon->getBoundingBox();
  // The lower corner combines longitude 0 with the limited -360. The upper edge comes from
  // latitude 90 and lies far above 360.
  QCOMPARE(box[0], orv::Coord(0.f, -360.f, 0.f));
  QCOMPARE(box[1][1], ring[0][1]);
}

void PolyFileReaderTest::drawingDefaults() {
  std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(polytest::fixture("poly/hole.poly")));
  // The smart pointer frees only the composite; this flag makes the composite delete its polygons
  // along with itself.
  QVERIFY(map && map->isDeleteComponents());
  for (const auto& [name, entity] : map->getGlEntities()) {
    auto* polygon = dynamic_cast<orv::GlComplexPolygon*>(entity);
    QVERIFY(polygon);
    QCOMPARE(polygon->getFillColor(), orv::Color(0, 0, 0, 50));
    QCOMPARE(polygon->getOutlineColor(), orv::Color(0, 0, 0, 255));
    QCOMPARE(polygon->getPolygonEdgesType(), 0);
    QCOMPARE(polygon->getTextureName(), std::string());
    QVERIFY(polygon->isVisible());
  }
}

void PolyFileReaderTest::repeatedNameReplaces() {
  QTemporaryDir dir;
  const QString path = dir.filePath("twice.poly");
  // The second "a" replaces the first and is not merged with it. The ring of two points is gone,
  // and the two rings of one point each, (4, 4) and (5, 5), give "a: 1 1".
  QVERIFY(polytest::writeAll(path, "a\n1\n1 1\n2 2\nEND\nb\n1\n3 3\nEND\na\n1\n4 4\nEND\n2\n5 5\nEND\nEND\n"));
  std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(path));
  QVERIFY(map);
  QCOMPARE(describe(map.get()), QString("a\\n: 1 1 | b\\n: 1"));
  auto* a = dynamic_cast<orv::GlComplexPolygon*>(map->findGlEntity("a\n"));
  QVERIFY(a);
  QCOMPARE(a->getPolygonSides()[0][0], orv::polyPointToMercator(4.f, 4.f));
  // Drawn in the order of the file's last occurrences: b, then a.
  QCOMPARE(map->getDrawOrder().size(), std::size_t(2));
  QCOMPARE(map->getDrawOrder()[1], static_cast<orv::GlSimpleEntity*>(a));
}

void PolyFileReaderTest::failures() {
  // Null is kept for a file that cannot be opened.
  QVERIFY(!orv::readPolyFile(polytest::fixture("poly/no-such-file.poly")));
  QTemporaryDir dir;
  // A file that opens always gives a map: empty when it names nothing.
  const QString empty = dir.filePath("empty.poly");
  QVERIFY(polytest::writeAll(empty, "\n\n1\nEND\n"));
  std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(empty));
  QVERIFY(map);
  QVERIFY(map->getGlEntities().empty());
  // Binary junk is read without harm.
  QByteArray junk;
  // The bytes are the same on each run. The step is 239 modulo 256, an odd number, so every 256
  // bytes contain each value once, zero bytes and line breaks included.
  for (int i = 0; i < 4096; ++i) junk += char((i * 7919) % 256);
  const QString junkPath = dir.filePath("junk.poly");
  QVERIFY(polytest::writeAll(junkPath, junk));
  std::unique_ptr<orv::GlComposite> junkMap(orv::readPolyFile(junkPath));
  QVERIFY(junkMap);
  // Paths into Qt's resources are read like files on disk.
  std::unique_ptr<orv::GlComposite> resource(orv::readPolyFile(":/fixtures/standard.poly"));
  QVERIFY(resource);
  QCOMPARE(describe(resource.get()), QString("sample\\n: 4 3"));
}

void PolyFileReaderTest::realFiles_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("expected");
  QTest::newRow("germany") << "germany.poly" << "germany\\n: 1489";
  QTest::newRow("russia") << "russia.poly" << "polygon\\n: 1020 8 88";
  // The outer ring has just 5 points; the 528 belong to the hole.
  QTest::newRow("south-africa") << "south-africa.poly" << "zaonly\\n: 5 !528";
  QTest::newRow("fiji") << "fiji.poly" << "Fiji\\n: 9 12";
}

void PolyFileReaderTest::realFiles() {
  QFETCH(QString, file);
  QFETCH(QString, expected);
  std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(polytest::shared("poly/" + file)));
  QVERIFY(map);
  QCOMPARE(describe(map.get()), expected);
  // Inside the square web map: real boundaries stay within +-85 degrees.
  const orv::BoundingBox box = map->getBoundingBox();
  QVERIFY(box.isValid());
  // Longitudes of +-180 double to +-360, so the limits are the same on both axes.
  QVERIFY(box[0][0] >= -360.f && box[1][0] <= 360.f && box[0][1] >= -360.f && box[1][1] <= 360.f);
}

// No application object is created: these tests build maps and inspect them, but draw nothing.
QTEST_APPLESS_MAIN(PolyFileReaderTest)
#include "PolyFileReaderTest.moc"
