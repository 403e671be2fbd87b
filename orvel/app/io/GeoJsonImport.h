#pragma once
// Reads a graph from a GeoJSON FeatureCollection (RFC 7946).
//
// A feature with a Point geometry is a node. A feature with a LineString or MultiLineString
// geometry is an edge from the node at its first position to the node at its last: the ends are
// the Point features whose "id"s the feature's members "source" and "target" name (as the
// export writes them; a whole number names the same id however it is written, a string only
// itself; of two points with one id the first counts), else the first Point features at exactly
// those positions. Features of other geometries, or without one, are skipped and counted in one
// warning; so are lines whose ends are at no point. Edge paths are not kept: the view draws its
// own.
//
// Each feature's "properties" become graph properties of those names, shared by nodes and edges.
// When the collection has the member "orvel:properties" (the export's list of names, types and
// defaults), every property listed is created with its type and defaults, in its order, and
// values that do not read as their type are refused. Otherwise types are inferred from the values:
// "bool" when all are booleans, "double" when all are numbers, "string" otherwise (numbers and
// booleans keep their JSON text, arrays and objects become their JSON text); null is no value.
// A Point's position goes into the node coordinate properties: the double properties named like
// coordinates (ignoring case, "latitude" before "lat", "longitude" before "lon", "lng" and
// "long"), else new ones named "latitude" and "longitude"; the geometry wins over a value of the
// feature's properties.
//
// Limits: a file of at most maxGeoJsonBytes, nesting arrays and objects at most maxGeoJsonDepth
// levels deep. Refused, with one sentence naming the file, the line (and column where known) and
// the problem: unreadable, empty or larger files, text that is not JSON or not UTF-8, deeper
// nesting, a root that is not a FeatureCollection (a single Feature or a bare geometry is told
// as such), features that are not Features, coordinates that are not numbers or not positions
// on the Earth (a latitude beyond +-90, a longitude beyond +-180), lines of fewer than two
// positions, "source" or "target" naming no Point's id, and graphs too large for the memory
// available. Nothing of a refused file is handed over.

#include <QByteArray>
#include <QString>
#include <cstddef>

#include "orvel/app/io/ImportResult.h"

namespace orv {

constexpr std::size_t maxGeoJsonBytes = std::size_t(1) << 30;  // 1 GiB
constexpr std::size_t maxGeoJsonDepth = 64;

ImportResult importGeoJson(const QString& path);
// The same from bytes in memory; fileName is the name the messages give.
ImportResult importGeoJsonData(const QByteArray& data, const QString& fileName);

}  // namespace orv
