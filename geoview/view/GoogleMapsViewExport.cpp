// What the geographic view hands to a geographic export: the nodes' places from its position
// table, the edges' paths as its edge mode draws them, and the polygon map's regions with their
// colours when the Polygon type shows them.

#include <cctype>
#include <map>
#include <string>

#include "geoview/edges/EdgePaths.h"
#include "geoview/edges/greatCircle.h"
#include "geoview/polygons/FeatureRegion.h"
#include "geoview/polygons/RegionPolygon.h"
#include "geoview/projection/mercator.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/Graph.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

namespace orv {

namespace {

using Place = GeographicExportSource::Place;
using Path = GeographicExportSource::Path;

// The paths are densified to about a kilometre: smooth at any zoom a GIS tool shows a country,
// and a few dozen points for an edge across an ocean.
constexpr double exportDeviationDegrees = 0.01;

Place planeToPlace(const Coord& c) { return {mercatorToLatitude(double(c[1])) / 2, double(c[0]) / 2}; }

// Whether the plane point p is inside the ring (even-odd rule).
bool insideRing(const std::vector<Coord>& ring, const Coord& p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const double xi = ring[i][0], yi = ring[i][1], xj = ring[j][0], yj = ring[j][1];
    if ((yi > p[1]) != (yj > p[1]) && p[0] < (xj - xi) * (p[1] - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

Path ringPlaces(const std::vector<Coord>& ring) {
  Path path;
  path.reserve(ring.size());
  for (const Coord& c : ring) path.push_back(planeToPlace(c));
  return path;
}

std::string trimmedName(std::string name) {
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  return name;
}

// A region of the map: a polygon with hole rings gives each hole to the outer ring around it;
// the rings of a polygon without holes are each a polygon of their own, as they match nodes.
GeographicExportSource::Region regionOf(const std::string& key, const GlComplexPolygon& polygon) {
  GeographicExportSource::Region region;
  region.name = trimmedName(key);
  region.fill = polygon.getFillColor();
  region.outline = polygon.getOutlineColor();
  if (const auto* feature = dynamic_cast<const FeatureRegion*>(&polygon)) region.properties = feature->getProperties();
  const std::vector<std::vector<Coord>>& rings = polygon.getPolygonSides();
  const auto* withHoles = dynamic_cast<const RegionPolygon*>(&polygon);
  std::vector<std::size_t> outer;  // ring index of each polygon's outer ring
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (rings[i].size() < 3 || (withHoles && withHoles->isHole(i))) continue;
    outer.push_back(i);
    region.polygons.push_back({ringPlaces(rings[i])});
  }
  if (withHoles)
    for (std::size_t i = 0; i < rings.size(); ++i) {
      if (rings[i].size() < 3 || !withHoles->isHole(i)) continue;
      for (std::size_t k = 0; k < outer.size(); ++k)
        if (insideRing(rings[outer[k]], rings[i].front())) {
          region.polygons[k].push_back(ringPlaces(rings[i]));
          break;
        }
    }
  return region;
}

class ViewExportSource : public GeographicExportSource {
 public:
  ViewExportSource(const Graph& g, std::map<node, Place>&& table, EdgeMode edgeMode, std::vector<Region>&& shownRegions)
      : graph(g), places(std::move(table)), mode(edgeMode), mapRegions(std::move(shownRegions)) {}

  bool nodePlace(node n, Place& place) const override {
    auto it = places.find(n);
    if (it == places.end()) return false;
    place = it->second;
    return true;
  }

  std::vector<Path> edgePath(edge e) const override {
    Place a, b;
    if (!nodePlace(graph.source(e), a) || !nodePlace(graph.target(e), b)) return {};
    // The path the plane draws (the globe draws its own arcs, but a map shows the plane's), from
    // end to end: bends are drawing only.
    switch (mode) {
      case EdgeMode::GreatCircle: return greatCirclePath(a, b, exportDeviationDegrees);
      case EdgeMode::ShortestStraight: return shortestStraightPath(a, b);
      case EdgeMode::Straight: break;
    }
    return {{a, b}};  // straight in the plane: it never crosses the meridian
  }

  std::vector<Region> regions() const override { return mapRegions; }

 private:
  const Graph& graph;
  std::map<node, Place> places;
  EdgeMode mode;
  std::vector<Region> mapRegions;
};

}  // namespace

std::unique_ptr<GeographicExportSource> GoogleMapsView::geographicExportSource() const {
  const Graph* g = graph();
  if (!googleMapsGraphicsView || !g) return nullptr;
  std::vector<GeographicExportSource::Region> regions;
  // The regions are part of what is exported only where they are shown.
  GlComposite* map = googleMapsGraphicsView->getPolygonEntity();
  if (map && getViewType() == Polygon)
    for (const auto& [key, entity] : map->getGlEntities())
      if (auto* polygon = dynamic_cast<GlComplexPolygon*>(entity)) regions.push_back(regionOf(key, *polygon));
  std::map<node, GeographicExportSource::Place> places;
  for (const auto& [n, place] : googleMapsGraphicsView->getNodeLatLng()) places.emplace(n, place);
  return std::make_unique<ViewExportSource>(*g, std::move(places), googleMapsGraphicsView->getEdgePaths().mode(),
                                            std::move(regions));
}

}  // namespace orv
