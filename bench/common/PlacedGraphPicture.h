#pragma once
// An offscreen picture of a graph whose nodes stand at their "longitude" and "latitude"
// properties (degrees as plane units), on white, framed on the graph: the scene the drawing
// benchmarks time. The picture holds the widget; the graph stays the caller's.

#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

namespace benchfig {

struct PlacedGraphPicture {
  orv::GlMainWidget widget;
  orv::GlScene* scene = nullptr;
  orv::GlLayer* layer = nullptr;
  orv::GlGraphComposite* composite = nullptr;
  orv::GlGraphInputData* input = nullptr;

  PlacedGraphPicture(orv::Graph& g, int width, int height) {
    widget.resize(width, height);
    scene = widget.getScene();
    scene->setBackgroundColor(orv::Color(255, 255, 255));
    layer = scene->createLayer("Main");
    layer->setCamera(new orv::Camera(scene, false));
    composite = new orv::GlGraphComposite(&g);
    input = composite->getInputData();
    auto* lat = g.getLocalProperty<orv::DoubleProperty>("latitude");
    auto* lng = g.getLocalProperty<orv::DoubleProperty>("longitude");
    for (orv::node n : g.nodes())
      input->getElementLayout()->setNodeValue(n, orv::Coord(float(lng->getNodeValue(n)), float(lat->getNodeValue(n)), 0.f));
  }

  // Adds the graph to the scene and frames the camera on it (after the caller's settings).
  void show() {
    layer->addGlEntity(composite, "Graph");
    orv::GlSceneZoomAndPan(scene, composite->getBoundingBox(), "Main", 1).zoomAndPanAnimationStep(1);
  }
};

}  // namespace benchfig
