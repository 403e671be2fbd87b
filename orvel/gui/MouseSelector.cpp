/*
 * Turns left-button presses, moves and releases on a GlMainWidget into selection changes. The
 * press only records where it began; moves beyond the tolerance turn it into a drag and keep a
 * band overlay up to date. The release resets that state through clear(), then hands the points to
 * clickAt or selectRectangle. Both of these look up the graph's data afresh and open a
 * detail::EditStep before they write to the selection property.
 */
#include "orvel/gui/MouseSelector.h"

#include <QMouseEvent>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/gui/GlInteraction.h"
#include "orvel/gui/GlScreenOverlay.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

const char* MouseSelector::overlayKey = "selection rectangle";

namespace {

// A press that moves less than this (in pixels, each way) is a click.
const int clickTolerance = 3;

// Elements that already hold the value are skipped, so the property is written only where
// something changes.
void setAll(BooleanProperty* selection, const Graph& g, bool value) {
  for (node n : g.nodes())
    if (selection->getNodeValue(n) != value) selection->setNodeValue(n, value);
  for (edge e : g.edges())
    if (selection->getEdgeValue(e) != value) selection->setEdgeValue(e, value);
}

}  // namespace

MouseSelector::~MouseSelector() { clear(); }

// Drops a press or drag under way. start and current keep their values, which the release relies
// on: it calls this first and uses the points afterwards. The widget is redrawn only if a band was
// showing.
void MouseSelector::clear() {
  pressed = dragging = false;
  GlMainWidget* w = detail::glMainWidgetOf(target());
  if (w && GlScreenOverlay::find(w, overlayKey)) {
    GlScreenOverlay::hide(w, overlayKey);
    w->draw(false);
  }
}

bool MouseSelector::eventFilter(QObject* watched, QEvent* event) {
  GlMainWidget* w = detail::glMainWidgetOf(watched);
  if (!w) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // Without graph data the press is declined and pressed stays as it was, so the moves and the
      // release that follow an idle state are declined too.
      if (e->button() != Qt::LeftButton || !detail::inputDataOf(w)) return false;
      pressed = true;
      dragging = false;
      start = current = e->pos();
      return true;
    }
    case QEvent::MouseMove: {
      if (!pressed) return false;
      auto* e = static_cast<QMouseEvent*>(event);
      current = e->pos();
      // Strictly more than the tolerance on either axis: 3 pixels right and 3 down is still a
      // click, 4 right alone is a drag. Once set, dragging holds until the release, even if the
      // pointer comes back to its start.
      if (!dragging && (qAbs(current.x() - start.x()) > clickTolerance || qAbs(current.y() - start.y()) > clickTolerance))
        dragging = true;
      if (dragging) {
        GlScreenOverlay* band = GlScreenOverlay::show(w, overlayKey);
        band->clear();
        band->addRectangle(QRectF(start, current).normalized(), Color(70, 130, 220, 50), Color(40, 90, 200, 255), true);
        w->draw(false);
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!pressed || e->button() != Qt::LeftButton) return false;
      const bool add = e->modifiers() & Qt::ShiftModifier;
      // Saved now because clear() resets dragging before the choice below is made.
      const bool wasDrag = dragging;
      current = e->pos();
      clear();
      if (wasDrag)
        selectRectangle(w, QRect(start, current).normalized(), add);
      else
        clickAt(w, start, add);
      w->draw();
      return true;
    }
    default:
      return false;
  }
}

// The press point p decides what is hit. Shift toggles the picked element and leaves the others
// alone; a plain click unselects everything before it selects the pick. On empty space a plain
// click therefore clears the selection, while a Shift-click changes nothing.
void MouseSelector::clickAt(GlMainWidget* w, const QPoint& p, bool add) {
  GlGraphInputData* data = detail::inputDataOf(w);
  if (!data || !data->getElementSelected()) return;
  BooleanProperty* selection = data->getElementSelected();
  const Graph& g = *data->getGraph();
  SelectedEntity picked;
  const bool hit = w->pickNodesEdges(p.x(), p.y(), picked);
  detail::EditStep step(w);
  if (!add) setAll(selection, g, false);
  if (!hit) return;
  if (picked.getEntityType() == SelectedEntity::NODE_SELECTED) {
    const node n = picked.getNode();
    selection->setNodeValue(n, add ? !selection->getNodeValue(n) : true);
  } else if (picked.getEntityType() == SelectedEntity::EDGE_SELECTED) {
    const edge ed = picked.getEdge();
    selection->setEdgeValue(ed, add ? !selection->getEdgeValue(ed) : true);
  }
}

void MouseSelector::selectRectangle(GlMainWidget* w, const QRect& r, bool add) {
  GlGraphInputData* data = detail::inputDataOf(w);
  Camera* camera = detail::graphCameraOf(w);
  if (!data || !camera || !data->getElementSelected() || !data->getElementLayout()) return;
  BooleanProperty* selection = data->getElementSelected();
  const LayoutProperty& layout = *data->getElementLayout();
  const Graph& g = *data->getGraph();
  // A drag from (10, 10) to (14, 12) gives r a size of 5 by 3, and the box then spans x from 10 to
  // 16 and y from 10 to 14.
  const QRectF box(r.adjusted(0, 0, 1, 1));
  auto inside = [&](const Coord& c) { return box.contains(detail::toScreen(*camera, c)); };
  detail::EditStep step(w);
  // With Shift, nodes outside keep their state and selected nodes inside stay selected; nothing is
  // toggled here, unlike in clickAt.
  for (node n : g.nodes()) {
    const bool in = inside(layout.getNodeValue(n));
    if (in && !selection->getNodeValue(n))
      selection->setNodeValue(n, true);
    else if (!add && selection->getNodeValue(n))
      selection->setNodeValue(n, false);
  }
  for (edge ed : g.edges()) {
    bool in = inside(layout.getNodeValue(g.source(ed))) && inside(layout.getNodeValue(g.target(ed)));
    // One bend outside is enough to rule the edge out. An edge without bends is judged by its two
    // ends alone.
    for (const Coord& bend : layout.getEdgeValue(ed)) in = in && inside(bend);
    if (in && !selection->getEdgeValue(ed))
      selection->setEdgeValue(ed, true);
    else if (!add && selection->getEdgeValue(ed))
      selection->setEdgeValue(ed, false);
  }
}

}  // namespace orv
