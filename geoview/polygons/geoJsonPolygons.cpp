#include "geoview/polygons/geoJsonPolygons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <simdjson.h>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "geoview/polygons/polygonFileStatus.h"
#include "geoview/polygons/textScan.h"
#include "orvel/app/io/jsonNumber.h"

namespace orv {

namespace {

namespace od = simdjson::ondemand;
namespace dom = simdjson::dom;
using simdjson::error_code;

const char* const defaultNameKeys[] = {"name", "NAME", "ADMIN", "NAME_EN", "id"};

// The bits set in a 16-bit mask, without the library call a plain build makes of it.
inline std::size_t bitsSet(unsigned m) {
  m = m - ((m >> 1) & 0x5555u);
  m = (m & 0x3333u) + ((m >> 2) & 0x3333u);
  m = (m + (m >> 4)) & 0x0f0fu;
  return std::size_t((m + (m >> 8)) & 0x1fu);
}

QString quoted(std::string_view s) { return QStringLiteral("\"") + QString::fromUtf8(s.data(), int(s.size())) + QStringLiteral("\""); }

// What a parse error of the library means to the user.
QString syntaxProblem(error_code e) {
  switch (e) {
    case simdjson::EMPTY:
      return QStringLiteral("the file holds no JSON value");
    case simdjson::UNCLOSED_STRING:
      return QStringLiteral("a string is not closed, so the text is not JSON");
    case simdjson::UTF8_ERROR:
      return QStringLiteral("the text is not valid UTF-8, so it is not JSON");
    case simdjson::NUMBER_ERROR:
      return QStringLiteral("a number is malformed or too large, so the text is not JSON");
    case simdjson::DEPTH_ERROR:
      return QStringLiteral("the JSON nests deeper than %1 levels, the most this reader takes").arg(maxGeoJsonDepth);
    case simdjson::MEMALLOC:
      return QStringLiteral("there is not enough memory to read it");
    case simdjson::CAPACITY:
      return QStringLiteral("the file is larger than this reader takes");
    case simdjson::TAPE_ERROR:
      return QStringLiteral("the text is not JSON: a bracket, brace, comma, colon or value is missing or out of place");
    case simdjson::INCOMPLETE_ARRAY_OR_OBJECT:
      return QStringLiteral("an array or object is not closed, so the text is not JSON");
    default:
      return QStringLiteral("the text is not JSON (%1)").arg(QString::fromLatin1(simdjson::error_message(e)));
  }
}

// Names the region as the header tells and keeps it.
void addNamedRegion(GeoJsonPolygons& out, const std::string& nameProperty, GeoJsonRegion&& region, const std::string& id) {
  auto find = [&](const std::string& key) -> const std::string* {
    for (const FeatureProperty& p : region.properties)
      if (p.first == key) return p.second.empty() ? nullptr : &p.second;
    return nullptr;
  };
  const std::string* name = nameProperty.empty() ? nullptr : find(nameProperty);
  for (const char* key : defaultNameKeys) {
    if (name) break;
    name = find(key);
  }
  if (name) region.name = *name;
  else if (!id.empty()) region.name = id;
  else region.name = "feature " + std::to_string(out.features);
  out.regions.push_back(std::move(region));
}

// The text, known to be JSON, walked beside the checked tree: the tree has the values, the text
// their JSON as written (numbers and objects among the properties keep it) and the keys as
// written (a key with an escape, or one met twice, is left to the step-by-step reading, which
// compares keys as written and picks among repeated ones its own way).
class Source {
 public:
  Source(const char* text, std::size_t size) : p(text), end(text + size) {}
  bool unusualKeys = false;

