#include "orvel/ogl/GlGraphComposite.h"

#include <QOpenGLShaderProgram>
#include <QVector4D>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlCopyPicture.h"
#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlLabelAtlas.h"
#include "orvel/ogl/GlNodePrograms.h"
#include "orvel/ogl/GlSphere.h"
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

// What is left of the alpha of the elements drawn behind a node shown apart.
constexpr float dimmedOpacity = 0.2f;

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

// Whether the box lies in the rectangle (min x, max x, min y, max y): all of it is drawn.
bool inside(const BoundingBox& box, const double rect[4]) {
  return box[0][0] >= rect[0] && box[1][0] <= rect[1] && box[0][1] >= rect[2] && box[1][1] <= rect[3];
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
  // The labels of every copy drawn count as the frame's.
  if (!drawingCopy) {
    labelled.clear();
    fromOnePicture = false;
  }
  // A map repeating the world shows the graph on every copy: each is drawn through the camera
  // moved the other way, so that culling and labels follow the copy as the lines do.
  if (camera && !inputData.getWorldCopies().empty() && !drawingCopy) {
    if (drawCopiesFromOnePicture(lod, *camera)) {
      fromOnePicture = true;
      return;
    }
    drawingCopy = true;
    for (float dx : inputData.getWorldCopies()) {
      Camera moved(*camera);
      moved.move(Coord(-dx, 0.f, 0.f));
      moved.initGl();
      draw(lod, &moved);
    }
    camera->initGl();
    drawingCopy = false;
    return;
  }
  GlComposite::draw(lod, camera);
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  m->update();
  if (!camera || !m->upload()) return;
  const unsigned hot = collectHighlight();
  // Labels go between the edges and the nodes: a label never hides a node.
  if (hot == UINT_MAX) {
    if (parameters.isDisplayEdges()) drawEdges(*camera);
    if (parameters.isViewNodeLabel()) drawLabels(*camera, hot);
    if (parameters.isDisplayNodes()) drawNodes(*camera);
    return;
  }
  // A node shown apart: everything dimmed, then it, its edges and its neighbours over it.
  if (parameters.isDisplayEdges()) {
    drawEdges(*camera, dimmedOpacity);
    if (!hotEdgeVertices.empty()) drawEdges(*camera, 1.f, &hotEdgeVertices);
  }
  drawLabels(*camera, hot);
  if (parameters.isDisplayNodes()) {
    drawNodes(*camera, dimmedOpacity);
    drawNodes(*camera, 1.f, &hotNodes);
  }
  for (unsigned id : hotNodes) hotMark[id] = 0;
}

bool GlGraphComposite::drawCopiesFromOnePicture(float lod, const Camera& camera) {
  const auto& copies = inputData.getWorldCopies();
  if (!parameters.isCopiesFromOnePicture() || copies.size() < 2) return false;
  // A copy moved along x must show moved along the screen's rows: a flat camera, or one looking
  // straight down the z axis, with y up.
  const Coord &centre = camera.getCenter(), &eyes = camera.getEyes(), &up = camera.getUp();
  if (camera.is3D() && !(eyes[0] == centre[0] && eyes[1] == centre[1] && eyes[2] > centre[2])) return false;
  if (!(up[0] == 0 && up[1] > 0 && up[2] == 0)) return false;
  const double pixels = camera.pixelsPerUnit();
  if (!(pixels > 0) || !std::isfinite(pixels)) return false;
  std::vector<int> offsets;
  for (float dx : copies) {
    const double at = double(dx) * pixels;
    if (!(std::fabs(at - std::round(at)) <= 1e-3) || std::fabs(at) > 1e7) return false;
    offsets.push_back(int(std::lround(at)));
  }
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const BoundingBox box = getBoundingBox();
  if (!box.isValid()) return false;
  // The graph's middle goes to the picture's, moved by whole pixels; everything drawn, glyphs and
  // lines reaching past the box, must lie inside the picture.
  const double w = camera.getViewport()[2];
  const int shift = int(std::lround((double(box[0][0] + box[1][0]) / 2 - centre[0]) * pixels));
  const double glyph = m->maxNodeSize() * std::max(pixels, double(parameters.getNodePixelsPerUnit()));
  const double reach = glyph + parameters.getEdgeWidth() + 4;
  const double left = (box[0][0] - centre[0]) * pixels + w / 2 - shift, right = (box[1][0] - centre[0]) * pixels + w / 2 - shift;
  if (!(left - reach >= 0) || !(right + reach <= w)) return false;
  // The labels placed depend on the scale, the rows shown and the graph: where they reached past
  // the picture last time, they do again, and the picture is not drawn in vain.
  const auto vp = camera.getViewport();
  m->labelledNodes();  // brings the labels' version up to date
  const std::array<double, 6> refusal{pixels, double(vp[2]), double(vp[3]), double(centre[1]), double(m->labelsVersion()),
                                      double(m->geometryVersion())};
  if (refusal == refusedPicture) return false;
  if (!copyPicture) copyPicture = std::make_unique<GlCopyPicture>();
  if (!copyPicture->begin()) return false;
  Camera moved(camera);
  moved.move(Coord(float(shift / pixels), 0.f, 0.f));
  moved.initGl();
  drawingCopy = true;
  labelsLeft = std::numeric_limits<float>::max();
  labelsRight = -std::numeric_limits<float>::max();
  try {
    draw(lod, &moved);
  } catch (...) {
    drawingCopy = false;
    copyPicture->end();
    camera.initGl();
    throw;
  }
  drawingCopy = false;
  copyPicture->end();
  camera.initGl();
  // A label reaching past the picture would be cut where the copies meet: copy by copy then.
  if (labelsLeft < 0 || labelsRight > w) {
    labelled.clear();
    refusedPicture = refusal;
    return false;
  }
  for (int& o : offsets) o += shift;
  copyPicture->lay(offsets);
  return true;
}

