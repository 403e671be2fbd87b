/*
 * Turns a graph's visual properties into two vertex arrays, one record per node id and a run of
 * line-end pairs per edge id, and copies them to OpenGL buffers. Change notices only mark what is
 * stale. update() then refills the marked records or rebuilds an array, and upload() sends what
 * changed to the buffers. The bounding box and other summaries are read from the arrays, so
 * update() has to run first for them to be current. The list of labelled nodes has its own flag
 * and is rebuilt when asked for.
 */
#include "orvel/ogl/GlVertexArrayManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/core/parallelChunks.h"
#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlyphManager.h"

namespace orv {

namespace {

const Color selectionColor(255, 102, 255, 255);

void putColor(std::uint8_t* out, const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// A clamped uniform B-spline of degree min(3, n - 1) through the control points, sampled at
// count + 1 parameters (de Boor's algorithm).
void bspline(const std::vector<Coord>& ctrl, int count, std::vector<Coord>& out) {
  // Repeating the end knots p + 1 times makes the curve start at the first control point and end
  // at the last. Five points give p = 3, the knots 0 0 0 0 1 2 2 2 2 and a parameter running from
  // 0 to 2.
  const int n = int(ctrl.size());
  const int p = std::min(3, n - 1);
  std::vector<float> knots;
  for (int i = 0; i <= p; ++i) knots.push_back(0.f);
  for (int i = 1; i <= n - p - 1; ++i) knots.push_back(float(i));
  for (int i = 0; i <= p; ++i) knots.push_back(float(n - p));
  const float tMax = float(n - p);
  out.clear();
  Coord d[4];
  for (int s = 0; s <= count; ++s) {
    const float t = tMax * float(s) / float(count);
    // Finds the knot span holding t. Stopping at n - 1 keeps the final sample, where t equals
    // tMax, in the last real span.
    int k = p;
    while (k < n - 1 && t >= knots[k + 1]) ++k;
    for (int j = 0; j <= p; ++j) d[j] = ctrl[k - p + j];
    // Each round blends neighbouring points. j runs downwards so that d[j - 1] still holds the
    // previous round's value when it is read.
    for (int r = 1; r <= p; ++r)
      for (int j = p; j >= r; --j) {
        const int i = k - p + j;
        const float den = knots[i + p - r + 1] - knots[i];
        const float a = den > 0 ? (t - knots[i]) / den : 0.f;
        d[j] = d[j - 1] * (1.f - a) + d[j] * a;
      }
    out.push_back(d[p]);
  }
}

}  // namespace

GlVertexArrayManager::GlVertexArrayManager(GlGraphInputData* in) : input(in) {}

GlVertexArrayManager::~GlVertexArrayManager() { releaseBuffers(); }

void GlVertexArrayManager::releaseBuffers() {
  if (!nodeVbo && !edgeVbo) return;
  // Deleting buffers needs a current context of the sharing group; the ids are forgotten even when
  // none can be had.
  if (QOpenGLFunctions* f = detail::makeSharedContextCurrent() ? detail::glf() : nullptr) {
    if (nodeVbo) f->glDeleteBuffers(1, &nodeVbo);
    if (edgeVbo) f->glDeleteBuffers(1, &edgeVbo);
  }
  nodeVbo = edgeVbo = 0;
}

// Takes a change to a property as a whole. Edge vertices hold positions and a colour, so sizes and
// borders concern the nodes alone. A label colour does not alter which nodes are labelled, but
// still raises labelVersion at the next labelledNodes().
void GlVertexArrayManager::roleChanged(GlGraphInputData::Role role) {
  using R = GlGraphInputData;
  switch (role) {
    case R::Layout:
    case R::Shape:
    case R::Color:
    case R::Selection:
      allNodes = allEdges = true;
      break;
    case R::Size:
    case R::BorderColor:
    case R::BorderWidth:
      allNodes = true;
      break;
    case R::Label:
    case R::LabelColor:
      labelsDirty = true;
      break;
    default:
      break;
  }
}

void GlVertexArrayManager::markNode(unsigned id, bool geometry) {
  if (computeAll || allNodes) return;
  // An id beyond the flags appeared after the last rebuild and has no record yet.
  if (id >= nodeFlags.size()) {
    computeAll = true;
    return;
  }
  if (!(nodeFlags[id] & 1)) {
    // With 1000 nodes the limit is 314, so the 315th marked node trips it. The added 64 lets a
    // small graph have all its nodes marked without reaching it.
    dirtyNodes.push_back(id);
    // Past a quarter of the graph a full pass is cheaper than the bookkeeping.
    if (dirtyNodes.size() > nodes.size() / 4 + 64) {
      allNodes = true;
      if (geometry) allEdges = true;
      return;
    }
  }
  // Bit 1 says the node is already in dirtyNodes, which keeps duplicates out; bit 2 tells update()
  // to refresh its edges too.
  nodeFlags[id] |= geometry ? 3 : 1;
}

void GlVertexArrayManager::markEdge(unsigned id) {
  if (computeAll || allEdges) return;
  if (id >= edgeFlags.size()) {
    computeAll = true;
    return;
  }
  if (!(edgeFlags[id] & 1)) {
    dirtyEdges.push_back(id);
    // edgeFirst has one entry per edge id, so the limit counts edges and not vertices.
    if (dirtyEdges.size() > edgeFirst.size() / 4 + 64) {
      allEdges = true;
      return;
    }
  }
  edgeFlags[id] |= 1;
}

void GlVertexArrayManager::nodeChanged(GlGraphInputData::Role role, unsigned id) {
  using R = GlGraphInputData;
  switch (role) {
    case R::Layout:
      // Moving a node also moves the ends of its edges, hence the geometry flag.
      markNode(id, true);
      break;
    case R::Size:
      markNode(id, true);
      break;
    case R::Shape:
    case R::Color:
    case R::BorderColor:
    case R::BorderWidth:
    case R::Selection:
      markNode(id, false);
      break;
    case R::Label:
    case R::LabelColor:
      labelsDirty = true;
      break;
    default:
      break;
  }
}

void GlVertexArrayManager::edgeChanged(GlGraphInputData::Role role, unsigned id) {
  using R = GlGraphInputData;
  if (role == R::Layout || role == R::Shape || role == R::Color || role == R::Selection) markEdge(id);
}

// Writes the record at index id, with a fixed default for each property that is absent. The record
// depends only on the graph and the input, so it can be refilled at any time.
void GlVertexArrayManager::fillNode(unsigned id) {
  NodeVertex& v = nodes[id];
  Graph* g = input->getGraph();
  const node n(id);
  // A deleted or hidden node keeps an empty record: no extent and no colour draw nothing.
  if (!g || !g->isElement(n) || input->isNodeHidden(id)) {
    v = NodeVertex{0, 0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0};
    return;
  }
  const Coord p = input->getElementLayout() ? input->getElementLayout()->getNodeValue(n) : Coord(0.f, 0.f, 0.f);
  const Size s = input->getElementSize() ? input->getElementSize()->getNodeValue(n) : Size(1.f, 1.f, 1.f);
  v.x = p[0];
  v.y = p[1];
  v.z = p[2];
  // Negative sizes count by their magnitude, so the half extents taken in summarise() cannot turn
  // the box inside out.
  v.w = std::fabs(s[0]);
  v.h = std::fabs(s[1]);
  const bool selected = input->getElementSelected() && input->getElementSelected()->getNodeValue(n);
  putColor(v.color, selected ? selectionColor
                             : (input->getElementColor() ? input->getElementColor()->getNodeValue(n) : Color(255, 95, 95)));
  putColor(v.border, input->getElementBorderColor() ? input->getElementBorderColor()->getNodeValue(n) : Color(0, 0, 0));
  const int shape = input->getElementShape() ? input->getElementShape()->getNodeValue(n) : 0;
  // A shape without a glyph falls back to glyph 0.
  v.shape = float(GlyphManager::getInst().glyphExists(shape) ? shape : 0);
  v.borderWidth = input->getElementBorderWidth() ? float(std::max(0.0, input->getElementBorderWidth()->getNodeValue(n))) : 0.f;
}

// Gives the edge's path as separate line segments. It returns false when there is no path function
// or the function declines the edge, and appendEdge() then builds the line from the bends.
bool GlVertexArrayManager::pathVertices(unsigned id, std::vector<Coord>& out) const {
  const GlGraphInputData::EdgePath& path = input->getEdgePath();
  if (!path) return false;
  Graph* g = input->getGraph();
  const edge e(id);
  LayoutProperty* layout = input->getElementLayout();
  static const std::vector<Coord> noBends;
  const Coord origin(0.f, 0.f, 0.f);
  // Kept between edges: the function may refill the pieces' storage rather than allocate.
  thread_local std::vector<std::vector<Coord>> pieces;
  if (!path(e, layout ? layout->getNodeValue(g->source(e)) : origin, layout ? layout->getEdgeValue(e) : noBends,
            layout ? layout->getNodeValue(g->target(e)) : origin, pieces))
    return false;
  out.clear();
  for (const auto& piece : pieces)
    for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
      out.push_back(piece[i]);
      out.push_back(piece[i + 1]);
    }
  return true;
}

// Appends the edge's vertices to out and returns how many. Deleted edges and those with a hidden
// end give 0 but keep their place in the index. rebuildEdges() runs this on several threads at
// once, so it may write only to out and to thread-local storage.
unsigned GlVertexArrayManager::appendEdge(unsigned id, EdgeVertexArray& out) const {
  Graph* g = input->getGraph();
  const edge e(id);
  if (!g || !g->isElement(e)) return 0;
  if (input->hasHiddenNodes() && (input->isNodeHidden(g->source(e).id) || input->isNodeHidden(g->target(e).id))) return 0;
  thread_local std::vector<Coord> pts;
  bool pairs = pathVertices(id, pts);
  if (!pairs) {
    LayoutProperty* layout = input->getElementLayout();
    auto pos = [layout](node n) { return layout ? layout->getNodeValue(n) : Coord(0.f, 0.f, 0.f); };
    pts.clear();
    pts.push_back(pos(g->source(e)));
    if (layout)
      for (const Coord& b : layout->getEdgeValue(e)) pts.push_back(b);
    pts.push_back(pos(g->target(e)));
    const int shape = input->getElementShape() ? input->getElementShape()->getEdgeValue(e) : 0;
    // Without bends there is nothing to curve, and the straight line between the two ends stands.
    if (shape == bsplineShape && pts.size() > 2) {
      thread_local std::vector<Coord> curve;
      bspline(pts, curveSegments, curve);
      pts.swap(curve);
    }
  }
  const bool selected = input->getElementSelected() && input->getElementSelected()->getEdgeValue(e);
  const Color c = selected ? selectionColor
                           : (input->getElementColor() ? input->getElementColor()->getEdgeValue(e) : Color(180, 180, 180));
  // A path comes as pairs of line ends; a polyline gives each of its segments a pair.
  const std::size_t before = out.size();
  auto put = [&](const Coord& p) {
    out.emplace_back();
    EdgeVertex& v = out.back();
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    putColor(v.color, c);
  };
  if (pairs) {
    for (const Coord& p : pts) put(p);
  } else {
    // Inner points are written twice, as the end of one segment and the start of the next: 4
    // points become 6 vertices.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      put(pts[i]);
      put(pts[i + 1]);
    }
  }
  return unsigned(out.size() - before);
}

