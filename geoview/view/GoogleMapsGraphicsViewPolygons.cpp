// The polygon map of the scene: loading it from the built-in world map, a tab-separated file or
// a .poly file, and moving nodes onto the polygons that contain them.

#include <QGraphicsScene>

#include "geoview/polygons/csvFile.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polygonFileStatus.h"
#include "geoview/polygons/polygonMapping.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "geoview/view/ViewEditStep.h"
#include "orvel/gui/userMessages.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

namespace {

enum class Source { DefaultMap, CsvFile, PolyFile };

// The map read from path, or null with the reason.
GlComposite* readMap(Source source, const QString& path, QString& reason) {
  if (source == Source::DefaultMap) return readCsvFile(path);
  PolygonFileStatus status = PolygonFileStatus::Read;
  QString limit;
  GlComposite* map = source == Source::PolyFile ? readPolyFile(path, status, &limit) : readCsvFile(path, status);
  reason = limit.isEmpty() ? polygonFileProblem(status) : limit;
  return map;
}

void showUnreadable(Source source, const QString& path, const QString& reason) {
  const QString text = source == Source::CsvFile ? QStringLiteral("We can't read csv file : ")
                                                 : QStringLiteral("We can't read .poly file : ");
  QString full = text + path + QStringLiteral("\nVerify the file.");
  if (!reason.isEmpty()) full += QLatin1Char('\n') + reason;
  showUserMessage(MessageLevel::Critical, QStringLiteral("Can't read .poly file"), full, path,
                  reason.isEmpty() ? QStringLiteral("the polygon file cannot be read.") : reason);
}

}  // namespace

// Replaces the polygon map by the one read from path; a file that gives no map leaves the
// current one as it is. The new map is visible exactly when the Polygon type is shown.
static bool replacePolygonMap(GlMainWidget* widget, GlComposite*& polygonEntity, bool polygonTypeShown,
                              Source source, const QString& path, QString& reason) {
  GlComposite* map = readMap(source, path, reason);
  if (!map) return false;
  GlLayer* layer = widget->getScene()->getLayer("Main");
  if (!layer) {
    // Without a graph there is no layer to show it in; the next graph loads it again.
    delete map;
    return true;
  }
  delete polygonEntity;  // leaves the "Main" layer with it
  polygonEntity = map;
  polygonEntity->setVisible(polygonTypeShown);
  layer->addGlEntity(polygonEntity, "polygonMap");
  return true;
}

void GoogleMapsGraphicsView::loadPolygonMap(int sourceKind, const QString& path, PolygonLoad load) {
  const auto source = static_cast<Source>(sourceKind);
  QString reason;
  const bool loaded = replacePolygonMap(glMainWidget, polygonEntity, view && view->getViewType() == Polygon,
                                        source, path, reason);
  if (loaded) {
    ++polygonMapGeneration;
    reportedPolygonFailure.clear();
  } else if (source != Source::DefaultMap) {
    // A failure is told once for each action of the user; the silent reloads that follow a new
    // graph repeat it only for a file not reported yet.
    const QString failure = QString::number(sourceKind) + QLatin1Char('\n') + path;
    if (load == PolygonLoad::UserAction || failure != reportedPolygonFailure) {
      reportedPolygonFailure = failure;
      showUnreadable(source, path, reason);
    }
  }
  if (scene()) scene()->update(QRectF());
}

void GoogleMapsGraphicsView::loadDefaultMap() {
  loadPolygonMap(int(Source::DefaultMap), QStringLiteral(":/MAPAGR4.txt"), PolygonLoad::UserAction);
}

void GoogleMapsGraphicsView::loadCsvFile(const QString& fileName, PolygonLoad load) {
  loadPolygonMap(int(Source::CsvFile), fileName, load);
}

void GoogleMapsGraphicsView::loadPolyFile(const QString& fileName, PolygonLoad load) {
  loadPolygonMap(int(Source::PolyFile), fileName, load);
}

void GoogleMapsGraphicsView::mapToPolygon() {
  if (!polygonEntity || !graph) return;
  ViewEditStep step(this);
  LayingOut own(this);
  mapNodesToPolygons(polygonEntity, graph, geoLayout);
}

}  // namespace orv