unsigned GlGraphComposite::collectHighlight() {
  hotNodes.clear();
  hotEdgeVertices.clear();
  const unsigned id = parameters.getHighlightedNode();
  Graph* g = getGraph();
  if (id == UINT_MAX || !g || !g->isElement(node(id)) || inputData.isNodeHidden(id)) return UINT_MAX;
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const auto& first = m->edgeFirstVertex();
  const auto& count = m->edgeVertexCount();
  if (hotMark.size() < m->nodeVertices().size()) hotMark.resize(m->nodeVertices().size(), 0);
  auto mark = [&](unsigned n) {
    if (n < hotMark.size() && !hotMark[n]) {
      hotMark[n] = 1;
      hotNodes.push_back(n);
    }
  };
  mark(id);
  if (hotNodes.empty()) return UINT_MAX;
  for (edge e : g->incidentEdges(node(id))) {
    // An edge drawn with no vertices (to a hidden node) leaves its other end dimmed too.
    if (e.id >= first.size() || count[e.id] == 0) continue;
    for (unsigned k = first[e.id]; k < first[e.id] + count[e.id]; ++k) hotEdgeVertices.push_back(k);
    mark(g->opposite(e, node(id)).id);
  }
  // The node itself is drawn last, over its neighbours.
  std::swap(hotNodes.front(), hotNodes.back());
  return id;
}

bool GlGraphComposite::visibleEdgeRuns(const Camera& camera, float lineWidth) {
  if (!parameters.isCullingOffScreen()) return false;
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const BoundingBox box = m->getBoundingBox();
  double rect[4], pixels;
  if (!box.isValid() || !detail::visibleSlab(camera, box[0][2], box[1][2], rect, pixels)) return false;
  const auto& extent = m->edgeBlockExtents();
  const std::size_t total = m->edgeVertices().size();
  // A line reaches half its width past its vertices, and smoothing a pixel more.
  const double margin = (lineWidth / 2 + 2) / pixels;
  const float x0 = float(rect[0] - margin), x1 = float(rect[1] + margin), y0 = float(rect[2] - margin),
              y1 = float(rect[3] + margin);
  if (inside(box, rect)) return false;
  visible.clear();
  const unsigned block = GlVertexArrayManager::extentBlock;
  const EdgeVertex* v = m->edgeVertices().data();
  for (std::size_t b = 0; 4 * b < extent.size(); ++b) {
    const float* e = &extent[4 * b];
    if (e[1] < x0 || e[0] > x1 || e[3] < y0 || e[2] > y1) continue;
    const unsigned first = unsigned(b * block), last = unsigned(std::min<std::size_t>(first + block, total));
    if (e[0] >= x0 && e[1] <= x1 && e[2] >= y0 && e[3] <= y1) {
      for (unsigned k = first; k < last; ++k) visible.push_back(k);
      continue;
    }
    // A block reaching out of the view (a long edge's, often): its segments one by one.
    for (unsigned k = first; k + 1 < last; k += 2) {
      const EdgeVertex &a = v[k], &c = v[k + 1];
      if (std::max(a.x, c.x) < x0 || std::min(a.x, c.x) > x1 || std::max(a.y, c.y) < y0 || std::min(a.y, c.y) > y1) continue;
      visible.push_back(k);
      visible.push_back(k + 1);
    }
  }
  return visible.size() < total;
}

