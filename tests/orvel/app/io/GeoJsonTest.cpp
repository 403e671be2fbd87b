// GeoJSON graph export and import: what the export writes opens in GDAL's ogrinfo and reads back
// as the same graph; foreign files; bad input refused with its place.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "orvel/app/io/GeoJsonExport.h"
#include "orvel/app/io/GeoJsonImport.h"
#include "orvel/app/io/typedProperty.h"
#include "orvel/core/Graph.h"

using namespace orv;

// QVariant must know the type before QTest::addColumn and QFETCH can carry the expected pieces.
// The macro has to stand outside any namespace, so it comes before the unnamed one.
Q_DECLARE_METATYPE(std::vector<orv::GeographicExportSource::Path>)

namespace {

bool write(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened reads as empty bytes, so compare with contents known not to be
// empty, or after the export has been checked.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three cities, two routes: Tokyo to San Francisco crosses the 180th meridian the shorter way.
struct Cities {
  Graph g;
  node tokyo, sanFrancisco, zurich;
  edge pacific, eurasia;
  // Fills the graph with properties of seven types and with values that are easy to lose on the
  // way through JSON: quotes and an umlaut, long decimals, colours with alpha, bends of an edge.
  // The order in which nodes and edges are added matters, since the read-back test pairs them up
  // by position.
  Cities() {
    auto* name = g.getLocalProperty<StringProperty>("name");
    auto* lat = g.getLocalProperty<DoubleProperty>("latitude");
    auto* lng = g.getLocalProperty<DoubleProperty>("longitude");
    auto* population = g.getLocalProperty<IntegerProperty>("population");
    auto* capital = g.getLocalProperty<BooleanProperty>("capital");
    auto* colour = g.getLocalProperty<ColorProperty>("viewColor");
    auto* size = g.getLocalProperty<SizeProperty>("viewSize");
    auto* layout = g.getLocalProperty<LayoutProperty>("viewLayout");
    auto* distance = g.getLocalProperty<DoubleProperty>("distance");
    // Set before any node exists, the colour is the default that later nodes take: Tokyo comes out
    // as #c80a0aff, 200 being c8, 10 being 0a and 255 being ff. The read-back test compares such
    // defaults as well as single values.
    colour->setAllNodeValue(Color(200, 10, 10, 255));
    colour->setAllEdgeValue(Color(0, 0, 255, 128));
    tokyo = g.addNode();
    sanFrancisco = g.addNode();
    zurich = g.addNode();
    // The longitude 0.1 + 0.2 is the double 0.30000000000000004, not 0.3: written with fewer than
    // 17 digits it would read back as another number.
    const struct {
      node n;
      const char* name;
      double lat, lng;
      int people;
    } rows[] = {{tokyo, "Tokyo", 35.6762, 139.6503, 13960000},
                {sanFrancisco, "San Francisco", 37.7749, -122.4194, 815201},
                {zurich, "Z\u00fcrich \"am See\"", 47.3769, 0.1 + 0.2, 421878}};
    for (const auto& r : rows) {
      name->setNodeValue(r.n, r.name);
      lat->setNodeValue(r.n, r.lat);
      lng->setNodeValue(r.n, r.lng);
      population->setNodeValue(r.n, r.people);
    }
    capital->setNodeValue(tokyo, true);
    colour->setNodeValue(zurich, Color(1, 2, 3, 4));
    size->setNodeValue(tokyo, Size(2.5f, 0.1f, 1.f));
    layout->setNodeValue(zurich, Coord(0.1f, -3.f, 0.f));
    pacific = g.addEdge(tokyo, sanFrancisco);
    eurasia = g.addEdge(zurich, tokyo);
    distance->setEdgeValue(pacific, 8277.5);
    // These bends belong to the drawing and travel as a property. They do not shape the line on
    // the map, which ogrinfo must show running straight from the one city to the other.
    layout->setEdgeValue(eurasia, {Coord(1.f, 2.f, 0.f), Coord(3.5f, 4.f, 0.f)});
    name->setEdgeValue(eurasia, "silk road");
    // Values JSON has no number for.
    auto* odd = g.getLocalProperty<DoubleProperty>("odd");
    odd->setNodeValue(tokyo, std::nan(""));
    odd->setNodeValue(sanFrancisco, -HUGE_VAL);
    // Negative zero equals zero under ==, so a sign lost on the way can show only where values are
    // compared as text.
    odd->setNodeValue(zurich, -0.0);
    layout->setNodeValue(tokyo, Coord(std::nanf(""), 1.f, 0.f));
  }
};

// A source of the test's own: a place for every node, straight edges, and one region with a hole.
class RegionSource : public GeographicExportSource {
 public:
  bool nodePlace(node, Place& place) const override {
    place = {10, 20};
    return true;
  }
  // One piece of two points, latitude first: 10 degrees north, 20 east. GeoJSON itself has the
  // longitude first.
  std::vector<Path> edgePath(edge) const override { return {{{10, 20}, {10, 20}}}; }
  // The rings are latitude first too. The outer one, (0, 0), (10, 0), (10, 10), (0, 10), runs
  // north, east and south, which is clockwise on the map, and is left open; the hole is given
  // closed. So the export has to close the first ring without adding a second closing point to the
  // other. The fill's alpha, 51, is the 33 at the end of the expected #ff000033.
  std::vector<Region> regions() const override {
    Region r;
    r.name = "Lake land";
    r.fill = Color(255, 0, 0, 51);
    r.outline = Color(0, 0, 0, 255);
    // The outer ring clockwise and the hole counter-clockwise: the export turns both.
    r.polygons = {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}}};
    r.properties = {{"iso", "LL"}};
    return {r};
  }
};

