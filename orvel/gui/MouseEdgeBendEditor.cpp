/*
 * Lets the user pick an edge and then drag, insert or delete its bends directly on the view. A
 * press selects the edge or starts a change, moves write the dragged bend into the layout, and the
 * release closes the edit. The edge, its graph and the dragged index are shared by the event code
 * and the overlay's updater, which redraws the handles from them. Since the graph can change
 * between events, the stored edge is checked again before it is used.
 */
#include "orvel/gui/MouseEdgeBendEditor.h"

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

const char* MouseEdgeBendEditor::overlayKey = "edge bends";

namespace {

// Smaller than edgeReach would suggest nothing: the handle test simply runs first in press(), so
// near a bend the handle wins over the line.
const double handleReach = 6;   // pixels around a bend that still grab it
const double edgeReach = 5;     // pixels around the edge's line where a Shift-click adds a bend

}  // namespace

MouseEdgeBendEditor::~MouseEdgeBendEditor() { clear(); }

void MouseEdgeBendEditor::clear() {
  // Closes the edit that press() opened when a drag is cut short. It has to run before editedGraph
  // is reset, because that pointer names the graph whose edit is ended.
  if (draggedBend >= 0) detail::endEdit(editedGraph);
  draggedBend = -1;
  edited = edge();
  editedGraph = nullptr;
  GlMainWidget* w = detail::glMainWidgetOf(target());
  if (w && GlScreenOverlay::find(w, overlayKey)) {
    GlScreenOverlay::hide(w, overlayKey);
    w->draw(false);
  }
}

// The view may show another graph, or the edge may be gone, since it was picked. The stored graph
// is compared with the view's current one before it is dereferenced, so the order of these tests
// matters.
bool MouseEdgeBendEditor::editedIsValid(GlMainWidget* w) const {
  GlGraphInputData* data = detail::inputDataOf(w);
  return edited.isValid() && data && data->getGraph() == editedGraph && editedGraph->isElement(edited) &&
         data->getElementLayout();
}

int MouseEdgeBendEditor::bendAt(GlMainWidget* w, const QPointF& p) const {
  Camera* camera = detail::graphCameraOf(w);
  if (!camera || !editedIsValid(w)) return -1;
  const std::vector<Coord>& bends = detail::inputDataOf(w)->getElementLayout()->getEdgeValue(edited);
  int best = -1;
  // The best distance starts at the reach, so it is also the limit. With bends 4 and 3 pixels away
  // the second wins; a lone bend 7 pixels away gives -1. On equal distances the later bend wins.
  double bestDistance = handleReach;
  for (std::size_t i = 0; i < bends.size(); ++i) {
    const QPointF s = detail::toScreen(*camera, bends[i]);
    const double d = std::hypot(s.x() - p.x(), s.y() - p.y());
    if (d <= bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

void MouseEdgeBendEditor::showHandles(GlMainWidget* w) {
  GlScreenOverlay* overlay = GlScreenOverlay::show(w, overlayKey);
  QPointer<GlMainWidget> widget(w);
  // The updater reads the editor's fields each time it runs, so a drag or a camera move needs just
  // a redraw. The QPointer turns null if the widget is destroyed first.
  overlay->setUpdater([this, widget](GlScreenOverlay& o) {
    o.clear();
    if (!widget || !editedIsValid(widget)) return;
    Camera* camera = detail::graphCameraOf(widget);
    if (!camera) return;
    GlGraphInputData* data = detail::inputDataOf(widget);
    const std::vector<QPointF> line = detail::edgeScreenLine(*camera, *editedGraph, *data->getElementLayout(), edited);
    const Color ink(200, 60, 30, 255);
    o.addPolyline(line, ink, 1, true);
    // The first and last points are the edge's ends and get no handle. With two bends the line has
    // four points, and points 1 and 2 are bends 0 and 1, hence the i - 1.
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
      o.addSquare(line[i], 4, int(i) - 1 == draggedBend ? ink : Color(255, 255, 255, 255), ink);
  });
}

bool MouseEdgeBendEditor::eventFilter(QObject* watched, QEvent* event) {
  GlMainWidget* w = detail::glMainWidgetOf(watched);
  if (!w) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton || draggedBend >= 0) return false;
      return press(w, e->pos(), e->modifiers());
    }
    case QEvent::MouseMove: {
      if (draggedBend < 0) return false;
      auto* e = static_cast<QMouseEvent*>(event);
      Camera* camera = detail::graphCameraOf(w);
      // The graph or the edge can vanish in the middle of a drag; clear() then also ends the open
      // edit.
      if (!camera || !editedIsValid(w)) {
        clear();
        return false;
      }
      LayoutProperty* layout = detail::inputDataOf(w)->getElementLayout();
      std::vector<Coord> bends = layout->getEdgeValue(edited);
      // The edge may have lost bends since the press. The move is still consumed, as the drag
      // belongs to this component until the release.
      if (draggedBend >= int(bends.size())) return true;
      // The grab offset is kept: the bend does not jump to the pointer.
      bends[draggedBend] = detail::toWorld(*camera, QPointF(e->pos()) + grabOffset, dragDepth);
      layout->setEdgeValue(edited, bends);
      w->draw();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (draggedBend < 0 || e->button() != Qt::LeftButton) return false;
      // Ends just the drag: the edge stays the edited one and its handles remain for the next
      // press.
      draggedBend = -1;
      detail::endEdit(editedGraph);
      w->draw();
      return true;
    }
    default:
      return false;
  }
}