// Measures again the blocks that touch the vertices lo to hi - 1, storing least x, greatest x,
// least y and greatest y for each. Whole blocks are read because a vertex moving inwards can
// shrink the extent, which the changed vertices alone would not show. If a block held 100
// vertices, lo = 250 and hi = 310 would measure vertices 200 to 399.
void GlVertexArrayManager::measureBlocks(std::size_t lo, std::size_t hi) {
  for (std::size_t block = lo / extentBlock; block * extentBlock < hi; ++block) {
    const std::size_t first = block * extentBlock, last = std::min(edges.size(), first + extentBlock);
    float* out = &blockExtent[4 * block];
    out[0] = out[2] = std::numeric_limits<float>::max();
    out[1] = out[3] = -std::numeric_limits<float>::max();
    for (std::size_t k = first; k < last; ++k) {
      const EdgeVertex& v = edges[k];
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        // Nothing is known of where such a segment shows: the block is always drawn.
        out[0] = out[2] = -std::numeric_limits<float>::max();
        out[1] = out[3] = std::numeric_limits<float>::max();
        break;
      }
      out[0] = std::min(out[0], v.x);
      out[1] = std::max(out[1], v.x);
      out[2] = std::min(out[2], v.y);
      out[3] = std::max(out[3], v.y);
    }
  }
}

