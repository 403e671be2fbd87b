// polysimplify FILE.poly MIN_DISTANCE: writes a thinned copy of an OpenStreetMap .poly file next
// to it, FILE_MIN_DISTANCE.poly.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cmath>
#include <cstdio>

#include "geoview/polygons/polySimplifier.h"
#include "geoview/polygons/textScan.h"

namespace {

const char* const usage =
    "usage: polysimplify FILE.poly MIN_DISTANCE\n"
    "\n"
    "Writes a thinned copy of an OpenStreetMap .poly file next to it, with \".poly\" in its name\n"
    "replaced by \"_MIN_DISTANCE.poly\" (regions/france.poly 0.01 -> regions/france_0.01.poly).\n"
    "A point closer than MIN_DISTANCE degrees to the last point written is dropped; borders that\n"
    "several polygons of the file share are thinned the same way in each of them.\n";

// Returns the exit code so that main can report and leave in one statement: 1 when file work
// fails, 2 for wrong arguments.
int fail(const QString& message, int code = 1) {
  std::fprintf(stderr, "polysimplify: %s\n", message.toLocal8Bit().constData());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  // Help that was asked for goes to standard output with code 0; a wrong argument count sends the
  // same text to standard error with code 2, which keeps it out of piped output.
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (args.size() != 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  const QString path = args[0];
  const QByteArray number = args[1].toLocal8Bit();
  float minDistance = 0;
  if (!orv::detail::parseFloat(number.constData(), number.constData() + number.size(), minDistance) || minDistance < 0)
    return fail(QString("MIN_DISTANCE must be a number of degrees, 0 or more, not '%1'").arg(args[1]), 2);

  // Opened only to try it: a failure here can name the system's reason, which the status returned
  // further down does not carry.
  QFile input(path);
  if (!input.open(QIODevice::ReadOnly)) return fail(QString("cannot read %1: %2").arg(path, input.errorString()));
  input.close();
  // Compared before the call that writes, so that the input is still untouched on refusal.
  if (orv::simplifiedPolyPath(path, minDistance) == path)
    return fail(QString("%1 has no \".poly\" in its path, so the copy would replace it; nothing written").arg(path));

  QString output;
  // The call is given output to fill with the path of the copy, which the unwritable case needs
  // for its message.
  switch (orv::writeSimplifiedPolyFile(path, minDistance, &output)) {
    case orv::PolySimplifyStatus::Written:
      return 0;
    case orv::PolySimplifyStatus::InputUnreadable:
      return fail(QString("cannot read %1").arg(path));
    case orv::PolySimplifyStatus::SameAsInput:
      return 1;  // already explained on standard error
    case orv::PolySimplifyStatus::OutputUnwritable:
      return fail(QString("cannot write %1").arg(output));
  }
  // Reached only for a status outside the four cases, which counts as a failure.
  return 1;
}
