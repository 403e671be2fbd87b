#include "geoview/polygons/geoJsonPolygons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <simdjson.h>

#include "geoview/polygons/polygonFileStatus.h"
#include "geoview/polygons/textScan.h"

namespace orv {

namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

const char* const defaultNameKeys[] = {"name", "NAME", "ADMIN", "NAME_EN", "id"};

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

class Reader {
 public:
  Reader(const char* text, std::size_t length, const QString& file, const std::string& nameKey, GeoJsonPolygons& result)
      : base(text), size(length), fileName(file), nameProperty(nameKey), out(result) {}

  void run(od::parser& parser, const simdjson::padded_string& text);

 private:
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
  void addRegion(GeoJsonRegion&& region, const std::string& id);

  const char* base;
  std::size_t size;
  bool valueClosed = false;  // the nesting scan saw the JSON value end
  const QString& fileName;
  const std::string& nameProperty;
  GeoJsonPolygons& out;
  od::document* doc = nullptr;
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
      const std::size_t opens = std::size_t(__builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, open)))));
      const std::size_t closes = std::size_t(__builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, close)))));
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
  const error_code e = v.get_double().get(d);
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

void Reader::addRegion(GeoJsonRegion&& region, const std::string& id) {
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

void Reader::run(od::parser& parser, const simdjson::padded_string& text) {
  od::document document;
  if (error_code e = parser.iterate(text).get(document)) {
    syntax(e, nullptr);
    return;
  }
  doc = &document;
  if (!checkNesting()) return;
  {
    // The reading below looks members up in objects it has not read through, which the library
    // allows only in a well-formed text: a broken object (say {1} among the properties) would
    // send it past its own checks. The whole text is checked first; the place of a fault the
    // check finds is not known, the reading's own faults keep theirs.
    simdjson::dom::parser checker;
    simdjson::dom::element ignored;
    error_code e = checker.allocate(std::max<std::size_t>(size, 1), maxGeoJsonDepth);
    if (!e) e = checker.parse(text).get(ignored);
    if (e) {
      // An array or object still open at the end of the text is what a cut file shows.
      std::size_t first = 0;
      while (first < size && (base[first] == ' ' || base[first] == '\t' || base[first] == '\n' || base[first] == '\r')) ++first;
      if (e == simdjson::TAPE_ERROR && !valueClosed && first < size && (base[first] == '{' || base[first] == '['))
        e = simdjson::INCOMPLETE_ARRAY_OR_OBJECT;
      doc = nullptr;
      syntax(e, nullptr);
      return;
    }
  }
  doc = &document;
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

GeoJsonPolygons parseGeoJsonText(const char* text, std::size_t size, const QString& fileName, const std::string& nameProperty) {
  GeoJsonPolygons out;
  if (size > maxGeoJsonBytes) {
    out.error = QStringLiteral("%1: the file is larger than %2 MiB, the most this reader takes.").arg(fileName).arg(maxGeoJsonBytes >> 20);
    return out;
  }
  // The library reads a few bytes past the end: it parses a padded copy.
  simdjson::padded_string padded(text, size);
  if (size && !padded.data()) {
    out.error = QStringLiteral("%1: there is not enough memory to read it.").arg(fileName);
    return out;
  }
  od::parser parser;
  Reader reader(padded.data(), size, fileName, nameProperty, out);
  if (error_code e = parser.allocate(std::max<std::size_t>(size, 1), maxGeoJsonDepth)) {
    out.error = QStringLiteral("%1: %2.").arg(fileName, syntaxProblem(e));
    return out;
  }
  reader.run(parser, padded);
  if (!out.ok()) {
    out.regions.clear();
    out.regions.shrink_to_fit();
  }
  return out;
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
