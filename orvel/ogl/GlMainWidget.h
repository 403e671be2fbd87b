#pragma once
// The host's OpenGL widget: it holds a scene, draws it, and finds what is drawn under a pixel.
//
// Every GlMainWidget shares the context of getFirstQGLWidget(), a hidden widget created on
// first use, where buffers, shaders and textures live. The widget may never be shown (a
// GlMainWidgetGraphicsItem then draws its scene); its size still sets the scene's viewport.

#include <QGLWidget>
#include <QImage>

#include <vector>

#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/SelectedEntity.h"

namespace orv {

class GlLayer;
class View;

class GlMainWidget : public QGLWidget {
  Q_OBJECT
 public:
  explicit GlMainWidget(QWidget* parent = nullptr, View* view = nullptr);
  ~GlMainWidget() override;

  GlScene* getScene() { return &scene; }
  View* getView() const { return view; }
  void setView(View* v) { view = v; }

  // The hidden widget whose context every GL widget shares; created on the first call.
  static QGLWidget* getFirstQGLWidget();
  // The format every GL widget of the host uses (alpha, depth, stencil, double buffer).
  static QGLFormat defaultFormat();

  // Antialiasing by multisampling, off at first. The samples the GL offers for it (at most 4),
  // 0 when it offers none: the switch then changes nothing. It applies to the pictures of
  // createPicture(), through which graphics items and headless runs draw the scene.
  static int antialiasingSamples();
  bool isAntialiased() const { return antialiased; }
  void setAntialiasing(bool on);

  // Fits the scene's cameras to what it shows, then redraws.
  void centerScene();
  // Asks for a redraw: repaints the widget when it is shown and tells the items drawing it.
  void draw(bool graphChanged = true);
  void redraw() { draw(false); }

  // The front-most node, else the nearest edge (within a few pixels), drawn at the widget
  // pixel (x, y); layer null looks in every layer. Computed from the drawn geometry, without
  // drawing. selected is reset when nothing is found.
  bool pickNodesEdges(int x, int y, SelectedEntity& selected, GlLayer* layer = nullptr);
  // The simple entities (polygons by their filled area, spheres, others by their box) drawn at
  // (x, y), front-most first; graph elements are not listed.
  bool pickGlEntities(int x, int y, std::vector<SelectedEntity>& picked, GlLayer* layer = nullptr);

  // The scene drawn offscreen at the given size (the widget's size when 0), with alpha; null when
  // there is no GL or not enough memory for the picture.
  QImage createPicture(int width = 0, int height = 0);
  // Sets the scene's viewport to the widget's size.
  void syncViewport();

 signals:
  // A redraw was asked for (draw() or redraw()).
  void viewDrawn(orv::GlMainWidget* widget, bool graphChanged);

 protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeGL(int w, int h) override;

 private:
  GlScene scene;
  View* view;
  bool redrawQueued = false;
  bool antialiased = false;
};

}  // namespace orv
