/*
 * Keeps a set of entities reachable by name, by pointer and in drawing order. byName, keyOf and
 * ordered hold the same entities, so an addition or removal touches all three, and the layer, if
 * there is one, is told. Single removals go through entityDestroyed(), while reset() empties
 * everything in one pass. An owned entity is detached before it is deleted.
 */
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
  // An entity has one name here: adding it as "b" when it is already "a" drops "a" and moves it to
  // the end of the drawing order.
  if (keyOf.count(entity)) removeEntry(entity);
  byName[key] = entity;
  keyOf[entity] = key;
  ordered.push_back(entity);
  entity->addParent(this);
  if (layer) layer->entityAdded(entity);
}

void GlComposite::removeEntry(GlSimpleEntity* e) {
  entityDestroyed(e);
  e->removeParent(this);
}

void GlComposite::entityDestroyed(GlSimpleEntity* e) {
  auto k = keyOf.find(e);
  // Past this test the entity is also in ordered, so the std::find() below cannot return end().
  if (k == keyOf.end()) return;
  byName.erase(k->second);
  keyOf.erase(k);
  ordered.erase(std::find(ordered.begin(), ordered.end(), e));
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
  if (!entity || !keyOf.count(entity)) return;
  removeEntry(entity);
  if (deleteComponents) delete entity;
}

void GlComposite::reset(bool deleteElements) {
  // All at once, so that emptying a large composite stays linear.
  const auto all = std::move(ordered);
  // A moved-from vector is only promised to be valid, not empty.
  ordered.clear();
  byName.clear();
  keyOf.clear();
  for (GlSimpleEntity* e : all) {
    e->removeParent(this);
    if (layer) layer->entityRemoved(e);
    if (deleteElements) delete e;
  }
}

std::string GlComposite::findKey(GlSimpleEntity* entity) const {
  auto k = keyOf.find(entity);
  return k == keyOf.end() ? std::string() : k->second;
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