// Empty when no such program is on the search path, which the macro below turns into a skip. It
// has to be a macro: QSKIP and QVERIFY return from the function they stand in, so within a helper
// function they would not end the test slot.
QString ogrinfo() { return QStandardPaths::findExecutable("ogrinfo"); }

// ogrinfo's report of every feature of the file, or a skip when GDAL is not installed.
#define OGRINFO(out, path)                                                                          \
  do {                                                                                             \
    if (ogrinfo().isEmpty()) QSKIP("ogrinfo (Debian package gdal-bin) is not installed");          \
    QProcess p;                                                                                    \
    p.start(ogrinfo(), {"-ro", "-al", path});                                                      \
    QVERIFY(p.waitForFinished(60000));                                                             \
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());                             \
    out = QString::fromUtf8(p.readAllStandardOutput());                                            \
  } while (0)

}  // namespace

// There is no member data: a slot makes the graph, folder or text it needs itself, so none depends
// on what another left behind.
class GeoJsonTest : public QObject {
  Q_OBJECT
 private slots:
  void exportOpensInOgrinfoWithItsSplitEdge();
  void exportReadsBackAsTheSameGraph();
  void regionsGoToTheirOwnFileOpeningInOgrinfo();
  void failedExportsSayWhyAndLeaveTheOldFile();
  void edgesByPropertiesGoTheShorterWay_data();
  void edgesByPropertiesGoTheShorterWay();
  void foreignFileInfersTypesAndMatchesLinesByPosition();
  void linesNameTheirEndsById_data();
  void linesNameTheirEndsById();
  void longNumbersAreReadExactly_data();
  void longNumbersAreReadExactly();
  void badInputIsRefusedWithItsPlace_data();
  void badInputIsRefusedWithItsPlace();
  void aFileBeyondTheLimitIsRefusedUnread();
};

void GeoJsonTest::exportOpensInOgrinfoWithItsSplitEdge() {
  Cities c;
  QTemporaryDir dir;
  const QString path = dir.filePath("cities.geojson");
  // The source takes places from the coordinate properties and is null when the graph has none,
  // hence the check before it is dereferenced.
  auto source = coordinatePropertySource(c.g);
  QVERIFY(source);
  GeoJsonExportReport report;
  QString error;
  QVERIFY2(exportGeoJson(path, c.g, *source, report, error), qPrintable(error));
  QCOMPARE(report.nodes, 3u);
  QCOMPARE(report.edges, 2u);
  QVERIFY(report.regionsPath.isEmpty());

  QString out;
  // Without ogrinfo the slot ends here as skipped, so the checks of the report stand before it.
  // The five features expected are three nodes and two edges.
  OGRINFO(out, path);
  QVERIFY2(out.contains("Feature Count: 5"), qPrintable(out));
  QVERIFY(out.contains("name (String) = Tokyo"));
  QVERIFY(out.contains(QString::fromUtf8("name (String) = Z\u00fcrich \"am See\"")));
  // The number type reported for the column may differ between GDAL installations, so three
  // spellings pass; the value has to be the same.
  QVERIFY(out.contains("population (Integer) = 13960000") || out.contains("population (Integer64) = 13960000") ||
          out.contains("population (Real) = 13960000"));
  QVERIFY(out.contains("capital (Integer(Boolean)) = 1"));
  QVERIFY(out.contains("viewColor (String) = #c80a0aff"));
  QVERIFY(out.contains("POINT (139.6503 35.6762)"));
  // Tokyo to San Francisco, cut where it meets the meridian, as two lines on either side.
  const QRegularExpression split(
      "MULTILINESTRING \\(\\(139.6503 35.6762,180(?:\\.0)? ([0-9.]+)\\),\\(-180 ([0-9.]+),-122.4194 37.7749\\)\\)");
  const QRegularExpressionMatch m = split.match(out);
  QVERIFY2(m.hasMatch(), qPrintable(out.right(900)));
  // Both captures are the latitude of the cut, once at 180 and once at -180. If they differed, the
  // route would jump north or south at the meridian.
  QCOMPARE(m.captured(1), m.captured(2));
  // ogrinfo shows the longitude 0.30000000000000004 rounded to 0.3; the full digits are checked by
  // reading the file back in the next slot.
  QVERIFY(out.contains("LINESTRING (0.3 47.3769,139.6503 35.6762)"));
}

