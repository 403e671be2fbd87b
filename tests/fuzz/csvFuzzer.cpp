// CSV import of a nodes table and, after a line "--edges--", an edges table: a whole graph or one
// message naming the file at fault, never a crash.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "importChecks.h"
#include "orvel/app/io/CsvImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
  static const QByteArray marker("\n--edges--\n");
  const int split = bytes.indexOf(marker);
  const QString nodesName = QStringLiteral("nodes.csv"), edgesName = QStringLiteral("edges.csv");
  if (split < 0) {
    checkImportResult(orv::importCsvData(bytes, nodesName), nodesName);
    return 0;
  }
  const QByteArray nodes = bytes.left(split);
  const QByteArray edges = bytes.mid(split + marker.size());
  const orv::ImportResult r = orv::importCsvData(nodes, nodesName, &edges, edgesName);
  checkImportResult(r, r.error.startsWith(edgesName) ? edgesName : nodesName);
  if (r.ok()) FUZZ_CHECK(!r.idProperty.empty(), "edges read without an id column");
  return 0;
}
