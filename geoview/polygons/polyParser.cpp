#include "geoview/polygons/polyParser.h"

#include <map>
#include <utility>

#include "geoview/polygons/textScan.h"

namespace orv {

namespace {

enum class LineKind { Ignored, RingHeader, HoleHeader, Point, Name };

inline bool isSeparator(char c) { return c == ' ' || c == '\t'; }

// The usual piece of a point line, a number read in place: the end of the piece that starts at p
// (its separator, or e), with number telling whether it is a number as parseFloat reads it and v
// its value. Null when the piece is not that simple (a blank other than the terminator before
// the number, say): the caller then reads it the plain way.
inline const char* numberPiece(const char* p, const char* e, float& v, bool& number) {
  const char* s = *p == '+' ? p + 1 : p;
  const char* body = s < e && *s == '-' ? s + 1 : s;
  if (body >= e || !(detail::isDigit(*body) || (*body == '.' && body + 1 < e && detail::isDigit(body[1])))) return nullptr;
  double value = 0;
  const auto r = fast_float::from_chars(s, e, value, fast_float::chars_format::general);
  if (r.ec == std::errc::invalid_argument) return nullptr;
  const char* t = r.ptr;
  while (t < e && !isSeparator(*t) && detail::isBlank(*t)) ++t;
  if (t < e && !isSeparator(*t)) {
    // Text after the number in the same piece: not a number.
    while (t < e && !isSeparator(*t)) ++t;
    number = false;
    return t;
  }
  // An infinity fails the bound too (the piece starts with a digit: never a NaN).
  number = std::fabs(value) <= std::numeric_limits<float>::max();
  v = static_cast<float>(value);
  return t;
}

// The usual point line, blanks, a number, blanks, a number and the terminator: true with its
// numbers. False for anything else, which classify() then reads by the rules.
inline bool twoNumberLine(const char* b, const char* e, float& lng, float& lat) {
  const char* p = b;
  while (p < e && isSeparator(*p)) ++p;
  if (p == e) return false;
  bool number = false;
  float first = 0, second = 0;
  const char* q = numberPiece(p, e, first, number);
  if (!q || !number || q == e) return false;
  while (q < e && isSeparator(*q)) ++q;
  if (q == e) return false;
  const char* r = numberPiece(q, e, second, number);
  if (!r || !number || r != e) return false;
  lng = first;
  lat = second;
  return true;
}

// Classifies [b, e) (terminator included); for a point line, lng and lat receive its numbers.
LineKind classify(const char* b, const char* e, float& lng, float& lat) {
  // Two numbers alone are a point by rule 4 whatever the rules before it say.
  if (twoNumberLine(b, e, lng, lat)) return LineKind::Point;
  const std::size_t n = static_cast<std::size_t>(e - b);
  if (n == 0 || (n == 1 && b[0] == '\n') || (n == 2 && b[0] == '\r' && b[1] == '\n')) return LineKind::Ignored;
  if (detail::isUnsignedInteger(b, e)) return LineKind::RingHeader;
  if ((n == 4 && std::memcmp(b, "END\n", 4) == 0) || (n == 5 && std::memcmp(b, "END\r\n", 5) == 0))
    return LineKind::Ignored;
  // Real files separate the numbers by runs of spaces, or by tabs; empty pieces are no numbers.
  int numbers = 0;
  const char* p = b;
  while (p < e) {
    if (isSeparator(*p)) {  // an empty piece
      ++p;
      continue;
    }
    float v = 0;
    bool number;
    const char* q = numberPiece(p, e, v, number);
    if (!q) {
      q = p;
      while (q < e && !isSeparator(*q)) ++q;
      number = q > p && detail::parseFloat(p, q, v);
    }
    if (number) {
      if (numbers == 0)
        lng = v;
      else
        lat = v;
      ++numbers;
    }
    p = q + 1;
  }
  if (numbers >= 2) return LineKind::Point;
  return b[0] == '!' ? LineKind::HoleHeader : LineKind::Name;
}

// The bytes a number may start with on the quick path below: a digit, or a minus and a digit.
// Anything else ("+5", ".5", "-inf", a word) is left to classify().
inline bool startsQuickNumber(const char* p, const char* end) {
  return detail::isDigit(*p) || (*p == '-' && p + 1 < end && detail::isDigit(p[1]));
}

// A number of the quick path at p: the end of its text, with v its value, or null when it is not
// a number within the float range. The parser stops at the first byte no number can hold, so
// reading up to the end of the text reads what reading up to the end of the line would.
inline const char* quickNumber(const char* p, const char* end, float& v) {
  double value = 0;
  const auto r = fast_float::from_chars(p, end, value, fast_float::chars_format::general);
  if (r.ec == std::errc::invalid_argument || !(std::fabs(value) <= std::numeric_limits<float>::max())) return nullptr;
  v = static_cast<float>(value);
  return r.ptr;
}

// The line of nearly every point of a real file, separators, a number, separators, a number and
// "\n" or "\r\n", read straight from the text without looking for the line's end first: the
// start of the next line, with the numbers; null for any other line (classify() decides those).
// Whatever it takes, classify() reads the same way: two numbers alone are a point by rule 4.
inline const char* quickPointLine(const char* p, const char* end, float& lng, float& lat) {
  while (p < end && isSeparator(*p)) ++p;
  if (p == end || !startsQuickNumber(p, end) || !(p = quickNumber(p, end, lng)) || p == end || !isSeparator(*p)) return nullptr;
  do ++p;
  while (p < end && isSeparator(*p));
  if (p == end || !startsQuickNumber(p, end) || !(p = quickNumber(p, end, lat)) || p == end) return nullptr;
  if (*p == '\r') ++p;
  return p < end && *p == '\n' ? p + 1 : nullptr;
}

// The polygons the lines make, as the rules above say.
class PolyGrammar {
 public:
  PolyGrammar(const PolyLimits* within, std::vector<NamedContours>& out, QString& why)
      : limits(within), regions(out), problem(why) {}

