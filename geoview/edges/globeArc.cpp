/*
 * Turns two points about the origin into a polyline by interpolating their directions along the
 * great circle and, separately, their distances from the centre plus a sine-shaped rise.
 */
#include "geoview/edges/globeArc.h"

#include <algorithm>
#include <cmath>

namespace orv {

double globeArcHeight(double angle, double radius) { return globeArcTopFraction * radius * angle / M_PI; }

std::vector<Coord> globeArc(const Coord& a, const Coord& b) {
  const double ra = std::sqrt(double(a[0]) * a[0] + double(a[1]) * a[1] + double(a[2]) * a[2]);
  const double rb = std::sqrt(double(b[0]) * b[0] + double(b[1]) * b[1] + double(b[2]) * b[2]);
  if (!(ra > 1e-6) || !(rb > 1e-6) || !std::isfinite(ra) || !std::isfinite(rb)) return {};
  double ua[3], ub[3];
  for (int i = 0; i < 3; ++i) {
    ua[i] = a[i] / ra;
    ub[i] = b[i] / rb;
  }
  const double cosAngle = std::clamp(ua[0] * ub[0] + ua[1] * ub[1] + ua[2] * ub[2], -1.0, 1.0);
  const double angle = std::acos(cosAngle);
  // Divides the interpolation weights below, so a near-zero value has to return first.
  const double s = std::sin(angle);
  // Equal or opposite directions (within the single precision of positions): no circle, or
  // every circle.
  if (s < 1e-5) return {};
  // An angle of 1 radian is about 10.2 steps of pi / 32, so it gets 11 segments: 10 computed
  // points between the two ends.
  const int segments = std::max(1, int(std::ceil(angle / (M_PI / 32))));
  const double rise = globeArcHeight(angle, (ra + rb) / 2);
  std::vector<Coord> out;
  out.reserve(std::size_t(segments) + 1);
  out.push_back(a);
  for (int k = 1; k < segments; ++k) {
    const double t = double(k) / segments;
    // Spherical interpolation weights: the blend of ua and ub stays a unit vector, so r alone sets
    // the distance from the centre.
    const double wa = std::sin((1 - t) * angle) / s, wb = std::sin(t * angle) / s;
    const double r = ra + t * (rb - ra) + rise * std::sin(M_PI * t);
    out.emplace_back(float(r * (wa * ua[0] + wb * ub[0])), float(r * (wa * ua[1] + wb * ub[1])),
                     float(r * (wa * ua[2] + wb * ub[2])));
  }
  out.push_back(b);
  return out;
}

}  // namespace orv
