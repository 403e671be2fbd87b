#include "orvel/app/Screenshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGraphicsView>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "orvel/app/CommandLine.h"
#include "orvel/app/GraphFile.h"
#include "orvel/app/Plugins.h"
#include "orvel/app/ViewHost.h"
#include "orvel/core/DataSet.h"
#include "orvel/core/Graph.h"
#include "orvel/core/PropertyInterface.h"
#include "orvel/gui/View.h"
#include "orvel/gui/userMessages.h"
#include "orvel/ogl/GlComplexPolygon.h"

namespace orv {

namespace {

void say(const QString& text) {
  std::fprintf(stderr, "orvel: %s\n", qPrintable(text));
  std::fflush(stderr);
}

QString nameOf(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.isEmpty() ? path : name;
}

// A view that never settles (a page that never loads) must not hang a batch job: past this the
// run ends with a message, wherever it is waiting.
constexpr int settleLimitMs = 120000;

// Why the picture could not be written at path, said before any work is done; empty when it
// can. The folder is tried with a file of its own: permissions alone do not tell (a read-only
// mount, a file system that refuses new files).
QString outputPathProblem(const QString& path) {
  const QFileInfo info(path);
  const QString whole = info.absoluteFilePath();
  if (info.isDir()) return whole + QStringLiteral(": this is a folder; give the name of the PNG file to write.");
  const QString folder = info.absolutePath();
  const QFileInfo folderInfo(folder);
  if (!folderInfo.exists())
    return whole + QStringLiteral(": the picture cannot be written: the folder %1 does not exist.").arg(folder);
  if (!folderInfo.isDir())
    return whole + QStringLiteral(": the picture cannot be written: %1 is not a folder.").arg(folder);
  QTemporaryFile probe(folder + QStringLiteral("/.orvel-XXXXXX"));
  if (!probe.open())
    return whole + QStringLiteral(": the picture cannot be written: the folder %1 cannot be written to (%2).")
                       .arg(folder, probe.errorString());
  return QString();
}

// Why the properties the command line names cannot place the graph's nodes; empty when they
// can: the coordinates are double properties, the address a string property.
QString placementProblem(const CommandLineOptions& options, const Graph& graph) {
  struct Named {
    const char* option;
    QString name;
    const char* type;
    const char* use;
  };
  const Named named[] = {{"latitude", options.latitude, "double", "give latitudes"},
                         {"longitude", options.longitude, "double", "give longitudes"},
                         {"address", options.address, "string", "be geocoded"}};
  for (const Named& n : named) {
    if (n.name.isEmpty()) continue;
    const PropertyInterface* p = graph.getProperty(n.name.toStdString());
    if (!p)
      return QStringLiteral("the graph has no property \"%1\" (--%2).").arg(n.name, QLatin1String(n.option));
    if (p->getTypename() != n.type)
      return QStringLiteral("the property \"%1\" holds %2 values, not %3 ones: it cannot %4 (--%5).")
          .arg(n.name, QString::fromStdString(p->getTypename()), QLatin1String(n.type), QLatin1String(n.use),
               QLatin1String(n.option));
  }
  return QString();
}

// The view's state for the picture: the saved one (a project's) with the command line's
// choices over it.
DataSet pictureState(const CommandLineOptions& options, const DataSet* saved) {
  DataSet state = saved ? *saved : DataSet();
  if (!options.latitude.isEmpty() || !options.address.isEmpty()) {
    DataSet geolocation;
    if (!options.address.isEmpty()) {
      geolocation.set("address", options.address.toStdString());
    } else {
      geolocation.set("latitude", options.latitude.toStdString());
      geolocation.set("longitude", options.longitude.toStdString());
    }
    state.set("geolocation", geolocation);
  }
  state.set("controlsVisible", options.withControls);
  if (!options.labelBy.isEmpty()) state.set("labelBy", options.labelBy.toStdString());
  if (!options.edges.isEmpty()) state.set("edgeMode", options.edges.toStdString());
  if (!options.colorBy.isEmpty()) state.set("colorBy", options.colorBy.toStdString());
  if (!options.sizeBy.isEmpty()) state.set("sizeBy", options.sizeBy.toStdString());
  if (options.noLegend) state.set("legend", false);
  return state;
}

}  // namespace

bool savePng(const QImage& image, const QString& path, QString& error) {
  if (image.isNull()) {
    error = nameOf(path) + QStringLiteral(": there is no picture to write.");
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = nameOf(path) + QStringLiteral(": the picture cannot be written (%1).").arg(file.errorString());
    return false;
  }
  if (!image.save(&file, "PNG")) {
    file.cancelWriting();
    error = nameOf(path) + QStringLiteral(": the picture cannot be written as a PNG.");
    return false;
  }
  if (!file.commit()) {
    error = nameOf(path) + QStringLiteral(": the picture cannot be written (%1).").arg(file.errorString());
    return false;
  }
  return true;
}

int runScreenshot(const CommandLineOptions& options, const QStringList& pluginFolders, const QString& displayProblem) {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    say(QStringLiteral("the view did not settle within %1 s; no picture was written.").arg(settleLimitMs / 1000));
    // The view may be inside a wait of its own that nothing else ends.
    std::_Exit(1);
  });
  watchdog.start(settleLimitMs + options.waitMs);
  // A picture that cannot be written is told at once, not after the whole work.
  if (const QString problem = outputPathProblem(options.screenshot); !problem.isEmpty()) {
    say(problem);
    return 1;
  }
  // Nobody is there to answer a message box: what a box would say is printed, and the run goes
  // on wherever a picture can still be made.
  setHeadlessMessages(true, options.file);

  OpenedGraph opened = openGraphFile(options.file, options.edgesFile);
  if (!opened.ok()) {
    say(opened.error);
    return 1;
  }
  for (const QString& w : opened.warnings) say(QStringLiteral("warning: ") + w);
  if (const QString problem = placementProblem(options, *opened.graph); !problem.isEmpty()) {
    say(nameOf(options.file) + QStringLiteral(": ") + problem);
    return 1;
  }

  const QStringList views = viewPluginNames();
  QString viewName = options.viewName;
  const ProjectView* saved = nullptr;
  if (viewName.isEmpty())
    for (const ProjectView& v : opened.views)
      if (views.contains(QString::fromStdString(v.pluginName))) {
        viewName = QString::fromStdString(v.pluginName);
        break;
      }
  if (viewName.isEmpty()) viewName = defaultViewName();
  for (const ProjectView& v : opened.views)
    if (QString::fromStdString(v.pluginName) == viewName) {
      saved = &v;
      break;
    }
  if (viewName.isEmpty()) {
    say(QStringLiteral("no view plug-in is loaded (plug-in folders: %1).")
            .arg(pluginFolders.isEmpty() ? QStringLiteral("none found") : pluginFolders.join(", ")));
    return 1;
  }
  if (!views.contains(viewName)) {
    say(QStringLiteral("there is no view plug-in called \"%1\" (the views are: %2).")
            .arg(viewName, views.isEmpty() ? QStringLiteral("none") : '"' + views.join("\", \"") + '"'));
    return 1;
  }

  if (!displayProblem.isEmpty()) {
    say(displayProblem + '.');
    return 1;
  }

  QString error;
  QString remark;  // outlives the view, which may speak until it is gone
  std::unique_ptr<ViewHost> host = ViewHost::create(viewName, error);
  if (!host) {
    say(error);
    return 1;
  }
  QGraphicsView* shown = host->graphicsView();
  if (!shown) {
    say(QStringLiteral("the view \"%1\" shows no picture.").arg(viewName));
    return 1;
  }
  shown->setWindowTitle(nameOf(options.file));
  shown->resize(options.size);
  shown->show();
  // Frames and scroll bars take their part of the window: the viewport gets the size asked for.
  shown->resize(options.size + (shown->size() - shown->viewport()->size()));
  QElapsedTimer exposed;
  exposed.start();
  while ((!shown->windowHandle() || !shown->windowHandle()->isExposed()) && exposed.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  // What a window would show in its status bar ("3 of 40 nodes have no position ...") is said
  // once, as it stands when the picture is taken.
  QObject::connect(host->view(), &View::statusMessage, [&remark](const QString& text) { remark = text; });
  host->setGraph(opened.graph.get());
  host->setState(pictureState(options, saved ? &saved->state : nullptr));
  if (!options.viewType.isEmpty() && !host->selectViewType(options.viewType)) {
    const QStringList types = host->viewTypes();
    say(types.isEmpty()
            ? QStringLiteral("the view \"%1\" has no view types; --view-type \"%2\" cannot be shown.")
                  .arg(viewName, options.viewType)
            : QStringLiteral("the view \"%1\" has no view type \"%2\" (its types are: \"%3\").")
                  .arg(viewName, options.viewType, types.join("\", \"")));
    return 1;
  }
  // A type chosen here is framed on the data as the view frames the type it opens with.
  if (!options.viewType.isEmpty()) host->view()->centerView();
  // The picture waits for the map's tiles and the fills, then for what the command line adds.
  // The watchdog ends a view that never settles.
  host->settleDrawing(settleLimitMs);
  ViewHost::settle(options.waitMs);
  // Large polygons are filled in the background: the picture shows them finished.
  GlComplexPolygon::waitForTessellations();

  if (!remark.isEmpty()) say(nameOf(options.file) + QStringLiteral(": ") + remark);

  QImage picture = host->grab();
  if (!picture.isNull() && picture.size() != options.size)
    picture = picture.scaled(options.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!savePng(picture, options.screenshot, error)) {
    say(error);
    return 1;
  }
  watchdog.stop();
  host.reset();
  return 0;
}

}  // namespace orv