void GlVertexArrayManager::rebuildNodes() {
  Graph* g = input->getGraph();
  // The array is sized by the last node listed, which relies on the graph listing its ids in
  // ascending order. Ids missing in between get empty records, so that a record's index stays
  // equal to its node's id.
  unsigned top = 0;
  if (g)
    for (node n : g->nodes()) top = n.id + 1;
  nodes.assign(top, NodeVertex{});
  nodeFlags.assign(top, 0);
  for (unsigned i = 0; i < top; ++i) fillNode(i);
  nodeUploadAll = true;
}

void GlVertexArrayManager::rebuildEdges() {
  Graph* g = input->getGraph();
  unsigned top = 0;
  if (g)
    for (edge e : g->edges()) top = e.id + 1;
  edgeFirst.assign(top, 0);
  edgeCount.assign(top, 0);
  edgeFlags.assign(top, 0);
  // Paths (great circles over a map) cost microseconds each: a large graph's edges are laid out
  // in chunks over the cores, each chunk into its own array, and the arrays then put end to end.
  constexpr unsigned chunkEdges = 4096;
  // Rounds up: 10000 edge ids make 3 chunks of 4096, 4096 and 1808.
  const std::size_t chunks = (std::size_t(top) + chunkEdges - 1) / chunkEdges;
  const std::size_t before = edges.size();
  edges.clear();
  if (chunks <= 1) {
    edges.reserve(before);
    for (unsigned i = 0; i < top; ++i) {
      edgeFirst[i] = unsigned(edges.size());
      edgeCount[i] = appendEdge(i, edges);
    }
  } else {
    // The old array goes first and each chunk's once it is copied: the memory held at the most
    // is about one array's, not two.
    EdgeVertexArray().swap(edges);
    std::vector<EdgeVertexArray> parts(chunks);
    // Each chunk writes to its own part and its own range of edgeCount, so the threads need no
    // lock.
    forEachChunk(chunks, [&](std::size_t c) {
      const unsigned lo = unsigned(c * chunkEdges), hi = std::min(top, lo + chunkEdges);
      for (unsigned i = lo; i < hi; ++i) edgeCount[i] = appendEdge(i, parts[c]);
    });
    std::vector<std::size_t> partFirst(chunks + 1, 0);
    // Running totals give each part its place: sizes 6, 4 and 8 lead to starts 0, 6 and 10 and a
    // total of 18.
    for (std::size_t c = 0; c < chunks; ++c) partFirst[c + 1] = partFirst[c] + parts[c].size();
    // edgeFirst stores unsigned offsets, so the total is checked before they are assigned. The
    // exception leaves update() before its flags are cleared, and the next update() rebuilds
    // again.
    if (partFirst[chunks] >= std::size_t(UINT_MAX)) throw std::length_error("too many edge vertices");
    for (unsigned i = 0, at = 0; i < top; ++i) {
      edgeFirst[i] = at;
      at += edgeCount[i];
    }
    edges.resize(partFirst[chunks]);
    forEachChunk(chunks, [&](std::size_t c) {
      std::copy(parts[c].begin(), parts[c].end(), edges.begin() + std::ptrdiff_t(partFirst[c]));
      EdgeVertexArray().swap(parts[c]);
    });
  }
  // Four floats per block, with a last partly filled block counted as a whole one.
  blockExtent.assign(4 * ((edges.size() + extentBlock - 1) / extentBlock), 0.f);
  constexpr std::size_t chunkVertices = 64 * 1024;  // a multiple of the block
  const std::size_t spans = (edges.size() + chunkVertices - 1) / chunkVertices;
  // Because a span holds whole blocks, two threads never write the same extent.
  auto measure = [&](std::size_t c) { measureBlocks(c * chunkVertices, std::min(edges.size(), (c + 1) * chunkVertices)); };
  if (spans > 1)
    forEachChunk(spans, measure);
  else if (spans == 1)
    measure(0);
  edgeUploadAll = true;
}

