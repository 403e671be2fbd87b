/*
 * Turns a table of nodes, and optionally a table of edges, into a graph with one property per
 * column name. Both entry points run a fresh importer, which parses and checks the nodes table,
 * then the edges table, whose ends are looked up among the node ids collected before. Cells are
 * gathered as text in columns shared by the two tables. Only when both tables have passed is the
 * graph built, and each column then becomes a number or a string property depending on its values.
 * The first problem ends the import with a message.
 */
#include "orvel/app/io/CsvImport.h"

#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "orvel/app/io/CsvReader.h"
#include "orvel/app/io/PropertyColumn.h"
#include "orvel/app/io/fileMessages.h"

namespace orv {

namespace {

using detail::fileMessage;
using detail::quoted;

// The result points into the argument's characters, so it is valid only as long as they are. Text
// of nothing but white space gives an empty view.
std::string_view trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A decimal number: an optional sign, digits with an optional fraction, an optional exponent.
// Words such as "nan" or "inf" stay text, so that a column of names is never taken for numbers.
bool isDecimalNumber(std::string_view text) {
  // "-1.5e3" passes: the sign is skipped, "1" and "5" make two mantissa digits, "3" is the
  // exponent, and i ends at n. ".5" and "5." pass too, while "." fails for want of a digit.
  const std::string_view s = trimmed(text);
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto digits = [&]() {
    const std::size_t start = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i - start;
  };
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < n && s[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    // "1e" and "1e+" are refused, because an exponent mark needs at least one digit after it.
    if (digits() == 0) return false;
  }
  // Anything left over, as in "12 kg", makes the whole cell text.
  return i == n;
}

// After a successful readTable() the header names are trimmed, non-empty and distinct, and every
// row has as many fields as the header, so one index serves both.
struct Table {
  QString path;
  std::vector<std::string> header;
  std::vector<CsvRecord> rows;
};

// A column of one of the tables, and the property it feeds.
struct Column {
  bool edges;
  std::size_t field;
  int property;
};

// Good for a single run: the id column, the properties and the node index pile up in the members
// and are not reset.
class CsvImporter {
 public:
  ImportResult run(const QString& nodesPath, const QString& edgesPath);
  // edgesData, when set, gives the edges table's bytes (false when they cannot be had, error set).
  ImportResult run(const QByteArray& nodesData, const QString& nodesPath, const QString& edgesPath,
                   const std::function<bool(QByteArray&)>& edgesData);

 private:
  // Returns false so that a check can record its message and leave the method in one statement.
  // The line is left out for problems of the file as a whole.
  bool fail(const QString& path, const QString& problem, unsigned line = 0) {
    error = fileMessage(path, problem, line);
    return false;
  }
  bool tooLarge(const QString& path) {
    return fail(path, QString("the file is larger than %1 GiB, the most a table may be").arg(maxCsvFileBytes >> 30));
  }
  bool readFile(const QString& path, QByteArray& bytes);
  bool readTable(const QString& path, const QByteArray& bytes, Table& table);
  bool readNodes(const Table& t);
  bool readEdges(const Table& t);
  int propertyFor(const std::string& name, bool forceString);

