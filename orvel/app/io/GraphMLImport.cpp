#include "orvel/app/io/GraphMLImport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QStringView>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <new>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>

#include "orvel/app/io/PropertyColumn.h"
#include "orvel/app/io/fileMessages.h"
#include "orvel/app/io/propertyTypes.h"
#include "orvel/core/StringProperty.h"
#include "orvel/core/TypeText.h"

namespace orv {

namespace {

using detail::fileMessage;
using detail::quoted;

// Values are text; markup inside a value (rich text of another tool) is read for its text only,
// and a value nesting elements deeper than this is refused rather than read.
constexpr int maxValueDepth = 256;

enum Domain : unsigned { NodeDomain = 1, EdgeDomain = 2, GraphDomain = 4, AllDomains = 7 };

// A key's declared type, reduced to what the import tells apart.
enum class KeyType { Bool, Int, Long, Double, String };

KeyType keyType(const QString& attrType) {
  const QString t = attrType.trimmed().toLower();
  if (t == "boolean" || t == "bool") return KeyType::Bool;
  if (t == "int" || t == "integer") return KeyType::Int;
  if (t == "long") return KeyType::Long;
  if (t == "double" || t == "float") return KeyType::Double;
  return KeyType::String;
}

KeyType commonType(KeyType a, KeyType b) {
  if (a == b) return a;
  auto numeric = [](KeyType t) { return t == KeyType::Int || t == KeyType::Long || t == KeyType::Double; };
  if (!numeric(a) || !numeric(b)) return KeyType::String;
  if (a == KeyType::Double || b == KeyType::Double) return KeyType::Double;
  return KeyType::Long;
}

std::string propertyType(KeyType t) {
  switch (t) {
    case KeyType::Bool: return "bool";
    case KeyType::Int:
    case KeyType::Long: return "int";
    case KeyType::Double: return "double";
    default: return "string";
  }
}

QString keyTypeDescription(KeyType t) {
  return t == KeyType::Long ? QString("an integer") : detail::typeDescription(propertyType(t));
}

// Whether text is an integer beyond what 32 bits hold (a "long" key's value that needs a double).
bool isWideInteger(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  if (b < e && text[b] == '+') ++b;
  long long v = 0;
  auto res = std::from_chars(text.data() + b, text.data() + e, v);
  return res.ec == std::errc() && res.ptr == text.data() + e && (v < INT_MIN || v > INT_MAX);
}

// Names (node ids, key ids) numbered in the order they are added, found from the text the
// reader holds without making a string of it. An open-addressing table whose buckets keep each
// name's hash and number, and the name itself when it is short (as most ids are), so that a
// lookup of a short name reads one bucket; longer names are kept in one buffer of UTF-16 text.
class NameIndex {
 public:
  static constexpr unsigned none = UINT_MAX;
  // The hash by which name is found.
  static unsigned hashOf(QStringView name) { return qHash(name); }
  // Tells the processor that the bucket of that hash is read soon, so that it can fetch it
  // while the reader goes on.
  void prefetch(unsigned hash) const {
    if (!buckets.empty()) __builtin_prefetch(&buckets[hash & (buckets.size() - 1)]);
  }
  // The number of name (whose hash is hash), or none.
  unsigned find(QStringView name) const { return find(name, hashOf(name)); }
  unsigned find(QStringView name, unsigned hash) const {
    if (buckets.empty()) return none;
    const std::size_t mask = buckets.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Bucket& b = buckets[i];
      if (b.number == 0) return none;
      if (b.hash == hash && equal(b, name)) return b.number - 1;
    }
  }
  // Numbers name (which is not in the index yet) with the count of names added before it.
  void add(QStringView name) { add(name, hashOf(name)); }
  void add(QStringView name, unsigned hash) {
    if (2 * (count + 1) > buckets.size()) grow();
    Bucket b;
    b.hash = hash;
    b.number = ++count;
    b.length = std::size_t(name.size());
    if (b.length <= inlineLength) {
      std::char_traits<char16_t>::copy(b.text.inside, name.utf16(), b.length);
    } else {
      b.text.offset = longNames.size();
      longNames.append(name.utf16(), b.length);
    }
    place(b);
  }
  void clear() {
    std::u16string().swap(longNames);
    std::vector<Bucket>().swap(buckets);
    count = 0;
  }