  // The value at the cursor skipped; its JSON text.
  std::string_view value(bool checkKeys) {
    space();
    const char* start = p;
    if (p >= end) return {};
    if (*p == '"') {
      skipString();
    } else if (*p == '{' || *p == '[') {
      skipNested(checkKeys);
    } else {
      while (p < end && *p != ',' && *p != ']' && *p != '}' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') ++p;
    }
    return std::string_view(start, std::size_t(p - start));
  }
  // Into the object or array at the cursor.
  void enter() {
    space();
    if (p < end) ++p;
  }
  // The next member of the object entered: its key as written, the cursor on its value; false
  // past the object's end.
  bool member(std::string_view& key) {
    if (!next()) return false;
    const char* start = p + 1;
    skipString();
    key = std::string_view(start, std::size_t(std::max(p - 1, start) - start));
    if (key.find('\\') != std::string_view::npos) unusualKeys = true;
    space();
    if (p < end && *p == ':') ++p;
    space();
    return true;
  }
  // The next element of the array entered, the cursor on it; false past the array's end.
  bool element() { return next(); }

 private:
  void space() {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  }
  bool next() {
    space();
    if (p < end && *p == ',') {
      ++p;
      space();
    }
    if (p >= end) return false;
    if (*p == ']' || *p == '}') {
      ++p;
      return false;
    }
    return true;
  }
  void skipString() {
    for (++p; p < end;) {
      const char c = *p++;
      if (c == '\\') {
        if (p < end) ++p;
      } else if (c == '"') {
        return;
      }
    }
  }
  void skipNested(bool checkKeys) {
    std::size_t depth = 0;
    while (p < end) {
#if defined(__SSE2__)
      // Sixteen bytes at a time where no string starts and the value cannot end.
      if (end - p >= 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i folded = _mm_or_si128(b, _mm_set1_epi8(0x20));
        if (!_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_set1_epi8('"')))) {
          const std::size_t opens = bitsSet(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')))));
          const std::size_t closes = bitsSet(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, _mm_set1_epi8('}')))));
          if (depth > closes) {
            depth = depth + opens - closes;
            p += 16;
            continue;
          }
        }
      }
#endif
      const char c = *p;
      if (c == '"') {
        const char* start = p;
        skipString();
        if (checkKeys && std::memchr(start, '\\', std::size_t(p - start))) {
          const char* q = p;
          while (q < end && (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r')) ++q;
          if (q < end && *q == ':') unusualKeys = true;
        }
        continue;
      }
      ++p;
      if (c == '[' || c == '{') {
        ++depth;
      } else if ((c == ']' || c == '}') && --depth == 0) {
        return;
      }
    }
  }

  const char* p;
  const char* end;
};

// Reads a good text from the checked tree. On a fault it stops, keeps the problem (without its
// place) and gives false; so it does when the keys need the step-by-step reading (fault empty).
class TreeReader {
 public:
  TreeReader(const char* text, std::size_t size, const std::string& nameKey, GeoJsonPolygons& result)
      : source(text, size), nameProperty(nameKey), out(result) {}

  bool run(dom::element root);
  QString fault;

 private:
  bool refuse(const QString& problem) {
    fault = problem;
    return false;
  }
  bool position(dom::element v, Coord& p);
  bool ring(dom::element v, Contour& points);
  bool polygon(dom::element v, GeoJsonRegion& region);
  bool geometry(dom::object o, std::string_view type, GeoJsonRegion& region, bool& skipped);
  bool geometryValue(dom::element v, GeoJsonRegion& region, bool& skipped);
  bool properties(dom::element v, std::string_view text, std::vector<FeatureProperty>& into);
  static void valueText(dom::element v, std::string_view json, std::string& text);
  bool feature(dom::object o);
  bool typeOf(dom::object o, const char* what, std::string_view& type);
  // The members of the object at the cursor walked: the text of each of the named ones, the
  // others skipped; false (keys left to the step-by-step reading) when a name has an escape or
  // a named one repeats.
  template <std::size_t N>
  bool members(const std::array<const char*, N>& names, std::array<std::string_view, N>& texts);
  bool usualKeys(dom::object o, std::initializer_list<const char*> names);

