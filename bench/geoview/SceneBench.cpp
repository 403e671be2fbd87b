// Scene figures: one repaint of the view over the web map for 10k and 100k nodes, with the share
// taken by the camera fit (its calls into the page) and the ratio to drawing the same graph
// without the map; a pan step of a drag over the airports sample against a static repaint of the
// same picture; the view type switch for 10k, 100k and 1M nodes with as many edges, to a map type
// and to Globe and back; and the resident memory with 1M nodes and 2M edges shown, against the
// graph alone. Needs a display (run under xvfb-run). Names on the command line (repaint, pan,
// switch, memory) run only those rows.

#include <QApplication>
#include <QGLWidget>
#include <QMouseEvent>
#include <chrono>
#include <cstdio>
#include <memory>
#include <malloc.h>
#include <random>
#include <unistd.h>

#include "geoview/interactors/GoogleMapViewInteractorNavigation.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/webMapViewBox.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/app/io/GraphMLImport.h"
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

// n nodes spread over Europe and m edges (n by default) between random nodes, placed by
// latitude/longitude.
std::unique_ptr<orv::Graph> makeGraph(unsigned n, unsigned m = 0) {
  if (m == 0) m = n;
  auto g = std::make_unique<orv::Graph>();
  std::vector<orv::node> nodes;
  g->addNodes(n, &nodes);
  g->reserveEdges(m);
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
  for (unsigned i = 0; i < m; ++i) g->addEdge(nodes[pick(rng)], nodes[pick(rng)]);
  g->getLocalProperty<orv::SizeProperty>("viewSize")->setAllNodeValue(orv::Size(0.3f, 0.3f, 0.3f));
  return g;
}

void repaint(orv::GoogleMapsGraphicsView* scene) {
  scene->viewport()->repaint();
  static_cast<QGLWidget*>(scene->viewport())->makeCurrent();
  glFinish();
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The resident memory of the process, in bytes, after giving back what the allocator holds free.
double residentBytes() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE));
}

