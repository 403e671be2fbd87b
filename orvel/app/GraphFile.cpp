/*
 * Decides what kind of graph file a path names and reads it into an OpenedGraph. openGraphFile
 * checks that the path is a file, asks graphFileKind for the kind, refuses an edges table beside
 * anything but CSV, and then lets readGraphFile call the matching reader. Problems come back as
 * text in error, and running out of memory while reading is turned into such a text too. A known
 * suffix decides by itself, except .json, for which the first bytes are read.
 */
#include "orvel/app/GraphFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <new>

#include "orvel/app/io/CsvImport.h"
#include "orvel/app/io/GeoJsonImport.h"
#include "orvel/app/io/GraphMLImport.h"

namespace orv {

namespace {

// A path that ends in a slash has an empty file name; the whole path is given then, so that a
// message still names something.
QString fileName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.isEmpty() ? path : name;
}

// Reads the file of the kind already found into opened.
void readGraphFile(OpenedGraph& opened, const QString& path, const QString& edgesPath,
                   const ImportProgress& progress) {
  switch (opened.kind) {
    case GraphFileKind::GraphML: {
      ImportResult r = importGraphML(path, progress);
      opened.graph = std::move(r.graph);
      opened.error = r.error;
      opened.warnings = r.warnings;
      opened.cancelled = r.cancelled;
      break;
    }
    case GraphFileKind::Csv: {
      ImportResult r = importCsv(path, edgesPath);
      opened.graph = std::move(r.graph);
      opened.error = r.error;
      opened.warnings = r.warnings;
      break;
    }
    case GraphFileKind::GeoJson: {
      ImportResult r = importGeoJson(path);
      opened.graph = std::move(r.graph);
      opened.error = r.error;
      opened.warnings = r.warnings;
      break;
    }
    case GraphFileKind::Project: {
      ProjectLoadResult r = loadProject(path);
      opened.graph = std::move(r.graph);
      opened.views = std::move(r.views);
      opened.error = r.error;
      break;
    }
    case GraphFileKind::Unknown:
      opened.error = fileName(path) +
                     QStringLiteral(": the kind of file is unknown (open a .graphml, .csv, .geojson or .orvel file).");
      break;
  }
}

// Whether a JSON text's first bytes show GeoJSON: a "type" of Feature or FeatureCollection, and
// not the format name of a project.
bool looksLikeGeoJson(const QByteArray& head) {
  static const QRegularExpression type(QStringLiteral("\"type\"\\s*:\\s*\"(Feature|FeatureCollection)\""));
  const QString text = QString::fromUtf8(head);
  // The format name wins: a head that holds both it and a matching type counts as a project.
  return !text.contains(QLatin1String("\"orvel-project\"")) && type.match(text).hasMatch();
}

QByteArray firstBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  // Leading white space is dropped so that the caller can test the first character; after a byte
  // order mark this is done again.
  const QByteArray head = file.read(4096).trimmed();
  // A UTF-8 byte order mark may come first.
  return head.startsWith("\xEF\xBB\xBF") ? head.mid(3).trimmed() : head;
}

}  // namespace

GraphFileKind graphFileKind(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "graphml" || suffix == "xml") return GraphFileKind::GraphML;
  if (suffix == "csv" || suffix == "txt") return GraphFileKind::Csv;
  if (suffix == "orvel") return GraphFileKind::Project;
  if (suffix == "geojson") return GraphFileKind::GeoJson;
  const QByteArray text = firstBytes(path);
  // A .json file that cannot be opened gives empty text here and so counts as a project, which
  // leaves the failure to loadProject.
  if (suffix == "json") return looksLikeGeoJson(text) ? GraphFileKind::GeoJson : GraphFileKind::Project;
  if (text.startsWith('<')) return GraphFileKind::GraphML;
  if (text.startsWith('{')) return looksLikeGeoJson(text) ? GraphFileKind::GeoJson : GraphFileKind::Project;
  return GraphFileKind::Unknown;
}

OpenedGraph openGraphFile(const QString& path, const QString& edgesPath, const ImportProgress& progress) {
  OpenedGraph opened;
  const QFileInfo info(path);
  if (!info.exists()) {
    opened.error = fileName(path) + QStringLiteral(": the file does not exist.");
    return opened;
  }
  if (info.isDir()) {
    opened.error = fileName(path) + QStringLiteral(": this is a folder, not a graph file.");
    return opened;
  }
  opened.kind = graphFileKind(path);
  // Checked before anything is read: roads.graphml with an edges table is refused, not opened
  // without the table.
  if (!edgesPath.isEmpty() && opened.kind != GraphFileKind::Csv) {
    opened.error = fileName(edgesPath) + QStringLiteral(": an edges table goes with a CSV nodes table, and ") +
                   fileName(path) + QStringLiteral(" is not one.");
    return opened;
  }
  try {
    readGraphFile(opened, path, edgesPath, progress);
  } catch (const std::bad_alloc&) {
    // The readers free what they read before they give up; what is left here is dropped too.
    const GraphFileKind kind = opened.kind;
    // The result is emptied before the message is set, so no graph, views or warnings stay beside
    // the error.
    opened = OpenedGraph();
    opened.kind = kind;
    opened.error = fileName(path) + QStringLiteral(": the file is too large for the memory available.");
  }
  // A reader that gives neither graph nor error still ends in a message. A cancelled reading can
  // get this text too, so callers test cancelled first.
  if (!opened.graph && opened.error.isEmpty()) opened.error = fileName(path) + QStringLiteral(": the file was not read.");
  return opened;
}

QString graphFileFilter() {
  return QStringLiteral(
      "Graphs and projects (*.graphml *.xml *.csv *.geojson *.orvel *.json);;GraphML files (*.graphml *.xml);;"
      "CSV tables (*.csv *.txt);;GeoJSON files (*.geojson *.json);;Projects (*.orvel *.json);;All files (*)");
}

}  // namespace orv