  Source source;
  const std::string& nameProperty;
  GeoJsonPolygons& out;
};

template <std::size_t N>
bool TreeReader::members(const std::array<const char*, N>& names, std::array<std::string_view, N>& texts) {
  std::array<bool, N> seen{};
  source.enter();
  std::string_view key;
  while (source.member(key)) {
    std::size_t k = 0;
    while (k < N && key != names[k]) ++k;
    if (k < N) {
      if (seen[k]) source.unusualKeys = true;
      seen[k] = true;
      // Names inside the properties are not looked up: only the others are checked.
      texts[k] = source.value(key != "properties");
    } else {
      source.value(true);
    }
  }
  return !source.unusualKeys;
}

bool TreeReader::usualKeys(dom::object o, std::initializer_list<const char*> names) {
  // Objects the walk skips: a named key met twice.
  for (const char* name : names) {
    int n = 0;
    for (dom::key_value_pair field : o)
      if (field.key == name) ++n;
    if (n > 1) return false;
  }
  return !source.unusualKeys;
}

bool TreeReader::position(dom::element v, Coord& p) {
  dom::array a;
  if (v.get_array().get(a)) return refuse(QStringLiteral("a position is not an array of numbers"));
  double c[2] = {0, 0};
  std::size_t n = 0;
  for (dom::element x : a) {
    double d = 0;
    if (x.get_double().get(d)) return refuse(QStringLiteral("a coordinate is not a number"));
    if (n < 2) c[n] = d;
    ++n;
  }
  if (n < 2) return refuse(QStringLiteral("a position has fewer than two numbers"));
  if (!(std::fabs(c[1]) <= 90.0)) return refuse(QStringLiteral("the latitude %1 lies beyond 90 degrees north or south").arg(c[1]));
  p = Coord(float(c[0]), float(c[1]), 0.f);
  return true;
}

bool TreeReader::ring(dom::element v, Contour& points) {
  dom::array a;
  if (v.get_array().get(a)) return refuse(QStringLiteral("a ring is not an array of positions"));
  points.reserve(a.size());
  for (dom::element x : a) {
    Coord p;
    if (!position(x, p)) return false;
    points.push_back(p);
  }
  if (points.size() < 4)
    return refuse(QStringLiteral("a ring has %1 position%2, fewer than the four of the smallest closed ring")
                      .arg(points.size())
                      .arg(points.size() == 1 ? "" : "s"));
  if (points.front()[0] != points.back()[0] || points.front()[1] != points.back()[1])
    return refuse(QStringLiteral("a ring is not closed: its last position differs from its first"));
  return true;
}

bool TreeReader::polygon(dom::element v, GeoJsonRegion& region) {
  dom::array a;
  if (v.get_array().get(a)) return refuse(QStringLiteral("a polygon is not an array of rings"));
  bool outer = true;
  for (dom::element x : a) {
    Contour points;
    if (!ring(x, points)) return false;
    region.contours.push_back(std::move(points));
    region.holes.push_back(!outer);
    outer = false;
  }
  return true;
}

bool TreeReader::typeOf(dom::object o, const char* what, std::string_view& type) {
  dom::element t;
  if (o["type"].get(t)) return refuse(QStringLiteral("%1 has no \"type\" member, so it is not GeoJSON").arg(what));
  if (t.get_string().get(type)) return refuse(QStringLiteral("the \"type\" of %1 is not a string").arg(what));
  return true;
}

bool TreeReader::geometry(dom::object o, std::string_view type, GeoJsonRegion& region, bool& skipped) {
  const bool multi = type == "MultiPolygon";
  if (type == "Polygon" || multi) {
    dom::element c;
    if (o["coordinates"].get(c)) return refuse(QStringLiteral("a %1 has no \"coordinates\" member").arg(quoted(type)));
    if (!multi) {
      if (!polygon(c, region)) return false;
    } else {
      dom::array polygons;
      if (c.get_array().get(polygons)) return refuse(QStringLiteral("a MultiPolygon's coordinates are not an array of polygons"));
      for (dom::element p : polygons)
        if (!polygon(p, region)) return false;
    }
    skipped = region.contours.empty();
    return true;
  }
  if (type == "Point" || type == "MultiPoint" || type == "LineString" || type == "MultiLineString" ||
      type == "GeometryCollection") {
    skipped = true;
    return true;
  }
  return refuse(QStringLiteral("%1 is not a GeoJSON geometry type").arg(quoted(type)));
}

bool TreeReader::geometryValue(dom::element v, GeoJsonRegion& region, bool& skipped) {
  if (v.is_null()) {
    skipped = true;
    return true;
  }
  dom::object o;
  if (v.get_object().get(o)) return refuse(QStringLiteral("a Feature's \"geometry\" is neither an object nor null"));
  if (!usualKeys(o, {"type", "coordinates"})) return false;
  std::string_view type;
  if (!typeOf(o, "a geometry", type)) return false;
  return geometry(o, type, region, skipped);
}

void TreeReader::valueText(dom::element v, std::string_view json, std::string& text) {
  std::string_view s;
  if (v.get_string().get(s)) s = v.is_null() ? std::string_view() : json;
  text.assign(s.data(), s.size());
}

bool TreeReader::properties(dom::element v, std::string_view text, std::vector<FeatureProperty>& into) {
  if (v.is_null()) return true;
  dom::object o;
  if (v.get_object().get(o)) return refuse(QStringLiteral("a Feature's \"properties\" is neither an object nor null"));
  // The text of each value walked beside the tree's members, which keep the file's order.
  Source values(text.data(), text.size());
  values.enter();
  std::string_view key;
  for (dom::key_value_pair field : o) {
    FeatureProperty p;
    p.first.assign(field.key.data(), field.key.size());
    const std::string_view json = values.member(key) ? values.value(false) : std::string_view();
    valueText(field.value, json, p.second);
    into.push_back(std::move(p));
  }
  return true;
}

bool TreeReader::feature(dom::object o) {
  ++out.features;
  static const std::array<const char*, 4> names = {"type", "properties", "id", "geometry"};
  std::array<std::string_view, 4> texts;
  if (!members(names, texts)) return false;
  GeoJsonRegion region;
  dom::element v;
  if (!o["properties"].get(v) && !properties(v, texts[1], region.properties)) return false;
  std::string id;
  if (!o["id"].get(v)) valueText(v, texts[2], id);
  if (o["geometry"].get(v)) return refuse(QStringLiteral("a Feature has no \"geometry\" member"));
  bool skipped = false;
  if (!geometryValue(v, region, skipped)) return false;
  if (skipped) {
    ++out.skipped;
    return true;
  }
  addNamedRegion(out, nameProperty, std::move(region), id);
  return true;
}

bool TreeReader::run(dom::element value) {
  dom::object root;
  if (value.get_object().get(root)) return refuse(QStringLiteral("the JSON value is not an object, so it is not GeoJSON"));
  std::string_view type;
  if (!typeOf(root, "the JSON object", type)) return false;
  if (type == "FeatureCollection") {
    // A repeated "type" or "features" is left to the step-by-step reading before any feature
    // is read, since the list it reads may be another one.
    if (!usualKeys(root, {"type", "features"})) return false;
    // The root's members walked up to "features", whose elements are walked one by one.
    source.enter();
    std::string_view key;
    bool lists = false;
    while (source.member(key)) {
      if (key != "features") {
        source.value(true);
        continue;
      }
      lists = true;
      dom::element list;
      if (root["features"].get(list)) return refuse(QStringLiteral("the FeatureCollection has no \"features\" member"));
      dom::array features;
      if (list.get_array().get(features)) return refuse(QStringLiteral("the \"features\" of the FeatureCollection are not an array"));
      source.enter();
      for (dom::element f : features) {
        source.element();
        dom::object o;
        std::string_view featureType;
        if (f.get_object().get(o) || !typeOf(o, "an element of \"features\"", featureType) || featureType != "Feature") {
          if (source.unusualKeys) return false;
          return refuse(QStringLiteral("an element of \"features\" is not a Feature"));
        }
        if (!feature(o)) return false;
      }
      source.element();
    }
    if (source.unusualKeys) return false;
    if (!lists) return refuse(QStringLiteral("the FeatureCollection has no \"features\" member"));
    return true;
  }
  if (type == "Feature") return feature(root);
  static const std::array<const char*, 2> names = {"type", "coordinates"};
  std::array<std::string_view, 2> texts;
  if (!members(names, texts)) return false;
  ++out.features;
  GeoJsonRegion region;
  bool skipped = false;
  if (!geometry(root, type, region, skipped)) return false;
  if (skipped) ++out.skipped;
  else addNamedRegion(out, nameProperty, std::move(region), std::string());
  return true;
}

class Reader {
 public:
  Reader(const char* text, std::size_t length, const QString& file, const std::string& nameKey, GeoJsonPolygons& result)
      : base(text), size(length), fileName(file), nameProperty(nameKey), out(result) {}