// Brings the arrays in line with the marks. Nodes go before edges, because refilling a node whose
// geometry changed marks its incident edges for the second half.
void GlVertexArrayManager::update() {
  Graph* g = input->getGraph();
  if (computeAll) {
    rebuildNodes();
    rebuildEdges();
    labelsDirty = true;
  } else {
    if (allNodes) {
      rebuildNodes();
    } else {
      for (unsigned id : dirtyNodes) {
        const bool geometry = nodeFlags[id] & 2;
        nodeFlags[id] = 0;
        fillNode(id);
        // Widens the one range that upload() will send: changing nodes 5 and 900 gives 5 up to,
        // but not including, 901.
        nodeLo = std::min<std::size_t>(nodeLo, id);
        nodeHi = std::max<std::size_t>(nodeHi, id + 1);
        if (geometry && !allEdges && g && g->isElement(node(id)))
          for (edge e : g->incidentEdges(node(id))) markEdge(e.id);
      }
    }
    if (allEdges) {
      rebuildEdges();
    } else {
      for (std::size_t k = 0; k < dirtyEdges.size() && !allEdges; ++k) {
        const unsigned id = dirtyEdges[k];
        edgeFlags[id] = 0;
        oneEdge.clear();
        // A run of unchanged length is overwritten in place. An edge drawn through one bend has 4
        // vertices; a second bend makes it 6, which would shift the start of each later run.
        if (appendEdge(id, oneEdge) != edgeCount[id]) {
          allEdges = true;  // the run changes length: lay the whole array out again
          break;
        }
        std::copy(oneEdge.begin(), oneEdge.end(), edges.begin() + std::ptrdiff_t(edgeFirst[id]));
        measureBlocks(edgeFirst[id], edgeFirst[id] + edgeCount[id]);
        edgeLo = std::min<std::size_t>(edgeLo, edgeFirst[id]);
        edgeHi = std::max<std::size_t>(edgeHi, edgeFirst[id] + edgeCount[id]);
      }
      if (allEdges) rebuildEdges();
    }
  }
  // Tested before the marks are cleared below. A call that finds nothing marked leaves geomVersion
  // and the summary as they were.
  if (computeAll || allNodes || allEdges || !dirtyNodes.empty() || !dirtyEdges.empty()) {
    summaryDirty = true;
    ++geomVersion;
  }
  computeAll = allNodes = allEdges = false;
  dirtyNodes.clear();
  dirtyEdges.clear();
}

