/*
 * Links an entity to the composites that hold it, passes redraw requests up through them, and
 * supplies a default hit test on the projected bounding box.
 */
#include "orvel/ogl/GlSimpleEntity.h"

#include <algorithm>
#include <limits>

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlScene.h"

namespace orv {

GlSimpleEntity::~GlSimpleEntity() {
  // Works on a copy, with the member already emptied, so a composite answering through
  // removeParent cannot disturb the loop.
  const auto holders = parents;
  parents.clear();
  for (GlComposite* c : holders) c->entityDestroyed(this);
}

void GlSimpleEntity::addParent(GlComposite* c) {
  if (std::find(parents.begin(), parents.end(), c) == parents.end()) parents.push_back(c);
}

void GlSimpleEntity::requestRedraw() {
  for (GlComposite* c : parents) {
    if (GlLayer* layer = c->getLayer()) {
      if (GlScene* scene = layer->getScene()) scene->requestRedraw();
    } else {
      // Without a layer of its own, the composite passes the request on to its own parents.
      c->requestRedraw();
    }
  }
}

void GlSimpleEntity::removeParent(GlComposite* c) { parents.erase(std::remove(parents.begin(), parents.end(), c), parents.end()); }

bool GlSimpleEntity::pick(float x, float y, const Camera& camera, float& depth) {
  const BoundingBox box = getBoundingBox();
  if (!box.isValid()) return false;
  Coord corners[8];
  box.getCompleteBB(corners);
  // The rectangle starts inside out, so the first corner sets all four limits.
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  depth = 1.f;
  for (const Coord& c : corners) {
    const Coord s = camera.worldTo2DScreen(c);
    minX = std::min(minX, s[0]);
    maxX = std::max(maxX, s[0]);
    minY = std::min(minY, s[1]);
    maxY = std::max(maxY, s[1]);
    depth = std::min(depth, s[2]);
  }
  return x >= minX && x <= maxX && y >= minY && y <= maxY;
}

}  // namespace orv