  // Checks the text whole, then reads it from the checked tree; a fault found there is read
  // again step by step to find its place. stepwise: the step-by-step reading does it all.
  void run(simdjson::dom::parser& checker, simdjson::padded_string_view text, bool stepwise);

 private:
  void readStepwise(simdjson::padded_string_view text);
  void read(od::document& document);
  bool fail(const char* at, const QString& problem);
  bool syntax(error_code e, const char* at);
  static const char* tokenAt(od::value& v) { return v.raw_json_token().data(); }

  bool number(od::value& v, double& d);
  bool position(od::value v, Coord& p);
  bool ring(od::value v, Contour& points);
  bool polygon(od::value v, GeoJsonRegion& region);
  bool geometry(od::object o, const char* at, std::string_view type, GeoJsonRegion& region, bool& skipped);
  bool geometryValue(od::value v, GeoJsonRegion& region, bool& skipped);
  bool properties(od::value v, std::vector<FeatureProperty>& into);
  bool valueText(od::value& v, std::string& text);
  bool feature(od::object o, const char* at);
  bool checkNesting();
  bool typeOf(od::object& o, const char* at, const char* what, std::string& type);
  void addRegion(GeoJsonRegion&& region, const std::string& id) { addNamedRegion(out, nameProperty, std::move(region), id); }

