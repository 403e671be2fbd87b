#pragma once
// Sets of places on the Earth, in degrees and double precision: their box in latitude and
// longitude, their centre on the sphere, the angle between two of them.

#include <map>
#include <utility>
#include <vector>

#include "geoview/projection/NodeLatLngTable.h"
#include "orvel/core/Elements.h"

namespace orv {

class Graph;

using LatLng = std::pair<double, double>;  // latitude, longitude

// The smallest box in latitude and longitude that holds the places, never crossing the 180th
// meridian (as the web map's bounds grow point by point).
struct LatLngBox {
  double south = 0, north = 0, west = 0, east = 0;
  bool any = false;
  void extend(const LatLng& p);
  bool single() const { return south == north && west == east; }
};

// The box of the positions of the graph's nodes in the table (entries of other nodes left out).
LatLngBox latLngBox(const Graph* graph, const NodeLatLngTable& table);

// The angle between two places, in radians.
double angleBetween(const LatLng& a, const LatLng& b);

// The centre of the places on the sphere: their mean as unit vectors, back in degrees. False,
// centre untouched, when there is no place or the mean has no direction (opposite places).
bool sphericalCentre(const std::vector<LatLng>& places, LatLng& centre);

}  // namespace orv
