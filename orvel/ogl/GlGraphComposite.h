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

  GlGraphInputData inputData;
  GlGraphRenderingParameters parameters;
  GlGraphPicker picker;
};

}  // namespace orv
