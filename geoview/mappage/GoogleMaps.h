#pragma once
// The map page widget: a web view holding the map page, with typed operations over the page's
// script protocol (map type, centre, zoom, fitting, panning, position <-> pixel conversions).
//
// The map exists once the page and its API script have loaded, at the latest 1500 ms after
// construction (pageInitialized). Before that, and when the page has no map, every operation
// still answers: zero positions, zoom 0, world width 1.
// Mouse moves pan the map by the pointer's displacement, each in one call into the page that
// also lays the page out, so that the move asks for one repaint; wheel turns zoom it. The
// navigation interactor forwards those events here.

#include <QWebView>
#include <map>
#include <string>
#include <utility>

#include "geoview/projection/NodeLatLngTable.h"
#include "orvel/core/Elements.h"
#include "orvel/core/Vector.h"

class QGraphicsProxyWidget;
class QWebFrame;
class AddressSelectionDialog;
class ProgressWidgetGraphicsProxy;

namespace orv {

class Graph;

class GoogleMaps : public QWebView {
  Q_OBJECT
 public:
  explicit GoogleMaps(QWidget* parent = nullptr);

  bool isPageInitialized() const { return pageInitialized; }

  void switchToSatelliteView();
  void switchToRoadMapView();
  void switchToTerrainView();
  void switchToHybridView();

  void setMapCenter(double latitude, double longitude);
  // Widget pixels (x, y, 0) of a position.
  Vector<float, 3> getPixelPosOnScreenForLatLng(double latitude, double longitude);
  // The position (latitude, longitude) under a widget pixel.
  std::pair<double, double> getLatLngForPixelPosOnScreen(int x, int y);
  // The width of the world in pixels at the current zoom, plus one.
  int getWorldWidth();
  int getCurrentMapZoom();
  // Levels outside 0 to 20 are clamped.
  void setCurrentZoom(int zoom);
  std::pair<double, double> getCurrentMapCenter();
  // Fits the map to the positions of the graph's nodes; entries of other nodes are skipped.
  void setMapBounds(Graph* graph, const NodeLatLngTable& nodesLatLng);
  // Fits the map to the box between two corners holding longitude in x and latitude in y.
  void setMapBounds(Vector<float, 3> a, Vector<float, 3> b);
  // Moves the map's centre dx pixels right and dy pixels down.
  void panMap(int dx, int dy);
  // Whether every tile the map shows has arrived (or failed): false while the page waits for
  // some. True when the page has no map or its provider does not tell.
  bool tilesLoaded();
  std::pair<double, double> getMapCurrentSouthWestLatLng();
  std::pair<double, double> getMapCurrentNorthEastLatLng();
  // Places a position in the rectangle a-b holding the whole Mercator world (width = height).
  Vector<float, 3> mercatorProjection(const Vector<float, 3>& a, const Vector<float, 3>& b, double latitude,
                                      double longitude);

  // Geocodes one address through the page and waits for the answer (processing events without
  // user input). With two or more results: "MULTIPLE_RESULTS" when skipMultipleResults, else
  // the user picks one in the address dialog. latLng receives the chosen position and is left
  // alone when the page gives none or the user skips the address. Returns "SKIPPED" when the
  // user closes the address dialog without a choice (Escape), else the page's status: "OK",
  // "ZERO_RESULTS", "OVER_QUERY_LIMIT", ..., or the empty text when the page names no status or
  // does not answer within the reply time limit. Each
  // call reads only its own request's answer: one that arrives after its call gave up is dropped.
  std::string getLatLngForAddress(const QString& address, std::pair<double, double>& latLng,
                                  bool skipMultipleResults);
  // How long getLatLngForAddress waits for the page's answer, in milliseconds.
  int geocodingReplyTimeout() const { return geocodingReplyTimeoutMs; }
  void setGeocodingReplyTimeout(int ms) { geocodingReplyTimeoutMs = ms; }
  // Where the places already found lie: when nobody can choose among several results (a
  // headless run), the result nearest to it is taken rather than the first. Without one, the
  // first is taken.
  void setGeocodingContext(const std::pair<double, double>& centre) {
    geocodingContext = centre;
    hasGeocodingContext = true;
  }
  void clearGeocodingContext() { hasGeocodingContext = false; }

  // The overlays the graphics view owns and sets once, used while geocoding.
  void setGeocodingOverlays(AddressSelectionDialog* dialog, QGraphicsProxyWidget* dialogProxy,
                            ProgressWidgetGraphicsProxy* progress);

  // Test hook: every statement sent to the page is appended to log while it is set (null: none).
  void setStatementLog(QStringList* log) { statementLog = log; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private slots:
  void triggerLoading();

 private:
  QVariant evaluate(const QString& statement);

  bool pageInitialized = false;
  QWebFrame* mainFrame = nullptr;
  int lastMouseX = 0;
  int lastMouseY = 0;
  AddressSelectionDialog* addressDialog = nullptr;
  QGraphicsProxyWidget* addressDialogProxy = nullptr;
  ProgressWidgetGraphicsProxy* progressProxy = nullptr;
  QStringList* statementLog = nullptr;
  // A page without a map never answers; the wait ends after this long.
  int geocodingReplyTimeoutMs = 30000;
  std::pair<double, double> geocodingContext{0.0, 0.0};
  bool hasGeocodingContext = false;
};

}  // namespace orv