void GeoJsonTest::exportReadsBackAsTheSameGraph() {
  Cities c;
  QTemporaryDir dir;
  const QString path = dir.filePath("cities.geojson");
  GeoJsonExportReport report;
  QString error;
  QVERIFY2(exportGeoJson(path, c.g, *coordinatePropertySource(c.g), report, error), qPrintable(error));
  const ImportResult r = importGeoJson(path);
  QVERIFY2(r.ok(), qPrintable(r.error));
  // A line whose ends are not found is left out with a warning, so none may appear here.
  QVERIFY(r.warnings.isEmpty());
  const Graph& back = *r.graph;
  QCOMPARE(back.numberOfNodes(), 3u);
  QCOMPARE(back.numberOfEdges(), 2u);
  QCOMPARE(back.propertyNames(), c.g.propertyNames());
  // Nodes and edges come back in order, so they pair up by position.
  std::vector<node> nodes, original;
  std::vector<edge> edges, originalEdges;
  for (node n : back.nodes()) nodes.push_back(n);
  for (node n : c.g.nodes()) original.push_back(n);
  for (edge e : back.edges()) edges.push_back(e);
  for (edge e : c.g.edges()) originalEdges.push_back(e);
  // Tokyo is node 0, San Francisco 1 and Zürich 2, so the edges run from 0 to 1 and from 2 to 0.
  // Their direction has to survive as well.
  QCOMPARE(back.source(edges[0]), nodes[0]);
  QCOMPARE(back.target(edges[0]), nodes[1]);
  QCOMPARE(back.source(edges[1]), nodes[2]);
  QCOMPARE(back.target(edges[1]), nodes[0]);
  // Defaults and values are compared by their text, which works for any property type through
  // PropertyInterface and also for NaN, which as a number is unequal to itself.
  for (const std::string& name : c.g.propertyNames()) {
    PropertyInterface* was = c.g.getProperty(name);
    PropertyInterface* is = back.getProperty(name);
    QVERIFY2(is, name.c_str());
    QCOMPARE(is->getTypename(), was->getTypename());
    QCOMPARE(is->getNodeDefaultStringValue(), was->getNodeDefaultStringValue());
    QCOMPARE(is->getEdgeDefaultStringValue(), was->getEdgeDefaultStringValue());
    for (std::size_t i = 0; i < nodes.size(); ++i)
      QVERIFY2(is->getNodeStringValue(nodes[i]) == was->getNodeStringValue(original[i]),
               qPrintable(QString::fromStdString(name + ": " + is->getNodeStringValue(nodes[i]))));
    for (std::size_t i = 0; i < edges.size(); ++i)
      QVERIFY2(is->getEdgeStringValue(edges[i]) == was->getEdgeStringValue(originalEdges[i]),
               qPrintable(QString::fromStdString(name + ": " + is->getEdgeStringValue(edges[i]))));
  }
  // The same bytes when written again.
  const QString again = dir.filePath("again.geojson");
  // A second export also catches what the property texts may not show, such as the order of
  // members or the way a number is written.
  QVERIFY2(exportGeoJson(again, back, *coordinatePropertySource(back), report, error), qPrintable(error));
  QCOMPARE(readAll(again), readAll(path));
}

