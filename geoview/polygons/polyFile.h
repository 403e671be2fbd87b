#pragma once
// Reads OpenStreetMap .poly files into polygon maps of the Mercator plane.
//
// The line grammar is polyParser.h's. Each polygon of the file becomes a GlComplexPolygon keyed
// by its name line (terminator included, "germany\n": the key under which its colours are saved),
// with its rings as contours in file order, fill colour (0, 0, 0, 50), outline colour
// (0, 0, 0, 255), straight edges and no texture; its hole rings are contours like the others,
// which the even-odd fill leaves empty. A polygon with a hole ring is a RegionPolygon, which
// keeps the hole flags for "Map to polygon". A name met again replaces the polygon of that name.
//
// The scene's loadPolyFile(path) relies on this: it destroys the current "polygonMap" first
// (noting its visibility), then takes readPolyFile(path) as the new map, gives it the noted
// visibility (hidden when there was no map) and adds it to the "Main" layer as "polygonMap". A
// null result leaves no map and shows the critical box titled "Can't read .poly file" with
// "We can't read .poly file : " + path + "\nVerify the file.". With readPolyFile(path), a file
// that opens always gives a map, possibly empty; readPolyFile(path, status) refuses one without
// a ring and tells why (polygonFileProblem(status) is the sentence to show).

#include <QString>

#include "geoview/polygons/polygonFileStatus.h"
#include "orvel/core/Vector.h"

namespace orv {

class GlComposite;

// The plane position of a .poly point (degrees, single precision): x = 2 * longitude; y = twice
// the Mercator ordinate of the latitude, a latitude of exactly 90 read as 89.999 and y raised to
// -360 when below it (so -90 gives -360); z = 0. There is no upper clamp: 89.999 gives about
// 3.7 * 360.
Coord polyPointToMercator(float longitude, float latitude);

// A new composite owning its polygons, owned by the caller; null when the file (or Qt resource)
// cannot be opened. A file without a single name line gives an empty composite.
GlComposite* readPolyFile(QString path);

// The same, refusing a file without a ring or beyond the reader's limits: the new composite when
// status is Read, null otherwise, status telling why (Missing, Unopenable, NoRing, BeyondLimit;
// for BeyondLimit, problem, when given, names the line and the limit).
GlComposite* readPolyFile(const QString& path, PolygonFileStatus& status, QString* problem = nullptr);

}  // namespace orv