 private:
  static constexpr std::size_t inlineLength = 8;
  struct Bucket {
    unsigned hash = 0;
    unsigned number = 0;  // the name's number + 1; 0 for a free bucket
    std::size_t length = 0;
    union {
      char16_t inside[inlineLength];  // a name of at most inlineLength units
      std::size_t offset;             // where a longer name starts in longNames
    } text{};
  };
  bool equal(const Bucket& b, QStringView name) const {
    if (b.length != std::size_t(name.size())) return false;
    const char16_t* stored = b.length <= inlineLength ? b.text.inside : longNames.data() + b.text.offset;
    return std::char_traits<char16_t>::compare(stored, name.utf16(), b.length) == 0;
  }
  void place(const Bucket& b) {
    const std::size_t mask = buckets.size() - 1;
    std::size_t i = b.hash & mask;
    while (buckets[i].number != 0) i = (i + 1) & mask;
    buckets[i] = b;
  }
  void grow() {
    std::vector<Bucket> old;
    old.reserve(std::max<std::size_t>(16, buckets.size() * 2));
#ifdef MADV_HUGEPAGE
    // A large table is read at random: in huge pages, its reads miss the address cache less.
    if (old.capacity() * sizeof(Bucket) >= (std::size_t(4) << 20)) {
      const auto begin = reinterpret_cast<std::uintptr_t>(old.data());
      const std::uintptr_t huge = std::uintptr_t(2) << 20;
      const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
      const std::uintptr_t end = begin + old.capacity() * sizeof(Bucket);
      if (end > first) madvise(reinterpret_cast<void*>(first), (end - first) & ~(huge - 1), MADV_HUGEPAGE);
    }
#endif
    old.resize(old.capacity());
    old.swap(buckets);
    for (const Bucket& b : old)
      if (b.number != 0) place(b);
  }

  std::u16string longNames;
  std::vector<Bucket> buckets;  // a power of two, at most half full
  unsigned count = 0;
};

struct Key {
  QString id;
  QString name;
  KeyType type = KeyType::String;
  unsigned domains = AllDomains;
  bool ignored = false;  // keys of other domains, and keys holding markup of another tool
  detail::TextDefault def;
  int column = -1;       // index in the property columns, for node and edge keys
  unsigned line = 0;
  bool graphValueSet = false;
  detail::TextDefault graphValue;
};

// An edge's ends by node number; an end named before its node is defined is kept by name
// (pending) and found once the whole file is read.
struct EdgeEnds {
  unsigned source, target;
  unsigned line;
  unsigned pending = NameIndex::none;  // index in pendingEnds
};

struct PendingEnds {
  QString source, target;
};

class GraphMLReader {
 public:
  // total: the size of the input, in bytes, against which progress is told.
  GraphMLReader(QXmlStreamReader& reader, const QString& fileName, const ImportProgress& progressFunction, qint64 total)
      : xml(reader), file(fileName), progress(progressFunction), inputSize(total) {}
  ImportResult read();

 private:
  // Called for every element of the root and of the graph: tells the progress function how far
  // the reader is, every thousand elements and at most every reportInterval; false once the
  // import is cancelled.
  bool goOn() {
    if (!progress || ++sinceCheck < 1024) return true;
    sinceCheck = 0;
    if (reportClock.isValid() && reportClock.elapsed() < reportInterval) return true;
    reportClock.start();
    const qint64 at = xml.device() ? xml.device()->pos() : xml.characterOffset();
    return report(inputSize > 0 ? std::min(1.0, double(at) / double(inputSize)) : 0.0);
  }
  bool report(double done) {
    if (!progress || progress(done)) return true;
    cancelled = true;
    return fail("the import was cancelled", 0);
  }