  const char* base;
  std::size_t size;
  bool valueClosed = false;  // the nesting scan saw the JSON value end
  const QString& fileName;
  const std::string& nameProperty;
  GeoJsonPolygons& out;
  od::document* doc = nullptr;
  JsonNumberReader numbers;
};

bool Reader::fail(const char* at, const QString& problem) {
  if (!out.error.isEmpty()) return false;
  if (at && at >= base && at <= base + size) {
    const std::size_t offset = std::size_t(at - base);
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
      if (base[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    out.error = QStringLiteral("%1, line %2, column %3: %4.").arg(fileName).arg(line).arg(offset - lineStart + 1).arg(problem);
  } else {
    out.error = QStringLiteral("%1: %2.").arg(fileName, problem);
  }
  return false;
}

bool Reader::syntax(error_code e, const char* at) {
  // The library knows best where it stopped.
  const char* where = nullptr;
  if (doc && !doc->current_location().get(where) && where) at = where;
  return fail(at, syntaxProblem(e));
}

bool Reader::checkNesting() {
  // The parser takes any depth without bounds of its own: the text is measured first, strings
  // skipped. The same pass finds text after the value.
  std::size_t depth = 0, end = 0;
  bool inString = false, escaped = false;
  // One byte: false when the value has ended (end set) or nests too deep.
  auto step = [&](std::size_t i) {
    const char c = base[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxGeoJsonDepth) {
        fail(base + i, QStringLiteral("the JSON nests deeper than %1 levels, the most this reader takes").arg(maxGeoJsonDepth));
        return false;
      }
    } else if ((c == ']' || c == '}') && (depth == 0 || --depth == 0)) {
      end = i + 1;
      return false;
    }
    return true;
  };
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time outside strings: most of a GeoJSON text is digits and commas, and a
  // block without quotes that cannot reach the limit nor close the value only moves the depth.
  const __m128i quote = _mm_set1_epi8('"'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}'), lower = _mm_set1_epi8(0x20);
  while (i + 16 <= size) {
    if (!inString) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
      // "[" and "]" become "{" and "}" with bit 5 set; nothing else becomes either.
      const __m128i folded = _mm_or_si128(b, lower);
      const unsigned quotes = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, quote)));
      const std::size_t opens = bitsSet(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, open))));
      const std::size_t closes = bitsSet(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, close))));
      if (!quotes && depth + opens <= maxGeoJsonDepth && depth > closes) {
        depth = depth + opens - closes;
        i += 16;
        continue;
      }
    }
    const std::size_t blockEnd = i + 16;
    for (; i < blockEnd; ++i)
      if (!step(i)) goto scanned;
  }
#endif
  for (; i < size; ++i)
    if (!step(i)) break;
#if defined(__SSE2__)
scanned:
#endif
  if (!out.ok()) return false;
  valueClosed = end != 0;
  for (std::size_t k = end; end && k < size; ++k) {
    const char c = base[k];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    return fail(base + k, QStringLiteral("more text follows the JSON value, so the text is not JSON"));
  }
  return true;
}

bool Reader::number(od::value& v, double& d) {
  const char* at = tokenAt(v);
  const error_code e = numbers.read(v, d);
  if (e == simdjson::INCORRECT_TYPE) return fail(at, QStringLiteral("a coordinate is not a number"));
  if (e) return syntax(e, at);
  return true;
}

bool Reader::position(od::value v, Coord& p) {
  const char* at = tokenAt(v);
  od::array a;
  if (error_code e = v.get_array().get(a))
    return e == simdjson::INCORRECT_TYPE ? fail(at, QStringLiteral("a position is not an array of numbers")) : syntax(e, at);
  double c[2] = {0, 0};
  std::size_t n = 0;
  for (auto item : a) {
    od::value x;
    if (error_code e = item.get(x)) return syntax(e, at);
    double d = 0;
    if (!number(x, d)) return false;
    if (n < 2) c[n] = d;
    ++n;
  }
  if (n < 2) return fail(at, QStringLiteral("a position has fewer than two numbers"));
  if (!(std::fabs(c[1]) <= 90.0))
    return fail(at, QStringLiteral("the latitude %1 lies beyond 90 degrees north or south").arg(c[1]));
  p = Coord(float(c[0]), float(c[1]), 0.f);
  return true;
}

