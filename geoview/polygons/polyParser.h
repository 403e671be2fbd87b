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
//
// Limits (PolyLimits), each refused with one sentence naming the line: a line's content (its line
// feed left out) of at most 1,048,576 bytes, far beyond any real line, so that a file without
// line feeds (another format, binary data) is not taken as one enormous name; and at most
// 20,000,000 points in the file, about 240 MB as read and some 3 GB once filled and drawn. Rings
// and polygons are bounded by the points (a ring holds at least one) and names by the line
// length. A refused file gives no regions at all.

#include <QString>
#include <cstddef>
#include <vector>

#include "geoview/polygons/polygonData.h"
#include "geoview/polygons/polygonFileStatus.h"

namespace orv {

// The polygons of a .poly text in file order, a repeated name included; each point is held as
// (longitude, latitude, 0) in degrees, and each polygon has one hole flag per ring.
std::vector<NamedContours> parsePolyText(const char* text, std::size_t size);

struct PolyLimits {
  std::size_t lineBytes = std::size_t(1) << 20;
  std::size_t points = 20000000;
};

// parsePolyText within limits: true with the regions, or false with regions empty and problem
// one sentence naming the line ("Line 3 is longer than 1048576 bytes.").
bool parsePolyText(const char* text, std::size_t size, const PolyLimits& limits, std::vector<NamedContours>& regions,
                   QString& problem);

// The same for a file or a Qt resource path, with what came of it: Read when some polygon has a
// ring (a repeated name counting with its last rings, as the map and the simplifier keep them),
// NoRing when the file opens but none has (regions may still hold polygons without rings),
// Missing or Unopenable when it cannot be opened, BeyondLimit when it breaks one of the limits
// above (regions left empty then, and problem, when given, says which limit and on what line).
PolygonFileStatus readPolyRegionsStatus(const QString& path, std::vector<NamedContours>& regions,
                                        QString* problem = nullptr);

namespace detail {

// parsePolyText reading every line by the rules one after the other, without the quick reading of
// the usual point lines: the plain reference that reading must equal, for tests.
std::vector<NamedContours> parsePolyTextByRules(const char* text, std::size_t size);
bool parsePolyTextByRules(const char* text, std::size_t size, const PolyLimits& limits, std::vector<NamedContours>& regions,
                          QString& problem);

}  // namespace detail

// readPolyRegionsStatus without the status: false (and regions left empty) when the file cannot
// be opened or breaks a limit.
bool readPolyRegions(const QString& path, std::vector<NamedContours>& regions);

}  // namespace orv