// Returns the ids of visible nodes with a non-empty label, in the graph's order. The list is
// rebuilt only when marked stale, and labelVersion rises with each rebuild even if the ids come
// out the same. The reference is to the member, so a later rebuild changes what the caller sees.
const std::vector<unsigned>& GlVertexArrayManager::labelledNodes() {
  if (!labelsDirty) return labels;
  labelsDirty = false;
  ++labelVersion;
  labels.clear();
  Graph* g = input->getGraph();
  StringProperty* label = input->getElementLabel();
  if (!g || !label) return labels;
  for (node n : g->nodes())
    if (!input->isNodeHidden(n.id) && !label->getNodeValue(n).empty()) labels.push_back(n.id);
  return labels;
}

BoundingBox GlVertexArrayManager::getBoundingBox() {
  summarise();
  return box;
}

float GlVertexArrayManager::maxNodeSize() {
  summarise();
  return maxSize;
}

unsigned GlVertexArrayManager::glyphsInUse() {
  summarise();
  return glyphs;
}

float GlVertexArrayManager::thinnestBorder() {
  summarise();
  return minBorder;
}

// Computes the box, largest node size, glyph set and thinnest border in one pass and keeps them
// until update() changes the arrays. The four getters share it, so asking for several costs one
// pass.
void GlVertexArrayManager::summarise() {
  if (!summaryDirty) return;
  summaryDirty = false;
  box.clear();
  maxSize = 0.f;
  glyphs = 0;
  minBorder = 0.f;
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  bool any = false;
  Graph* g = input->getGraph();
  for (unsigned i = 0; i < nodes.size(); ++i) {
    const NodeVertex& v = nodes[i];
    // Empty records sit at the origin and would stretch the box towards it.
    if (!g || !g->isElement(node(i)) || input->isNodeHidden(i)) continue;
    any = true;
    // The depth extent is the larger of the two half sizes: a node 4 wide and 2 high reaches 2
    // units either way along z.
    const float hw = v.w / 2, hh = v.h / 2, hd = std::max(hw, hh);
    lo[0] = std::min(lo[0], v.x - hw);
    hi[0] = std::max(hi[0], v.x + hw);
    lo[1] = std::min(lo[1], v.y - hh);
    hi[1] = std::max(hi[1], v.y + hh);
    lo[2] = std::min(lo[2], v.z - hd);
    hi[2] = std::max(hi[2], v.z + hd);
    maxSize = std::max(maxSize, std::max(v.w, v.h));
    const int shape = int(v.shape);
    // One bit per shape: shape 3 sets the value 8. The shift requires shapes from 0 to 31.
    glyphs |= 1u << shape;
    // Zero means that no border has been seen yet; spheres are left out.
    if (v.borderWidth > 0 && shape != GlyphManager::Sphere && (minBorder == 0 || v.borderWidth < minBorder)) minBorder = v.borderWidth;
  }
  // Bends and curves can reach beyond the nodes, so the edge vertices widen the box too.
  for (const EdgeVertex& v : edges) {
    any = true;
    lo[0] = std::min(lo[0], v.x);
    hi[0] = std::max(hi[0], v.x);
    lo[1] = std::min(lo[1], v.y);
    hi[1] = std::max(hi[1], v.y);
    lo[2] = std::min(lo[2], v.z);
    hi[2] = std::max(hi[2], v.z);
  }
  // With nothing visible the box stays cleared.
  if (any) box = BoundingBox(Coord(lo[0], lo[1], lo[2]), Coord(hi[0], hi[1], hi[2]));
}

