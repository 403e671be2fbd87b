// Polygon subsystem figures: reading throughput of the .poly and tab-separated readers on 50 MB
// files, the simplifier's points per second on 1,000,000 points, and Map to polygon for 100,000
// nodes over the world's countries at 1:10m, index against the plain rule.
//
// Inputs are made here: synthetic files in a temporary folder, and the countries converted from
// the world-atlas package by world-countries.js (node), or a synthetic map of 250 star-shaped
// polygons of 2,000 points each when node is not available.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "geoview/polygons/PolygonIndex.h"
#include "geoview/polygons/csvFile.h"
#include "geoview/polygons/csvParser.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polyParser.h"
#include "geoview/polygons/polySimplifier.h"
#include "geoview/polygons/polygonMapping.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

template <typename F>
double best(int runs, F&& f) {
  double b = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto t = Clock::now();
    f();
    b = std::min(b, secondsSince(t));
  }
  return b;
}

void verdict(const char* what, double value, double target, bool higherIsBetter, const char* unit) {
  const bool ok = higherIsBetter ? value >= target : value <= target;
  std::printf("  %-44s %12.2f %-10s target %s %.2f  %s\n", what, value, unit, higherIsBetter ? ">=" : "<=", target, ok ? "ok" : "MISSED");
}

// Regions of random-walk rings in the layout of real extracts: "   7.566702   48.057640".
QByteArray syntheticPoly(std::size_t targetBytes, int pointsPerRing, std::size_t* points) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> step(-0.01, 0.01), start(-170, 170), startLat(-80, 80);
  QByteArray text;
  text.reserve(static_cast<int>(targetBytes + 4096));
  char line[64];
  *points = 0;
  for (int region = 0; static_cast<std::size_t>(text.size()) < targetBytes; ++region) {
    text += "region " + QByteArray::number(region) + "\n";
    for (int ring = 1; ring <= 2; ++ring) {
      text += QByteArray::number(ring) + "\n";
      double lng = start(rng), lat = startLat(rng);
      for (int k = 0; k < pointsPerRing; ++k) {
        lng += step(rng);
        lat += step(rng);
        text.append(line, std::snprintf(line, sizeof line, "   %.6f   %.6f\n", lng, lat));
      }
      *points += static_cast<std::size_t>(pointsPerRing);
      text += "END\n";
    }
  }
  text += "END\n";
  return text;
}

QByteArray syntheticCsv(std::size_t targetBytes) {
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> step(-0.0002, 0.0002);
  QByteArray text;
  text.reserve(static_cast<int>(targetBytes + 4096));
  char line[80];
  for (int id = 1; static_cast<std::size_t>(text.size()) < targetBytes; ++id) {
    double lat = 0.3, lng = -1.2;
    for (int k = 0; k < 1000; ++k) {
      lat += step(rng);
      lng += step(rng);
      text.append(line, std::snprintf(line, sizeof line, "%d\t%.6f\t%.6f\r\n", id, lat, lng));
    }
    text += QByteArray::number(id) + "\r\n";
  }
  return text;
}

