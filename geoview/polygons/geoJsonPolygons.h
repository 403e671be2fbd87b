#pragma once
// Reads the polygons of a GeoJSON text (RFC 7946) for the polygon map.
//
// What is read:
//  - the text is one JSON value: a FeatureCollection (its "features" array of Features), a
//    Feature (its "geometry" and "properties"), or a bare geometry (one unnamed feature);
//    members are found in any order, members of other names are skipped;
//  - a Polygon is an array of linear rings, the first the outer ring and the others its holes;
//    a MultiPolygon an array of such polygons. Every ring is an array of at least four
//    positions whose last position equals its first (compared in single precision, as the
//    points are kept); a position is an array of at least two
//    numbers, longitude then latitude in degrees (a third, the altitude, is checked to be a
//    number and dropped). Latitudes lie within [-90, 90]; longitudes are taken as they are;
//  - a feature whose geometry is another type (Point, MultiPoint, LineString, MultiLineString,
//    GeometryCollection), null, or a Polygon without rings gives no region and is counted as
//    skipped;
//  - each region is named by the feature property named by the caller; without one, or when
//    the feature lacks it, by the first of "name", "NAME", "ADMIN", "NAME_EN", "id" found among
//    its properties, then by the Feature's own "id" member, then "feature N" (N counting the
//    features from 1). A string gives its text, another value its JSON text; an empty text or a
//    null counts as missing;
//  - each region keeps its feature's properties in file order: strings as their text, numbers
//    and booleans as their JSON text, null as empty text, objects and arrays as their JSON text.
//
// Bad input gives no regions at all and one sentence naming the file, the line and column
// (counted from 1, columns in bytes) where they are known, and the problem: text that is not
// JSON, JSON that is not GeoJSON (no "type", an unknown type, members of the wrong kind),
// coordinates that are not numbers, rings with fewer than four positions or not closed,
// latitudes beyond +-90.
//
// Limits, each refused with a sentence of its own: a file larger than maxGeoJsonBytes (the
// reader holds a copy of the text, its parse tree and index, and the polygons: the tree and
// index reserve about fourteen bytes per byte of text and fill as much as the text needs), JSON
// nested deeper than maxGeoJsonDepth levels (a FeatureCollection's positions lie at depth 8), or
// memory that cannot be had for the parse.

#include <QString>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "geoview/polygons/polygonData.h"

namespace orv {

constexpr std::size_t maxGeoJsonBytes = std::size_t(512) << 20;
constexpr std::size_t maxGeoJsonDepth = 64;

// A feature property as read: its name and its value as text.
using FeatureProperty = std::pair<std::string, std::string>;

// One Polygon or MultiPolygon feature: its name, its rings (points as (longitude, latitude, 0)
// in degrees, each ring closed as in the file), which rings are holes, and its properties.
struct GeoJsonRegion {
  std::string name;
  Contours contours;
  std::vector<bool> holes;
  std::vector<FeatureProperty> properties;
};

struct GeoJsonPolygons {
  std::vector<GeoJsonRegion> regions;  // in file order
  std::size_t features = 0;            // features met, skipped ones included
  std::size_t skipped = 0;             // features without Polygon or MultiPolygon rings
  QString error;                       // empty when the text was read
  bool ok() const { return error.isEmpty(); }
};

// The regions of a GeoJSON text; fileName names the file in the error sentence. The text needs
// no terminator. nameProperty empty: the default naming above.
GeoJsonPolygons parseGeoJsonText(const char* text, std::size_t size, const QString& fileName,
                                 const std::string& nameProperty = std::string());

// The same for a file or a Qt resource path; a file that cannot be opened gives the sentence of
// polygonFileProblem().
GeoJsonPolygons readGeoJsonPolygons(const QString& path, const std::string& nameProperty = std::string());

namespace detail {
// The same reading done step by step over the text, as the reader does to place a fault; for
// tests that compare it with the reading of a good file.
GeoJsonPolygons parseGeoJsonTextStepwise(const char* text, std::size_t size, const QString& fileName,
                                         const std::string& nameProperty = std::string());
}  // namespace detail

}  // namespace orv