namespace {

#ifndef GL_MAP_WRITE_BIT
// OpenGL's standard values, for headers that lack them.
#define GL_MAP_WRITE_BIT 0x0002
#endif
#ifndef GL_MAP_INVALIDATE_BUFFER_BIT
#define GL_MAP_INVALIDATE_BUFFER_BIT 0x0008
#endif

// The whole of the bound array buffer made anew from data. A large one is mapped and written
// over the cores: handing the GL the data to copy on this thread costs a large graph's first
// frame a noticeable share of its time.
void fillBuffer(QOpenGLFunctions* f, const void* data, std::size_t bytes) {
  using Map = void*(QOPENGLF_APIENTRY*)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
  using Unmap = GLboolean(QOPENGLF_APIENTRY*)(GLenum);
  constexpr std::size_t large = std::size_t(16) << 20;
  QOpenGLContext* context = QOpenGLContext::currentContext();
  // The functions are looked up at run time, since a context may not offer them. If either is
  // missing, the plain copy is used.
  const auto map = bytes >= large && context ? reinterpret_cast<Map>(context->getProcAddress("glMapBufferRange")) : nullptr;
  const auto unmap = map ? reinterpret_cast<Unmap>(context->getProcAddress("glUnmapBuffer")) : nullptr;
  if (!map || !unmap) {
    f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), bytes ? data : nullptr, GL_DYNAMIC_DRAW);
    return;
  }
  // Passing no data only reserves the storage, which the mapping then fills.
  f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_DYNAMIC_DRAW);
  auto* out = static_cast<char*>(map(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
  if (!out) {
    f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
    return;
  }
  constexpr std::size_t chunk = std::size_t(4) << 20;
  const char* in = static_cast<const char*>(data);
  // 18 MiB make 5 chunks, the last of 2 MiB. The workers only copy memory; the OpenGL calls stay
  // on the thread that owns the context.
  forEachChunk((bytes + chunk - 1) / chunk, [&](std::size_t c) {
    const std::size_t at = c * chunk;
    std::memcpy(out + at, in + at, std::min(chunk, bytes - at));
  });
  // A buffer whose storage was lost while mapped is written again the plain way.
  if (!unmap(GL_ARRAY_BUFFER)) f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
}

}  // namespace

