#pragma once
// "Map to polygon": moves every node onto the polygon of the map that contains it and gives that
// polygon the node's colours.
//
// The polygons are taken in byte-wise order of their names and matched with PolygonIndex's rule
// (each polygon's bounding box, then its contours as open chains under the even-odd crossing
// test; any contour counts for a polygon without holes, parity over all contours for a
// RegionPolygon with hole rings, so a node in a hole is outside). For each node in node order, its position p is read once; every
// polygon containing p takes the node's "viewColor" as fill colour and "viewBorderColor" as
// outline colour, and the node moves to the centre of the bounding box of the first contour of
// the last such polygon. A node outside every polygon keeps its position and changes no colour.
// Positions and polygon points are compared as stored (the Mercator plane), without projection.
// Nothing is redrawn: the moved nodes notify the layout's observers.
//
// The scene's mapToPolygon() is mapNodesToPolygons(polygonEntity, graph, geoLayout).

namespace orv {

class GlComposite;
class Graph;
class LayoutProperty;

// Does nothing without a map, graph or layout. Entities of the map that are not polygons are
// skipped. A colour property that is missing (or not a colour property) leaves that colour of the
// polygons unchanged; the nodes still move.
void mapNodesToPolygons(GlComposite* map, Graph* graph, LayoutProperty* layout);

}  // namespace orv
