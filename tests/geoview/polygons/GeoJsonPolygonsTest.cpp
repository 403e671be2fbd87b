// The GeoJSON polygon reader: what it takes from collections, features and bare geometries, how
// it names regions, the bad inputs it refuses with their positions, and real files (the built-in
// named world; a .poly boundary with holes written out as GeoJSON).

#include <QtTest>
#include <cmath>

#include "PolyTestUtils.h"
#include "geoview/polygons/FeatureRegion.h"
#include "geoview/polygons/PolygonIndex.h"
#include "geoview/polygons/geoJsonFile.h"
#include "geoview/polygons/geoJsonPolygons.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polyParser.h"
#include "orvel/ogl/GlComposite.h"

using namespace orv;

namespace {

// Checks the GeoJSON reader at three levels: text through parseGeoJsonText, files through
// readGeoJsonPolygons, and finished maps through readGeoJsonFile, whose regions are then put in a
// PolygonIndex and asked which of them hold a point. Small builders paste the JSON together, and
// the columns in the expected errors count the characters they write, so changing a builder's text
// shifts those columns. Accepted texts are mostly read a second time by the stepwise reader, and
// both results must agree. Maps come back as raw pointers that the tests delete.
GeoJsonPolygons parse(const QByteArray& text, const std::string& nameProperty = std::string()) {
  return parseGeoJsonText(text.constData(), std::size_t(text.size()), QStringLiteral("test.geojson"), nameProperty);
}

// The reader takes a good text from the checked tree and reads a bad one again step by step to
// place its fault: both readings must take the same text the same way. Empty when they agree,
// else what differs first.
QString readingsDiffer(const QByteArray& text, const std::string& nameProperty = std::string()) {
  const GeoJsonPolygons a = parse(text, nameProperty);
  // Gets the same file name as the first reading, since the name is part of each message and the
  // errors are compared as whole strings.
  const GeoJsonPolygons b =
      detail::parseGeoJsonTextStepwise(text.constData(), std::size_t(text.size()), QStringLiteral("test.geojson"), nameProperty);
  if (a.error != b.error) return "errors: " + a.error + " / " + b.error;
  if (a.features != b.features || a.skipped != b.skipped) return QStringLiteral("feature counts");
  if (a.regions.size() != b.regions.size()) return QStringLiteral("region counts");
  // The region counts are equal by now, so one index serves both lists; the ring counts are
  // checked in the same way before the rings are walked.
  for (std::size_t i = 0; i < a.regions.size(); ++i) {
    const GeoJsonRegion &x = a.regions[i], &y = b.regions[i];
    const QString which = QStringLiteral("region %1 (%2): ").arg(i).arg(QString::fromStdString(y.name));
    if (x.name != y.name) return which + "name " + QString::fromStdString(x.name);
    if (x.holes != y.holes) return which + "holes";
    if (x.properties != y.properties) return which + "properties";
    if (x.contours.size() != y.contours.size()) return which + "rings";
    // std::equal with four iterators also fails on differing lengths, so a shorter ring is
    // reported and not read past its end.
    for (std::size_t k = 0; k < x.contours.size(); ++k)
      if (!std::equal(x.contours[k].begin(), x.contours[k].end(), y.contours[k].begin(), y.contours[k].end()))
        return which + QStringLiteral("ring %1").arg(k);
  }
  return QString();
}

// Both rings are closed, so each counts 5 positions. They are plain char pointers, which is why
// the rows wrap one in QByteArray before joining it to another literal with +.
const char* const square = "[[0,0],[10,0],[10,10],[0,10],[0,0]]";
const char* const squareHole = "[[2,2],[2,4],[4,4],[4,2],[2,2]]";

// The extra text goes in right after the type, so it must be empty or begin with a comma, as in
// ",\"id\":7". Without it, 31 characters precede the properties, which therefore start at column
// 32.
QByteArray feature(const QByteArray& properties, const QByteArray& geometry, const QByteArray& extra = QByteArray()) {
  return "{\"type\":\"Feature\"" + extra + ",\"properties\":" + properties + ",\"geometry\":" + geometry + "}";
}
// Takes one or more rings already joined by commas and adds the outer brackets. It writes 33
// characters before them, so in a bare polygon the first ring starts at column 34.
QByteArray polygon(const QByteArray& rings) { return "{\"type\":\"Polygon\",\"coordinates\":[" + rings + "]}"; }
// The first element follows 40 characters and starts at column 41; an empty list gives a valid
// collection without features.
QByteArray collection(const QList<QByteArray>& features) {
  QByteArray s = "{\"type\":\"FeatureCollection\",\"features\":[";
  for (int i = 0; i < features.size(); ++i) s += (i ? "," : "") + features[i];
  return s + "]}";
}

// "name: 5 !5 | other: 5", as the .poly tests describe regions.
QString describe(const GeoJsonPolygons& read) {
  QStringList parts;
  for (const GeoJsonRegion& r : read.regions) {
    QString s = QString::fromStdString(r.name) + ":";
    // The holes list runs parallel to the contours, so ring i is marked by holes[i].
    for (std::size_t i = 0; i < r.contours.size(); ++i) s += (r.holes[i] ? " !" : " ") + QString::number(r.contours[i].size());
    parts << s;
  }
  return parts.join(" | ");
}

// A .poly boundary written as one GeoJSON Feature: each outer ring with the hole rings that follow
// it forms a Polygon of a MultiPolygon.
QByteArray polyAsGeoJson(const NamedContours& region) {
  QByteArray polygons;
  // Tells whether a polygon's bracket still waits to be closed. Outer, hole, outer gives
  // [ring,ring],[ring]: an outer ring closes the polygon before it, a hole only adds a comma. The
  // first contour must therefore be an outer ring.
  bool open = false;
  for (std::size_t i = 0; i < region.contours.size(); ++i) {
    if (!region.isHole(i)) {
      if (open) polygons += "],";
      polygons += "[";
      open = true;
    } else {
      polygons += ",";
    }
    QByteArray ring = "[";
    Contour points = region.contours[i];
    // GeoJSON rings repeat their first position at the end and the reader refuses those that
    // don't, so an open ring is closed here, on a copy. The ring must have at least one point,
    // since front and back are taken unchecked.
    if (points.front() != points.back()) points.push_back(points.front());
    // Nine significant digits are enough for a float to read back as the same value; the default
    // of six would move points.
    for (std::size_t k = 0; k < points.size(); ++k)
      ring += (k ? "," : "") + QByteArray("[") + QByteArray::number(double(points[k][0]), 'g', 9) + "," +
              QByteArray::number(double(points[k][1]), 'g', 9) + "]";
    polygons += ring + "]";
  }
  // Closes the last polygon, which no further outer ring has closed.
  if (open) polygons += "]";
  return feature("{\"name\":\"south africa\"}", "{\"type\":\"MultiPolygon\",\"coordinates\":[" + polygons + "]}");
}

}  // namespace

