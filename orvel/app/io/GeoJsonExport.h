#pragma once
// Writes a graph as a GeoJSON FeatureCollection (RFC 7946), and the map regions under it as a
// second one.
//
// Every node with a place is a Point feature; every edge whose two ends have a place is a
// LineString feature along the path the source gives, or a MultiLineString when that path is cut
// at the 180th meridian. Nodes without a place and edges with such an end are left out and
// counted. Feature "id"s number the nodes written from 0 and the edges after them; an edge
// feature names its ends by those ids in the members "source" and "target", so that the graph
// reads back exactly (GeoJsonImport.h). Edge bends are drawing only and are not written.
//
// Each feature's "properties" hold the element's values of every graph property, for the
// properties where the element holds a value of its own or whose default for that kind of
// element is not the type's empty value (0, "", false, black): numbers as JSON numbers (floats
// and doubles in their shortest form that reads back to the same value), booleans as booleans,
// strings as UTF-8 strings, colours as "#rrggbbaa" strings, sizes and node layouts as [x, y, z]
// arrays and edge bends as arrays of them. A number that JSON cannot hold (NaN, an infinity) is
// written as its text ("nan", "inf", "-inf"), and so is a vector or bend list holding one
// ("(nan,0,0)"); the importer reads those texts back. The collection's member "orvel:properties" lists
// every property in the graph's order with its type name and its node and edge defaults, which
// GIS tools ignore and the importer uses to give each property its type back.
//
// Positions are [longitude, latitude] with every digit needed to read back the same double.
// Regions go to NAME.regions.geojson beside NAME.geojson: one Polygon or MultiPolygon feature per
// region, outer rings counter-clockwise and holes clockwise, with the properties "name", "color"
// and "outlineColor" ("#rrggbbaa"), the same colours for web maps as "fill" / "stroke"
// ("#rrggbb") with "fill-opacity" / "stroke-opacity", and the region's own values.
//
// Both files are written atomically (a temporary file renamed over the old one), so a failed
// export leaves what was there before.

#include <QString>
#include <memory>

#include "orvel/gui/GeographicExportSource.h"

namespace orv {

class Graph;

struct GeoJsonExportReport {
  unsigned nodes = 0, edges = 0;                  // features written
  unsigned nodesWithoutPlace = 0, edgesLeftOut = 0;
  unsigned regions = 0;
  QString regionsPath;                            // where the regions went; empty when none
  // "52 nodes and 130 edges; 3 nodes without a position left out, with 5 edges; 241 regions in
  // world.regions.geojson"
  QString summary() const;
};

// The places of a graph by its own coordinate properties, for when no view gives them: the
// double properties named latitude (or lat) and longitude (or lon, lng, long), ignoring case, a
// node being placed when it holds a value of its own in both, within +-90 and +-180. Edges go
// the shorter way in longitude, cut at the 180th meridian. Null when the graph has no such pair.
std::unique_ptr<GeographicExportSource> coordinatePropertySource(const Graph& graph);

// The regions file that goes with a graph file: NAME.regions.geojson beside NAME.geojson.
QString regionsPathFor(const QString& path);

// Writes graph to path as placed by source, and its regions (when there are any) to
// regionsPathFor(path). False with error set (naming the file and the problem) when a file cannot
// be written or no node has a place.
bool exportGeoJson(const QString& path, const Graph& graph, const GeographicExportSource& source,
                   GeoJsonExportReport& report, QString& error);

}  // namespace orv
