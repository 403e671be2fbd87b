#pragma once
// What a view that places a graph on the Earth hands to a geographic export: where each node
// is, the path each edge is drawn along, and the regions of the map under the graph with their
// colours. A view makes one through View::geographicExportSource(); it describes the view as it
// was when made and must not outlive the graph.
//
// Places are (latitude, longitude) in degrees, longitudes within [-180, 180]. Header only, so
// that the host's file writers use it without linking the widgets.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvel/core/Color.h"
#include "orvel/core/Elements.h"

namespace orv {

class GeographicExportSource {
 public:
  using Place = std::pair<double, double>;  // latitude, longitude
  using Path = std::vector<Place>;

  // A named region of the map: its polygons, each an outer ring followed by the rings of its
  // holes (rings given open or closed), and the colours it is drawn in.
  struct Region {
    std::string name;
    std::vector<std::vector<Path>> polygons;
    Color fill, outline;
    // Further values of the region (a feature's properties), as texts, in order.
    std::vector<std::pair<std::string, std::string>> properties;
  };

  virtual ~GeographicExportSource() = default;

  // Where node n is; false when it has no position.
  virtual bool nodePlace(node n, Place& place) const = 0;
  // The pieces edge e is drawn as, from its source to its target: one piece, or several where
  // the path crosses the 180th meridian (a piece ends at +-180 and the next starts at the
  // opposite side). Empty when an end has no position.
  virtual std::vector<Path> edgePath(edge e) const = 0;
  // The regions of the map shown under the graph; empty when there is none.
  virtual std::vector<Region> regions() const { return {}; }
};

}  // namespace orv
