#pragma once
// The tab-separated polygon format: one point per line as id, latitude and longitude in radians.
//
// A line split at every tab (empty fields kept) with exactly three fields is a point line; any
// other line (an id alone, an empty line, two or four and more fields) is a separator. A ring is
// a run of point lines with the same id not interrupted by a separator; a change of id or a
// separator starts the next ring. Blanks around a field (the line terminator, CR included) are
// ignored, a field that is not a number counts as 0, and a line's content ends at its first NUL.
//
// Limits hold by construction, as the format refuses nothing: a line of any length or with any
// number of tabs is read in place (a line that is not a point line costs nothing), and a point
// line of at least 6 bytes ("0\t0\t0\n") gives one 12-byte point: with a ring for every point
// line (separators between them) the rings take at most about 80 bytes per 6 bytes of text.

#include <QString>
#include <cstddef>

#include "geoview/polygons/polygonData.h"
#include "geoview/polygons/polygonFileStatus.h"

namespace orv {

// A point line's position in the Mercator plane: x = lng * 360 / pi, y = twice the Mercator
// ordinate of the latitude in degrees, z = 0; computed in double and then narrowed. Latitudes of
// exactly +-pi/2 give infinite ordinates.
Coord csvPointToMercator(double latitude, double longitude);

// The rings of a tab-separated text in file order, converted to the Mercator plane.
Contours parseCsvText(const char* text, std::size_t size);

// The same for a file or a Qt resource path (":/MAPAGR4.txt"), with what came of it: Read when
// there is a ring, NoRing when the file opens but holds no line of three fields, Missing or
// Unopenable when it cannot be opened (rings left empty).
PolygonFileStatus readCsvContoursStatus(const QString& path, Contours& rings);

// readCsvContoursStatus without the status: false when the file cannot be opened.
bool readCsvContours(const QString& path, Contours& rings);

}  // namespace orv
