// Frame time of styled graphs as offscreen pictures on the GL at hand (llvmpipe under Xvfb): the
// world airports sample and 100,000 nodes with 100,000 edges, each drawn plain (one colour, one
// size, no labels: the anchor), coloured by a property, coloured and sized by a property, and
// coloured, sized and labelled. Frames are medians of alternating rounds; ratios are to the plain
// frame of the same graph in the same run (target: at most 1.3x for colour and size). Then the
// label placement of 100,000 candidate labels a frame against a budget of 10 ms, and the time to
// write a style over 100,000 nodes.
//
// Run under a display (scripts/with-display.sh build/bench/bench_style) from the source tree, or
// with the airports sample's path as argument.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/PlacedGraphPicture.h"
#include "bench/common/benchFigures.h"
#include "geoview/style/NodeStyler.h"
#include "orvel/app/io/GraphMLImport.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLabelPlacement.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

namespace {

const int width = 1280, height = 800, frames = 6, rounds = 5;
const float pixelsPerUnit = 8;

// 100,000 places over the land-ish middle of the map, each joined to a near one; "weight" a
// skewed number, "name" a text.
std::unique_ptr<orv::Graph> synthetic(unsigned count) {
  auto g = std::make_unique<orv::Graph>();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> lat(-55, 70), lng(-170, 175), u(0, 1);
  auto* latitude = g->getLocalProperty<orv::DoubleProperty>("latitude");
  auto* longitude = g->getLocalProperty<orv::DoubleProperty>("longitude");
  auto* weight = g->getLocalProperty<orv::DoubleProperty>("weight");
  auto* name = g->getLocalProperty<orv::StringProperty>("name");
  std::vector<orv::node> nodes;
  for (unsigned i = 0; i < count; ++i) {
    const orv::node n = g->addNode();
    nodes.push_back(n);
    latitude->setNodeValue(n, lat(rng));
    longitude->setNodeValue(n, lng(rng));
    weight->setNodeValue(n, std::pow(u(rng), 4) * 1000);
    name->setNodeValue(n, "Place " + std::to_string(i));
  }
  for (unsigned i = 0; i < count; ++i) g->addEdge(nodes[i], nodes[(i * 7919u + 13u) % count]);
  return g;
}

struct Frames {
  double plain, colour, colourSize, all;
};

// The four frames of g, with the style's property colour (nodes) and number (size).
Frames measure(orv::Graph& g, const std::string& colour, const std::string& number, const std::string& label) {
  benchfig::PlacedGraphPicture picture(g, width, height);
  orv::GlMainWidget& widget = picture.widget;
  orv::GlGraphComposite* composite = picture.composite;
  orv::GlGraphInputData* in = picture.input;
  if (auto* text = g.getLocalProperty<orv::StringProperty>(label)) in->setProperty("viewLabel", text);
  composite->renderingParameters().setNodePixelsPerUnit(pixelsPerUnit);
  composite->renderingParameters().setEdgeOpacity(0.35f);
  picture.show();

  // Each style is written into its own properties once; a frame switches the drawing to them.
  orv::ColorProperty plainColours(&g), styledColours(&g);
  orv::SizeProperty plainSizes(&g), styledSizes(&g);
  plainColours.setAllNodeValue(orv::Color(255, 95, 95));
  plainColours.setAllEdgeValue(orv::Color(120, 120, 120));
  styledColours = plainColours;
  plainSizes.setAllNodeValue(orv::Size(0.75f, 0.75f, 0.75f));
  orv::NodeStyler::colorBy(g, colour, orv::StyledElements::Nodes, orv::NumericColorScale::Mode::Quantile, styledColours);
  orv::NodeStyler::sizeBy(g, number, 3, 24, pixelsPerUnit, styledSizes);

  struct Row {
    orv::ColorProperty* colours;
    orv::SizeProperty* sizes;
    bool labels;
  };
  const Row rows[] = {{&plainColours, &plainSizes, false},
                      {&styledColours, &plainSizes, false},
                      {&styledColours, &styledSizes, false},
                      {&styledColours, &styledSizes, true}};
  std::vector<double> times[4];
  for (int r = 0; r < rounds; ++r)
    for (int i = 0; i < 4; ++i) {
      in->setProperty("viewColor", rows[i].colours);
      in->setProperty("viewSize", rows[i].sizes);
      composite->renderingParameters().setViewNodeLabel(rows[i].labels);
      times[i].push_back(benchfig::timeFrames(frames, [&] { widget.createPicture(); }));
    }
  static bool told = false;
  if (!told) {
    widget.makeCurrent();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    told = true;
  }
  // The drawing lets go of the properties before they go.
  picture.layer->deleteGlEntity(composite);
  return {benchfig::median(times[0]), benchfig::median(times[1]), benchfig::median(times[2]), benchfig::median(times[3])};
}

void print(const char* graph, const orv::Graph& g, const Frames& f) {
  std::printf("%s: %u nodes, %u edges, %d x %d picture\n", graph, g.numberOfNodes(), g.numberOfEdges(), width, height);
  std::printf("  %-40s %9s %7s\n", "frame", "ms", "ratio");
  const std::pair<const char*, double> rows[] = {{"plain (anchor)", f.plain},
                                                 {"colour by a property", f.colour},
                                                 {"colour and size by a property", f.colourSize},
                                                 {"colour, size and labels", f.all}};
  for (const auto& [name, ms] : rows) std::printf("  %-40s %9.2f %6.2fx\n", name, ms, ms / f.plain);
  std::printf("  colour and size: %.2fx the plain frame (target at most 1.3x)\n", f.colourSize / f.plain);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                : QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/world-airports.graphml");
  orv::ImportResult read = orv::importGraphML(path);
  if (!read.graph) {
    std::fprintf(stderr, "%s\n", qPrintable(read.error));
    return 1;
  }
  print("airports", *read.graph, measure(*read.graph, "degree", "degree", "city"));
  const unsigned count = 100000;
  std::unique_ptr<orv::Graph> big = synthetic(count);
  print("synthetic", *big, measure(*big, "weight", "weight", "name"));

  // Label placement: a candidate per node of the synthetic graph, its box where the node falls
  // in a 1920 x 1080 view, as wide as its text, by the node's styled size and its degree.
  auto* lat = big->getLocalProperty<orv::DoubleProperty>("latitude");
  auto* lng = big->getLocalProperty<orv::DoubleProperty>("longitude");
  auto* name = big->getLocalProperty<orv::StringProperty>("name");
  orv::SizeProperty sizes(big.get());
  orv::NodeStyler::sizeBy(*big, "weight", 3, 24, 1, sizes);
  std::vector<orv::LabelCandidate> candidates;
  for (orv::node n : big->nodes()) {
    const float x = float((lng->getNodeValue(n) + 180) / 360 * 1920), y = float((90 - lat->getNodeValue(n)) / 180 * 1080);
    const float w = 7.f * float(name->getNodeValue(n).size());
    candidates.push_back({x - w / 2, y + 6, w, 16.f, sizes.getNodeValue(n)[0], big->deg(n), n.id});
  }
  orv::GlLabelPlacement placement;
  std::vector<double> placeMs;
  std::size_t kept = 0;
  for (int round = 0; round < 15; ++round) {
    QElapsedTimer t;
    t.start();
    kept = placement.place(candidates, 1920, 1080, int(count)).size();
    placeMs.push_back(t.nsecsElapsed() / 1e6);
  }
  const double place = benchfig::median(placeMs);
  std::printf("label placement: %zu candidates, %zu kept, %.2f ms a frame; %.2fx the 10 ms budget\n", candidates.size(),
              kept, place, place / 10);

  // Writing a style (what a change of the styled values costs before the next frame).
  orv::ColorProperty colours(big.get());
  std::vector<double> colourMs, sizeMs;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer t;
    t.start();
    orv::NodeStyler::colorBy(*big, "weight", orv::StyledElements::Nodes, orv::NumericColorScale::Mode::Quantile, colours);
    colourMs.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    orv::NodeStyler::sizeBy(*big, "weight", 3, 24, pixelsPerUnit, sizes);
    sizeMs.push_back(t.nsecsElapsed() / 1e6);
  }
  std::printf("styling %u nodes: colours by quantiles %.2f ms, sizes %.2f ms\n", count, benchfig::median(colourMs), benchfig::median(sizeMs));
  return 0;
}