constexpr double MB = 1024.0 * 1024.0;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const QStringList rows = app.arguments().mid(1);
  auto wanted = [&](const char* row) { return rows.isEmpty() || rows.contains(QLatin1String(row)); };
  orv::GoogleMapsView view;
  view.setupUi();
  orv::GoogleMapsGraphicsView* scene = view.getGoogleMapsGraphicsView();
  scene->resize(1024, 768);
  scene->show();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  orv::GoogleMaps* page = scene->getGoogleMaps();

  if (wanted("repaint")) std::printf("Repaint over the web map (1024 x 768, zoom 4)\n");
  for (unsigned n : {10000u, 100000u}) {
    if (!wanted("repaint")) break;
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

  if (wanted("pan")) {
    // A drag as the user does it: mouse moves on the viewport, each answered by the page's pan
    // and the repaints it asks for, against repaints of the picture as it stands.
    orv::ImportResult airports = orv::importGraphML(QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/world-airports.graphml"));
    if (!airports.ok()) {
      std::fprintf(stderr, "%s\n", qPrintable(airports.error));
      return 1;
    }
    scene->setGraph(airports.graph.get());
    scene->createLayoutWithLatLngs("latitude", "longitude");
    // The navigation interactor is what hands the drag to the page, as in the application.
    auto* navigation = new GoogleMapViewInteractorNavigation(nullptr);
    navigation->construct();
    view.setInteractors({navigation});
    view.setCurrentInteractor(navigation);
    view.viewTypeChanged("RoadMap");
    page->setCurrentZoom(3);
    page->setMapCenter(30, 10);
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
    repaint(scene);

    QWidget* vp = scene->viewport();
    PaintCounter counter;
    vp->installEventFilter(&counter);
    auto send = [&](QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons) {
      QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, Qt::NoModifier);
      QApplication::sendEvent(vp, &e);
    };
    const QPoint from(500, 400), there(490, 406);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Back and forth between two places, whose tiles the page has after the first round. A step
    // returns how long the move took to handle before its repaint (the interactor and the page's
    // pan).
    auto step = [&](const QPoint& p) {
      const int before = counter.paints;
      const auto start = Clock::now();
      send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
      const double handled = msSince(start);
      const auto sent = Clock::now();
      while (counter.paints == before && msSince(sent) < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QCoreApplication::processEvents();
      static_cast<QGLWidget*>(vp)->makeCurrent();
      glFinish();
      return handled;
    };
    for (int i = 0; i < 4; ++i) step(i % 2 ? from : there);
    // Tiles still arriving would each add a repaint of their own.
    for (const auto t = Clock::now(); !page->tilesLoaded() && msSince(t) < 10000;)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    // Both figures are the mean of a round of 20, the best of 5 rounds, the rounds of repaints and
    // of moves taken in turn so that a busy machine weighs on both alike. (The luckiest single
    // repaint against a round of moves would set one fast frame against average ones.)
    constexpr int moves = 20, rounds = 5;
    double still = 1e300, pan = 1e300, handling = 1e300;
    int paints = 0;
    for (int round = 0; round < rounds; ++round) {
      auto t = Clock::now();
      for (int i = 0; i < moves; ++i) repaint(scene);
      still = std::min(still, msSince(t) / moves);
      const int before = counter.paints;
      double handled = 0;
      t = Clock::now();
      for (int i = 0; i < moves; ++i) handled += step(i % 2 ? from : there);
      pan = std::min(pan, msSince(t) / moves);
      handling = std::min(handling, handled / moves);
      paints += counter.paints - before;
    }
    send(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
    vp->removeEventFilter(&counter);
    std::printf("Pan over the web map, airports sample (%u nodes, %u edges, 1024 x 768, zoom 3)\n",
                airports.graph->numberOfNodes(), airports.graph->numberOfEdges());
    std::printf("  %-52s %10.3f ms\n", "static repaint of the picture", still);
    std::printf("  %-52s %10.3f ms (%.2f paints a move)\n", "a mouse move of a drag, repaint included", pan,
                double(paints) / (rounds * moves));
    std::printf("  %-52s %10.3f ms\n", "  of which the move before its repaint (page pan)", handling);
    verdict("pan step / static repaint", pan / still, 1.2, "x");
    scene->setGraph(nullptr);
  }

  if (wanted("switch")) std::printf("View type switch (nodes and as many edges)\n");
  for (unsigned n : {10000u, 100000u, 1000000u}) {
    if (!wanted("switch")) break;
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

  if (wanted("memory")) {
    // Memory with a large graph shown: the process before the graph, with the graph alone, and
    // with it shown over the web map and on the globe; and what one copy of the view's table of
    // node positions costs.
    constexpr unsigned n = 1000000, m = 2000000;
    // The page and the map's data it reads at its start are part of the empty view: run alone,
    // the row waits for them first.
    repaint(scene);
    for (const auto t = Clock::now(); !page->tilesLoaded() && msSince(t) < 10000;)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    const double empty = residentBytes();
    auto g = makeGraph(n, m);
    const double graphOnly = residentBytes();
    scene->setGraph(g.get());
    scene->createLayoutWithLatLngs("latitude", "longitude");
    view.viewTypeChanged("RoadMap");
    repaint(scene);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const double shown = residentBytes();
    double table = 0;
    {
      const auto copy = scene->getNodeLatLng();
      table = residentBytes() - shown;
    }
    view.viewTypeChanged("Globe");
    repaint(scene);
    const double globe = residentBytes();
    view.viewTypeChanged("RoadMap");
    std::printf("Memory, %u nodes and %u edges shown over the web map\n", n, m);
    std::printf("  %-52s %10.1f MB\n", "resident, view built, no graph", empty / MB);
    std::printf("  %-52s %10.1f MB\n", "resident, graph built (not shown)", graphOnly / MB);
    std::printf("  %-52s %10.1f MB\n", "resident, graph shown", shown / MB);
    std::printf("  %-52s %10.1f B\n", "  per node, graph and view", (shown - empty) / n);
    std::printf("  %-52s %10.1f B\n", "  per node, graph alone", (graphOnly - empty) / n);
    std::printf("  %-52s %10.1f B\n", "  per node, the view's own", (shown - graphOnly) / n);
    std::printf("  %-52s %10.2f x\n", "graph shown / graph alone (above the empty view)", (shown - empty) / (graphOnly - empty));
    std::printf("  %-52s %10.1f B\n", "  per node, one copy of the node position table", table / n);
    std::printf("  %-52s %10.1f B\n", "  per node, more while the globe is shown (edge arcs too)", (globe - shown) / n);
    scene->setGraph(nullptr);
  }
  scene->setGraph(nullptr);
  delete scene;
  return 0;
}
