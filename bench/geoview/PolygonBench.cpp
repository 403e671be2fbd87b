// Polygon subsystem figures: reading throughput of the .poly and tab-separated readers on 50 MB
// files against a floor parser of each format (the file mapped, memchr for lines, fast_float for
// numbers, points appended to one array: the least a reader must do), the simplifier's points per second on 1,000,000 points, Map to polygon for 100,000
// nodes over the world's countries at 1:10m, index against the plain rule, and the tessellation
// of those countries against the general tessellator and an ear-clipping anchor (the C++ earcut
// of Debian's python3-mapbox-earcut, run by earcut-anchor.py on the same rings).
//
// Inputs are made here: synthetic files in a temporary folder, and the countries converted from
// the world-atlas package by world-countries.js (node), or a synthetic map of 250 star-shaped
// polygons of 2,000 points each when node is not available.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <sys/mman.h>
#include <fcntl.h>
#include <unistd.h>

#include <fast_float/fast_float.h>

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
#include "orvel/ogl/EarTriangulator.h"
#include "orvel/ogl/PolygonTessellation.h"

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

// A file mapped into memory for the floor parsers.
struct Mapped {
  const char* data = nullptr;
  std::size_t size = 0;
  explicit Mapped(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    size = std::size_t(QFileInfo(path).size());
    void* m = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    data = m == MAP_FAILED ? nullptr : static_cast<const char*>(m);
  }
  ~Mapped() {
    if (data) ::munmap(const_cast<char*>(data), size);
  }
};

inline const char* skipBlanks(const char* p, const char* e) {
  while (p < e && (*p == ' ' || *p == '\t')) ++p;
  return p;
}

// The floor of the .poly grammar: a point line's two numbers into one array of floats, a ring
// start noted at each other line; names, holes and END lines are not told apart. Each number is
// read as a double and narrowed, as the reader's points are (reading a float directly rounds a
// few decimals differently).
std::size_t floorPoly(const QString& path, std::vector<float>& xy, std::vector<std::size_t>& rings) {
  const Mapped file(path);
  // Fresh arrays each run, as the reader's.
  std::vector<float>().swap(xy);
  std::vector<std::size_t>().swap(rings);
  const char* p = file.data;
  const char* end = p + file.size;
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const char* e = lf ? lf : end;
    double lng, lat;
    const char* q = skipBlanks(p, e);
    const auto a = fast_float::from_chars(q, e, lng);
    const auto b = a.ec == std::errc() ? fast_float::from_chars(skipBlanks(a.ptr, e), e, lat) : a;
    if (a.ec == std::errc() && b.ec == std::errc() && b.ptr != a.ptr) {
      xy.push_back(float(lng));
      xy.push_back(float(lat));
    } else {
      rings.push_back(xy.size());
    }
    p = e + 1;
  }
  return xy.size() / 2;
}

// The floor of the tab-separated format with its Mercator step: id, latitude and longitude of
// each line, a ring started at each change of id, the point in the plane appended to one array.
std::size_t floorCsv(const QString& path, std::vector<orv::Coord>& points, std::vector<std::size_t>& rings) {
  const Mapped file(path);
  std::vector<orv::Coord>().swap(points);
  std::vector<std::size_t>().swap(rings);
  const char* p = file.data;
  const char* end = p + file.size;
  long long previous = -1;
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    const char* e = lf ? lf : end;
    const char* t1 = static_cast<const char*>(std::memchr(p, '\t', std::size_t(e - p)));
    const char* t2 = t1 ? static_cast<const char*>(std::memchr(t1 + 1, '\t', std::size_t(e - t1 - 1))) : nullptr;
    if (t2) {
      long long id = 0;
      std::from_chars(p, t1, id);
      double lat = 0, lng = 0;
      fast_float::from_chars(t1 + 1, t2, lat);
      fast_float::from_chars(t2 + 1, e, lng);
      if (id != previous) {
        rings.push_back(points.size());
        previous = id;
      }
      points.push_back(orv::csvPointToMercator(lat, lng));
    } else {
      previous = -1;
    }
    p = e + 1;
  }
  return points.size();
}

