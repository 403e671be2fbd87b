// Opening a graph in the view: setGraph (which places the nodes by their latitude and longitude,
// frames the view and lays the nodes out) and the first frame, for 10k, 100k and 1M nodes with
// as many edges, against the same for a graph of one node (the view's fixed costs: the half
// second the page gets to settle, the first frame of the map), with the share of setGraph and of
// the first frame, and a frame drawn after it (the drawing alone, the arrays made). Needs a
// display.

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

struct Opening {
  double ms = 0;        // setGraph to the end of the first frame
  double setGraph = 0;  // of which setGraph
  double frame = 0;     // a frame drawn after it, arrays already made
};

// The opening of g in a new view.
Opening open(orv::Graph* g) {
  Opening o;
  orv::GoogleMapsView view;
  view.setupUi();
  orv::GoogleMapsGraphicsView* scene = view.getGoogleMapsGraphicsView();
  scene->resize(1024, 768);
  scene->show();
  QApplication::processEvents();
  const auto t = Clock::now();
  view.setGraph(g);
  o.setGraph = msSince(t);
  auto frame = [&] {
    scene->viewport()->repaint();
    static_cast<QGLWidget*>(scene->viewport())->makeCurrent();
    glFinish();
  };
  frame();
  o.ms = msSince(t);
  const auto again = Clock::now();
  frame();
  o.frame = msSince(again);
  view.setGraph(nullptr);
  delete scene;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const auto one = makeGraph(1);
  const double fixed = open(one.get()).ms;
  std::printf("Opening a graph in the view (setGraph to the end of the first frame, 1024x768)\n");
  std::printf("  %-40s %10.1f ms\n", "one node (the view's fixed costs)", fixed);
  for (unsigned n : {10000u, 100000u, 1000000u}) {
    const auto g = makeGraph(n);
    const Opening o = open(g.get());
    const double ms = o.ms;
    std::printf("  %-40s %10.1f ms  %6.2fx the fixed costs  (%.0f ms beyond them)%s\n",
                (std::to_string(n) + " nodes, as many edges").c_str(), ms, ms / fixed, ms - fixed,
                n == 1000000u ? (ms <= 5000 ? "  target <= 5000 ms: ok" : "  target <= 5000 ms: MISSED") : "");
    std::printf("  %-40s %10.1f ms setGraph, %.1f ms the first frame; a frame after it %.1f ms\n", "  of which", o.setGraph,
                ms - o.setGraph, o.frame);
  }
  return 0;
}
