/*
 * Turns a viewpoint into projection and model-view matrices, and maps points between world and
 * screen with their product. Nothing is cached: each query recomputes from the current fields and
 * the scene's viewport, so setters may be called in any order. The extents from visibleHalfExtents
 * size both projection kinds and the pixel scale, while radiusToShow inverts that calculation to
 * fit a box.
 */
#include "orvel/ogl/Camera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "orvel/ogl/GlScene.h"

namespace orv {

Camera::Camera(GlScene* s, bool is3d)
    : scene(s), d3(is3d), center(0.f, 0.f, 0.f), eyes(0.f, 0.f, 10.f), up(0.f, 1.f, 0.f), zoomFactor(1.0),
      sceneRadius(10.0) {}

Camera& Camera::operator=(const Camera& o) {
  if (this == &o) return *this;
  d3 = o.d3;
  center = o.center;
  eyes = o.eyes;
  up = o.up;
  zoomFactor = o.zoomFactor;
  sceneRadius = o.sceneRadius;
  sceneBoundingBox = o.sceneBoundingBox;
  return *this;
}

// The scene pointer takes no part, so cameras on different scenes can compare equal.
bool operator==(const Camera& a, const Camera& b) {
  return a.d3 == b.d3 && a.center == b.center && a.eyes == b.eyes && a.up == b.up && a.zoomFactor == b.zoomFactor &&
         a.sceneRadius == b.sceneRadius && a.sceneBoundingBox == b.sceneBoundingBox;
}

void Camera::setZoomFactor(double z) {
  if (z > 0 && std::isfinite(z)) zoomFactor = z;
}

// The box is replaced even when the radius is rejected and the old one stays.
void Camera::setSceneRadius(double radius, const BoundingBox& box) {
  if (radius > 0 && std::isfinite(radius)) sceneRadius = radius;
  sceneBoundingBox = box;
}

void Camera::move(const Coord& offset) {
  center += offset;
  eyes += offset;
}

std::array<int, 4> Camera::getViewport() const {
  if (!scene) return {0, 0, 1, 1};
  return scene->getViewport();
}

// Falls back to 1 when eyes and centre coincide, because projectionMatrix divides by this
// distance.
double Camera::eyeDistance() const {
  const double d = (eyes - center).norm();
  return d > 0 ? d : 1.0;
}

// With radius 10, zoom 1 and an 800 by 400 viewport, the aspect is 2 and the half extents are 20
// and 10.
void Camera::visibleHalfExtents(double& halfWidth, double& halfHeight) const {
  const auto vp = getViewport();
  const double w = std::max(1, vp[2]), h = std::max(1, vp[3]);
  const double r = sceneRadius / zoomFactor;
  const double aspect = w / h;
  halfWidth = r * std::max(1.0, aspect);
  halfHeight = r * std::max(1.0, 1.0 / aspect);
}

double Camera::pixelsPerUnit() const {
  double hw, hh;
  visibleHalfExtents(hw, hh);
  return std::max(1, getViewport()[3]) / (2.0 * hh);
}

double Camera::radiusToShow(const BoundingBox& box) const {
  if (!box.isValid()) return sceneRadius / zoomFactor;
  const Mat4 mv = modelviewMatrix();
  const Coord c = box.center();
  Coord corners[8];
  box.getCompleteBB(corners);
  double halfW = 0, halfH = 0;
  for (const Coord& p : corners) {
    // Offsets from the box's centre need only the rotation part of the matrix, so the camera's
    // current position has no influence.
    const double dx = p[0] - c[0], dy = p[1] - c[1], dz = p[2] - c[2];
    halfW = std::max(halfW, std::fabs(mv(0, 0) * dx + mv(0, 1) * dy + mv(0, 2) * dz));
    halfH = std::max(halfH, std::fabs(mv(1, 0) * dx + mv(1, 1) * dy + mv(1, 2) * dz));
  }
  const auto vp = getViewport();
  const double aspect = double(std::max(1, vp[2])) / std::max(1, vp[3]);
  // Half sizes 30 and 10 in an 800 by 400 viewport give max(30 / 2, 10 / 1) = 15.
  const double r = std::max(halfW / std::max(1.0, aspect), halfH / std::max(1.0, 1.0 / aspect));
  return r > 0 ? r : 1e-6;
}

void Camera::nearFar(double& n, double& f) const {
  const double d = eyeDistance();
  const double r = std::max(sceneRadius, 1e-6);
  if (d3) {
    // A perspective near plane must stay positive: with distance 10 and radius 10, the first term
    // is -10, so 0.01 is used.
    n = std::max(d - 2.0 * r, d * 1e-3);
    f = 2.0 * d + 4.0 * r;
  } else {
    // Painter's order without depth test: keep everything in front of or behind the eye.
    const double l = 10.0 * std::max(4.0 * r, d) + 1.0;
    n = d - l;
    f = d + l;
  }
}

Mat4 Camera::projectionMatrix() const {
  double hw, hh, n, f;
  visibleHalfExtents(hw, hh);
  nearFar(n, f);
  if (!d3) return Mat4::ortho(-hw, hw, -hh, hh, n, f);
  // A frustum is given by its extents on the near plane, so those at the centre's distance shrink
  // in proportion.
  const double k = n / eyeDistance();
  return Mat4::frustum(-hw * k, hw * k, -hh * k, hh * k, n, f);
}

Mat4 Camera::modelviewMatrix() const { return Mat4::lookAt(eyes, center, up); }

Coord Camera::screenTo3DWorld(const Coord& s) const {
  const auto vp = getViewport();
  const double w = std::max(1, vp[2]), h = std::max(1, vp[3]);
  const double xn = 2.0 * (s[0] - vp[0]) / w - 1.0;
  // Screen y grows downwards but normalized y grows upwards, hence the flip here and in
  // worldTo2DScreen.
  const double yn = 1.0 - 2.0 * (s[1] - vp[1]) / h;
  const double zn = 2.0 * s[2] - 1.0;
  const Mat4 inv = transformMatrix().inverted();
  double out[4];
  inv.transform(xn, yn, zn, out);
  if (out[3] == 0) out[3] = 1;
  return Coord(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
}

Coord Camera::worldTo2DScreen(const Coord& p) const {
  const auto vp = getViewport();
  double out[4];
  transformMatrix().transform(p[0], p[1], p[2], out);
  if (out[3] == 0) out[3] = 1e-30;
  const double xn = out[0] / out[3], yn = out[1] / out[3], zn = out[2] / out[3];
  return Coord(vp[0] + (xn + 1.0) * 0.5 * vp[2], vp[1] + (1.0 - yn) * 0.5 * vp[3], (zn + 1.0) * 0.5);
}

// Leaves GL_MODELVIEW as the current matrix mode.
void Camera::initGl() const {
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(projectionMatrix().m.data());
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelviewMatrix().m.data());
}

}  // namespace orv
