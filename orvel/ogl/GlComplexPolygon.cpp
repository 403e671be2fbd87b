/*
 * Draws and picks a polygon of several rings whose fill triangles are computed in the background.
 * Setting the contours rebuilds the box and outline at once and starts a tessellation held in
 * pending; its result replaces triangles through the finish callback, draw or getTriangles. Until
 * then draw has only the outline to show. Each kind of vertex data has an uploaded flag, cleared
 * when the data changes, so draw refills a buffer only when needed. Picking works on the contours
 * themselves and needs no triangles.
 */
#include "orvel/ogl/GlComplexPolygon.h"

#include <algorithm>
#include <utility>

#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlTextureManager.h"
#include "orvel/ogl/PolygonTessellation.h"

namespace orv {

GlComplexPolygon::GlComplexPolygon(const std::vector<std::vector<Coord>>& rings, const Color& fill, const Color& line,
                                   int type, const std::string& texture)
    : fillColor(fill), outlineColor(line), edgesType(type), textureName(texture) {
  setPolygonSides(rings);
}

GlComplexPolygon::GlComplexPolygon(std::vector<std::vector<Coord>>&& rings, const Color& fill, const Color& line, int type,
                                   const std::string& texture)
    : fillColor(fill), outlineColor(line), edgesType(type), textureName(texture) {
  // The named parameter is an lvalue here, so without the move the copying overload would be
  // chosen.
  setPolygonSides(std::move(rings));
}

GlComplexPolygon::~GlComplexPolygon() {
  // The callback given to the tessellation captures this, so it must be cancelled before the
  // polygon goes away.
  if (pending) pending->cancel();
  releaseBuffers();
}

// Deleting buffers needs a current context. The ids are zeroed even when none can be had, so a
// later call does nothing.
void GlComplexPolygon::releaseBuffers() {
  if (!fillVbo && !outlineVbo) return;
  if (detail::makeSharedContextCurrent())
    if (QOpenGLFunctions* f = detail::glf()) {
      if (fillVbo) f->glDeleteBuffers(1, &fillVbo);
      if (outlineVbo) f->glDeleteBuffers(1, &outlineVbo);
    }
  fillVbo = outlineVbo = 0;
}

void GlComplexPolygon::setPolygonSides(const std::vector<std::vector<Coord>>& rings) {
  // The contours are still null when a constructor calls this, so the first set of rings is always
  // taken, even an empty one.
  if (contours && *contours == rings) return;
  takeSides(std::make_shared<const std::vector<std::vector<Coord>>>(rings));
}

void GlComplexPolygon::setPolygonSides(std::vector<std::vector<Coord>>&& rings) {
  if (contours && *contours == rings) return;
  takeSides(std::make_shared<const std::vector<std::vector<Coord>>>(std::move(rings)));
}

// Cancels the old run first, so that its result cannot land on the new contours. Clearing the
// triangles keeps the old fill from being drawn with the new outline.
void GlComplexPolygon::takeSides(std::shared_ptr<const std::vector<std::vector<Coord>>> rings) {
  if (pending) pending->cancel();
  pending.reset();
  contours = std::move(rings);
  boundingBox.clear();
  for (const auto& r : *contours)
    for (const Coord& p : r) boundingBox.expand(p);
  buildOutline();
  triangles.clear();
  fillUploaded = outlineUploaded = false;
  bool area = false;
  // With no ring of three points there is nothing to fill: pending stays null and the polygon
  // counts as tessellated.
  for (const auto& r : *contours) area = area || r.size() > 2;
  if (area) pending = detail::PolygonTessellation::start(contours, [this] { tessellationFinished(); });
}

// Writes separate point pairs for GL_LINES: a ring of four points gives four segments, or 24
// floats. The closing segment is added only from three points on, as with two it would repeat the
// single segment.
void GlComplexPolygon::buildOutline() {
  outline.clear();
  dots.clear();
  auto push = [](std::vector<float>& v, const Coord& p) { v.insert(v.end(), {p[0], p[1], p[2]}); };
  for (const auto& r : *contours) {
    if (r.size() == 1) push(dots, r[0]);
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
      push(outline, r[i]);
      push(outline, r[i + 1]);
    }
    if (r.size() > 2) {
      push(outline, r.back());
      push(outline, r.front());
    }
  }
}

// Resetting pending marks the triangles as current, and clearing the flag makes the next draw
// upload them.
void GlComplexPolygon::takeTessellation() {
  if (!pending) return;
  triangles = pending->take();
  pending->cancel();  // taken: nothing more to hear from it
  pending.reset();
  fillUploaded = false;
}

void GlComplexPolygon::tessellationFinished() {
  takeTessellation();
  requestRedraw();
}

bool GlComplexPolygon::isTessellated() const { return !pending || pending->isDone(); }

void GlComplexPolygon::waitForTessellations() { detail::PolygonTessellation::waitForAll(); }

std::size_t GlComplexPolygon::tessellationCount() { return detail::PolygonTessellation::runCount(); }

// Blocks through take while a tessellation is pending. The reference is to the member, so its
// contents change when new contours are set.
const std::vector<float>& GlComplexPolygon::getTriangles() {
  takeTessellation();
  return triangles;
}