bool GlGraphComposite::visibleNodeRuns(const Camera& camera) {
  if (!parameters.isCullingOffScreen()) return false;
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const BoundingBox box = m->getBoundingBox();
  double rect[4], pixels;
  if (!box.isValid() || !detail::visibleSlab(camera, box[0][2], box[1][2], rect, pixels)) return false;
  const auto& nodes = m->nodeVertices();
  // A glyph spans its size in world units, or its size times the parameter's pixels, and at
  // least a pixel; two pixels more for its smoothed edge.
  const float worldPerSize = parameters.getNodePixelsPerUnit() > 0 ? float(parameters.getNodePixelsPerUnit() / camera.pixelsPerUnit()) : 1.f;
  const float unit = float(1.0 / pixels);
  const float x0 = float(rect[0]), x1 = float(rect[1]), y0 = float(rect[2]), y1 = float(rect[3]);
  if (inside(box, rect)) return false;
  visible.clear();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const NodeVertex& v = nodes[i];
    const float r = std::max(v.w, v.h) * worldPerSize / 2 + 2.5f * unit;
    if (v.x + r < x0 || v.x - r > x1 || v.y + r < y0 || v.y - r > y1) continue;
    visible.push_back(unsigned(i));
  }
  return visible.size() < nodes.size();
}

