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
#include "orvel/ogl/GlNodePrograms.h"
#include "orvel/ogl/GlVertexArrayManager.h"
#include "orvel/ogl/SelectedEntity.h"

#ifndef GL_SAMPLE_BUFFERS
#define GL_SAMPLE_BUFFERS 0x80A8
#endif
#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif
#ifndef GL_POINT_SPRITE
#define GL_POINT_SPRITE 0x8861
#endif
#ifndef GL_VERTEX_PROGRAM_POINT_SIZE
#define GL_VERTEX_PROGRAM_POINT_SIZE 0x8642
#endif

namespace orv {

namespace {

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

// Points the first `count` node attributes at the records from `base` (a buffer offset or a
// client pointer); the corner attribute (5) only exists in quad records.
void nodeAttributes(QOpenGLFunctions* f, const char* base, int stride, int count) {
  f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(NodeVertex, x));
  f->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(NodeVertex, w));
  f->glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(NodeVertex, color));
  if (count > 3) {
    f->glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(NodeVertex, border));
    f->glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(NodeVertex, shape));
  }
  if (count > 5) f->glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(QuadVertex, cx));
  for (int i = 0; i < count; ++i) f->glEnableVertexAttribArray(GLuint(i));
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
  // Labels go between the edges and the nodes: a label never hides a node.
  if (parameters.isDisplayEdges()) drawEdges();
  if (parameters.isViewNodeLabel()) drawLabels(*camera);
  if (parameters.isDisplayNodes()) drawNodes(*camera);
}

void GlGraphComposite::drawEdges() {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const GLsizei count = GLsizei(m->edgeVertices().size());
  if (count == 0 || parameters.getEdgeOpacity() <= 0) return;
  QOpenGLFunctions* f = detail::glf();
  f->glBindBuffer(GL_ARRAY_BUFFER, m->edgeBuffer());
  glLineWidth(parameters.getEdgeWidth());
  // Into a multisampled picture (an antialiased one), lines are smoothed by their coverage: the
  // software rasteriser does not multisample lines.
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  const bool smooth = sampleBuffers > 0;
  if (smooth) {
    glDisable(GL_MULTISAMPLE);
    glEnable(GL_LINE_SMOOTH);
  }
  if (const GlNodeProgram* lines = GlNodePrograms::edges()) {
    lines->program->bind();
    lines->program->setUniformValue(lines->opacity, parameters.getEdgeOpacity());
    f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, x)));
    f->glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, color)));
    f->glEnableVertexAttribArray(0);
    f->glEnableVertexAttribArray(2);
    glDrawArrays(GL_LINES, 0, count);
    f->glDisableVertexAttribArray(2);
    f->glDisableVertexAttribArray(0);
    lines->program->release();
  } else {
    // Without the program the lines keep their own colours, opaque or not.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, x)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, color)));
    glDrawArrays(GL_LINES, 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }
  if (smooth) {
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_MULTISAMPLE);
  }
  glLineWidth(1.f);
  f->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlGraphComposite::drawNodes(const Camera& camera) {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const auto& nodes = m->nodeVertices();
  if (nodes.empty()) return;
  QOpenGLFunctions* f = detail::glf();
  const bool perspective = camera.is3D();
  // Pixels of a node of size 1: the camera's for sizes on the map, the parameter's for sizes on
  // screen; a quad spans its size times their ratio in world units.
  const float scale = nodePixelScale(camera);
  const float quadScale = parameters.getNodePixelsPerUnit() > 0 ? float(parameters.getNodePixelsPerUnit() / camera.pixelsPerUnit()) : 1.f;
  const float maxPoint = maxPointSize();
  if (!perspective && m->maxNodeSize() * scale <= 3.f) {
    const GlNodeProgram* dots = GlNodePrograms::dots();
    if (!dots) return;
    dots->program->bind();
    dots->program->setUniformValue(dots->scale, scale);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    f->glBindBuffer(GL_ARRAY_BUFFER, m->nodeBuffer());
    nodeAttributes(f, nullptr, sizeof(NodeVertex), 3);
    glDrawArrays(GL_POINTS, 0, GLsizei(nodes.size()));
    for (GLuint i = 0; i < 3; ++i) f->glDisableVertexAttribArray(i);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    dots->program->release();
    return;
  }
  // The largest glyph in pixels, at the nearest a node can be in perspective.
  const float nearest = perspective ? float(std::max(1e-6, camera.eyeDistance() - camera.getSceneRadius() * 2)) : 1.f;
  const float largest = m->maxNodeSize() * scale / nearest;
  // A border shows on a glyph whose half smaller side exceeds twice the border and a pixel.
  const float border = m->thinnestBorder();
  const bool borders = border > 0 && largest / 2 > 2 * border + 1;
  const unsigned glyphs = m->glyphsInUse();
  auto useProgram = [&](const GlNodeProgram* p) {
    p->program->bind();
    p->program->setUniformValue(p->scale, scale);
    p->program->setUniformValue(p->perspective, perspective ? 1.f : 0.f);
    p->program->setUniformValue(p->maxPoint, maxPoint);
    p->program->setUniformValue(p->quadScale, quadScale);
  };
  // Glyph ids and border widths come from the vertices only when the program reads them.
  const bool oneGlyph = (glyphs & (glyphs - 1)) == 0;
  const int attributes = borders || !oneGlyph ? 5 : 3;
  if (const GlNodeProgram* points = GlNodePrograms::glyphs(glyphs, borders, false)) {
    useProgram(points);
    glEnable(GL_POINT_SPRITE);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    f->glBindBuffer(GL_ARRAY_BUFFER, m->nodeBuffer());
    nodeAttributes(f, nullptr, sizeof(NodeVertex), attributes);
    glDrawArrays(GL_POINTS, 0, GLsizei(nodes.size()));
    for (GLuint i = 0; i < GLuint(attributes); ++i) f->glDisableVertexAttribArray(i);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
    glDisable(GL_POINT_SPRITE);
    points->program->release();
  }

  // Glyphs bigger than the largest point: quads, for those on screen only.
  if (largest <= maxPoint) return;
  const GlNodeProgram* quadProgram = GlNodePrograms::glyphs(glyphs, borders, true);
  if (!quadProgram) return;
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
  if (quads.empty()) return;
  useProgram(quadProgram);
  nodeAttributes(f, reinterpret_cast<const char*>(quads.data()), sizeof(QuadVertex), 6);
  glDrawArrays(GL_QUADS, 0, GLsizei(quads.size()));
  for (GLuint i = 0; i < 6; ++i) f->glDisableVertexAttribArray(i);
  quadProgram->program->release();
}

