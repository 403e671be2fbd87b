#include "orvel/app/displayCheck.h"

#include <QGuiApplication>
#include <QOpenGLContext>

namespace orv {

QString displayProblem(bool haveDisplay) {
  if (!haveDisplay)
    return QStringLiteral("no display to show a view on (set DISPLAY, or run under a virtual X server such as xvfb-run)");
  // Views draw with OpenGL; painting a GL widget where the platform has none ends the process.
  QOpenGLContext context;
  if (!context.create())
    return QStringLiteral("the display \"%1\" has no OpenGL, which the views draw with (run under an X server, "
                          "for instance xvfb-run)")
        .arg(QGuiApplication::platformName());
  return QString();
}

}  // namespace orv
