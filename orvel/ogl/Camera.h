#pragma once
// A viewpoint on a scene: where the eye is, what it looks at, how far it zooms.
//
// The visible region: at the distance of the centre from the eyes, the smaller dimension of the
// viewport spans 2 * sceneRadius / zoomFactor world units (the larger one spans more, by the
// viewport's aspect ratio). A 3-D camera uses a perspective projection and depth testing, a
// 2-D camera an orthographic projection drawn in painter's order. The world direction `up`
// points up on the screen (world +y up and +x right for the usual top-down view of a plane:
// eyes on +z, up (0, 1, 0)).
//
// Screen positions are widget pixels: origin at the top-left corner of the scene's viewport,
// y growing downwards; a screen z is a depth in [0, 1] (0 on the near plane, 1 on the far plane).

#include <array>

#include "orvel/core/Vector.h"
#include "orvel/ogl/BoundingBox.h"
#include "orvel/ogl/Mat4.h"

namespace orv {

class GlScene;

class Camera {
 public:
  // A camera on scene (which gives it its viewport; it may be null) with centre (0, 0, 0),
  // eyes (0, 0, 10), up (0, 1, 0), zoom factor 1 and scene radius 10.
  explicit Camera(GlScene* scene = nullptr, bool d3 = true);
  Camera(const Camera& other) = default;
  virtual ~Camera() = default;
  // Copies the viewpoint (centre, eyes, up, zoom, radius, box, 3-D flag); the scene stays.
  Camera& operator=(const Camera& other);

  GlScene* getScene() const { return scene; }
  void setScene(GlScene* s) { scene = s; }
  bool is3D() const { return d3; }
  void set3D(bool b) { d3 = b; }

  const Coord& getCenter() const { return center; }
  const Coord& getEyes() const { return eyes; }
  const Coord& getUp() const { return up; }
  double getZoomFactor() const { return zoomFactor; }
  double getSceneRadius() const { return sceneRadius; }
  const BoundingBox& getBoundingBox() const { return sceneBoundingBox; }
  void setCenter(const Coord& c) { center = c; }
  void setEyes(const Coord& e) { eyes = e; }
  void setUp(const Coord& u) { up = u; }
  // Zoom factors of 0 or below, and non-finite ones, are ignored.
  void setZoomFactor(double z);
  void setSceneRadius(double radius, const BoundingBox& box = BoundingBox());
  void setBoundingBox(const BoundingBox& box) { sceneBoundingBox = box; }

  // Moves centre and eyes together.
  void move(const Coord& offset);

  // The viewport of the scene (x, y, width, height in widget pixels); (0, 0, 1, 1) without scene.
  std::array<int, 4> getViewport() const;
  Mat4 projectionMatrix() const;
  Mat4 modelviewMatrix() const;
  Mat4 transformMatrix() const { return projectionMatrix() * modelviewMatrix(); }

  // Half the extent, in world units at the centre's distance, of the viewport's width and height.
  void visibleHalfExtents(double& halfWidth, double& halfHeight) const;
  // Pixels per world unit at the distance of the centre.
  double pixelsPerUnit() const;
  double eyeDistance() const;
  // The value of sceneRadius / zoomFactor with which the whole box, centred, just fits in the
  // viewport: the box's larger extent relative to the viewport's aspect ratio fills it.
  double radiusToShow(const BoundingBox& box) const;

  Coord screenTo3DWorld(const Coord& screen) const;
  Coord worldTo2DScreen(const Coord& world) const;

  // Loads the projection and model-view matrices into the fixed-function pipeline.
  void initGl() const;

  friend bool operator==(const Camera& a, const Camera& b);
  friend bool operator!=(const Camera& a, const Camera& b) { return !(a == b); }

 private:
  void nearFar(double& n, double& f) const;

  GlScene* scene;
  bool d3;
  Coord center, eyes, up;
  double zoomFactor;
  double sceneRadius;
  BoundingBox sceneBoundingBox;
};

}  // namespace orv
