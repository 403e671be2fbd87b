/*
 * Reads a GeoJSON FeatureCollection into a graph: Points become nodes, lines become edges and
 * feature properties become graph properties. GeoJsonReader has simdjson check the whole text,
 * then reads it once with the on-demand parser, gathering points, lines and columns of value
 * texts. build() makes the graph afterwards, because a line may name a point further on and a
 * column's type depends on all its values. Values carry a running number that leads through
 * cellOffsets back to their place in the text. fail() keeps the first problem, while a lack of
 * memory is thrown as far as readGeoJson().
 */
#include "orvel/app/io/GeoJsonImport.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <simdjson.h>

#include "orvel/app/io/PropertyColumn.h"
#include "orvel/app/io/fileMessages.h"
#include "orvel/app/io/jsonNumber.h"
#include "orvel/app/io/propertyTypes.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"

namespace orv {

namespace {

using detail::fileMessage;
namespace od = simdjson::ondemand;

QString tooLarge() {
  return QString("the file is larger than %1 GiB, the most a GeoJSON graph may be").arg(maxGeoJsonBytes >> 30);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// simdjson's raw tokens may run on over the white space before the next token, so "7 " has to
// become "7" before it serves as a key or a value.
std::string_view trimmedToken(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

QString text(std::string_view s) { return QString::fromUtf8(s.data(), int(s.size())); }

// What a value of "properties" was, for the choice of its property's type.
enum Kinds : unsigned { NumberKind = 1, BoolKind = 2, StringKind = 4, JsonKind = 8 };

// One property while it is being gathered. kinds collects a bit for each sort of value seen, so
// numbers alone leave 1, while numbers and booleans together leave 3, which fits neither type and
// makes the property a string.
struct Column {
  detail::PropertyColumn values;
  unsigned kinds = 0;
  std::string declaredType;  // from "orvel:properties"; empty when not listed
};

// A value of the feature being read, kept until its geometry tells whether it is a node or an
// edge.
struct PendingValue {
  std::string name;
  std::string text;
  // Exactly one of the Kinds bits, to be merged into the column's kinds.
  unsigned kind;
  // Byte offset of the value in the text, for the line and column of a message.
  std::size_t offset;
};

// A line feature: its ends, by id where it names them, and its first and last positions.
struct Line {
  std::string source, target;  // id keys; empty when the feature does not name that end
  // Used to find the points at the ends when the feature does not name them. For a line of several
  // pieces these are the start of the first piece and the end of the last.
  std::pair<double, double> first, last;
  std::size_t offset;
};

// Ids of features as keys: a whole number by its value, another number by its text, a string by
// its text, numbers and strings told apart.
std::string idKey(od::value& v, bool& ok) {
  // Two results have to be told apart: ok false means the value could not be read, while ok true
  // with an empty key means that the feature simply has no id.
  ok = true;
  od::json_type t;
  if (v.type().get(t)) return ok = false, std::string();
  if (t == od::json_type::string) {
    std::string_view s;
    if (v.get_string().get(s)) return ok = false, std::string();
    // The leading letter keeps the string "7" (key "s7") apart from the number 7 (key "n7"). It
    // also makes the key of an empty string differ from no id at all.
    return "s" + std::string(s);
  }
  if (t == od::json_type::number) {
    const std::string_view s = v.raw_json_token();
    double d;
    if (JsonNumberReader().read(v, d)) return ok = false, std::string();
    // A number is the same id however it is written (7, 7.0, 7e0), as long as a double holds it.
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) return "n" + std::to_string(static_cast<long long>(d));
    // Fractions and whole numbers from 2^53 up come here. Beyond that size neighbouring whole
    // numbers can share one double, so going by value could merge two ids; the digits as written
    // keep them apart.
    return "n" + std::string(trimmedToken(s));
  }
  return std::string();  // null or another kind: no id
}

// Reads one text and is then spent: the members gather the state of a single read(). It does not
// own the bytes it is given, which must stay in place until read() returns.
class GeoJsonReader {
 public:
  GeoJsonReader(const char* data, std::size_t size, const QString& fileName)
      : base(data), length(size), file(fileName) {}
  ImportResult read();

 private:
  // Returns false so that callers can write "return fail(...)". The first call wins: an outer
  // method may report again while the failure travels up, and the message closest to the cause
  // stays. Without an offset, line and column go out as 0.
  bool fail(const QString& problem, std::size_t offset = npos) {
    if (failure.isEmpty()) {
      unsigned line = 0, column = 0;
      if (offset != npos) place(offset, line, column);
      failure = fileMessage(file, problem, line, column);
      problemText = problem;
    }
    return false;
  }
  bool failJson(simdjson::error_code error, std::size_t offset = npos);
  // Works by comparing addresses, so base must point into the same buffer the parser reads. That
  // is why read() moves base to the padded copy before the on-demand reading starts.
  std::size_t offsetOf(const char* p) const {
    return p >= base && p <= base + length ? std::size_t(p - base) : npos;
  }
  std::size_t offsetOf(od::value& v) { return offsetOf(v.raw_json_token().data()); }
  // The JSON text of an array or object value.
  static bool rawJson(od::value& v, od::json_type t, std::string_view& s) {
    // simdjson's error codes are 0 on success, so the negations turn them round: true means that s
    // holds the text.
    if (t == od::json_type::array) {
      od::array a;
      return !v.get_array().get(a) && !a.raw_json().get(s);
    }
    od::object o;
    return !v.get_object().get(o) && !o.raw_json().get(s);
  }
  void place(std::size_t offset, unsigned& line, unsigned& column) const;
  // Finds where the JSON goes wrong: the string at fault for the errors of strings and of UTF-8,
  // else by touching every value of the text.
  void locateJsonError(simdjson::error_code error);
  void placeFailure(std::size_t offset);
  bool walk(od::value v, std::size_t depth);

  bool readRoot(od::document& doc);
  bool readDeclarations(od::value v);
  bool readFeature(od::value v);
  bool readGeometry(od::value v, std::string& type, std::vector<std::vector<std::pair<double, double>>>& lines,
                    std::size_t& at);
  bool readPosition(od::value v, std::pair<double, double>& p);
  bool readLineCoordinates(od::value v, std::vector<std::pair<double, double>>& line);
  bool readProperties(od::value v, std::vector<PendingValue>& out);
  bool build(ImportResult& result);
  Column& column(const std::string& name);

  static constexpr std::size_t npos = std::size_t(-1);

  // Points at the caller's bytes at first and at the padded copy later; the offsets are the same
  // in both.
  const char* base;
  std::size_t length;
  QString file;
  QString failure;
  QString problemText;  // the problem of failure, without its place
  // In order of first appearance, whether in a declaration or in a feature.
  std::vector<Column> columns;
  std::unordered_map<std::string, std::size_t> columnByName;
  std::vector<std::size_t> cellOffsets;  // the place of every value, by the number in its cell's line
  std::vector<std::pair<double, double>> points;  // (longitude, latitude) of each node
  // Points by id: small whole numbers (as the export numbers its features) in a table, other ids
  // in a map. The table grows only a little beyond the points read, so that a few bytes naming a
  // huge id cannot make it large.
  std::vector<unsigned> pointByNumber;
  std::unordered_map<std::string, unsigned> pointById;
  std::map<std::pair<double, double>, unsigned> pointAt;  // made when a line needs it
  void addPointId(const std::string& key, unsigned point);
  bool findPoint(const std::string& key, unsigned& point) const;
  std::vector<Line> lines;
  std::size_t skippedFeatures = 0;
  std::string rootType;
  bool sawFeatures = false;
  JsonNumberReader numbers;
};

void GeoJsonReader::place(std::size_t offset, unsigned& line, unsigned& column) const {
  offset = std::min(offset, length);
  line = 1;
  std::size_t start = 0;
  for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(base + offset - p))));) {
    ++line;
    start = std::size_t(++p - base);
  }
  // Columns count characters: UTF-8 continuation bytes are not counted.
  column = 1;
  for (std::size_t i = start; i < offset; ++i)
    if ((static_cast<unsigned char>(base[i]) & 0xC0) != 0x80) ++column;
}

