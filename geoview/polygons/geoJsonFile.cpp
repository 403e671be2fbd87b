/*
 * Builds a map composite from the regions of a GeoJSON file, one uniquely keyed entity per region.
 * A failed read, or one without polygon regions, returns early with only the error set, before the
 * composite exists; otherwise points are projected in place, then moved into their entity.
 */
#include "geoview/polygons/geoJsonFile.h"

#include <unordered_map>
#include <utility>

#include "geoview/polygons/FeatureRegion.h"
#include "geoview/polygons/geoJsonPolygons.h"
#include "geoview/polygons/polyFile.h"
#include "orvel/ogl/GlComposite.h"

namespace orv {

const char* const worldCountriesResource = ":/world-countries.geojson";

GeoJsonFileResult readGeoJsonFile(const QString& path, const std::string& nameProperty) {
  GeoJsonFileResult result;
  GeoJsonPolygons read = readGeoJsonPolygons(path, nameProperty);
  if (!read.ok()) {
    result.error = read.error;
    return result;
  }
  if (read.regions.empty()) {
    result.error = QStringLiteral("%1: the file holds no Polygon or MultiPolygon feature (%2 feature%3 of other geometries).")
                       .arg(path)
                       .arg(read.skipped)
                       .arg(read.skipped == 1 ? "" : "s");
    return result;
  }
  auto* composite = new GlComposite(true);
  std::unordered_map<std::string, int> seen;
  for (GeoJsonRegion& r : read.regions) {
    // A name met again is numbered from 2, past any region already named like a numbered one.
    std::string key = r.name;
    // The count is held by reference, so later repeats go on from it. With regions A, A (2), A,
    // the third tries A (2), finds it taken and becomes A (3).
    int& n = seen[r.name];
    if (n == 0) n = 1;
    while (composite->findGlEntity(key)) key = r.name + " (" + std::to_string(++n) + ")";
    for (Contour& ring : r.contours)
      for (Coord& p : ring) p = polyPointToMercator(p[0], p[1]);
    composite->addGlEntity(new FeatureRegion(std::move(r.contours), r.holes, std::move(r.properties), Color(0, 0, 0, 50),
                                             Color(0, 0, 0, 255)),
                           key);
  }
  result.map = composite;
  // Moving from the regions left them in the list, so its size still counts them.
  result.summary = QStringLiteral("%1 region%2").arg(read.regions.size()).arg(read.regions.size() == 1 ? "" : "s");
  if (read.skipped)
    result.summary += QStringLiteral("; %1 feature%2 of other geometries skipped").arg(read.skipped).arg(read.skipped == 1 ? "" : "s");
  return result;
}

}  // namespace orv