float GlGraphComposite::nodePixelScale(const Camera& camera) const {
  const double unit = parameters.getNodePixelsPerUnit() > 0 ? parameters.getNodePixelsPerUnit() : camera.pixelsPerUnit();
  return float(unit * (camera.is3D() ? camera.eyeDistance() : 1.0));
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
  const auto& nodes = m->nodeVertices();
  // Label widths are measured once for each version of the labels.
  if (labelWidthsVersion != m->labelsVersion() || labelWidths.size() != nodes.size()) {
    labelWidthsVersion = m->labelsVersion();
    labelWidths.assign(nodes.size(), -1.f);
  }
  const Mat4 all = camera.transformMatrix();
  const auto vp = camera.getViewport();
  const bool perspective = camera.is3D();
  const float scale = nodePixelScale(camera);
  const float height = float(atlas.lineHeight());
  candidates.clear();
  for (unsigned id : ids) {
    if (id >= nodes.size() || !g->isElement(node(id))) continue;
    const NodeVertex& v = nodes[id];
    double c[4];
    all.transform(v.x, v.y, v.z, c);
    if (c[3] <= 0) continue;
    const float sx = float((c[0] / c[3] + 1) * 0.5 * vp[2]), sy = float((1 - c[1] / c[3]) * 0.5 * vp[3]);
    // Far off screen the label cannot show: its width is not even measured.
    if (sx < -float(GlLabelAtlas::pageSize) || sy < -float(GlLabelAtlas::pageSize) || sx > vp[2] + float(GlLabelAtlas::pageSize) || sy > vp[3] + float(GlLabelAtlas::pageSize)) continue;
    float& width = labelWidths[id];
    if (width < 0) width = atlas.boxWidth(QString::fromStdString(labels->getNodeValue(node(id))));
    const float px = std::max(v.w, v.h) * (perspective ? float(scale / c[3]) : scale);
    // Under its node, or over the lower part of a node larger than a few labels.
    const float below = std::min(px / 2, 2 * height) + 1;
    candidates.push_back({sx - width / 2, sy + below, width, height, px, g->deg(node(id)), id});
  }
  const auto& chosen = placement.place(candidates, vp[2], vp[3], parameters.getMaxLabels());
  atlas.begin();
  for (std::uint32_t i : chosen) {
    const LabelCandidate& l = candidates[i];
    const Color col = colors ? colors->getNodeValue(node(l.id)) : Color(0, 0, 0);
    // A light halo around dark text, a dark one around light text.
    const bool dark = col.r * 299 + col.g * 587 + col.b * 114 < 128000;
    const Color halo = dark ? Color(255, 255, 255, 220) : Color(0, 0, 0, 220);
    atlas.addText(labels->getNodeValue(node(l.id)), l.left + l.width / 2, l.top + l.height / 2, col, halo);
  }
  atlas.end(vp[2], vp[3]);
}

bool GlGraphComposite::pickNodesEdges(float x, float y, const Camera& camera, float maxDepth, SelectedEntity& selected) {
  if (!isVisible() || !getGraph()) return false;
  picker.setNodePixelsPerUnit(parameters.getNodePixelsPerUnit());
  return picker.pick(x, y, camera, maxDepth, getGraph(), selected);
}

}  // namespace orv
