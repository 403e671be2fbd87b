// Opening a graph in the view: setGraph (which places the nodes by their latitude and longitude,
// frames the view and lays the nodes out) and the first frame, for 10k, 100k and 1M nodes with
// as many edges, against the same for a graph of one node (the view's fixed costs: the half
// second the page gets to settle, the first frame of the map). Needs a display.

#include <QApplication>
#include <QGLWidget>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::unique_ptr<orv::Graph> makeGraph(unsigned n) {
  auto g = std::make_unique<orv::Graph>();
  std::vector<orv::node> nodes;
  g->addNodes(n, &nodes);
  g->reserveEdges(n);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> lat(-60, 70), lng(-180, 180);
  std::uniform_int_distribution<unsigned> pick(0, n - 1);
  auto* latitude = g->getLocalProperty<orv::DoubleProperty>("latitude");
  auto* longitude = g->getLocalProperty<orv::DoubleProperty>("longitude");
  latitude->reserveNodes(n);
  longitude->reserveNodes(n);
  for (orv::node v : nodes) {
    latitude->setNodeValue(v, lat(rng));
    longitude->setNodeValue(v, lng(rng));
  }
  for (unsigned i = 0; n > 1 && i < n; ++i) g->addEdge(nodes[pick(rng)], nodes[pick(rng)]);
  return g;
}

// Milliseconds from setGraph to the end of the first frame, in a new view each time.
double openMs(orv::Graph* g) {
  orv::GoogleMapsView view;
  view.setupUi();
  orv::GoogleMapsGraphicsView* scene = view.getGoogleMapsGraphicsView();
  scene->resize(1024, 768);
  scene->show();
  QApplication::processEvents();
  const auto t = Clock::now();
  view.setGraph(g);
  scene->viewport()->repaint();
  static_cast<QGLWidget*>(scene->viewport())->makeCurrent();
  glFinish();
  const double ms = msSince(t);
  view.setGraph(nullptr);
  delete scene;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto one = makeGraph(1);
  const double fixed = openMs(one.get());
  std::printf("Opening a graph in the view (setGraph to the end of the first frame, 1024x768)\n");
  std::printf("  %-40s %10.1f ms\n", "one node (the view's fixed costs)", fixed);
  for (unsigned n : {10000u, 100000u, 1000000u}) {
    const auto g = makeGraph(n);
    const double ms = openMs(g.get());
    std::printf("  %-40s %10.1f ms  %6.2fx the fixed costs  (%.0f ms beyond them)%s\n",
                (std::to_string(n) + " nodes, as many edges").c_str(), ms, ms / fixed, ms - fixed,
                n == 1000000u ? (ms <= 5000 ? "  target <= 5000 ms: ok" : "  target <= 5000 ms: MISSED") : "");
  }
  return 0;
}