bool GeoJsonReader::failJson(simdjson::error_code error, std::size_t offset) {
  switch (error) {
    case simdjson::DEPTH_ERROR:
      return fail(QString("the JSON nests arrays and objects more than %1 levels deep").arg(maxGeoJsonDepth), offset);
    case simdjson::UTF8_ERROR: return fail("the text is not UTF-8", offset);
    // Thrown and not reported here, so that a lack of memory is not told as a fault of the file;
    // readGeoJson() turns it into its own sentence.
    case simdjson::MEMALLOC: throw std::bad_alloc();
    default: {
      QString why = simdjson::error_message(error);
      // The library's sentence goes inside brackets, where its final period would be out of place.
      if (why.endsWith('.')) why.chop(1);
      return fail("the text is not well-formed JSON (" + why + ")", offset);
    }
  }
}

// The offset of the first byte that does not start or continue a valid UTF-8 sequence (overlong
// forms, surrogates and code points beyond U+10FFFF included), or npos.
std::size_t firstBadUtf8(const unsigned char* s, std::size_t n) {
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    // Bounds of the second byte, which depend on the first. ED A0 80 would encode a surrogate:
    // after ED the second byte may go up to 9F, so A0 is refused and the offset of ED is returned.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    else return i;
    // The length is tested first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (i + len > n || s[i + 1] < lo || s[i + 1] > hi) return i;
    for (std::size_t k = 2; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return i;
    i += len;
  }
  return std::size_t(-1);
}

// The offset of the first control character inside a string, or of the quote opening a string
// that is never closed; npos when the strings are sound.
std::size_t firstBadString(const char* s, std::size_t n) {
  bool inside = false;
  std::size_t opened = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (!inside) {
      if (c == '"') inside = true, opened = i;
    } else if (c == '\\') {
      ++i;
    } else if (c == '"') {
      inside = false;
    } else if (c < 0x20) {
      return i;
    }
  }
  return inside ? opened : std::size_t(-1);
}

// Writes the message again with a place, from the problem fail() stored. It sets failure directly
// because fail() ignores calls after the first. An unknown offset leaves the message as it was.
void GeoJsonReader::placeFailure(std::size_t offset) {
  if (offset == npos) return;
  unsigned line, column;
  place(offset, line, column);
  failure = fileMessage(file, problemText, line, column);
}

