// The .poly reader and simplifier on any bytes. The reader must read as its plain reference, line
// by line by the rules, also under small limits (the first bytes choose them), with the same
// refusal sentence. Then the text is parsed, simplified with no minimum
// distance, and the copy parsed again. The copy must hold, for every name with rings (the last
// polygon of a repeated name), the same rings with the same hole flags, each point as the
// simplifier writes it (6 significant digits) and a point equal to the one written before it
// dropped (the reference point carries over between rings and polygons, and a ring left with
// no point is gone), and a point that matches one dropped before written as the point that one
// was merged into.

#include <charconv>
#include <cstdio>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "FuzzChecks.h"
#include "geoview/polygons/PointReplacementTable.h"
#include "geoview/polygons/polyParser.h"
#include "geoview/polygons/polySimplifier.h"

namespace {

struct Ring {
  bool hole;
  std::vector<orv::Coord> points;
};

// The name as the copy has it: the simplifier ends every name line.
std::string lineOf(const std::string& name) { return name.empty() || name.back() != '\n' ? name + '\n' : name; }

// Whether the copy can hold this name at all: a name line cut short by a NUL byte ("END\r") may
// read as another rule once the copy ends it, and then the comparison has nothing to hold to.
bool readsBackAsName(const std::string& line) {
  const std::string text = line + "1\n0 0\nEND\n";
  const std::vector<orv::NamedContours> back = orv::parsePolyText(text.data(), text.size());
  return back.size() == 1 && back[0].name == line;
}

bool sameRegions(const std::vector<orv::NamedContours>& a, const std::vector<orv::NamedContours>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].contours != b[i].contours || a[i].holes != b[i].holes) return false;
  return true;
}

float written(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 6);
  float back = 0;
  std::from_chars(buf, r.ptr, back);
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const std::vector<orv::NamedContours> regions = orv::parsePolyText(text, size);
  FUZZ_CHECK(sameRegions(regions, orv::detail::parsePolyTextByRules(text, size)), "read otherwise than by the rules");
  if (size >= 2) {
    orv::PolyLimits limits;
    limits.lineBytes = data[0] % 32;
    limits.points = data[1] % 32;
    std::vector<orv::NamedContours> quick, plain;
    QString quickProblem, plainProblem;
    const bool quickRead = orv::parsePolyText(text, size, limits, quick, quickProblem);
    const bool plainRead = orv::detail::parsePolyTextByRules(text, size, limits, plain, plainProblem);
    FUZZ_CHECK(quickRead == plainRead && quickProblem == plainProblem && sameRegions(quick, plain),
               "within limits (%zu bytes, %zu points) read otherwise than by the rules: %s / %s", limits.lineBytes,
               limits.points, qPrintable(quickProblem), qPrintable(plainProblem));
  }
  for (const orv::NamedContours& r : regions) {
    FUZZ_CHECK(r.holes.size() == r.contours.size(), "%zu hole flags for %zu rings", r.holes.size(), r.contours.size());
    for (const orv::Contour& ring : r.contours) FUZZ_CHECK(!ring.empty(), "a ring without points");
  }
  const std::string copy = orv::simplifyPolyRegions(regions, 0.f);
  for (const orv::NamedContours& r : regions)
    if (!readsBackAsName(lineOf(r.name))) return 0;

  // What the copy must hold, name by name in the order it is written.
  std::map<std::string, const orv::NamedContours*> byName;
  for (const orv::NamedContours& r : regions) byName[r.name] = &r;
  std::map<std::string, std::vector<Ring>> expected;
  orv::Coord reference;
  bool haveReference = false;
  orv::PointReplacementTable replacements;
  for (const auto& [name, region] : byName) {
    std::vector<Ring> rings;
    for (std::size_t i = 0; i < region->contours.size(); ++i) {
      Ring ring{region->isHole(i), {}};
      for (const orv::Coord& p : region->contours[i]) {
        if (haveReference && p.dist(reference) <= 0.f) {
          if (!replacements.find(p)) replacements.insert(p, reference);
          continue;
        }
        const orv::Coord* merged = haveReference ? replacements.find(p) : nullptr;
        reference = merged ? *merged : p;
        haveReference = true;
        ring.points.emplace_back(written(reference[0]), written(reference[1]), 0.f);
      }
      if (!ring.points.empty()) rings.push_back(std::move(ring));
    }
    // A later name written the same way replaces the polygon, as the copy reads back.
    expected[lineOf(name)] = std::move(rings);
  }

  std::map<std::string, std::vector<Ring>> found;
  for (const orv::NamedContours& r : orv::parsePolyText(copy.data(), copy.size())) {
    std::vector<Ring> rings;
    for (std::size_t i = 0; i < r.contours.size(); ++i) rings.push_back({r.isHole(i), r.contours[i]});
    found[lineOf(r.name)] = std::move(rings);
  }
  for (const auto& [name, rings] : expected) {
    if (rings.empty()) continue;
    const auto it = found.find(name);
    FUZZ_CHECK(it != found.end(), "the polygon %s is missing from the copy:\n%s", name.c_str(), copy.c_str());
    const std::vector<Ring>& got = it->second;
    FUZZ_CHECK(got.size() == rings.size(), "%s: %zu rings in the copy, %zu expected:\n%s", name.c_str(), got.size(),
               rings.size(), copy.c_str());
    for (std::size_t i = 0; i < rings.size(); ++i) {
      FUZZ_CHECK(got[i].hole == rings[i].hole, "%s: ring %zu changed its hole flag", name.c_str(), i + 1);
      if (fuzzVerbose() && got[i].points.size() != rings[i].points.size()) {
        for (const orv::Coord& p : rings[i].points) std::fprintf(stderr, "expected %.9g %.9g\n", p[0], p[1]);
        for (const orv::Coord& p : got[i].points) std::fprintf(stderr, "copy     %.9g %.9g\n", p[0], p[1]);
      }
      FUZZ_CHECK(got[i].points.size() == rings[i].points.size(), "%s: ring %zu has %zu points, %zu expected:\n%s",
                 name.c_str(), i + 1, got[i].points.size(), rings[i].points.size(), copy.c_str());
      for (std::size_t k = 0; k < rings[i].points.size(); ++k)
        FUZZ_CHECK(got[i].points[k][0] == rings[i].points[k][0] && got[i].points[k][1] == rings[i].points[k][1],
                   "%s: ring %zu point %zu moved", name.c_str(), i + 1, k + 1);
    }
  }
  return 0;
}