  QString error;
  QString nodesFile;
  // Shared by both tables: a nodes column and an edges column of the same name feed one property,
  // which holds node values and edge values apart.
  std::vector<detail::PropertyColumn> properties;
  std::unordered_map<std::string, int> propertyByName;
  // Runs parallel to properties: entry i tells that property i must stay a string whatever its
  // cells look like.
  std::vector<bool> forcedString;
  int idField = -1;
  std::string idName;
  // Maps a trimmed id to its row number in the nodes table, which is also the node's position in
  // nodeHandles later.
  std::unordered_map<std::string, unsigned> nodeIndex;
  // The file line of each node by row number, kept to name the first use of a repeated id. Stays
  // empty when there is no id column.
  std::vector<unsigned> nodeLines;
  unsigned nodeCount = 0;
  // Source and target of each edge as row numbers of the nodes table, in the order of the edge
  // rows.
  std::vector<std::pair<unsigned, unsigned>> edgeEnds;
};

bool CsvImporter::readFile(const QString& path, QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return fail(path, "the file cannot be opened (" + f.errorString() + ")");
  // Told before anything is read (a pipe or a device has no size and is read as it comes).
  if (f.size() > maxCsvFileBytes) return tooLarge(path);
  bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return fail(path, "the file cannot be read (" + f.errorString() + ")");
  return true;
}

bool CsvImporter::readTable(const QString& path, const QByteArray& bytes, Table& table) {
  table.path = path;
  // Repeats the size test of readFile(), since bytes may come from a pipe that reported no size or
  // straight from memory.
  if (bytes.size() > maxCsvFileBytes) return tooLarge(path);
  CsvReader reader;
  if (!reader.read(bytes)) return fail(path, reader.problem(), reader.problemLine());
  table.rows = reader.takeRecords();
  if (table.rows.empty()) return fail(path, "the file is empty; a table starts with a header row naming its columns");
  // Copied, not referenced: the erase on the next line moves the other rows down over it.
  const CsvRecord head = table.rows.front();
  table.rows.erase(table.rows.begin());
  std::unordered_set<std::string> names;
  names.reserve(head.fields.size());
  table.header.reserve(head.fields.size());
  for (std::size_t i = 0; i < head.fields.size(); ++i) {
    std::string name(trimmed(head.fields[i]));
    if (name.empty()) return fail(path, QString("column %1 of the header has no name").arg(i + 1), head.line);
    // The comparison minds case, so "ID" and "id" both get through here; readNodes() refuses that
    // pair.
    if (!names.insert(name).second)
      return fail(path, QString("the header names the column %1 twice").arg(quoted(name)), head.line);
    table.header.push_back(std::move(name));
  }
  // The readers index a row's fields by header position without a further check, so a short or
  // long row has to end the import here.
  for (const CsvRecord& row : table.rows)
    if (row.fields.size() != table.header.size())
      return fail(path,
                  QString("the row has %1 field%2, but the header names %3 column%4")
                      .arg(row.fields.size())
                      .arg(row.fields.size() == 1 ? "" : "s")
                      .arg(table.header.size())
                      .arg(table.header.size() == 1 ? "" : "s"),
                  row.line);
  return true;
}

int CsvImporter::propertyFor(const std::string& name, bool forceString) {
  // The size before the insertion is the index the new property will get. For a known name
  // emplace() changes nothing and yields the existing index.
  auto [it, added] = propertyByName.emplace(name, static_cast<int>(properties.size()));
  if (!added) {
    if (forceString) forcedString[it->second] = true;
    return it->second;
  }
  properties.emplace_back();
  properties.back().name = name;
  forcedString.push_back(forceString);
  return static_cast<int>(properties.size() - 1);
}

bool CsvImporter::readNodes(const Table& t) {
  std::vector<int> fieldProperty(t.header.size());
  for (std::size_t f = 0; f < t.header.size(); ++f) {
    const bool isId = lower(t.header[f]) == "id";
    if (isId && idField >= 0)
      return fail(t.path, QString("the header names two id columns, %1 and %2").arg(quoted(idName), quoted(t.header[f])), 1);
    if (isId) {
      idField = static_cast<int>(f);
      idName = t.header[f];
    }
    // The id column is forced to be a string, so ids such as "007" keep their zeros and do not
    // turn into the number 7.
    fieldProperty[f] = propertyFor(t.header[f], isId);
  }
  // Each data row makes a node, even when the table has no id column; only an edges table requires
  // one.
  nodeCount = static_cast<unsigned>(t.rows.size());
  nodeIndex.reserve(t.rows.size());
  nodeLines.reserve(t.rows.size());
  for (unsigned r = 0; r < t.rows.size(); ++r) {
    const CsvRecord& row = t.rows[r];
    for (std::size_t f = 0; f < row.fields.size(); ++f) {
      const std::string& cell = row.fields[f];
      if (static_cast<int>(f) == idField) {
        const std::string id(trimmed(cell));
        if (id.empty()) return fail(t.path, "the node has no id", row.line);
        auto [it, inserted] = nodeIndex.emplace(id, r);
        if (!inserted)
          return fail(t.path, QString("the node id %1 is used twice (first on line %2)").arg(quoted(id)).arg(nodeLines[it->second]),
                      row.line);
        nodeLines.push_back(row.line);
        // Ids are stored trimmed, in the form the edges look them up. Other cells are stored as
        // they stand, and an empty one adds no value.
        properties[fieldProperty[f]].nodeValues.add(r, row.line, static_cast<unsigned>(f + 1), id.data(), id.size());
      } else if (!cell.empty()) {
        properties[fieldProperty[f]].nodeValues.add(r, row.line, static_cast<unsigned>(f + 1), cell.data(), cell.size());
      }
    }
  }
  return true;
}

bool CsvImporter::readEdges(const Table& t) {
  int source = -1, target = -1;
  for (std::size_t f = 0; f < t.header.size(); ++f) {
    const std::string name = lower(t.header[f]);
    // Only the first column of that name, in any case, gives the ends. A later "Source" beside
    // "source" becomes an ordinary property.
    if (name == "source" && source < 0) source = static_cast<int>(f);
    else if (name == "target" && target < 0) target = static_cast<int>(f);
  }
  if (source < 0 || target < 0)
    return fail(t.path,
                source < 0 && target < 0 ? QString("the edges table has no \"source\" and no \"target\" column")
                                         : QString("the edges table has no %1 column").arg(source < 0 ? "\"source\"" : "\"target\""),
                1);
  // Checked after the nodes table has been read, as idField is set there. Without ids no edge end
  // could be resolved.
  if (idField < 0)
    return fail(t.path, QString("the edges name their nodes by id, but %1 has no id column").arg(nodesFile), 1);
  // -1 marks the source and target columns, which become edge ends and not properties.
  std::vector<int> fieldProperty(t.header.size(), -1);
  for (std::size_t f = 0; f < t.header.size(); ++f)
    if (static_cast<int>(f) != source && static_cast<int>(f) != target) fieldProperty[f] = propertyFor(t.header[f], false);

  edgeEnds.reserve(t.rows.size());
  for (unsigned r = 0; r < t.rows.size(); ++r) {
    const CsvRecord& row = t.rows[r];
    unsigned ends[2];
    for (int k = 0; k < 2; ++k) {
      const std::string_view id = trimmed(row.fields[k == 0 ? source : target]);
      if (id.empty()) return fail(t.path, QString("the edge has no %1").arg(k == 0 ? "source" : "target"), row.line);
      // Ids match exactly, case included, once the white space around them is gone. Nothing here
      // refuses an edge from a node to itself or a repeated pair.
      auto it = nodeIndex.find(std::string(id));
      if (it == nodeIndex.end())
        return fail(t.path, QString("the edge names the node %1, which %2 does not define").arg(quoted(std::string(id)), nodesFile), row.line);
      ends[k] = it->second;
    }
    edgeEnds.emplace_back(ends[0], ends[1]);
    for (std::size_t f = 0; f < row.fields.size(); ++f) {
      const std::string& cell = row.fields[f];
      if (fieldProperty[f] >= 0 && !cell.empty())
        properties[fieldProperty[f]].edgeValues.add(r, row.line, static_cast<unsigned>(f + 1), cell.data(), cell.size());
    }
  }
  return true;
}

ImportResult CsvImporter::run(const QString& nodesPath, const QString& edgesPath) {
  QByteArray nodesData;
  if (!readFile(nodesPath, nodesData)) {
    ImportResult result;
    result.error = error;
    return result;
  }
  // The edges file is opened only once the nodes table has been read.
  std::function<bool(QByteArray&)> edges;
  // The lambda refers to locals by reference, which holds because it is called only within the
  // run() below. With an empty path it stays unset, meaning there is no edges table.
  if (!edgesPath.isEmpty()) edges = [&](QByteArray& bytes) { return readFile(edgesPath, bytes); };
  return run(nodesData, nodesPath, edgesPath, edges);
}

ImportResult CsvImporter::run(const QByteArray& nodesData, const QString& nodesPath, const QString& edgesPath,
                              const std::function<bool(QByteArray&)>& edgesData) {
  ImportResult result;
  nodesFile = QFileInfo(nodesPath).fileName();
  Table nodes, edges;
  QByteArray edgesBytes;
  // The order matters: readEdges() needs the ids and idField that readNodes() leaves behind. The
  // chain stops at the first failure, so error holds that problem's message.
  if (!readTable(nodesPath, nodesData, nodes) || !readNodes(nodes) ||
      (edgesData && (!edgesData(edgesBytes) || !readTable(edgesPath, edgesBytes, edges) || !readEdges(edges)))) {
    result.error = error;
    return result;
  }
  // From here on the node count, the edge ends and the property columns carry the data, so the
  // parsed rows are dropped before the graph takes memory of its own.
  edgesBytes.clear();
  nodes.rows.clear();
  edges.rows.clear();

  auto graph = std::make_unique<Graph>();
  std::vector<node> nodeHandles;
  graph->addNodes(nodeCount, &nodeHandles);
  std::vector<edge> edgeHandles;
  edgeHandles.reserve(edgeEnds.size());
  graph->reserveEdges(static_cast<unsigned>(edgeEnds.size()));
  // Edges are added in row order, so edgeHandles[r] belongs to edge row r, the number its cells
  // were stored under.
  for (auto [s, t] : edgeEnds) edgeHandles.push_back(graph->addEdge(nodeHandles[s], nodeHandles[t]));

  for (std::size_t i = 0; i < properties.size(); ++i) {
    detail::PropertyColumn& p = properties[i];
    // A column counts as numbers until a cell proves otherwise, except when it is forced to be a
    // string or has no value at all. Node cells "1" and "2.5" with an edge cell "heavy" make the
    // shared property a string for both.
    bool numbers = !forcedString[i] && !(p.nodeValues.empty() && p.edgeValues.empty());
    std::string text;
    for (const detail::TextColumn* column : {&p.nodeValues, &p.edgeValues})
      for (const detail::TextCell& c : column->cells()) {
        if (!numbers) break;
        column->textInto(c, text);
        numbers = isDecimalNumber(text);
      }
    p.type = numbers ? "double" : "string";
    PropertyInterface* created = nullptr;
    detail::BadValue bad;
    // A value that cannot be stored ends the import. The graph built so far is released on return,
    // as it moves into the result only after the last property.
    if (!detail::fillProperty(*graph, p, nodeHandles, edgeHandles, created, bad)) {
      result.error = fileMessage(bad.edge ? edgesPath : nodesPath,
                                 QString("the value %1 cannot be stored in the property %2").arg(quoted(bad.text), quoted(p.name)),
                                 bad.line);
      return result;
    }
  }
  // Empty when the nodes table has no id column.
  result.idProperty = idName;
  result.graph = std::move(graph);
  return result;
}

// The importer's memory is gone by the time the message is made, so a table too large for the
// machine gives a message and not an abort.
template <typename Run>
ImportResult guardedImport(const QString& nodesPath, Run&& run) {
  // Only a failed allocation is turned into a message; other exceptions pass through to the
  // caller.
  try {
    return run();
  } catch (const std::bad_alloc&) {
    ImportResult result;
    result.error = fileMessage(nodesPath, "the table is too large for the memory available");
    return result;
  }
}

}  // namespace

ImportResult importCsv(const QString& nodesPath, const QString& edgesPath) {
  return guardedImport(nodesPath, [&] { return CsvImporter().run(nodesPath, edgesPath); });
}

// The names serve only for messages, as no file is opened. A null edgesData imports nodes alone,
// while a non-null one must stay alive until the call returns, because the lambda keeps just the
// pointer.
ImportResult importCsvData(const QByteArray& nodesData, const QString& nodesName, const QByteArray* edgesData,
                           const QString& edgesName) {
  std::function<bool(QByteArray&)> edges;
  if (edgesData)
    edges = [edgesData](QByteArray& bytes) {
      bytes = *edgesData;
      return true;
    };
  return guardedImport(nodesName, [&] { return CsvImporter().run(nodesData, nodesName, edgesName, edges); });
}

}  // namespace orv