  unsigned line() const { return static_cast<unsigned>(xml.lineNumber()); }
  unsigned col() const { return static_cast<unsigned>(xml.columnNumber()); }
  bool fail(const QString& problem, unsigned atLine, unsigned atColumn = 0) {
    if (failure.isEmpty()) failure = fileMessage(file, problem, atLine, atColumn);
    return false;
  }
  bool readRoot();
  bool readKey();
  bool readGraph();
  bool readGraphContent();
  bool readNode();
  bool readEdge();
  // The text of the current element and of every element inside it, handed piece by piece to
  // append(QStringView); read without recursion so that deep markup cannot exhaust the stack.
  // what ("the value", "the default") and the key's id name the value in the message when the
  // markup nests deeper than maxValueDepth.
  template <typename Append>
  bool readValueText(const char* what, const QString& keyId, Append&& append);
  bool readValueText(const char* what, const QString& keyId, QString& text);
  // A <data> element on the current element (the graph, node index or edge index).
  bool readData(Domain where, unsigned element);
  bool buildGraph(ImportResult& result);
  bool buildColumn(Graph& g, detail::PropertyColumn& column, KeyType type, const QString& keyName);
  bool buildGraphAttributes(ImportResult& result);
  std::string freeName(const std::string& base) const;

  static constexpr qint64 reportInterval = 50;  // milliseconds

  QXmlStreamReader& xml;
  QString file;
  const ImportProgress& progress;
  qint64 inputSize;
  unsigned sinceCheck = 0;
  QElapsedTimer reportClock;
  bool cancelled = false;
  QString failure;
  std::vector<Key> keys;
  NameIndex keyById;
  std::vector<detail::PropertyColumn> columns;
  std::unordered_map<std::string, int> columnByName;
  std::vector<KeyType> columnTypes;
  std::set<std::string> takenNames;
  bool sawGraph = false;
  std::vector<unsigned> nodeLines;  // where each node starts, by node index
  NameIndex nodeIndex;
  std::u16string nodeName;                // the id of the node being read
  std::u16string sourceName, targetName;  // the ends of the edge being read
  std::vector<EdgeEnds> edges;
  std::vector<PendingEnds> pendingEnds;
  detail::TextColumn ids;      // node ids, in file order
  detail::TextColumn edgeIds;  // ids of the edges that have one
  std::vector<node> nodeHandles;
  std::vector<edge> edgeHandles;
};

ImportResult GraphMLReader::read() {
  ImportResult result;
  const bool ok = readRoot();
  if (!ok && failure.isEmpty() && xml.hasError()) {
    QString why = xml.errorString();
    if (why.endsWith('.')) why.chop(1);
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && xml.lineNumber() <= 1 &&
        xml.characterOffset() == 0)
      fail("the file is empty", 0);
    else
      fail("the XML is not well-formed (" + why + ")", line(), col());
  }
  if (ok && report(1.0) && buildGraph(result)) return result;
  result.graph.reset();
  result.cancelled = cancelled;
  result.error = failure.isEmpty() ? fileMessage(file, "the file cannot be read as GraphML") : failure;
  return result;
}

bool GraphMLReader::readRoot() {
  if (!xml.readNextStartElement()) return false;
  if (xml.name() != QLatin1String("graphml"))
    return fail("this is not a GraphML file: its root element is <" + xml.name().toString() + ">", line());
  while (xml.readNextStartElement()) {
    if (!goOn()) return false;
    const QStringRef name = xml.name();
    if (name == QLatin1String("key")) {
      if (!readKey()) return false;
    } else if (name == QLatin1String("graph")) {
      if (sawGraph) return fail("the file holds more than one graph; only files with one graph can be opened", line());
      sawGraph = true;
      if (!readGraph()) return false;
    } else {
      xml.skipCurrentElement();
    }
  }
  if (xml.hasError()) return false;
  // Anything after the root element is an XML error, which the reader reports.
  while (!xml.atEnd()) xml.readNext();
  if (xml.hasError()) return false;
  if (!sawGraph) return fail("the file holds no <graph> element", 0);
  return true;
}