// Tries the uses of a press in a fixed order: delete or drag a handle, insert on the line, then
// pick an edge. The handle test precedes the Shift test, so a Shift press on an existing bend
// drags it instead of adding another beside it.
bool MouseEdgeBendEditor::press(GlMainWidget* w, const QPoint& p, Qt::KeyboardModifiers modifiers) {
  GlGraphInputData* data = detail::inputDataOf(w);
  Camera* camera = detail::graphCameraOf(w);
  if (!data || !camera || !data->getElementLayout()) return false;
  LayoutProperty* layout = data->getElementLayout();
  if (edited.isValid() && !editedIsValid(w)) clear();
  if (editedIsValid(w)) {
    const int bend = bendAt(w, p);
    if (bend >= 0 && (modifiers & Qt::ControlModifier)) {
      std::vector<Coord> bends = layout->getEdgeValue(edited);
      bends.erase(bends.begin() + bend);
      {
        // The braces end the step's lifetime before the redraw, so it covers the layout change
        // alone.
        detail::EditStep step(w);
        layout->setEdgeValue(edited, bends);
      }
      w->draw();
      return true;
    }
    if (bend >= 0) {
      draggedBend = bend;
      // The offset runs from pointer to bend. A press at (100,50) on a bend drawn at (103,48)
      // stores (3,-2); with the pointer at (110,60) the bend goes to (113,58). The same call
      // records the bend's depth, which the drag then keeps.
      grabOffset = detail::toScreen(*camera, layout->getEdgeValue(edited)[bend], &dragDepth) - QPointF(p);
      // Stays open over all the moves until the release or clear(), which makes the whole drag one
      // edit.
      detail::beginEdit(w);
      w->draw(false);
      return true;
    }
    if (modifiers & Qt::ShiftModifier) {
      // Between the two points of the drawn line nearest to the click.
      const std::vector<QPointF> line = detail::edgeScreenLine(*camera, *editedGraph, *layout, edited);
      int segment = -1;
      double best = edgeReach, t = 0;
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        double u = 0;
        const double d = detail::distanceToSegment(p, line[i], line[i + 1], &u);
        if (d <= best) {
          best = d;
          segment = int(i);
          t = u;
        }
      }
      if (segment >= 0) {
        // The new bend lies on the segment in the world, at the depth of the point it splits.
        std::vector<Coord> bends = layout->getEdgeValue(edited);
        // Segment i joins points i and i + 1 of the line. With bends b0 and b1, segment 0 is
        // source to b0, segment 1 is b0 to b1 and segment 2 is b1 to the target.
        const Coord a = segment == 0 ? layout->getNodeValue(editedGraph->source(edited)) : bends[segment - 1];
        const Coord b = segment == int(bends.size()) ? layout->getNodeValue(editedGraph->target(edited)) : bends[segment];
        float depth = 0;
        // Called for the depth it writes. The bend itself is placed under the pointer at that
        // depth.
        detail::toScreen(*camera, a + (b - a) * float(t), &depth);
        // Inserting at the segment's index keeps the order along the edge: a click on segment 1 of
        // b0, b1 gives b0, new, b1.
        bends.insert(bends.begin() + segment, detail::toWorld(*camera, p, depth));
        {
          detail::EditStep step(w);
          layout->setEdgeValue(edited, bends);
        }
        w->draw();
        return true;
      }
    }
  }
  SelectedEntity picked;
  if (w->pickNodesEdges(p.x(), p.y(), picked) && picked.getEntityType() == SelectedEntity::EDGE_SELECTED) {
    edited = picked.getEdge();
    editedGraph = data->getGraph();
    showHandles(w);
    w->draw(false);
    return true;
  }
  // A press on no edge drops the edited one but is not consumed, so the components behind can
  // still use it.
  if (edited.isValid()) clear();
  return false;
}

}  // namespace orv