void GeoJsonTest::regionsGoToTheirOwnFileOpeningInOgrinfo() {
  Graph g;
  // One node is needed because an export in which no node has a place is refused, as the next slot
  // checks; RegionSource gives a place to any node.
  g.addNode();
  QTemporaryDir dir;
  const QString path = dir.filePath("lakes.geojson");
  GeoJsonExportReport report;
  QString error;
  QVERIFY2(exportGeoJson(path, g, RegionSource(), report, error), qPrintable(error));
  // The regions file takes its name from the graph file and stands in the same folder:
  // lakes.geojson gives lakes.regions.geojson.
  QCOMPARE(report.regionsPath, dir.filePath("lakes.regions.geojson"));
  QCOMPARE(report.regions, 1u);
  QVERIFY(report.summary().contains("1 region in lakes.regions.geojson"));
  QString out;
  OGRINFO(out, report.regionsPath);
  QVERIFY2(out.contains("Feature Count: 1"), qPrintable(out));
  QVERIFY(out.contains("name (String) = Lake land"));
  QVERIFY(out.contains("color (String) = #ff000033"));
  QVERIFY(out.contains("fill (String) = #ff0000"));
  QVERIFY(out.contains("iso (String) = LL"));
  // Outer ring counter-clockwise, closed; the hole clockwise.
  QVERIFY2(out.contains("POLYGON ((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))"), qPrintable(out.right(300)));
}

void GeoJsonTest::failedExportsSayWhyAndLeaveTheOldFile() {
  QTemporaryDir dir;
  GeoJsonExportReport report;
  QString error;
  // No node with a place: nothing is written.
  Graph unplaced;
  unplaced.addNode();
  auto* lat = unplaced.getLocalProperty<DoubleProperty>("lat");
  // node(0) is the node just added, ids counting from 0 in a new graph. The longitude is good, so
  // the latitude alone makes the place unusable.
  unplaced.getLocalProperty<DoubleProperty>("lon")->setNodeValue(node(0), 10);
  lat->setNodeValue(node(0), 95);  // no position on the Earth
  const QString nowhere = dir.filePath("nowhere.geojson");
  QVERIFY(!exportGeoJson(nowhere, unplaced, *coordinatePropertySource(unplaced), report, error));
  QCOMPARE(error, QString("nowhere.geojson: nothing was exported: none of the 1 nodes has a position (place them by "
                          "their coordinates or addresses first)."));
  QVERIFY(!QFile::exists(nowhere));
  // A graph without coordinate properties gives no source at all, unlike the one above, whose
  // properties exist but hold no usable place.
  QVERIFY(!coordinatePropertySource(Graph()));

  // The regions file cannot be written (a folder has its name): the graph file stays as it was.
  Graph g;
  g.addNode();
  const QString path = dir.filePath("old.geojson");
  QVERIFY(write(path, "old contents"));
  QVERIFY(QDir(dir.path()).mkdir("old.regions.geojson"));
  QVERIFY(!exportGeoJson(path, g, RegionSource(), report, error));
  QVERIFY2(error.startsWith("old.regions.geojson: the file cannot be written ("), qPrintable(error));
  QCOMPARE(readAll(path), QByteArray("old contents"));
  // The listing leaves out folders, so the one made above does not count; a left-over file with an
  // ordinary name would show up here.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.geojson"});
}

void GeoJsonTest::edgesByPropertiesGoTheShorterWay_data() {
  using Path = GeographicExportSource::Path;
  QTest::addColumn<double>("lat1");
  QTest::addColumn<double>("lng1");
  QTest::addColumn<double>("lat2");
  QTest::addColumn<double>("lng2");
  QTest::addColumn<std::vector<Path>>("pieces");
  // From 170 to -10 is 180 degrees either way, a tie; the line is expected to stay inside and not
  // to cross the 180th meridian.
  QTest::newRow("short way inside") << 10.0 << 170.0 << 20.0 << -10.0 << std::vector<Path>{{{10, 170}, {20, -10}}};
  // Without crossing, the way is 340 degrees; across the meridian it is 20. The cut lies 10 of
  // those 20 degrees along, half-way, so its latitude is 10 + (20 - 10) / 2 = 15. The first piece
  // ends at 180 and the second starts at -180.
  QTest::newRow("east across") << 10.0 << 170.0 << 20.0 << -170.0
                               << std::vector<Path>{{{10, 170}, {15, 180}}, {{15, -180}, {20, -170}}};
  // Westward the way is 10 degrees and meets the meridian after 5, at the latitude 0 + 30 / 2 =
  // 15. The signs come in the other order here: -180 ends the first piece, 180 starts the second.
  QTest::newRow("west across") << 0.0 << -175.0 << 30.0 << 175.0
                               << std::vector<Path>{{{0, -175}, {15, -180}}, {{15, 180}, {30, 175}}};
  // 180 and -180 are the same meridian, so the shorter way covers no longitude and there is no
  // fraction of it to take. The cut is expected at the latitude of the start, 5, and the first
  // piece still has two points, both the same.
  QTest::newRow("both ends on the meridian") << 5.0 << 180.0 << 6.0 << -180.0
                                             << std::vector<Path>{{{5, 180}, {5, 180}}, {{5, -180}, {6, -180}}};
}

