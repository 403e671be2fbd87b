#pragma once
// What a graph import hands back: a complete graph, or no graph and a message saying why.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "orvel/core/DataSet.h"
#include "orvel/core/Graph.h"

namespace orv {

struct ImportResult {
  // The imported graph, owned by the caller; null when the import failed. A graph is handed
  // over only when the whole file was read, so a failed import never leaves a partial graph.
  std::unique_ptr<Graph> graph;
  // Why the import failed: one sentence naming the file, the line (and column where known) and
  // the problem. Empty on success.
  QString error;
  // What was read differently than the file asked (a rendering key whose values do not read as
  // the rendering property's type, kept under another name); each names the file.
  QStringList warnings;
  // The string property holding the file's node (and edge) ids; empty when the file had none.
  std::string idProperty;
  // Graph-level values of the file (GraphML keys for the graph), by key name, in file order.
  DataSet graphAttributes;

  // Whether the import stopped because its progress function asked it to (error says so too).
  bool cancelled = false;

  bool ok() const { return graph != nullptr; }
};

// Told how much of an import is done, from 0 to 1, a few times a second at most for a large
// file; returning false stops the import, which then hands back no graph and cancelled set.
using ImportProgress = std::function<bool(double done)>;

}  // namespace orv
