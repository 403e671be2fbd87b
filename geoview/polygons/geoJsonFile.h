#pragma once
// Reads GeoJSON files (and the built-in named world) into polygon maps of the Mercator plane.
//
// The reading rules are geoJsonPolygons.h's. Each region becomes a FeatureRegion keyed by its
// name (the key under which its colours are saved); a name met again gets " (2)", " (3)", ...
// in file order, so that no region replaces another. Points go to the plane as .poly points do
// (polyPointToMercator). Fill colour (0, 0, 0, 50), outline colour (0, 0, 0, 255), straight
// edges, no texture; hole rings are contours like the others, which the even-odd fill leaves
// empty, and "Map to polygon" and "Colour regions" match a region with holes by parity.

#include <QString>
#include <string>

namespace orv {

class GlComposite;

// The built-in named world: the countries of the world, each named by its name ("name") and
// carrying its ISO 3166 numeric code ("iso_n3").
extern const char* const worldCountriesResource;  // ":/world-countries.geojson"

struct GeoJsonFileResult {
  GlComposite* map = nullptr;  // owned by the caller; null when the file is refused
  QString error;               // the sentence refusing the file; empty with a map
  QString summary;             // what was read: "241 regions", "... ; 3 features of other geometries skipped"
};

GeoJsonFileResult readGeoJsonFile(const QString& path, const std::string& nameProperty = std::string());

}  // namespace orv