// Runs after failJson() has set the message, and adds the line and column that the whole-text
// check does not give. Errors of encoding and of strings are found by scanning the bytes; for the
// others the text is parsed again on demand, up to the value that fails.
void GeoJsonReader::locateJsonError(simdjson::error_code error) {
  if (error == simdjson::UTF8_ERROR) return placeFailure(firstBadUtf8(reinterpret_cast<const unsigned char*>(base), length));
  if (error == simdjson::UNCLOSED_STRING || error == simdjson::UNESCAPED_CHARS)
    return placeFailure(firstBadString(base, length));
  simdjson::padded_string copy(base, length);
  od::parser parser;
  od::document doc;
  const simdjson::error_code e = parser.iterate(copy).get(doc);
  // When even the start of this second parse fails there is no location to ask for, and the
  // message stays without one.
  if (e) return;
  od::value root;
  const char* text = copy.data();
  auto located = [&](const char* p) { return p >= text && p <= text + length ? std::size_t(p - text) : npos; };
  // The walk below fails at the first bad value; its location is where the text goes wrong.
  const simdjson::error_code walked = doc.get_value().get(root);
  if (walked || !walk(root, 1)) {
    const char* at = nullptr;
    if (!doc.current_location().get(at)) placeFailure(located(at));
  }
}

// Reads every value below v and returns false at the first that cannot be read, leaving the
// document's position there for locateJsonError(). The on-demand parser checks a value when it is
// read, so scalars are read here though their results are dropped. The root counts as depth 1.
bool GeoJsonReader::walk(od::value v, std::size_t depth) {
  if (depth > maxGeoJsonDepth) return false;
  od::json_type t;
  if (v.type().get(t)) return false;
  switch (t) {
    case od::json_type::object: {
      od::object o;
      if (v.get_object().get(o)) return false;
      for (auto field : o) {
        od::value child;
        if (field.value().get(child) || !walk(child, depth + 1)) return false;
      }
      return true;
    }
    case od::json_type::array: {
      od::array a;
      if (v.get_array().get(a)) return false;
      for (auto element : a) {
        od::value child;
        if (element.get(child) || !walk(child, depth + 1)) return false;
      }
      return true;
    }
    case od::json_type::number: {
      double d;
      // read() gives an error code, 0 on success, hence the negation.
      return !numbers.read(v, d);
    }
    case od::json_type::string: {
      std::string_view s;
      return !v.get_string().get(s);
    }
    case od::json_type::boolean: {
      bool b;
      return !v.get_bool().get(b);
    }
    case od::json_type::null: {
      bool isNull = false;
      return !v.is_null().get(isNull) && isNull;
    }
  }
  return false;
}

// The number of an id key "n<digits>" of at most nine digits without a leading zero, or -1.
long smallNumber(const std::string& key) {
  // The limit of ten characters, the letter and nine digits, keeps the result at 999999999 or
  // less, which fits even a 32-bit long. "n7" gives 7, while "s7", "n-3" and "n1.5" give -1 and
  // are kept in the map. Refusing leading zeros means that two different keys cannot give the same
  // number.
  if (key.size() < 2 || key.size() > 10 || key[0] != 'n' || (key[1] == '0' && key.size() > 2)) return -1;
  long v = 0;
  for (std::size_t i = 1; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    v = v * 10 + (key[i] - '0');
  }
  return v;
}

// Marks a slot of pointByNumber whose number no point has taken.
constexpr unsigned noPoint = unsigned(-1);

// Expects the new point to be in points already, since the table's bound follows their number:
// with one point read, ids up to 1025 go into the table and 5000 goes into the map. A point that
// repeats an id does not replace the first, in the table or in the map. The map is asked too,
// because a number may have gone there while the table's bound was still lower.
void GeoJsonReader::addPointId(const std::string& key, unsigned point) {
  const long number = smallNumber(key);
  if (number >= 0 && std::size_t(number) <= points.size() + 1024 && (pointById.empty() || !pointById.count(key))) {
    if (std::size_t(number) >= pointByNumber.size()) pointByNumber.resize(std::size_t(number) + 1, noPoint);
    if (pointByNumber[std::size_t(number)] == noPoint) pointByNumber[std::size_t(number)] = point;
    return;
  }
  if (number >= 0 && std::size_t(number) < pointByNumber.size() && pointByNumber[std::size_t(number)] != noPoint) return;
  pointById.emplace(key, point);
}

// Looks in the table and then in the map, even for small numbers, since addPointId() puts a number
// into the map when it is too far ahead of the points read by then.
bool GeoJsonReader::findPoint(const std::string& key, unsigned& point) const {
  const long number = smallNumber(key);
  if (number >= 0 && std::size_t(number) < pointByNumber.size() && pointByNumber[std::size_t(number)] != noPoint) {
    point = pointByNumber[std::size_t(number)];
    return true;
  }
  auto it = pointById.find(key);
  if (it == pointById.end()) return false;
  point = it->second;
  return true;
}

// Finds the column of that name or appends an empty one. The reference holds until the next new
// column, which may move the vector's contents; columnByName stores indexes for the same reason.
Column& GeoJsonReader::column(const std::string& name) {
  auto [it, added] = columnByName.emplace(name, columns.size());
  if (added) {
    columns.emplace_back();
    columns.back().values.name = name;
  }
  return columns[it->second];
}