bool Reader::ring(od::value v, Contour& points) {
  const char* at = tokenAt(v);
  od::array a;
  if (error_code e = v.get_array().get(a))
    return e == simdjson::INCORRECT_TYPE ? fail(at, QStringLiteral("a ring is not an array of positions")) : syntax(e, at);
  for (auto item : a) {
    od::value x;
    if (error_code e = item.get(x)) return syntax(e, at);
    Coord p;
    if (!position(x, p)) return false;
    points.push_back(p);
  }
  if (points.size() < 4)
    return fail(at, QStringLiteral("a ring has %1 position%2, fewer than the four of the smallest closed ring")
                        .arg(points.size())
                        .arg(points.size() == 1 ? "" : "s"));
  if (points.front()[0] != points.back()[0] || points.front()[1] != points.back()[1])
    return fail(at, QStringLiteral("a ring is not closed: its last position differs from its first"));
  return true;
}

bool Reader::polygon(od::value v, GeoJsonRegion& region) {
  const char* at = tokenAt(v);
  od::array a;
  if (error_code e = v.get_array().get(a))
    return e == simdjson::INCORRECT_TYPE ? fail(at, QStringLiteral("a polygon is not an array of rings")) : syntax(e, at);
  bool outer = true;
  for (auto item : a) {
    od::value x;
    if (error_code e = item.get(x)) return syntax(e, at);
    Contour points;
    if (!ring(x, points)) return false;
    region.contours.push_back(std::move(points));
    region.holes.push_back(!outer);
    outer = false;
  }
  return true;
}

bool Reader::typeOf(od::object& o, const char* at, const char* what, std::string& type) {
  od::value t;
  const error_code e = o["type"].get(t);
  if (e == simdjson::NO_SUCH_FIELD) return fail(at, QStringLiteral("%1 has no \"type\" member, so it is not GeoJSON").arg(what));
  if (e) return syntax(e, at);
  const char* typeAt = tokenAt(t);
  std::string_view s;
  if (t.get_string().get(s)) return fail(typeAt, QStringLiteral("the \"type\" of %1 is not a string").arg(what));
  type.assign(s.data(), s.size());
  return true;
}

bool Reader::geometry(od::object o, const char* at, std::string_view type, GeoJsonRegion& region, bool& skipped) {
  const bool multi = type == "MultiPolygon";
  if (type == "Polygon" || multi) {
    od::value c;
    const error_code e = o["coordinates"].get(c);
    if (e == simdjson::NO_SUCH_FIELD) return fail(at, QStringLiteral("a %1 has no \"coordinates\" member").arg(quoted(type)));
    if (e) return syntax(e, at);
    if (!multi) {
      if (!polygon(c, region)) return false;
    } else {
      const char* listAt = tokenAt(c);
      od::array polygons;
      if (error_code pe = c.get_array().get(polygons))
        return pe == simdjson::INCORRECT_TYPE ? fail(listAt, QStringLiteral("a MultiPolygon's coordinates are not an array of polygons"))
                                              : syntax(pe, listAt);
      for (auto item : polygons) {
        od::value p;
        if (error_code ie = item.get(p)) return syntax(ie, listAt);
        if (!polygon(p, region)) return false;
      }
    }
    skipped = region.contours.empty();
    return true;
  }
  if (type == "Point" || type == "MultiPoint" || type == "LineString" || type == "MultiLineString" ||
      type == "GeometryCollection") {
    skipped = true;
    return true;
  }
  return fail(at, QStringLiteral("%1 is not a GeoJSON geometry type").arg(quoted(type)));
}

bool Reader::geometryValue(od::value v, GeoJsonRegion& region, bool& skipped) {
  const char* at = tokenAt(v);
  bool isNull = false;
  if (!v.is_null().get(isNull) && isNull) {
    skipped = true;
    return true;
  }
  od::object o;
  if (error_code e = v.get_object().get(o))
    return e == simdjson::INCORRECT_TYPE ? fail(at, QStringLiteral("a Feature's \"geometry\" is neither an object nor null"))
                                         : syntax(e, at);
  std::string type;
  if (!typeOf(o, at, "a geometry", type)) return false;
  return geometry(o, at, type, region, skipped);
}

bool Reader::valueText(od::value& v, std::string& text) {
  const char* at = tokenAt(v);
  od::json_type type;
  if (error_code e = v.type().get(type)) return syntax(e, at);
  std::string_view s;
  switch (type) {
    case od::json_type::string:
      if (error_code e = v.get_string().get(s)) return syntax(e, at);
      break;
    case od::json_type::null:
      break;
    case od::json_type::number:
    case od::json_type::boolean: {
      s = v.raw_json_token();
      while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
      break;
    }
    default:
      if (error_code e = simdjson::to_json_string(v).get(s)) return syntax(e, at);
  }
  text.assign(s.data(), s.size());
  return true;
}

