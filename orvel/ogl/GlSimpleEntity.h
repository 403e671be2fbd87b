#pragma once
// Something a layer draws: visibility, a bounding box, the composites that hold it.
//
// Destroying an entity removes it from every composite that holds it.

#include <vector>

#include "orvel/ogl/BoundingBox.h"

namespace orv {

class Camera;
class GlComposite;

class GlSimpleEntity {
 public:
  GlSimpleEntity() = default;
  GlSimpleEntity(const GlSimpleEntity&) = delete;
  GlSimpleEntity& operator=(const GlSimpleEntity&) = delete;
  virtual ~GlSimpleEntity();

  // Draws with the camera's matrices already loaded; lod is the on-screen size in pixels.
  virtual void draw(float lod, Camera* camera) = 0;

  virtual void setVisible(bool v) { visible = v; }
  bool isVisible() const { return visible; }
  // In world units; invalid when the entity has nothing to draw.
  virtual BoundingBox getBoundingBox() { return boundingBox; }

  // Whether the entity covers the widget pixel (x, y); depth receives the screen depth of what
  // is hit (smaller is nearer). By default: the projected bounding box contains the point.
  virtual bool pick(float x, float y, const Camera& camera, float& depth);
  // Whether the entity is opaque and hides what lies behind it from picking.
  virtual bool occludes() const { return false; }

  // The composites holding the entity, in the order it was added to them.
  const std::vector<GlComposite*>& getParents() const { return parents; }

 protected:
  // Asks the scenes holding the entity (through its composites and their layers) for a redraw,
  // for an entity whose picture changed outside any drawing.
  void requestRedraw();

  BoundingBox boundingBox;
  bool visible = true;

 private:
  friend class GlComposite;
  void addParent(GlComposite* c);
  void removeParent(GlComposite* c);
  std::vector<GlComposite*> parents;
};

}  // namespace orv