// The class has no fields and each test builds its own input, so the tests do not depend on their
// order. Those with a _data partner run once per row.
class GeoJsonPolygonsTest : public QObject {
  Q_OBJECT
 private slots:
  void readsShapes_data();
  void readsShapes();
  void namesRegions_data();
  void namesRegions();
  void keepsProperties();
  void refusesBadInput_data();
  void refusesBadInput();
  void refusesDeepNesting();
  void refusesMissingFile();
  void numbersRepeatedNames();
  void worldCountries();
  void noPointInTwoCountries();
  void boundaryWithHoles();
};

void GeoJsonPolygonsTest::readsShapes_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("regions");
  QTest::addColumn<int>("features");
  QTest::addColumn<int>("skipped");
  // A bare geometry counts as one feature and, having no properties, is named by its number.
  QTest::newRow("bare polygon") << polygon(square) << "feature 1: 5" << 1 << 0;
  QTest::newRow("polygon with hole") << polygon(QByteArray(square) + "," + squareHole) << "feature 1: 5 !5" << 1 << 0;
  QTest::newRow("feature") << feature("{\"name\":\"a\"}", polygon(square)) << "a: 5" << 1 << 0;
  QTest::newRow("members in any order")
      << QByteArray("{\"geometry\":") + polygon(square) + ",\"properties\":{\"name\":\"a\"},\"type\":\"Feature\"}" << "a: 5" << 1
      << 0;
  // A MultiPolygon stays one region: the rings of its polygons follow each other in one list, here
  // outer, hole, then the outer ring of four positions of the second polygon.
  QTest::newRow("multipolygon: each polygon's rings, holes after their outer ring")
      << feature("{\"name\":\"m\"}", "{\"type\":\"MultiPolygon\",\"coordinates\":[[" + QByteArray(square) + "," + squareHole +
                                         "],[[[20,0],[30,0],[30,10],[20,0]]]]}")
      << "m: 5 !5 4" << 1 << 0;
  // Six features give one region. A GeometryCollection is skipped even with a polygon inside it,
  // and so is a Polygon that has no rings; neither is an error.
  QTest::newRow("other geometries skipped and counted")
      << collection({feature("{\"name\":\"p\"}", "{\"type\":\"Point\",\"coordinates\":[1,2]}"),
                     feature("{\"name\":\"l\"}", "{\"type\":\"LineString\",\"coordinates\":[[1,2],[3,4]]}"),
                     feature("{\"name\":\"n\"}", "null"), feature("{\"name\":\"a\"}", polygon(square)),
                     feature("{\"name\":\"g\"}", "{\"type\":\"GeometryCollection\",\"geometries\":[" + polygon(square) + "]}"),
                     feature("{\"name\":\"e\"}", "{\"type\":\"Polygon\",\"coordinates\":[]}")})
      << "a: 5" << 6 << 5;
  // Only the first two numbers of a position are kept, so a third one is allowed and has no
  // effect.
  QTest::newRow("altitude dropped") << polygon("[[0,0,5],[10,0,5],[10,10,5],[0,0,5]]") << "feature 1: 4" << 1 << 0;
  QTest::newRow("empty collection") << collection({}) << "" << 0 << 0;
  // Members are found by their names as written and, when a name repeats, as the reading that
  // places faults finds them.
  QTest::newRow("a member name with an escape is another name")
      << QByteArray("{\"type\":\"Feature\",\"propert\\u0069es\":{\"name\":\"a\"},\"geometry\":") + polygon(square) + "}"
      << "feature 1: 5" << 1 << 0;
  // The square sits under the escaped name and the plain name holds an empty list. The plain one
  // is read, so the feature has no rings and is skipped.
  QTest::newRow("an escaped name repeating one inside the geometry")
      << feature("{\"name\":\"a\"}", "{\"type\":\"Polygon\",\"coordin\\u0061tes\":[" + QByteArray(square) + "],\"coordinates\":[]}")
      << "" << 1 << 1;
  // The name "a" stands before the type and "b" after it, so the result shows which of the two
  // members was taken.
  QTest::newRow("repeated properties: the one after the type")
      << QByteArray("{\"properties\":{\"name\":\"a\"},\"type\":\"Feature\",\"geometry\":") + polygon(square) +
             ",\"properties\":{\"name\":\"b\"}}"
      << "b: 5" << 1 << 0;
  // Found by fuzzing: the list read is the one the step-by-step reading takes, even when the
  // other one holds a fault.
  QTest::newRow("repeated features: the one after the type")
      << QByteArray("{\"features\":[{\"geometry\":null}],\"type\":\"FeatureCollection\",\"features\":[") +
             feature("{\"name\":\"a\"}", polygon(square)) + "]}"
      << "a: 5" << 1 << 0;
  // Found by fuzzing: exponents of more than 18 digits are JSON numbers like any other.
  QTest::newRow("numbers with long exponents")
      << polygon("[[0,0],[1e000000000000000000000000000001,-0e36666666666666666666666666],[10,10],"
                 "[-16.3444444444444444444444444444444444441E-400444444444444444444,0],[0,0]]")
      << "feature 1: 5" << 1 << 0;
  // These have more digits than a double can hold, so both readings must round them alike for
  // their rings to match.
  QTest::newRow("numbers of many digits below one")
      << polygon("[[0,0],[10,0.26539156267231037463],[10,10],[-0.900701253631699723852,0.36666666666666666666666666],[0,0]]")
      << "feature 1: 5" << 1 << 0;
}

