#pragma once
// Writes thinned copies of .poly files, keeping the borders that neighbouring polygons share
// consistent.
//
// The polygons are written in byte-wise order of their names (a repeated name keeps its last
// rings), each as its name line, then per ring its number (1, 2, ...; "!" and the number for a
// hole ring, so that the copy keeps its holes), its points and "END".
// A point closer than minDistance (degrees, Euclidean, a distance equal to it counts as close)
// to the last point written is dropped and remembered as merged into that point; the reference
// point carries over from ring to ring and from polygon to polygon. A point that is kept but was
// dropped before (in a neighbouring polygon) is written as the point it was merged into, so both
// polygons show the same border. Coordinates are written with 6 significant digits.

#include <QString>
#include <string>
#include <vector>

#include "geoview/polygons/polygonData.h"

namespace orv {

// The output path for `path`: every ".poly" replaced by "_" + minDistance (6 significant digits,
// shortest form) + ".poly"; regions/france.poly with 0.01 gives regions/france_0.01.poly. A path
// without ".poly" comes back unchanged.
QString simplifiedPolyPath(const QString& path, float minDistance);

// The simplified text of parsed .poly regions (as parsePolyText gives them, points as
// (longitude, latitude, 0)).
std::string simplifyPolyRegions(const std::vector<NamedContours>& regions, float minDistance);

enum class PolySimplifyStatus {
  Written,           // the copy was written
  InputUnreadable,   // the input cannot be opened, or breaks a limit of the reader (told on standard
                     // error): nothing written
  SameAsInput,       // the output path would be the input itself: refused, nothing written
  OutputUnwritable,  // the output file cannot be opened or written
};

// Reads `path`, prints "create : " and the output path on standard output, and writes the
// simplified copy there. An output path naming the input file itself (a path without ".poly",
// or a symbolic or hard link to the input named like the output) is refused with a message on
// standard error; the input is never touched. The copy is written to a new file in the output's
// folder and renamed over the output path once complete, so a link found there is replaced, not
// written through, and a failed write leaves what was there. outputPath, when given, receives
// the output path.
PolySimplifyStatus writeSimplifiedPolyFile(const QString& path, float minDistance, QString* outputPath = nullptr);

// writeSimplifiedPolyFile without the status: an unreadable input does nothing.
void simplifyPolyFile(QString path, float minDistance);

}  // namespace orv