void GlGraphComposite::drawEdges(const Camera& camera, float opacity, const std::vector<unsigned>* only) {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const GLsizei count = GLsizei(only ? only->size() : m->edgeVertices().size());
  if (count == 0 || parameters.getEdgeOpacity() * opacity <= 0) return;
  const bool runs = !only && visibleEdgeRuns(camera, parameters.getEdgeWidth());
  if (runs && visible.empty()) return;
  auto lines = [&] {
    if (only)
      glDrawElements(GL_LINES, count, GL_UNSIGNED_INT, only->data());
    else if (runs)
      glDrawElements(GL_LINES, GLsizei(visible.size()), GL_UNSIGNED_INT, visible.data());
    else
      glDrawArrays(GL_LINES, 0, count);
  };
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
  if (const GlNodeProgram* edgeProgram = GlNodePrograms::edges()) {
    edgeProgram->program->bind();
    edgeProgram->program->setUniformValue(edgeProgram->opacity, parameters.getEdgeOpacity() * opacity);
    f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, x)));
    f->glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, color)));
    f->glEnableVertexAttribArray(0);
    f->glEnableVertexAttribArray(2);
    lines();
    f->glDisableVertexAttribArray(2);
    f->glDisableVertexAttribArray(0);
    edgeProgram->program->release();
  } else {
    // Without the program the lines keep their own colours, opaque or not.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, x)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(EdgeVertex), reinterpret_cast<void*>(offsetof(EdgeVertex, color)));
    lines();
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

void GlGraphComposite::drawNodes(const Camera& camera, float opacity, const std::vector<unsigned>* only) {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  const auto& nodes = m->nodeVertices();
  if (nodes.empty() || (only && only->empty())) return;
  const bool runs = !only && visibleNodeRuns(camera);
  auto drawPoints = [&] {
    if (only)
      glDrawElements(GL_POINTS, GLsizei(only->size()), GL_UNSIGNED_INT, only->data());
    else if (runs)
      glDrawElements(GL_POINTS, GLsizei(visible.size()), GL_UNSIGNED_INT, visible.data());
    else
      glDrawArrays(GL_POINTS, 0, GLsizei(nodes.size()));
  };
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
    dots->program->setUniformValue(dots->opacity, opacity);
    glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
    f->glBindBuffer(GL_ARRAY_BUFFER, m->nodeBuffer());
    nodeAttributes(f, nullptr, sizeof(NodeVertex), 3);
    drawPoints();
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
  // Nodes on an opaque globe rest on it: drawn through its surface, half of each would be hidden.
  QVector4D restOn(0.f, 0.f, 0.f, 0.f);
  if (perspective) {
    std::vector<GlSimpleEntity*> occluders;
    collectOccluders(occluders);
    for (GlSimpleEntity* e : occluders)
      if (auto* sphere = dynamic_cast<GlSphere*>(e)) {
        restOn = QVector4D(sphere->getCenter()[0], sphere->getCenter()[1], sphere->getCenter()[2], sphere->getRadius());
        break;
      }
  }
  auto useProgram = [&](const GlNodeProgram* p) {
    p->program->bind();
    p->program->setUniformValue(p->scale, scale);
    p->program->setUniformValue(p->perspective, perspective ? 1.f : 0.f);
    p->program->setUniformValue(p->maxPoint, maxPoint);
    p->program->setUniformValue(p->quadScale, quadScale);
    p->program->setUniformValue(p->opacity, opacity);
    p->program->setUniformValue(p->restOn, restOn);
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
    drawPoints();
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
  const std::size_t quadCount = only ? only->size() : nodes.size();
  for (std::size_t k = 0; k < quadCount; ++k) {
    const unsigned i = only ? (*only)[k] : unsigned(k);
    if (i >= nodes.size()) continue;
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
    for (const auto& corner : corners) quads.push_back({v, corner[0], corner[1]});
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

void GlGraphComposite::drawLabels(const Camera& camera, unsigned hot) {
  GlVertexArrayManager* m = inputData.getGlVertexArrayManager();
  StringProperty* labels = inputData.getElementLabel();
  Graph* g = getGraph();
  if (!labels || !g) return;
  const auto& ids = m->labelledNodes();
  const bool all = parameters.isViewNodeLabel() && !ids.empty();
  const bool hotLabel = hot != UINT_MAX && !labels->getNodeValue(node(hot)).empty();
  if (!all && !hotLabel) return;
  ColorProperty* colors = inputData.getElementLabelColor();
  GlLabelAtlas& atlas = GlLabelAtlas::getInst();
  const auto& nodes = m->nodeVertices();
  // Label widths are measured once for each version of the labels.
  if (labelWidthsVersion != m->labelsVersion() || labelWidths.size() != nodes.size()) {
    labelWidthsVersion = m->labelsVersion();
    labelWidths.assign(nodes.size(), -1.f);
  }
  const Mat4 transform = camera.transformMatrix();
  const auto vp = camera.getViewport();
  const bool perspective = camera.is3D();
  const float scale = nodePixelScale(camera);
  const float height = float(atlas.lineHeight());
  // Labels are drawn over everything: those of nodes that an opaque entity hides (the far side
  // of a globe) are left out, as picking leaves those nodes out.
  std::vector<GlSimpleEntity*> occluders;
  if (perspective) collectOccluders(occluders);
  candidates.clear();
  auto addCandidate = [&](unsigned id, float priority) {
    if (id >= nodes.size() || !g->isElement(node(id))) return;
    const NodeVertex& v = nodes[id];
    double c[4];
    transform.transform(v.x, v.y, v.z, c);
    if (c[3] <= 0) return;
    const float sx = float((c[0] / c[3] + 1) * 0.5 * vp[2]), sy = float((1 - c[1] / c[3]) * 0.5 * vp[3]);
    // Far off screen the label cannot show: its width is not even measured.
    if (sx < -float(GlLabelAtlas::pageSize) || sy < -float(GlLabelAtlas::pageSize) || sx > vp[2] + float(GlLabelAtlas::pageSize) || sy > vp[3] + float(GlLabelAtlas::pageSize)) return;
    if (!occluders.empty() && isOccluded(occluders, camera, Coord(v.x, v.y, v.z), sx + vp[0], sy + vp[1])) return;
    float& width = labelWidths[id];
    if (width < 0) width = atlas.boxWidth(QString::fromStdString(labels->getNodeValue(node(id))));
    const float px = std::max(v.w, v.h) * (perspective ? float(scale / c[3]) : scale);
    // Under its node, or over the lower part of a node larger than a few labels.
    const float below = std::min(px / 2, 2 * height) + 1;
    candidates.push_back({sx - width / 2, sy + below, width, height, priority < 0 ? px : priority, g->deg(node(id)), id});
  };
  // The label of the node shown apart is the first candidate at the highest priority: it wins.
  if (hotLabel) addCandidate(hot, std::numeric_limits<float>::max());
  if (all)
    for (unsigned id : ids)
      if (id != hot) addCandidate(id, -1.f);
  const auto& chosen = placement.place(candidates, vp[2], vp[3], std::max(parameters.getMaxLabels(), hotLabel ? 1 : 0));
  atlas.begin();
  for (std::uint32_t i : chosen) {
    const LabelCandidate& l = candidates[i];
    labelled.push_back(l.id);
    labelsLeft = std::min(labelsLeft, l.left);
    labelsRight = std::max(labelsRight, l.left + l.width);
    Color col = colors ? colors->getNodeValue(node(l.id)) : Color(0, 0, 0);
    // A light halo around dark text, a dark one around light text.
    const bool dark = col.r * 299 + col.g * 587 + col.b * 114 < 128000;
    Color halo = dark ? Color(255, 255, 255, 220) : Color(0, 0, 0, 220);
    if (hot != UINT_MAX && !(l.id < hotMark.size() && hotMark[l.id])) {
      col.a = std::uint8_t(col.a * dimmedOpacity);
      halo.a = std::uint8_t(halo.a * dimmedOpacity);
    }
    atlas.addText(labels->getNodeValue(node(l.id)), l.left + l.width / 2, l.top + l.height / 2, col, halo);
  }
  atlas.end(vp[2], vp[3]);
}

void GlGraphComposite::collectOccluders(std::vector<GlSimpleEntity*>& out) const {
  // The entities drawn with the graph: those of the composites holding it, up to the top.
  std::vector<const GlComposite*> roots;
  std::vector<const GlSimpleEntity*> up{this};
  while (!up.empty()) {
    const GlSimpleEntity* e = up.back();
    up.pop_back();
    if (e->getParents().empty() && e != this) roots.push_back(static_cast<const GlComposite*>(e));
    for (GlComposite* p : e->getParents()) up.push_back(p);
  }
  std::vector<GlSimpleEntity*> down;
  for (const GlComposite* r : roots) down.insert(down.end(), r->getDrawOrder().begin(), r->getDrawOrder().end());
  while (!down.empty()) {
    GlSimpleEntity* e = down.back();
    down.pop_back();
    if (e == this || !e->isVisible() || dynamic_cast<GlGraphComposite*>(e)) continue;
    if (auto* c = dynamic_cast<GlComposite*>(e))
      down.insert(down.end(), c->getDrawOrder().begin(), c->getDrawOrder().end());
    else if (e->occludes() && std::find(out.begin(), out.end(), e) == out.end())
      out.push_back(e);
  }
}

bool GlGraphComposite::isOccluded(const std::vector<GlSimpleEntity*>& occluders, const Camera& camera, const Coord& at,
                                  float x, float y) {
  const Coord eye = camera.getEyes();
  const float distance = (at - eye).norm();
  // A node lying on an opaque surface is in front of it, whatever the rounding.
  const float slack = 1e-3f * distance;
  for (GlSimpleEntity* e : occluders) {
    if (auto* sphere = dynamic_cast<GlSphere*>(e)) {
      // Where the line of sight enters the sphere: before the node hides it.
      const Coord d = (at - eye) / distance, oc = eye - sphere->getCenter();
      const double b = oc.dotProduct(d), q = double(oc.dotProduct(oc)) - double(sphere->getRadius()) * sphere->getRadius();
      const double disc = b * b - q;
      if (disc > 0 && q > 0 && -b - std::sqrt(disc) < distance - slack && -b - std::sqrt(disc) > 0) return true;
      continue;
    }
    float depth = 1.f;
    if (e->pick(x, y, camera, depth) && (camera.screenTo3DWorld(Coord(x, y, depth)) - eye).norm() < distance - slack) return true;
  }
  return false;
}

bool GlGraphComposite::pickNodesEdges(float x, float y, const Camera& camera, float maxDepth, SelectedEntity& selected) {
  if (!isVisible() || !getGraph()) return false;
  picker.setNodePixelsPerUnit(parameters.getNodePixelsPerUnit());
  return picker.pick(x, y, camera, maxDepth, getGraph(), selected);
}

}  // namespace orv
