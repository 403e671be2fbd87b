/*
 * Moves, scales or turns the selected nodes, and the bends that go with them, by dragging a frame
 * drawn around the selection. A press chooses the operation from the part of the frame it hits and
 * copies the current positions. Each move then computes one transform from the press point to the
 * pointer and applies it to those copies, never to the previous result. The release applies the
 * last position and closes the edit. The frame is not stored: it is computed afresh from the
 * selection, layout and camera for drawing and hit tests.
 */
#include "orvel/gui/MouseSelectionEditor.h"

#include <QMouseEvent>
#include <QtMath>
#include <functional>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/gui/GlInteraction.h"
#include "orvel/gui/GlScreenOverlay.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

const char* MouseSelectionEditor::overlayKey = "selection frame";

namespace {

const double handleReach = 7;   // pixels around a handle that still grab it
const double frameMargin = 6;   // pixels between the nodes and the frame
const double rotationGap = 20;  // pixels between the frame's top and the rotation handle

// The camera's axes: right and up on the screen, and the viewing direction.
struct Basis {
  Coord right, up, view;
};

// The three axes are perpendicular and of unit length, so dot products with them give a point's
// screen-aligned components. Up is recomputed because the camera's own vector may lean along the
// view. The camera must not look straight along its up vector, as the cross product would vanish.
Basis basisOf(const Camera& c) {
  Basis b;
  b.view = (c.getCenter() - c.getEyes()).normalized();
  b.right = crossProduct(b.view, c.getUp()).normalized();
  b.up = crossProduct(b.right, b.view).normalized();
  return b;
}

}  // namespace

MouseSelectionEditor::~MouseSelectionEditor() { clear(); }

// Gives the frame in widget pixels, or a null rectangle when no node is selected or the view lacks
// what is needed. Callers use the null result to mean that there is no frame. Selected edges do
// not widen it.
QRectF MouseSelectionEditor::selectionFrame(GlMainWidget* w) {
  GlGraphInputData* data = detail::inputDataOf(w);
  Camera* camera = detail::graphCameraOf(w);
  if (!data || !camera || !data->getElementSelected() || !data->getElementLayout()) return QRectF();
  const Graph& g = *data->getGraph();
  const BooleanProperty& selection = *data->getElementSelected();
  const LayoutProperty& layout = *data->getElementLayout();
  const SizeProperty* size = data->getElementSize();
  const double ppu = camera->pixelsPerUnit();
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (node n : g.nodes()) {
    if (!selection.getNodeValue(n)) continue;
    const QPointF c = detail::toScreen(*camera, layout.getNodeValue(n));
    double hw = 0, hh = 0;
    if (size) {
      const Size s = size->getNodeValue(n);
      // The first two size components are taken as width and height on the screen, however the
      // camera is turned. A width of 4 at 10 pixels per unit reaches 20 pixels to each side.
      hw = std::abs(s[0]) * 0.5 * ppu;
      hh = std::abs(s[1]) * 0.5 * ppu;
    }
    // The first node sets the bounds; starting from the zeros would stretch the frame to the
    // widget's corner.
    if (!any) {
      x0 = c.x() - hw, y0 = c.y() - hh, x1 = c.x() + hw, y1 = c.y() + hh;
      any = true;
    } else {
      x0 = std::min(x0, c.x() - hw), y0 = std::min(y0, c.y() - hh);
      x1 = std::max(x1, c.x() + hw), y1 = std::max(y1, c.y() + hh);
    }
  }
  if (!any) return QRectF();
  // A node centred at (100,100) with half sizes 20 and 10 gives a frame from (74,84) to (126,116).
  return QRectF(QPointF(x0 - frameMargin, y0 - frameMargin), QPointF(x1 + frameMargin, y1 + frameMargin));
}

std::vector<QPointF> MouseSelectionEditor::cornerHandles(const QRectF& f) {
  return {f.topLeft(), f.topRight(), f.bottomRight(), f.bottomLeft()};
}

// Screen y grows downwards, so subtracting puts the handle above the frame: a top at 100 gives 80.
QPointF MouseSelectionEditor::rotationHandle(const QRectF& f) { return QPointF(f.center().x(), f.top() - rotationGap); }

void MouseSelectionEditor::init() {
  if (GlMainWidget* w = detail::glMainWidgetOf(target())) showFrame(w);
}

void MouseSelectionEditor::clear() {
  // Comes first because clear() can arrive in mid-drag, with an edit still open.
  finish();
  GlMainWidget* w = detail::glMainWidgetOf(target());
  if (w && GlScreenOverlay::find(w, overlayKey)) {
    GlScreenOverlay::hide(w, overlayKey);
    w->draw(false);
  }
}

