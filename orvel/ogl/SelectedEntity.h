#pragma once
// What a pick found under the pointer: a node, an edge or a simple entity of a layer.

#include "orvel/core/Elements.h"

namespace orv {

class Graph;
class GlSimpleEntity;

class SelectedEntity {
 public:
  enum SelectedEntityType { UNKNOWN_SELECTED = 0, NODE_SELECTED, EDGE_SELECTED, SIMPLE_ENTITY_SELECTED };

  SelectedEntity() = default;
  SelectedEntity(Graph* g, unsigned id, SelectedEntityType t) : graph(g), elementId(id), type(t) {}
  explicit SelectedEntity(GlSimpleEntity* e) : entity(e), type(e ? SIMPLE_ENTITY_SELECTED : UNKNOWN_SELECTED) {}

  SelectedEntityType getEntityType() const { return type; }
  // The node or edge id (UINT_MAX for a simple entity).
  unsigned getComplexEntityId() const { return elementId; }
  Graph* getComplexEntityGraph() const { return graph; }
  node getNode() const { return type == NODE_SELECTED ? node(elementId) : node(); }
  edge getEdge() const { return type == EDGE_SELECTED ? edge(elementId) : edge(); }
  // The entity for a simple entity, null otherwise.
  GlSimpleEntity* getSimpleEntity() const { return entity; }

 private:
  Graph* graph = nullptr;
  unsigned elementId = UINT_MAX;
  GlSimpleEntity* entity = nullptr;
  SelectedEntityType type = UNKNOWN_SELECTED;
};

}  // namespace orv
