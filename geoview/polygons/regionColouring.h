#pragma once
// "Colour regions": colours each polygon of the map by the nodes it holds, leaving the nodes
// where they are.
//
// A node is in a polygon by PolygonIndex's rule (the rule of "Map to polygon": bounding box, then
// even-odd crossings; parity over all rings for a region with holes), its position read from the
// layout as stored in the Mercator plane; a node in several polygons counts for each. Per polygon
// the value is the number of nodes inside, or the sum or the average over them of a numeric node
// property ("double" or "int"; nodes whose value is not finite are left out of sum and average).
// The polygons with at least one node take their colour from a NumericColorScale by quantiles over
// those values (so that a few large regions do not leave all others the same colour), with
// regionAlpha as opacity; the others get neutralRegionFill. Outlines are left as they are.
//
// Only the polygons' fill colours change; the graph is not touched.

#include <QString>
#include <string>
#include <vector>

#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/style/scales.h"

namespace orv {

class GlComplexPolygon;
class GlComposite;
class Graph;
class LayoutProperty;

extern const Color neutralRegionFill;
constexpr unsigned char regionAlpha = 210;

struct RegionValues {
  std::vector<GlComplexPolygon*> polygons;  // the map's polygons in name order
  std::vector<std::string> names;           // their keys in the map
  std::vector<std::size_t> nodes;           // nodes inside each
  std::vector<double> values;               // the measure; NaN for a polygon without nodes
  QString error;                            // why nothing was measured (a property not numeric)
};

// The measure of every polygon of the map. A property that is missing or not numeric gives an
// error sentence naming it and no values; no map, graph or layout gives empty values.
RegionValues measureRegions(GlComposite* map, const Graph* graph, const LayoutProperty* layout, RegionMeasure measure,
                            const std::string& property);

// Gives each measured polygon its fill colour and returns the scale used (for the legend).
NumericColorScale colourMeasuredRegions(const RegionValues& regions);

// The measure's name for the legend and for get-information: "Nodes", "Sum of pop",
// "Average of pop".
QString regionMeasureTitle(RegionMeasure measure, const std::string& property);

}  // namespace orv
