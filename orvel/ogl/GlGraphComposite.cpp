#include "orvel/ogl/GlGraphComposite.h"

#include <QOpenGLShaderProgram>

#include <algorithm>
#include <cmath>

#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlLabelAtlas.h"
#include "orvel/ogl/GlVertexArrayManager.h"
#include "orvel/ogl/SelectedEntity.h"

#ifndef GL_POINT_SPRITE
#define GL_POINT_SPRITE 0x8861
#endif
#ifndef GL_VERTEX_PROGRAM_POINT_SIZE
#define GL_VERTEX_PROGRAM_POINT_SIZE 0x8642
#endif

namespace orv {

namespace {

// Node glyphs are point sprites shaped in the fragment shader; glyphs too big for a point are
// drawn as quads through the same shader.
const char* nodeVertexShader = R"(
#version 120
attribute vec3 aPos;
attribute vec2 aSize;
attribute vec4 aColor;
attribute vec4 aBorder;
attribute vec2 aMisc;
attribute vec2 aCorner;
uniform float uScale;
uniform float uPerspective;
uniform float uMaxPoint;
uniform float uQuad;
varying vec4 vColor;
varying vec4 vBorder;
varying vec2 vExtent;
varying vec2 vCoord;
varying float vShape;
varying float vBorderPx;
varying float vPx;
void main() {
  vec4 eye = gl_ModelViewMatrix * vec4(aPos, 1.0);
  float m = max(aSize.x, aSize.y);
  float scale = uPerspective > 0.5 ? uScale / max(-eye.z, 1e-6) : uScale;
  float px = m * scale;
  vColor = aColor;
  vBorder = aBorder;
  vShape = aMisc.x;
  vBorderPx = aMisc.y;
  vPx = max(px, 1.0);
  vExtent = m > 0.0 ? aSize / m : vec2(1.0);
  vCoord = aCorner;
  if (uQuad > 0.5) {
    eye.xy += aCorner * 0.5 * aSize;
    gl_Position = gl_ProjectionMatrix * eye;
    gl_PointSize = 1.0;
  } else {
    gl_Position = (m <= 0.0 || px > uMaxPoint) ? vec4(2.0, 2.0, 2.0, 1.0) : gl_ProjectionMatrix * eye;
    gl_PointSize = vPx;
  }
}
)";

const char* nodeFragmentShader = R"(
#version 120
uniform float uQuad;
varying vec4 vColor;
varying vec4 vBorder;
varying vec2 vExtent;
varying vec2 vCoord;
varying float vShape;
varying float vBorderPx;
varying float vPx;
void main() {
  vec2 q = uQuad > 0.5 ? vCoord : (vec2(gl_PointCoord.x, 1.0 - gl_PointCoord.y) * 2.0 - 1.0) / vExtent;
  int shape = int(vShape + 0.5);
  float sd;
  if (shape == 1 || shape == 5) sd = max(abs(q.x), abs(q.y)) - 1.0;
  else if (shape == 2) sd = max(-q.y - 1.0, (2.0 * abs(q.x) + q.y - 1.0) / 2.2360679);
  else if (shape == 3) sd = (abs(q.x) + abs(q.y) - 1.0) * 0.70710678;
  else sd = length(q) - 1.0;
  float hpx = 0.5 * vPx * min(vExtent.x, vExtent.y);
  float dpx = sd * max(hpx, 0.5);
  float alpha = clamp(0.5 - dpx, 0.0, 1.0);
  if (alpha <= 0.0) discard;
  vec4 c = vColor;
  if (shape == 4) {
    vec3 n = vec3(q, sqrt(max(0.0, 1.0 - dot(q, q))));
    vec3 l = normalize(vec3(-0.4, 0.5, 0.8));
    float diffuse = max(dot(n, l), 0.0);
    float spec = pow(max(dot(n, normalize(l + vec3(0.0, 0.0, 1.0))), 0.0), 24.0);
    c.rgb = min(c.rgb * (0.3 + 0.7 * diffuse) + vec3(0.35 * spec), vec3(1.0));
  } else if (shape == 5) {
    float bx = 1.0 - abs(q.x), by = 1.0 - abs(q.y);
    float f = 0.9;
    if (min(bx, by) < 0.22) f = by < bx ? (q.y > 0.0 ? 1.2 : 0.55) : (q.x < 0.0 ? 1.05 : 0.7);
    c.rgb = min(c.rgb * f, vec3(1.0));
  }
  if (shape != 4 && vBorderPx > 0.0 && hpx > 2.0 * vBorderPx + 1.0) {
    float inner = clamp(-dpx - vBorderPx + 0.5, 0.0, 1.0);
    c = mix(vBorder, c, inner);
  }
  gl_FragColor = vec4(c.rgb, c.a * alpha);
}
)";

