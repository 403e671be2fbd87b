#pragma once
// The promise every graph import keeps, whatever the bytes: a whole graph and no message, or no
// graph and one message that starts with the file's name; a graph's edges join its own nodes.

#include <QString>

#include "orvel/app/io/ImportResult.h"
#include "FuzzChecks.h"

inline void checkImportResult(const orv::ImportResult& r, const QString& fileName) {
  if (fuzzVerbose())
    std::fprintf(stderr, "%s\n", r.ok() ? qPrintable(QString("%1 nodes, %2 edges").arg(r.graph->numberOfNodes()).arg(r.graph->numberOfEdges())) : qPrintable(r.error));
  if (!r.ok()) {
    FUZZ_CHECK(!r.error.isEmpty(), "no graph and no message");
    FUZZ_CHECK(r.error.startsWith(fileName) || r.cancelled, "the message does not name the file: %s",
               qPrintable(r.error));
    return;
  }
  FUZZ_CHECK(r.error.isEmpty(), "a graph with a message: %s", qPrintable(r.error));
  for (orv::edge e : r.graph->edges()) {
    const auto [s, t] = r.graph->ends(e);
    FUZZ_CHECK(r.graph->isElement(s) && r.graph->isElement(t), "an edge with an end outside the graph");
  }
}