void MouseSelectionEditor::showFrame(GlMainWidget* w) {
  GlScreenOverlay* overlay = GlScreenOverlay::show(w, overlayKey);
  // Rebuilt at every draw: the frame follows the selection and the camera.
  QPointer<GlMainWidget> widget(w);
  // Captures the widget but not the editor, and calls only static functions, so drawing does not
  // depend on the editor's fields.
  overlay->setUpdater([widget](GlScreenOverlay& o) {
    o.clear();
    if (!widget) return;
    const QRectF frame = selectionFrame(widget);
    if (frame.isNull()) return;
    const Color ink(40, 90, 200, 255), paper(255, 255, 255, 255);
    o.addRectangle(frame, Color(0, 0, 0, 0), ink, true);
    const QPointF rot = rotationHandle(frame);
    o.addPolyline({QPointF(frame.center().x(), frame.top()), rot}, ink);
    for (const QPointF& c : cornerHandles(frame)) o.addSquare(c, 4, paper, ink);
    o.addCircle(rot, 5, paper, ink);
  });
}

bool MouseSelectionEditor::eventFilter(QObject* watched, QEvent* event) {
  GlMainWidget* w = detail::glMainWidgetOf(watched);
  if (!w) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      // A second left press during an operation is left alone, so the copies made at the first
      // press stay valid.
      if (e->button() != Qt::LeftButton || operation != Operation::None) return false;
      const QRectF frame = selectionFrame(w);
      if (frame.isNull()) return false;
      const QPointF p = e->pos();
      auto near = [&](const QPointF& h) { return std::hypot(p.x() - h.x(), p.y() - h.y()) <= handleReach; };
      Operation op = Operation::None;
      // Handles are tested before the interior because a corner's reach extends into the frame: a
      // press 3 pixels inside a corner scales rather than moves.
      if (near(rotationHandle(frame))) {
        op = Operation::Rotate;
      } else {
        for (const QPointF& c : cornerHandles(frame))
          if (near(c)) op = Operation::Scale;
        if (op == Operation::None && frame.contains(p)) op = Operation::Move;
      }
      // Left unconsumed, so that a selector behind can treat the press as a selection.
      if (op == Operation::None) return false;
      start(w, op, e->pos());
      return true;
    }
    case QEvent::MouseMove: {
      if (operation == Operation::None) {
        // Keeps the frame shown and on top, also after the scene was rebuilt.
        if (!GlScreenOverlay::find(w, overlayKey)) showFrame(w);
        else GlScreenOverlay::show(w, overlayKey);
        return false;
      }
      auto* e = static_cast<QMouseEvent*>(event);
      apply(w, e->pos(), e->modifiers());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (operation == Operation::None || e->button() != Qt::LeftButton) return false;
      // The pointer may have moved since the last move event, so the release position is applied
      // before the copies are dropped.
      apply(w, e->pos(), e->modifiers());
      finish();
      w->draw();
      return true;
    }
    default:
      return false;
  }
}

void MouseSelectionEditor::start(GlMainWidget* w, Operation op, const QPoint& p) {
  GlGraphInputData* data = detail::inputDataOf(w);
  Camera* camera = detail::graphCameraOf(w);
  if (!data || !camera || !data->getElementSelected() || !data->getElementLayout()) return;
  const Graph& g = *data->getGraph();
  const BooleanProperty& selection = *data->getElementSelected();
  const LayoutProperty& layout = *data->getElementLayout();
  // The copies made here are the fixed starting point for the whole drag; apply() reads them and
  // never changes them.
  nodesAtPress.clear();
  bendsAtPress.clear();
  for (node n : g.nodes())
    if (selection.getNodeValue(n)) nodesAtPress[n] = layout.getNodeValue(n);
  for (edge e : g.edges()) {
    // Bends go along if the edge is selected or both its ends are. An unselected edge with one
    // moving end keeps its bends where they are.
    const bool carried = selection.getEdgeValue(e) ||
                         (nodesAtPress.count(g.source(e)) && nodesAtPress.count(g.target(e)));
    // Straight edges are left out, as they have no points to transform.
    if (carried && !layout.getEdgeValue(e).empty()) bendsAtPress[e] = layout.getEdgeValue(e);
  }
  const QRectF frame = selectionFrame(w);
  // Frozen at the press. The drawn frame changes as nodes move, and a centre read from it during
  // the drag would alter the transform being applied.
  frameCentre = frame.center();
  // The frame centre in the world: at the depth of the selected nodes' mean position.
  Coord mean;
  for (const auto& entry : nodesAtPress) mean += entry.second;
  if (!nodesAtPress.empty()) mean /= float(nodesAtPress.size());
  // Used for its depth output; the centre's screen position comes from the frame.
  detail::toScreen(*camera, mean, &centreDepth);
  worldCentre = detail::toWorld(*camera, frameCentre, centreDepth);
  pressPoint = p;
  operation = op;
  editGraph = data->getGraph();
  // Opens the edit that finish() closes, so all the moves in between belong to it.
  detail::beginEdit(w);
}