// Glyphs of at most a few pixels show as dots of their colour: a lean program for overviews.
const char* dotVertexShader = R"(
#version 120
attribute vec3 aPos;
attribute vec2 aSize;
attribute vec4 aColor;
uniform float uScale;
varying vec4 vColor;
void main() {
  float m = max(aSize.x, aSize.y);
  vColor = aColor;
  gl_Position = m <= 0.0 ? vec4(2.0, 2.0, 2.0, 1.0) : gl_ModelViewProjectionMatrix * vec4(aPos, 1.0);
  gl_PointSize = max(m * uScale, 1.0);
}
)";

const char* dotFragmentShader = R"(
#version 120
varying vec4 vColor;
void main() { gl_FragColor = vColor; }
)";

struct NodeProgram {
  QOpenGLShaderProgram* program = nullptr;
  int scale, perspective, maxPoint, quad;
  bool failed = false;
};

NodeProgram makeProgram(const char* vertex, const char* fragment) {
  NodeProgram p;
  auto* prog = new QOpenGLShaderProgram();
  prog->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex);
  prog->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
  // Attribute 0 aliases the fixed-function vertex: it must be the position.
  prog->bindAttributeLocation("aPos", 0);
  prog->bindAttributeLocation("aSize", 1);
  prog->bindAttributeLocation("aColor", 2);
  prog->bindAttributeLocation("aBorder", 3);
  prog->bindAttributeLocation("aMisc", 4);
  prog->bindAttributeLocation("aCorner", 5);
  if (!prog->link()) {
    qWarning("node shader: %s", qPrintable(prog->log()));
    delete prog;
    p.failed = true;
    return p;
  }
  p.program = prog;
  p.scale = prog->uniformLocation("uScale");
  p.perspective = prog->uniformLocation("uPerspective");
  p.maxPoint = prog->uniformLocation("uMaxPoint");
  p.quad = prog->uniformLocation("uQuad");
  return p;
}

NodeProgram& nodeProgram() {
  static NodeProgram p = makeProgram(nodeVertexShader, nodeFragmentShader);
  return p;
}

NodeProgram& dotProgram() {
  static NodeProgram p = makeProgram(dotVertexShader, dotFragmentShader);
  return p;
}

float maxPointSize() {
  static float size = 0;
  if (size == 0) {
    GLfloat range[2] = {1, 64};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    size = std::max(1.f, range[1]);
  }
  return size;
}

struct QuadVertex {
  NodeVertex v;
  float cx, cy;
};

void nodeAttributes(QOpenGLFunctions* f, const char* base, int stride, bool corner) {
  f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(NodeVertex, x));
  f->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(NodeVertex, w));
  f->glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(NodeVertex, color));
  f->glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(NodeVertex, border));
  f->glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(NodeVertex, shape));
  for (int i = 0; i < 5; ++i) f->glEnableVertexAttribArray(GLuint(i));
  if (corner) {
    f->glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(QuadVertex, cx));
    f->glEnableVertexAttribArray(5);
  } else {
    f->glDisableVertexAttribArray(5);
    f->glVertexAttrib2f(5, 0.f, 0.f);
  }
}

}  // namespace

GlGraphComposite::GlGraphComposite(Graph* graph) : GlComposite(true), inputData(graph), picker(inputData.getGlVertexArrayManager()) {}

GlGraphComposite::~GlGraphComposite() = default;

BoundingBox GlGraphComposite::getBoundingBox() {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  m->update();
  BoundingBox box = m->getBoundingBox();
  box.expand(GlComposite::getBoundingBox());
  return box;
}

void GlGraphComposite::draw(float lod, Camera* camera) {
  GlComposite::draw(lod, camera);
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  m->update();
  if (!camera || !m->upload()) return;
  if (parameters.isDisplayEdges()) drawEdges();
  if (parameters.isDisplayNodes()) drawNodes(*camera);
  if (parameters.isViewNodeLabel()) drawLabels(*camera);
}