// Takes the members in whatever order they come and judges the type after the last one, because
// "type" may follow "features". Declarations may also come after the features, as build() is what
// applies them. Members with other names are passed over; the check in read() has already covered
// their syntax.
bool GeoJsonReader::readRoot(od::document& doc) {
  od::json_type t;
  if (doc.type().get(t)) return failJson(doc.type().error(), 0);
  if (t != od::json_type::object) {
    const char* kind = t == od::json_type::array ? "an array" : t == od::json_type::string ? "a string" : "a single value";
    return fail(QString("this is not GeoJSON: the file holds %1, not a FeatureCollection object").arg(kind), 0);
  }
  od::object root;
  if (doc.get_object().get(root)) return failJson(doc.get_object().error(), 0);
  for (auto field : root) {
    std::string_view key;
    if (field.unescaped_key().get(key)) return failJson(field.error());
    od::value v;
    if (field.value().get(v)) return failJson(field.error());
    if (key == "type") {
      std::string_view s;
      if (v.get_string().get(s)) return fail("this is not GeoJSON: its \"type\" is not a text", offsetOf(v));
      rootType = std::string(s);
    } else if (key == "features") {
      const std::size_t at = offsetOf(v);
      od::array features;
      if (v.get_array().get(features)) return fail("the \"features\" of the collection are not an array", at);
      sawFeatures = true;
      for (auto element : features) {
        od::value feature;
        if (element.get(feature)) return failJson(element.error());
        if (!readFeature(feature)) return false;
      }
    } else if (key == "orvel:properties") {
      if (!readDeclarations(v)) return false;
    }
  }
  if (rootType != "FeatureCollection") {
    // The cases below tell apart valid GeoJSON of another form from files that are not GeoJSON, so
    // the user learns which it is.
    if (rootType == "Feature")
      return fail("the file holds a single Feature; a graph is read from a FeatureCollection of Points and lines", 0);
    static const char* const geometries[] = {"Point", "MultiPoint", "LineString", "MultiLineString", "Polygon",
                                             "MultiPolygon", "GeometryCollection"};
    if (std::find(std::begin(geometries), std::end(geometries), rootType) != std::end(geometries))
      return fail(QString("the file holds a bare %1 geometry; a graph is read from a FeatureCollection of Points and "
                          "lines")
                      .arg(text(rootType)),
                  0);
    if (rootType.empty()) return fail("this is not GeoJSON: the object has no \"type\" naming it a FeatureCollection", 0);
    return fail(QString("this is not GeoJSON: its type is %1, not \"FeatureCollection\"").arg(detail::quoted(rootType)), 0);
  }
  if (!sawFeatures) return fail("the FeatureCollection has no \"features\" array", 0);
  return true;
}

bool GeoJsonReader::readDeclarations(od::value v) {
  od::array list;
  if (v.get_array().get(list)) return fail("\"orvel:properties\" is not an array", offsetOf(v));
  for (auto element : list) {
    od::value entry;
    if (element.get(entry)) return failJson(element.error());
    const std::size_t at = offsetOf(entry);
    od::object o;
    if (entry.get_object().get(o)) return fail("an entry of \"orvel:properties\" is not an object", at);
    std::string name, type;
    // Index 0 is the node default and 1 the edge default; the comparison with "edgeDefault" below
    // gives the index.
    detail::TextDefault defaults[2];
    for (auto field : o) {
      std::string_view key;
      od::value value;
      if (field.unescaped_key().get(key) || field.value().get(value)) return failJson(field.error());
      const std::size_t valueAt = offsetOf(value);
      if (key == "name" || key == "type") {
        std::string_view s;
        if (value.get_string().get(s)) return fail(QString("the %1 of a property is not a text").arg(text(key)), valueAt);
        (key == "name" ? name : type) = std::string(s);
      } else if (key == "nodeDefault" || key == "edgeDefault") {
        // A default reads as a value would.
        od::json_type t;
        if (value.type().get(t)) return failJson(value.type().error(), valueAt);
        // A null default counts as not given, so present stays false.
        if (t == od::json_type::null) continue;
        detail::TextDefault& d = defaults[key == "edgeDefault"];
        d.present = true;
        cellOffsets.push_back(valueAt);
        // Taken after the push, so the numbers start from 1 and 0 is left to mean no place.
        // build() subtracts 1 to get back to the offset.
        d.line = unsigned(cellOffsets.size());
        if (t == od::json_type::string) {
          std::string_view s;
          if (value.get_string().get(s)) return failJson(value.get_string().error(), valueAt);
          d.text = std::string(s);
        } else if (t == od::json_type::array || t == od::json_type::object) {
          std::string_view s;
          if (!rawJson(value, t, s)) return failJson(simdjson::TAPE_ERROR, valueAt);
          // Arrays keep their JSON text here; build() turns [1, 2, 3] into the property's own form
          // once the types are settled.
          d.text = std::string(trimmedToken(s));
        } else {
          if (t == od::json_type::number) {
            double x;
            // The number is read to make sure that it is valid, but its text is what is kept, so
            // no digit is lost on the way through a double.
            if (const simdjson::error_code e = numbers.read(value, x)) return failJson(e, valueAt);
          }
          d.text = std::string(trimmedToken(value.raw_json_token()));
        }
      }
    }
    if (name.empty()) return fail("an entry of \"orvel:properties\" has no name", at);
    if (!isPropertyTypename(type))
      return fail(QString("the property %1 has the type %2, which a graph cannot hold").arg(detail::quoted(name), detail::quoted(type)), at);
    // Shares the column with values of that name read before or after. A second entry of the same
    // name replaces the type and the defaults of the first.
    Column& c = column(name);
    c.declaredType = type;
    c.values.nodeDefault = defaults[0];
    c.values.edgeDefault = defaults[1];
  }
  return true;
}

