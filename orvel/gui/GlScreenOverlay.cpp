/*
 * Keeps named overlays in one scene layer and paints their shapes with immediate-mode OpenGL in
 * widget pixels. show() finds or makes the layer and the overlay, the add methods append to its
 * shape list, and draw() runs the updater, turns each shape into points and paints the fill before
 * the outline. Shapes stay listed until clear() is called, so an updater that rebuilds them has to
 * clear first.
 */
#include "orvel/gui/GlScreenOverlay.h"

#include <QtMath>

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

const std::string GlScreenOverlay::layerName = "interactorOverlay";

GlScreenOverlay* GlScreenOverlay::show(GlMainWidget* widget, const std::string& key) {
  if (!widget) return nullptr;
  GlScene* scene = widget->getScene();
  GlLayer* layer = scene->getLayer(layerName);
  if (!layer) {
    layer = scene->createLayer(layerName);
    // A 2-D camera: no depth test, the overlay is painted over what is already drawn.
    layer->setCamera(new Camera(scene, false));
  } else if (scene->getLayersList().back().second != layer) {
    // Layers added since would cover the overlay: put it back on top.
    scene->removeLayer(layer, false);
    scene->addExistingLayer(layer);
  }
  // A repeated call with one key gives back the same overlay with its shapes and updater still in
  // place; a caller that wants a fresh drawing clears it.
  if (auto* existing = dynamic_cast<GlScreenOverlay*>(layer->findGlEntity(key))) return existing;
  auto* overlay = new GlScreenOverlay;
  layer->addGlEntity(overlay, key);
  return overlay;
}

GlScreenOverlay* GlScreenOverlay::find(GlMainWidget* widget, const std::string& key) {
  if (!widget) return nullptr;
  GlLayer* layer = widget->getScene()->getLayer(layerName);
  return layer ? dynamic_cast<GlScreenOverlay*>(layer->findGlEntity(key)) : nullptr;
}

void GlScreenOverlay::hide(GlMainWidget* widget, const std::string& key) {
  if (!widget) return;
  GlScene* scene = widget->getScene();
  GlLayer* layer = scene->getLayer(layerName);
  if (!layer) return;
  if (layer->findGlEntity(key)) layer->deleteGlEntity(key);
  if (layer->getGlEntities().empty()) scene->removeLayer(layer, true);
}

void GlScreenOverlay::addRectangle(const QRectF& r, const Color& fill, const Color& outline, bool dashed) {
  // The corners are kept as given, even for a drag up or to the left; outlineOf() puts them in
  // order.
  Shape s{Shape::Rectangle, {r.topLeft(), r.bottomRight()}};
  s.fill = fill;
  s.outline = outline;
  s.dashed = dashed;
  shapes.push_back(s);
}

void GlScreenOverlay::addPolyline(const std::vector<QPointF>& points, const Color& color, float width, bool dashed) {
  Shape s{Shape::Polyline, points};
  s.outline = color;
  s.lineWidth = width;
  s.dashed = dashed;
  shapes.push_back(s);
}

void GlScreenOverlay::addSquare(const QPointF& centre, float halfSide, const Color& fill, const Color& outline) {
  Shape s{Shape::Square, {centre}};
  s.size = halfSide;
  s.fill = fill;
  s.outline = outline;
  shapes.push_back(s);
}

void GlScreenOverlay::addCircle(const QPointF& centre, float radius, const Color& fill, const Color& outline) {
  Shape s{Shape::Circle, {centre}};
  s.size = radius;
  s.fill = fill;
  s.outline = outline;
  shapes.push_back(s);
}

namespace {

void setColor(const Color& c) { glColor4ub(c.r, c.g, c.b, c.a); }

void vertex(const QPointF& p) { glVertex2d(p.x(), p.y()); }

std::vector<QPointF> outlineOf(const GlScreenOverlay::Shape& s) {
  // A polyline may have no points, and front() on an empty vector is undefined.
  const QPointF c = s.points.empty() ? QPointF() : s.points.front();
  switch (s.kind) {
    case GlScreenOverlay::Shape::Rectangle: {
      // Corners (50, 40) and (10, 20) give a negative width and height; normalized() turns them
      // into the rectangle from (10, 20) to (50, 40).
      const QRectF r = QRectF(s.points[0], s.points[1]).normalized();
      return {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    }
    case GlScreenOverlay::Shape::Square:
      return {c + QPointF(-s.size, -s.size), c + QPointF(s.size, -s.size), c + QPointF(s.size, s.size),
              c + QPointF(-s.size, s.size)};
    case GlScreenOverlay::Shape::Circle: {
      std::vector<QPointF> ring;
      const int n = 24;
      for (int i = 0; i < n; ++i) {
        // The points are 15 degrees apart. With a radius of 10, i = 6 gives the point 10 pixels
        // below the centre, as y grows down. The first point is not repeated, because GL_LINE_LOOP
        // closes the ring.
        const double a = 2 * M_PI * i / n;
        ring.push_back(c + QPointF(std::cos(a) * s.size, std::sin(a) * s.size));
      }
      return ring;
    }
    case GlScreenOverlay::Shape::Polyline:
      return s.points;
  }
  return {};
}

}  // namespace

void GlScreenOverlay::draw(float, Camera* camera) {
  // Runs before the test for no shapes, so that an updater can fill an empty overlay.
  update();
  if (shapes.empty() || !camera) return;
  const auto vp = camera->getViewport();
  // Both matrices are pushed here and popped at the end, so the scene's transforms come back
  // unchanged. The projection's bottom is larger than its top: in an 800 by 600 viewport at the
  // origin, y = 0 is the top edge and y = 600 the bottom one.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Widget pixels: the pixel centres sit on half units, so that one-pixel lines are crisp.
  glOrtho(vp[0], vp[0] + vp[2], vp[1] + vp[3], vp[1], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslated(0.5, 0.5, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  for (const Shape& s : shapes) {
    const std::vector<QPointF> ring = outlineOf(s);
    if (ring.empty()) continue;
    // GL_POLYGON needs a convex outline, which the three closed kinds have; a polyline is open and
    // gets no fill.
    if (s.kind != Shape::Polyline && s.fill.a > 0) {
      setColor(s.fill);
      glBegin(GL_POLYGON);
      for (const QPointF& p : ring) vertex(p);
      glEnd();
    }
    if (s.outline.a == 0) continue;
    setColor(s.outline);
    glLineWidth(s.lineWidth);
    if (s.dashed) {
      glEnable(GL_LINE_STIPPLE);
      glLineStipple(1, 0x0F0F);
    }
    glBegin(s.kind == Shape::Polyline ? GL_LINE_STRIP : GL_LINE_LOOP);
    for (const QPointF& p : ring) vertex(p);
    glEnd();
    if (s.dashed) glDisable(GL_LINE_STIPPLE);
  }
  // Line width is GL state that outlasts this call, so a wide polyline must not leave it changed.
  glLineWidth(1);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

}  // namespace orv
