#pragma once
// Level of detail on the CPU: which entities of a layer are on screen, and how big they look.

#include <vector>

#include "orvel/ogl/BoundingBox.h"

namespace orv {

class Camera;
class GlGraphComposite;
class GlLayer;
class GlScene;
class GlSimpleEntity;

struct EntityLOD {
  GlSimpleEntity* entity;
  float lod;  // on-screen diagonal of the bounding box, in pixels
};

class GlCPULODCalculator {
 public:
  GlCPULODCalculator() = default;
  virtual ~GlCPULODCalculator() = default;

  GlScene* getScene() const { return scene; }
  void setScene(GlScene* s) { scene = s; }

  // Entities smaller than this many pixels on screen are skipped (default 0.5).
  void setMinimumSize(float pixels) { minimumSize = pixels; }
  float getMinimumSize() const { return minimumSize; }

  // The visible entities of the layer worth drawing, composites flattened, in drawing order;
  // graph composites go to graphs, every other entity to simple.
  virtual void compute(GlLayer* layer, std::vector<EntityLOD>& simple, std::vector<EntityLOD>& graphs);

  // On-screen size in pixels of a box seen by the camera; -1 when it is off screen. An invalid
  // box counts as always visible (entities that keep no box).
  static float computeLOD(const BoundingBox& box, const Camera& camera);
  // On-screen size of an element of the given world size centred at p; -1 off screen.
  static float computeElementLOD(const Coord& p, float size, const Camera& camera);

 private:
  void collect(GlSimpleEntity* e, const Camera& camera, std::vector<EntityLOD>& simple, std::vector<EntityLOD>& graphs);
  GlScene* scene = nullptr;
  float minimumSize = 0.5f;
};

}  // namespace orv