// Gives (longitude, latitude), in GeoJSON's order. Further coordinates, such as a height, must be
// numbers too but are dropped.
bool GeoJsonReader::readPosition(od::value v, std::pair<double, double>& p) {
  const std::size_t at = offsetOf(v);
  od::array a;
  if (v.get_array().get(a)) return fail("a position is not an array of numbers", at);
  double xy[2] = {0, 0};
  std::size_t n = 0;
  for (auto element : a) {
    od::value c;
    if (element.get(c)) return failJson(element.error());
    const std::size_t cAt = offsetOf(c);
    double d;
    if (numbers.read(c, d)) return fail("a coordinate is not a number", cAt);
    // n goes on counting past 2, so the bound here keeps a third coordinate from being written
    // beyond the array.
    if (n < 2) xy[n] = d;
    ++n;
  }
  if (n < 2) return fail("a position has fewer than two coordinates", at);
  if (!(std::fabs(xy[1]) <= 90)) return fail(QString("the latitude %1 is beyond 90 degrees north or south").arg(xy[1]), at);
  if (!(std::fabs(xy[0]) <= 180))
    return fail(QString("the longitude %1 is beyond 180 degrees east or west").arg(xy[0]), at);
  p = {xy[0], xy[1]};
  return true;
}

// Appends to line, which the caller must pass empty: the check for two positions looks at its
// whole size.
bool GeoJsonReader::readLineCoordinates(od::value v, std::vector<std::pair<double, double>>& line) {
  const std::size_t at = offsetOf(v);
  od::array a;
  if (v.get_array().get(a)) return fail("the coordinates of a line are not an array of positions", at);
  for (auto element : a) {
    od::value position;
    if (element.get(position)) return failJson(element.error());
    std::pair<double, double> p;
    if (!readPosition(position, p)) return false;
    line.push_back(p);
  }
  if (line.size() < 2) return fail("a line has fewer than two positions", at);
  return true;
}

// Fills pieces with the positions of a Point (one piece of one position), a LineString (one piece)
// or a MultiLineString (a piece per line). Other geometries and null succeed with pieces left
// empty, and readFeature() counts them as skipped. The offset at is set before anything can fail,
// since the caller keeps it for messages about the line.
bool GeoJsonReader::readGeometry(od::value v, std::string& type,
                                 std::vector<std::vector<std::pair<double, double>>>& pieces, std::size_t& at) {
  at = offsetOf(v);
  od::json_type t;
  if (v.type().get(t)) return failJson(v.type().error(), at);
  if (t == od::json_type::null) return true;
  od::object o;
  if (v.get_object().get(o)) return fail("a geometry is not an object", at);
  // The members may come in any order: the type decides how the coordinates read.
  od::value member;
  std::string_view s;
  // The unordered search also finds a member that lies before the current position, so
  // "coordinates" may come ahead of "type".
  if (o.find_field_unordered("type").get(member) || member.get_string().get(s))
    return fail("a geometry has no \"type\" naming it", at);
  type = std::string(s);
  const bool point = type == "Point", line = type == "LineString", multi = type == "MultiLineString";
  if (!point && !line && !multi) return true;
  od::value coordinates;
  if (o.find_field_unordered("coordinates").get(coordinates))
    return fail(QString("the %1 has no coordinates").arg(text(type)), at);
  if (point) {
    pieces.push_back({});
    pieces.back().emplace_back();
    return readPosition(coordinates, pieces.back().back());
  }
  if (line) {
    pieces.emplace_back();
    return readLineCoordinates(coordinates, pieces.back());
  }
  od::array a;
  if (coordinates.get_array().get(a)) return fail("the coordinates of a MultiLineString are not an array of lines", at);
  for (auto element : a) {
    od::value piece;
    if (element.get(piece)) return failJson(element.error());
    pieces.emplace_back();
    if (!readLineCoordinates(piece, pieces.back())) return false;
  }
  return true;
}

// Gathers the values as text with their kind. No column is touched yet, since it is still open
// whether the feature is a node, an edge or one to be skipped.
bool GeoJsonReader::readProperties(od::value v, std::vector<PendingValue>& out) {
  const std::size_t at = offsetOf(v);
  od::json_type t;
  if (v.type().get(t)) return failJson(v.type().error(), at);
  if (t == od::json_type::null) return true;
  od::object o;
  if (v.get_object().get(o)) return fail("the \"properties\" of a feature are not an object", at);
  for (auto field : o) {
    std::string_view key;
    od::value value;
    if (field.unescaped_key().get(key) || field.value().get(value)) return failJson(field.error());
    const std::size_t valueAt = offsetOf(value);
    if (value.type().get(t)) return failJson(value.type().error(), valueAt);
    PendingValue p{std::string(key), std::string(), 0, valueAt};
    std::string_view s;
    switch (t) {
      // Goes on with the next field of the loop, so a null adds no value and the element keeps the
      // property's default.
      case od::json_type::null: continue;
      case od::json_type::string:
        if (value.get_string().get(s)) return failJson(value.get_string().error(), valueAt);
        p.kind = StringKind;
        break;
      case od::json_type::number: {
        double d;
        if (const simdjson::error_code e = numbers.read(value, d)) return failJson(e, valueAt);
        // The number's own text is kept and not d, so that a long id such as 12345678901234567890
        // stays exact if the column turns out to be a string.
        s = trimmedToken(value.raw_json_token());
        p.kind = NumberKind;
        break;
      }
      case od::json_type::boolean: {
        bool b;
        if (value.get_bool().get(b)) return failJson(value.get_bool().error(), valueAt);
        s = b ? "true" : "false";
        p.kind = BoolKind;
        break;
      }
      default:
        // Arrays and objects are kept as their JSON text. In a column without a declared type
        // their kind makes the property a string.
        if (!rawJson(value, t, s)) return failJson(simdjson::TAPE_ERROR, valueAt);
        s = trimmedToken(s);
        p.kind = JsonKind;
        break;
    }
    p.text = std::string(s);
    out.push_back(std::move(p));
  }
  return true;
}

