/*
 * Turns latitude and longitude into a point on a sphere, with degrees converted and passed on to
 * the version in radians.
 */
#include "geoview/projection/globe.h"

#include <cmath>

#include "geoview/projection/mercator.h"

namespace orv {

Coord globePosition(double latitude, double longitude, float radius) {
  return globePositionFromRadians(latitude * M_PI / 180.0, longitude * M_PI / 180.0, radius);
}

Coord globePositionFromRadians(double latitude, double longitude, float radius) {
  float lng = 0.f, colatitude = 0.f;
  getAngle(Vector<float, 3>(static_cast<float>(longitude), static_cast<float>(latitude), 0.f), lng, colatitude);
  // Distance from the polar axis for radius 1: colatitude 0 gives (0, 0, radius).
  const float s = std::sin(colatitude);
  return Coord(radius * s * std::cos(lng), radius * s * std::sin(lng), radius * std::cos(colatitude));
}

}  // namespace orv
