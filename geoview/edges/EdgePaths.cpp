#include "geoview/edges/EdgePaths.h"

#include <algorithm>
#include <cmath>

#include "geoview/edges/globeArc.h"
#include "geoview/edges/greatCircle.h"
#include "geoview/projection/mercator.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphInputData.h"

namespace orv {

namespace {

// Web map zoom z shows 256 * 2^z pixels for the 720 plane units of the world.
double pixelsPerUnitAtZoom(int zoom) { return 256.0 * std::pow(2.0, zoom) / 720.0; }

LatLng toLatLng(const Coord& c) { return {mercatorToLatitude(double(c[1])) / 2.0, double(c[0]) / 2.0}; }

Coord toPlane(const LatLng& p) {
  // The poles lie infinitely far up the plane: a path through them ends at the top of the map's
  // range of floats, far off screen.
  const double y = std::clamp(latitudeToMercator(2.0 * p.first), -1e6, 1e6);
  return Coord(float(2.0 * p.second), float(y), 0.f);
}

}  // namespace

double EdgePaths::deviation() const { return deviationForZoom(level); }

int EdgePaths::levelOf(double pixelsPerUnit) {
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return 0;
  const double zoom = std::log2(pixelsPerUnit / pixelsPerUnitAtZoom(0));
  return std::clamp(int(std::ceil(zoom - 1e-9)), 0, finestLevel);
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
  const int now = globe ? level : levelOf(camera.pixelsPerUnit());
  if (now == level) return;
  level = now;
  if (edgeMode == EdgeMode::GreatCircle) input->edgePathsChanged();
}

bool EdgePaths::path(const Coord& source, const std::vector<Coord>& bends, const Coord& target,
                     std::vector<std::vector<Coord>>& pieces) const {
  pieces.clear();
  if (edgeMode == EdgeMode::Straight) return false;
  if (globe) {
    if (edgeMode != EdgeMode::GreatCircle) return false;
    std::vector<Coord> arc = globeArc(source, target);
    if (arc.empty()) return false;
    pieces.push_back(std::move(arc));
    return true;
  }
  std::vector<LatLng> places;
  places.reserve(bends.size() + 2);
  places.push_back(toLatLng(source));
  for (const Coord& b : bends) places.push_back(toLatLng(b));
  places.push_back(toLatLng(target));
  const auto found = edgeMode == EdgeMode::GreatCircle ? greatCirclePath(places, deviation()) : shortestStraightPath(places);
  if (found.empty()) return false;
  for (const auto& piece : found) {
    std::vector<Coord> line;
    line.reserve(piece.size());
    for (const LatLng& p : piece) line.push_back(toPlane(p));
    pieces.push_back(std::move(line));
  }
  return true;
}

}  // namespace orv