void GeoJsonTest::edgesByPropertiesGoTheShorterWay() {
  using Path = GeographicExportSource::Path;
  QFETCH(double, lat1);
  QFETCH(double, lng1);
  QFETCH(double, lat2);
  QFETCH(double, lng2);
  QFETCH(std::vector<Path>, pieces);
  Graph g;
  // The mixed case and the short and long forms check that the properties are found under other
  // spellings than latitude and longitude.
  auto* lat = g.getLocalProperty<DoubleProperty>("Lat");
  auto* lng = g.getLocalProperty<DoubleProperty>("LONG");
  const node a = g.addNode(), b = g.addNode();
  lat->setNodeValue(a, lat1);
  lng->setNodeValue(a, lng1);
  lat->setNodeValue(b, lat2);
  lng->setNodeValue(b, lng2);
  const edge e = g.addEdge(a, b);
  auto source = coordinatePropertySource(g);
  QVERIFY(source);
  // The whole numbers in the rows are exact as doubles, so the pieces can be compared without a
  // tolerance.
  QVERIFY(source->edgePath(e) == pieces);
}

void GeoJsonTest::foreignFileInfersTypesAndMatchesLinesByPosition() {
  const QByteArray text = R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"coordinates": [2.35, 48.85], "type": "Point"},
     "properties": {"name": "Paris", "Lat": "ignored text", "rank": 1, "big": true, "tags": {"a": [1, 2]}, "none": null}},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [13.4, 52.52, 34]},
     "properties": {"name": "Berlin", "rank": "second", "big": false}},
    {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[2.35, 48.85], [8, 50], [13.4, 52.52]]},
     "properties": {"km": 878.5}},
    {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[2.35, 48.85], [0, 0]]}, "properties": {}},
    {"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [1, 0], [1, 1], [0, 0]]]}},
    {"type": "Feature", "geometry": null, "properties": {"name": "nowhere"}}
  ]})";
  const ImportResult r = importGeoJsonData(text, "europe.geojson");
  QVERIFY2(r.ok(), qPrintable(r.error));
  const Graph& g = *r.graph;
  QCOMPARE(g.numberOfNodes(), 2u);
  QCOMPARE(g.numberOfEdges(), 1u);
  const edge e = *g.edges().begin();
  // The line joins the points at its first and last positions; the one between, [8, 50], needs no
  // Point. The third number of Berlin's position, a height, does not prevent the match.
  QCOMPARE(g.source(e), node(0));
  QCOMPARE(g.target(e), node(1));
  // The two skipped features are the Polygon and the one whose geometry is null. The line left out
  // starts at Paris but ends at [0, 0], where no Point lies.
  QCOMPARE(r.warnings,
           (QStringList{"europe.geojson: 2 features are neither a Point nor a line, and were skipped.",
                        "europe.geojson: 1 line does not start and end at Point features and was left out (the first "
                        "on line 8)."}));
  // A missing property comes back as null and is told as "none", so its absence can be compared
  // like a type.
  auto typeOf = [&](const char* name) {
    PropertyInterface* p = g.getProperty(name);
    return p ? p->getTypename() : std::string("none");
  };
  QCOMPARE(typeOf("name"), std::string("string"));
  QCOMPARE(typeOf("rank"), std::string("string"));  // a number and a text
  QCOMPARE(typeOf("big"), std::string("bool"));
  QCOMPARE(typeOf("km"), std::string("double"));
  QCOMPARE(typeOf("tags"), std::string("string"));
  QCOMPARE(typeOf("none"), std::string("none"));  // nothing but null: no property
  QCOMPARE(g.getProperty("rank")->getNodeStringValue(node(0)), std::string("1"));
  // An object is kept as its JSON text, with the spaces it has in the file.
  QCOMPARE(g.getProperty("tags")->getNodeStringValue(node(0)), std::string(R"({"a": [1, 2]})"));
  // "Lat" holds text, so the places go to new coordinate properties.
  QCOMPARE(typeOf("Lat"), std::string("string"));
  auto* lat = dynamic_cast<DoubleProperty*>(g.getProperty("latitude"));
  auto* lng = dynamic_cast<DoubleProperty*>(g.getProperty("longitude"));
  QVERIFY(lat && lng);
  QCOMPARE(lat->getNodeValue(node(1)), 52.52);
  QCOMPARE(lng->getNodeValue(node(1)), 13.4);
}