void GeoJsonPolygonsTest::readsShapes() {
  QFETCH(QByteArray, text);
  QFETCH(QString, regions);
  QFETCH(int, features);
  QFETCH(int, skipped);
  const GeoJsonPolygons read = parse(text);
  QVERIFY2(read.ok(), qPrintable(read.error));
  // The comparison with the expected regions comes after this one, so a disagreement between the
  // two readings is reported as such and not as a wrong region.
  const QString differ = readingsDiffer(text);
  QVERIFY2(differ.isEmpty(), qPrintable(differ));
  QCOMPARE(describe(read), regions);
  QCOMPARE(int(read.features), features);
  QCOMPARE(int(read.skipped), skipped);
}

void GeoJsonPolygonsTest::namesRegions_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("name");
  // The preferred "name" is neither the first nor the last member, so a reader that went by
  // position in the text would pick "I" or 826 instead of "n".
  const QByteArray all = "{\"id\":\"I\",\"NAME_EN\":\"E\",\"ADMIN\":\"A\",\"NAME\":\"N\",\"name\":\"n\",\"iso\":826}";
  QTest::newRow("name first") << feature(all, polygon(square)) << "" << "n";
  QTest::newRow("NAME before ADMIN") << feature("{\"ADMIN\":\"A\",\"NAME\":\"N\"}", polygon(square)) << "" << "N";
  QTest::newRow("ADMIN before NAME_EN") << feature("{\"NAME_EN\":\"E\",\"ADMIN\":\"A\"}", polygon(square)) << "" << "A";
  // A number serves as a name in the form in which it is written.
  QTest::newRow("id property") << feature("{\"id\":7}", polygon(square)) << "" << "7";
  // The property "x" is not a name the reader looks for, so the id beside the properties is used.
  QTest::newRow("feature id member") << feature("{\"x\":1}", polygon(square), ",\"id\":\"F-1\"") << "" << "F-1";
  QTest::newRow("chosen property, a number") << feature(all, polygon(square)) << "iso" << "826";
  // A chosen property that a feature lacks is no error; the usual order of names applies to that
  // feature.
  QTest::newRow("chosen property missing: the default") << feature(all, polygon(square)) << "nope" << "n";
  // In the JSON the name contains an escaped quote and, further on, an escaped backslash followed
  // by another escaped quote. Taking either quote for the end of the string would make the
  // brackets and braces count as nesting.
  QTest::newRow("brackets and escaped quotes in a name")
      << feature("{\"name\":\"a \\\"[[[[[[[[[[[[[[[[[[[[[[[[{{{{{{{{{{{{{{{{\\\\\\\" b ]]]]]]]]]]]]]]]]]]]]}}}}}}\"}", polygon(square)) << ""
      << "a \"[[[[[[[[[[[[[[[[[[[[[[[[{{{{{{{{{{{{{{{{\\\" b ]]]]]]]]]]]]]]]]]]]]}}}}}}";
  QTest::newRow("empty and null names are missing")
      << feature("{\"name\":\"\",\"NAME\":null,\"ADMIN\":\"A\"}", polygon(square)) << "" << "A";
  // Both null and an empty object leave a feature without a name. The test looks at the last
  // region, the second of two, hence "feature 2".
  QTest::newRow("nothing: counted") << collection({feature("null", polygon(square)), feature("{}", polygon(square))}) << ""
                                    << "feature 2";
}

