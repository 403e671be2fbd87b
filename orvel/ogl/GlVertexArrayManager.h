#pragma once
// The vertex arrays a graph is drawn from, kept in step with its properties.
//
// One node record per node id (deleted ids hold an empty record) and a run of line vertices per
// edge. Changes reported by the input data are applied at the next update(): only the records
// of the elements that changed are recomputed, and only the changed range is uploaded.

#include <QtGlobal>

#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "orvel/ogl/BoundingBox.h"
#include "orvel/ogl/GlGraphInputData.h"

namespace orv {

struct NodeVertex {
  float x, y, z;
  float w, h;
  std::uint8_t color[4];
  std::uint8_t border[4];
  float shape;        // glyph id
  float borderWidth;  // pixels
};

struct EdgeVertex {
  float x, y, z;
  std::uint8_t color[4];
};

// An allocator whose elements start unwritten: a large array is made without a first pass of
// zeros, and its memory is taken only as it is written.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnwrittenAllocator<U>;
  };
  UnwrittenAllocator() = default;
  template <class U>
  UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using EdgeVertexArray = std::vector<EdgeVertex, UnwrittenAllocator<EdgeVertex>>;

class GlVertexArrayManager {
 public:
  explicit GlVertexArrayManager(GlGraphInputData* input);
  GlVertexArrayManager(const GlVertexArrayManager&) = delete;
  GlVertexArrayManager& operator=(const GlVertexArrayManager&) = delete;
  ~GlVertexArrayManager();

  // Asks for every array to be recomputed at the next update.
  void setHaveToComputeAll(bool all) { computeAll = computeAll || all; }
  bool haveToComputeAll() const { return computeAll; }

  // Change reports (the input data calls these).
  void structureChanged() { computeAll = true; }
  // The input data's edge path function changed, or its answers did: every edge is drawn again.
  void edgePathsChanged() { allEdges = true; }
  void roleChanged(GlGraphInputData::Role role);
  void nodeChanged(GlGraphInputData::Role role, unsigned id);
  void edgeChanged(GlGraphInputData::Role role, unsigned id);

  // Brings the CPU arrays up to date.
  void update();
  // Brings the GPU buffers up to date (needs a current context); returns false without one.
  bool upload();

  const std::vector<NodeVertex>& nodeVertices() const { return nodes; }
  const EdgeVertexArray& edgeVertices() const { return edges; }
  // The first vertex and the vertex count of each edge id (count 0 for a missing edge).
  const std::vector<unsigned>& edgeFirstVertex() const { return edgeFirst; }
  const std::vector<unsigned>& edgeVertexCount() const { return edgeCount; }
  // The plane extent of the edge vertices block by block (extentBlock vertices, whole line
  // segments, a block per extentBlock vertices, the last one shorter): four floats per block,
  // min x, max x, min y, max y.
  static constexpr unsigned extentBlock = 16;
  const std::vector<float>& edgeBlockExtents() const { return blockExtent; }
  // Node ids with a non-empty label; the version grows whenever the list or a text changes.
  const std::vector<unsigned>& labelledNodes();
  quint64 labelsVersion() const { return labelVersion; }

  GlGraphInputData* getInputData() const { return input; }

  unsigned nodeBuffer() const { return nodeVbo; }
  unsigned edgeBuffer() const { return edgeVbo; }

  // Box of the drawn nodes (with their sizes) and edges; largest node extent (world units).
  BoundingBox getBoundingBox();
  float maxNodeSize();
  // The glyph ids of the nodes, a bit per id; the thinnest border of a glyph that has one
  // (spheres have none), 0 when none has.
  unsigned glyphsInUse();
  float thinnestBorder();
  // Grows whenever positions, sizes or edge geometry change.
  quint64 geometryVersion() const { return geomVersion; }

  static constexpr int curveSegments = 16;
  static constexpr int bsplineShape = 16;

 private:
  void rebuildNodes();
  void rebuildEdges();
  void fillNode(unsigned id);
  // The line vertices (in pairs) of an edge drawn through the input data's path function, into
  // out; false when it is drawn without (no function, or the function declined).
  bool pathVertices(unsigned id, std::vector<Coord>& out) const;
  // Appends edge id's line vertices (in pairs, with its colour) to out and returns how many:
  // none for a missing edge or one to a hidden node. Reads the graph only, so that edges can be
  // laid out on several threads at once.
  unsigned appendEdge(unsigned id, EdgeVertexArray& out) const;
  // Measures the blocks holding the edge vertices [lo, hi).
  void measureBlocks(std::size_t lo, std::size_t hi);
  void markNode(unsigned id, bool geometry);
  void markEdge(unsigned id);
  void releaseBuffers();
  void summarise();

  GlGraphInputData* input;
  std::vector<NodeVertex> nodes;
  EdgeVertexArray edges;
  std::vector<unsigned> edgeFirst, edgeCount;
  std::vector<float> blockExtent;
  EdgeVertexArray oneEdge;  // an edge's vertices, made again when it alone changed
  std::vector<unsigned> labels;
  bool labelsDirty = true;
  quint64 labelVersion = 0;

  bool computeAll = true;
  bool allNodes = false, allEdges = false;
  std::vector<unsigned> dirtyNodes, dirtyEdges;
  std::vector<std::uint8_t> nodeFlags, edgeFlags;  // bit 0 queued, bit 1 geometry

  // Ranges to upload; full uploads when the sizes changed.
  bool nodeUploadAll = true, edgeUploadAll = true;
  std::size_t nodeLo = SIZE_MAX, nodeHi = 0, edgeLo = SIZE_MAX, edgeHi = 0;
  unsigned nodeVbo = 0, edgeVbo = 0;
  std::size_t nodeVboSize = 0, edgeVboSize = 0;

  // What summarise() finds out, recomputed after any change.
  bool summaryDirty = true;
  BoundingBox box;
  float maxSize = 0.f;
  unsigned glyphs = 0;
  float minBorder = 0.f;
  quint64 geomVersion = 1;
};

}  // namespace orv
