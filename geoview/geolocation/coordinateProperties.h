#pragma once
// Finding a graph's coordinate and address properties by the names they usually have.
//
// A coordinate property is a double property that holds node values: one that holds values of
// its own only for edges is no node coordinate, nor is one of the host's rendering properties.
// Names are compared ignoring case. For the latitude, "latitude" wins over "lat"; for the
// longitude, "longitude" wins over "lon", "lng" and "long" (in that order); among properties
// whose names differ only in case, the first in the graph's order wins. The address property is
// a string property named "address", ignoring case.

#include <string>
#include <vector>

namespace orv {

class Graph;

struct CoordinateProperties {
  std::string latitude, longitude;
  bool found() const { return !latitude.empty() && !longitude.empty(); }
};

// The double properties that may hold node coordinates, in the graph's order.
std::vector<std::string> nodeCoordinateCandidates(const Graph& graph);

// The pair by usual names among the candidates; not found when either is missing.
CoordinateProperties findCoordinateProperties(const Graph& graph);

// The string property named "address" ignoring case; empty when there is none.
std::string findAddressProperty(const Graph& graph);

// Whether (latitude, longitude) is a position on the Earth: finite, the latitude within
// [-90, 90] and the longitude within [-180, 180].
bool isPosition(double latitude, double longitude);

}  // namespace orv