void GeoJsonTest::linesNameTheirEndsById_data() {
  QTest::addColumn<QStringList>("pointIds");  // JSON ids of the points, in file order
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("target");
  QTest::addColumn<int>("sourcePoint");  // the points the edge joins, by file order
  QTest::addColumn<int>("targetPoint");
  QTest::newRow("numbers in order") << QStringList{"0", "1", "2"} << "2" << "0" << 2 << 0;
  // 5000000000 does not fit in 32 bits, and the ids are neither consecutive nor sorted, so they
  // cannot serve as positions in a list.
  QTest::newRow("numbers sparse and huge") << QStringList{"5000000000", "7", "4000000"} << "4000000" << "5000000000" << 2 << 0;
  QTest::newRow("texts") << QStringList{"\"a\"", "\"b\""} << "\"b\"" << "\"a\"" << 1 << 0;
  // The text "1" and the number 1 are two ids: the source, 1, is the second point and the target,
  // "1", the first.
  QTest::newRow("a text is not the number") << QStringList{"\"1\"", "1"} << "1" << "\"1\"" << 1 << 0;
  // Whole numbers match by value: 7.0 is 7, and 8e0 is 8.
  QTest::newRow("a number however written") << QStringList{"7.0", "8"} << "7" << "8e0" << 0 << 1;
  QTest::newRow("a fraction by its text") << QStringList{"0.5", "1.5"} << "1.5" << "0.5" << 1 << 0;
  // Points 0 and 1 share the id 3, and the line must go to the earlier one.
  QTest::newRow("the first of two points with one id") << QStringList{"3", "3", "9"} << "3" << "9" << 0 << 2;
  // The reading parser refuses exponents of more than 18 digits, which JSON and the check take.
  QTest::newRow("exponents of many digits") << QStringList{"7", "1e-400000000000000000000"} << "0"
                                            << "7e000000000000000000000" << 1 << 0;
}

void GeoJsonTest::linesNameTheirEndsById() {
  QFETCH(QStringList, pointIds);
  QFETCH(QString, source);
  QFETCH(QString, target);
  QFETCH(int, sourcePoint);
  QFETCH(int, targetPoint);
  QString text = "{\"type\": \"FeatureCollection\", \"features\": [";
  for (int i = 0; i < pointIds.size(); ++i)
    text += QString("{\"type\": \"Feature\", \"id\": %1, \"geometry\": {\"type\": \"Point\", \"coordinates\": [%2, 0]}},")
                .arg(pointIds[i])
                .arg(i);
  // The line's positions lead nowhere: only the ids name its ends.
  text += QString("{\"type\": \"Feature\", \"source\": %1, \"target\": %2, \"geometry\": {\"type\": \"LineString\", "
                  "\"coordinates\": [[50, 50], [60, 60]]}}]}")
              .arg(source, target);
  const ImportResult r = importGeoJsonData(text.toUtf8(), "ids.geojson");
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(r.graph->numberOfEdges(), 1u);
  const edge e = *r.graph->edges().begin();
  // Points become nodes in file order, so a node's id is the number of its point in the file,
  // which is what the rows give.
  QCOMPARE(int(r.graph->source(e).id), sourcePoint);
  QCOMPARE(int(r.graph->target(e).id), targetPoint);
}

void GeoJsonTest::longNumbersAreReadExactly_data() {
  QTest::addColumn<QByteArray>("longitude");
  QTest::addColumn<QByteArray>("latitude");
  // Files written with a fixed count of decimals carry more digits than a double holds; the
  // reading parser misread those below 1, and refused exponents of more than 18 digits.
  QTest::newRow("twenty decimals") << QByteArray("-0.12750000000000000222") << QByteArray("51.50740000000000051159");
  QTest::newRow("many digits below one") << QByteArray("0.26539156267231037463") << QByteArray("-0.900701253631699723852");
  // These digits are the exact value of the double nearest to 0.1, so reading them must give that
  // double.
  QTest::newRow("the exact decimal of a double")
      << QByteArray("0.1000000000000000055511151231257827021181583404541015625") << QByteArray("-0.5");
  // The zeros after the e leave an exponent of 0, so the longitude is 7. The latitude is far below
  // the smallest double and becomes 0.
  QTest::newRow("exponents of many digits") << QByteArray("7e000000000000000000000") << QByteArray("1e-400000000000000000000");
}

