// The GeoJSON polygon reader on any bytes: regions and no message, or no region and a message
// naming the file; every region's rings closed, with one hole flag each and latitudes on the
// Earth.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzChecks.h"
#include "geoview/polygons/geoJsonPolygons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString name = QStringLiteral("fuzz.geojson");
  const orv::GeoJsonPolygons r = orv::parseGeoJsonText(reinterpret_cast<const char*>(data), size, name);
  if (fuzzVerbose()) std::fprintf(stderr, "%zu regions, %zu skipped: %s\n", r.regions.size(), r.skipped, qPrintable(r.error));
  // The reading from the checked tree and the step-by-step one that places faults agree.
  const orv::GeoJsonPolygons s = orv::detail::parseGeoJsonTextStepwise(reinterpret_cast<const char*>(data), size, name);
  FUZZ_CHECK(s.error == r.error, "the two readings differ: \"%s\" and \"%s\"", qPrintable(r.error), qPrintable(s.error));
  FUZZ_CHECK(s.features == r.features && s.skipped == r.skipped && s.regions.size() == r.regions.size(),
             "the two readings count differently");
  for (std::size_t i = 0; i < r.regions.size(); ++i)
    FUZZ_CHECK(s.regions[i].name == r.regions[i].name && s.regions[i].properties == r.regions[i].properties &&
                   s.regions[i].holes == r.regions[i].holes && s.regions[i].contours == r.regions[i].contours,
               "the two readings differ on region %zu", i);
  if (!r.ok()) {
    FUZZ_CHECK(r.regions.empty(), "regions with a message: %s", qPrintable(r.error));
    FUZZ_CHECK(r.error.startsWith(name), "the message does not name the file: %s", qPrintable(r.error));
    return 0;
  }
  FUZZ_CHECK(r.skipped <= r.features && r.regions.size() <= r.features - r.skipped, "%zu regions, %zu skipped of %zu features",
             r.regions.size(), r.skipped, r.features);
  for (const orv::GeoJsonRegion& region : r.regions) {
    FUZZ_CHECK(region.holes.size() == region.contours.size(), "%zu hole flags for %zu rings", region.holes.size(),
               region.contours.size());
    for (const orv::Contour& ring : region.contours) {
      FUZZ_CHECK(ring.size() >= 4 && ring.front() == ring.back(), "a ring of %zu points that is not closed", ring.size());
      for (const orv::Coord& p : ring) FUZZ_CHECK(std::fabs(p[1]) <= 90 && !std::isnan(p[0]), "the point (%g, %g)", p[0], p[1]);
    }
  }
  return 0;
}