// Sends pending changes to the buffers, creating them on first use, and needs a current context.
// Without OpenGL functions it returns false and keeps the pending ranges for a later call.
bool GlVertexArrayManager::upload() {
  QOpenGLFunctions* f = detail::glf();
  if (!f) return false;
  if (!nodeVbo) f->glGenBuffers(1, &nodeVbo);
  if (!edgeVbo) f->glGenBuffers(1, &edgeVbo);
  const std::size_t nodeBytes = nodes.size() * sizeof(NodeVertex), edgeBytes = edges.size() * sizeof(EdgeVertex);
  f->glBindBuffer(GL_ARRAY_BUFFER, nodeVbo);
  // A changed size needs new storage, because glBufferSubData cannot grow a buffer.
  if (nodeUploadAll || nodeBytes != nodeVboSize) {
    fillBuffer(f, nodes.data(), nodeBytes);
    nodeVboSize = nodeBytes;
  } else if (nodeLo < nodeHi) {
    // One span covers the first to the last changed record, including unchanged ones between:
    // nodes 5 and 900 send 896 records.
    f->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(nodeLo * sizeof(NodeVertex)), GLsizeiptr((nodeHi - nodeLo) * sizeof(NodeVertex)),
                       &nodes[nodeLo]);
  }
  f->glBindBuffer(GL_ARRAY_BUFFER, edgeVbo);
  if (edgeUploadAll || edgeBytes != edgeVboSize) {
    fillBuffer(f, edges.data(), edgeBytes);
    edgeVboSize = edgeBytes;
  } else if (edgeLo < edgeHi) {
    f->glBufferSubData(GL_ARRAY_BUFFER, GLintptr(edgeLo * sizeof(EdgeVertex)), GLsizeiptr((edgeHi - edgeLo) * sizeof(EdgeVertex)),
                       &edges[edgeLo]);
  }
  // While a buffer stays bound, OpenGL takes vertex pointers set later as offsets into it.
  f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  nodeUploadAll = edgeUploadAll = false;
  // A low end above the high end means an empty range, from which update() can widen again with
  // min and max.
  nodeLo = edgeLo = SIZE_MAX;
  nodeHi = edgeHi = 0;
  return true;
}

}  // namespace orv
