/*
 * Works on places given as latitude and longitude in degrees. The box compares the raw numbers,
 * while the angle and the centre go through the sphere and so do not depend on where longitude
 * wraps.
 */
#include "geoview/projection/places.h"

#include <algorithm>
#include <cmath>

#include "orvel/core/Graph.h"

namespace orv {

namespace {
constexpr double toRadians = M_PI / 180.0;
}

void LatLngBox::extend(const LatLng& p) {
  // The first place sets all four sides; otherwise the initial zeros would pull 0, 0 into the box.
  if (!any) {
    south = north = p.first;
    west = east = p.second;
    any = true;
    return;
  }
  south = std::min(south, p.first);
  north = std::max(north, p.first);
  west = std::min(west, p.second);
  east = std::max(east, p.second);
}

LatLngBox latLngBox(const Graph* graph, const NodeLatLngTable& table) {
  LatLngBox box;
  if (!graph) return box;
  for (const auto& [n, p] : table)
    if (graph->isElement(n)) box.extend(p);
  return box;
}

double angleBetween(const LatLng& a, const LatLng& b) {
  const double p1 = a.first * toRadians, p2 = b.first * toRadians, dl = (b.second - a.second) * toRadians;
  const double c = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
  // Rounding can carry the cosine just past 1 for equal places, where acos gives NaN.
  return std::acos(std::max(-1.0, std::min(1.0, c)));
}

bool sphericalCentre(const std::vector<LatLng>& places, LatLng& centre) {
  double x = 0, y = 0, z = 0;
  for (const auto& [lat, lng] : places) {
    const double phi = lat * toRadians, lambda = lng * toRadians;
    x += std::cos(phi) * std::cos(lambda);
    y += std::cos(phi) * std::sin(lambda);
    z += std::sin(phi);
  }
  const double r = std::sqrt(x * x + y * y + z * z);
  // r is the length of the sum, not of the mean, so the limit grows with the count.
  if (places.empty() || r < 1e-9 * double(places.size())) return false;
  centre = {std::asin(std::max(-1.0, std::min(1.0, z / r))) / toRadians, std::atan2(y, x) / toRadians};
  return true;
}

}  // namespace orv