bool Reader::properties(od::value v, std::vector<FeatureProperty>& into) {
  const char* at = tokenAt(v);
  bool isNull = false;
  if (!v.is_null().get(isNull) && isNull) return true;
  od::object o;
  if (error_code e = v.get_object().get(o))
    return e == simdjson::INCORRECT_TYPE ? fail(at, QStringLiteral("a Feature's \"properties\" is neither an object nor null"))
                                         : syntax(e, at);
  for (auto field : o) {
    std::string_view key;
    if (error_code e = field.unescaped_key().get(key)) return syntax(e, at);
    FeatureProperty p;
    p.first.assign(key.data(), key.size());
    od::value value;
    if (error_code e = field.value().get(value)) return syntax(e, at);
    if (!valueText(value, p.second)) return false;
    into.push_back(std::move(p));
  }
  return true;
}

bool Reader::feature(od::object o, const char* at) {
  ++out.features;
  GeoJsonRegion region;
  od::value v;
  error_code e = o["properties"].get(v);
  if (!e) {
    if (!properties(v, region.properties)) return false;
  } else if (e != simdjson::NO_SUCH_FIELD) {
    return syntax(e, at);
  }
  std::string id;
  e = o["id"].get(v);
  if (!e) {
    if (!valueText(v, id)) return false;
  } else if (e != simdjson::NO_SUCH_FIELD) {
    return syntax(e, at);
  }
  e = o["geometry"].get(v);
  if (e == simdjson::NO_SUCH_FIELD) return fail(at, QStringLiteral("a Feature has no \"geometry\" member"));
  if (e) return syntax(e, at);
  bool skipped = false;
  if (!geometryValue(v, region, skipped)) return false;
  if (skipped) {
    ++out.skipped;
    return true;
  }
  addRegion(std::move(region), id);
  return true;
}

void Reader::run(simdjson::dom::parser& checker, simdjson::padded_string_view text, bool stepwise) {
  // The step-by-step reading looks members up in objects it has not read through, which the
  // library allows only in a well-formed text: a broken object (say {1} among the properties)
  // would send it past its own checks. The whole text is checked first, into a tree that the
  // reading of a good file takes its values from; the place of a fault the check finds is not
  // known.
  simdjson::dom::element root;
  error_code e = checker.parse(reinterpret_cast<const uint8_t*>(text.data()), text.length(), false).get(root);
  // Faults of the first scan (the text's strings and characters) come before those of nesting.
  if (e == simdjson::EMPTY || e == simdjson::UNCLOSED_STRING || e == simdjson::UTF8_ERROR || e == simdjson::UNESCAPED_CHARS) {
    syntax(e, nullptr);
    return;
  }
  if (e) {
    // A text the check takes nests no deeper than the limit and ends with its value; the scan
    // of nesting only places the faults it finds.
    if (!checkNesting()) return;
    // An array or object still open at the end of the text is what a cut file shows.
    std::size_t first = 0;
    while (first < size && (base[first] == ' ' || base[first] == '\t' || base[first] == '\n' || base[first] == '\r')) ++first;
    if (e == simdjson::TAPE_ERROR && !valueClosed && first < size && (base[first] == '{' || base[first] == '['))
      e = simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
    syntax(e, nullptr);
    return;
  }
  QString fault;
  if (!stepwise) {
    TreeReader tree(base, size, nameProperty, out);
    if (tree.run(root)) return;
    fault = tree.fault;
  }
  // A fault, or keys the tree cannot tell apart as the step-by-step reading does: the text is
  // read again step by step (safe now that it is known to be JSON), which names the place.
  out.regions.clear();
  out.features = out.skipped = 0;
  readStepwise(text);
  if (out.ok() && !fault.isEmpty()) fail(nullptr, fault);
}

void Reader::readStepwise(simdjson::padded_string_view text) {
  od::parser parser;
  if (error_code e = parser.allocate(std::max<std::size_t>(size, 1), maxGeoJsonDepth)) {
    fail(nullptr, syntaxProblem(e));
    return;
  }
  od::document document;
  if (error_code e = parser.iterate(text).get(document)) {
    syntax(e, nullptr);
    return;
  }
  doc = &document;
  read(document);
  doc = nullptr;
}

