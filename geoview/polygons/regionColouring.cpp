/*
 * Measuring and painting are separate steps: measureRegions tallies the nodes into a RegionValues,
 * and colourMeasuredRegions paints from that result without looking at the graph again. The
 * vectors of a RegionValues run in parallel, so one index stands for the same polygon in all of
 * them. NaN carries the absence of a value from the first step to the second.
 */
#include "geoview/polygons/regionColouring.h"

#include <cmath>
#include <limits>

#include "geoview/polygons/PolygonIndex.h"
#include "geoview/polygons/RegionPolygon.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

namespace orv {

const Color neutralRegionFill(0, 0, 0, 50);

RegionValues measureRegions(GlComposite* map, const Graph* graph, const LayoutProperty* layout, RegionMeasure measure,
                            const std::string& property) {
  RegionValues r;
  if (!map || !graph || !layout) return r;
  const DoubleProperty* doubles = nullptr;
  const IntegerProperty* integers = nullptr;
  // A node count needs no property, so both pointers stay null and the name is ignored. For a sum
  // or an average, at least one of them is set once this block is passed.
  if (measure != RegionNodeCount) {
    const PropertyInterface* p = property.empty() ? nullptr : graph->getProperty(property);
    doubles = dynamic_cast<const DoubleProperty*>(p);
    integers = dynamic_cast<const IntegerProperty*>(p);
    if (!doubles && !integers) {
      r.error = property.empty() ? QStringLiteral("Choose the numeric node property to %1.").arg(measure == RegionSum ? "sum" : "average")
                : p ? QStringLiteral("The node property \"%1\" is not numeric: choose a property of numbers.").arg(QString::fromStdString(property))
                    : QStringLiteral("The graph has no node property \"%1\".").arg(QString::fromStdString(property));
      return r;
    }
  }
  std::vector<IndexedPolygon> indexed;
  for (const auto& entry : map->getGlEntities()) {  // name order
    auto* polygon = dynamic_cast<GlComplexPolygon*>(entry.second);
    if (!polygon) continue;
    r.polygons.push_back(polygon);
    r.names.push_back(entry.first);
    indexed.push_back(IndexedPolygon{&polygon->getPolygonSides(), polygon->getBoundingBox(), matchesByParity(polygon)});
  }
  r.nodes.assign(r.polygons.size(), 0);
  std::vector<double> sums(r.polygons.size(), 0.0);
  std::vector<std::size_t> counted(r.polygons.size(), 0);
  if (!r.polygons.empty()) {
    const PolygonIndex index(indexed);
    std::vector<std::size_t> matches;
    for (node n : graph->nodes()) {
      index.containing(layout->getNodeValue(n), matches);
      if (matches.empty()) continue;
      // The 1.0 of a plain count is only a finite filler: that measure is read from nodes, not
      // from sums.
      const double v = doubles ? doubles->getNodeValue(n) : integers ? double(integers->getNodeValue(n)) : 1.0;
      for (std::size_t i : matches) {
        ++r.nodes[i];
        // With values 4, NaN and 8 in one polygon, nodes becomes 3, counted 2 and the sum 12, so
        // the average is 12 / 2 = 6. A single NaN let into the sum would turn the whole total into
        // NaN.
        if (std::isfinite(v)) {
          sums[i] += v;
          ++counted[i];
        }
      }
    }
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  r.values.resize(r.polygons.size());
  for (std::size_t i = 0; i < r.polygons.size(); ++i) {
    // Nodes without one finite value still count as nodes: their sum is 0, while their average is
    // NaN because counted is 0 and there is nothing to divide by.
    if (r.nodes[i] == 0) r.values[i] = nan;
    else if (measure == RegionNodeCount) r.values[i] = double(r.nodes[i]);
    else if (measure == RegionSum) r.values[i] = sums[i];
    else r.values[i] = counted[i] ? sums[i] / double(counted[i]) : nan;
  }
  return r;
}

// Paints through the stored pointers, so the map's polygons must still exist. After an error the
// lists are empty and no polygon changes.
NumericColorScale colourMeasuredRegions(const RegionValues& regions) {
  NumericColorScale scale(regions.values, NumericColorScale::Mode::Quantile);
  for (std::size_t i = 0; i < regions.polygons.size(); ++i) {
    if (std::isnan(regions.values[i])) {
      regions.polygons[i]->setFillColor(neutralRegionFill);
      continue;
    }
    Color c = scale.color(regions.values[i]);
    c.setA(regionAlpha);
    regions.polygons[i]->setFillColor(c);
  }
  return scale;
}

QString regionMeasureTitle(RegionMeasure measure, const std::string& property) {
  const QString p = QString::fromStdString(property);
  if (measure == RegionSum) return QStringLiteral("Sum of %1").arg(p);
  if (measure == RegionAverage) return QStringLiteral("Average of %1").arg(p);
  return QStringLiteral("Nodes");
}

}  // namespace orv