void GeoJsonPolygonsTest::namesRegions() {
  QFETCH(QByteArray, text);
  QFETCH(QString, chosen);
  QFETCH(QString, name);
  const GeoJsonPolygons read = parse(text, chosen.toStdString());
  QVERIFY2(read.ok(), qPrintable(read.error));
  const QString differ = readingsDiffer(text, chosen.toStdString());
  QVERIFY2(differ.isEmpty(), qPrintable(differ));
  QVERIFY(!read.regions.empty());
  QCOMPARE(QString::fromStdString(read.regions.back().name), name);
}

void GeoJsonPolygonsTest::keepsProperties() {
  // Values as written, spaces inside them kept, keys unescaped; the id as written too.
  const QByteArray text = feature("{\"name\":\"caf\\u00e9\",\"pop\":1.5e3,\"ok\":true,\"none\":null,\"tags\":{\"a\":[1, 2]}}",
                                  polygon(square), ",\"id\": 1.50 ");
  const GeoJsonPolygons read = parse(text);
  QVERIFY2(read.ok(), qPrintable(read.error));
  QVERIFY2(readingsDiffer(text).isEmpty(), qPrintable(readingsDiffer(text)));
  // No property is called "x", so the name falls back to "name", with its escape turned into the
  // letter it stands for.
  QCOMPARE(QString::fromStdString(parse(text, "x").regions.at(0).name), QString::fromUtf8("café"));
  // Without a usable property the id becomes the name. The blanks around it are dropped, but its
  // digits stay as written: "1.50", not "1.5".
  const GeoJsonPolygons byId = parse(feature("{\"k\\\"ey\":{ \"b\" : [ ] } }", polygon(square), ",\"id\": 1.50 "));
  QVERIFY2(byId.ok(), qPrintable(byId.error));
  QCOMPARE(byId.regions.at(0).name, std::string("1.50"));
  // A nested value is kept as raw text with its inner blanks, while the blank after its closing
  // brace is left out.
  QCOMPARE(byId.regions.at(0).properties, std::vector<FeatureProperty>({{"k\"ey", "{ \"b\" : [ ] }"}}));
  QStringList got;
  for (const FeatureProperty& p : read.regions.at(0).properties)
    got << QString::fromStdString(p.first) + "=" + QString::fromStdString(p.second);
  // Properties keep the order of the file. A null becomes an empty string, so the key survives
  // without a value.
  QCOMPARE(got, QStringList({QString::fromUtf8("name=café"), "pop=1.5e3", "ok=true", "none=", "tags={\"a\":[1, 2]}"}));
}

