#include "geoview/polygons/csvFile.h"

#include "geoview/polygons/csvParser.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

namespace orv {

GlComposite* readCsvFile(QString path) {
  Contours rings;
  if (!readCsvContours(path, rings) || rings.empty()) return nullptr;
  auto* composite = new GlComposite(true);
  composite->addGlEntity(new GlComplexPolygon(rings, Color(0, 0, 0, 50), Color(0, 0, 0, 255), 0, std::string()), "polygon");
  return composite;
}

}  // namespace orv