// Reads one feature and adds a point or a line with its values. Everything goes into local
// variables first, because "properties" may come before "geometry", and until that is read it is
// not known whether the values belong to a node or to an edge.
bool GeoJsonReader::readFeature(od::value v) {
  const std::size_t at = offsetOf(v);
  od::object o;
  if (v.get_object().get(o)) return fail("a member of \"features\" is not an object", at);
  std::string type, id, source, target;
  bool hasType = false, hasGeometry = false;
  std::string geometryType;
  std::vector<std::vector<std::pair<double, double>>> pieces;
  std::size_t geometryAt = at;
  std::vector<PendingValue> values;
  for (auto field : o) {
    std::string_view key;
    od::value value;
    if (field.unescaped_key().get(key) || field.value().get(value)) return failJson(field.error());
    if (key == "type") {
      std::string_view s;
      if (value.get_string().get(s)) return fail("the \"type\" of a feature is not a text", offsetOf(value));
      type = std::string(s);
      hasType = true;
    } else if (key == "geometry") {
      hasGeometry = true;
      if (!readGeometry(value, geometryType, pieces, geometryAt)) return false;
    } else if (key == "properties") {
      if (!readProperties(value, values)) return false;
    } else if (key == "id" || key == "source" || key == "target") {
      bool ok;
      std::string k = idKey(value, ok);
      if (!ok) return failJson(simdjson::TAPE_ERROR, offsetOf(value));
      (key == "id" ? id : key == "source" ? source : target) = std::move(k);
    }
  }
  if (!hasType) return fail("a feature has no \"type\"", at);
  if (type != "Feature") return fail(QString("a member of \"features\" has the type %1, not \"Feature\"").arg(detail::quoted(type)), at);
  if (!hasGeometry) return fail("a feature has no \"geometry\" member", at);

  const bool point = geometryType == "Point";
  const bool line = geometryType == "LineString" || geometryType == "MultiLineString";
  // A MultiLineString with an empty list of lines has no ends and is skipped as well. Returning
  // here also keeps the values of a skipped feature from creating columns.
  if ((!point && !line) || (line && pieces.empty())) {
    ++skippedFeatures;
    return true;
  }
  unsigned element;
  if (point) {
    element = unsigned(points.size());
    const std::pair<double, double> p = pieces.front().front();
    // Pushed before its id is added, because addPointId() measures the id against the number of
    // points.
    points.push_back(p);
    if (!id.empty()) addPointId(id, element);
  } else {
    element = unsigned(lines.size());
    // Just the outer ends are kept. An edge that was cut at the 180th meridian has two pieces, and
    // the start of the first and the end of the last are the places of its two nodes. The
    // positions between them do not reach the graph.
    lines.push_back(Line{source, target, pieces.front().front(), pieces.back().back(), geometryAt});
  }
  for (PendingValue& p : values) {
    Column& c = column(p.name);
    c.kinds |= p.kind;
    cellOffsets.push_back(p.offset);
    detail::TextColumn& cells = point ? c.values.nodeValues : c.values.edgeValues;
    // The cell's line holds the running number of the value and not a line of the file, so a value
    // refused later is found through cellOffsets.
    cells.add(element, unsigned(cellOffsets.size()), 0, p.text.data(), p.text.size());
  }
  return true;
}

// Value texts of the export's forms turned into the property texts of their type: "#rrggbbaa"
// into "(r,g,b,a)", [x, y, z] into "(x,y,z)".
std::string propertyText(const std::string& type, const std::string& s) {
  if (type == "color" && (s.size() == 7 || s.size() == 9) && s[0] == '#') {
    // Alpha starts at 255, so a colour of six digits is opaque. "#ff800040" gives (255,128,0,64),
    // and "#ff8000" gives (255,128,0,255).
    int c[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
      const std::string byte = s.substr(i + 1, 2);
      if (!std::isxdigit(static_cast<unsigned char>(byte[0])) || !std::isxdigit(static_cast<unsigned char>(byte[1])))
        return s;
      c[i / 2] = std::stoi(byte, nullptr, 16);
    }
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," +
           std::to_string(c[3]) + ")";
  }
  // Brackets become parentheses and white space goes: "[1, 2, 3]" gives "(1,2,3)", and a list of
  // bends "[[0, 0, 0], [1, 2, 3]]" gives "((0,0,0),(1,2,3))". Texts such as "(nan,0,0)" do not
  // start with a bracket and pass as they are.
  if ((type == "size" || type == "layout") && !s.empty() && s[0] == '[') {
    std::string out;
    for (char ch : s)
      if (ch == '[') out += '(';
      else if (ch == ']') out += ')';
      else if (!std::isspace(static_cast<unsigned char>(ch))) out += ch;
    return out;
  }
  return s;
}

