#include "geoview/interactors/GoogleMapViewNavigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geoview/mappage/GoogleMaps.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;
constexpr double minPolarAngle = 0.001;
constexpr double radiansPerPixel = -0.005;
constexpr float keyStep = 0.05f;

// acos of a ratio that rounding may push a hair outside [-1, 1].
float safeAcos(float ratio) { return std::acos(std::max(-1.f, std::min(1.f, ratio))); }

bool isFinite(const orv::Coord& c) { return std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]); }

bool inPolarRange(float angle) { return double(angle) > minPolarAngle && double(angle) < pi; }

bool isMouseOrWheel(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

// The camera of the graph's layer turned about the origin; nothing without a graph layer.
void turnCamera(orv::GlMainWidget* widget, float dTheta, float dPhi) {
  orv::Camera* camera = widget->getScene()->getGraphCamera();
  if (!camera) return;
  orv::Coord eye = camera->getEyes() - camera->getCenter();
  orv::Coord upTip = camera->getEyes() - camera->getCenter() + camera->getUp();
  trans(eye, upTip, dTheta, dPhi);
  camera->setCenter(orv::Coord(0.f, 0.f, 0.f));
  camera->setEyes(eye);
  camera->setUp(upTip - camera->getEyes());
}

void repaint(orv::GoogleMapsView* view) { view->draw(nullptr); }

// The page zooms a wheel turn about its centre; the map is then panned so that the place that
// was under the pointer is under it again, as web maps do. The web map's scale doubles with
// each level about the centre, so a point d pixels from the centre goes to d * 2^levels: this
// holds across the 180th meridian, where the page's position readings wrap. The pan is in
// whole pixels, so the place ends within half a pixel of the pointer.
void zoomAboutPointer(orv::GoogleMaps* maps, QWheelEvent* event) {
  if (!maps->isPageInitialized()) {
    QCoreApplication::sendEvent(maps, event);
    return;
  }
  const int before = maps->getCurrentMapZoom();
  QCoreApplication::sendEvent(maps, event);
  const int levels = maps->getCurrentMapZoom() - before;  // none at the zoom limits
  if (levels == 0) return;
  const QPointF fromCentre = event->position() - QPointF(maps->width() * 0.5, maps->height() * 0.5);
  const QPointF pan = fromCentre * (std::ldexp(1.0, levels) - 1.0);
  const int dx = int(std::lround(pan.x())), dy = int(std::lround(pan.y()));
  if (dx != 0 || dy != 0) maps->panMap(dx, dy);
}

}  // namespace

void trans(orv::Coord& eye, orv::Coord& upTip, float dTheta, float dPhi) {
  const float rE = eye.norm();
  const float rU = upTip.norm();
  // A vector of no length (the eye on the centre, or an up vector pointing back at the centre)
  // has no angles: turning it would only produce NaNs and lose the camera for good.
  if (!(rE > 0.f) || !(rU > 0.f) || !std::isfinite(rE) || !std::isfinite(rU)) return;
  float thetaE = safeAcos(eye[2] / rE);
  float thetaU = safeAcos(upTip[2] / rU);

  const float horizontal = std::sqrt(upTip[0] * upTip[0] + upTip[1] * upTip[1]);
  float phi = horizontal > 0.f ? safeAcos(upTip[0] / horizontal) : 0.f;
  if (upTip[1] < 0.f) phi = float(twoPi - phi);

  const float tE = thetaE + dTheta;
  if (inPolarRange(tE)) {
    const float tU = thetaU + dTheta;
    if (inPolarRange(tU)) {
      thetaE = tE >= tU ? tE : tU;
      thetaU = tE >= tU ? tU : tE;
    }
  }
  phi += dPhi;

  const orv::Coord newEye = rE * orv::Coord(std::sin(thetaE) * std::cos(phi), std::sin(thetaE) * std::sin(phi), std::cos(thetaE));
  const orv::Coord newUpTip =
      rU * orv::Coord(std::sin(thetaU) * std::cos(phi), std::sin(thetaU) * std::sin(phi), std::cos(thetaU));
  if (!isFinite(newEye) || !isFinite(newUpTip)) return;
  eye = newEye;
  upTip = newUpTip;
}

GoogleMapViewNavigator::~GoogleMapViewNavigator() = default;

void GoogleMapViewNavigator::viewChanged(orv::View*) {}

void GoogleMapViewNavigator::clear() { dragging = false; }

bool GoogleMapViewNavigator::eventFilter(QObject* watched, QEvent* event) {
  auto* view = qobject_cast<orv::GoogleMapsView*>(this->view());
  if (!view || !event) return false;

  if (view->getViewType() <= orv::Hybrid) {
    if (isMouseOrWheel(event)) {
      orv::GoogleMapsGraphicsView* scene = view->getGoogleMapsGraphicsView();
      if (orv::GoogleMaps* maps = scene ? scene->getGoogleMaps() : nullptr) {
        // A move of a drag pans the page and lays it out in one call (GoogleMaps::mouseMoveEvent).
        if (event->type() == QEvent::Wheel)
          zoomAboutPointer(maps, static_cast<QWheelEvent*>(event));
        else
          QCoreApplication::sendEvent(maps, event);
      }
    }
    return false;
  }

  auto* widget = qobject_cast<orv::GlMainWidget*>(watched);
  if (!widget) return false;

  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (dragging || e->button() != Qt::LeftButton) return false;
      lastX = e->x();
      lastY = e->y();
      dragging = true;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      dragging = false;
      return true;
    }
    case QEvent::MouseMove: {
      if (!dragging) return false;
      auto* e = static_cast<QMouseEvent*>(event);
      turnCamera(widget, float((e->y() - lastY) * radiansPerPixel), float((e->x() - lastX) * radiansPerPixel));
      lastX = e->x();
      lastY = e->y();
      repaint(view);
      return true;
    }
    case QEvent::KeyPress: {
      float dTheta = 0.f, dPhi = 0.f;
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
          dPhi = -keyStep;
          break;
        case Qt::Key_Up:
          dTheta = keyStep;
          break;
        case Qt::Key_Right:
          dPhi = keyStep;
          break;
        case Qt::Key_Down:
          dTheta = -keyStep;
          break;
        default:
          break;  // re-centres on the origin without turning
      }
      turnCamera(widget, dTheta, dPhi);
      repaint(view);
      return true;
    }
    case QEvent::Wheel: {
      const QPoint angle = static_cast<QWheelEvent*>(event)->angleDelta();
      if (std::abs(angle.x()) > std::abs(angle.y())) return false;  // horizontal wheel
      widget->syncViewport();
      widget->getScene()->zoomXY(angle.y() / 120, int(widget->width() * 0.5), int(widget->height() * 0.5));
      repaint(view);
      return true;
    }
    default:
      return false;
  }
}