void GlGraphComposite::drawEdges() {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const GLsizei count = GLsizei(m->edgeVertices().size());
  if (count == 0) return;
  QOpenGLFunctions* f = detail::glf();
  f->glBindBuffer(GL_ARRAY_BUFFER, m->edgeBuffer());
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, x)));
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, color)));
  glLineWidth(1.f);
  glDrawArrays(GL_LINES, 0, count);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  f->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlGraphComposite::drawNodes(const Camera& camera) {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const auto& nodes = m->nodeVertices();
  if (nodes.empty()) return;
  QOpenGLFunctions* f = detail::glf();
  const bool perspective = camera.is3D();
  const float scale = float(camera.pixelsPerUnit() * (perspective ? camera.eyeDistance() : 1.0));
  const float maxPoint = maxPointSize();
  if (!perspective && m->maxNodeSize() * scale <= 3.f) {
    NodeProgram& dots = dotProgram();
    if (!dots.program) return;
    dots.program->bind();
    dots.program->setUniformValue(dots.scale, scale);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    f->glBindBuffer(GL_ARRAY_BUFFER, m->nodeBuffer());
    f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(NodeVertex), reinterpret_cast<void*>(offsetof(NodeVertex, x)));
    f->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(NodeVertex), reinterpret_cast<void*>(offsetof(NodeVertex, w)));
    f->glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(NodeVertex), reinterpret_cast<void*>(offsetof(NodeVertex, color)));
    for (GLuint i = 0; i < 3; ++i) f->glEnableVertexAttribArray(i);
    glDrawArrays(GL_POINTS, 0, GLsizei(nodes.size()));
    for (GLuint i = 0; i < 3; ++i) f->glDisableVertexAttribArray(i);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    dots.program->release();
    return;
  }
  NodeProgram& np = nodeProgram();
  if (!np.program) return;
  np.program->bind();
  np.program->setUniformValue(np.scale, scale);
  np.program->setUniformValue(np.perspective, perspective ? 1.f : 0.f);
  np.program->setUniformValue(np.maxPoint, maxPoint);
  np.program->setUniformValue(np.quad, 0.f);
  glEnable(GL_POINT_SPRITE);
  glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
  f->glBindBuffer(GL_ARRAY_BUFFER, m->nodeBuffer());
  nodeAttributes(f, nullptr, sizeof(NodeVertex), false);
  glDrawArrays(GL_POINTS, 0, GLsizei(nodes.size()));
  f->glBindBuffer(GL_ARRAY_BUFFER, 0);

  // Glyphs bigger than the largest point: quads, for those on screen only.
  const float nearest = perspective ? float(std::max(1e-6, camera.eyeDistance() - camera.getSceneRadius() * 2)) : 1.f;
  if (m->maxNodeSize() * scale / nearest > maxPoint) {
    const Mat4 mv = camera.modelviewMatrix();
    const Mat4 all = camera.transformMatrix();
    const auto vp = camera.getViewport();
    std::vector<QuadVertex> quads;
    Graph* g = getGraph();
    for (unsigned i = 0; i < nodes.size(); ++i) {
      const NodeVertex& v = nodes[i];
      const float size = std::max(v.w, v.h);
      if (size <= 0 || !g || !g->isElement(node(i))) continue;
      double e[4], c[4];
      mv.transform(v.x, v.y, v.z, e);
      const double px = size * (perspective ? scale / std::max(-e[2], 1e-6) : scale);
      if (px <= maxPoint) continue;
      all.transform(v.x, v.y, v.z, c);
      if (c[3] <= 0) continue;
      const double sx = (c[0] / c[3] + 1) * 0.5 * vp[2], sy = (c[1] / c[3] + 1) * 0.5 * vp[3];
      if (sx + px < 0 || sy + px < 0 || sx - px > vp[2] || sy - px > vp[3]) continue;
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto& k : corners) quads.push_back({v, k[0], k[1]});
    }
    if (!quads.empty()) {
      np.program->setUniformValue(np.quad, 1.f);
      nodeAttributes(f, reinterpret_cast<const char*>(quads.data()), sizeof(QuadVertex), true);
      glDrawArrays(GL_QUADS, 0, GLsizei(quads.size()));
    }
  }
  for (GLuint i = 0; i < 6; ++i) f->glDisableVertexAttribArray(i);
  glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
  glDisable(GL_POINT_SPRITE);
  np.program->release();
}

void GlGraphComposite::drawLabels(const Camera& camera) {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  StringProperty* labels = inputData.getElementLabel();
  Graph* g = getGraph();
  if (!labels || !g) return;
  const auto& ids = m->labelledNodes();
  if (ids.empty()) return;
  ColorProperty* colors = inputData.getElementLabelColor();
  GlLabelAtlas& atlas = GlLabelAtlas::getInst();
  const Mat4 all = camera.transformMatrix();
  const auto vp = camera.getViewport();
  const auto& nodes = m->nodeVertices();
  atlas.begin();
  int drawn = 0;
  for (unsigned id : ids) {
    if (drawn >= parameters.getMaxLabels()) break;
    if (id >= nodes.size() || !g->isElement(node(id))) continue;
    const NodeVertex& v = nodes[id];
    double c[4];
    all.transform(v.x, v.y, v.z, c);
    if (c[3] <= 0) continue;
    const float sx = float((c[0] / c[3] + 1) * 0.5 * vp[2]), sy = float((1 - c[1] / c[3]) * 0.5 * vp[3]);
    if (sx < -200 || sy < -20 || sx > vp[2] + 200 || sy > vp[3] + 20) continue;
    const Color col = colors ? colors->getNodeValue(node(id)) : Color(0, 0, 0);
    atlas.addText(labels->getNodeValue(node(id)), sx, sy, col);
    ++drawn;
  }
  atlas.end(vp[2], vp[3]);
}

bool GlGraphComposite::pickNodesEdges(float x, float y, const Camera& camera, float maxDepth, SelectedEntity& selected) {
  if (!isVisible() || !getGraph()) return false;
  return picker.pick(x, y, camera, maxDepth, getGraph(), selected);
}

}  // namespace orv
