#include "geoview/edges/EdgePaths.h"

#include <algorithm>
#include <cmath>

#include "geoview/edges/globeArc.h"
#include "geoview/edges/greatCircle.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphInputData.h"

namespace orv {

namespace {

// Web map zoom z shows 256 * 2^z pixels for the 720 plane units of the world.
double pixelsPerUnitAtZoom(int zoom) { return 256.0 * std::pow(2.0, zoom) / 720.0; }

}  // namespace

double EdgePaths::deviation() const { return deviationForZoom(level); }

int EdgePaths::levelOf(double pixelsPerUnit) {
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return 0;
  const double zoom = std::log2(pixelsPerUnit / pixelsPerUnitAtZoom(0));
  // A camera fitted to a web map zoom lands a hair either side of it.
  return std::clamp(int(std::ceil(zoom - 1e-3)), 0, finestLevel);
}

std::vector<float> EdgePaths::copiesInView(double x0, double x1) {
  std::vector<float> out;
  if (!std::isfinite(x0) || !std::isfinite(x1) || x1 < x0) return out;
  // Copy k spans x from 720 k - 360 to 720 k + 360; a hundred copies is more than any window.
  const long first = std::max(-50L, long(std::ceil((x0 - 360.0) / 720.0)));
  const long last = std::min(50L, long(std::floor((x1 + 360.0) / 720.0)));
  for (long k = first; k <= last; ++k)
    if (720.0 * k + 360.0 > x0 && 720.0 * k - 360.0 < x1) out.push_back(float(720 * k));
  return out;
}

void EdgePaths::setMode(EdgeMode mode, bool onGlobe, GlGraphInputData* input) {
  const bool changed = mode != edgeMode || onGlobe != globe;
  edgeMode = mode;
  globe = onGlobe;
  if (!input) return;
  if (!input->getEdgePath()) {
    // The function asks this object at every call: mode and level changes need no new function.
    input->setEdgePath([this](edge, const Coord& s, const std::vector<Coord>& bends, const Coord& t,
                              std::vector<std::vector<Coord>>& pieces) { return path(s, bends, t, pieces); });
  } else if (changed) {
    input->edgePathsChanged();
  }
}

void EdgePaths::follow(GlGraphInputData* input, const Camera& camera, bool repeatedWorld) {
  if (!input) return;
  std::vector<float> copies;
  if (repeatedWorld) {
    double halfWidth = 0, halfHeight = 0;
    camera.visibleHalfExtents(halfWidth, halfHeight);
    const double x = camera.getCenter()[0];
    copies = copiesInView(x - halfWidth, x + halfWidth);
    if (copies.size() == 1 && copies[0] == 0.f) copies.clear();
  }
  if (copies != input->getWorldCopies()) input->setWorldCopies(copies);
  if (globe) return;
  const int now = levelOf(camera.pixelsPerUnit());
  bool changed = now != level;
  level = now;
  if (level <= coarseLevel) {
    changed = changed || detailed;
    detailed = false;
  } else {
    // The view in the degrees of the deviation: half the plane's units.
    double halfWidth = 0, halfHeight = 0;
    camera.visibleHalfExtents(halfWidth, halfHeight);
    halfWidth /= 2;
    halfHeight /= 2;
    double x = camera.getCenter()[0] / 2.0;
    const double y = camera.getCenter()[1] / 2.0;
    const double middle = (region.west + region.east) / 2;
    x -= 360.0 * std::round((x - middle) / 360.0);  // the copy of the view nearest the region
    const bool inside = detailed && x - halfWidth >= region.west && x + halfWidth <= region.east &&
                        y - halfHeight >= region.south && y + halfHeight <= region.north;
    if (changed || !inside) {
      region = {x - 2 * halfWidth, y - 2 * halfHeight, x + 2 * halfWidth, y + 2 * halfHeight, deviationForZoom(coarseLevel)};
      detailed = true;
      changed = true;
    }
  }
  if (changed && edgeMode == EdgeMode::GreatCircle) input->edgePathsChanged();
}

bool EdgePaths::path(const Coord& source, const std::vector<Coord>& bends, const Coord& target,
                     std::vector<std::vector<Coord>>& pieces) const {
  if (edgeMode == EdgeMode::Straight) return false;
  if (globe) {
    if (edgeMode != EdgeMode::GreatCircle) return false;
    std::vector<Coord> arc = globeArc(source, target);
    if (arc.empty()) {
      // Two nodes at one place: the edge is that place, not a detour through the layout's bends
      // (which have no circle to follow either). Opposite places keep those bends.
      const double along = double(source[0]) * target[0] + double(source[1]) * target[1] + double(source[2]) * target[2];
      if (!(along > 0)) return false;
      pieces.assign(1, {source, target});
      return true;
    }
    pieces.resize(1);
    pieces[0] = std::move(arc);
    return true;
  }
  thread_local std::vector<Coord> points;
  points.clear();
  points.push_back(source);
  points.insert(points.end(), bends.begin(), bends.end());
  points.push_back(target);
  return edgeMode == EdgeMode::GreatCircle ? greatCirclePlanePath(points, deviation(), pieces, detailed ? &region : nullptr)
                                           : shortestStraightPlanePath(points, pieces);
}

}  // namespace orv
