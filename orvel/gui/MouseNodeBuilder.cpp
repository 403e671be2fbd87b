/*
 * Adds a node to the view's graph for each left click. The press is only noted and passed on; the
 * release checks that the pointer hardly moved, then creates the node and sets its position as one
 * edit.
 */
#include "orvel/gui/MouseNodeBuilder.h"

#include <QMouseEvent>

#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/gui/GlInteraction.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

bool MouseNodeBuilder::eventFilter(QObject* watched, QEvent* event) {
  GlMainWidget* w = detail::glMainWidgetOf(watched);
  if (!w) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton || !detail::inputDataOf(w)) return false;
      pressed = true;
      pressPoint = e->pos();
      // Not consumed: a drag that follows belongs to the components behind.
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!pressed || e->button() != Qt::LeftButton) return false;
      pressed = false;
      // The limit is on |dx| + |dy|: (1,2) still counts as a click, (2,2) does not.
      if ((e->pos() - pressPoint).manhattanLength() > 3) return false;
      GlGraphInputData* data = detail::inputDataOf(w);
      Camera* camera = detail::graphCameraOf(w);
      if (!data || !camera || !data->getElementLayout()) return false;
      // A pixel alone fixes no depth, so that of the camera's centre is used.
      const Coord at = detail::toWorld(*camera, e->pos(), detail::centreDepth(*camera));
      {
        detail::EditStep step(w);
        Graph* g = data->getGraph();
        // Held until the position is set, so that creation and placement fall within one hold.
        Observable::holdObservers();
        const node n = g->addNode();
        data->getElementLayout()->setNodeValue(n, at);
        Observable::unholdObservers();
      }
      w->draw();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace orv