// Messages are compared whole, with lines and columns counted from 1. A position points at the
// smallest part at fault: a single coordinate, a position, a ring or the object around them.
void GeoJsonPolygonsTest::refusesBadInput_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("error");
  QTest::newRow("empty file") << QByteArray() << "test.geojson: the file holds no JSON value.";
  QTest::newRow("not JSON") << QByteArray("hello world") << "test.geojson: the text is not JSON: a bracket, brace, comma, colon or value is missing or out of place.";
  QTest::newRow("truncated") << QByteArray("{\"type\":\"Feature\",\n\"geometry\":{\"type\":") << "test.geojson: an array or object is not closed, so the text is not JSON.";
  QTest::newRow("text after the value") << polygon(square) + "\n  x" << "test.geojson, line 2, column 3: more text follows the JSON value, so the text is not JSON.";
  QTest::newRow("an array, not an object") << QByteArray("[1,2]") << "test.geojson, line 1, column 1: the JSON value is not an object, so it is not GeoJSON.";
  // The leading blank puts the object at column 2, which shows that the position is that of the
  // object and not of the start of the text.
  QTest::newRow("no type") << QByteArray(" {\"features\":[]}") << "test.geojson, line 1, column 2: the JSON object has no \"type\" member, so it is not GeoJSON.";
  QTest::newRow("unknown type") << QByteArray("{\"type\":\"Circle\"}") << "test.geojson, line 1, column 1: \"Circle\" is not a GeoJSON geometry type.";
  QTest::newRow("features not an array") << QByteArray("{\"type\":\"FeatureCollection\",\"features\":{}}")
                                         << "test.geojson, line 1, column 40: the \"features\" of the FeatureCollection are not an array.";
  // A bare polygon is accepted as the whole text but not as an element of a collection.
  QTest::newRow("element not a feature") << collection({polygon(square)}) << "test.geojson, line 1, column 41: an element of \"features\" is not a Feature.";
  // A missing geometry is refused, whereas a geometry of null, as in readsShapes, is only skipped.
  QTest::newRow("feature without geometry") << QByteArray("{\"type\":\"Feature\",\"properties\":{}}")
                                            << "test.geojson, line 1, column 1: a Feature has no \"geometry\" member.";
  QTest::newRow("properties a string") << feature("\"x\"", polygon(square)) << "test.geojson, line 1, column 32: a Feature's \"properties\" is neither an object nor null.";
  QTest::newRow("polygon without coordinates") << QByteArray("{\"type\":\"Polygon\"}") << "test.geojson, line 1, column 1: a \"Polygon\" has no \"coordinates\" member.";
  // A string is refused even if it holds digits. The builder's text ends its first line inside the
  // ring, so the column counts from the line break: the bracket is 1 and the string 2.
  QTest::newRow("coordinate a string") << polygon("[[0,0],[10,0],\n[\"10\",10],[0,0]]")
                                       << "test.geojson, line 2, column 2: a coordinate is not a number.";
  // The ring starts at 34 and its third position at 48; after the bracket, "10" and a comma, the
  // null stands at 52.
  QTest::newRow("coordinate null") << polygon("[[0,0],[10,0],[10,null],[0,0]]") << "test.geojson, line 1, column 52: a coordinate is not a number.";
  QTest::newRow("position a number") << polygon("[[0,0],[10,0],7,[0,0]]") << "test.geojson, line 1, column 48: a position is not an array of numbers.";
  QTest::newRow("position of one number") << polygon("[[0,0],[10,0],[7],[0,0]]") << "test.geojson, line 1, column 48: a position has fewer than two numbers.";
  // This ring is closed, so only its count is at fault; the next row has the four positions needed
  // and fails only because it is open.
  QTest::newRow("ring of three positions") << polygon("[[0,0],[10,0],[0,0]]")
                                           << "test.geojson, line 1, column 34: a ring has 3 positions, fewer than the four of the smallest closed ring.";
  QTest::newRow("ring not closed") << polygon("[[0,0],[10,0],[10,10],[0,10]]") << "test.geojson, line 1, column 34: a ring is not closed: its last position differs from its first.";
  // The position is that of the pair, column 48, and not of the latitude inside it.
  QTest::newRow("latitude beyond 90") << polygon("[[0,0],[10,0],[10,90.5],[0,0]]")
                                      << "test.geojson, line 1, column 48: the latitude 90.5 lies beyond 90 degrees north or south.";
  QTest::newRow("latitude beyond -90") << polygon("[[0,0],[10,-91],[10,10],[0,0]]") << "test.geojson, line 1, column 41: the latitude -91 lies beyond 90 degrees north or south.";
  // This fails as JSON before any coordinate is looked at, so the message carries no line or
  // column.
  QTest::newRow("malformed number") << polygon("[[0,0],[10,0],[10,1.2.3],[0,0]]") << "test.geojson: a number is malformed or too large, so the text is not JSON.";
  // Found by fuzzing: the feature is read by looking its members up, which a broken object among
  // the properties must not reach.
  QTest::newRow("broken object among the properties")
      << QByteArray("{\"type\":\"Feature\",\"properties\":{\"\":{1}}") << "test.geojson: an array or object is not closed, so the text is not JSON.";
  QTest::newRow("broken object after the geometry")
      << QByteArray("{\"type\":\"Feature\",\"geometry\":") + polygon(square) + ",\"properties\":{\"a\":{1}}}"
      << "test.geojson: the text is not JSON: a bracket, brace, comma, colon or value is missing or out of place.";
  // A member name is compared as written: an escape makes it another name.
  QTest::newRow("escaped coordinates name")
      << feature("{}", "{\"type\":\"Polygon\",\"coordin\\u0061tes\":[" + QByteArray(square) + "]}")
      << "test.geojson, line 1, column 46: a \"Polygon\" has no \"coordinates\" member.";
  QTest::newRow("escaped type name")
      << QByteArray("{\"t\\u0079pe\":\"Polygon\",\"coordinates\":[") + square + "]}"
      << "test.geojson, line 1, column 1: the JSON object has no \"type\" member, so it is not GeoJSON.";
  // The first feature takes 126 characters, columns 41 to 166, and a comma follows. The second
  // starts at 168, its geometry 55 characters later at 223, and the ring 33 after that, at 256.
  QTest::newRow("bad ring after good features")
      << collection({feature("{\"name\":\"a\"}", polygon(square)), feature("{\"name\":\"b\"}", polygon("[[0,0],[1,1]]"))})
      << "test.geojson, line 1, column 256: a ring has 2 positions, fewer than the four of the smallest closed ring.";
}

