#pragma once
// A named group of entities, drawn in the order they were added.
//
// getGlEntities() lists the entities by name (byte-wise order). A composite built with
// deleteComponents set owns its entities: it deletes them when it is destroyed or reset, and
// when deleteGlEntity takes one out. An entity added under a name already in use replaces the
// entity of that name.

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvel/ogl/GlSimpleEntity.h"

namespace orv {

class GlLayer;

class GlComposite : public GlSimpleEntity {
 public:
  explicit GlComposite(bool deleteComponents = true);
  ~GlComposite() override;

  void addGlEntity(GlSimpleEntity* entity, const std::string& key);
  // Takes the entity out of the composite; it is deleted when the composite owns its entities.
  void deleteGlEntity(const std::string& key);
  void deleteGlEntity(GlSimpleEntity* entity);
  // Empties the composite, deleting the entities when deleteElements is true.
  void reset(bool deleteElements);

  // The name of the entity in this composite; empty when it is not here.
  std::string findKey(GlSimpleEntity* entity) const;
  GlSimpleEntity* findGlEntity(const std::string& key) const;
  const std::map<std::string, GlSimpleEntity*>& getGlEntities() const { return byName; }
  // The entities in drawing order (the order they were added).
  const std::vector<GlSimpleEntity*>& getDrawOrder() const { return ordered; }
  bool isDeleteComponents() const { return deleteComponents; }
  void setDeleteComponents(bool d) { deleteComponents = d; }

  // The box of the visible entities.
  BoundingBox getBoundingBox() override;
  void draw(float lod, Camera* camera) override;

  // The layer whose root this composite is, or null.
  GlLayer* getLayer() const { return layer; }

 private:
  friend class GlSimpleEntity;
  friend class GlLayer;
  void entityDestroyed(GlSimpleEntity* e);  // e is being destroyed: forget it
  void removeEntry(GlSimpleEntity* e);

  std::map<std::string, GlSimpleEntity*> byName;
  std::unordered_map<GlSimpleEntity*, std::string> keyOf;  // so that lookups by entity stay cheap
  std::vector<GlSimpleEntity*> ordered;
  bool deleteComponents;
  GlLayer* layer = nullptr;
};

}  // namespace orv