void convertTexts(const std::string& type, detail::TextColumn& column) {
  // The new texts may differ in length from the old ones, so a second column is filled and then
  // moved over the first. Element and line are carried along, which keeps the way back to the
  // value's place.
  detail::TextColumn converted;
  std::string t;
  for (const detail::TextCell& c : column.cells()) {
    column.textInto(c, t);
    const std::string s = propertyText(type, t);
    converted.add(c.element, c.line, c.column, s.data(), s.size());
  }
  column = std::move(converted);
}

bool GeoJsonReader::build(ImportResult& result) {
  // Types: as declared, else by the values.
  for (Column& c : columns) {
    // A declared type goes before what the values look like. Without one, a column of booleans
    // alone or of numbers alone gets that type, and a mixture, or any text, array or object, makes
    // it a string.
    if (!c.declaredType.empty()) c.values.type = c.declaredType;
    else if (c.kinds == BoolKind) c.values.type = "bool";
    else if (c.kinds == NumberKind) c.values.type = "double";
    else c.values.type = "string";
  }
  // The node coordinates' properties.
  auto coordinate = [&](std::initializer_list<const char*> names, const char* fallback) -> std::string {
    // The order of the names ranks them, as in the export. Only a double column is taken over; if
    // "latitude" exists with another type, the name becomes "latitude.geojson", or
    // "latitude.geojson2" if that is taken too.
    for (const char* wanted : names)
      for (const Column& c : columns)
        if (c.values.type == "double" && lower(c.values.name) == wanted) return c.values.name;
    std::string name = fallback;
    for (int i = 1; columnByName.count(name); ++i)
      name = std::string(fallback) + ".geojson" + (i > 1 ? std::to_string(i) : std::string());
    return name;
  };
  const std::string latitudeName = coordinate({"latitude", "lat"}, "latitude");
  const std::string longitudeName = coordinate({"longitude", "lon", "lng", "long"}, "longitude");

  auto graph = std::make_unique<Graph>();
  std::vector<node> nodes;
  graph->addNodes(unsigned(points.size()), &nodes);
  // nodes and edges run parallel to points and lines, because the cells name their element by its
  // index there. A line that is left out keeps its slot with a default edge, so the indexes after
  // it still fit.
  std::vector<edge> edges(lines.size());
  graph->reserveEdges(unsigned(lines.size()));
  std::size_t unmatched = 0, firstUnmatched = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    unsigned ends[2];
    bool found = true;
    for (int k = 0; k < 2; ++k) {
      const std::string& named = k == 0 ? l.source : l.target;
      // An end that is named must be found, and the import is refused otherwise. An end without a
      // name is looked up by its position, and if no point lies there the line is left out with a
      // warning.
      if (!named.empty()) {
        if (!findPoint(named, ends[k]))
          return fail(QString("the line names the point %1 as its %2, but no Point feature has that id")
                          .arg(detail::quoted(named.substr(1)), k == 0 ? "source" : "target"),
                      l.offset);
      } else {
        // Built at the first end that needs it, so files whose lines name their ends do not pay
        // for it. Where several points share a position, emplace keeps the first. The lookup needs
        // the very same coordinates, not merely close ones.
        if (pointAt.empty())
          for (unsigned p = 0; p < points.size(); ++p) pointAt.emplace(points[p], p);
        auto it = pointAt.find(k == 0 ? l.first : l.last);
        if (it == pointAt.end()) {
          found = false;
          break;
        }
        ends[k] = it->second;
      }
    }
    if (!found) {
      if (unmatched++ == 0) firstUnmatched = l.offset;
      continue;
    }
    edges[i] = graph->addEdge(nodes[ends[0]], nodes[ends[1]]);
  }
  // Swapping with an empty vector gives the memory back, which clear() would not do, before the
  // properties take theirs.
  std::vector<Line>().swap(lines);

  for (Column& c : columns) {
    const std::string& type = c.values.type;
    // These are the types whose exported form differs from the property's own text; the others are
    // read as they stand.
    if (type == "color" || type == "size" || type == "layout") {
      convertTexts(type, c.values.nodeValues);
      convertTexts(type, c.values.edgeValues);
      for (detail::TextDefault* d : {&c.values.nodeDefault, &c.values.edgeDefault})
        if (d->present) d->text = propertyText(type, d->text);
    }
    PropertyInterface* created = nullptr;
    detail::BadValue bad;
    if (!detail::fillProperty(*graph, c.values, nodes, edges, created, bad)) {
      // No property at all means that it could not be made; otherwise a value was refused, and bad
      // tells which.
      if (!created) return fail(QString("the property %1 cannot be created").arg(detail::quoted(c.values.name)), 0);
      const std::size_t offset = bad.line > 0 && bad.line <= cellOffsets.size() ? cellOffsets[bad.line - 1] : npos;
      return fail(QString("the %1 %2 of the property %3 is not %4")
                      .arg(bad.isDefault ? "default" : "value", detail::quoted(bad.text), detail::quoted(c.values.name),
                           detail::typeDescription(type, bad.edge)),
                  offset);
    }
  }
  // Done after the columns are filled, so where the file has a coordinate column of its own, the
  // geometry's position goes over the values read from it. points holds the longitude first, hence
  // second for the latitude.
  auto* latitude = graph->getLocalProperty<DoubleProperty>(latitudeName);
  auto* longitude = graph->getLocalProperty<DoubleProperty>(longitudeName);
  if (!latitude || !longitude) return fail("the node coordinates cannot be stored", 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    latitude->setNodeValue(nodes[i], points[i].second);
    longitude->setNodeValue(nodes[i], points[i].first);
  }
  if (skippedFeatures > 0)
    result.warnings << fileMessage(file, QString("%1 feature%2 neither a Point nor a line, and %3 skipped")
                                             .arg(skippedFeatures)
                                             .arg(skippedFeatures == 1 ? " is" : "s are")
                                             .arg(skippedFeatures == 1 ? "was" : "were"));
  if (unmatched > 0) {
    unsigned line, col;
    place(firstUnmatched, line, col);
    result.warnings << fileMessage(file, QString("%1 line%2 not start and end at Point features and %3 left out "
                                                 "(the first on line %4)")
                                             .arg(unmatched)
                                             .arg(unmatched == 1 ? " does" : "s do")
                                             .arg(unmatched == 1 ? "was" : "were")
                                             .arg(line));
  }
  result.graph = std::move(graph);
  return true;
}

