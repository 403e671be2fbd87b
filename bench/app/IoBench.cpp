// Import and project timings on a generated graph of 100,000 nodes and 150,000 edges:
// GraphML and CSV import, project save and load, each against a bare read of the same file;
// GraphML import also at 1,000,000 nodes and 1,500,000 edges, and with a progress function.
// Then wide files: a CSV table of 100,000 columns and a GraphML file of 100,000 keys, each against
// a tall file of about the same bytes that holds the same values in one column or key.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>

#include "orvel/app/io/CsvImport.h"
#include "orvel/app/io/CsvReader.h"
#include "orvel/app/io/GraphMLImport.h"
#include "orvel/app/io/Project.h"

using namespace orv;

namespace {

constexpr int nodeCount = 100000;
constexpr int edgeCount = 150000;

// A reproducible pseudo-random sequence, so that every run measures the same files.
unsigned nextRandom(unsigned& state) {
  // One step of a linear congruential generator. The unsigned arithmetic wraps modulo 2^32, which
  // the sequence relies on, and the state is taken by reference so that each call moves the
  // caller's seed on.
  state = state * 1664525u + 1013904223u;
  // The low bits of such a generator repeat after short periods, so the lowest eight are dropped.
  // The result stays below 2^24 = 16,777,216, well above the 360,000 values of the widest range
  // drawn here.
  return state >> 8;
}

QByteArray makeGraphML(int nodes, int edges) {
  QByteArray out;
  // The counts are widened before they are multiplied, so large graphs do not overflow int. For
  // 100,000 nodes and 150,000 edges this reserves 32,501,024 bytes. It is only an estimate that
  // spares repeated growth; a longer text would still be appended correctly.
  out.reserve(qsizetype(nodes) * 220 + qsizetype(edges) * 70 + 1024);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
         "  <key id=\"d0\" for=\"node\" attr.name=\"Latitude\" attr.type=\"double\"/>\n"
         "  <key id=\"d1\" for=\"node\" attr.name=\"Longitude\" attr.type=\"double\"/>\n"
         "  <key id=\"d2\" for=\"node\" attr.name=\"label\" attr.type=\"string\"/>\n"
         "  <key id=\"d3\" for=\"node\" attr.name=\"Internal\" attr.type=\"int\"/>\n"
         "  <key id=\"d4\" for=\"edge\" attr.name=\"weight\" attr.type=\"double\"/>\n"
         "  <graph edgedefault=\"undirected\">\n";
  unsigned seed = 1;
  for (int i = 0; i < nodes; ++i) {
    out += "    <node id=\"n" + QByteArray::number(i) + "\">\n";
    // Thousandths of a degree, shifted to start at -90. With seed 1 the first draw is 3967065;
    // modulo 180000 that leaves 7065, so node n0 gets latitude 7.065 - 90 = -82.935.
    out += "      <data key=\"d0\">" + QByteArray::number((nextRandom(seed) % 180000) / 1000.0 - 90, 'g', 8) + "</data>\n";
    out += "      <data key=\"d1\">" + QByteArray::number((nextRandom(seed) % 360000) / 1000.0 - 180, 'g', 8) + "</data>\n";
    out += "      <data key=\"d2\">City " + QByteArray::number(i) + "</data>\n";
    out += "      <data key=\"d3\">" + QByteArray::number(i % 2) + "</data>\n    </node>\n";
  }
  for (int i = 0; i < edges; ++i) {
    // The remainder keeps both ends in 0 to nodes - 1, so an edge names only nodes written above;
    // nodes must not be zero. Nothing prevents a loop or a repeated pair.
    out += "    <edge source=\"n" + QByteArray::number(nextRandom(seed) % nodes) + "\" target=\"n" +
           QByteArray::number(nextRandom(seed) % nodes) + "\">\n";
    // The remainder is taken before the division, so weights run from 0 to 99.9 in tenths: a
    // remainder of 437 is written as 43.7.
    out += "      <data key=\"d4\">" + QByteArray::number(nextRandom(seed) % 1000 / 10.0) + "</data>\n    </edge>\n";
  }
  out += "  </graph>\n</graphml>\n";
  return out;
}

void makeCsv(QByteArray& nodes, QByteArray& edges) {
  // A seed of its own makes the CSV tables independent of how many numbers the GraphML text drew.
  // The two outputs are assigned, not appended to, so whatever the caller had in them is replaced.
  unsigned seed = 2;
  nodes = "id,name,latitude,longitude,address\n";
  for (int i = 0; i < nodeCount; ++i)
    nodes += "n" + QByteArray::number(i) + ",City " + QByteArray::number(i) + "," +
             QByteArray::number((nextRandom(seed) % 180000) / 1000.0 - 90, 'g', 8) + "," +
             QByteArray::number((nextRandom(seed) % 360000) / 1000.0 - 180, 'g', 8) + ",\"" +
             QByteArray::number(i) + " Main Street, Springfield\"\n";
  // The ids repeat the "n" plus number form of the node table, with numbers below nodeCount, so
  // each edge refers to a row that exists there.
  edges = "source,target,km\n";
  for (int i = 0; i < edgeCount; ++i)
    edges += "n" + QByteArray::number(nextRandom(seed) % nodeCount) + ",n" +
             QByteArray::number(nextRandom(seed) % nodeCount) + "," + QByteArray::number(nextRandom(seed) % 5000) + "\n";
}

constexpr int wideCount = 100000;

// One row of wideCount numbered columns (wide), or wideCount rows of one column (tall).
QByteArray makeCsvTable(bool wide) {
  QByteArray out;
  if (wide) {
    // Only the first name goes without a comma, so the header has exactly wideCount fields, c0 to
    // c99999, and the value row below matches it field for field.
    for (int i = 0; i < wideCount; ++i) out += (i ? ",c" : "c") + QByteArray::number(i);
    out += '\n';
    for (int i = 0; i < wideCount; ++i) out += (i ? "," : "") + QByteArray::number(i % 1000);
    out += '\n';
  } else {
    out = "c\n";
    // The values and their separators take 389,000 bytes in both forms. The wide file's header of
    // column names adds 688,890 bytes more, against 2 for the tall one, so the time ratio is best
    // read beside the sizes printed with it.
    for (int i = 0; i < wideCount; ++i) out += QByteArray::number(i % 1000) + '\n';
  }
  return out;
}

// One node holding a value of each of wideCount keys (wide), or wideCount nodes holding a value
// of one key (tall).
QByteArray makeGraphMLKeys(bool wide) {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<graphml>\n";
  // The tall form declares the single key k0, which is the one its nodes name below. Neither form
  // has edges, so the comparison rests on keys, nodes and values.
  const int keys = wide ? wideCount : 1;
  for (int i = 0; i < keys; ++i)
    out += "  <key id=\"k" + QByteArray::number(i) + "\" for=\"node\" attr.name=\"key " + QByteArray::number(i) +
           "\" attr.type=\"double\"/>\n";
  out += "  <graph>\n";
  if (wide) {
    out += "    <node id=\"n\">\n";
    for (int i = 0; i < wideCount; ++i)
      out += "      <data key=\"k" + QByteArray::number(i) + "\">" + QByteArray::number(i % 1000) + "</data>\n";
    out += "    </node>\n";
  } else {
    for (int i = 0; i < wideCount; ++i)
      out += "    <node id=\"n" + QByteArray::number(i) + "\"><data key=\"k0\">" + QByteArray::number(i % 1000) +
             "</data></node>\n";
  }
  out += "  </graph>\n</graphml>\n";
  return out;
}

bool write(const QString& path, const QByteArray& data) {
  QFile f(path);
  // False when the file cannot be opened or takes fewer bytes than given. Opening for writing
  // alone truncates a file already there, and f closes on return, before a benchmark reads the
  // path.
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  // A file that cannot be opened gives the same empty array as an empty file, so callers rely on
  // the write having been checked first.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The best of a few runs, in milliseconds.
template <typename F>
double bestOf(int runs, F&& f) {
  // Starts above any real duration, so the first run always replaces it. The minimum is kept
  // because other work on the machine can only lengthen a run. Whatever f destroys before it
  // returns is inside the time.
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Line buffering makes each row appear as soon as it is measured, even when the output goes to a
  // pipe or a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  QTemporaryDir dir;
  const QString graphml = dir.filePath("big.graphml"), nodesCsv = dir.filePath("nodes.csv"),
                edgesCsv = dir.filePath("edges.csv"), project = dir.filePath("big.orvel");
  const QByteArray xmlData = makeGraphML(nodeCount, edgeCount);
  QByteArray nodesData, edgesData;
  makeCsv(nodesData, edgesData);
  if (!write(graphml, xmlData) || !write(nodesCsv, nodesData) || !write(edgesCsv, edgesData)) {
    std::fprintf(stderr, "cannot write the test files in %s\n", qPrintable(dir.path()));
    return 1;
  }
  std::printf("graph: %d nodes, %d edges; GraphML %.1f MB, CSV %.1f MB\n", nodeCount, edgeCount, xmlData.size() / 1e6,
              (nodesData.size() + edgesData.size()) / 1e6);

  // Gathers the success of the steps to the end of the program: a failed import does not stop the
  // later rows, but it turns the exit code to 1. A missed target is only printed and does not
  // touch it.
  bool ok = true;
  // The import against a bare pass of the stream reader over the same file, in alternating rounds.
  auto graphMLRow = [&](const QString& path, int nodes, int rounds) {
    double scan = 1e300, gml = 1e300;
    for (int i = 0; i < rounds; ++i) {
      // The file is read inside the timed function, so the scan pays for the reading as the import
      // does. A single run per round lets the two alternate, and the minimum is taken across
      // rounds.
      scan = std::min(scan, bestOf(1, [&] {
        QXmlStreamReader xml(readFile(path));
        while (!xml.atEnd()) xml.readNext();
      }));
      // The graph is released after the clock stops: the bare pass builds nothing to release.
      ImportResult imported;
      gml = std::min(gml, bestOf(1, [&] { imported = importGraphML(path); }));
      ok = ok && imported.ok();
    }
    std::printf("GraphML import, %d nodes %9.1f ms   (bare XML scan %.1f ms, ratio %.2f; target <= 1.30 %s)\n", nodes, gml,
                scan, gml / scan, gml / scan <= 1.3 ? "ok" : "MISSED");
    return gml;
  };
  const double gml = graphMLRow(graphml, nodeCount, 3);
  // What a window's progress bar costs the import: a function told how far it is.
  int reports = 0;
  double withProgress = 1e300;
  for (int i = 0; i < 3; ++i) {
    ImportResult imported;
    // The count is raised before it is compared, so the function returns true at each report. The
    // count is not reset between runs, which is why the row gives the total of all three.
    withProgress = std::min(withProgress, bestOf(1, [&] { imported = importGraphML(graphml, [&](double) { return ++reports > 0; }); }));
    ok = ok && imported.ok();
  }
  std::printf("  with a progress function %8.1f ms   (%d reports in 3 runs, ratio %.2f to without)\n", withProgress, reports,
              withProgress / gml);
  {
    // The block frees the large text at its end, and the file is removed too, so neither weighs on
    // the measurements that follow.
    const int bigNodes = 10 * nodeCount, bigEdges = 10 * edgeCount;
    const QString big = dir.filePath("huge.graphml");
    const QByteArray bigData = makeGraphML(bigNodes, bigEdges);
    if (!write(big, bigData)) {
      std::fprintf(stderr, "cannot write the test files in %s\n", qPrintable(dir.path()));
      return 1;
    }
    std::printf("  (%d nodes, %d edges: GraphML %.1f MB)\n", bigNodes, bigEdges, bigData.size() / 1e6);
    graphMLRow(big, bigNodes, 2);
    QFile::remove(big);
  }

  const double split = bestOf(3, [&] {
    CsvReader a, b;
    a.read(readFile(nodesCsv));
    b.read(readFile(edgesCsv));
  });
  // The result is a temporary that dies inside the timed function, so the release of the graph
  // counts here, unlike in the GraphML rows above.
  const double csv = bestOf(3, [&] { ok = ok && importCsv(nodesCsv, edgesCsv).ok(); });
  std::printf("CSV import          %8.1f ms   (bare CSV split %.1f ms, ratio %.2f)\n", csv, split, csv / split);

  // Imported once, outside the clock, so that the save row times saveProject alone. The load and
  // the bare parse then read the file the save left, so the save must come first.
  const ImportResult r = importGraphML(graphml);
  QString error;
  const double save = bestOf(3, [&] { ok = ok && saveProject(project, *r.graph, {}, error); });
  const double load = bestOf(3, [&] { ok = ok && loadProject(project).ok(); });
  const double bare = bestOf(3, [&] { (void)QJsonDocument::fromJson(readFile(project)); });
  std::printf("project save        %8.1f ms   (%.1f MB)\n", save, readFile(project).size() / 1e6);
  std::printf("project load        %8.1f ms   (bare JSON parse %.1f ms, ratio %.2f)\n", load, bare, load / bare);

  // Wide files: the import of one file, the graph's release included, against the tall file.
  const QString wideCsv = dir.filePath("wide.csv"), tallCsv = dir.filePath("tall.csv"),
                wideXml = dir.filePath("wide.graphml"), tallXml = dir.filePath("tall.graphml");
  const QByteArray wideCsvData = makeCsvTable(true), tallCsvData = makeCsvTable(false);
  const QByteArray wideXmlData = makeGraphMLKeys(true), tallXmlData = makeGraphMLKeys(false);
  if (!write(wideCsv, wideCsvData) || !write(tallCsv, tallCsvData) || !write(wideXml, wideXmlData) ||
      !write(tallXml, tallXmlData)) {
    std::fprintf(stderr, "cannot write the test files in %s\n", qPrintable(dir.path()));
    return 1;
  }
  auto importOk = [&](const ImportResult& imported, int properties) {
    if (!imported.ok()) error = imported.error;
    // Asking for the number of properties keeps an import that dropped columns from passing as a
    // fast one. It is a lower bound, so further properties in the graph do no harm, and the graph
    // is looked at only after ok() holds.
    return imported.ok() && imported.graph->propertyNames().size() >= std::size_t(properties);
  };
  // The import stands left of the && so that it runs, and is timed, even when an earlier step has
  // failed.
  const double wideCsvTime = bestOf(3, [&] { ok = importOk(importCsv(wideCsv), wideCount) && ok; });
  const double tallCsvTime = bestOf(3, [&] { ok = importOk(importCsv(tallCsv), 1) && ok; });
  std::printf("CSV %d columns  %8.1f ms   (%d rows of one column %.1f ms, ratio %.2f; %.1f and %.1f MB)\n",
              wideCount, wideCsvTime, wideCount, tallCsvTime, wideCsvTime / tallCsvTime, wideCsvData.size() / 1e6,
              tallCsvData.size() / 1e6);
  const double wideXmlTime = bestOf(3, [&] { ok = importOk(importGraphML(wideXml), wideCount) && ok; });
  const double tallXmlTime = bestOf(3, [&] { ok = importOk(importGraphML(tallXml), 1) && ok; });
  std::printf("GraphML %d keys %7.1f ms   (%d nodes of one key %.1f ms, ratio %.2f; %.1f and %.1f MB)\n",
              wideCount, wideXmlTime, wideCount, tallXmlTime, wideXmlTime / tallXmlTime, wideXmlData.size() / 1e6,
              tallXmlData.size() / 1e6);

  if (!ok) {
    std::fprintf(stderr, "a step failed: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
