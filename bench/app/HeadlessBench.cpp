// The headless picture of the European capitals sample at 1024x768 over the offline map, as
// `orvel --screenshot` takes it, phase by phase: the view built (its page starts), the graph
// and the state given (the view's own waits), the wait for the picture, the grab. The wait for
// the tiles and the drawing is measured against the fixed 1500 ms wait that pictures used to
// get, in runs of the same program taken in turn. Then the whole `orvel --screenshot` process,
// as a batch job sees it, against the same process given that fixed wait on top (--wait-ms
// 1500). Needs a display.

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "orvel/app/GraphFile.h"
#include "orvel/app/Plugins.h"
#include "orvel/app/ViewHost.h"
#include "orvel/core/DataSet.h"
#include "orvel/gui/userMessages.h"

using namespace orv;

namespace {

constexpr int runs = 3;
constexpr int fixedWaitMs = 1500;

struct Phases {
  double build = 0, state = 0, wait = 0, grab = 0;
  double total() const { return build + state + wait + grab; }
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One picture; fixedWait: the old fixed wait instead of the wait for the drawing.
bool takePicture(Graph* graph, bool fixedWait, Phases& phases) {
  QElapsedTimer clock;
  clock.start();
  QString error;
  std::unique_ptr<ViewHost> host = ViewHost::create(defaultViewName(), error);
  if (!host || !host->graphicsView()) {
    std::fprintf(stderr, "no view: %s\n", qPrintable(error));
    return false;
  }
  QGraphicsView* shown = host->graphicsView();
  shown->resize(1024, 768);
  shown->show();
  shown->resize(QSize(1024, 768) + (shown->size() - shown->viewport()->size()));
  while (!shown->windowHandle() || !shown->windowHandle()->isExposed()) QCoreApplication::processEvents();
  phases.build = clock.nsecsElapsed() / 1e6;
  clock.restart();
  host->setGraph(graph);
  DataSet state;
  state.set("controlsVisible", false);
  host->setState(state);
  phases.state = clock.nsecsElapsed() / 1e6;
  clock.restart();
  if (fixedWait) ViewHost::settle(fixedWaitMs);
  else host->settleDrawing(120000);
  phases.wait = clock.nsecsElapsed() / 1e6;
  clock.restart();
  const QImage picture = host->grab();
  phases.grab = clock.nsecsElapsed() / 1e6;
  host->setGraph(nullptr);
  return !picture.isNull();
}

// Milliseconds the program takes to write the picture; negative when it fails.
double runProgram(const QStringList& extra, const QString& file) {
  QTemporaryDir dir;
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", dir.path());
  process.setProcessEnvironment(env);
  QElapsedTimer clock;
  clock.start();
  process.start(QStringLiteral(ORVEL_BIN_DIR "/orvel"),
                QStringList{"--screenshot", dir.filePath("picture.png"), "--size", "1024x768"} + extra + QStringList{file});
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    std::fprintf(stderr, "orvel failed: %s\n", process.readAllStandardError().constData());
    return -1;
  }
  return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const QString file = QStringLiteral(ORVEL_SOURCE_DIR "/data/samples/european-capitals.graphml");
  setHeadlessMessages(true, file);
  for (const QString& problem : loadPluginFolders({QStringLiteral(ORVEL_PLUGIN_DIR)}))
    std::fprintf(stderr, "plug-in not loaded: %s\n", qPrintable(problem));
  OpenedGraph opened = openGraphFile(file);
  if (!opened.ok()) {
    std::fprintf(stderr, "%s\n", qPrintable(opened.error));
    return 1;
  }
  std::vector<Phases> settled, fixed;
  for (int i = 0; i < runs; ++i)
    for (bool fixedWait : {false, true}) {
      Phases p;
      if (!takePicture(opened.graph.get(), fixedWait, p)) return 1;
      (fixedWait ? fixed : settled).push_back(p);
    }
  auto med = [](const std::vector<Phases>& all, double Phases::*phase) {
    std::vector<double> v;
    for (const Phases& p : all) v.push_back(p.*phase);
    return median(v);
  };
  auto total = [](const std::vector<Phases>& all) {
    std::vector<double> v;
    for (const Phases& p : all) v.push_back(p.total());
    return median(v);
  };
  std::printf("European capitals, 1024x768, RoadMap over the offline map; medians of %d pictures each\n", runs);
  std::printf("view built (the page starts)       %7.1f ms\n", med(settled, &Phases::build));
  std::printf("graph and state given (view waits) %7.1f ms\n", med(settled, &Phases::state));
  std::printf("wait for the tiles and the drawing %7.1f ms   (fixed wait as before: %.1f ms, ratio %.2f)\n",
              med(settled, &Phases::wait), med(fixed, &Phases::wait), med(settled, &Phases::wait) / med(fixed, &Phases::wait));
  std::printf("grab                               %7.1f ms\n", med(settled, &Phases::grab));
  std::printf("whole picture                      %7.1f ms   (with the fixed wait: %.1f ms, ratio %.2f)\n", total(settled),
              total(fixed), total(settled) / total(fixed));
  std::vector<double> program, programFixed;
  for (int i = 0; i < runs; ++i) {
    program.push_back(runProgram({}, file));
    programFixed.push_back(runProgram({"--wait-ms", QString::number(fixedWaitMs)}, file));
    if (program.back() < 0 || programFixed.back() < 0) return 1;
  }
  std::printf("orvel --screenshot, whole process  %7.1f ms   (with --wait-ms %d: %.1f ms, ratio %.2f)\n", median(program),
              fixedWaitMs, median(programFixed), median(program) / median(programFixed));
  std::printf("of which fixed by the view: its page starts 1500 ms after it is built, and each of its two\n"
              "state settings (the graph set, the state given) waits 500 ms\n");
  return 0;
}