void GlComplexPolygon::draw(float, Camera* camera) {
  // Without an event loop nothing hands the result over: look for it here too.
  if (pending && pending->isDone()) takeTessellation();
  QOpenGLFunctions* f = detail::glf();
  if (!f) return;
  if (!fillVbo) f->glGenBuffers(1, &fillVbo);
  if (!outlineVbo) f->glGenBuffers(1, &outlineVbo);
  if (!fillUploaded && !pending) {
    f->glBindBuffer(GL_ARRAY_BUFFER, fillVbo);
    f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(float)), triangles.data(), GL_STATIC_DRAW);
    fillUploaded = true;
  }
  // Uploaded without waiting for the tessellation, because the outline stands in for the fill
  // meanwhile.
  if (!outlineUploaded) {
    f->glBindBuffer(GL_ARRAY_BUFFER, outlineVbo);
    f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(outline.size() * sizeof(float)), outline.data(), GL_STATIC_DRAW);
    outlineUploaded = true;
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  if (filled && !pending && !triangles.empty() && fillColor.a > 0) {
    const bool textured = !textureName.empty() && GlTextureManager::getInst().activateTexture(textureName);
    if (textured) {
      // Planar mapping of the texture over the bounding box.
      const float w = boundingBox.width() > 0 ? boundingBox.width() : 1.f, h = boundingBox.height() > 0 ? boundingBox.height() : 1.f;
      // Gives s = (x - left) / w: with left 10 and width 20, x = 15 maps to 0.25. A flat box uses
      // 1 as its size to avoid dividing by zero.
      const GLfloat sPlane[4] = {1.f / w, 0, 0, -boundingBox[0][0] / w}, tPlane[4] = {0, 1.f / h, 0, -boundingBox[0][1] / h};
      glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
      glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
      glTexGenfv(GL_S, GL_OBJECT_PLANE, sPlane);
      glTexGenfv(GL_T, GL_OBJECT_PLANE, tPlane);
      glEnable(GL_TEXTURE_GEN_S);
      glEnable(GL_TEXTURE_GEN_T);
    }
    glColor4ub(fillColor.r, fillColor.g, fillColor.b, fillColor.a);
    if (camera && camera->is3D()) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Pushes the fill slightly back in depth, so that the outline lying in the same plane is not
      // hidden by it.
      glPolygonOffset(1.f, 1.f);
    }
    f->glBindBuffer(GL_ARRAY_BUFFER, fillVbo);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(triangles.size() / 3));
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (textured) {
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      GlTextureManager::getInst().deactivateTexture();
    }
  }
  // While the fill is not ready its rings stand for it.
  const bool lines = outlined && outlineColor.a > 0;
  const bool standIn = !lines && pending && filled && fillColor.a > 0;
  if (lines || standIn) {
    const Color& c = lines ? outlineColor : fillColor;
    glColor4ub(c.r, c.g, c.b, c.a);
    glLineWidth(outlineSize);
    if (!outline.empty()) {
      f->glBindBuffer(GL_ARRAY_BUFFER, outlineVbo);
      glVertexPointer(3, GL_FLOAT, 0, nullptr);
      glDrawArrays(GL_LINES, 0, GLsizei(outline.size() / 3));
    }
    // The dots are read from client memory; with a buffer still bound, their pointer would be
    // taken as an offset into it.
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!dots.empty()) {
      glVertexPointer(3, GL_FLOAT, 0, dots.data());
      glDrawArrays(GL_POINTS, 0, GLsizei(dots.size() / 3));
    }
    glLineWidth(1.f);
  }
  f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDisableClientState(GL_VERTEX_ARRAY);
}

// Tests the box first, then the projected rings. The depth returned is that of the nearest ring
// point, not of the spot hit, and is at most 1.
bool GlComplexPolygon::pick(float x, float y, const Camera& camera, float& depth) {
  if (!boundingBox.isValid() || !filled) return false;
  float boxDepth;
  if (!GlSimpleEntity::pick(x, y, camera, boxDepth)) return false;
  // Even-odd over every ring in screen space: holes are not part of the area.
  const Mat4 m = camera.transformMatrix();
  const auto vp = camera.getViewport();
  bool inside = false;
  float nearest = 1.f;
  std::vector<std::pair<float, float>> ring;
  for (const auto& r : *contours) {
    if (r.size() < 3) continue;
    ring.clear();
    for (const Coord& p : r) {
      double o[4];
      m.transform(p[0], p[1], p[2], o);
      // A point at or behind the eye plane has no usable projection, so the whole polygon counts
      // as missed.
      if (o[3] <= 1e-12) return false;
      // Flips y, since the projected value grows upwards while the picked y counts from the top.
      ring.emplace_back(float(vp[0] + (o[0] / o[3] + 1) * 0.5 * vp[2]), float(vp[1] + (1 - o[1] / o[3]) * 0.5 * vp[3]));
      nearest = std::min(nearest, float((o[2] / o[3] + 1) * 0.5));
    }
    // Here j trails i and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const auto& a = ring[i];
      const auto& b = ring[j];
      // Counts edges crossed by a ray going right from the point. For an edge from (10, 0) to (20,
      // 10) and y = 5 the crossing is at 15, so x = 12 toggles and x = 18 does not. The strict
      // comparison on both ends counts a shared vertex consistently and skips horizontal edges,
      // which would divide by zero.
      if ((a.second > y) != (b.second > y) && x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
        inside = !inside;
    }
  }
  depth = nearest;
  return inside;
}

}  // namespace orv