bool GraphMLReader::readKey() {
  const unsigned at = line();
  const QXmlStreamAttributes a = xml.attributes();
  Key key;
  key.line = at;
  key.id = a.value("id").toString();
  if (key.id.isEmpty()) return fail("a <key> has no id", at);
  const unsigned same = keyById.find(key.id);
  if (same != NameIndex::none)
    return fail(QString("the key id %1 is declared twice (first on line %2)").arg(quoted(key.id)).arg(keys[same].line), at);
  key.name = a.hasAttribute("attr.name") ? a.value("attr.name").toString() : key.id;
  if (key.name.isEmpty()) key.name = key.id;
  key.type = keyType(a.value("attr.type").toString());
  const QString domain = a.hasAttribute("for") ? a.value("for").toString().trimmed() : QString("all");
  if (domain == "node") key.domains = NodeDomain;
  else if (domain == "edge") key.domains = EdgeDomain;
  else if (domain == "graph") key.domains = GraphDomain;
  else if (domain == "all") key.domains = AllDomains;
  else key.ignored = true;  // ports, hyperedges, end points and the document itself
  // Keys whose values are markup of another tool (shapes, geometry) carry no attribute values.
  if (a.hasAttribute("yfiles.type")) key.ignored = true;

  while (xml.readNextStartElement()) {
    if (xml.name() == QLatin1String("default")) {
      key.def.present = true;
      key.def.line = line();
      key.def.column = col();
      QString text;
      if (!readValueText("the default", key.id, text)) return false;
      key.def.text = text.toStdString();
    } else {
      xml.skipCurrentElement();
    }
  }
  if (xml.hasError()) return false;

  if (!key.ignored && (key.domains & (NodeDomain | EdgeDomain))) {
    const std::string name = key.name.toStdString();
    auto [found, added] = columnByName.emplace(name, static_cast<int>(columns.size()));
    const int c = found->second;
    if (added) {
      columns.emplace_back();
      columns.back().name = name;
      columnTypes.push_back(key.type);
      takenNames.insert(name);
    } else {
      columnTypes[c] = commonType(columnTypes[c], key.type);
    }
    if (key.def.present && (key.domains & NodeDomain)) columns[c].nodeDefault = key.def;
    if (key.def.present && (key.domains & EdgeDomain)) columns[c].edgeDefault = key.def;
    key.column = c;
  }
  keyById.add(key.id);
  keys.push_back(std::move(key));
  return true;
}

bool GraphMLReader::readGraph() {
  // The counts the graph declares for a parser's sake, checked against what it holds.
  struct Declared {
    const char* attribute;
    const char* things;
    const char* thing;
    bool given = false;
    unsigned long long count = 0;
  } declared[2] = {{"parse.nodes", "nodes", "node"}, {"parse.edges", "edges", "edge"}};
  const unsigned at = line();
  {
    const QXmlStreamAttributes a = xml.attributes();
    for (Declared& d : declared) {
      if (!a.hasAttribute(QLatin1String(d.attribute))) continue;
      const QByteArray text = a.value(QLatin1String(d.attribute)).toLatin1().trimmed();
      const auto r = std::from_chars(text.constData(), text.constData() + text.size(), d.count);
      if (text.isEmpty() || r.ec != std::errc() || r.ptr != text.constData() + text.size())
        return fail(QString("the graph's %1 is %2, which is not a count of %3")
                        .arg(QLatin1String(d.attribute), quoted(a.value(QLatin1String(d.attribute)).toString()),
                             QLatin1String(d.things)),
                    at);
      d.given = true;
    }
  }
  if (!readGraphContent()) return false;
  const std::size_t held[2] = {nodeLines.size(), edges.size()};
  for (int k = 0; k < 2; ++k)
    if (declared[k].given && declared[k].count != held[k])
      return fail(QString("the graph declares %1 %2 (%3) but holds %4")
                      .arg(declared[k].count)
                      .arg(QLatin1String(declared[k].count == 1 ? declared[k].thing : declared[k].things),
                           QLatin1String(declared[k].attribute))
                      .arg(held[k]),
                  at);
  return true;
}

bool GraphMLReader::readGraphContent() {
  while (xml.readNextStartElement()) {
    if (!goOn()) return false;
    const QStringRef name = xml.name();
    if (name == QLatin1String("node")) {
      if (!readNode()) return false;
    } else if (name == QLatin1String("edge")) {
      if (!readEdge()) return false;
    } else if (name == QLatin1String("data")) {
      if (!readData(GraphDomain, 0)) return false;
    } else if (name == QLatin1String("hyperedge")) {
      return fail("the graph has a hyperedge; hyperedges (edges joining more than two nodes) are not supported", line());
    } else {
      xml.skipCurrentElement();
    }
  }
  return !xml.hasError();
}