void GeoJsonPolygonsTest::refusesBadInput() {
  QFETCH(QByteArray, text);
  QFETCH(QString, error);
  const GeoJsonPolygons read = parse(text);
  QVERIFY2(!read.ok(), "the text was taken");
  QCOMPARE(read.error, error);
  // Nothing half-read.
  QVERIFY(read.regions.empty());
}

void GeoJsonPolygonsTest::refusesDeepNesting() {
  // The feature and its properties object add two levels to the arrays, so the text nests two
  // deeper than maxGeoJsonDepth; further down, three arrays fewer bring it one below.
  QByteArray deep = feature("{\"deep\":" + QByteArray(int(maxGeoJsonDepth), '[') + QByteArray(int(maxGeoJsonDepth), ']') + "}",
                            polygon(square));
  const GeoJsonPolygons read = parse(deep);
  QVERIFY2(read.error.contains(QStringLiteral("nests deeper than %1 levels").arg(maxGeoJsonDepth)), qPrintable(read.error));
  // Brackets inside strings do not nest.
  QVERIFY(parse(feature("{\"deep\":\"" + QByteArray(200, '[') + "\"}", polygon(square))).ok());
  // Just within the limit is read.
  deep = feature("{\"deep\":" + QByteArray(int(maxGeoJsonDepth) - 3, '[') + QByteArray(int(maxGeoJsonDepth) - 3, ']') + "}",
                 polygon(square));
  QVERIFY2(parse(deep).ok(), qPrintable(parse(deep).error));
}

