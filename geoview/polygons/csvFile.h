#pragma once
// Reads tab-separated polygon files (the built-in world map among them) into polygon maps of the
// Mercator plane.
//
// The format is csvParser.h's. All rings of the file become the contours of one GlComplexPolygon
// named "polygon", with fill colour (0, 0, 0, 50), outline colour (0, 0, 0, 255), straight edges
// and no texture.
//
// The scene's loaders rely on this: loadDefaultMap() takes readCsvFile(":/MAPAGR4.txt") and
// shows nothing when it is null; loadCsvFile(path) takes readCsvFile(path) and on null shows the
// critical box titled "Can't read .poly file" with "We can't read csv file : " + path +
// "\nVerify the file.". Both destroy the current "polygonMap" first, noting its visibility; a
// new map takes that visibility (hidden when there was none) and joins the "Main" layer as
// "polygonMap"; a null result leaves no map.

#include <QString>

#include "geoview/polygons/polygonFileStatus.h"

namespace orv {

class GlComposite;

// A new composite owning its one polygon, owned by the caller; null when the file (or Qt
// resource) cannot be opened or holds no point line.
GlComposite* readCsvFile(QString path);

// The same, telling why there is no map: status Read with the new composite, or null with
// Missing, Unopenable or NoRing (no line of three fields); polygonFileProblem(status) is the
// sentence to show.
GlComposite* readCsvFile(const QString& path, PolygonFileStatus& status);

}  // namespace orv