bool GraphMLReader::readNode() {
  const unsigned at = line();
  const unsigned index = static_cast<unsigned>(nodeLines.size());
  {
    // The attributes are the reader's until it moves on: they are done with before the children.
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView id = a.value(QLatin1String("id"));
    if (id.isEmpty()) return fail("a node has no id", at);
    nodeName.assign(id.utf16(), std::size_t(id.size()));
    ids.add(index, at, 0, id);
  }
  // The id is looked up once the node's values are read, by when its bucket has arrived; a
  // repeated id is still the problem told first, as if the node had been refused on sight.
  const unsigned hash = NameIndex::hashOf(nodeName);
  nodeIndex.prefetch(hash);
  nodeLines.push_back(at);
  bool read = true;
  while (read && xml.readNextStartElement()) {
    const QStringRef name = xml.name();
    if (name == QLatin1String("data")) {
      read = readData(NodeDomain, index);
    } else if (name == QLatin1String("graph")) {
      read = fail(QString("the node %1 holds a graph; nested graphs are not supported").arg(quoted(ids.text(ids.cells().back()))),
                  line());
    } else {
      xml.skipCurrentElement();  // ports, descriptions, markup of other tools
    }
  }
  const unsigned same = nodeIndex.find(nodeName, hash);
  if (same != NameIndex::none) {
    failure.clear();
    return fail(QString("the node id %1 is used twice (first on line %2)")
                    .arg(quoted(QString::fromStdU16String(nodeName)))
                    .arg(nodeLines[same]),
                at);
  }
  nodeIndex.add(nodeName, hash);
  return read && !xml.hasError();
}

bool GraphMLReader::readEdge() {
  const unsigned at = line();
  const unsigned index = static_cast<unsigned>(edges.size());
  {
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView source = a.value(QLatin1String("source")), target = a.value(QLatin1String("target"));
    if (source.isEmpty()) return fail("an edge has no source", at);
    if (target.isEmpty()) return fail("an edge has no target", at);
    if (a.hasAttribute(QLatin1String("id"))) edgeIds.add(index, at, 0, QStringView(a.value(QLatin1String("id"))));
    sourceName.assign(source.utf16(), std::size_t(source.size()));
    targetName.assign(target.utf16(), std::size_t(target.size()));
  }
  // The ends are looked up once the edge's values are read, by when their buckets have arrived.
  const unsigned sourceHash = NameIndex::hashOf(sourceName), targetHash = NameIndex::hashOf(targetName);
  nodeIndex.prefetch(sourceHash);
  nodeIndex.prefetch(targetHash);
  edges.push_back(EdgeEnds{NameIndex::none, NameIndex::none, at});
  while (xml.readNextStartElement()) {
    const QStringRef name = xml.name();
    if (name == QLatin1String("data")) {
      if (!readData(EdgeDomain, index)) return false;
    } else if (name == QLatin1String("graph")) {
      return fail("an edge holds a graph; nested graphs are not supported", line());
    } else {
      xml.skipCurrentElement();
    }
  }
  if (xml.hasError()) return false;
  EdgeEnds& e = edges[index];
  e.source = nodeIndex.find(sourceName, sourceHash);
  e.target = nodeIndex.find(targetName, targetHash);
  if (e.source == NameIndex::none || e.target == NameIndex::none) {
    // Ends named before their nodes: found once every node is known.
    e.pending = static_cast<unsigned>(pendingEnds.size());
    pendingEnds.push_back(PendingEnds{QString::fromStdU16String(sourceName), QString::fromStdU16String(targetName)});
  }
  return true;
}

bool GraphMLReader::readData(Domain where, unsigned element) {
  const unsigned at = line(), atColumn = col();
  unsigned found;
  {
    const QXmlStreamAttributes a = xml.attributes();
    const QStringView keyRef = a.value(QLatin1String("key"));
    found = keyById.find(keyRef);
    if (found == NameIndex::none)
      return fail(QString("the data names the key %1, which the file does not declare").arg(quoted(keyRef.toString())), at);
  }
  Key& key = keys[found];
  const QString& keyId = key.id;
  if (key.ignored) {
    xml.skipCurrentElement();
    return true;
  }
  if (!(key.domains & where)) {
    static const char* kinds[] = {"", "a node", "an edge", "", "the graph"};
    return fail(QString("the key %1 is declared for %2, but used on %3")
                    .arg(quoted(keyId))
                    .arg(key.domains == NodeDomain ? "nodes" : key.domains == EdgeDomain ? "edges" : "the graph")
                    .arg(kinds[where]),
                at);
  }
  if (where == GraphDomain) {
    QString text;
    if (!readValueText("the value", keyId, text)) return false;
    key.graphValueSet = true;
    key.graphValue = detail::TextDefault{true, text.toStdString(), at, atColumn};
    return true;
  }
  // Node and edge values go straight into their column's buffer.
  detail::TextColumn& values = where == NodeDomain ? columns[key.column].nodeValues : columns[key.column].edgeValues;
  values.begin(element, at, atColumn);
  const bool read = readValueText("the value", keyId, [&values](QStringView piece) { values.append(piece); });
  values.end();
  return read;
}

