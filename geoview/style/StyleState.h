#pragma once
// The style choices of the geographic view, as its saved state keeps them.
//
// Keys of the view's state (each optional; an absent key means its default, so a state saved
// before styles existed opens with no style and the legend in its usual place):
//   "colorBy"        string  the node property colouring the nodes; empty: none (default)
//   "colorScale"     string  "linear" (default) or "quantiles": how numbers go along the ramp
//   "edgeColorBy"    string  the edge property colouring the edges; empty: none (default)
//   "edgeColorScale" string  as "colorScale", for the edges
//   "sizeBy"         string  the node property sizing the nodes; empty: none (default)
//   "sizeMinPixels"  int     the smallest disc, in pixels (default 2)
//   "sizeMaxPixels"  int     the largest disc, in pixels (default 14)
//   "legend"         bool    whether the legend is shown when there is something to explain
//                            (default true)
//   "legendX", "legendY" double  the legend's upper left corner in view pixels, where the user
//                            dragged it; absent: the view's upper right corner
// A value of the wrong type counts as absent. Pixel sizes are kept within 1 to 200, the largest
// never below the smallest.

#include <QPointF>
#include <string>

#include "orvel/core/DataSet.h"

namespace orv {

struct StyleState {
  std::string nodeColorBy;
  bool nodeColorQuantiles = false;
  std::string edgeColorBy;
  bool edgeColorQuantiles = false;
  std::string sizeBy;
  int sizeMinPixels = 2;
  int sizeMaxPixels = 14;
  bool legendVisible = true;
  QPointF legendPlace;  // null: the upper right corner

  bool isStyled() const { return !nodeColorBy.empty() || !edgeColorBy.empty() || !sizeBy.empty(); }

  void save(DataSet& saved) const;
  // The state's choices, defaults for the keys it lacks.
  static StyleState fromState(const DataSet& saved);

  bool operator==(const StyleState& o) const;
  bool operator!=(const StyleState& o) const { return !(*this == o); }
};

}  // namespace orv
