#pragma once
// Points on the globe: the sphere about the origin on which the Globe view type draws the graph.
//
// +z points to the north pole, +x to latitude 0, longitude 0, +y to latitude 0, longitude 90
// east. Nodes and the textured sphere use radius 50, the bends of edge arcs radius 75.

#include "orvel/core/Vector.h"

namespace orv {

constexpr float globeRadius = 50.f;
constexpr float globeArcRadius = 75.f;

// The point of latitude and longitude (degrees) on the sphere of that radius. The angles are
// taken in single precision, the longitude through getAngle's rule.
Coord globePosition(double latitude, double longitude, float radius);

// The same for a latitude and a longitude in radians.
Coord globePositionFromRadians(double latitude, double longitude, float radius);

}  // namespace orv
