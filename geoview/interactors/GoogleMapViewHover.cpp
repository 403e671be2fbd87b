/*
 * Turns mouse moves over the GL widget into the id of one highlighted node, stored in the graph
 * composite's rendering parameters. The event filter picks, highlight() writes the id and redraws,
 * and UINT_MAX stands for no node. No state is kept here: the composite is looked up from the view
 * at each use, so hoveredNode() reads what is really set there.
 */
#include "geoview/interactors/GoogleMapViewHover.h"

#include <QMouseEvent>

#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/SelectedEntity.h"

GoogleMapViewHover::~GoogleMapViewHover() = default;

orv::GlGraphComposite* GoogleMapViewHover::composite() const {
  // Null when the view is of another type or has no scene or composite yet; callers then do
  // nothing.
  auto* v = qobject_cast<orv::GoogleMapsView*>(view());
  orv::GoogleMapsGraphicsView* scene = v ? v->getGoogleMapsGraphicsView() : nullptr;
  return scene ? scene->getGlGraphComposite() : nullptr;
}

unsigned GoogleMapViewHover::hoveredNode() const {
  orv::GlGraphComposite* c = composite();
  return c ? c->getRenderingParameters().getHighlightedNode() : UINT_MAX;
}

void GoogleMapViewHover::highlight(unsigned id) {
  orv::GlGraphComposite* c = composite();
  // Moving within node 7 asks for 7 again and stops here, so a redraw happens only when the id
  // changes.
  if (!c || c->getRenderingParameters().getHighlightedNode() == id) return;
  c->renderingParameters().setHighlightedNode(id);
  if (auto* v = qobject_cast<orv::GoogleMapsView*>(view())) v->draw(nullptr);
}

void GoogleMapViewHover::clear() { highlight(UINT_MAX); }

void GoogleMapViewHover::viewChanged(orv::View*) {}

bool GoogleMapViewHover::eventFilter(QObject* watched, QEvent* event) {
  if (!event) return false;
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      auto* widget = qobject_cast<orv::GlMainWidget*>(watched);
      if (!widget) return false;
      // A drag moves the picture under the pointer: nothing is shown apart until it ends.
      if (e->buttons() != Qt::NoButton) {
        clear();
        return false;
      }
      orv::SelectedEntity picked;
      // The id alone is not enough: an edge, or a node of another graph, can have the same number
      // as a node of the composite's graph.
      const bool onNode = widget->pickNodesEdges(e->x(), e->y(), picked) &&
                          picked.getEntityType() == orv::SelectedEntity::NODE_SELECTED &&
                          picked.getComplexEntityGraph() == (composite() ? composite()->getGraph() : nullptr);
      highlight(onNode ? picked.getComplexEntityId() : UINT_MAX);
      return false;
    }
    // What is under the pointer is about to move, or the pointer left.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Leave:
      clear();
      return false;
    default:
      return false;
  }
}
