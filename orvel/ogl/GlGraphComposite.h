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

#include <vector>

namespace orv {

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

  // The front-most node, else the nearest edge, drawn at the widget pixel (x, y) by camera.
  bool pickNodesEdges(float x, float y, const Camera& camera, float maxDepth, SelectedEntity& selected);

 private:
  void drawEdges();
  void drawNodes(const Camera& camera);
  void drawLabels(const Camera& camera);
  // The pixels of a node of size 1 (times the eye distance in perspective).
  float nodePixelScale(const Camera& camera) const;

  GlGraphInputData inputData;
  GlGraphRenderingParameters parameters;
  GlGraphPicker picker;
  GlLabelPlacement placement;
  std::vector<LabelCandidate> candidates;
  std::vector<float> labelWidths;  // by node id, for the labels' version below
  quint64 labelWidthsVersion = 0;
};

}  // namespace orv
