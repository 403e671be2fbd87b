// The polygon map of the scene: loading it from the built-in world map, a tab-separated file or
// a .poly file, and moving nodes onto the polygons that contain them.

#include <QMessageBox>

#include "geoview/polygons/csvFile.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polygonMapping.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

namespace {

enum class Source { DefaultMap, CsvFile, PolyFile };

void showUnreadable(Source source, const QString& path) {
  const QString text = source == Source::CsvFile ? QStringLiteral("We can't read csv file : ")
                                                 : QStringLiteral("We can't read .poly file : ");
  QMessageBox::critical(nullptr, QStringLiteral("Can't read .poly file"), text + path + QStringLiteral("\nVerify the file."),
                        QMessageBox::Ok);
}

}  // namespace

// Replaces the polygon map by the one read from path. The new map is visible exactly when the
// Polygon type is shown, so that a map loaded after a failed load shows at once there.
static void replacePolygonMap(GlMainWidget* widget, GlComposite*& polygonEntity, bool polygonTypeShown,
                              Source source, const QString& path) {
  if (polygonEntity) {
    delete polygonEntity;  // leaves the "Main" layer with it
    polygonEntity = nullptr;
  }
  polygonEntity = source == Source::PolyFile ? readPolyFile(path) : readCsvFile(path);
  if (!polygonEntity) {
    if (source != Source::DefaultMap) showUnreadable(source, path);
    return;
  }
  GlLayer* layer = widget->getScene()->getLayer("Main");
  if (!layer) {
    // Without a graph there is no layer to show it in; the next graph loads it again.
    delete polygonEntity;
    polygonEntity = nullptr;
    return;
  }
  polygonEntity->setVisible(polygonTypeShown);
  layer->addGlEntity(polygonEntity, "polygonMap");
}

void GoogleMapsGraphicsView::loadDefaultMap() {
  replacePolygonMap(glMainWidget, polygonEntity, view->getViewType() == Polygon, Source::DefaultMap,
                    QStringLiteral(":/MAPAGR4.txt"));
}

void GoogleMapsGraphicsView::loadCsvFile(const QString& fileName) {
  replacePolygonMap(glMainWidget, polygonEntity, view->getViewType() == Polygon, Source::CsvFile, fileName);
}

void GoogleMapsGraphicsView::loadPolyFile(const QString& fileName) {
  replacePolygonMap(glMainWidget, polygonEntity, view->getViewType() == Polygon, Source::PolyFile, fileName);
}

void GoogleMapsGraphicsView::mapToPolygon() { mapNodesToPolygons(polygonEntity, graph, geoLayout); }

}  // namespace orv
