#pragma once
// A graph as a scene entity: nodes as glyphs, edges as lines or curves, node labels.
//
// Added to a layer, it becomes its scene's graph composite. It draws from its input data
// (one property per rendering role) through vertex buffers that are updated only for what
// changed, and picks from the same geometry.

#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlGraphPicker.h"
#include "orvel/ogl/GlGraphRenderingParameters.h"
#include "orvel/ogl/GlLabelPlacement.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace orv {

class GlCopyPicture;
class Graph;
class SelectedEntity;

class GlGraphComposite : public GlComposite {
 public:
  explicit GlGraphComposite(Graph* graph);
  ~GlGraphComposite() override;

  Graph* getGraph() const { return inputData.getGraph(); }
  GlGraphInputData* getInputData() { return &inputData; }
  const GlGraphRenderingParameters& getRenderingParameters() const { return parameters; }
  void setRenderingParameters(const GlGraphRenderingParameters& p) { parameters = p; }
  GlGraphRenderingParameters& renderingParameters() { return parameters; }

  BoundingBox getBoundingBox() override;
  void draw(float lod, Camera* camera) override;

  // The node ids whose labels the last frame drew, in the order they were chosen (copy after copy
  // of a repeated world).
  const std::vector<unsigned>& drawnLabels() const { return labelled; }

  // Whether the last frame drew the copies of a repeated world through one picture.
  bool drewCopiesFromOnePicture() const { return fromOnePicture; }

  // The front-most node, else the nearest edge, drawn at the widget pixel (x, y) by camera.
  bool pickNodesEdges(float x, float y, const Camera& camera, float maxDepth, SelectedEntity& selected);

 private:
  // Each draws everything, or only the listed edge vertices or node ids when `only` is given,
  // with the alpha of their colours times `opacity`.
  void drawEdges(const Camera& camera, float opacity = 1.f, const std::vector<unsigned>* only = nullptr);
  void drawNodes(const Camera& camera, float opacity = 1.f, const std::vector<unsigned>* only = nullptr);
  // The label of `hot` (a node shown apart, or UINT_MAX) comes first; with it, the labels of the
  // nodes not marked in hotMark are dimmed.
  void drawLabels(const Camera& camera, unsigned hot);
  // The highlighted node when it is drawn (a node of the graph, not hidden), else UINT_MAX; fills
  // hotNodes (it and its neighbours), hotMark and hotEdgeVertices.
  unsigned collectHighlight();
  // The opaque entities drawn in the scene beside the graph (its composites' other entities).
  void collectOccluders(std::vector<GlSimpleEntity*>& out) const;
  // Whether one of them lies between the eye and the world point at, drawn at widget pixel (x, y).
  static bool isOccluded(const std::vector<GlSimpleEntity*>& occluders, const Camera& camera, const Coord& at, float x,
                         float y);
  // The records that meet what the camera shows, in order, into visible: the vertices of the
  // edge segments whose extent meets it (lines `lineWidth` pixels wide), the node records of the
  // nodes whose glyph meets it. They are drawn by one indexed call: a call per run of records
  // costs the software rasteriser more than the records it spares. False when every record does
  // or the camera is not a flat one looking down the z axis: then everything is drawn at once.
  bool visibleEdgeRuns(const Camera& camera, float lineWidth);
  bool visibleNodeRuns(const Camera& camera);
  // The pixels of a node of size 1 (times the eye distance in perspective).
  float nodePixelScale(const Camera& camera) const;

  // The copies of a repeated world drawn through one picture of the graph, when they lie whole
  // pixels apart and the picture holds the graph with its labels; false, with nothing drawn,
  // otherwise. The labels are placed once, so every copy shows the same (a node shown apart has
  // its label placed first, as copy by copy).
  bool drawCopiesFromOnePicture(float lod, const Camera& camera);

  bool drawingCopy = false;  // while draw() shows one of the input data's world copies
  std::unique_ptr<GlCopyPicture> copyPicture;
  bool fromOnePicture = false;
  float labelsLeft = 0, labelsRight = 0;  // the horizontal extent of the labels drawn, in pixels
  std::array<double, 6> refusedPicture{};  // what the last picture whose labels reached past it was drawn for
  GlGraphInputData inputData;
  GlGraphRenderingParameters parameters;
  GlGraphPicker picker;
  GlLabelPlacement placement;
  std::vector<LabelCandidate> candidates;
  std::vector<unsigned> labelled;
  std::vector<float> labelWidths;  // by node id, for the labels' version below
  quint64 labelWidthsVersion = 0;
  std::vector<unsigned> hotNodes, hotEdgeVertices;
  std::vector<std::uint8_t> hotMark;  // by node id, 1 for hotNodes, while they are drawn
  std::vector<unsigned> visible;
};

}  // namespace orv
