#include "geoview/mappage/GoogleMaps.h"

#include <QMouseEvent>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geoview/mappage/MapPageProtocol.h"
#include "geoview/mappage/htmlMap.h"
#include "geoview/projection/places.h"
#include "mapprovider/NetworkAccessManager.h"
#include "mapprovider/Settings.h"
#include "orvel/core/Graph.h"

namespace orv {

namespace {
constexpr int pageStartDelayMs = 1500;
constexpr int minZoom = 0;
constexpr int maxZoom = 20;
// Answers false only while the shown map type's tiles are on their way.
const QString tilesLoadedStatement = QStringLiteral("tilesLoaded()");
}  // namespace

GoogleMaps::GoogleMaps(QWidget* parent) : QWebView(parent) {
  // The page reaches the map API only through the provider's network access manager: the
  // built-in offline provider, or the online one the user configured.
  page()->setNetworkAccessManager(new mapprovider::NetworkAccessManager(&mapprovider::Settings::global(), this));
  // The map is created as soon as the page and its API script have loaded, and at the latest
  // 1500 ms after construction, whatever has loaded by then; an API script that arrives later
  // still gets its map when it has loaded. A page whose script is in the cache already loads
  // within setHtml: the handler is connected before, and the map is always made from the event
  // loop, after construction.
  connect(page(), &QWebPage::loadFinished, this, [this](bool ok) {
    if (!ok) return;
    QTimer::singleShot(0, this, [this] {
      if (!pageInitialized)
        triggerLoading();
      else if (!evaluate(mappage::mapExistsStatement()).toBool())
        evaluate(mappage::initStatement());
    });
  });
  mainFrame = page()->mainFrame();
  mainFrame->setHtml(mapPageHtml(mapprovider::Settings::global().providerHost()), QUrl());
  mainFrame->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
  mainFrame->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
  QTimer::singleShot(pageStartDelayMs, this, SLOT(triggerLoading()));
}

void GoogleMaps::triggerLoading() {
  if (pageInitialized) return;
  evaluate(mappage::initStatement());
  pageInitialized = true;
}

QVariant GoogleMaps::evaluate(const QString& statement) {
  if (statementLog) statementLog->append(statement);
  return mainFrame->evaluateJavaScript(statement);
}

void GoogleMaps::switchToSatelliteView() { evaluate(mappage::switchToSatelliteStatement()); }
void GoogleMaps::switchToRoadMapView() { evaluate(mappage::switchToRoadMapStatement()); }
void GoogleMaps::switchToTerrainView() { evaluate(mappage::switchToTerrainStatement()); }
void GoogleMaps::switchToHybridView() { evaluate(mappage::switchToHybridStatement()); }

void GoogleMaps::setMapCenter(double latitude, double longitude) {
  const QString statement = mappage::setCenterStatement(latitude, longitude);
  evaluate(statement);
  evaluate(statement);
}

Vector<float, 3> GoogleMaps::getPixelPosOnScreenForLatLng(double latitude, double longitude) {
  const auto xy = mappage::readPair(evaluate(mappage::pixelForLatLngStatement(latitude, longitude)), true);
  return Vector<float, 3>(static_cast<float>(xy.first), static_cast<float>(xy.second), 0.f);
}

std::pair<double, double> GoogleMaps::getLatLngForPixelPosOnScreen(int x, int y) {
  return mappage::readPair(evaluate(mappage::latLngForPixelStatement(x, y)));
}

int GoogleMaps::getWorldWidth() {
  return static_cast<int>(evaluate(mappage::worldWidthStatement()).toString().toDouble() + 1.0);
}

int GoogleMaps::getCurrentMapZoom() { return evaluate(mappage::getZoomStatement()).toInt(); }

void GoogleMaps::setCurrentZoom(int zoom) {
  evaluate(mappage::setZoomStatement(std::clamp(zoom, minZoom, maxZoom)));
}

std::pair<double, double> GoogleMaps::getCurrentMapCenter() {
  const QVariant reply = evaluate(mappage::getCenterStatement());
  return reply.isNull() ? std::make_pair(0.0, 0.0) : mappage::readPair(reply);
}

void GoogleMaps::setMapBounds(Graph* graph, const NodeLatLngTable& nodesLatLng) {
  // The page's bounds grow point by point without ever crossing the 180th meridian, so they are
  // the box of the points; the box's two corners give the same bounds in one call instead of
  // one per node (the number form rounds every value alike, keeping the order of values).
  evaluate(mappage::clearBoundsStatement());
  const LatLngBox box = latLngBox(graph, nodesLatLng);
  if (box.any) {
    evaluate(mappage::pushBoundsStatement(box.south, box.west));
    if (!box.single()) evaluate(mappage::pushBoundsStatement(box.north, box.east));
  }
  if (!nodesLatLng.empty()) evaluate(mappage::applyBoundsStatement());
}

void GoogleMaps::setMapBounds(Vector<float, 3> a, Vector<float, 3> b) {
  evaluate(mappage::clearBoundsStatement());
  evaluate(mappage::pushBoundsStatement(static_cast<double>(a[1]), static_cast<double>(a[0])));
  evaluate(mappage::pushBoundsStatement(static_cast<double>(b[1]), static_cast<double>(b[0])));
  evaluate(mappage::applyBoundsStatement());
}

void GoogleMaps::panMap(int dx, int dy) { evaluate(mappage::panByStatement(dx, dy)); }

bool GoogleMaps::tilesLoaded() {
  // Anything but an explicit false (no map, an error in the page) leaves nothing to wait for.
  const QVariant reply = evaluate(tilesLoadedStatement);
  return !(reply.type() == QVariant::Bool && !reply.toBool());
}

std::pair<double, double> GoogleMaps::getMapCurrentSouthWestLatLng() {
  const QVariant reply = evaluate(mappage::southWestStatement());
  return reply.isNull() ? std::make_pair(0.0, 0.0) : mappage::readPair(reply);
}

std::pair<double, double> GoogleMaps::getMapCurrentNorthEastLatLng() {
  const QVariant reply = evaluate(mappage::northEastStatement());
  return reply.isNull() ? std::make_pair(0.0, 0.0) : mappage::readPair(reply);
}

Vector<float, 3> GoogleMaps::mercatorProjection(const Vector<float, 3>& a, const Vector<float, 3>& b, double latitude,
                                                double longitude) {
  constexpr double pi = 3.141592653589793;
  constexpr double quarterPi = 0.7853981633974483;
  constexpr double twoPi = 6.283185307179586;
  const float w = b[0] - a[0];
  const float h = b[1] - a[1];
  const double m = std::log(std::tan(latitude * pi / 180.0 * 0.5 + quarterPi));
  const double x = a[0] + (180.0 + longitude) / 360.0 * w;
  const double y = a[1] + (w * m / twoPi + h * 0.5);
  return Vector<float, 3>(static_cast<float>(x), static_cast<float>(y), 0.f);
}

void GoogleMaps::setGeocodingOverlays(AddressSelectionDialog* dialog, QGraphicsProxyWidget* dialogProxy,
                                      ProgressWidgetGraphicsProxy* progress) {
  addressDialog = dialog;
  addressDialogProxy = dialogProxy;
  progressProxy = progress;
}

void GoogleMaps::mousePressEvent(QMouseEvent* event) {
  lastMouseX = event->x();
  lastMouseY = event->y();
  QWebView::mousePressEvent(event);
}

void GoogleMaps::mouseMoveEvent(QMouseEvent* event) {
  // The content follows the pointer: every move pans by the displacement since the last event.
  // The page would lay out the moved map from a timer of its own and ask for a repaint only
  // then, after the repaint that the pan itself asked for: reading a layout figure in the same
  // call lays it out at once, so that a move is one call into the page and one repaint.
  const int dx = lastMouseX - event->x(), dy = lastMouseY - event->y();
  lastMouseX = event->x();
  lastMouseY = event->y();
  evaluate(mappage::panByStatement(dx, dy) + mappage::layoutNowStatement());
}

void GoogleMaps::wheelEvent(QWheelEvent* event) {
  // The delta of the wheel's main direction, as a one-axis wheel reports it; whole steps of
  // 120 only, truncated toward zero.
  const QPoint angle = event->angleDelta();
  const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
  setCurrentZoom(getCurrentMapZoom() + delta / 120);
}

}  // namespace orv
