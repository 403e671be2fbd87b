// GeoJSON polygon figures: the reader's throughput on a 50 MB FeatureCollection made here,
// beside a bare simdjson parse of the same text (the whole document parsed into the library's
// own tree, nothing built from it) as the anchor; and "Colour regions" for 100,000 nodes over
// the built-in named world against its budget of 0.2 s.

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <simdjson.h>

#include "bench/common/benchFigures.h"
#include "geoview/polygons/geoJsonFile.h"
#include "geoview/polygons/geoJsonPolygons.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/regionColouring.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/GlComposite.h"

namespace {

// Star-shaped polygons with a hole each, coordinates with six decimals, and a few properties,
// until the text reaches the wanted size.
std::string syntheticCollection(std::size_t bytes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> lon(-170, 170), lat(-80, 80), radius(0.2, 2), jitter(0.7, 1.0);
  std::string s = "{\"type\":\"FeatureCollection\",\"features\":[\n";
  char buf[64];
  for (int f = 0; s.size() < bytes; ++f) {
    if (f) s += ",\n";
    s += "{\"type\":\"Feature\",\"properties\":{\"name\":\"region " + std::to_string(f) +
         "\",\"population\":" + std::to_string(random() % 1000000) + ",\"code\":\"R" + std::to_string(f) +
         "\"},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[";
    const double cx = lon(random), cy = lat(random), r = radius(random);
    for (int ring = 0; ring < 2; ++ring) {
      if (ring) s += ',';
      s += '[';
      const int n = ring ? 40 : 200;
      const double rr = ring ? r * 0.2 : r;
      std::string first;
      for (int k = 0; k < n; ++k) {
        const double a = (ring ? -1 : 1) * 2 * M_PI * k / n, d = rr * (ring ? 1.0 : jitter(random));
        std::snprintf(buf, sizeof buf, "[%.6f,%.6f]", cx + d * std::cos(a), cy + d * std::sin(a) * 0.5);
        if (k) s += ',';
        else first = buf;
        s += buf;
      }
      s += ',' + first + ']';
    }
    s += "]}}";
  }
  s += "\n]}\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string text = syntheticCollection(std::size_t(50) << 20);
  const double mb = double(text.size()) / 1e6;
  std::size_t regions = 0;
  const double reader = benchfig::bestSeconds(5, [&] {
    const orv::GeoJsonPolygons read = orv::parseGeoJsonText(text.data(), text.size(), QStringLiteral("bench.geojson"));
    if (!read.ok()) std::fprintf(stderr, "%s\n", qPrintable(read.error));
    regions = read.regions.size();
  });
  simdjson::dom::parser parser;
  const simdjson::padded_string padded(text);
  const double anchor = benchfig::bestSeconds(5, [&] {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root)) std::fprintf(stderr, "the anchor parse failed\n");
  });
  std::printf("GeoJSON reading, %.1f MB, %zu regions: %.0f MB/s (%.3f s); bare simdjson parse %.0f MB/s (%.3f s); "
              "reader / anchor time %.2f; floor 200 MB/s: %s\n",
              mb, regions, mb / reader, reader, mb / anchor, anchor, reader / anchor, mb / reader >= 200 ? "met" : "NOT met");

  // Colour regions: the index built, every node located, the regions coloured; nodes spread
  // uniformly in longitude and latitude, so about a third lie on land.
  const orv::GeoJsonFileResult world = orv::readGeoJsonFile(QString::fromLatin1(orv::worldCountriesResource));
  if (!world.map) {
    std::fprintf(stderr, "%s\n", qPrintable(world.error));
    return 1;
  }
  orv::Graph graph;
  auto* layout = graph.getLocalProperty<orv::LayoutProperty>("viewLayout");
  std::mt19937 random(11);
  std::uniform_real_distribution<float> lon(-180, 180), lat(-85, 85);
  for (int k = 0; k < 100000; ++k) layout->setNodeValue(graph.addNode(), orv::polyPointToMercator(lon(random), lat(random)));
  std::size_t inside = 0;
  const double colouring = benchfig::bestSeconds(5, [&] {
    const orv::RegionValues measured = orv::measureRegions(world.map, &graph, layout, RegionNodeCount, std::string());
    orv::colourMeasuredRegions(measured);
    inside = 0;
    for (std::size_t n : measured.nodes) inside += n;
  });
  const double budget = 0.2;
  std::printf("Colour regions, 100,000 nodes over %zu countries (%zu inside one): %.3f s; time / 0.2 s budget %.2f: %s\n",
              world.map->getGlEntities().size(), inside, colouring, colouring / budget, colouring <= budget ? "met" : "NOT met");
  delete world.map;
  return 0;
}
