// The cost of showing the node under the pointer apart, on the world airports sample (about
// 3,200 nodes and 18,900 routes) drawn as a new view draws it: sizes on screen, edges 1 pixel
// wide at 40 % opacity, antialiased. Two figures:
// - a frame with a node shown apart (the busiest hub, or an airport of one route) against the
//   same frame with none (the anchor), medians of alternating rounds;
// - a hover step's pick under the pointer, which answers from the projected vertex arrays: with
//   the camera still (every move but the first after a pan or zoom), and the first after the
//   camera moved (the projection is made again), against the anchor frame.
//
// Run under a display (xvfb-run -a -s "-screen 0 1600x1200x24" bench/bench_hover), from the
// source tree or with the sample's path as argument.

#include <QApplication>
#include <QElapsedTimer>

#include <climits>
#include <cstdio>
#include <vector>

#include "bench/common/PlacedGraphPicture.h"
#include "bench/common/benchFigures.h"
#include "orvel/app/io/GraphMLImport.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/SelectedEntity.h"

namespace {

const int width = 1280, height = 800, frames = 8, rounds = 5, picks = 2000;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/world-airports.graphml");
  orv::ImportResult read = orv::importGraphML(path);
  if (!read.graph) {
    std::fprintf(stderr, "%s\n", qPrintable(read.error));
    return 1;
  }
  orv::Graph& g = *read.graph;
  benchfig::PlacedGraphPicture picture(g, width, height);
  orv::GlMainWidget& widget = picture.widget;
  orv::GlLayer* layer = picture.layer;
  orv::GlGraphInputData* in = picture.input;
  in->getElementSize()->setAllNodeValue(orv::Size(0.5f, 0.5f, 0.5f));
  in->getElementColor()->setAllEdgeValue(orv::Color(60, 90, 160));
  orv::GlGraphRenderingParameters& p = picture.composite->renderingParameters();
  p.setViewNodeLabel(false);
  p.setNodePixelsPerUnit(8.f);
  p.setEdgeWidth(1.f);
  p.setEdgeOpacity(0.4f);
  widget.setAntialiasing(true);
  picture.show();

  orv::node hub, leaf;
  for (orv::node n : g.nodes()) {
    if (!hub.isValid() || g.deg(n) > g.deg(hub)) hub = n;
    if (!leaf.isValid() && g.deg(n) == 1) leaf = n;
  }
  struct Row {
    const char* name;
    unsigned node;
  };
  const std::vector<Row> rows = {{"nothing shown apart", UINT_MAX}, {"the hub shown apart", hub.id}, {"a leaf shown apart", leaf.id}};
  std::vector<std::vector<double>> times(rows.size());
  for (int r = 0; r < rounds; ++r)
    for (std::size_t i = 0; i < rows.size(); ++i) {
      p.setHighlightedNode(rows[i].node);
      times[i].push_back(benchfig::timeFrames(frames, [&] { widget.createPicture(); }));
    }
  p.setHighlightedNode(UINT_MAX);

  // Picks at the drawn nodes, as a pointer moving over the map finds them.
  orv::Camera& camera = *layer->getCamera();
  std::vector<orv::Coord> at;
  for (orv::node n : g.nodes()) at.push_back(camera.worldTo2DScreen(in->getElementLayout()->getNodeValue(n)));
  orv::SelectedEntity picked;
  int hits = 0;
  widget.pickNodesEdges(int(at[0][0]), int(at[0][1]), picked);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < picks; ++i) {
    const orv::Coord& s = at[std::size_t(i) * 7919 % at.size()];
    hits += widget.pickNodesEdges(int(s[0]), int(s[1]), picked) && picked.getEntityType() == orv::SelectedEntity::NODE_SELECTED;
  }
  const double stillPick = t.nsecsElapsed() / 1e3 / picks;
  std::vector<double> moved;
  for (int i = 0; i < 20; ++i) {
    camera.move(orv::Coord(i % 2 ? 0.01f : -0.01f, 0.f, 0.f));
    const orv::Coord& s = at[std::size_t(i) * 7919 % at.size()];
    t.restart();
    widget.pickNodesEdges(int(s[0]), int(s[1]), picked);
    moved.push_back(t.nsecsElapsed() / 1e3);
  }

  std::printf("renderer: %s, %d samples for antialiasing\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              orv::GlMainWidget::antialiasingSamples());
  std::printf("airports: %u nodes, %u edges, %d x %d picture; the hub has %u routes\n", g.numberOfNodes(), g.numberOfEdges(),
              width, height, g.deg(hub));
  const double anchor = benchfig::median(times[0]);
  std::printf("%-34s %10s %8s\n", "frame", "ms", "ratio");
  for (std::size_t i = 0; i < rows.size(); ++i)
    std::printf("%-34s %10.2f %7.2fx\n", rows[i].name, benchfig::median(times[i]), benchfig::median(times[i]) / anchor);
  std::printf("hover step: pick under the pointer, camera still   %8.1f us  (1/%.0f of the frame; %d of %d on a node)\n",
              stillPick, anchor * 1e3 / stillPick, hits, picks);
  const double movedPick = benchfig::median(moved);
  std::printf("hover step: first pick after the camera moved      %8.1f us  (1/%.0f of the frame)\n", movedPick,
              anchor * 1e3 / movedPick);
  return 0;
}