void GeoJsonPolygonsTest::refusesMissingFile() {
  const GeoJsonPolygons read = readGeoJsonPolygons(QStringLiteral("/nonexistent/map.geojson"));
  QCOMPARE(read.error, QStringLiteral("/nonexistent/map.geojson: the file does not exist."));
  const GeoJsonFileResult map = readGeoJsonFile(QStringLiteral("/nonexistent/map.geojson"));
  QVERIFY(!map.map);
  // The map reader passes on the message of the polygon reader unchanged.
  QCOMPARE(map.error, read.error);
}

void GeoJsonPolygonsTest::numbersRepeatedNames() {
  QTemporaryDir dir;
  const QString path = dir.filePath("repeated.geojson");
  // The second feature already owns the name that the third would get first, so the third has to
  // move on to "a (3)". The point at the end makes no entity and shows up only in the summary.
  QVERIFY(polytest::writeAll(path, collection({feature("{\"name\":\"a\"}", polygon(square)), feature("{\"name\":\"a (2)\"}", polygon(square)),
                                               feature("{\"name\":\"a\"}", polygon(square)),
                                               feature("{\"name\":\"p\"}", "{\"type\":\"Point\",\"coordinates\":[1,2]}")})));
  const GeoJsonFileResult read = readGeoJsonFile(path);
  QVERIFY2(read.map, qPrintable(read.error));
  QStringList keys;
  for (const auto& entry : read.map->getGlEntities()) keys << QString::fromStdString(entry.first);
  // This is both the order of the file and the alphabetical order, so the check holds whichever of
  // the two the composite follows.
  QCOMPARE(keys, QStringList({"a", "a (2)", "a (3)"}));
  QCOMPARE(read.summary, QStringLiteral("3 regions; 1 feature of other geometries skipped"));
  delete read.map;
}

void GeoJsonPolygonsTest::worldCountries() {
  const GeoJsonPolygons read = readGeoJsonPolygons(QString::fromLatin1(worldCountriesResource));
  QVERIFY2(read.ok(), qPrintable(read.error));
  // The same resource is read again as raw bytes, because readingsDiffer works on text and not on
  // a path.
  const QByteArray text = polytest::readAll(QString::fromLatin1(worldCountriesResource));
  QVERIFY(!text.isEmpty());
  const QString differ = readingsDiffer(text);
  QVERIFY2(differ.isEmpty(), qPrintable(differ));
  // The counts belong to the data in the resource and have to be updated if that data changes.
  QCOMPARE(int(read.regions.size()), 241);
  QCOMPARE(int(read.skipped), 0);
  // Without this flag the check of the code would pass unnoticed if no region were called France.
  bool france = false;
  for (const GeoJsonRegion& r : read.regions) {
    QCOMPARE(int(r.properties.size()), 2);
    QCOMPARE(r.properties[1].first, std::string("iso_n3"));
    if (r.name == "France") {
      france = true;
      QCOMPARE(r.properties[1].second, std::string("250"));
    }
    // Regions from readGeoJsonPolygons are still in degrees, longitude first, and the rings stay
    // within the latitudes of the square web map.
    for (const Contour& c : r.contours)
      for (const Coord& p : c) QVERIFY(std::fabs(p[0]) <= 180.f && std::fabs(p[1]) <= 85.05f);
  }
  QVERIFY(france);
}

