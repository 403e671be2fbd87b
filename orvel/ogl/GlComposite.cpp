#include "orvel/ogl/GlComposite.h"

#include <algorithm>

#include "orvel/ogl/GlLayer.h"

namespace orv {

GlComposite::GlComposite(bool del) : deleteComponents(del) {}

GlComposite::~GlComposite() { reset(deleteComponents); }

void GlComposite::addGlEntity(GlSimpleEntity* entity, const std::string& key) {
  if (!entity || entity == this) return;
  auto it = byName.find(key);
  if (it != byName.end()) {
    if (it->second == entity) return;
    GlSimpleEntity* old = it->second;
    removeEntry(old);
    if (deleteComponents) delete old;
  }
  const std::string previous = findKey(entity);
  if (!previous.empty() || std::find(ordered.begin(), ordered.end(), entity) != ordered.end()) removeEntry(entity);
  byName[key] = entity;
  ordered.push_back(entity);
  entity->addParent(this);
  if (layer) layer->entityAdded(entity);
}

void GlComposite::removeEntry(GlSimpleEntity* e) {
  for (auto it = byName.begin(); it != byName.end();) {
    if (it->second == e)
      it = byName.erase(it);
    else
      ++it;
  }
  ordered.erase(std::remove(ordered.begin(), ordered.end(), e), ordered.end());
  e->removeParent(this);
  if (layer) layer->entityRemoved(e);
}

void GlComposite::entityDestroyed(GlSimpleEntity* e) {
  for (auto it = byName.begin(); it != byName.end();) {
    if (it->second == e)
      it = byName.erase(it);
    else
      ++it;
  }
  ordered.erase(std::remove(ordered.begin(), ordered.end(), e), ordered.end());
  if (layer) layer->entityRemoved(e);
}

void GlComposite::deleteGlEntity(const std::string& key) {
  auto it = byName.find(key);
  if (it == byName.end()) return;
  GlSimpleEntity* e = it->second;
  removeEntry(e);
  if (deleteComponents) delete e;
}

void GlComposite::deleteGlEntity(GlSimpleEntity* entity) {
  if (!entity || std::find(ordered.begin(), ordered.end(), entity) == ordered.end()) return;
  removeEntry(entity);
  if (deleteComponents) delete entity;
}

void GlComposite::reset(bool deleteElements) {
  const auto all = ordered;
  for (GlSimpleEntity* e : all) {
    removeEntry(e);
    if (deleteElements) delete e;
  }
}

std::string GlComposite::findKey(GlSimpleEntity* entity) const {
  for (const auto& kv : byName)
    if (kv.second == entity) return kv.first;
  return std::string();
}

GlSimpleEntity* GlComposite::findGlEntity(const std::string& key) const {
  auto it = byName.find(key);
  return it == byName.end() ? nullptr : it->second;
}

BoundingBox GlComposite::getBoundingBox() {
  BoundingBox box;
  for (GlSimpleEntity* e : ordered)
    if (e->isVisible()) box.expand(e->getBoundingBox());
  return box;
}

void GlComposite::draw(float lod, Camera* camera) {
  for (GlSimpleEntity* e : ordered)
    if (e->isVisible()) e->draw(lod, camera);
}

}  // namespace orv
