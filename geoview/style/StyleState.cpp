/*
 * Writes the style choices to a DataSet and reads them back, putting defaults and limits in place
 * of what is absent or out of range.
 */
#include "geoview/style/StyleState.h"

#include <algorithm>

namespace orv {

namespace {

// An absent key or any text other than "quantiles" reads as linear.
bool quantilesIn(const DataSet& saved, const char* key) {
  std::string scale;
  return saved.get(key, scale) && scale == "quantiles";
}

const char* scaleName(bool quantiles) { return quantiles ? "quantiles" : "linear"; }

}  // namespace

void StyleState::save(DataSet& saved) const {
  saved.set("colorBy", nodeColorBy);
  saved.set("colorScale", std::string(scaleName(nodeColorQuantiles)));
  saved.set("edgeColorBy", edgeColorBy);
  saved.set("edgeColorScale", std::string(scaleName(edgeColorQuantiles)));
  saved.set("sizeBy", sizeBy);
  saved.set("sizeMinPixels", sizeMinPixels);
  saved.set("sizeMaxPixels", sizeMaxPixels);
  saved.set("legend", legendVisible);
  // A null place writes no keys, so reading the state back gives the default corner again.
  if (!legendPlace.isNull()) {
    saved.set("legendX", legendPlace.x());
    saved.set("legendY", legendPlace.y());
  }
}

StyleState StyleState::fromState(const DataSet& saved) {
  StyleState s;
  saved.get("colorBy", s.nodeColorBy);
  s.nodeColorQuantiles = quantilesIn(saved, "colorScale");
  saved.get("edgeColorBy", s.edgeColorBy);
  s.edgeColorQuantiles = quantilesIn(saved, "edgeColorScale");
  saved.get("sizeBy", s.sizeBy);
  saved.get("sizeMinPixels", s.sizeMinPixels);
  saved.get("sizeMaxPixels", s.sizeMaxPixels);
  // The smallest is limited first because it is the lower bound for the largest: 50 and 10 become
  // 50 and 50, and 500 and 14 become 200 and 200.
  s.sizeMinPixels = std::clamp(s.sizeMinPixels, 1, 200);
  s.sizeMaxPixels = std::clamp(s.sizeMaxPixels, s.sizeMinPixels, 200);
  saved.get("legend", s.legendVisible);
  double x = 0, y = 0;
  // One coordinate alone is ignored.
  if (saved.get("legendX", x) && saved.get("legendY", y)) s.legendPlace = QPointF(x, y);
  return s;
}

// ViewStyle::choose ignores a choice equal to the current one, so a new field must be compared
// here too.
bool StyleState::operator==(const StyleState& o) const {
  return nodeColorBy == o.nodeColorBy && nodeColorQuantiles == o.nodeColorQuantiles && edgeColorBy == o.edgeColorBy &&
         edgeColorQuantiles == o.edgeColorQuantiles && sizeBy == o.sizeBy && sizeMinPixels == o.sizeMinPixels &&
         sizeMaxPixels == o.sizeMaxPixels && legendVisible == o.legendVisible && legendPlace == o.legendPlace;
}

}  // namespace orv
