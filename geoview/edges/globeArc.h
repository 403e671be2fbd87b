#pragma once
// Edge arcs over the globe: along the great circle between the ends, raised above the sphere by
// a height proportional to the angle the edge spans, so that short edges hug the surface.

#include <vector>

#include "orvel/core/Vector.h"

namespace orv {

// The height of the arc's middle above the sphere, as a fraction of the radius, for an edge
// spanning half the Earth; an edge spanning the angle a (radians) rises a / pi of it.
constexpr double globeArcTopFraction = 0.2;

// The highest rise above the sphere of radius of an edge spanning the angle (radians).
double globeArcHeight(double angle, double radius);

// The arc from a to b, points about the origin (the sphere's centre): ends included, at most
// pi / 32 radians apart, the radius growing from |a| to |b| plus a rise of
// globeArcHeight(angle, mean radius) * sin(pi t) along the way. Empty when there is no unique
// great circle: an end at the centre, equal directions, or opposite ones.
std::vector<Coord> globeArc(const Coord& a, const Coord& b);

}  // namespace orv
