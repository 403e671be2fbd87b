#include "orvel/ogl/GlLayer.h"

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

GlLayer::GlLayer(const std::string& n) : name(n), camera(new Camera(nullptr, true)), composite(true) {
  composite.layer = this;
}

GlLayer::~GlLayer() {
  // Entities leave one by one and the scene hears of each; then the camera goes.
  composite.reset(true);
  composite.layer = nullptr;
  delete camera;
}

void GlLayer::setScene(GlScene* s) {
  scene = s;
  camera->setScene(s);
}

void GlLayer::setCamera(Camera* c) {
  if (!c || c == camera) return;
  delete camera;
  camera = c;
  camera->setScene(scene);
}

void GlLayer::entityAdded(GlSimpleEntity* e) {
  if (scene) scene->entityAdded(this, e);
}

void GlLayer::entityRemoved(GlSimpleEntity* e) {
  if (scene) scene->entityRemoved(this, e);
}

}  // namespace orv
