#include "geoview/view/GeographicEdits.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

#include "geoview/projection/globe.h"
#include "geoview/projection/mercator.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

namespace {

constexpr double toDegrees = 180.0 / M_PI;
// The latitude limit of the square web map.
constexpr double mercatorLimit = 85.0511287798066;

}  // namespace

// The position table before the edit's first move and, once undone, after its last.
struct GeographicEdits::Step {
  NodeLatLngTable before, after;
};

GeographicEdits::GeographicEdits(GoogleMapsGraphicsView* s) : scene(s) {}

GeographicEdits::~GeographicEdits() { follow(nullptr); }

void GeographicEdits::follow(LayoutProperty* layout) {
  if (layout == followed) return;
  if (followed) followed->removeListener(this);
  followed = layout;
  if (followed) followed->addListener(this);
}

bool GeographicEdits::placeOf(const Coord& drawn, std::pair<double, double>& latLng) const {
  const GoogleMapsView* view = scene->getView();
  if (view && view->getViewType() == Globe) {
    // The node moved in the plane of the screen at its depth, along the pointer's ray: the place
    // is where that ray meets the sphere, nearest the eye (or, for a ray that misses it, the
    // point of the sphere below the node).
    Coord onSphere = drawn;
    GlLayer* layer = scene->getGlMainWidget()->getScene()->getLayer("Main");
    if (layer) {
      const Coord eye = layer->getCamera()->getEyes();
      Coord dir = drawn - eye;
      const float length = dir.norm();
      if (length > 1e-6f) {
        dir /= length;
        const double b = eye.dotProduct(dir), c = double(eye.dotProduct(eye)) - double(globeRadius) * globeRadius;
        const double disc = b * b - c;
        if (disc >= 0) {
          const double t = -b - std::sqrt(disc);
          if (t > 0) onSphere = eye + dir * float(t);
        }
      }
    }
    const double r = onSphere.norm();
    if (r < 1e-6) return false;
    latLng = {std::asin(std::max(-1.0, std::min(1.0, double(onSphere[2]) / r))) * toDegrees,
              std::atan2(double(onSphere[1]), double(onSphere[0])) * toDegrees};
    return true;
  }
  // The plane: x = 2 * longitude, y = the Mercator ordinate of twice the latitude.
  double lng = double(drawn[0]) / 2;
  lng = std::fmod(lng + 180.0, 360.0);
  if (lng < 0) lng += 360.0;
  lng -= 180.0;
  const double lat = std::max(-mercatorLimit, std::min(mercatorLimit, mercatorToLatitude(double(drawn[1])) / 2));
  latLng = {lat, lng};
  return std::isfinite(lat) && std::isfinite(lng);
}

void GeographicEdits::joinUndoStep() {
  GraphUndoStack* stack = GraphUndoStack::existing(scene->getGraph());
  if (!stack || stack->editCount() == joinedEdit) return;
  joinedEdit = stack->editCount();
  step = std::make_shared<Step>();
  step->before = scene->getNodeLatLng();
  QPointer<GoogleMapsGraphicsView> view(scene);
  Graph* graph = scene->getGraph();
  std::shared_ptr<Step> s = step;
  stack->addStepActions(
      [view, graph, s] {
        if (!view || view->getGraph() != graph) return;
        s->after = view->getNodeLatLng();
        view->setNodeLatLng(s->before);
      },
      [view, graph, s] {
        if (view && view->getGraph() == graph) view->setNodeLatLng(s->after);
      });
}

void GeographicEdits::treatEvent(const Event& e) {
  // A layout of the view's own goes with the graph it drew or with the view's next choice.
  if (e.type == Event::Deleted && e.sender == followed) {
    followed = nullptr;
    return;
  }
  if (e.type != Event::NodeValueChanged || e.sender != followed || writing || scene->isLayingOut()) return;
  Graph* graph = scene->getGraph();
  GraphUndoStack* stack = GraphUndoStack::existing(graph);
  if (!graph || !stack || !stack->isEditing()) return;
  const node n(e.id);
  if (!graph->isElement(n)) return;
  std::pair<double, double> latLng;
  if (!placeOf(followed->getNodeValue(n), latLng)) return;
  joinUndoStep();
  const bool added = !scene->getNodeLatLng().count(n);
  scene->placeNode(n, latLng, added);
  // On the globe the node goes onto the sphere, where the place is.
  if (scene->getView() && scene->getView()->getViewType() == Globe) {
    writing = true;
    followed->setNodeValue(n, globePosition(latLng.first, latLng.second, globeRadius));
    writing = false;
  }
}

}  // namespace orv