void Reader::read(od::document& document) {
  const char* at = base;
  while (at < base + size && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')) ++at;
  od::object root;
  if (error_code e = document.get_object().get(root)) {
    if (e == simdjson::INCORRECT_TYPE) fail(at, QStringLiteral("the JSON value is not an object, so it is not GeoJSON"));
    else syntax(e, at);
    return;
  }
  std::string type;
  if (!typeOf(root, at, "the JSON object", type)) return;
  if (type == "FeatureCollection") {
    od::value list;
    const error_code e = root["features"].get(list);
    if (e == simdjson::NO_SUCH_FIELD) {
      fail(at, QStringLiteral("the FeatureCollection has no \"features\" member"));
      return;
    }
    if (e) {
      syntax(e, at);
      return;
    }
    const char* listAt = tokenAt(list);
    od::array features;
    if (list.get_array().get(features)) {
      fail(listAt, QStringLiteral("the \"features\" of the FeatureCollection are not an array"));
      return;
    }
    for (auto item : features) {
      od::value f;
      if (error_code ie = item.get(f)) {
        syntax(ie, listAt);
        return;
      }
      const char* featureAt = tokenAt(f);
      od::object o;
      std::string featureType;
      if (f.get_object().get(o) || !typeOf(o, featureAt, "an element of \"features\"", featureType) || featureType != "Feature") {
        fail(featureAt, QStringLiteral("an element of \"features\" is not a Feature"));
        return;
      }
      if (!feature(o, featureAt)) return;
    }
  } else if (type == "Feature") {
    feature(root, at);
  } else {
    ++out.features;
    GeoJsonRegion region;
    bool skipped = false;
    if (!geometry(root, at, type, region, skipped)) return;
    if (skipped) ++out.skipped;
    else addRegion(std::move(region), std::string());
  }
}

}  // namespace

namespace {

// The buffers of a large text are filled once each: on Linux, large pages spare most of the
// faults of touching them first (a fault per 4 KiB costs about as much as parsing the bytes).
// The lengths given are at most what was allocated: the parser's tree holds at least one word
// and its index one entry per byte of text, its string buffer at least a byte per byte.
void preferLargePages(const void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE)), begin = (std::uintptr_t(start) + page - 1) & ~(page - 1),
                       end = (std::uintptr_t(start) + bytes) & ~(page - 1);
  if (start && end > begin + (std::uintptr_t(2) << 20)) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)start;
  (void)bytes;
#endif
}

GeoJsonPolygons parse(const char* text, std::size_t size, const QString& fileName, const std::string& nameProperty, bool stepwise) {
  GeoJsonPolygons out;
  if (size > maxGeoJsonBytes) {
    out.error = QStringLiteral("%1: the file is larger than %2 MiB, the most this reader takes.").arg(fileName).arg(maxGeoJsonBytes >> 20);
    return out;
  }
  // The library reads a few bytes past the end: it parses a padded copy.
  std::unique_ptr<char[]> padded(new (std::nothrow) char[size + simdjson::SIMDJSON_PADDING]);
  simdjson::dom::parser checker;
  error_code e = padded ? checker.allocate(std::max<std::size_t>(size, 1), maxGeoJsonDepth) : simdjson::MEMALLOC;
  if (e) {
    out.error = QStringLiteral("%1: %2.").arg(fileName, syntaxProblem(e));
    return out;
  }
  preferLargePages(padded.get(), size);
  preferLargePages(checker.doc.tape.get(), size * sizeof(std::uint64_t));
  preferLargePages(checker.doc.string_buf.get(), size);
  preferLargePages(checker.implementation->structural_indexes.get(), size * sizeof(std::uint32_t));
  std::memcpy(padded.get(), text, size);
  std::memset(padded.get() + size, 0, simdjson::SIMDJSON_PADDING);
  Reader reader(padded.get(), size, fileName, nameProperty, out);
  reader.run(checker, simdjson::padded_string_view(padded.get(), size, size + simdjson::SIMDJSON_PADDING), stepwise);
  if (!out.ok()) {
    out.regions.clear();
    out.regions.shrink_to_fit();
  }
  return out;
}

}  // namespace

GeoJsonPolygons parseGeoJsonText(const char* text, std::size_t size, const QString& fileName, const std::string& nameProperty) {
  return parse(text, size, fileName, nameProperty, false);
}

GeoJsonPolygons detail::parseGeoJsonTextStepwise(const char* text, std::size_t size, const QString& fileName,
                                                 const std::string& nameProperty) {
  return parse(text, size, fileName, nameProperty, true);
}

GeoJsonPolygons readGeoJsonPolygons(const QString& path, const std::string& nameProperty) {
  detail::FileBytes bytes;
  if (!bytes.open(path)) {
    GeoJsonPolygons out;
    QString problem = polygonFileProblem(unopenedFileStatus(path));
    problem[0] = problem[0].toLower();
    out.error = QStringLiteral("%1: %2").arg(path, problem);
    return out;
  }
  return parseGeoJsonText(bytes.data(), bytes.size(), path, nameProperty);
}

}  // namespace orv
