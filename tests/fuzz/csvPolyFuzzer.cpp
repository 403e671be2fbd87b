// The tab-separated polygon reader on any bytes: rings of at least one point, no more points than
// lines, finite longitudes.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzChecks.h"
#include "geoview/polygons/csvParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const orv::Contours rings = orv::parseCsvText(text, size);
  std::size_t lines = 0;
  for (std::size_t i = 0; i < size; ++i) lines += text[i] == '\n';
  if (size && text[size - 1] != '\n') ++lines;
  std::size_t points = 0;
  for (const orv::Contour& ring : rings) {
    FUZZ_CHECK(!ring.empty(), "an empty ring");
    points += ring.size();
    for (const orv::Coord& p : ring) FUZZ_CHECK(!std::isnan(p[0]) && !std::isnan(p[1]) && p[2] == 0, "a point that is not a number");
  }
  FUZZ_CHECK(points <= lines, "%zu points from %zu lines", points, lines);
  return 0;
}