bool write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The world's countries from world-atlas through node, or a synthetic stand-in.
QString worldMap(const QTemporaryDir& dir, bool* real) {
  const QString out = dir.filePath("countries-10m.poly");
  QProcess node;
  node.start("node", {QStringLiteral(ORVEL_SOURCE_DIR "/bench/geoview/world-countries.js"), out});
  *real = node.waitForFinished(120000) && node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0;
  if (*real) {
    std::printf("  map: %s", node.readAllStandardOutput().constData());
    return out;
  }
  std::printf("  map: node unavailable, 250 synthetic star polygons of 2,000 points\n");
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> cx(-170, 170), cy(-60, 75), radius(1, 12), wobble(0.4, 1.0);
  QByteArray text;
  char line[64];
  for (int i = 0; i < 250; ++i) {
    text += "country " + QByteArray::number(i) + "\n1\n";
    const double x = cx(rng), y = cy(rng), r = radius(rng);
    for (int k = 0; k <= 2000; ++k) {
      const double a = 2 * M_PI * (k % 2000) / 2000, d = r * wobble(rng);
      text.append(line, std::snprintf(line, sizeof line, "   %.6f   %.6f\n", x + d * std::cos(a), y + d * std::sin(a) * 0.7));
    }
    text += "END\n";
  }
  text += "END\n";
  write(out, text);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // bench_polygons [readers|simplifier|map]: one section only.
  const QString only = argc > 1 ? QString(argv[1]) : QString();
  QTemporaryDir dir;
  const double MB = 1024.0 * 1024.0;

  if (only.isEmpty() || only == "readers") {
  std::printf("Readers (best of 3, file in the page cache)\n");
  std::size_t polyPoints = 0;
  const QByteArray poly = syntheticPoly(50u << 20, 1000, &polyPoints);
  const QString polyPath = dir.filePath("big.poly");
  write(polyPath, poly);
  const QByteArray csv = syntheticCsv(50u << 20);
  const QString csvPath = dir.filePath("big.txt");
  write(csvPath, csv);
  {
    std::vector<orv::NamedContours> regions;
    const double parse = best(3, [&] { orv::readPolyRegions(polyPath, regions); });
    const double full = best(3, [&] { std::unique_ptr<orv::GlComposite> m(orv::readPolyFile(polyPath)); });
    std::printf("  .poly: %.1f MB, %zu points, %zu polygons\n", poly.size() / MB, polyPoints, regions.size());
    verdict("readPolyFile (polygon map)", poly.size() / MB / full, 100, true, "MB/s");
    verdict("  of which the line grammar alone", poly.size() / MB / parse, 100, true, "MB/s");
  }
  {
    // A set of many small regions: the composite holds one entity per name.
    std::size_t points = 0;
    const QByteArray many = syntheticPoly(20u << 20, 20, &points);
    const QString path = dir.filePath("many.poly");
    write(path, many);
    std::size_t count = 0;
    const double full = best(1, [&] {
      std::unique_ptr<orv::GlComposite> m(orv::readPolyFile(path));
      count = m->getGlEntities().size();
    });
    std::vector<orv::NamedContours> regions;
    const double parse = best(1, [&] { orv::readPolyRegions(path, regions); });
    std::printf("  many regions: %.1f MB, %zu points, %zu polygons\n", many.size() / MB, points, count);
    verdict("readPolyFile (polygon map)", many.size() / MB / full, 100, true, "MB/s");
    verdict("  of which the line grammar alone", many.size() / MB / parse, 100, true, "MB/s");
    // Adding an entity to a composite, and taking it out when the composite is destroyed, scans
    // all the entities already there: quadratic in the number of polygons.
  }
  {
    orv::Contours rings;
    const double parse = best(3, [&] { orv::readCsvContours(csvPath, rings); });
    const double full = best(3, [&] { std::unique_ptr<orv::GlComposite> m(orv::readCsvFile(csvPath)); });
    std::size_t points = 0;
    for (const auto& r : rings) points += r.size();
    std::printf("  tab-separated: %.1f MB, %zu points, %zu rings\n", csv.size() / MB, points, rings.size());
    verdict("readCsvFile (polygon map)", csv.size() / MB / full, 100, true, "MB/s");
    verdict("  of which the line rules alone", csv.size() / MB / parse, 100, true, "MB/s");
  }

  }

  if (only.isEmpty() || only == "simplifier") {
  std::printf("Simplifier (best of 3)\n");
    std::size_t points = 0;
    const QByteArray text = syntheticPoly(1, 500000, &points);  // one region of two rings
    const QString path = dir.filePath("million.poly");
    write(path, text);
    std::vector<orv::NamedContours> regions;
    orv::readPolyRegions(path, regions);
    std::size_t outBytes = 0;
    const double memory = best(3, [&] { outBytes = orv::simplifyPolyRegions(regions, 0.02f).size(); });
    std::fflush(stdout);
    const double file = best(3, [&] { orv::writeSimplifiedPolyFile(path, 0.02f); });
    std::printf("  %zu points, threshold 0.02: %zu bytes out of %d\n", points, outBytes, text.size());
    verdict("simplifyPolyFile (read, thin, write)", points / file / 1e6, 2, true, "M points/s");
    verdict("  of which thinning and formatting", points / memory / 1e6, 2, true, "M points/s");
  }

  if (only.isEmpty() || only == "map") {
  std::printf("Map to polygon, 100,000 nodes\n");
    bool real = false;
    const QString path = worldMap(dir, &real);
    std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(path));
    if (!map) {
      std::printf("  no map\n");
      return 1;
    }
    std::vector<orv::IndexedPolygon> polygons;
    std::size_t points = 0;
    for (const auto& entry : map->getGlEntities()) {
      auto* p = dynamic_cast<orv::GlComplexPolygon*>(entry.second);
      polygons.push_back({&p->getPolygonSides(), p->getBoundingBox()});
      for (const auto& c : p->getPolygonSides()) points += c.size();
    }
    std::printf("  %zu polygons, %zu points\n", polygons.size(), points);
    // Nodes spread over the part of the plane the countries cover.
    orv::BoundingBox all;
    for (const auto& p : polygons) all.expand(p.box);
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> ux(all[0][0], all[1][0]), uy(all[0][1], all[1][1]);
    std::vector<orv::Coord> nodes(100000);
    for (auto& n : nodes) n = orv::Coord(ux(rng), uy(rng), 0.f);

    std::vector<std::vector<std::size_t>> plainResult(nodes.size()), indexResult(nodes.size());
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < nodes.size(); ++i) plainResult[i] = orv::polygonsContainingPlain(polygons, nodes[i]);
    const double plain = secondsSince(t0);
    double build = 0;
    const double indexed = best(3, [&] {
      const auto t = Clock::now();
      const orv::PolygonIndex index(polygons);
      build = secondsSince(t);
      for (std::size_t i = 0; i < nodes.size(); ++i) index.containing(nodes[i], indexResult[i]);
    });
    std::size_t differ = 0, matched = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      differ += plainResult[i] != indexResult[i];
      matched += !plainResult[i].empty();
    }
    // The whole command on a graph: index, colours and moves.
    orv::Graph graph;
    auto* layout = graph.getProperty<orv::LayoutProperty>("viewLayout");
    graph.addNodes(static_cast<unsigned>(nodes.size()));
    const double command = best(3, [&] {
      std::size_t i = 0;
      for (orv::node n : graph.nodes()) layout->setNodeValue(n, nodes[i++]);
      const auto t = Clock::now();
      orv::mapNodesToPolygons(map.get(), &graph, layout);
      return secondsSince(t);
    });
    std::printf("  %zu nodes inside a country, %zu answers differ from the plain rule\n", matched, differ);
    std::printf("  plain rule %.3f s; index %.3f s (build %.3f s)\n", plain, indexed, build);
    verdict("index, build and 100,000 queries", indexed, 0.5, false, "s");
    verdict("speed-up over the plain rule", plain / indexed, 20, true, "x");
    verdict("mapNodesToPolygons on a graph (+ moves)", command, 0.5, false, "s");
    if (differ) std::printf("  MISSED: the index must answer as the plain rule\n");
  }
  return 0;
}
