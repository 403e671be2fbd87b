// Scene figures: one repaint of the view over the web map for 10k and 100k nodes, with the share
// taken by the camera fit (its calls into the page) and the ratio to drawing the same graph
// without the map; and the view type switch for 10k, 100k and 1M nodes with as many edges, to a
// map type and to Globe and back. Needs a display (run under xvfb-run).

#include <QApplication>
#include <QGLWidget>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/webMapViewBox.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

template <typename F>
double bestMs(int runs, F&& f) {
  double b = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto t = Clock::now();
    f();
    b = std::min(b, msSince(t));
  }
  return b;
}

void verdict(const char* what, double value, double target, const char* unit) {
  std::printf("  %-52s %10.3f %-3s target <= %.2f  %s\n", what, value, unit, target, value <= target ? "ok" : "MISSED");
}

// n nodes spread over Europe and n edges between random nodes, placed by latitude/longitude.
std::unique_ptr<orv::Graph> makeGraph(unsigned n) {
  auto g = std::make_unique<orv::Graph>();
  std::vector<orv::node> nodes;
  g->addNodes(n, &nodes);
  g->reserveEdges(n);
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> lat(36, 60), lng(-10, 30);
  std::uniform_int_distribution<unsigned> pick(0, n - 1);
  auto* latitude = g->getLocalProperty<orv::DoubleProperty>("latitude");
  auto* longitude = g->getLocalProperty<orv::DoubleProperty>("longitude");
  latitude->reserveNodes(n);
  longitude->reserveNodes(n);
  for (orv::node v : nodes) {
    latitude->setNodeValue(v, lat(rng));
    longitude->setNodeValue(v, lng(rng));
  }
  for (unsigned i = 0; i < n; ++i) g->addEdge(nodes[pick(rng)], nodes[pick(rng)]);
  g->getLocalProperty<orv::SizeProperty>("viewSize")->setAllNodeValue(orv::Size(0.3f, 0.3f, 0.3f));
  return g;
}

void repaint(orv::GoogleMapsGraphicsView* scene) {
  scene->viewport()->repaint();
  static_cast<QGLWidget*>(scene->viewport())->makeCurrent();
  glFinish();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orv::GoogleMapsView view;
  view.setupUi();
  orv::GoogleMapsGraphicsView* scene = view.getGoogleMapsGraphicsView();
  scene->resize(1024, 768);
  scene->show();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  orv::GoogleMaps* page = scene->getGoogleMaps();

  std::printf("Repaint over the web map (1024 x 768, zoom 4)\n");
  for (unsigned n : {10000u, 100000u}) {
    auto g = makeGraph(n);
    scene->setGraph(g.get());
    scene->createLayoutWithLatLngs("latitude", "longitude");
    view.viewTypeChanged("RoadMap");
    page->setCurrentZoom(4);
    page->setMapCenter(48, 10);
    repaint(scene);  // buffers and tiles
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
    repaint(scene);

    const double withMap = bestMs(15, [&] { repaint(scene); });
    orv::GlScene* glScene = scene->getGlMainWidget()->getScene();
    const double pageCalls = bestMs(50, [&] { orv::webMapViewBox(page, scene->width(), scene->height()); });
    const double fit = bestMs(50, [&] {
      orv::GlSceneZoomAndPan zoom(glScene, orv::webMapViewBox(page, scene->width(), scene->height()), "Main", 1, true,
                                  1.2649110640673518);
      zoom.zoomAndPanAnimationStep(1);
    });
    // The same graph with the same camera, the page hidden: no map drawn, no camera fit.
    page->setVisible(false);
    repaint(scene);
    const double withoutMap = bestMs(15, [&] { repaint(scene); });
    page->setVisible(true);
    repaint(scene);

    std::printf(" %u nodes, %u edges\n", n, n);
    std::printf("  %-52s %10.3f ms\n", "repaint with the map", withMap);
    std::printf("  %-52s %10.3f ms\n", "repaint of the graph alone (page hidden)", withoutMap);
    std::printf("  %-52s %10.3f ms (%.1f %% of the repaint)\n", "page calls of the camera fit", pageCalls, 100 * pageCalls / withMap);
    verdict("camera fit (page calls and zoom-and-pan)", fit, 1.0, "ms");
    verdict("repaint with the map / graph alone", withMap / withoutMap, 1.3, "x");
    scene->setGraph(nullptr);
  }

  std::printf("View type switch (nodes and as many edges)\n");
  for (unsigned n : {10000u, 100000u, 1000000u}) {
    auto g = makeGraph(n);
    scene->setGraph(g.get());
    scene->createLayoutWithLatLngs("latitude", "longitude");
    view.viewTypeChanged("RoadMap");
    const double toMap = bestMs(3, [&] { view.viewTypeChanged("Satellite"); });
    double toGlobe = 1e300, back = 1e300;
    for (int i = 0; i < 3; ++i) {
      toGlobe = std::min(toGlobe, bestMs(1, [&] { view.viewTypeChanged("Globe"); }));
      back = std::min(back, bestMs(1, [&] { view.viewTypeChanged("RoadMap"); }));
    }
    const double toPolygon = bestMs(3, [&] { view.viewTypeChanged("Polygon"); });
    const double firstRepaint = bestMs(1, [&] { repaint(scene); });
    std::printf(" %u nodes, %u edges\n", n, n);
    verdict("map type to map type", toMap, 1000, "ms");
    verdict("map type to Globe", toGlobe, 1000, "ms");
    verdict("Globe back to a map type", back, 1000, "ms");
    std::printf("  %-52s %10.3f ms\n", "RoadMap to Polygon", toPolygon);
    std::printf("  %-52s %10.3f ms\n", "first repaint after the switch (arrays rebuilt)", firstRepaint);
    std::printf("  %-52s %10.3f us\n", "  per node, to Globe", 1000 * toGlobe / n);
    view.viewTypeChanged("RoadMap");
    scene->setGraph(nullptr);
  }
  scene->setGraph(nullptr);
  delete scene;
  return 0;
}
