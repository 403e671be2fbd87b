/*
 * Splits tab-separated text into rings of projected points. parseCsvText goes line by line,
 * extending the open ring or closing it; the file readers feed it the bytes and derive their
 * status from whether a ring resulted.
 */
#include "geoview/polygons/csvParser.h"

#include <cmath>
#include <utility>

#include "geoview/polygons/textScan.h"

namespace orv {

Coord csvPointToMercator(double latitude, double longitude) {
  const double x = longitude * 360.0 / M_PI;
  const double s = std::sin(std::fabs(latitude));
  // Latitude pi/6 gives s = 0.5, 0.5 * ln 3 = 0.549 and y of about 62.9; the sign is put back
  // afterwards, so south mirrors north.
  const double y = (latitude < 0 ? -1.0 : 1.0) * 0.5 * std::log((1.0 + s) / (1.0 - s)) * 360.0 / M_PI;
  return Coord(static_cast<float>(x), static_cast<float>(y), 0.f);
}

Contours parseCsvText(const char* text, std::size_t size) {
  Contours rings;
  Contour ring;
  long long previousId = 0;
  auto closeRing = [&] {
    // Separators in a row, or a first id other than 0, arrive here with no points; the test keeps
    // empty rings out.
    if (!ring.empty()) {
      rings.push_back(std::move(ring));
      ring = Contour();
    }
  };
  detail::forEachLine(text, size, [&](const char* b, const char* e) {
    const char* tab1 = static_cast<const char*>(std::memchr(b, '\t', static_cast<std::size_t>(e - b)));
    const char* tab2 = tab1 ? static_cast<const char*>(std::memchr(tab1 + 1, '\t', static_cast<std::size_t>(e - tab1 - 1))) : nullptr;
    const bool threeFields = tab2 && !std::memchr(tab2 + 1, '\t', static_cast<std::size_t>(e - tab2 - 1));
    if (!threeFields) {
      closeRing();
      return;
    }
    long long id = 0;
    if (!detail::parseInteger(b, tab1, id)) id = 0;
    if (id != previousId) {
      closeRing();
      previousId = id;
    }
    double latitude = 0, longitude = 0;
    if (!detail::parseDouble(tab1 + 1, tab2, latitude)) latitude = 0;
    if (!detail::parseDouble(tab2 + 1, e, longitude)) longitude = 0;
    ring.push_back(csvPointToMercator(latitude, longitude));
  });
  // No separator need follow the last point line, so its ring is closed here.
  closeRing();
  return rings;
}

PolygonFileStatus readCsvContoursStatus(const QString& path, Contours& rings) {
  rings.clear();
  detail::FileBytes bytes;
  if (!bytes.open(path)) return unopenedFileStatus(path);
  rings = parseCsvText(bytes.data(), bytes.size());
  return rings.empty() ? PolygonFileStatus::NoRing : PolygonFileStatus::Read;
}

bool readCsvContours(const QString& path, Contours& rings) {
  const PolygonFileStatus status = readCsvContoursStatus(path, rings);
  // NoRing still counts as opened: the result is true with rings empty.
  return status != PolygonFileStatus::Missing && status != PolygonFileStatus::Unopenable;
}

}  // namespace orv
