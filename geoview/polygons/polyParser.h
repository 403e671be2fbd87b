#pragma once
// The line grammar of OpenStreetMap .poly files, shared by the reader and the simplifier.
//
// Each line is classified by the first rule that applies:
//  1. an empty line (nothing, "\n" or "\r\n"): ignored;
//  2. an unsigned decimal integer with blanks around it (a ring number): closes the current ring
//     into the current polygon when it has points, and starts a new ring;
//  3. "END\n" or "END\r\n": ignored (rings are closed by the next header or name);
//  4. split at spaces and tabs (empty pieces allowed), at least two pieces are numbers: a point,
//     the first number is the longitude and the last one the latitude, in degrees;
//  5. a line whose first character is "!" (a hole section header, "!2"): like a ring header, it
//     closes the current ring and starts a new one, which is a hole ring of the current polygon;
//  6. anything else: a name line. It ends the current polygon (emitted when it has rings) and
//     names the next one. The name is the whole line, terminator included ("germany\n"), so a
//     file's names are its keys exactly as written.
// A ring started by a rule 2 header is an outer ring, also after hole sections: a boundary may
// list its holes and then more outer rings (islands). At the end of the file the named polygon is
// emitted even when it has no rings. Rings met before the first name belong to the first named
// polygon. Coordinates are single precision,
// numbers may use exponent notation, and a number too large for a float is not a number.
// A line's content ends at its first NUL byte.

#include <QString>
#include <cstddef>
#include <vector>

#include "geoview/polygons/polygonData.h"
#include "geoview/polygons/polygonFileStatus.h"

namespace orv {

// The polygons of a .poly text in file order, a repeated name included; each point is held as
// (longitude, latitude, 0) in degrees, and each polygon has one hole flag per ring.
std::vector<NamedContours> parsePolyText(const char* text, std::size_t size);

// The same for a file or a Qt resource path, with what came of it: Read when some polygon has a
// ring (a repeated name counting with its last rings, as the map and the simplifier keep them),
// NoRing when the file opens but none has (regions may still hold polygons without rings),
// Missing or Unopenable when it cannot be opened (regions left empty).
PolygonFileStatus readPolyRegionsStatus(const QString& path, std::vector<NamedContours>& regions);

// readPolyRegionsStatus without the status: false (and regions left empty) when the file cannot
// be opened.
bool readPolyRegions(const QString& path, std::vector<NamedContours>& regions);

}  // namespace orv
