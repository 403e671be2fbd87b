/*
 * Walks a layer's entities in drawing order and pairs each one it keeps with the diagonal its
 * bounding box covers on screen. The compute method clears both lists and hands the top entities
 * to collect, which recurses through composites and measures boxes with computeLOD. Sizes double
 * as a visibility test, since a negative one means off screen.
 */
#include "orvel/ogl/GlCPULODCalculator.h"

#include <algorithm>
#include <cmath>

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"

namespace orv {

// Projects the eight corners and measures the rectangle around them, so a turned box may count
// larger than it looks. The value 1e9 stands for "cannot be measured, keep it".
float GlCPULODCalculator::computeLOD(const BoundingBox& box, const Camera& camera) {
  if (!box.isValid()) return 1e9f;
  const auto vp = camera.getViewport();
  const Mat4 m = camera.transformMatrix();
  Coord corners[8];
  box.getCompleteBB(corners);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const Coord& c : corners) {
    double o[4];
    m.transform(c[0], c[1], c[2], o);
    // A corner behind the eye: the box surrounds the eye or crosses the eye plane.
    if (o[3] <= 1e-12) return 1e9f;
    // The perspective divide gives -1 to 1, mapped to pixels: 0 on an 800 wide viewport becomes
    // 400. The viewport's origin is left out here and in the off-screen test below.
    const double x = (o[0] / o[3] + 1.0) * 0.5 * vp[2], y = (o[1] / o[3] + 1.0) * 0.5 * vp[3];
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  if (maxX < 0 || maxY < 0 || minX > vp[2] || minY > vp[3]) return -1.f;
  return static_cast<float>(std::hypot(maxX - minX, maxY - minY));
}

float GlCPULODCalculator::computeElementLOD(const Coord& p, float size, const Camera& camera) {
  const Coord h(size / 2, size / 2, size / 2);
  return computeLOD(BoundingBox(p - h, p + h), camera);
}

void GlCPULODCalculator::collect(GlSimpleEntity* e, const Camera& camera, std::vector<EntityLOD>& simple,
                                 std::vector<EntityLOD>& graphs) {
  if (!e->isVisible()) return;
  if (auto* g = dynamic_cast<GlGraphComposite*>(e)) {
    const float lod = computeLOD(g->getBoundingBox(), camera);
    if (lod >= 0) graphs.push_back({g, lod});
    return;
  }
  if (auto* c = dynamic_cast<GlComposite*>(e)) {
    // A composite is dropped only when off screen, never for being small; the minimum size applies
    // to its simple children.
    if (computeLOD(c->getBoundingBox(), camera) < 0) return;
    for (GlSimpleEntity* child : c->getDrawOrder()) collect(child, camera, simple, graphs);
    return;
  }
  const float lod = computeLOD(e->getBoundingBox(), camera);
  if (lod >= minimumSize) simple.push_back({e, lod});
}

void GlCPULODCalculator::compute(GlLayer* layer, std::vector<EntityLOD>& simple, std::vector<EntityLOD>& graphs) {
  simple.clear();
  graphs.clear();
  if (!layer || !layer->isVisible() || !layer->getCamera()) return;
  for (GlSimpleEntity* e : layer->getComposite()->getDrawOrder()) collect(e, *layer->getCamera(), simple, graphs);
}

}  // namespace orv
