/*
 * Computes in-between camera positions and zooms that lead from a layer's present view to one that
 * fits a box. The constructor works out both ends and the shape of the path once. Each step call
 * then derives a distance u and a half extent w from those stored numbers and sets the camera.
 */
#include "orvel/ogl/GlSceneZoomAndPan.h"

#include <algorithm>
#include <cmath>

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

GlSceneZoomAndPan::GlSceneZoomAndPan(GlScene* scene, const BoundingBox& box, const std::string& layerName, int n,
                                     bool optimalPath, double velocity)
    : steps(n > 0 ? n : 1), optimal(optimalPath), rho(velocity > 0 && std::isfinite(velocity) ? velocity : std::sqrt(2.0)) {
  GlLayer* layer = scene ? scene->getLayer(layerName) : nullptr;
  if (!layer || !box.isValid()) return;
  camera = layer->getCamera();
  startCenter = camera->getCenter();
  endCenter = box.center();
  w0 = camera->getSceneRadius() / camera->getZoomFactor();
  w1 = camera->radiusToShow(box);
  u1 = (endCenter - startCenter).norm();
  // The tolerance is relative to the extents: nearly equal centres would divide by almost zero
  // below, so they become a pure zoom.
  if (u1 > 1e-9 * std::max(w0, w1)) {
    // b_i and r_i of the paper, for the start (i = 0) and the end (i = 1).
    const double rho2 = rho * rho, rho4 = rho2 * rho2;
    const double b0 = (w1 * w1 - w0 * w0 + rho4 * u1 * u1) / (2 * w0 * rho2 * u1);
    const double b1 = (w1 * w1 - w0 * w0 - rho4 * u1 * u1) / (2 * w1 * rho2 * u1);
    r0 = std::log(-b0 + std::sqrt(b0 * b0 + 1));
    const double r1 = std::log(-b1 + std::sqrt(b1 * b1 + 1));
    pathLength = (r1 - r0) / rho;
  } else {
    u1 = 0;
    pathLength = std::fabs(std::log(w1 / w0)) / rho;
  }
}

void GlSceneZoomAndPan::zoomAndPanAnimationStep(int step) {
  if (!camera) return;
  step = std::max(0, std::min(steps, step));
  const double f = double(step) / steps;
  double u = 0, w = w0;  // distance along the way, half extent
  // The end values are used directly, so rounding in the formulas cannot leave the last step
  // beside the box.
  if (step == steps) {
    u = u1;
    w = w1;
  } else if (!optimal) {
    u = f * u1;
    // Equal steps multiply the extent equally: from 100 to 25, the halfway step shows 50.
    w = w0 * std::pow(w1 / w0, f);
  } else if (u1 > 0) {
    const double s = f * pathLength;
    u = w0 / (rho * rho) * std::cosh(r0) * std::tanh(rho * s + r0) - w0 / (rho * rho) * std::sinh(r0);
    w = w0 * std::cosh(r0) / std::cosh(rho * s + r0);
  } else {
    w = w0 * std::exp((w1 > w0 ? 1 : -1) * rho * f * pathLength);
  }
  const Coord dir = u1 > 0 ? (endCenter - startCenter) / float(u1) : Coord(0.f, 0.f, 0.f);
  const Coord c = step == steps ? endCenter : startCenter + dir * float(u);
  // The shift is taken from the camera's present centre, so steps do not add up.
  camera->move(c - camera->getCenter());
  camera->setZoomFactor(camera->getSceneRadius() / w);
}

}  // namespace orv