void MouseSelectionEditor::apply(GlMainWidget* w, const QPoint& p, Qt::KeyboardModifiers modifiers) {
  GlGraphInputData* data = detail::inputDataOf(w);
  Camera* camera = detail::graphCameraOf(w);
  // If the view was given another graph during the drag, the move is ignored: the copied nodes and
  // edges belong to editGraph.
  if (!data || !camera || data->getGraph() != editGraph || !data->getElementLayout()) return;
  LayoutProperty& layout = *data->getElementLayout();
  const Graph& g = *editGraph;
  const Basis b = basisOf(*camera);
  std::function<Coord(const Coord&)> transform;
  if (operation == Operation::Move) {
    // Both points are taken at the same depth, so the shift is parallel to the screen. It is the
    // total since the press, so rounding does not build up over many moves.
    const Coord d = detail::toWorld(*camera, p, centreDepth) - detail::toWorld(*camera, pressPoint, centreDepth);
    transform = [d](const Coord& c) { return c + d; };
  } else if (operation == Operation::Scale) {
    // Ratio of the pointer's present distance from the centre to that at the press: 75 over 50
    // gives 1.5, and -25 over 50 gives -0.5, which mirrors the selection. A press less than a
    // pixel from the centre on an axis leaves that axis unscaled, avoiding a division by almost
    // zero.
    auto factor = [](double now, double then) { return std::abs(then) < 1 ? 1.0 : now / then; };
    double sx = factor(p.x() - frameCentre.x(), pressPoint.x() - frameCentre.x());
    double sy = factor(p.y() - frameCentre.y(), pressPoint.y() - frameCentre.y());
    // Both axes take the mean factor, so 1.5 and 1.1 become 1.3 each.
    if (modifiers & Qt::ShiftModifier) sx = sy = (sx + sy) / 2;
    const Coord o = worldCentre;
    // Splits the offset from the centre along the camera's axes, scales the two on the screen and
    // keeps the one along the view. Only positions are scaled; node sizes stay as they are.
    transform = [o, b, sx, sy](const Coord& c) {
      const Coord q = c - o;
      return o + b.right * float(sx * q.dotProduct(b.right)) + b.up * float(sy * q.dotProduct(b.up)) +
             b.view * q.dotProduct(b.view);
    };
  } else if (operation == Operation::Rotate) {
    // The angle between press and pointer, seen from the frame's centre. The jump of a full turn
    // where atan2 wraps does no harm, since only the cosine and sine are used.
    const double screenTurn = std::atan2(p.y() - frameCentre.y(), p.x() - frameCentre.x()) -
                              std::atan2(pressPoint.y() - frameCentre.y(), pressPoint.x() - frameCentre.x());
    // Screen y points down, the camera's up points up: a turn on screen is the opposite turn
    // in the (right, up) plane.
    const double a = -screenTurn;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    const Coord o = worldCentre;
    transform = [o, b, c, s](const Coord& v) {
      const Coord q = v - o;
      // A plain two-dimensional rotation of the screen components; the component along the view is
      // added back unchanged.
      const float x = q.dotProduct(b.right), y = q.dotProduct(b.up);
      return o + b.right * (x * c - y * s) + b.up * (x * s + y * c) + b.view * q.dotProduct(b.view);
    };
  }
  // An empty function means that no operation is active.
  if (!transform) return;
  // One hold spans all the writes of this move. There is no return between here and the unhold,
  // and that must stay so, or the hold would be left open.
  Observable::holdObservers();
  // Elements removed from the graph during the drag are skipped, though their copies remain.
  for (const auto& entry : nodesAtPress)
    if (g.isElement(entry.first)) layout.setNodeValue(entry.first, transform(entry.second));
  for (const auto& entry : bendsAtPress) {
    if (!g.isElement(entry.first)) continue;
    // A fresh copy for each move, so the bends saved at the press stay untouched.
    std::vector<Coord> bends = entry.second;
    for (Coord& c : bends) c = transform(c);
    layout.setEdgeValue(entry.first, bends);
  }
  Observable::unholdObservers();
  w->draw();
}

void MouseSelectionEditor::finish() {
  // Makes the call harmless when nothing is going on, as from clear(), and keeps endEdit() paired
  // with the beginEdit() in start().
  if (operation == Operation::None) return;
  operation = Operation::None;
  nodesAtPress.clear();
  bendsAtPress.clear();
  // Needs the graph pointer, so it comes before the reset.
  detail::endEdit(editGraph);
  editGraph = nullptr;
}

}  // namespace orv
