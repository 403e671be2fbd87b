// Frame time of the world airports sample (about 18,900 routes) as an offscreen picture, the
// way views and headless runs draw it: edges 1 pixel wide and opaque (the anchor), the same
// translucent, wider and translucent, then each again with antialiasing (multisampling for
// the picture, coverage-smoothed lines). Figures are medians of alternating rounds; ratios
// are to the anchor measured in the same run.
//
// Run under a display (xvfb-run -a -s "-screen 0 1600x1200x24" bench/bench_edge_style), from
// the source tree or with the sample's path as argument.

#include <QApplication>

#include <cstdio>
#include <vector>

#include "bench/common/PlacedGraphPicture.h"
#include "bench/common/benchFigures.h"
#include "orvel/app/io/GraphMLImport.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/SizeProperty.h"

namespace {

const int width = 1280, height = 800, frames = 8, rounds = 5;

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
  orv::GlGraphComposite* composite = picture.composite;
  picture.input->getElementSize()->setAllNodeValue(orv::Size(0.5f, 0.5f, 0.5f));
  picture.input->getElementColor()->setAllEdgeValue(orv::Color(60, 90, 160));
  composite->renderingParameters().setViewNodeLabel(false);
  composite->renderingParameters().setNodePixelsPerUnit(8.f);
  picture.show();

  struct Row {
    const char* name;
    float width, opacity;
    bool smooth;
  };
  const std::vector<Row> rows = {{"1 px, opaque", 1.f, 1.f, false},          {"1 px, 35 % opacity", 1.f, 0.35f, false},
                                 {"1.5 px, 35 % opacity", 1.5f, 0.35f, false}, {"1 px, opaque, antialiased", 1.f, 1.f, true},
                                 {"1 px, 35 %, antialiased", 1.f, 0.35f, true}, {"1.5 px, 35 %, antialiased", 1.5f, 0.35f, true}};
  std::vector<std::vector<double>> times(rows.size());
  for (int r = 0; r < rounds; ++r)
    for (std::size_t i = 0; i < rows.size(); ++i) {
      composite->renderingParameters().setEdgeWidth(rows[i].width);
      composite->renderingParameters().setEdgeOpacity(rows[i].opacity);
      widget.setAntialiasing(rows[i].smooth);
      times[i].push_back(benchfig::timeFrames(frames, [&] { widget.createPicture(); }));
    }
  std::printf("renderer: %s, %d samples for antialiasing\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
              orv::GlMainWidget::antialiasingSamples());
  std::printf("airports: %u nodes, %u edges, %d x %d picture\n", g.numberOfNodes(), g.numberOfEdges(), width, height);
  const double anchor = benchfig::median(times[0]);
  std::printf("%-30s %10s %8s\n", "edges", "frame ms", "ratio");
  for (std::size_t i = 0; i < rows.size(); ++i)
    std::printf("%-30s %10.2f %7.2fx\n", rows[i].name, benchfig::median(times[i]), benchfig::median(times[i]) / anchor);
  return 0;
}
