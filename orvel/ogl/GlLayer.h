#pragma once
// A named stratum of a scene: a camera (owned) and a root composite of entities (owned).

#include <string>

#include "orvel/ogl/GlComposite.h"

namespace orv {

class Camera;
class GlScene;

class GlLayer {
 public:
  // The layer starts with a 3-D camera on no scene; a scene that takes the layer sets it.
  explicit GlLayer(const std::string& name);
  GlLayer(const GlLayer&) = delete;
  GlLayer& operator=(const GlLayer&) = delete;
  // Deletes the composite with its entities and the camera.
  ~GlLayer();

  const std::string& getName() const { return name; }
  GlScene* getScene() const { return scene; }
  void setScene(GlScene* s);

  Camera* getCamera() const { return camera; }
  // Takes ownership of the camera (the previous one is deleted) and puts it on the layer's scene.
  // A null camera is ignored.
  void setCamera(Camera* c);

  bool isVisible() const { return visible; }
  void setVisible(bool v) { visible = v; }

  void addGlEntity(GlSimpleEntity* entity, const std::string& key) { composite.addGlEntity(entity, key); }
  void deleteGlEntity(const std::string& key) { composite.deleteGlEntity(key); }
  void deleteGlEntity(GlSimpleEntity* entity) { composite.deleteGlEntity(entity); }
  GlSimpleEntity* findGlEntity(const std::string& key) const { return composite.findGlEntity(key); }
  GlComposite* getComposite() { return &composite; }
  const std::map<std::string, GlSimpleEntity*>& getGlEntities() const { return composite.getGlEntities(); }

 private:
  friend class GlComposite;
  void entityAdded(GlSimpleEntity* e);
  void entityRemoved(GlSimpleEntity* e);

  std::string name;
  GlScene* scene = nullptr;
  Camera* camera;
  bool visible = true;
  GlComposite composite;
};

}  // namespace orv