  // The grammar over text, the point lines of the usual form read by the quick path when quick
  // is set; with limits, false at the first line beyond them (problem says which).
  bool parse(const char* text, std::size_t size, bool quick) {
    regions.clear();
    const char* p = text;
    const char* const end = text + size;
    while (p < end) {
      ++line;
      if (quick) {
        float lng = 0, lat = 0;
        const char* next = quickPointLine(p, end, lng, lat);
        // A point line beyond the length limit is left to the rules, which refuse it.
        if (next && (!limits || std::size_t(next - p) - 1 <= limits->lineBytes)) {
          if (!point(lng, lat)) return refuse();
          p = next;
          continue;
        }
      }
      // A line ends after its line feed; its content ends at its first NUL byte.
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
      const char* next = lf ? lf + 1 : end;
      const char* nul = static_cast<const char*>(std::memchr(p, '\0', std::size_t(next - p)));
      if (!byRules(p, nul ? nul : next)) return refuse();
      p = next;
    }
    if (named) {
      closeRing();
      emitPolygon();
    }
    return true;
  }

 private:
  bool refuse() {
    regions.clear();
    return false;
  }

  // One line [b, e) (terminator included) by the rules; false when it breaks a limit.
  bool byRules(const char* b, const char* e) {
    if (limits && std::size_t(e - b) > limits->lineBytes) {
      if (std::size_t(e - b) - (e[-1] == '\n') > limits->lineBytes) {
        problem = QStringLiteral("Line %1 is longer than %2 bytes.").arg(line).arg(limits->lineBytes);
        return false;
      }
    }
    float lng = 0, lat = 0;
    switch (classify(b, e, lng, lat)) {
      case LineKind::Ignored:
        break;
      case LineKind::RingHeader:
        closeRing();
        ringIsHole = false;
        break;
      case LineKind::HoleHeader:
        closeRing();
        ringIsHole = true;
        break;
      case LineKind::Point:
        return point(lng, lat);
      case LineKind::Name:
        if (named) {
          closeRing();
          if (!rings.empty()) emitPolygon();
          // Points that follow a name before any header form an outer ring.
          ringIsHole = false;
        }
        name.assign(b, e);
        named = true;
        break;
    }
    return true;
  }

