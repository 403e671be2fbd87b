#pragma once
// A scene: ordered named layers, each with a camera, drawn in order over a background.

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvel/core/Color.h"
#include "orvel/ogl/BoundingBox.h"
#include "orvel/ogl/SelectedEntity.h"

namespace orv {

class Camera;
class GlCPULODCalculator;
class GlGraphComposite;
class GlLayer;
class GlSimpleEntity;
class Graph;

class GlScene {
 public:
  // The scene owns the calculator; a null one is replaced by a new GlCPULODCalculator.
  explicit GlScene(GlCPULODCalculator* calculator = nullptr);
  GlScene(const GlScene&) = delete;
  GlScene& operator=(const GlScene&) = delete;
  ~GlScene();  // deletes the layers with their entities

  // Layers, drawn in list order (later above).
  // A new layer of that name at the end of the list; the existing layer when there is one.
  GlLayer* createLayer(const std::string& name);
  GlLayer* getLayer(const std::string& name) const;
  // Appends a layer built elsewhere; the scene takes ownership. Null is ignored.
  void addExistingLayer(GlLayer* layer);
  // Takes the layer out of the list, deleting it when deleteLayer is true.
  void removeLayer(GlLayer* layer, bool deleteLayer = true);
  // Deletes every layer with its entities.
  void clearLayersList();
  const std::vector<std::pair<std::string, GlLayer*>>& getLayersList() const { return layers; }

  // Viewport in widget pixels (x, y, width, height); the cameras measure the screen by it.
  // A scene held by a widget follows the widget's size (see setViewportSource).
  void setViewport(int x, int y, int width, int height);
  std::array<int, 4> getViewport() const { return viewportSource ? viewportSource() : viewport; }
  // A function giving the viewport whenever it is asked for (null: the value set last).
  void setViewportSource(std::function<std::array<int, 4>()> source) { viewportSource = std::move(source); }
  const std::function<std::array<int, 4>()>& getViewportSource() const { return viewportSource; }
  // Where the viewport's bottom-left corner lies in the framebuffer when drawing into a larger
  // surface (the graphics item draws into the graphics view's viewport); (0, 0) by default.
  void setGlViewportOrigin(int x, int y) { glOrigin = {x, y}; }

  void setBackgroundColor(const Color& c) { backgroundColor = c; }
  const Color& getBackgroundColor() const { return backgroundColor; }
  // Whether draw() clears the colour buffer with the background colour first (default true).
  void setClearBufferAtDraw(bool clear) { clearBufferAtDraw = clear; }
  bool getClearBufferAtDraw() const { return clearBufferAtDraw; }

  // Takes ownership of the calculator and tells it its scene; null is ignored.
  void setCalculator(GlCPULODCalculator* calculator);
  GlCPULODCalculator* getCalculator() const { return calculator; }

  // The graph composite last added to one of the layers (null when none is left), its layer
  // and that layer's camera.
  GlGraphComposite* getGlGraphComposite() const { return graphComposite; }
  GlLayer* getGraphLayer() const { return graphLayer; }
  Camera* getGraphCamera() const;

  // Fits every layer's camera to what the layer shows.
  void centerScene();
  // Zooms every visible layer by step wheel steps (factor 1.1 each) about the widget pixel (x, y).
  void zoomXY(int step, int x, int y);
  // The box of everything visible in the visible layers.
  BoundingBox getBoundingBox() const;

  // The cameras of every layer as XML text, and back. setWithXML applies the cameras of the
  // layers it names that exist here; malformed text changes nothing and returns false.
  std::string getXMLOnlyForCameras() const;
  bool setWithXML(const std::string& text, Graph* graph);

  // Draws every visible layer with the current OpenGL context. A frame that runs out of memory
  // is skipped with a warning (once for the scene) and leaves the GL state as it found it; the
  // next frame tries again.
  void draw();

  // Gives up a frame that ran out of memory: unbinds and disables what a failed drawing may have
  // left, and warns the first time for the scene. For the paths that draw the scene (widgets,
  // items), which catch std::bad_alloc and std::length_error around their own work too.
  void skipFrame(const std::exception& e);

  // What the scene's entities call when their picture changed outside any drawing; the widget
  // holding the scene answers with a redraw. Null (the default) does nothing.
  void setRedrawHandler(std::function<void()> handler) { redrawHandler = std::move(handler); }
  void requestRedraw() {
    if (redrawHandler) redrawHandler();
  }

  // Picking at the widget pixel (x, y), in the given layer or in all layers (null); see
  // GlMainWidget for the contract.
  bool pickNodesEdges(int x, int y, SelectedEntity& selected, GlLayer* layer = nullptr);
  bool pickGlEntities(int x, int y, std::vector<SelectedEntity>& picked, GlLayer* layer = nullptr);

 private:
  friend class GlLayer;
  void entityAdded(GlLayer* layer, GlSimpleEntity* e);
  void entityRemoved(GlLayer* layer, GlSimpleEntity* e);
  void centerLayer(GlLayer* layer);
  void drawLayers();

  std::vector<std::pair<std::string, GlLayer*>> layers;
  std::array<int, 4> viewport{{0, 0, 1, 1}};
  std::function<std::array<int, 4>()> viewportSource;
  std::array<int, 2> glOrigin{{0, 0}};
  Color backgroundColor{255, 255, 255, 255};
  bool clearBufferAtDraw = true;
  GlCPULODCalculator* calculator;
  GlGraphComposite* graphComposite = nullptr;
  GlLayer* graphLayer = nullptr;
  std::function<void()> redrawHandler;
  bool warnedOutOfMemory = false;
};

}  // namespace orv
