// The polygon map of the scene: loading it from the built-in world map, a tab-separated file, a
// .poly file, a GeoJSON file or the built-in named world; moving nodes onto the polygons that
// contain them, and colouring the regions by the nodes they hold.

#include <QGraphicsScene>
#include <cmath>

#include "geoview/polygons/csvFile.h"
#include "geoview/polygons/geoJsonFile.h"
#include "geoview/polygons/regionColouring.h"
#include "geoview/polygons/polyFile.h"
#include "geoview/polygons/polygonFileStatus.h"
#include "geoview/polygons/polygonMapping.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "geoview/style/Legend.h"
#include "geoview/view/ViewEditStep.h"
#include "orvel/gui/userMessages.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

namespace {

enum class Source { DefaultMap, CsvFile, PolyFile, GeoJsonFile, WorldCountries };

// The map read from path, or null with the reason.
GlComposite* readMap(Source source, const QString& path, const std::string& nameProperty, QString& reason,
                     QString& summary) {
  summary.clear();
  if (source == Source::DefaultMap) return readCsvFile(path);
  if (source == Source::GeoJsonFile || source == Source::WorldCountries) {
    GeoJsonFileResult read = readGeoJsonFile(path, nameProperty);
    reason = read.error;
    summary = read.summary;
    return read.map;
  }
  PolygonFileStatus status = PolygonFileStatus::Read;
  QString limit;
  GlComposite* map = source == Source::PolyFile ? readPolyFile(path, status, &limit) : readCsvFile(path, status);
  reason = limit.isEmpty() ? polygonFileProblem(status) : limit;
  return map;
}

void showUnreadable(Source source, const QString& path, const QString& reason) {
  if (source == Source::GeoJsonFile || source == Source::WorldCountries) {
    // The reader's sentence names the file, the place and the problem.
    showUserMessage(MessageLevel::Critical, QStringLiteral("Can't read GeoJSON file"), reason, path, reason);
    return;
  }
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
                              Source source, const QString& path, const std::string& nameProperty, QString& reason,
                              QString& summary) {
  GlComposite* map = readMap(source, path, nameProperty, reason, summary);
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

void GoogleMapsGraphicsView::loadPolygonMap(int sourceKind, const QString& path, PolygonLoad load,
                                            const std::string& nameProperty) {
  const auto source = static_cast<Source>(sourceKind);
  QString reason, summary;
  const bool loaded = replacePolygonMap(glMainWidget, polygonEntity, view && view->getViewType() == Polygon,
                                        source, path, nameProperty, reason, summary);
  if (loaded) {
    ++polygonMapGeneration;
    polygonMapSummary = summary;
    regionValues.clear();
    if (view)
      if (Legend* legend = view->getLegend()) legend->removeSection(QStringLiteral("regions"));
    reportedPolygonFailure.clear();
  } else if (source != Source::DefaultMap) {
    // A failure is told once for each action of the user; the silent reloads that follow a new
    // graph repeat it only for a file not reported yet.
    const QString failure = QString::number(sourceKind) + QLatin1Char('\n') + path + QLatin1Char('\n') +
                            QString::fromStdString(nameProperty);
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

void GoogleMapsGraphicsView::loadGeoJsonFile(const QString& fileName, const std::string& nameProperty, PolygonLoad load) {
  loadPolygonMap(int(Source::GeoJsonFile), fileName, load, nameProperty);
}

void GoogleMapsGraphicsView::loadWorldCountries() {
  loadPolygonMap(int(Source::WorldCountries), QString::fromLatin1(worldCountriesResource), PolygonLoad::UserAction);
}

bool GoogleMapsGraphicsView::colourRegions(int measureKind, const std::string& property) {
  if (!polygonEntity || !graph) return false;
  const auto measure = static_cast<RegionMeasure>(measureKind);
  // Only the map's colours change, nothing of the graph: no undo step.
  const RegionValues regions = measureRegions(polygonEntity, graph, geoLayout, measure, property);
  if (!regions.error.isEmpty()) {
    showUserMessage(MessageLevel::Warning, QStringLiteral("Colour regions"), regions.error, QStringLiteral("Colour regions"),
                    regions.error);
    return false;
  }
  const NumericColorScale scale = colourMeasuredRegions(regions);
  regionValues.clear();
  for (std::size_t i = 0; i < regions.names.size(); ++i) regionValues[regions.names[i]] = regions.values[i];
  regionValuesTitle = regionMeasureTitle(measure, property);
  regionValuesGeneration = polygonMapGeneration;
  if (view)
    if (Legend* legend = view->getLegend()) legend->showColorScale(QStringLiteral("regions"), regionValuesTitle, scale);
  if (scene()) scene()->update(QRectF());
  return true;
}

bool GoogleMapsGraphicsView::regionValue(const std::string& key, double& value, QString& title) const {
  if (regionValuesGeneration != polygonMapGeneration) return false;
  const auto found = regionValues.find(key);
  if (found == regionValues.end()) return false;
  value = found->second;
  title = regionValuesTitle;
  return true;
}

void GoogleMapsGraphicsView::mapToPolygon() {
  if (!polygonEntity || !graph) return;
  ViewEditStep step(this);
  LayingOut own(this);
  mapNodesToPolygons(polygonEntity, graph, geoLayout);
}

}  // namespace orv