void GeoJsonTest::longNumbersAreReadExactly() {
  QFETCH(QByteArray, longitude);
  QFETCH(QByteArray, latitude);
  const QByteArray text = "{\"type\": \"FeatureCollection\", \"features\": [{\"type\": \"Feature\", \"geometry\": "
                          "{\"type\": \"Point\", \"coordinates\": [" +
                          longitude + ", " + latitude + "]}, \"properties\": {}}]}";
  const ImportResult r = importGeoJsonData(text, "digits.geojson");
  QVERIFY2(r.ok(), qPrintable(r.error));
  auto* lat = dynamic_cast<DoubleProperty*>(r.graph->getProperty("latitude"));
  auto* lng = dynamic_cast<DoubleProperty*>(r.graph->getProperty("longitude"));
  QVERIFY(lat && lng);
  // The expected value is Qt's own reading of the same digits, so the rows need no second set of
  // numbers.
  QCOMPARE(lng->getNodeValue(node(0)), longitude.toDouble());
  QCOMPARE(lat->getNodeValue(node(0)), latitude.toDouble());
}

void GeoJsonTest::badInputIsRefusedWithItsPlace_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("error");
  auto collection = [](const QByteArray& features) {
    return QByteArray("{\"type\": \"FeatureCollection\",\n\"features\": [\n") + features + "\n]}";
  };
  // 65 characters stand before the coordinates, so inside collection the array starts at column
  // 66. In [1, "2"] the bad value is four characters further on, at column 70.
  auto point = [](const QByteArray& coordinates) {
    return "{\"type\": \"Feature\", \"geometry\": {\"type\": \"Point\", \"coordinates\": " + coordinates +
           "}, \"properties\": {}}";
  };
  QTest::newRow("empty") << QByteArray(" \n") << "bad.geojson: the file is empty.";
  QTest::newRow("not JSON") << QByteArray("{\"type\": \"FeatureCollection\",\n  \"features\": [tru]}")
                            << "bad.geojson, line 2, column 16: the text is not well-formed JSON";
  // The reading skips members it does not use; a broken value there is still found.
  QTest::newRow("broken value in a member not used")
      << QByteArray("{\"type\": \"FeatureCollection\",\n\"bbox\": [1, nul], \"features\": []}")
      << "bad.geojson, line 2, column 13: the text is not well-formed JSON";
  QTest::newRow("not UTF-8") << QByteArray("{\"type\": \"FeatureCollection\", \"name\": \"\xff\", \"features\": []}")
                             << "bad.geojson, line 1, column 40: the text is not UTF-8.";
  // The bytes C0 AF are a two-byte form of the slash, which UTF-8 allows in one byte alone. The
  // column is that of the first of them, after eleven characters.
  QTest::newRow("overlong UTF-8") << QByteArray("{\"type\": \"FeatureCollection\",\n\"name\": \"ab\xc0\xaf\"}")
                                  << "bad.geojson, line 2, column 12: the text is not UTF-8.";
  // The escaped quote does not end the string, so it runs on to the end of the text. The error
  // points to its opening quote, column 11, and not to where the text runs out.
  QTest::newRow("string never closed")
      << QByteArray("{\"type\": \"FeatureCollection\", \"features\": [],\n  \"name\": \"a\\\"b}")
      << "bad.geojson, line 2, column 11: the text is not well-formed JSON";
  // C++ turns the \t into a raw tab, which JSON does not allow inside a string. The error points
  // to the tab itself.
  QTest::newRow("control character in a string")
      << QByteArray("{\"type\": \"FeatureCollection\", \"features\": [],\n\"name\": \"a\tb\"}")
      << "bad.geojson, line 2, column 11: the text is not well-formed JSON";
  QTest::newRow("text after the collection") << collection("") + " {}"
                                             << "bad.geojson: the text is not well-formed JSON";
  QTest::newRow("array") << QByteArray("[1, 2]")
                         << "bad.geojson, line 1, column 1: this is not GeoJSON: the file holds an array, not a "
                            "FeatureCollection object.";
  QTest::newRow("no type") << QByteArray("{\"features\": []}")
                           << "bad.geojson, line 1, column 1: this is not GeoJSON: the object has no \"type\" naming it "
                              "a FeatureCollection.";
  QTest::newRow("a single feature") << point("[1, 2]")
                                    << "bad.geojson, line 1, column 1: the file holds a single Feature; a graph is read "
                                       "from a FeatureCollection of Points and lines.";
  QTest::newRow("a bare geometry") << QByteArray("{\"type\": \"Point\", \"coordinates\": [1, 2]}")
                                   << "bad.geojson, line 1, column 1: the file holds a bare Point geometry; a graph is "
                                      "read from a FeatureCollection of Points and lines.";
  QTest::newRow("features not an array") << QByteArray("{\"type\": \"FeatureCollection\", \"features\": {}}")
                                         << "bad.geojson, line 1, column 43: the \"features\" of the collection are not "
                                            "an array.";
  QTest::newRow("not a Feature") << collection("{\"type\": \"Place\", \"geometry\": null}")
                                 << "bad.geojson, line 3, column 1: a member of \"features\" has the type \"Place\", not "
                                    "\"Feature\".";
  QTest::newRow("coordinate not a number") << collection(point("[1, \"2\"]"))
                                           << "bad.geojson, line 3, column 70: a coordinate is not a number.";
  // The second number is the latitude. An error of range points to the start of the position,
  // column 66, and not to the number, unlike the row before.
  QTest::newRow("latitude beyond 90") << collection(point("[10, 90.5]"))
                                      << "bad.geojson, line 3, column 66: the latitude 90.5 is beyond 90 degrees north "
                                         "or south.";
  QTest::newRow("longitude beyond 180") << collection(point("[-180.25, 0]"))
                                        << "bad.geojson, line 3, column 66: the longitude -180.25 is beyond 180 degrees "
                                           "east or west.";
  // "LineString" is five characters longer than "Point", so these coordinates start at column 71,
  // not 66.
  QTest::newRow("one position") << collection("{\"type\": \"Feature\", \"geometry\": {\"type\": \"LineString\", "
                                              "\"coordinates\": [[1, 2]]}}")
                                << "bad.geojson, line 3, column 71: a line has fewer than two positions.";
  // Both ends of the line lie on the point [1, 2], yet it is refused: an id that no point has is
  // an error, not a reason to fall back on positions. The column is that of the line's geometry.
  QTest::newRow("unknown end") << collection(point("[1, 2]") +
                                             ",\n{\"type\": \"Feature\", \"source\": 7, \"target\": 0, \"geometry\": "
                                             "{\"type\": \"LineString\", \"coordinates\": [[1, 2], [1, 2]]}}")
                               << "bad.geojson, line 4, column 59: the line names the point \"7\" as its source, but no "
                                  "Point feature has that id.";
  // The inner arrays alone are 70 deep, past the limit of 64 whatever the depth of the objects
  // around them.
  QTest::newRow("too deep") << collection(point("[1, 2]").replace("{}", QByteArray(70, '[') + QByteArray(70, ']')))
                            << "bad.geojson: the JSON nests arrays and objects more than 64 levels deep.";
  // The collection has no features, so a declared type is refused even where no value uses it.
  QTest::newRow("unknown declared type")
      << QByteArray("{\"type\": \"FeatureCollection\", \"features\": [],\n\"orvel:properties\": [{\"name\": \"a\", "
                    "\"type\": \"date\"}]}")
      << "bad.geojson, line 2, column 22: the property \"a\" has the type \"date\", which a graph cannot hold.";
  // 2.5 is a good JSON number and fails because of the type declared for it; the error points to
  // the value.
  QTest::newRow("value not of its declared type")
      << QByteArray("{\"type\": \"FeatureCollection\", \"orvel:properties\": [{\"name\": \"n\", \"type\": \"int\"}],\n"
                    "\"features\": [") +
             point("[1, 2]").replace("{}", "{\"n\": 2.5}") + "]}"
      << "bad.geojson, line 2, column 108: the value \"2.5\" of the property \"n\" is not a 32-bit integer.";
}

void GeoJsonTest::badInputIsRefusedWithItsPlace() {
  QFETCH(QByteArray, text);
  QFETCH(QString, error);
  const ImportResult r = importGeoJsonData(text, "bad.geojson");
  QVERIFY(!r.ok());
  // Rows may give the start of a message alone, as those about malformed JSON do, so this is no
  // test for equality.
  QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
}

void GeoJsonTest::aFileBeyondTheLimitIsRefusedUnread() {
  QTemporaryDir dir;
  QFile f(dir.filePath("huge.geojson"));
  QVERIFY(f.open(QIODevice::WriteOnly));
  // A sparse file: its size is told without a byte being written or read.
  QVERIFY(f.resize(qint64(maxGeoJsonBytes) + 1));
  // Closed before the import opens the same path by name. One byte over the limit is the smallest
  // size that has to be refused.
  f.close();
  const ImportResult r = importGeoJson(f.fileName());
  QVERIFY(!r.ok());
  QCOMPARE(r.error, QString("huge.geojson: the file is larger than 1 GiB, the most a GeoJSON graph may be."));
}

QTEST_GUILESS_MAIN(GeoJsonTest)
#include "GeoJsonTest.moc"
