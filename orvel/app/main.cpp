// orvel: the host application. Opens a graph file or a project in a view plug-in, in a window or
// headless (--screenshot); see CommandLine.h for the command line.

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "orvel/app/CommandLine.h"
#include "orvel/app/MainWindow.h"
#include "orvel/app/Plugins.h"
#include "orvel/app/Screenshot.h"
#include "orvel/app/displayCheck.h"

namespace {

void say(const QString& text) {
  std::fprintf(stderr, "orvel: %s\n", qPrintable(text));
  std::fflush(stderr);
}

bool haveDisplay() {
  // A platform named explicitly (offscreen, wayland, ...) is the user's choice.
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  // Without a screen the application still reads its command line, lists plug-ins and checks
  // the file it is given, so that those mistakes are told first; it shows nothing.
  const bool display = haveDisplay();
  if (!display) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Orvel");
  QApplication::setApplicationName("orvel");
  QApplication::setApplicationVersion(QStringLiteral(ORVEL_VERSION));

  orv::CommandLineOptions options;
  QString message;
  switch (orv::parseCommandLine(QApplication::arguments(), options, message)) {
    case orv::ParseStatus::Exit:
      std::fputs(qPrintable(message), stdout);
      return 0;
    case orv::ParseStatus::Error:
      say(message + '.');
      say("try \"orvel --help\".");
      return 2;
    case orv::ParseStatus::Ok:
      break;
  }

  const QStringList folders = orv::pluginFolders(QApplication::applicationDirPath(), options.pluginFolders);
  const QStringList problems = orv::loadPluginFolders(folders);
  for (const QString& p : problems) say("plug-in not loaded: " + p);

  if (options.listPlugins) {
    std::printf("Plug-in folders: %s\n", folders.isEmpty() ? "none found" : qPrintable(folders.join(", ")));
    std::fputs(qPrintable(orv::pluginListing()), stdout);
    return 0;
  }
  const QString displayProblem = orv::displayProblem(display);
  if (!options.screenshot.isEmpty()) return orv::runScreenshot(options, folders, displayProblem);
  if (!displayProblem.isEmpty()) {
    say(displayProblem + '.');
    return 1;
  }

  orv::MainWindow window(options.viewName);
  window.setPluginProblems(problems);
  window.show();
  if (!options.file.isEmpty()) {
    // Opened from the event loop, once the window is up: the view's start-up runs event loops.
    QTimer::singleShot(0, &window, [&window, options] {
      if (window.openFile(options.file, options.edgesFile) && !options.viewType.isEmpty())
        window.selectViewType(options.viewType);
    });
  }
  return app.exec();
}