ImportResult GeoJsonReader::read() {
  ImportResult result;
  // The one way out for failures: it drops the graph and makes sure that the error is not empty,
  // so a caller can tell failure by either.
  auto refuse = [&]() {
    result.graph.reset();
    result.error = failure.isEmpty() ? fileMessage(file, "the file cannot be read as GeoJSON") : failure;
    return std::move(result);
  };
  // The mark is not part of the JSON. Moving base past it also makes columns on the first line
  // count from the first real character.
  if (length >= 3 && std::memcmp(base, "\xEF\xBB\xBF", 3) == 0) {
    base += 3;
    length -= 3;
  }
  std::size_t first = 0;
  while (first < length && std::isspace(static_cast<unsigned char>(base[first]))) ++first;
  if (first == length) {
    fail("the file is empty");
    return refuse();
  }
  if (length > maxGeoJsonBytes) {
    fail(tooLarge());
    return refuse();
  }
  // simdjson reads a little beyond the end of the text, so the parsers work on a copy with spare
  // bytes behind it. The copy must live until build() is done, as the offsets for messages are
  // looked up in it.
  const simdjson::padded_string json(base, length);
  {
    // A whole check first: the reading below skips members it does not use without looking at
    // them closely, and it must not take a broken file for a good one.
    simdjson::dom::parser checker;
    simdjson::error_code e = checker.allocate(length, maxGeoJsonDepth);
    simdjson::dom::element ignored;
    if (!e) e = checker.parse(json).get(ignored);
    if (e) {
      if (e == simdjson::MEMALLOC) throw std::bad_alloc();
      // The message is set first and then given its place by locateJsonError(). Text nested too
      // deeply is named without a place.
      failJson(e);
      if (e != simdjson::DEPTH_ERROR) locateJsonError(e);
      return refuse();
    }
  }
  // The reading's offsets are into the padded copy.
  base = json.data();
  // Declared before the document, which uses the parser's buffers and must be gone before them.
  od::parser parser;
  od::document doc;
  simdjson::error_code e = parser.iterate(json).get(doc);
  if (e) {
    failJson(e, 0);
    return refuse();
  }
  // build() runs only when the whole collection was read, so a half-read file does not become a
  // graph.
  if (!readRoot(doc) || !build(result)) return refuse();
  return result;
}

ImportResult readGeoJson(const char* data, std::size_t size, const QString& fileName) {
  try {
    // The reader is a temporary: when memory runs out it is destroyed, with all it gathered,
    // before the handler below makes its message.
    return GeoJsonReader(data, size, fileName).read();
  } catch (const std::bad_alloc&) {
    ImportResult result;
    result.error = fileMessage(fileName, "the graph is too large for the memory available");
    return result;
  }
}

}  // namespace

ImportResult importGeoJsonData(const QByteArray& data, const QString& fileName) {
  return readGeoJson(data.constData(), std::size_t(data.size()), fileName);
}

ImportResult importGeoJson(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ImportResult result;
    result.error = fileMessage(path, "the file cannot be opened (" + f.errorString() + ")");
    return result;
  }
  // Tested before reading, so that a file beyond the limit is not loaded first. read() tests the
  // length again for data that comes from memory.
  if (std::size_t(f.size()) > maxGeoJsonBytes) {
    ImportResult result;
    result.error = fileMessage(path, tooLarge());
    return result;
  }
  const QByteArray data = f.readAll();
  // readAll() returns what it could get and reports no failure itself, so without this check a
  // file cut short by a read error would be parsed as if it were complete.
  if (f.error() != QFileDevice::NoError) {
    ImportResult result;
    result.error = fileMessage(path, "the file cannot be read (" + f.errorString() + ")");
    return result;
  }
  return importGeoJsonData(data, path);
}

}  // namespace orv
