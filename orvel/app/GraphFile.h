#pragma once
// Opens what the user can open: a GraphML file, a CSV nodes table (with an optional edges
// table), a GeoJSON FeatureCollection of points and lines, or a project saved by the application.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "orvel/app/io/ImportResult.h"
#include "orvel/app/io/Project.h"
#include "orvel/core/Graph.h"

namespace orv {

enum class GraphFileKind { Unknown, GraphML, Csv, Project, GeoJson };

// By the file's suffix (.graphml/.xml, .csv/.txt, .orvel, .geojson; a .json file is GeoJSON when
// its first bytes name a Feature or a FeatureCollection, a project otherwise), else by its first
// bytes ('<' GraphML, '{' a project or GeoJSON as for .json); Unknown when neither tells.
GraphFileKind graphFileKind(const QString& path);

struct OpenedGraph {
  std::unique_ptr<Graph> graph;    // null when the file was refused
  std::vector<ProjectView> views;  // the views of a project; empty for a graph file
  GraphFileKind kind = GraphFileKind::Unknown;
  QString error;                   // names the file, the line and the problem
  QStringList warnings;            // what was read differently than the file asked
  bool cancelled = false;          // the progress function stopped the reading
  bool ok() const { return graph != nullptr; }
};

// A complete graph or none: a refused file never gives a partial graph. edgesPath is used with a
// CSV nodes table only (an error otherwise). progress hears how far the reading of a GraphML file
// is and may cancel it; other kinds of file are read without it.
OpenedGraph openGraphFile(const QString& path, const QString& edgesPath = QString(),
                          const ImportProgress& progress = {});

// The file dialog filter for the files openGraphFile reads.
QString graphFileFilter();

}  // namespace orv
