/*
 * Builds an edge from a series of clicks: the first on a node fixes the source, those on empty
 * space collect bends, and one on a node creates the edge. Presses are only noted, and the release
 * decides whether it was a click. Until the edge is created, nothing is written to the graph; the
 * pending source, bends and pointer live here and an overlay draws them. clear() drops this state
 * and serves both for cancelling and for finishing.
 */
#include "orvel/gui/MouseEdgeBuilder.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/gui/GlInteraction.h"
#include "orvel/gui/GlScreenOverlay.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

const char* MouseEdgeBuilder::overlayKey = "edge being built";

MouseEdgeBuilder::~MouseEdgeBuilder() { clear(); }

void MouseEdgeBuilder::clear() {
  source = node();
  sourceGraph = nullptr;
  bends.clear();
  pressed = false;
  GlMainWidget* w = detail::glMainWidgetOf(target());
  if (w && GlScreenOverlay::find(w, overlayKey)) {
    GlScreenOverlay::hide(w, overlayKey);
    w->draw(false);
  }
}

void MouseEdgeBuilder::showLine(GlMainWidget* w) {
  GlScreenOverlay* overlay = GlScreenOverlay::show(w, overlayKey);
  QPointer<GlMainWidget> widget(w);
  // Works from the live source, bends and pointer, so event code changes those fields and redraws
  // without rebuilding the overlay.
  overlay->setUpdater([this, widget](GlScreenOverlay& o) {
    o.clear();
    if (!widget || !isBuilding()) return;
    GlGraphInputData* data = detail::inputDataOf(widget);
    Camera* camera = detail::graphCameraOf(widget);
    // The view's graph is compared with sourceGraph before sourceGraph is dereferenced, as the
    // view may have been given another one meanwhile.
    if (!data || !camera || data->getGraph() != sourceGraph || !sourceGraph->isElement(source)) return;
    std::vector<QPointF> line{detail::toScreen(*camera, data->getElementLayout()->getNodeValue(source))};
    for (const Coord& b : bends) line.push_back(detail::toScreen(*camera, b));
    line.push_back(pointer);
    o.addPolyline(line, Color(200, 40, 40, 255), 2);
    // Squares mark the pending bends; the source and the pointer, at the two ends of the line, get
    // none.
    for (std::size_t i = 1; i + 1 < line.size(); ++i) o.addSquare(line[i], 3, Color(255, 255, 255, 255), Color(200, 40, 40, 255));
  });
}

bool MouseEdgeBuilder::eventFilter(QObject* watched, QEvent* event) {
  GlMainWidget* w = detail::glMainWidgetOf(watched);
  if (!w) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      if (!isBuilding() || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
      clear();
      return true;
    }
    case QEvent::MouseMove: {
      if (!isBuilding()) return false;
      pointer = static_cast<QMouseEvent*>(event)->pos();
      w->draw(false);
      // Not consumed, so a component behind can still pan while an edge is being built.
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // Takes the right button only while an edge is pending; at other times the press goes on.
      if (e->button() == Qt::RightButton && isBuilding()) {
        clear();
        return true;
      }
      if (e->button() != Qt::LeftButton || !detail::inputDataOf(w)) return false;
      pressed = true;
      pressPoint = e->pos();
      return false;  // a drag that follows belongs to the components behind
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!pressed || e->button() != Qt::LeftButton) return false;
      pressed = false;
      // Up to 3 pixels, counted as |dx| + |dy|, is a click: a shift of (2,1) passes, while (2,2)
      // gives 4 and is a drag.
      if ((e->pos() - pressPoint).manhattanLength() > 3) return false;
      GlGraphInputData* data = detail::inputDataOf(w);
      Camera* camera = detail::graphCameraOf(w);
      if (!data || !camera || !data->getElementLayout()) return false;
      Graph* g = data->getGraph();
      if (isBuilding() && (g != sourceGraph || !g->isElement(source))) clear();  // the graph changed meanwhile
      SelectedEntity picked;
      const bool onNode = w->pickNodesEdges(e->pos().x(), e->pos().y(), picked) &&
                          picked.getEntityType() == SelectedEntity::NODE_SELECTED;
      // Set before the line is first shown, so that it ends at this click and not at an older
      // pointer position.
      pointer = e->pos();
      if (!isBuilding()) {
        if (!onNode) return false;
        source = picked.getNode();
        sourceGraph = g;
        bends.clear();
        showLine(w);
        w->draw(false);
        return true;
      }
      if (!onNode) {
        // A bend in the plane of the source node, as seen from the camera.
        float depth = 0;
        // Wanted for the depth it writes; the bend's place on the screen comes from the click.
        detail::toScreen(*camera, data->getElementLayout()->getNodeValue(source), &depth);
        bends.push_back(detail::toWorld(*camera, e->pos(), depth));
        w->draw(false);
        return true;
      }
      // Copied because clear() resets both fields, and they are needed for the new edge.
      const node from = source;
      const std::vector<Coord> edgeBends = bends;
      clear();
      {
        detail::EditStep step(w);
        // Spans the creation and the bends, so that the two changes fall within one hold. Each
        // hold needs its matching unhold.
        Observable::holdObservers();
        const edge created = g->addEdge(from, picked.getNode());
        // Without pending bends the new edge keeps the layout's default value.
        if (!edgeBends.empty()) data->getElementLayout()->setEdgeValue(created, edgeBends);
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
