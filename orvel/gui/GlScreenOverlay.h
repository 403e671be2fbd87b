#pragma once
// What an interactor draws over a GL widget while the user works: rubber bands, frames, handles,
// lines being drawn. Shapes are given in widget pixels (origin top-left, y down) and drawn over
// everything, whatever the cameras.
//
// An overlay lives in the scene, in a layer of its own kept last in the layer list, under a key
// chosen by its interactor; it is deleted with the scene, so interactors look it up by key each
// time (show/find) instead of keeping it. An updater, when set, rebuilds the shapes at each draw
// (shapes that follow the camera or the graph); it must not outlive what it refers to, so
// whoever sets it removes the overlay (hide) when it goes.

#include <QPointF>
#include <QRectF>
#include <functional>
#include <string>
#include <vector>

#include "orvel/core/Color.h"
#include "orvel/ogl/GlSimpleEntity.h"

namespace orv {

class GlMainWidget;

class GlScreenOverlay : public GlSimpleEntity {
 public:
  // The name of the layer that holds the overlays.
  static const std::string layerName;

  // The overlay of that key on the widget's scene, created (empty) when missing.
  static GlScreenOverlay* show(GlMainWidget* widget, const std::string& key);
  // The overlay of that key, or null.
  static GlScreenOverlay* find(GlMainWidget* widget, const std::string& key);
  // Deletes the overlay of that key, and the overlay layer once it is empty.
  static void hide(GlMainWidget* widget, const std::string& key);

  struct Shape {
    enum Kind { Rectangle, Polyline, Square, Circle } kind;
    std::vector<QPointF> points;  // Rectangle: two corners; Polyline: its points; Square, Circle: the centre
    float size = 0;               // Square: half side, Circle: radius, in pixels
    Color fill{0, 0, 0, 0}, outline{0, 0, 0, 255};
    float lineWidth = 1;
    bool dashed = false;
  };

  void clear() { shapes.clear(); }
  void addRectangle(const QRectF& r, const Color& fill, const Color& outline, bool dashed = false);
  void addPolyline(const std::vector<QPointF>& points, const Color& color, float width = 1, bool dashed = false);
  void addSquare(const QPointF& centre, float halfSide, const Color& fill, const Color& outline);
  void addCircle(const QPointF& centre, float radius, const Color& fill, const Color& outline);
  const std::vector<Shape>& getShapes() const { return shapes; }

  // Called at each draw, before drawing, to rebuild the shapes.
  void setUpdater(std::function<void(GlScreenOverlay&)> f) { updater = std::move(f); }
  // Runs the updater now (it also runs at each draw).
  void update() {
    if (updater) updater(*this);
  }

  void draw(float lod, Camera* camera) override;
  // Never picked: an overlay is no part of the picture the user points at.
  bool pick(float, float, const Camera&, float&) override { return false; }

 private:
  std::vector<Shape> shapes;
  std::function<void(GlScreenOverlay&)> updater;
};

}  // namespace orv
