/*
 * Wraps the rings parsed from a tab-separated file in a composite with one polygon entity; the
 * short overload forwards to the other and drops the status.
 */
#include "geoview/polygons/csvFile.h"

#include <utility>

#include "geoview/polygons/csvParser.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

namespace orv {

GlComposite* readCsvFile(QString path) {
  PolygonFileStatus status;
  return readCsvFile(path, status);
}

GlComposite* readCsvFile(const QString& path, PolygonFileStatus& status) {
  Contours rings;
  status = readCsvContoursStatus(path, rings);
  // Returning before anything is allocated leaves nothing to free.
  if (status != PolygonFileStatus::Read) return nullptr;
  auto* composite = new GlComposite(true);
  composite->addGlEntity(new GlComplexPolygon(std::move(rings), Color(0, 0, 0, 50), Color(0, 0, 0, 255), 0, std::string()),
                        "polygon");
  return composite;
}

}  // namespace orv
