// GoogleMapsGraphicsView::centerView: the view framed on the nodes that have a position, with a
// small margin, in every view type.

#include <algorithm>
#include <cmath>

#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/globe.h"
#include "geoview/projection/mercator.h"
#include "geoview/projection/places.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/Graph.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

namespace orv {

namespace {

// The zoom-and-pan path parameter used for the one-step camera fits, sqrt(1.6).
constexpr double fitVelocity = 1.2649110640673518;
// A lone place is shown at the zoom of a city, with its surroundings.
constexpr int cityZoom = 11;
// Pixels kept free between the outermost nodes and the view's border.
constexpr int marginPixels = 24;
// A lone place in Polygon: a box this many degrees of longitude wide around it.
constexpr double cityWidthDegrees = 0.35;

Coord plane(double latitude, double longitude) {
  return Coord(float(2.0 * longitude), float(latitudeToMercator(2.0 * latitude)), 0.f);
}

}  // namespace

void GoogleMapsGraphicsView::centerView() {
  const LatLngBox box = latLngBox(graph, nodeLatLng);
  const int type = view ? int(view->getViewType()) : int(RoadMap);
  if (googleMaps->isVisible()) {
    if (!graph) return;
    googleMaps->setMapBounds(graph, nodeLatLng);
    if (!box.any) return;
    if (box.single()) {
      googleMaps->setCurrentZoom(cityZoom);
      return;
    }
    // The closest zoom that holds the box may put nodes on the border: one level out then.
    const Coord sw = googleMaps->getPixelPosOnScreenForLatLng(box.south, box.west);
    const Coord ne = googleMaps->getPixelPosOnScreenForLatLng(box.north, box.east);
    const bool cramped = sw[0] < marginPixels || ne[0] > width() - marginPixels || ne[1] < marginPixels ||
                         sw[1] > height() - marginPixels;
    if (cramped) googleMaps->setCurrentZoom(googleMaps->getCurrentMapZoom() - 1);
    return;
  }
  if (!box.any) {
    glMainWidget->centerScene();
    return;
  }
  GlScene* glScene = glMainWidget->getScene();
  GlLayer* layer = glScene->getLayer("Main");
  if (!layer) return;
  if (type == Globe) {
    // The globe turns so that the centre of the placed nodes faces the eye, north up, from the
    // distance that shows the whole sphere, and zooms in as far as the cap of the sphere that
    // holds the nodes allows: a point of the cap's rim, R sin a off the axis and R cos a nearer
    // the eye, must stay within the view (a the largest angle between the centre and a node).
    // Past the silhouette, at acos(R / distance) from the centre, the eye sees no more of the
    // sphere: nodes spread over the whole Earth show the whole globe, rim included.
    std::vector<LatLng> placed;
    placed.reserve(nodeLatLng.size());
    for (const auto& [n, p] : nodeLatLng)
      if (graph->isElement(n)) placed.push_back(p);
    LatLng centre(box.south, box.west);
    sphericalCentre(placed, centre);
    double spread = 0;
    for (const LatLng& p : placed) spread = std::max(spread, angleBetween(p, centre));
    const Coord towards = globePosition(centre.first, centre.second, 1.f);
    glScene->centerScene();
    Camera* camera = layer->getCamera();
    const double distance = (camera->getEyes() - camera->getCenter()).norm(), radius = globeRadius;
    camera->setCenter(Coord(0.f, 0.f, 0.f));
    camera->setEyes(towards * float(distance));
    const double silhouette = std::acos(std::min(1.0, radius / std::max(radius, distance)));
    const double angle = std::min(silhouette, spread * 1.15 + 0.01);
    // The border keeps marginPixels free on the smaller side of the view, as on the maps.
    const double side = std::max(1, std::min(width(), height()));
    const double border = side / std::max(1.0, side - 2.0 * marginPixels);
    const double needed =
        border * radius * std::sin(angle) * distance / std::max(1e-6, distance - radius * std::cos(angle));
    const double shown = camera->getSceneRadius() / camera->getZoomFactor();
    if (needed > 0 && needed < shown) camera->setZoomFactor(camera->getZoomFactor() * shown / needed);
    camera->setUp(Coord(0.f, 0.f, 1.f));
    if (scene()) scene()->update(QRectF());
    return;
  }
  // Polygon: the nodes' box in the Mercator plane, with its margin.
  double west = box.west, east = box.east, south = box.south, north = box.north;
  if (box.single()) {
    west -= cityWidthDegrees / 2;
    east += cityWidthDegrees / 2;
  }
  BoundingBox shown;
  shown.expand(plane(south, west));
  shown.expand(plane(north, east));
  Coord low = shown[0], high = shown[1];
  const float extent = std::max(high[0] - low[0], high[1] - low[1]);
  if (box.single()) {
    const Coord centre = (low + high) * 0.5f;
    low = centre - Coord(extent / 2, extent / 2, 0.f);
    high = centre + Coord(extent / 2, extent / 2, 0.f);
  }
  // The margin: as many plane units as marginPixels are of the smaller side of the view.
  const float side = float(std::max(1, std::min(width(), height()) - 2 * marginPixels));
  const float pad = std::max(extent, 1e-6f) * float(marginPixels) / side;
  BoundingBox framed;
  framed.expand(low - Coord(pad, pad, 0.f));
  framed.expand(high + Coord(pad, pad, 0.f));
  GlSceneZoomAndPan fit(glScene, framed, "Main", 1, true, fitVelocity);
  fit.zoomAndPanAnimationStep(1);
  if (scene()) scene()->update(QRectF());
}

}  // namespace orv
