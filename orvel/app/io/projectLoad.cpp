/*
 * Loads a project from a file or from bytes and hands back either a complete graph with its views
 * or just an error message. The reader checks and parses the text, builds nodes, then edges, then
 * properties, and last the views. Later steps refer to nodes and edges by their index in the file,
 * so this order must hold. The first problem stores a message and returns false through all the
 * callers, and the half-built graph is dropped.
 */
#include "orvel/app/io/Project.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "orvel/app/io/PropertyColumn.h"
#include "orvel/app/io/fileMessages.h"
#include "orvel/app/io/propertyTypes.h"
#include "orvel/app/io/typedProperty.h"
#include "orvel/core/TypeText.h"

namespace orv {

namespace {

using detail::fileMessage;
using detail::quoted;

// The reading side of the value forms that saving writes.
bool fromJsonValue(const QJsonValue& j, int& v) {
  // JSON numbers arrive as doubles, so 3.0 reads as 3 while 2.5 is refused. The range is tested
  // before the cast, because casting a double that does not fit an int is undefined.
  if (!j.isDouble()) return false;
  const double d = j.toDouble();
  if (d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
  v = static_cast<int>(d);
  return true;
}
bool fromJsonValue(const QJsonValue& j, bool& v) {
  if (!j.isBool()) return false;
  v = j.toBool();
  return true;
}
bool fromJsonValue(const QJsonValue& j, double& v) {
  if (j.isDouble()) {
    v = j.toDouble();
    return true;
  }
  // A string is accepted as well when typetext can read it as a double; null and a missing key are
  // refused.
  return j.isString() && typetext::fromText(j.toString().toStdString(), v);
}
bool fromJsonValue(const QJsonValue& j, std::string& v) {
  if (!j.isString()) return false;
  v = j.toString().toStdString();
  return true;
}
// Taken by the value types without an overload of their own, which are stored as text; for int,
// bool, double and string the plain functions above win.
template <typename T>
bool fromJsonValue(const QJsonValue& j, T& v) {
  return j.isString() && typetext::fromText(j.toString().toStdString(), v);
}

// A non-negative integer below limit.
bool indexFromJson(const QJsonValue& j, double limit, unsigned& index) {
  // The limit itself is excluded: with a limit of 5, 4 is accepted and 5 is not. Callers must pass
  // a limit of at most UINT_MAX, or the cast below could overflow.
  if (!j.isDouble()) return false;
  const double d = j.toDouble();
  if (d != std::floor(d) || d < 0 || d >= limit) return false;
  index = static_cast<unsigned>(d);
  return true;
}

// The line and column (from 1, columns in bytes) of a byte of the text.
void placeOf(const QByteArray& bytes, int offset, unsigned& line, unsigned& column) {
  line = 1;
  column = 1;
  for (int i = 0; i < offset; ++i) {
    if (bytes[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// The offset of the first bracket that opens an array or object deeper than maxProjectDepth, or
// -1. Brackets inside strings do not count; malformed text is left to the parser.
int firstTooDeep(const QByteArray& bytes) {
  int depth = 0;
  bool inString = false;
  for (int i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The outermost bracket is depth 1, so with a maximum of 64 it is the 65th open bracket
      // whose offset is returned.
      if (++depth > maxProjectDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return -1;
}

// Serves a single load: nodes and edges are filled by readGraph and then looked up by readValues,
// and failure keeps the message until read copies it into the result.
class ProjectReader {
 public:
  explicit ProjectReader(const QString& path) : file(path) {}
  ProjectLoadResult read();
  ProjectLoadResult read(const QByteArray& bytes);

 private:
  // Returns false so that a check can record its message and leave in one statement.
  bool fail(const QString& problem, unsigned line = 0, unsigned column = 0) {
    failure = fileMessage(file, problem, line, column);
    return false;
  }
  bool invalid(const QString& where, const QString& problem) { return fail("in " + where + ", " + problem); }
  QString tooLarge() {
    fail(QString("the file is larger than %1 GiB, the most a project may be").arg(maxProjectBytes >> 30));
    return failure;
  }
  bool readDocument(const QByteArray& bytes, QJsonObject& root);
  bool readGraph(const QJsonValue& json, Graph& g);
  bool readProperty(const QJsonValue& json, const QString& where, Graph& g);
  template <typename P>
  bool readValues(P& p, const QJsonObject& o, const QString& where);
  bool readViews(const QJsonValue& json, std::vector<ProjectView>& views);

  QString file;
  QString failure;
  std::vector<node> nodes;
  std::vector<edge> edges;
};

ProjectLoadResult ProjectReader::read() {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    ProjectLoadResult result;
    fail("the file cannot be opened (" + f.errorString() + ")");
    result.error = failure;
    return result;
  }
  // Checked before readAll, so that an oversized file is never brought into memory.
  if (f.size() > maxProjectBytes) {
    ProjectLoadResult result;
    result.error = tooLarge();
    return result;
  }
  QByteArray bytes;
  try {
    bytes = f.readAll();
  } catch (const std::bad_alloc&) {
    ProjectLoadResult result;
    fail("the project is too large for the memory available");
    result.error = failure;
    return result;
  }
  return read(bytes);
}

ProjectLoadResult ProjectReader::read(const QByteArray& bytes) {
  ProjectLoadResult result;
  bool ok = false;
  try {
    // Everything read lives in this block, so that memory is free again when the message is made.
    QJsonObject root;
    auto graph = std::make_unique<Graph>();
    std::vector<ProjectView> views;
    // The && chain stops at the first step that fails, leaving its message in failure. The graph
    // and views move into the result only after all three succeed.
    ok = readDocument(bytes, root) && readGraph(root.value("graph"), *graph) && readViews(root.value("views"), views);
    if (ok) {
      result.graph = std::move(graph);
      result.views = std::move(views);
    }
  } catch (const std::bad_alloc&) {
    nodes = {};
    edges = {};
    // root, graph and views were already destroyed when the exception left the block. Resetting
    // the result makes sure that nothing but the error is returned.
    result = ProjectLoadResult();
    ok = fail("the project is too large for the memory available");
  }
  if (!ok) result.error = failure;
  return result;
}

// The checks run from cheap to costly: size, emptiness and nesting depth come before the parse,
// format and version after it.
bool ProjectReader::readDocument(const QByteArray& bytes, QJsonObject& root) {
  // Repeated here because bytes given directly to loadProjectData never pass the file size check.
  if (bytes.size() > maxProjectBytes) {
    tooLarge();
    return false;
  }
  if (bytes.trimmed().isEmpty()) return fail("the file is empty");
  unsigned line = 1, column = 1;
  if (const int deep = firstTooDeep(bytes); deep >= 0) {
    placeOf(bytes, deep, line, column);
    return fail(QString("the JSON nests arrays and objects more than %1 levels deep").arg(maxProjectDepth), line, column);
  }
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
  if (parse.error != QJsonParseError::NoError) {
    // The offset is capped at the text's length, since placeOf reads every byte before it.
    placeOf(bytes, std::min(parse.offset, bytes.size()), line, column);
    return fail("the JSON is malformed (" + parse.errorString() + ")", line, column);
  }
  // For a top-level array this yields an empty object, which the isObject test then refuses.
  root = doc.object();
  if (!doc.isObject() || root.value("format").toString() != projectFormatName)
    return fail(QString("this is not a project file (it has no \"format\": \"%1\")").arg(projectFormatName));
  const QJsonValue version = root.value("version");
  unsigned v = 0;
  // The limit of 1e9 keeps the cast to int below in range. Versions 0, 1.5 and "1" are invalid,
  // while 2 passes here and gets the message about a newer version.
  if (!indexFromJson(version, 1e9, v) || v < 1) return fail("the project has no valid format version");
  if (static_cast<int>(v) > projectFormatVersion)
    return fail(QString("the project was saved by a newer version (format version %1); this version reads version %2")
                    .arg(v)
                    .arg(projectFormatVersion));
  return true;
}

bool ProjectReader::readGraph(const QJsonValue& json, Graph& g) {
  if (!json.isObject()) return invalid("the project", "there is no \"graph\" object");
  const QJsonObject o = json.toObject();
  unsigned count = 0;
  if (!indexFromJson(o.value("nodes"), UINT_MAX, count))
    return invalid("graph.nodes", "the node count is not a non-negative integer");
  const QJsonValue edgeList = o.value("edges");
  if (!edgeList.isArray()) return invalid("graph.edges", "there is no array of edges");
  const QJsonArray edgeArray = edgeList.toArray();
  // Checked before any node is made: the count alone must not decide how much memory is taken.
  unsigned long long named = 2ull * static_cast<unsigned long long>(edgeArray.size());
  // Counted leniently: anything missing or of the wrong kind adds 0 here, and is reported by the
  // stricter reading further down.
  for (const QJsonValue& p : o.value("properties").toArray())
    named += static_cast<unsigned long long>(p.toObject().value("nodeValues").toArray().size());
  // With 3 edges and 4 node values, named is 2 * 3 + 4 = 10, so up to 10,000,010 nodes are
  // accepted.
  if (count > named + maxProjectUnnamedNodes)
    return invalid("graph.nodes", QString("the node count %1 is more than the file backs: a project holds at most %2 "
                                          "nodes beyond the %3 edge ends and node values it has")
                                      .arg(count)
                                      .arg(maxProjectUnnamedNodes)
                                      .arg(named));
  g.addNodes(count, &nodes);
  edges.reserve(static_cast<std::size_t>(edgeArray.size()));
  g.reserveEdges(static_cast<unsigned>(edgeArray.size()));
  for (int i = 0; i < edgeArray.size(); ++i) {
    // An entry that is not an array becomes an empty one and fails the size test. Both ends must
    // be below the node count; an edge from a node to itself passes.
    const QJsonArray ends = edgeArray[i].toArray();
    unsigned s = 0, t = 0;
    if (ends.size() != 2 || !indexFromJson(ends[0], count, s) || !indexFromJson(ends[1], count, t))
      return invalid(QString("graph.edges[%1]").arg(i), QString("the edge is not a pair of node indices below %1").arg(count));
    // Kept in file order, so that index i in a property's edgeValues means edge i of this list.
    edges.push_back(g.addEdge(nodes[s], nodes[t]));
  }
  const QJsonValue properties = o.value("properties");
  if (!properties.isArray()) return invalid("graph.properties", "there is no array of properties");
  const QJsonArray propertyArray = properties.toArray();
  for (int i = 0; i < propertyArray.size(); ++i)
    if (!readProperty(propertyArray[i], QString("graph.properties[%1]").arg(i), g)) return false;
  return true;
}

bool ProjectReader::readProperty(const QJsonValue& json, const QString& at, Graph& g) {
  const QJsonObject o = json.toObject();
  const std::string name = o.value("name").toString().toStdString();
  const std::string type = o.value("type").toString().toStdString();
  if (name.empty()) return invalid(at, "the property has no name");
  const QString where = at + " (" + quoted(name) + ")";
  // Tested before the property is created, so that a repeated name is reported instead of its
  // values landing on the earlier property.
  if (g.existProperty(name)) return invalid(where, "a property of that name comes earlier");
  if (!isPropertyTypename(type))
    return invalid(where, QString("the type %1 is not a property type").arg(quoted(o.value("type").toString())));
  bool ok = true;
  // The generic lambda receives the property as its concrete type, which lets readValues use that
  // type's own node and edge value types.
  detail::withTypedProperty(getLocalPropertyOfType(g, type, name), [&](auto& p) { ok = readValues(p, o, where); });
  return ok;
}

// Fills one property from its JSON object: both defaults, then the node entries, then the edge
// entries. A missing key reads as an undefined value, which no fromJsonValue accepts, so absent
// and mistyped defaults share one message.
template <typename P>
bool ProjectReader::readValues(P& p, const QJsonObject& o, const QString& where) {
  typename P::NodeValue nodeDefault{};
  typename P::EdgeValue edgeDefault{};
  const std::string type = p.getTypename();
  if (!fromJsonValue(o.value("nodeDefault"), nodeDefault))
    return invalid(where, "the node default is missing or not " + detail::typeDescription(type, false));
  if (!fromJsonValue(o.value("edgeDefault"), edgeDefault))
    return invalid(where, "the edge default is missing or not " + detail::typeDescription(type, true));
  // The defaults go in first, and the entries below then set single elements over them.
  p.setAllNodeValue(nodeDefault);
  p.setAllEdgeValue(edgeDefault);
  for (bool edgeValues : {false, true}) {
    const char* key = edgeValues ? "edgeValues" : "nodeValues";
    const QJsonValue list = o.value(key);
    if (!list.isArray()) return invalid(where, QString("there is no %1 array").arg(key));
    const QJsonArray values = list.toArray();
    const double limit = static_cast<double>(edgeValues ? edges.size() : nodes.size());
    for (int i = 0; i < values.size(); ++i) {
      // An entry is an index with a value: in an "int" property's nodeValues, [2, 7] gives
      // nodes[2] the value 7 and needs at least 3 nodes. An index listed twice is not refused; its
      // value is set again.
      const QJsonArray pair = values[i].toArray();
      unsigned index = 0;
      const QString item = QString("%1.%2[%3]").arg(where, key).arg(i);
      if (pair.size() != 2 || !indexFromJson(pair[0], limit, index))
        return invalid(item, QString("the entry is not an index below %1 with a value").arg(limit));
      bool read = false;
      // Node and edge values can differ in type within one property: a layout holds a position for
      // a node but a list of bends for an edge.
      if (edgeValues) {
        typename P::EdgeValue v{};
        if ((read = fromJsonValue(pair[1], v))) p.setEdgeValue(edges[index], v);
      } else {
        typename P::NodeValue v{};
        if ((read = fromJsonValue(pair[1], v))) p.setNodeValue(nodes[index], v);
      }
      if (!read) return invalid(item, "the value is not " + detail::typeDescription(type, edgeValues));
    }
  }
  return true;
}

bool ProjectReader::readViews(const QJsonValue& json, std::vector<ProjectView>& views) {
  // A project without a "views" key is valid and has no views, but a "views" of null is refused
  // below.
  if (json.isUndefined()) return true;
  if (!json.isArray()) return invalid("views", "the views are not an array");
  const QJsonArray array = json.toArray();
  for (int i = 0; i < array.size(); ++i) {
    const QJsonObject o = array[i].toObject();
    const QString where = QString("views[%1]").arg(i);
    ProjectView view;
    // Only the presence of a name is checked; whether such a plug-in exists is not looked up here.
    if (!o.value("plugin").isString() || o.value("plugin").toString().isEmpty())
      return invalid(where, "the view has no plug-in name");
    view.pluginName = o.value("plugin").toString().toStdString();
    if (!view.state.fromJson(o.value("state"))) return invalid(where, "the view's state is not a valid data set");
    views.push_back(std::move(view));
  }
  return true;
}

}  // namespace

ProjectLoadResult loadProject(const QString& path) { return ProjectReader(path).read(); }

// fileName appears only in messages and is not opened.
ProjectLoadResult loadProjectData(const QByteArray& bytes, const QString& fileName) {
  return ProjectReader(fileName).read(bytes);
}

}  // namespace orv
