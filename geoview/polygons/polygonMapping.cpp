/*
 * Works in two passes: the first gathers the map's polygons and builds a PolygonIndex over them,
 * the second asks that index about each node, colours the polygons it reports and then moves the
 * node.
 */
#include "geoview/polygons/polygonMapping.h"

#include "geoview/polygons/PolygonIndex.h"
#include "geoview/polygons/RegionPolygon.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

namespace orv {

void mapNodesToPolygons(GlComposite* map, Graph* graph, LayoutProperty* layout) {
  if (!map || !graph || !layout) return;
  std::vector<GlComplexPolygon*> polygons;
  std::vector<IndexedPolygon> indexed;
  for (const auto& entry : map->getGlEntities()) {  // name order
    auto* polygon = dynamic_cast<GlComplexPolygon*>(entry.second);
    if (!polygon) continue;
    polygons.push_back(polygon);
    // Grows in step with polygons, so a match number i from the index also picks the right entry
    // there; skipping an entity in only one list would colour the wrong polygon.
    indexed.push_back(IndexedPolygon{&polygon->getPolygonSides(), polygon->getBoundingBox(), matchesByParity(polygon)});
  }
  if (polygons.empty()) return;
  const PolygonIndex index(indexed);
  auto* fill = dynamic_cast<ColorProperty*>(graph->getProperty("viewColor"));
  auto* outline = dynamic_cast<ColorProperty*>(graph->getProperty("viewBorderColor"));
  std::vector<std::size_t> matches;
  for (node n : graph->nodes()) {
    const Coord p = layout->getNodeValue(n);
    index.containing(p, matches);
    if (matches.empty()) continue;
    for (std::size_t i : matches) {
      // Later nodes overwrite earlier ones: a polygon holding several nodes ends with the colours
      // of the last in node order.
      if (fill) polygons[i]->setFillColor(fill->getNodeValue(n));
      if (outline) polygons[i]->setOutlineColor(outline->getNodeValue(n));
    }
    // Each match moves the node again; the last one in name order is where it stays.
    layout->setNodeValue(n, index.firstContourCenter(matches.back()));
  }
}

}  // namespace orv
