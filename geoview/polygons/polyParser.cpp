#include "geoview/polygons/polyParser.h"

#include <utility>

#include "geoview/polygons/textScan.h"

namespace orv {

namespace {

enum class LineKind { Ignored, RingHeader, Point, Name };

inline bool isSeparator(char c) { return c == ' ' || c == '\t'; }

// Classifies [b, e) (terminator included); for a point line, lng and lat receive its numbers.
LineKind classify(const char* b, const char* e, float& lng, float& lat) {
  const std::size_t n = static_cast<std::size_t>(e - b);
  if (n == 0 || (n == 1 && b[0] == '\n') || (n == 2 && b[0] == '\r' && b[1] == '\n')) return LineKind::Ignored;
  if (detail::isUnsignedInteger(b, e)) return LineKind::RingHeader;
  if ((n == 4 && std::memcmp(b, "END\n", 4) == 0) || (n == 5 && std::memcmp(b, "END\r\n", 5) == 0))
    return LineKind::Ignored;
  // Real files separate the numbers by runs of spaces, or by tabs; empty pieces are no numbers.
  int numbers = 0;
  const char* p = b;
  while (p < e) {
    const char* q = p;
    while (q < e && !isSeparator(*q)) ++q;
    if (q > p) {
      float v;
      if (detail::parseFloat(p, q, v)) {
        if (numbers == 0)
          lng = v;
        else
          lat = v;
        ++numbers;
      }
    }
    p = q + 1;
  }
  return numbers >= 2 ? LineKind::Point : LineKind::Name;
}

}  // namespace

std::vector<NamedContours> parsePolyText(const char* text, std::size_t size) {
  std::vector<NamedContours> regions;
  bool named = false;
  std::string name;
  Contours rings;
  Contour ring;
  auto closeRing = [&] {
    if (!ring.empty()) {
      rings.push_back(std::move(ring));
      ring = Contour();
    }
  };
  detail::forEachLine(text, size, [&](const char* b, const char* e) {
    float lng = 0, lat = 0;
    switch (classify(b, e, lng, lat)) {
      case LineKind::Ignored:
        break;
      case LineKind::RingHeader:
        closeRing();
        break;
      case LineKind::Point:
        ring.push_back(Coord(lng, lat, 0.f));
        break;
      case LineKind::Name:
        if (named) {
          closeRing();
          if (!rings.empty()) {
            regions.push_back(NamedContours{std::move(name), std::move(rings)});
            rings = Contours();
          }
        }
        name.assign(b, e);
        named = true;
        break;
    }
  });
  if (named) {
    closeRing();
    regions.push_back(NamedContours{std::move(name), std::move(rings)});
  }
  return regions;
}

bool readPolyRegions(const QString& path, std::vector<NamedContours>& regions) {
  regions.clear();
  detail::FileBytes bytes;
  if (!bytes.open(path)) return false;
  regions = parsePolyText(bytes.data(), bytes.size());
  return true;
}

}  // namespace orv
