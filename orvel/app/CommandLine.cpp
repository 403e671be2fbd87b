/*
 * Turns the program's arguments into an options structure, or into a message with a status that
 * tells the caller to stop. Parsing comes first, then help and version, then the values are copied
 * and checked one by one, and the first problem found ends the run. Rules that span several
 * options follow the copying, because they need the file names and the screenshot path. The map
 * provider's process-wide settings are changed last, so a command line refused by the checks here
 * leaves them as they were.
 */
#include "orvel/app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include "mapprovider/Settings.h"

namespace orv {

namespace {

// Reads WIDTHxHEIGHT with optional blanks and either case of x, and writes size only on success,
// so a refused text leaves the default in place. " 800 X 600 " gives 800 by 600.
bool readSize(const QString& text, QSize& size) {
  // At most five digits a side, so toInt() cannot overflow: "100000x600" fails here, while
  // "99999x600" matches and is refused by the range test below.
  static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return false;
  const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
  // Past this the GL buffers of the software renderer are refused or take minutes.
  constexpr int largest = 8192;
  if (w < 1 || h < 1 || w > largest || h > largest) return false;
  size = QSize(w, h);
  return true;
}

}  // namespace

// On Error the options may be partly filled, since values are copied before the later checks; use
// them only when the status is Ok. The message is written on Error and Exit.
ParseStatus parseCommandLine(const QStringList& args, CommandLineOptions& options, QString& message) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Shows a graph in a view plug-in: a GraphML file, a CSV nodes table (with an optional "
                     "edges table), a GeoJSON file of points and lines, or a project saved by the application."));
  // With this mode "-view" means "--view"; the parser's default would read it as the separate
  // short options v, i, e and w.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption plugins(QStringLiteral("plugins"),
                                   QStringLiteral("Also load the plug-in libraries of this folder."),
                                   QStringLiteral("DIR"));
  const QCommandLineOption list(QStringLiteral("list-plugins"), QStringLiteral("List the loaded plug-ins and exit."));
  const QCommandLineOption view(QStringLiteral("view"),
                                QStringLiteral("The view plug-in to open (default: the geographic view when loaded)."),
                                QStringLiteral("NAME"));
  const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                      QStringLiteral("Open FILE without a window, save what the view shows as a PNG "
                                                     "and exit."),
                                      QStringLiteral("OUT.png"));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("The picture's size (default 1024x768)."),
                                QStringLiteral("WxH"));
  const QCommandLineOption viewType(QStringLiteral("view-type"),
                                    QStringLiteral("Show the view type of that display name (\"Satellite\", \"Globe\", ...)."),
                                    QStringLiteral("NAME"));
  const QCommandLineOption wait(QStringLiteral("wait-ms"),
                                QStringLiteral("Milliseconds waited before the picture, once the map's tiles are in and "
                                               "the drawing is done (default 0)."),
                                QStringLiteral("N"));
  const QCommandLineOption latitude(QStringLiteral("latitude"),
                                    QStringLiteral("With --longitude: the node property that holds the latitudes."),
                                    QStringLiteral("NAME"));
  const QCommandLineOption longitude(QStringLiteral("longitude"),
                                     QStringLiteral("With --latitude: the node property that holds the longitudes."),
                                     QStringLiteral("NAME"));
  const QCommandLineOption address(QStringLiteral("address"),
                                   QStringLiteral("Place the nodes by geocoding this node property with the map's "
                                                  "geocoder (the first place of an ambiguous address)."),
                                   QStringLiteral("NAME"));
  const QCommandLineOption withControls(QStringLiteral("with-controls"),
                                        QStringLiteral("Keep the view's controls (the view type box) in the picture."));
  const QCommandLineOption labelBy(QStringLiteral("label-by"), QStringLiteral("Label the nodes with this node property."),
                                   QStringLiteral("NAME"));
  const QCommandLineOption edges(QStringLiteral("edges"),
                                 QStringLiteral("Draw the edges straight, along great circles (great-circle) or "
                                                "straight the shorter way across the 180th meridian (shortest)."),
                                 QStringLiteral("MODE"));
  const QCommandLineOption colorBy(QStringLiteral("color-by"), QStringLiteral("Colour the nodes by this node property."),
                                   QStringLiteral("NAME"));
  const QCommandLineOption sizeBy(QStringLiteral("size-by"),
                                  QStringLiteral("Size the nodes by this numeric node property (or \"degree\")."),
                                  QStringLiteral("NAME"));
  const QCommandLineOption noLegend(QStringLiteral("no-legend"), QStringLiteral("Leave the legend out of the picture."));
  // An option has to be in this list to be recognised: a declared one left out would be reported
  // as unknown, and asking for its value would find nothing.
  for (const QCommandLineOption& o : {plugins, list, view, screenshot, size, viewType, wait, latitude, longitude, address,
                                      withControls, labelBy, edges, colorBy, sizeBy, noLegend})
    parser.addOption(o);
  // Registered in the same parser so that a single parse covers both sets; applyCommandLine() at
  // the end receives this parser with the values.
  mapprovider::Settings::addCommandLineOptions(parser);
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A GraphML file, a CSV nodes table, a GeoJSON file or a project."));
  parser.addPositionalArgument(QStringLiteral("EDGES"), QStringLiteral("The edges table of a CSV nodes table."),
                               QStringLiteral("[EDGES]"));

  // Unlike process(), parse() neither prints nor exits, which leaves both to the caller. It also
  // means that help and version have to be handled by hand below. An unknown option is reported
  // even when --help is given too.
  if (!parser.parse(args)) {
    message = parser.errorText();
    return ParseStatus::Error;
  }
  if (parser.isSet(help)) {
    message = parser.helpText();
    return ParseStatus::Exit;
  }
  if (parser.isSet(version)) {
    message = QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n';
    return ParseStatus::Exit;
  }

  // values() collects each repetition of --plugins; value(), used for the other options, gives the
  // last one, or an empty string when the option is absent.
  options.pluginFolders = parser.values(plugins);
  options.listPlugins = parser.isSet(list);
  options.viewName = parser.value(view);
  options.screenshot = parser.value(screenshot);
  options.viewType = parser.value(viewType);
  options.latitude = parser.value(latitude);
  options.longitude = parser.value(longitude);
  options.address = parser.value(address);
  options.withControls = parser.isSet(withControls);
  options.labelBy = parser.value(labelBy);
  if (parser.isSet(edges)) {
    // The comparison uses the trimmed, lower-case text, so " Shortest " is stored as "shortest";
    // the message below quotes what was typed. Without the option, edges keeps its empty default.
    const QString mode = parser.value(edges).trimmed().toLower();
    if (mode != QLatin1String("straight") && mode != QLatin1String("great-circle") && mode != QLatin1String("shortest")) {
      message = QStringLiteral("Invalid value for --edges: \"%1\" (expected straight, great-circle or shortest)")
                    .arg(parser.value(edges));
      return ParseStatus::Error;
    }
    options.edges = mode;
  }
  options.colorBy = parser.value(colorBy);
  options.sizeBy = parser.value(sizeBy);
  options.noLegend = parser.isSet(noLegend);
  // Tests presence and not content, so --latitude alone is an error even with a blank value; blank
  // names are caught further down.
  if (parser.isSet(latitude) != parser.isSet(longitude)) {
    message = QStringLiteral("--latitude and --longitude go together: give both property names");
    return ParseStatus::Error;
  }
  // Testing latitude is enough here, because the check above has made sure that longitude is
  // present exactly when latitude is.
  if (parser.isSet(address) && parser.isSet(latitude)) {
    message = QStringLiteral("--address and --latitude/--longitude are two ways to place the nodes: give one");
    return ParseStatus::Error;
  }
  // An option that was given but is blank would otherwise look like one left out, since an empty
  // string stands for "not chosen" in the options. The parser's own name for the option goes into
  // the message.
  for (const QCommandLineOption* o : {&latitude, &longitude, &address, &labelBy, &colorBy, &sizeBy})
    if (parser.isSet(*o) && parser.value(*o).trimmed().isEmpty()) {
      message = QStringLiteral("--%1 needs a property name").arg(o->names().first());
      return ParseStatus::Error;
    }
  // When --size is absent, the left side stops the test and the default of 1024x768 stays.
  if (parser.isSet(size) && !readSize(parser.value(size), options.size)) {
    message = QStringLiteral("Invalid value for --size: \"%1\" (expected WIDTHxHEIGHT, e.g. 800x600, each from 1 to 8192)")
                  .arg(parser.value(size));
    return ParseStatus::Error;
  }
  if (parser.isSet(wait)) {
    bool ok = false;
    // toInt() clears ok for text that is no number or does not fit an int, so "5s" and
    // "99999999999" are both refused. The upper bound of 600000 is ten minutes.
    const int ms = parser.value(wait).toInt(&ok);
    if (!ok || ms < 0 || ms > 600000) {
      message = QStringLiteral("Invalid value for --wait-ms: \"%1\" (expected milliseconds from 0 to 600000)")
                    .arg(parser.value(wait));
      return ParseStatus::Error;
    }
    options.waitMs = ms;
  }
  // What is left after the options: the graph file first, then the edges table. Neither is
  // required at this point, and value() gives an empty string for a missing one.
  const QStringList files = parser.positionalArguments();
  if (files.size() > 2) {
    message = QStringLiteral("Too many files: give one graph file, or a CSV nodes table and its edges table");
    return ParseStatus::Error;
  }
  options.file = files.value(0);
  options.edgesFile = files.value(1);
  // Decided by the path and not by isSet(), so --screenshot with an empty value counts as no
  // screenshot and falls under the next check instead.
  if (!options.screenshot.isEmpty() && options.file.isEmpty()) {
    message = QStringLiteral("--screenshot needs a FILE to open");
    return ParseStatus::Error;
  }
  // These options only affect the picture, so without one they are refused rather than silently
  // ignored. The names repeat the declarations above and must match them: isSet() does not find a
  // misspelt name, and the check would pass unnoticed. --view and --view-type are not in the list
  // and get through.
  if (options.screenshot.isEmpty()) {
    for (const char* name : {"size", "wait-ms", "latitude", "longitude", "address", "with-controls", "label-by",
                             "color-by", "size-by", "no-legend", "edges"})
      if (parser.isSet(QString::fromLatin1(name))) {
        message = QStringLiteral("--%1 is an option of --screenshot").arg(QLatin1String(name));
        return ParseStatus::Error;
      }
  }
  // Kept last because it changes settings shared by the whole process; a new check that can fail
  // belongs above it.
  if (!mapprovider::Settings::global().applyCommandLine(parser, &message)) return ParseStatus::Error;
  return ParseStatus::Ok;
}

}  // namespace orv