double trianglesArea(const std::vector<float>& t) {
  double sum = 0;
  for (std::size_t i = 0; i + 8 < t.size(); i += 9)
    sum += std::fabs((t[i + 3] - t[i]) * double(t[i + 7] - t[i + 1]) - (t[i + 4] - t[i + 1]) * double(t[i + 6] - t[i])) / 2;
  return sum;
}

// The polygons for earcut-anchor.py: each as our ear clipper takes it, an outer ring and its
// holes; polygons it declines go whole, their first ring as the outer one.
bool writeAnchorInput(const QString& path, const std::vector<const orv::Contours*>& polygons) {
  QByteArray out;
  auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  std::vector<orv::Contours> pieces, parts;
  for (const orv::Contours* rings : polygons) {
    if (orv::detail::nestRings(*rings, parts)) {
      for (auto& part : parts) pieces.push_back(std::move(part));
    } else {
      pieces.emplace_back();
      for (const auto& r : *rings)
        if (r.size() > 2) pieces.back().push_back(r);
    }
  }
  u32(std::uint32_t(pieces.size()));
  for (const auto& piece : pieces) {
    u32(std::uint32_t(piece.size()));
    for (const orv::Contour& r : piece) {
      u32(std::uint32_t(r.size()));
      for (const orv::Coord& p : r) {
        const double xy[2] = {p[0], p[1]};
        out.append(reinterpret_cast<const char*>(xy), sizeof xy);
      }
    }
  }
  return write(path, out);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // bench_polygons [readers|simplifier|map|tessellation]: one section only.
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
    std::vector<float> xy;
    std::vector<std::size_t> starts;
    std::size_t floorPoints = 0;
    // Best of 5 for the pair whose ratio is read, once the maps' fills made in the background are
    // over (they would share the processor with the reading).
    orv::GlComplexPolygon::waitForTessellations();
    const double floor = best(5, [&] { floorPoints = floorPoly(polyPath, xy, starts); });
    const double grammar = best(5, [&] { orv::readPolyRegions(polyPath, regions); });
    std::printf("  .poly: %.1f MB, %zu points, %zu polygons (floor: %zu points)\n", poly.size() / MB, polyPoints, regions.size(),
                floorPoints);
    verdict("readPolyFile (polygon map)", poly.size() / MB / full, 100, true, "MB/s");
    verdict("  of which the line grammar alone", poly.size() / MB / parse, 100, true, "MB/s");
    std::printf("  %-44s %12.2f %-10s\n", "floor (mmap, memchr, fast_float)", poly.size() / MB / floor, "MB/s");
    verdict("  line grammar / floor (best of 5 each)", grammar / floor, 1.3, false, "x");
  }
  {
    // A set of many small regions: the composite holds one entity per name.
    std::size_t points = 0;
    const QByteArray many = syntheticPoly(20u << 20, 20, &points);
    const QString path = dir.filePath("many.poly");
    write(path, many);
    std::size_t count = 0;
    const double full = best(3, [&] {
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
    std::vector<orv::Coord> floorPoints;
    std::vector<std::size_t> starts;
    orv::GlComplexPolygon::waitForTessellations();
    const double floor = best(5, [&] { floorCsv(csvPath, floorPoints, starts); });
    const double rules = best(5, [&] { orv::readCsvContours(csvPath, rings); });
    std::printf("  tab-separated: %.1f MB, %zu points, %zu rings (floor: %zu points)\n", csv.size() / MB, points, rings.size(),
                floorPoints.size());
    verdict("readCsvFile (polygon map)", csv.size() / MB / full, 100, true, "MB/s");
    verdict("  of which the line rules alone", csv.size() / MB / parse, 100, true, "MB/s");
    std::printf("  %-44s %12.2f %-10s\n", "floor (mmap, memchr, fast_float, Mercator)", csv.size() / MB / floor, "MB/s");
    verdict("  line rules / floor (best of 5 each)", rules / floor, 1.3, false, "x");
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

  if (only.isEmpty() || only == "tessellation") {
    std::printf("Tessellation of the world's countries (best of 3; the general tessellator once)\n");
    bool real = false;
    const QString path = worldMap(dir, &real);
    std::unique_ptr<orv::GlComposite> map(orv::readPolyFile(path));
    if (!map) {
      std::printf("  no map\n");
      return 1;
    }
    orv::GlComplexPolygon::waitForTessellations();  // the map's own fills, out of the way
    std::vector<const orv::Contours*> polygons;
    std::size_t points = 0, clipped = 0;
    for (const auto& entry : map->getGlEntities()) {
      const auto& rings = dynamic_cast<orv::GlComplexPolygon*>(entry.second)->getPolygonSides();
      polygons.push_back(&rings);
      for (const auto& r : rings) points += r.size();
      std::vector<float> t;
      clipped += orv::detail::earClipRings(rings, t);
    }
    using orv::detail::PolygonTessellation;
    std::vector<std::vector<float>> ours(polygons.size()), general(polygons.size());
    const double own = best(3, [&] {
      for (std::size_t i = 0; i < polygons.size(); ++i) ours[i] = PolygonTessellation::tessellate(*polygons[i]);
    });
    const double glu = best(1, [&] {
      for (std::size_t i = 0; i < polygons.size(); ++i) general[i] = PolygonTessellation::tessellateGeneral(*polygons[i]);
    });
    double ownArea = 0, gluArea = 0;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
      ownArea += trianglesArea(ours[i]);
      gluArea += trianglesArea(general[i]);
    }
    std::printf("  %zu polygons, %zu points; %zu taken by the ear clipper, %zu by the general tessellator\n",
                polygons.size(), points, clipped, polygons.size() - clipped);
    const double ownRate = points / own / 1e6, gluRate = points / glu / 1e6;
    std::printf("  ours %.3f s, general tessellator (GLU) %.3f s\n", own, glu);
    verdict("ours", ownRate, 4, true, "M vert/s");
    std::printf("  %-44s %12.2f %-10s (ours / GLU: %.2fx)\n", "general tessellator (GLU)", gluRate, "M vert/s", ownRate / gluRate);
    const double areaDiff = 100 * std::fabs(ownArea - gluArea) / gluArea;
    verdict("filled area against GLU's", areaDiff, 0.01, false, "%");
    const QString input = dir.filePath("anchor.bin");
    QProcess python;
    if (writeAnchorInput(input, polygons))
      python.start("/usr/bin/python3", {QStringLiteral(ORVEL_SOURCE_DIR "/bench/geoview/earcut-anchor.py"), input, "3"});
    double anchorSeconds = 0;
    if (python.waitForFinished(300000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0) {
      const QList<QByteArray> fields = python.readAllStandardOutput().trimmed().split(' ');
      anchorSeconds = fields.value(0).toDouble();
      if (anchorSeconds > 0) {
        const double anchorRate = points / anchorSeconds / 1e6;
        std::printf("  anchor: earcut (C++, python3-mapbox-earcut) %.3f s, %s triangles, area %s (ours %.6f)\n",
                    anchorSeconds, fields.value(1).constData(), fields.value(2).constData(), ownArea);
        std::printf("  %-44s %12.2f %-10s\n", "anchor: earcut", anchorRate, "M vert/s");
        verdict("anchor / ours (speed)", anchorRate / ownRate, 1.3, false, "x");
      }
    }
    if (!(anchorSeconds > 0))
      std::printf("  anchor unavailable (/usr/bin/python3 with python3-mapbox-earcut): GLU / ours above\n");
  }
  return 0;
}
