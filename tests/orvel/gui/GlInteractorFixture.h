#pragma once
// A shown 400 x 300 GlMainWidget looking at the plane box (0, 0)-(400, 300) from above, so that
// the widget pixel (x, y) is the world point (x, 300 - y); and a small graph drawn on it:
//
//   a (100, 100) ------ab------ b (300, 100)      (widget pixels; nodes 20 pixels wide)
//                                |
//                          bc, bends at (360, 180) and (300, 220)
//                                |
//                         c (200, 250)

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

#include "TestUtils.h"
#include "orvel/core/BooleanProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/PluginLister.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/gui/Interactor.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

namespace guitest {

inline orv::Coord world(double x, double y) { return orv::Coord(float(x), float(300 - y), 0.f); }

struct GlFixture {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::node a, b, c;
  orv::edge ab, bc;
  orv::GlGraphComposite* composite;
  orv::LayoutProperty* layout;
  orv::BooleanProperty* selection;
  orv::StringProperty* name;
  std::unique_ptr<orv::Interactor> interactor;
  bool exposed = false;

  GlFixture() {
    widget.resize(400, 300);
    orv::GlScene* scene = widget.getScene();
    orv::GlLayer* layer = scene->createLayer("Main");
    layer->setCamera(new orv::Camera(scene, false));
    name = graph.getProperty<orv::StringProperty>("name");
    a = named("a");
    b = named("b");
    c = named("c");
    ab = graph.addEdge(a, b);
    bc = graph.addEdge(b, c);
    composite = new orv::GlGraphComposite(&graph);
    orv::GlGraphInputData* in = composite->getInputData();
    layout = in->getElementLayout();
    selection = in->getElementSelected();
    layout->setNodeValue(a, world(100, 100));
    layout->setNodeValue(b, world(300, 100));
    layout->setNodeValue(c, world(200, 250));
    layout->setEdgeValue(bc, {world(360, 180), world(300, 220)});
    in->getElementSize()->setAllNodeValue(orv::Size(20.f, 20.f, 20.f));
    layer->addGlEntity(composite, "Graph");
    widget.show();
    QApplication::setActiveWindow(&widget);
    exposed = QTest::qWaitForWindowExposed(&widget);
    orv::GlSceneZoomAndPan(scene, orv::BoundingBox(orv::Coord(0.f, 0.f, 0.f), orv::Coord(400.f, 300.f, 0.f)), "Main", 1, false)
        .zoomAndPanAnimationStep(1);
  }
  ~GlFixture() {
    // Uninstalled while its target still exists.
    if (interactor) interactor->uninstall();
    interactor.reset();
  }
  orv::node named(const char* n) {
    const orv::node x = graph.addNode();
    name->setNodeValue(x, n);
    return x;
  }
  orv::node byName(const std::string& n) const {
    for (orv::node x : graph.nodes())
      if (name->getNodeValue(x) == n) return x;
    return orv::node();
  }

  // The host's interactor of that name, built and installed on the widget as a view would.
  orv::Interactor* use(const std::string& interactorName) {
    if (interactor) interactor->uninstall();
    interactor.reset(orv::PluginLister::instance()->getPluginObject<orv::Interactor>(interactorName));
    if (!interactor) return nullptr;
    interactor->construct();
    interactor->install(&widget);
    return interactor.get();
  }

  orv::Camera& camera() { return *widget.getScene()->getGraphCamera(); }
  // Where a world point is drawn now.
  QPointF screenOf(const orv::Coord& p) {
    const orv::Coord s = camera().worldTo2DScreen(p);
    return QPointF(s[0], s[1]);
  }
  orv::GraphUndoStack& undo() { return *orv::GraphUndoStack::of(&graph); }

  // Real mouse events, delivered as the window system would, with the modifiers held.
  void send(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent e(type, p, widget.mapToGlobal(p), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &e);
  }
  void click(const QPoint& p, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(&widget, button, modifiers, p);
  }
  // Press at from, moves in steps to to, release there; the modifiers are held all along.
  void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
            Qt::MouseButton button = Qt::LeftButton, int steps = 5) {
    send(QEvent::MouseButtonPress, from, button, button, modifiers);
    for (int i = 1; i <= steps; ++i) send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, button, modifiers);
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
  }
};

}  // namespace guitest
