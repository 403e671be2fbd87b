#pragma once
// Project files: a graph with all its properties and the views shown on it, in one JSON file.
//
// The file holds the format name "orvel-project" and version 1, the graph (node count, edges as
// pairs of node indices, and every property in creation order with its type name, node and edge
// defaults and the values of the elements that hold one of their own), and each view's plug-in
// name and state. Nodes and edges are numbered by their order in the graph, so deleted elements
// leave no gaps. A project that is loaded and saved again gives the same bytes.

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "orvel/core/DataSet.h"
#include "orvel/core/Graph.h"

namespace orv {

// A view of a project: the plug-in that makes it and the state it gave (View::state()).
struct ProjectView {
  std::string pluginName;
  DataSet state;
};

struct ProjectLoadResult {
  std::unique_ptr<Graph> graph;  // owned by the caller; null when the load failed
  std::vector<ProjectView> views;
  QString error;  // names the file and the problem; empty on success
  bool ok() const { return graph != nullptr; }
};

constexpr const char* projectFormatName = "orvel-project";
constexpr int projectFormatVersion = 1;

// A node costs memory but no bytes of the file unless an edge or a value names it, so a project
// holds at most this many nodes beyond its edge ends and node values (each counted once per
// occurrence): a few bytes cannot make the loader allocate gigabytes. Saving refuses a graph
// beyond it, so every project that saving writes opens again.
constexpr unsigned long long maxProjectUnnamedNodes = 10000000;

// A project file holds at most this many bytes (its JSON is parsed whole, into a tree of about
// twice its size and then the graph).
constexpr qint64 maxProjectBytes = qint64(1) << 30;  // 1 GiB
// Arrays and objects nest at most this deep: the graph's values lie at depth 6, a view state's
// values at depth 5 and its nested data sets take two levels each. Deeper text is refused
// before it is parsed.
constexpr int maxProjectDepth = 64;

// Writes the project to path atomically: the data goes to a temporary file in the same folder,
// which then replaces the old file, so a failed save leaves the old project as it was. Returns
// false with error set (naming the file and the problem) on failure, and for a graph with more
// than maxProjectUnnamedNodes nodes beyond its edge ends and node values.
bool saveProject(const QString& path, const Graph& graph, const std::vector<ProjectView>& views, QString& error);

// Reads a project. A missing, malformed, truncated or inconsistent file gives no graph and a
// message naming the file, the place (a line and column for malformed JSON, the element for a
// bad value) and the problem; so do the limits, each with a sentence of its own: a file larger
// than maxProjectBytes, nesting deeper than maxProjectDepth (told at the line and column of the
// bracket too many), a node count beyond what the file backs (see maxProjectUnnamedNodes), edges
// and values naming nodes or edges the file does not have, and a project too large for the
// memory available.
ProjectLoadResult loadProject(const QString& path);
// The same from bytes in memory; fileName is the name the messages give.
ProjectLoadResult loadProjectData(const QByteArray& bytes, const QString& fileName);

}  // namespace orv
