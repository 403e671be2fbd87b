// GoogleMapsGraphicsView::switchViewType: brings the scene in line with the view type of the
// owning view: which background shows, where the nodes lie (Mercator plane or globe), the globe
// shapes and arcs, and the camera of the "Main" layer.

#include <QGraphicsScene>
#include <cmath>
#include <vector>

#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/globe.h"
#include "geoview/projection/mercator.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "geoview/view/drawnPositions.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/Observable.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSimpleEntity.h"
#include "orvel/ogl/GlyphManager.h"

namespace orv {

namespace {

// The edge shape that draws an edge as a curve through its bends, arching over the globe.
constexpr int globeEdgeShape = 16;

Coord mercatorPosition(const std::pair<double, double>& latLng) {
  return Coord(float(2.0 * latLng.second), float(latitudeToMercator(2.0 * latLng.first)), 0.f);
}

}  // namespace

void GoogleMapsGraphicsView::switchViewType() {
  GlScene* glScene = glMainWidget ? glMainWidget->getScene() : nullptr;
  GlLayer* layer = glScene ? glScene->getLayer("Main") : nullptr;
  if (!graph || !view || !layer || !geoLayout || !geoSizes || !geoShape) return;

  // Observers see the whole switch as one batch of changes, the restored plane layout included.
  Observable::holdObservers();

  const int type = view->getViewType();
  const bool mapType = type != Polygon && type != Globe;
  switch (type) {
    case Satellite:
      googleMaps->switchToSatelliteView();
      break;
    case Terrain:
      googleMaps->switchToTerrainView();
      break;
    case Hybrid:
      googleMaps->switchToHybridView();
      break;
    case Polygon:
    case Globe:
      break;
    default:
      googleMaps->switchToRoadMapView();
      break;
  }

  // Leaving the globe: keep its viewpoint for the next visit, and bring the plane layout back.
  if (planisphereEntity && planisphereEntity->isVisible()) globeCameraBackup = *layer->getCamera();
  if (geoLayoutBackup) {
    *geoLayout = *geoLayoutBackup;
    delete geoLayoutBackup;
    geoLayoutBackup = nullptr;
  }

  // Coming back to the web map from Polygon or Globe: the map shows the region the camera shows,
  // one zoom level closer. The corners are taken in the plane of the camera's centre (z = 0 in
  // the Mercator plane); the near plane of this perspective camera lies a hair from the eye and
  // would give a box of next to nothing.
  if (mapType && !googleMaps->isVisible()) {
    const Camera* camera = layer->getCamera();
    const float depth = camera->worldTo2DScreen(camera->getCenter())[2];
    BoundingBox shown;
    shown.expand(camera->screenTo3DWorld(Coord(0.f, 0.f, depth)));
    shown.expand(camera->screenTo3DWorld(Coord(float(width()), float(height()), depth)));
    Coord low = shown[0], high = shown[1];
    low[1] = float(mercatorToLatitude(low[1]));
    high[1] = float(mercatorToLatitude(high[1]));
    low *= 0.5f;
    high *= 0.5f;
    googleMaps->setMapBounds(low, high);
    googleMaps->setCurrentZoom(googleMaps->getCurrentMapZoom() + 1);
  }

  googleMaps->setVisible(mapType);
  if (polygonEntity) polygonEntity->setVisible(type == Polygon);
  if (planisphereEntity) planisphereEntity->setVisible(type == Globe);

  // Every type starts from the same camera, looking down on the plane with north up.
  auto* camera = new Camera(glScene, true);
  camera->setCenter(Coord(0.f, 0.f, 0.f));
  camera->setEyes(Coord(0.f, 0.f, 10.f));
  camera->setUp(Coord(0.f, 1.f, 0.f));
  camera->setZoomFactor(0.5);
  camera->setSceneRadius(10);
  layer->setCamera(camera);

  // Node sizes are the graph's own, whatever the map zoom; nothing to copy when they are drawn.
  SizeProperty* viewSize = graph->getLocalProperty<SizeProperty>("viewSize");
  if (viewSize && viewSize != geoSizes)
    for (node n : graph->nodes()) geoSizes->setNodeValue(n, viewSize->getNodeValue(n));

  if (type != Globe) {
    // Edge bends stay as they are: those of the plane layout.
    layOutNodes();
    fitCameraToWebMap();
  } else {
    geoLayoutBackup = new LayoutProperty(graph, std::string(), true);
    *geoLayoutBackup = *geoLayout;

    // Spheres and curved edges; they stay so when the view leaves the globe.
    geoShape->setAllNodeValue(GlyphManager::getInst().glyphId("3D - Sphere"));
    geoShape->setAllEdgeValue(globeEdgeShape);
    layOutNodes();

    if (firstGlobeSwitch) {
      // The first view faces latitude 0, longitude 0, north up, from the distance that shows
      // the whole scene.
      firstGlobeSwitch = false;
      glScene->centerScene();
      Camera* centred = layer->getCamera();
      const float d = (centred->getEyes() - centred->getCenter()).norm();
      centred->setCenter(Coord(0.f, 0.f, 0.f));
      centred->setEyes(Coord(d, 0.f, 0.f));
      centred->setUp(Coord(0.f, 0.f, 1.f));
      globeCameraBackup = *centred;
    } else {
      Camera* current = layer->getCamera();
      current->setEyes(globeCameraBackup.getEyes());
      current->setCenter(globeCameraBackup.getCenter());
      current->setUp(globeCameraBackup.getUp());
      current->setZoomFactor(globeCameraBackup.getZoomFactor());
      current->setSceneRadius(globeCameraBackup.getSceneRadius(), BoundingBox());
    }
  }

  Observable::unholdObservers();
  if (scene()) scene()->update(QRectF());
}

void GoogleMapsGraphicsView::layOutNodes() {
  if (!graph || !view || !geoLayout) return;
  LayingOut own(this);
  Observable::holdObservers();
  const DrawnPositions positions = showDrawnPositions();
  if (view->getViewType() != Globe) {
    for (node n : graph->nodes())
      geoLayout->setNodeValue(n, positions.has(n) ? mercatorPosition(positions.at(n)) : Coord(0.f, 0.f, 0.f));
  } else {
    for (node n : graph->nodes()) {
      const auto p = positions.at(n);
      geoLayout->setNodeValue(n, positions.has(n) ? globePosition(p.first, p.second, globeRadius) : Coord(0.f, 0.f, 0.f));
    }
    // Two bends a third and two thirds of the way between the ends, in latitude and longitude
    // alike (not along a great circle), high above the sphere so that the edge arches over it.
    constexpr double toRadians = M_PI / 180.0;
    for (edge e : graph->edges()) {
      const auto s = positions.at(graph->source(e)), t = positions.at(graph->target(e));
      const double latS = s.first * toRadians, lngS = s.second * toRadians;
      const double latT = t.first * toRadians, lngT = t.second * toRadians;
      std::vector<Coord> bends;
      bends.reserve(2);
      for (int k = 1; k <= 2; ++k)
        bends.push_back(globePositionFromRadians(latS + k * (latT - latS) / 3, lngS + k * (lngT - lngS) / 3, globeArcRadius));
      geoLayout->setEdgeValue(e, bends);
    }
  }
  Observable::unholdObservers();
}

}  // namespace orv