// Countries share their borders exactly and the rings are cut at the antimeridian: no point of
// a grid over the world lies in two of them, and points of known places lie in their country.
void GeoJsonPolygonsTest::noPointInTwoCountries() {
  const GeoJsonFileResult read = readGeoJsonFile(QString::fromLatin1(worldCountriesResource));
  QVERIFY2(read.map, qPrintable(read.error));
  std::vector<std::string> names;
  std::vector<IndexedPolygon> indexed;
  // names and indexed are filled in step, so a number returned by the index also finds the
  // country's name.
  for (const auto& entry : read.map->getGlEntities()) {
    auto* region = dynamic_cast<FeatureRegion*>(entry.second);
    QVERIFY(region);
    names.push_back(entry.first);
    // The entry holds a pointer to the region's own rings, so the map must stay alive while the
    // index is used and is deleted at the very end.
    indexed.push_back(IndexedPolygon{&region->getPolygonSides(), region->getBoundingBox(), matchesByParity(region)});
  }
  const PolygonIndex index(indexed);
  int inside = 0;
  std::vector<std::size_t> found;
  // Gives 340 by 720 samples, 244800 in all. The offset of 0.05 puts each at .05 or .55 of a
  // degree, away from borders that run along whole or half degrees, where the answer could go
  // either way.
  for (double lat = -84.95; lat < 85; lat += 0.5)
    for (double lon = -179.95; lon < 180; lon += 0.5) {
      // Longitude comes first and in degrees here, unlike csvPointToMercator, which takes latitude
      // first and in radians. The list is reused for each sample and must hold only that sample's
      // hits, or the check below would fail.
      index.containing(polyPointToMercator(float(lon), float(lat)), found);
      if (found.size() > 1)
        QFAIL(qPrintable(QStringLiteral("%1, %2 lies in %3 and %4").arg(lon).arg(lat).arg(QString::fromStdString(names[found[0]]),
                                                                                        QString::fromStdString(names[found[1]]))));
      inside += int(found.size());
    }
  // Land is about 29% of the Earth; the grid counts high latitudes as often as the equator.
  QVERIFY2(inside > 60000 && inside < 110000, qPrintable(QString::number(inside)));
  struct Place {
    float lon, lat;
    const char* country;
  } places[] = {{2.35f, 48.86f, "France"}, {28.4f, -29.5f, "Lesotho"}, {-0.13f, 51.5f, "United Kingdom"},
                {179.5f, 67.f, "Russia"},  {-179.5f, 67.f, "Russia"},   {178.4f, -18.1f, "Fiji"}};
  // Lesotho lies wholly inside South Africa, so a single hit there also proves South Africa's
  // hole. Russia is tried on both sides of the antimeridian, where its rings are cut.
  for (const Place& p : places) {
    const std::vector<std::size_t> in = index.containing(polyPointToMercator(p.lon, p.lat));
    QCOMPARE(in.size(), std::size_t(1));
    QCOMPARE(names[in[0]], std::string(p.country));
  }
  delete read.map;
}

// South Africa's boundary has Lesotho as a hole: written as GeoJSON it reads back with the same
// rings and holes, and a point in the hole is outside while one beside it is inside.
void GeoJsonPolygonsTest::boundaryWithHoles() {
  const QByteArray poly = polytest::readAll(polytest::shared("poly/south-africa.poly"));
  QVERIFY(!poly.isEmpty());
  const std::vector<NamedContours> regions = parsePolyText(poly.constData(), std::size_t(poly.size()));
  QCOMPARE(int(regions.size()), 1);
  // Makes sure that the fixture still has a hole; without one the rest of the test would prove
  // little.
  QVERIFY(regions[0].hasHoles());
  QTemporaryDir dir;
  const QString path = dir.filePath("south-africa.geojson");
  QVERIFY(polytest::writeAll(path, polyAsGeoJson(regions[0])));
  const GeoJsonPolygons read = readGeoJsonPolygons(path);
  QVERIFY2(read.ok(), qPrintable(read.error));
  QVERIFY2(readingsDiffer(polyAsGeoJson(regions[0])).isEmpty(), qPrintable(readingsDiffer(polyAsGeoJson(regions[0]))));
  QCOMPARE(int(read.regions.size()), 1);
  const GeoJsonRegion& r = read.regions[0];
  QCOMPARE(r.contours.size(), regions[0].contours.size());
  // Holes are matched ring by ring, which works because polyAsGeoJson writes the rings in their
  // original order and the reader keeps it.
  for (std::size_t i = 0; i < r.contours.size(); ++i) QCOMPARE(bool(r.holes[i]), regions[0].isHole(i));

  const GeoJsonFileResult map = readGeoJsonFile(path);
  QVERIFY2(map.map, qPrintable(map.error));
  // The key is the name that polyAsGeoJson puts into the properties.
  auto* region = dynamic_cast<FeatureRegion*>(map.map->findGlEntity("south africa"));
  QVERIFY(region && region->hasHoles());
  const std::vector<IndexedPolygon> indexed{{&region->getPolygonSides(), region->getBoundingBox(), matchesByParity(region)}};
  const PolygonIndex index(indexed);
  // Maseru lies inside the outer ring and also inside the hole, so it must count as outside;
  // Bloemfontein lies inside the outer ring alone.
  const Coord maseru = polyPointToMercator(28.3f, -29.4f), bloemfontein = polyPointToMercator(26.2f, -29.1f);
  QVERIFY(index.containing(maseru).empty());
  // Asks the same polygons without the index, so that both ways of searching have to treat the
  // hole alike.
  QVERIFY(polygonsContainingPlain(indexed, maseru).empty());
  QCOMPARE(index.containing(bloemfontein).size(), std::size_t(1));
  delete map.map;
}

QTEST_GUILESS_MAIN(GeoJsonPolygonsTest)
#include "GeoJsonPolygonsTest.moc"