bool GraphMLReader::readValueText(const char* what, const QString& keyId, QString& text) {
  text.clear();
  return readValueText(what, keyId, [&text](QStringView piece) { text.append(piece.data(), int(piece.size())); });
}

template <typename Append>
bool GraphMLReader::readValueText(const char* what, const QString& keyId, Append&& append) {
  int depth = 0;
  while (true) {
    switch (xml.readNext()) {
      case QXmlStreamReader::Characters:
      case QXmlStreamReader::EntityReference:
        append(QStringView(xml.text()));
        break;
      case QXmlStreamReader::StartElement:
        if (++depth > maxValueDepth)
          return fail(QString("%1 of the key %2 nests elements more than %3 levels deep")
                          .arg(QLatin1String(what), quoted(keyId))
                          .arg(maxValueDepth),
                      line(), col());
        break;
      case QXmlStreamReader::EndElement:
        if (depth-- == 0) return true;
        break;
      case QXmlStreamReader::Invalid:
      case QXmlStreamReader::EndDocument:
        return false;  // read() reports the XML error
      default:  // comments and processing instructions hold no text
        break;
    }
  }
}

std::string GraphMLReader::freeName(const std::string& base) const {
  std::string name = base + ".graphml";
  for (int i = 2; takenNames.count(name); ++i) name = base + ".graphml" + std::to_string(i);
  return name;
}

bool GraphMLReader::buildGraph(ImportResult& result) {
  auto graph = std::make_unique<Graph>();
  std::vector<node>& nodes = nodeHandles;
  graph->reserveNodes(static_cast<unsigned>(nodeLines.size()));
  graph->addNodes(static_cast<unsigned>(nodeLines.size()), &nodes);
  edgeHandles.reserve(edges.size());
  graph->reserveEdges(static_cast<unsigned>(edges.size()));
  for (EdgeEnds& e : edges) {
    if (e.pending != NameIndex::none) {
      // Ends named before their nodes: every node is known now.
      const PendingEnds& names = pendingEnds[e.pending];
      e.source = nodeIndex.find(names.source);
      e.target = nodeIndex.find(names.target);
      for (auto [end, name] : {std::pair{e.source, &names.source}, std::pair{e.target, &names.target}})
        if (end == NameIndex::none)
          return fail(QString("the edge names the node %1, which the file does not define").arg(quoted(*name)), e.line);
    }
    edgeHandles.push_back(graph->addEdge(nodes[e.source], nodes[e.target]));
  }
  nodeIndex.clear();
  std::vector<EdgeEnds>().swap(edges);
  std::vector<PendingEnds>().swap(pendingEnds);

  if (!nodes.empty() || !edgeIds.empty()) {
    result.idProperty = takenNames.count("id") ? freeName("id") : std::string("id");
    takenNames.insert(result.idProperty);
    auto* idProperty = graph->getLocalProperty<StringProperty>(result.idProperty);
    std::string text;
    for (const detail::TextCell& c : ids.cells()) {
      ids.textInto(c, text);
      idProperty->setNodeValue(nodes[c.element], text);
    }
    for (const detail::TextCell& c : edgeIds.cells()) {
      edgeIds.textInto(c, text);
      idProperty->setEdgeValue(edgeHandles[c.element], text);
    }
  }

  for (std::size_t i = 0; i < columns.size(); ++i) {
    detail::PropertyColumn& column = columns[i];
    const QString keyName = QString::fromStdString(column.name);
    const std::string rendering = renderingPropertyType(column.name);
    if (!rendering.empty()) {
      column.type = rendering;
      PropertyInterface* p = nullptr;
      detail::BadValue bad;
      if (detail::fillProperty(*graph, column, nodes, edgeHandles, p, bad)) continue;
      delete p;
      const std::string original = column.name;
      column.name = freeName(original);
      takenNames.insert(column.name);
      result.warnings << fileMessage(file,
                                     QString("the key %1 holds %2, which is not %3, so its values are kept in the %4 "
                                             "property %5")
                                         .arg(quoted(original), quoted(bad.text),
                                              detail::typeDescription(rendering, bad.edge),
                                              QString::fromStdString(propertyType(columnTypes[i])),
                                              quoted(column.name)),
                                     bad.line, bad.column);
    }
    if (!buildColumn(*graph, column, columnTypes[i], keyName)) return false;
  }
  if (!buildGraphAttributes(result)) return false;
  result.graph = std::move(graph);
  return true;
}

