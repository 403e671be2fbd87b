/*
 * Keeps an ordered list of named layers, each with its own camera and tree of entities, and draws,
 * picks, centres and zooms by walking that list. In a frame, the calculator sorts a layer's
 * entities into simple ones and graphs with their level of detail, and each then draws itself with
 * the layer's camera. Picking reads the same trees without GL, from the top layer down. The scene
 * owns its layers and calculator, and tracks the current graph through entityAdded() and
 * entityRemoved(). Drawing needs a current GL context; with no GL functions available it draws
 * nothing.
 */
#include "orvel/ogl/GlScene.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlCPULODCalculator.h"
#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"

namespace orv {

// Takes ownership of the calculator given, or makes a default one, so the pointer is never null
// afterwards.
GlScene::GlScene(GlCPULODCalculator* calc) : calculator(calc ? calc : new GlCPULODCalculator()) {
  calculator->setScene(this);
}

GlScene::~GlScene() {
  // Layers are detached and deleted while the calculator still exists.
  clearLayersList();
  delete calculator;
}

GlLayer* GlScene::createLayer(const std::string& name) {
  // Asking twice for a name returns the same layer rather than a second one.
  if (GlLayer* existing = getLayer(name)) return existing;
  auto* layer = new GlLayer(name);
  addExistingLayer(layer);
  return layer;
}

GlLayer* GlScene::getLayer(const std::string& name) const {
  // Compares the name stored when the layer was added; if two layers share it, the first added is
  // found.
  for (const auto& l : layers)
    if (l.first == name) return l.second;
  return nullptr;
}

void GlScene::addExistingLayer(GlLayer* layer) {
  if (!layer) return;
  // A layer held twice would be drawn twice and deleted twice by clearLayersList().
  for (const auto& l : layers)
    if (l.second == layer) return;
  layers.emplace_back(layer->getName(), layer);
  layer->setScene(this);
  // Entities put in the layer before it joined are announced now, so that a graph among them
  // becomes the scene's graph.
  for (GlSimpleEntity* e : layer->getComposite()->getDrawOrder()) entityAdded(layer, e);
}

void GlScene::removeLayer(GlLayer* layer, bool deleteLayer) {
  auto it = std::find_if(layers.begin(), layers.end(), [layer](const auto& l) { return l.second == layer; });
  if (it == layers.end()) return;
  // Taken off the list and detached before any deletion, so the scene never holds a dead layer.
  // With deleteLayer false, the caller owns the layer from here on.
  layers.erase(it);
  if (graphLayer == layer) {
    graphLayer = nullptr;
    graphComposite = nullptr;
  }
  layer->setScene(nullptr);
  if (deleteLayer) delete layer;
}

void GlScene::clearLayersList() {
  while (!layers.empty()) removeLayer(layers.back().second, true);
}

void GlScene::setViewport(int x, int y, int width, int height) {
  // A size of 0 by 0 becomes 1 by 1, so that dividing by the width or height stays possible.
  viewport = {x, y, std::max(1, width), std::max(1, height)};
}

void GlScene::setCalculator(GlCPULODCalculator* calc) {
  // Setting the current calculator again must stop here, or the next line would delete the one to
  // be kept.
  if (!calc || calc == calculator) return;
  delete calculator;
  calculator = calc;
  calculator->setScene(this);
}

Camera* GlScene::getGraphCamera() const { return graphLayer ? graphLayer->getCamera() : nullptr; }

void GlScene::entityAdded(GlLayer* layer, GlSimpleEntity* e) {
  if (auto* g = dynamic_cast<GlGraphComposite*>(e)) {
    // The last graph added wins: it replaces an earlier one as the scene's graph.
    graphComposite = g;
    graphLayer = layer;
  }
}

void GlScene::entityRemoved(GlLayer*, GlSimpleEntity* e) {
  // e may be half destroyed here: compare addresses only.
  if (static_cast<void*>(e) == static_cast<void*>(static_cast<GlSimpleEntity*>(graphComposite))) {
    graphComposite = nullptr;
    graphLayer = nullptr;
  }
}

// Hidden layers do not count here, although centerScene() does move their cameras.
BoundingBox GlScene::getBoundingBox() const {
  BoundingBox box;
  for (const auto& l : layers)
    if (l.second->isVisible()) box.expand(l.second->getComposite()->getBoundingBox());
  return box;
}

// Places the camera so that the layer's box fits, keeping the direction it looks from. For a box
// from (0, 0, 0) to (6, 8, 0) the centre is (3, 4, 0) and the radius half the diagonal, 5; the
// eyes then stand 10 away in 2-D and 15 in 3-D. An invalid box leaves the camera as it was.
void GlScene::centerLayer(GlLayer* layer) {
  const BoundingBox box = layer->getComposite()->getBoundingBox();
  if (!box.isValid()) return;
  Camera* cam = layer->getCamera();
  const Coord c = box.center();
  double radius = (box[1] - box[0]).norm() / 2.0;
  // A box reduced to one point has radius 0, which would put the eyes on the centre; the negated
  // test catches NaN too.
  if (!(radius > 0)) radius = 1.0;
  Coord dir = cam->getEyes() - cam->getCenter();
  // Eyes lying on the centre give no direction to normalize, so the z axis is used.
  if (!(dir.norm() > 0)) dir = Coord(0.f, 0.f, 1.f);
  dir = dir.normalized();
  cam->setSceneRadius(radius, box);
  cam->setCenter(c);
  if (cam->is3D()) {
    cam->setEyes(c + dir * static_cast<float>(3.0 * radius));
    cam->setZoomFactor(1.0);
  } else {
    cam->setEyes(c + dir * static_cast<float>(2.0 * radius));
    // If showing the box takes a radius of 10 where the scene radius is 5, the zoom becomes 0.5.
    cam->setZoomFactor(radius / cam->radiusToShow(box));
  }
}

void GlScene::centerScene() {
  for (const auto& l : layers) centerLayer(l.second);
}

void GlScene::zoomXY(int step, int x, int y) {
  if (step == 0) return;
  // Each step multiplies the zoom by 1.1: 2 steps give 1.21, and -1 gives about 0.91.
  const double f = std::pow(1.1, step);
  for (const auto& l : layers) {
    if (!l.second->isVisible()) continue;
    Camera* cam = l.second->getCamera();
    // The pixel is unprojected at the depth of the camera's centre, so that the point found lies
    // level with it.
    const float depth = cam->worldTo2DScreen(cam->getCenter())[2];
    const Coord p = cam->screenTo3DWorld(Coord(float(x), float(y), depth));
    // Keeps the point under the pixel in place. With f = 1.1 and a point 11 units from the centre,
    // the centre moves 1 unit towards it; the 10 left, magnified 1.1 times, look like the 11
    // before.
    const Coord offset = (p - cam->getCenter()) * static_cast<float>(1.0 - 1.0 / f);
    cam->move(offset);
    cam->setZoomFactor(cam->getZoomFactor() * f);
  }
}

namespace {

QString coordText(const Coord& c) {
  // Nine significant digits bring any float back exactly; doubles are written below with 17.
  return QString("%1 %2 %3").arg(double(c[0]), 0, 'g', 9).arg(double(c[1]), 0, 'g', 9).arg(double(c[2]), 0, 'g', 9);
}

// Succeeds only with exactly count finite numbers; repeated spaces are ignored. On failure, out
// may already be partly filled.
bool parseFloats(const QStringRef& text, int count, float* out) {
  const auto parts = text.toString().split(' ', Qt::SkipEmptyParts);
  if (parts.size() != count) return false;
  for (int i = 0; i < count; ++i) {
    bool ok = false;
    out[i] = parts[i].toFloat(&ok);
    // toFloat() accepts "nan" and "inf", hence the separate test.
    if (!ok || !std::isfinite(out[i])) return false;
  }
  return true;
}

bool parseCoord(const QXmlStreamAttributes& a, const char* name, Coord& c) {
  if (!a.hasAttribute(name)) return false;
  return parseFloats(a.value(name), 3, c.v.data());
}

bool parseDouble(const QXmlStreamAttributes& a, const char* name, double& d) {
  bool ok = false;
  // A missing attribute reads as empty text, which does not convert, so it fails like a malformed
  // one.
  d = a.value(name).toDouble(&ok);
  return ok && std::isfinite(d);
}

}  // namespace

std::string GlScene::getXMLOnlyForCameras() const {
  QString out;
  QXmlStreamWriter w(&out);
  w.writeStartElement("cameras");
  for (const auto& l : layers) {
    const Camera* c = l.second->getCamera();
    w.writeStartElement("layer");
    w.writeAttribute("name", QString::fromStdString(l.first));
    w.writeStartElement("camera");
    w.writeAttribute("d3", c->is3D() ? "1" : "0");
    w.writeAttribute("center", coordText(c->getCenter()));
    w.writeAttribute("eyes", coordText(c->getEyes()));
    w.writeAttribute("up", coordText(c->getUp()));
    w.writeAttribute("zoomFactor", QString::number(c->getZoomFactor(), 'g', 17));
    w.writeAttribute("sceneRadius", QString::number(c->getSceneRadius(), 'g', 17));
    const BoundingBox& b = c->getBoundingBox();
    // The six numbers are separated by single spaces, as parseFloats() expects. An invalid box is
    // left out, and setWithXML() accepts its absence.
    if (b.isValid()) w.writeAttribute("boundingBox", coordText(b[0]) + " " + coordText(b[1]));
    w.writeEndElement();
    w.writeEndElement();
  }
  w.writeEndElement();
  return out.toStdString();
}

bool GlScene::setWithXML(const std::string& text, Graph*) {
  // Everything is read first and applied only when the whole text is sound.
  std::vector<std::pair<GlLayer*, Camera>> parsed;
  QXmlStreamReader r(QString::fromStdString(text));
  if (!r.readNextStartElement() || r.name() != QLatin1String("cameras")) return false;
  while (r.readNextStartElement()) {
    if (r.name() != QLatin1String("layer")) return false;
    // Null for a name the scene does not have: its camera is still checked in full, then dropped.
    GlLayer* layer = getLayer(r.attributes().value("name").toString().toStdString());
    bool sawCamera = false;
    while (r.readNextStartElement()) {
      // Each layer must have exactly one camera; a second is refused here and a missing one after
      // the loop.
      if (r.name() != QLatin1String("camera") || sawCamera) return false;
      sawCamera = true;
      const QXmlStreamAttributes a = r.attributes();
      Camera c(nullptr, a.value("d3") == QLatin1String("1"));
      Coord center, eyes, up;
      double zoom = 0, radius = 0;
      if (!parseCoord(a, "center", center) || !parseCoord(a, "eyes", eyes) || !parseCoord(a, "up", up) ||
          !parseDouble(a, "zoomFactor", zoom) || !parseDouble(a, "sceneRadius", radius) || zoom <= 0 || radius <= 0)
        return false;
      BoundingBox box;
      if (a.hasAttribute("boundingBox")) {
        float v[6];
        if (!parseFloats(a.value("boundingBox"), 6, v)) return false;
        box = BoundingBox(Coord(v[0], v[1], v[2]), Coord(v[3], v[4], v[5]));
      }
      c.setCenter(center);
      c.setEyes(eyes);
      c.setUp(up);
      c.setZoomFactor(zoom);
      c.setSceneRadius(radius, box);
      if (layer) parsed.emplace_back(layer, c);
      // Moves past the camera's end tag, so that the next read looks for a sibling in the layer.
      r.skipCurrentElement();
    }
    if (!sawCamera) return false;
  }
  while (!r.atEnd()) r.readNext();
  // The element loops stop on malformed text as they do on a closing tag; this test tells the two
  // apart, and reading to the end also catches errors after the root.
  if (r.hasError()) return false;
  // If a layer is named twice, the later camera wins.
  for (auto& p : parsed) *p.first->getCamera() = p.second;
  return true;
}

void GlScene::draw() {
  // A scene too large for the memory left (a vector of elements that cannot grow) must not end
  // the program: the frame is given up and the next one tries again.
  try {
    drawLayers();
  } catch (const std::bad_alloc& e) {
    skipFrame(e);
  } catch (const std::length_error& e) {
    skipFrame(e);
  }
}

// Puts back the GL state that drawLayers() could not reset because an exception left it midway.
// Painting code that catches such an exception outside draw() calls it too.
void GlScene::skipFrame(const std::exception& e) {
  // Whatever the entity that failed had bound or enabled must not leak into the next frame.
  if (QOpenGLFunctions* f = detail::glf()) {
    f->glUseProgram(0);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY}) glDisableClientState(array);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  // One warning per scene, or a scene that stays too large would log one every frame.
  if (warnedOutOfMemory) return;
  warnedOutOfMemory = true;
  qWarning("Not enough memory to draw the scene (%s): the frame is skipped and the next one tries again.", e.what());
}

