#pragma once
// A live geographic view for the interactor tests: shown at 800 x 600 on a small graph of three
// capitals placed by their "latitude" and "longitude" properties (Paris - Berlin is an edge),
// with an event log on the view's GL widget behind the interactors.
//
// Building it waits for the real map page (about two seconds), so a test class shares one.

#include <QApplication>
#include <QGraphicsView>
#include <QLineF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "TestUtils.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/Interactor.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

namespace geotest {

// Records the types of the events that reach it. Installed on the GL widget before any
// interactor, it is asked after them and so sees only the events they let through.
class EventLog : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    types.push_back(event->type());
    return false;
  }
  bool saw(QEvent::Type type) const { return std::find(types.begin(), types.end(), type) != types.end(); }
  void clear() { types.clear(); }
  std::vector<QEvent::Type> types;
};

class GeoViewFixture {
 public:
  orv::Graph graph;
  orv::node paris, berlin, madrid;
  orv::edge parisBerlin;
  orv::GoogleMapsView* view = nullptr;
  EventLog passed;

  GeoViewFixture() {
    auto* lat = graph.getProperty<orv::DoubleProperty>("latitude");
    auto* lng = graph.getProperty<orv::DoubleProperty>("longitude");
    auto* name = graph.getProperty<orv::StringProperty>("name");
    auto city = [&](const char* n, double la, double lo) {
      const orv::node x = graph.addNode();
      lat->setNodeValue(x, la);
      lng->setNodeValue(x, lo);
      name->setNodeValue(x, n);
      return x;
    };
    paris = city("Paris", 48.8566, 2.3522);
    berlin = city("Berlin", 52.52, 13.405);
    madrid = city("Madrid", 40.4168, -3.7038);
    parisBerlin = graph.addEdge(paris, berlin);
  }

  ~GeoViewFixture() {
    // The view deletes its interactors; the scene view it leaves behind deletes the scene.
    QGraphicsView* shown = view ? view->graphicsView() : nullptr;
    delete view;
    delete shown;
  }

  // Builds and shows the view and gives it the graph; false when the window never showed.
  bool build() {
    view = new orv::GoogleMapsView(nullptr);
    view->setupUi();
    QGraphicsView* shown = view->graphicsView();
    shown->resize(800, 600);
    shown->show();
    if (!QTest::qWaitForWindowExposed(shown)) return false;
    glWidget()->installEventFilter(&passed);
    view->setGraph(&graph);
    // The interactors are tried on edges where their straight segments lie.
    auto* options = qobject_cast<GoogleMapsViewConfigWidget*>(view->configurationWidgets()[1]);
    if (!options) return false;
    options->edgeModeCB->setCurrentIndex(0);
    view->applySettings();
    settle();
    return true;
  }

  orv::GoogleMapsGraphicsView* scene() const { return view->getGoogleMapsGraphicsView(); }
  orv::GlMainWidget* glWidget() const { return scene()->getGlMainWidget(); }
  orv::GoogleMaps* maps() const { return scene()->getGoogleMaps(); }
  QWidget* viewport() const { return view->graphicsView()->viewport(); }
  orv::Camera& camera() const { return *glWidget()->getScene()->getGraphCamera(); }

  // Lets the view repaint (which aligns the camera with the web map in the map types).
  void settle() {
    view->draw(nullptr);
    QTest::qWait(50);
  }

  void setType(const char* typeName) {
    view->viewTypeChanged(QString::fromLatin1(typeName));
    settle();
  }

  // Makes i the view's only and current interactor, built as the host builds it.
  template <typename I>
  I* use(I* i) {
    i->construct();
    view->setInteractors({i});
    view->setCurrentInteractor(i);
    passed.clear();
    return i;
  }

  // Where a node is drawn now, in GL widget pixels.
  QPointF screenOf(orv::node n) const {
    const orv::Coord s = camera().worldTo2DScreen(scene()->getGeoLayout()->getNodeValue(n));
    return QPointF(s[0], s[1]);
  }
  // The world point drawn at a pixel, at the depth of the plane z = 0 under the camera's centre.
  orv::Coord worldAt(const QPointF& p) const {
    const float depth = camera().worldTo2DScreen(camera().getCenter())[2];
    return camera().screenTo3DWorld(orv::Coord(float(p.x()), float(p.y()), depth));
  }
  // Slides the camera (plane types) so that the node is drawn at the pixel.
  void bringNodeTo(orv::node n, const QPointF& pixel) {
    camera().move(worldAt(screenOf(n)) - worldAt(pixel));
    settle();
  }

  // A pixel at least 70 pixels away from the drawn graph (its nodes and the Paris - Berlin edge)
  // and from the given points; (-1, -1) when there is none.
  QPoint awayFromTheGraph(const std::vector<QPoint>& alsoAvoid = {}) const {
    const QPointF p = screenOf(paris), b = screenOf(berlin), m = screenOf(madrid);
    for (int y = 80; y <= 520; y += 20)
      for (int x = 80; x <= 720; x += 20) {
        const QPointF c(x, y);
        double d = std::min({distanceToSegment(c, p, b), QLineF(c, m).length(), QLineF(c, p).length()});
        for (const QPoint& q : alsoAvoid) d = std::min(d, QLineF(c, QPointF(q)).length());
        if (d >= 70) return QPoint(x, y);
      }
    return QPoint(-1, -1);
  }
  static double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / len2, 1.0) : 0.0;
    return QLineF(p, a + ab * t).length();
  }

  // Events delivered to the GL widget as its graphics item delivers them.
  void mouse(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(p), QPointF(glWidget()->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(glWidget(), &e);
  }
  void press(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, p, button, button); }
  void release(const QPoint& p, Qt::MouseButton button = Qt::LeftButton) {
    mouse(QEvent::MouseButtonRelease, p, button, Qt::NoButton);
  }
  void moveTo(const QPoint& p, Qt::MouseButtons buttons = Qt::NoButton) {
    mouse(QEvent::MouseMove, p, Qt::NoButton, buttons);
  }
  void wheel(const QPoint& p, const QPoint& angleDelta) {
    QWheelEvent e(QPointF(p), QPointF(glWidget()->mapToGlobal(p)), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(glWidget(), &e);
  }
  void key(Qt::Key k) { QTest::keyClick(glWidget(), k); }
};

}  // namespace geotest
