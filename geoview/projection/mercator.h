#pragma once
// Conversions between latitudes and the Mercator plane, and the angles of a point on the globe.
//
// The Mercator plane works in doubled degrees: a point at latitude lat and longitude lng lies at
// x = 2 * lng, y = latitudeToMercator(2 * lat). The square from -360 to 360 on both axes is the
// whole square web map (latitudes within about +-85.0511 degrees).

#include "orvel/core/Vector.h"

namespace orv {

// x is twice a latitude in degrees; returns twice the Mercator ordinate of that latitude, in
// degrees. Infinite at the poles (x = +-180).
double latitudeToMercator(double x);

// The inverse: y is twice a Mercator ordinate in degrees; returns twice the latitude in degrees.
double mercatorToLatitude(double y);

// v holds a longitude (first component) and a latitude (second component), in radians.
// a receives the longitude angle (a value above pi gets 2 pi added, which does not move the
// point on the sphere), b the colatitude pi/2 - latitude. Single precision.
void getAngle(const Vector<float, 3>& v, float& a, float& b);

}  // namespace orv