void GlScene::drawLayers() {
  QOpenGLFunctions* f = detail::glf();
  if (!f) return;
  const auto vp = getViewport();
  // The position comes from the GL origin, set by whoever draws into part of a larger surface; the
  // viewport gives only the size.
  glViewport(glOrigin[0], glOrigin[1], vp[2], vp[3]);
  glScissor(glOrigin[0], glOrigin[1], vp[2], vp[3]);
  // glClear() ignores the viewport but obeys the scissor: without it, clearing would wipe
  // everything around the scene.
  glEnable(GL_SCISSOR_TEST);
  if (clearBufferAtDraw) {
    glClearColor(backgroundColor.r / 255.f, backgroundColor.g / 255.f, backgroundColor.b / 255.f,
                 backgroundColor.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_BLEND);
  // Alpha has its own factors so that it adds up as coverage: a half-opaque shape over a
  // transparent background leaves 0.5, where the colour factors would leave 0.25.
  f->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Among equal depths the later fragment wins, so coplanar entities follow their draw order.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  std::vector<EntityLOD> simple, graphs;
  bool first = true;
  for (const auto& l : layers) {
    GlLayer* layer = l.second;
    if (!layer->isVisible()) continue;
    // Forgetting the depths of the layers below makes each layer cover them, however near their
    // entities are.
    if (!first) glClear(GL_DEPTH_BUFFER_BIT);
    first = false;
    Camera* cam = layer->getCamera();
    if (cam->is3D())
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    cam->initGl();
    calculator->compute(layer, simple, graphs);
    // Simple entities come before graphs, so in a 2-D layer, without a depth test, graphs lie over
    // them.
    for (const EntityLOD& e : simple) e.entity->draw(e.lod, cam);
    for (const EntityLOD& g : graphs) g.entity->draw(g.lod, cam);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
}

namespace {

// A hit with its sort keys: the layer's place in the list, then depth, then draw rank within the
// layer.
struct Candidate {
  GlSimpleEntity* entity;
  float depth;
  int order;
  int layerIndex;
};

// Lists the visible leaves under e in draw order; a hidden composite hides its whole subtree.
// Graphs are tested before composites so that they stay whole, since picking treats them apart.
void flatten(GlSimpleEntity* e, std::vector<GlSimpleEntity*>& out) {
  if (!e->isVisible()) return;
  if (dynamic_cast<GlGraphComposite*>(e)) {
    out.push_back(e);
    return;
  }
  if (auto* c = dynamic_cast<GlComposite*>(e)) {
    for (GlSimpleEntity* child : c->getDrawOrder()) flatten(child, out);
    return;
  }
  out.push_back(e);
}

}  // namespace

bool GlScene::pickNodesEdges(int x, int y, SelectedEntity& selected, GlLayer* only) {
  // Later layers are drawn above earlier ones: look at them first.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    GlLayer* layer = it->second;
    if ((only && layer != only) || !layer->isVisible()) continue;
    const Camera& cam = *layer->getCamera();
    std::vector<GlSimpleEntity*> all;
    for (GlSimpleEntity* e : layer->getComposite()->getDrawOrder()) flatten(e, all);
    // Opaque entities in front hide graph elements behind them (the globe hides its far side).
    float occluder = 2.f;
    if (cam.is3D())
      for (GlSimpleEntity* e : all) {
        float d;
        if (!dynamic_cast<GlGraphComposite*>(e) && e->occludes() && e->pick(x, y, cam, d)) occluder = std::min(occluder, d);
      }
    // Backwards through the draw order, so the graph drawn last, on top, is asked first, and the
    // first hit ends the search.
    for (auto g = all.rbegin(); g != all.rend(); ++g)
      if (auto* graph = dynamic_cast<GlGraphComposite*>(*g))
        if (graph->pickNodesEdges(float(x), float(y), cam, occluder, selected)) return true;
  }
  selected = SelectedEntity();
  return false;
}

bool GlScene::pickGlEntities(int x, int y, std::vector<SelectedEntity>& picked, GlLayer* only) {
  picked.clear();
  std::vector<Candidate> found;
  int layerIndex = 0;
  for (const auto& l : layers) {
    // Counted before the filter, so the index is the layer's place in the whole list.
    ++layerIndex;
    GlLayer* layer = l.second;
    if ((only && layer != only) || !layer->isVisible()) continue;
    const Camera& cam = *layer->getCamera();
    std::vector<GlSimpleEntity*> all;
    for (GlSimpleEntity* e : layer->getComposite()->getDrawOrder()) flatten(e, all);
    int order = 0;
    for (GlSimpleEntity* e : all) {
      ++order;
      if (dynamic_cast<GlGraphComposite*>(e)) continue;
      float depth = 1.f;
      // A 2-D hit gets depth 0, whatever pick() found, so that draw order alone decides within its
      // layer.
      if (e->pick(float(x), float(y), cam, depth)) found.push_back({e, cam.is3D() ? depth : 0.f, order, layerIndex});
    }
  }
  // Front-most first: upper layers, then nearer (3-D) or later drawn (2-D).
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.layerIndex != b.layerIndex) return a.layerIndex > b.layerIndex;
    if (a.depth != b.depth) return a.depth < b.depth;
    // Of two overlapping 2-D polygons with ranks 3 and 5, the one with 5 was drawn over the other
    // and comes first.
    return a.order > b.order;
  });
  for (const Candidate& c : found) picked.emplace_back(c.entity);
  return !picked.empty();
}

}  // namespace orv
