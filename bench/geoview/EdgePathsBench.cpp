// Edge path figures on the world airports sample (3,214 airports, 18,858 routes): the
// densification of every route into great circles over the whole world, and the view's answer to
// a zoom change (densification and the rebuild of the edge arrays it feeds) at zooms up to the
// finest followed, against the budget of 20 ms; and the repaint of the view with
// great circles against straight edges measured in the same run, over the web map and on the
// globe (target at most 1.5 times). Needs a display (run under xvfb-run).

#include <QApplication>
#include <QGLWidget>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/common/benchFigures.h"
#include "geoview/edges/EdgePaths.h"
#include "geoview/edges/greatCircle.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/app/io/GraphMLImport.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlVertexArrayManager.h"

namespace {

void verdict(const char* what, double value, double target, const char* unit) {
  std::printf("  %-56s %10.3f %-3s target <= %.2f  %s\n", what, value, unit, target, value <= target ? "ok" : "MISSED");
}

void repaint(orv::GoogleMapsGraphicsView* scene) {
  scene->viewport()->repaint();
  static_cast<QGLWidget*>(scene->viewport())->makeCurrent();
  glFinish();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  orv::ImportResult airports = orv::importGraphML(QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/world-airports.graphml"));
  if (!airports.ok()) {
    std::fprintf(stderr, "%s\n", qPrintable(airports.error));
    return 1;
  }
  orv::Graph& g = *airports.graph;
  auto* lat = g.getLocalProperty<orv::DoubleProperty>("latitude");
  auto* lng = g.getLocalProperty<orv::DoubleProperty>("longitude");
  std::vector<std::pair<orv::LatLng, orv::LatLng>> routes;
  for (orv::edge e : g.edges())
    routes.push_back({{lat->getNodeValue(g.source(e)), lng->getNodeValue(g.source(e))},
                      {lat->getNodeValue(g.target(e)), lng->getNodeValue(g.target(e))}});

  std::printf("Densification of the %zu routes into great circles over the whole world (half a pixel, budget 20 ms)\n",
              routes.size());
  // As the drawing asks for them (plane points into reused storage), and as places.
  for (int zoom : {1, 2, 3, 5, 8}) {
    std::size_t points = 0;
    const double tolerance = orv::deviationForZoom(zoom);
    std::vector<std::vector<orv::Coord>> pieces;
    std::vector<orv::LatLng> ends(2);
    const double ms = benchfig::bestMs(5, [&] {
      points = 0;
      for (const auto& r : routes) {
        ends[0] = r.first;
        ends[1] = r.second;
        orv::greatCirclePlanePath(ends, tolerance, pieces);
        for (const auto& piece : pieces) points += piece.size();
      }
    });
    char what[96];
    std::snprintf(what, sizeof what, "zoom %d: %zu points, ms / 20 ms budget", zoom, points);
    verdict(what, ms / 20.0, 1.0, "x");
  }
  {
    const double ms = benchfig::bestMs(5, [&] {
      for (const auto& r : routes) orv::greatCirclePath(r.first, r.second, orv::deviationForZoom(2));
    });
    std::printf("  %-56s %10.3f ms\n", "zoom 2 as places (greatCirclePath)", ms);
  }

  orv::GoogleMapsView view;
  view.setupUi();
  orv::GoogleMapsGraphicsView* scene = view.getGoogleMapsGraphicsView();
  scene->resize(1280, 800);
  scene->show();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  view.setGraph(&g);
  auto* options = qobject_cast<GoogleMapsViewConfigWidget*>(view.configurationWidgets()[1]);
  orv::GoogleMaps* page = scene->getGoogleMaps();
  auto setMode = [&](int index) {
    options->edgeModeCB->setCurrentIndex(index);
    view.applySettings();
  };

  std::printf("The view's answer to a zoom change, over Europe: every route densified again (fine\n"
              "detail around the view past zoom %d) and the edge arrays rebuilt\n", orv::EdgePaths::coarseLevel);
  view.viewTypeChanged("RoadMap");
  setMode(1);
  for (int zoom : {2, 3, 5, 8, 12, 14}) {
    page->setCurrentZoom(zoom);
    page->setMapCenter(48, 5);
    repaint(scene);
    orv::GlGraphInputData* input = scene->getGlGraphComposite()->getInputData();
    orv::GlVertexArrayManager* arrays = input->getGlVertexArrayManager();
    const double rebuild = benchfig::bestMs(5, [&] {
      input->edgePathsChanged();
      arrays->update();
    });
    char what[96];
    std::snprintf(what, sizeof what, "zoom %d: %zu vertices, ms / 20 ms budget", zoom, arrays->edgeVertices().size());
    verdict(what, rebuild / 20.0, 1.0, "x");
  }

  std::printf("Repaint of the airports sample, 1280 x 800 (great circle against straight, same run)\n");
  for (const char* type : {"RoadMap", "Globe"}) {
    view.viewTypeChanged(type);
    if (std::string(type) == "RoadMap") {
      page->setCurrentZoom(2);
      page->setMapCenter(30, 0);
    }
    double times[2];
    for (int round = 0; round < 2; ++round)
      for (int mode : {0, 1}) {
        setMode(mode);
        repaint(scene);  // the arrays for the mode
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        const double t = benchfig::bestMs(10, [&] { repaint(scene); });
        times[mode] = round == 0 ? t : std::min(times[mode], t);
      }
    std::printf(" %s\n", type);
    std::printf("  %-56s %10.3f ms\n", "straight (the anchor)", times[0]);
    std::printf("  %-56s %10.3f ms\n", "great circle", times[1]);
    verdict("great circle / straight", times[1] / times[0], 1.5, "x");
  }
  view.setGraph(nullptr);
  return 0;
}
