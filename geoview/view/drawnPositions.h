#pragma once
// Where the view draws each node: at its position from the table of node positions, and for a
// node without one as the user chose (nowhere, at the centre of its placed neighbours, or at
// latitude 0, longitude 0). Only the drawing follows this; the table and the graph's
// properties stay as they are.

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/projection/NodeLatLngTable.h"
#include "orvel/core/Elements.h"

namespace orv {

class Graph;

struct DrawnPositions {
  // By node id: the latitude and longitude drawn, and whether the node has one (from the table
  // or its neighbours). Nodes without one are drawn nowhere, or, with unplacedAtZero, where a
  // node without a position has always been drawn: at the plane's origin, the globe's centre.
  std::vector<std::pair<double, double>> latLng;
  std::vector<bool> drawn;
  bool unplacedAtZero = false;
  unsigned nodes = 0;          // nodes of the graph
  unsigned withoutPosition = 0;
  unsigned atNeighbours = 0;   // of those, drawn at the centre of their placed neighbours
  unsigned atZero = 0;         // of those, drawn at 0°, 0°

  bool has(node n) const { return n.id < drawn.size() && drawn[n.id]; }
  // (0, 0) for a node without one.
  std::pair<double, double> at(node n) const { return has(n) ? latLng[n.id] : std::make_pair(0.0, 0.0); }
  // The nodes drawn nowhere, by id, for GlGraphInputData::setHiddenNodes.
  std::vector<bool> hidden() const;
  // What to tell the user: "5 of 53 nodes have no position and are not drawn", and so on; empty
  // when every node has a position.
  QString remark() const;
};

// A node at the centre of its placed neighbours is placed in rounds: each round places the
// nodes that have a neighbour placed before it (in the table or in an earlier round), at the
// spherical centre of those neighbours, until a round places nothing.
DrawnPositions drawnPositions(const Graph& graph, const NodeLatLngTable& table,
                              UnplacedNodes choice);

}  // namespace orv
