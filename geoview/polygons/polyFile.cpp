#include "geoview/polygons/polyFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "geoview/polygons/RegionPolygon.h"
#include "geoview/polygons/polyParser.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/core/parallelChunks.h"
#include "orvel/ogl/GlComposite.h"

namespace orv {

Coord polyPointToMercator(float longitude, float latitude) {
  if (latitude == 90.f) latitude = 89.999f;
  // The latitude is a float; the ordinate is computed in double, or 89.999 would reach infinity.
  const double s = std::sin(std::fabs(double(latitude)) * M_PI / 180.0);
  double m = 0.5 * std::log((1.0 + s) / (1.0 - s));
  if (latitude < 0) m = -m;
  double y = m * 360.0 / M_PI;
  if (y < -360.0) y = -360.0;
  return Coord(2.f * longitude, static_cast<float>(y), 0.f);
}

namespace {

GlComposite* polygonMap(std::vector<NamedContours>& regions) {
  // A repeated name replaces the polygon before it: build only the last one of each name, at the
  // place in the file where the replacement would have left it.
  std::map<std::string, std::size_t> last;
  for (std::size_t i = 0; i < regions.size(); ++i) last[regions[i].name] = i;
  // The points go into the plane over the cores: a sine and a logarithm each.
  constexpr std::size_t chunk = 256;
  forEachChunk((regions.size() + chunk - 1) / chunk, [&](std::size_t c) {
    for (std::size_t i = c * chunk; i < std::min(regions.size(), (c + 1) * chunk); ++i)
      for (Contour& ring : regions[i].contours)
        for (Coord& p : ring) p = polyPointToMercator(p[0], p[1]);
  });
  auto* composite = new GlComposite(true);
  for (std::size_t i = 0; i < regions.size(); ++i) {
    NamedContours& r = regions[i];
    if (last[r.name] != i) continue;
    const Color fill(0, 0, 0, 50), outline(0, 0, 0, 255);
    // The rings move into the polygon: no copy of the points.
    GlComplexPolygon* polygon = r.hasHoles() ? new RegionPolygon(std::move(r.contours), r.holes, fill, outline, 0, std::string())
                                             : new GlComplexPolygon(std::move(r.contours), fill, outline, 0, std::string());
    composite->addGlEntity(polygon, r.name);
  }
  return composite;
}

}  // namespace

GlComposite* readPolyFile(QString path) {
  std::vector<NamedContours> regions;
  if (!readPolyRegions(path, regions)) return nullptr;
  return polygonMap(regions);
}

GlComposite* readPolyFile(const QString& path, PolygonFileStatus& status, QString* problem) {
  std::vector<NamedContours> regions;
  status = readPolyRegionsStatus(path, regions, problem);
  return status == PolygonFileStatus::Read ? polygonMap(regions) : nullptr;
}

}  // namespace orv