  bool point(float lng, float lat) {
    if (limits && ++points > limits->points) {
      problem = QStringLiteral("Line %1: the file holds more than %2 points.").arg(line).arg(limits->points);
      return false;
    }
    ring.push_back(Coord(lng, lat, 0.f));
    return true;
  }

  // A ring starts with room for as many points as the ring before it (rings of one file tend to
  // be alike), and moves into its polygon when it closes; one left with much room to spare gives
  // it back.
  void closeRing() {
    if (ring.empty()) return;
    const std::size_t count = ring.size();
    if (ring.capacity() > 2 * count + 16) ring.shrink_to_fit();
    rings.push_back(std::move(ring));
    holes.push_back(ringIsHole);
    ring = Contour();
    ring.reserve(count);
  }

  void emitPolygon() {
    regions.push_back(NamedContours{std::move(name), std::move(rings), std::move(holes)});
    rings = Contours();
    holes = std::vector<bool>();
  }

  const PolyLimits* limits;
  std::vector<NamedContours>& regions;
  QString& problem;
  std::size_t line = 0, points = 0;
  bool named = false;
  std::string name;
  Contours rings;
  std::vector<bool> holes;  // one per ring of rings
  Contour ring;
  bool ringIsHole = false;
};

bool parse(const char* text, std::size_t size, const PolyLimits* limits, std::vector<NamedContours>& regions,
           QString& problem, bool quick = true) {
  return PolyGrammar(limits, regions, problem).parse(text, size, quick);
}

}  // namespace

std::vector<NamedContours> parsePolyText(const char* text, std::size_t size) {
  std::vector<NamedContours> regions;
  QString unused;
  parse(text, size, nullptr, regions, unused);
  return regions;
}

bool parsePolyText(const char* text, std::size_t size, const PolyLimits& limits, std::vector<NamedContours>& regions,
                   QString& problem) {
  return parse(text, size, &limits, regions, problem);
}

namespace detail {

std::vector<NamedContours> parsePolyTextByRules(const char* text, std::size_t size) {
  std::vector<NamedContours> regions;
  QString unused;
  parse(text, size, nullptr, regions, unused, false);
  return regions;
}

bool parsePolyTextByRules(const char* text, std::size_t size, const PolyLimits& limits, std::vector<NamedContours>& regions,
                          QString& problem) {
  return parse(text, size, &limits, regions, problem, false);
}

}  // namespace detail

PolygonFileStatus readPolyRegionsStatus(const QString& path, std::vector<NamedContours>& regions, QString* problem) {
  regions.clear();
  detail::FileBytes bytes;
  if (!bytes.open(path)) return unopenedFileStatus(path);
  QString why;
  if (!parsePolyText(bytes.data(), bytes.size(), PolyLimits(), regions, why)) {
    if (problem) *problem = why;
    return PolygonFileStatus::BeyondLimit;
  }
  // A repeated name replaces the polygon before it, so only the last of each name counts.
  std::map<std::string, bool> hasRings;
  for (const NamedContours& r : regions) hasRings[r.name] = !r.contours.empty();  // rings are never empty
  for (const auto& entry : hasRings)
    if (entry.second) return PolygonFileStatus::Read;
  return PolygonFileStatus::NoRing;
}

bool readPolyRegions(const QString& path, std::vector<NamedContours>& regions) {
  const PolygonFileStatus status = readPolyRegionsStatus(path, regions);
  return status != PolygonFileStatus::Missing && status != PolygonFileStatus::Unopenable &&
         status != PolygonFileStatus::BeyondLimit;
}

}  // namespace orv
