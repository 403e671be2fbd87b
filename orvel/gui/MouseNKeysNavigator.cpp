/*
 * Turns mouse, wheel and key events into camera moves. The event filter keeps the drag state and
 * hands pixel amounts to three static functions, which hold no state and so can be called without
 * a navigator object. Panning and turning treat each visible layer's camera separately, whereas
 * zooming is left to the scene. Drags are applied piecewise, from the previous pointer position to
 * the present one.
 */
#include "orvel/gui/MouseNKeysNavigator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtMath>

#include "orvel/gui/GlInteraction.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

namespace {

// Rodrigues' rotation of v about the unit axis k by angle a (radians).
Coord rotate(const Coord& v, const Coord& k, double a) {
  // The axis has to be of unit length, or the result is scaled. Turning x about z by 90 degrees
  // has c = 0 and s = 1, which leaves the cross product, y.
  const float c = float(std::cos(a)), s = float(std::sin(a));
  return v * c + crossProduct(k, v) * s + k * (k.dotProduct(v) * (1 - c));
}

template <typename F>
void forEachCamera(GlMainWidget* w, F&& f) {
  // Done before any camera is used, because the callbacks may convert pixels to world points.
  w->syncViewport();
  for (const auto& entry : w->getScene()->getLayersList())
    if (entry.second->isVisible() && entry.second->getCamera()) f(*entry.second->getCamera());
}

}  // namespace

void MouseNKeysNavigator::pan(GlMainWidget* w, const QPoint& from, const QPoint& to) {
  if (!w || from == to) return;
  forEachCamera(w, [&](Camera& cam) {
    // Taken per camera, since the same pixel distance can be a different world distance in each.
    const float depth = detail::centreDepth(cam);
    const Coord a = detail::toWorld(cam, from, depth);
    const Coord b = detail::toWorld(cam, to, depth);
    // The camera goes against the pointer so that the scene goes with it: a drag worth 2 units to
    // the right moves the camera 2 units left.
    cam.move(a - b);
  });
  w->draw(false);
}

void MouseNKeysNavigator::turn(GlMainWidget* w, int dx, int dy) {
  if (!w || (dx == 0 && dy == 0)) return;
  const double perPixel = M_PI / 360;  // half a degree
  forEachCamera(w, [&](Camera& cam) {
    const Coord centre = cam.getCenter();
    // Taken relative to the centre, so the turns keep the centre in place and the eye at the same
    // distance from it.
    Coord eye = cam.getEyes() - centre;
    Coord up = cam.getUp();
    const Coord view = (-eye).normalized();
    const Coord right = crossProduct(view, up).normalized();
    // Recomputed from the other two axes, as the camera's own up vector need not be perpendicular
    // to the view.
    const Coord screenUp = crossProduct(right, view).normalized();
    // Dragging right brings the scene's right side towards the viewer: the eye turns left.
    eye = rotate(eye, screenUp, -dx * perPixel);
    up = rotate(up, screenUp, -dx * perPixel);
    // The horizontal axis must take part in the first turn; otherwise the second would be about an
    // axis that is no longer horizontal on the screen.
    const Coord newRight = rotate(right, screenUp, -dx * perPixel);
    eye = rotate(eye, newRight, -dy * perPixel);
    up = rotate(up, newRight, -dy * perPixel);
    cam.setEyes(centre + eye);
    cam.setUp(up);
  });
  w->draw(false);
}

void MouseNKeysNavigator::zoom(GlMainWidget* w, int steps, const QPoint& about) {
  // Zero steps is a normal case: a fine wheel movement may not yet add up to one step.
  if (!w || steps == 0) return;
  w->syncViewport();
  w->getScene()->zoomXY(steps, about.x(), about.y());
  w->draw(false);
}

void MouseNKeysNavigator::clear() {
  drag = Drag::None;
  dragButton = Qt::NoButton;
  wheelRemainder = 0;
}

bool MouseNKeysNavigator::eventFilter(QObject* watched, QEvent* event) {
  GlMainWidget* w = detail::glMainWidgetOf(watched);
  if (!w) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton && e->button() != Qt::MiddleButton) return false;
      // A press while a drag is on means its release went to another component: start again.
      drag = (e->modifiers() & Qt::ControlModifier) ? Drag::Turn : Drag::Pan;
      dragButton = e->button();
      last = e->pos();
      return true;
    }
    case QEvent::MouseMove: {
      if (drag == Drag::None) return false;
      auto* e = static_cast<QMouseEvent*>(event);
      if (!(e->buttons() & dragButton)) {  // the release went elsewhere
        clear();
        return false;
      }
      if (drag == Drag::Pan)
        pan(w, last, e->pos());
      else
        turn(w, e->pos().x() - last.x(), e->pos().y() - last.y());
      // The next move is measured from here; without this the earlier distance would be applied
      // again.
      last = e->pos();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      // Releasing another button does not end the drag.
      if (drag == Drag::None || e->button() != dragButton) return false;
      clear();
      return true;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      const int delta = e->angleDelta().y();
      if (delta == 0) return false;
      // Keeps the part below one step for later events. Three turns of 50 give 0, 0 and then 1
      // step with 30 left over. Division truncates towards zero, so -150 likewise gives -1 step
      // and leaves -30.
      wheelRemainder += delta;
      const int steps = wheelRemainder / 120;
      wheelRemainder -= steps * 120;
      zoom(w, steps, e->position().toPoint());
      return true;
    }
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      const QPoint centre(w->width() / 2, w->height() / 2);
      // At least one pixel, so the arrows still act on a widget narrower than 10 pixels.
      const int stepX = qMax(1, w->width() / 10), stepY = qMax(1, w->height() / 10);
      switch (e->key()) {
        // An arrow moves the view that way: the scene moves the other way.
        case Qt::Key_Left:
          pan(w, centre, centre + QPoint(stepX, 0));
          return true;
        case Qt::Key_Right:
          pan(w, centre, centre - QPoint(stepX, 0));
          return true;
        case Qt::Key_Up:
          pan(w, centre, centre + QPoint(0, stepY));
          return true;
        case Qt::Key_Down:
          pan(w, centre, centre - QPoint(0, stepY));
          return true;
        case Qt::Key_Plus:
        // Accepted as well because on many keyboards plus is Shift with this key.
        case Qt::Key_Equal:
          zoom(w, 1, centre);
          return true;
        case Qt::Key_Minus:
          zoom(w, -1, centre);
          return true;
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

}  // namespace orv