bool GraphMLReader::buildColumn(Graph& g, detail::PropertyColumn& column, KeyType type, const QString& keyName) {
  column.type = propertyType(type);
  PropertyInterface* p = nullptr;
  detail::BadValue bad;
  if (detail::fillProperty(g, column, nodeHandles, edgeHandles, p, bad)) return true;
  if (type == KeyType::Long && p && isWideInteger(bad.text)) {
    // A long key whose values need more than 32 bits: a double holds them exactly up to 2^53.
    delete p;
    column.type = "double";
    if (detail::fillProperty(g, column, nodeHandles, edgeHandles, p, bad)) return true;
  }
  if (!p)
    return fail(QString("the property %1 cannot be created").arg(quoted(column.name)), 0);
  return fail(QString("the %1 %2 of the key %3 is not %4")
                  .arg(bad.isDefault ? "default" : "value", quoted(bad.text), quoted(keyName), keyTypeDescription(type)),
              bad.line, bad.column);
}

bool GraphMLReader::buildGraphAttributes(ImportResult& result) {
  for (const Key& key : keys) {
    if (key.ignored || !(key.domains & GraphDomain)) continue;
    const detail::TextDefault& v = key.graphValueSet ? key.graphValue : key.def;
    if (!v.present) continue;
    const std::string name = key.name.toStdString();
    if (key.type == KeyType::String) {
      result.graphAttributes.set(name, v.text);
      continue;
    }
    if (QString::fromStdString(v.text).trimmed().isEmpty()) continue;
    bool ok = false;
    if (key.type == KeyType::Bool) {
      bool b = false;
      if ((ok = typetext::fromText(v.text, b))) result.graphAttributes.set(name, b);
    } else if (key.type == KeyType::Double || (key.type == KeyType::Long && isWideInteger(v.text))) {
      double d = 0;
      if ((ok = typetext::fromText(v.text, d))) result.graphAttributes.set(name, d);
    } else {
      int i = 0;
      if ((ok = typetext::fromText(v.text, i))) result.graphAttributes.set(name, i);
    }
    if (!ok)
      return fail(QString("the %1 %2 of the key %3 is not %4")
                      .arg(key.graphValueSet ? "value" : "default", quoted(v.text), quoted(key.name),
                           keyTypeDescription(key.type)),
                  v.line, v.column);
  }
  return true;
}

// The reader's memory is gone by the time the message is made, so a graph too large for the
// machine gives a message and not an abort.
ImportResult readGraphML(QXmlStreamReader& xml, const QString& fileName, const ImportProgress& progress, qint64 size) {
  try {
    return GraphMLReader(xml, fileName, progress, size).read();
  } catch (const std::bad_alloc&) {
    ImportResult result;
    result.error = fileMessage(fileName, "the graph is too large for the memory available");
    return result;
  }
}

}  // namespace

ImportResult importGraphMLData(const QByteArray& data, const QString& fileName, const ImportProgress& progress) {
  QXmlStreamReader xml(data);
  return readGraphML(xml, fileName, progress, data.size());
}

ImportResult importGraphML(const QString& path, const ImportProgress& progress) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ImportResult result;
    result.error = detail::fileMessage(path, "the file cannot be opened (" + f.errorString() + ")");
    return result;
  }
  QXmlStreamReader xml(&f);
  return readGraphML(xml, path, progress, f.size());
}

}  // namespace orv
