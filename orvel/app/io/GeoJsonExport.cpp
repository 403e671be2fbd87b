/*
 * Writes a graph as GeoJSON text and puts it on disk, with the map regions in a second file.
 * exportGeoJson() builds both texts in memory before it opens a file, so a graph without placed
 * nodes or a lack of memory leaves the disk untouched. Places and edge paths come from a
 * GeographicExportSource; coordinatePropertySource() makes one from the graph's own latitude and
 * longitude properties. graphText() writes nodes before edges, because an edge names its ends by
 * the feature ids the nodes were given. PendingFile keeps the written text apart from the old file
 * until commit().
 */
#include "orvel/app/io/GeoJsonExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "orvel/app/io/fileMessages.h"
#include "orvel/app/io/jsonText.h"
#include "orvel/app/io/typedProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/TypeText.h"

namespace orv {

namespace {

using detail::appendJsonNumber;
using detail::appendJsonString;
using Place = GeographicExportSource::Place;
using Path = GeographicExportSource::Path;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first double property holding node values whose lower-case name is the first of names
// found, in the graph's order.
const DoubleProperty* coordinateProperty(const Graph& g, std::initializer_list<const char*> names) {
  // The wanted names are the outer loop, so their order ranks the matches: a graph holding both
  // "lat" and "latitude" gives "latitude", whichever was added first. A match of another type, or
  // one in which no node holds a value, is passed over and the search goes on.
  for (const char* wanted : names)
    for (const std::string& name : g.propertyNames()) {
      if (lower(name) != wanted) continue;
      auto* p = dynamic_cast<const DoubleProperty*>(g.getProperty(name));
      if (!p) continue;
      for (node n : g.nodes())
        if (p->hasNonDefaultNodeValue(n)) return p;
    }
  return nullptr;
}

// Holds references to the graph and its two properties, so it must not outlive them.
class CoordinatePropertySource : public GeographicExportSource {
 public:
  CoordinatePropertySource(const Graph& g, const DoubleProperty& lat, const DoubleProperty& lng)
      : graph(g), latitude(lat), longitude(lng) {}

  bool nodePlace(node n, Place& place) const override {
    if (!latitude.hasNonDefaultNodeValue(n) || !longitude.hasNonDefaultNodeValue(n)) return false;
    const double la = latitude.getNodeValue(n), lo = longitude.getNodeValue(n);
    // Written as negated comparisons so that NaN, which fails every comparison, is refused along
    // with values out of range.
    if (!(std::fabs(la) <= 90) || !(std::fabs(lo) <= 180)) return false;
    place = {la, lo};
    return true;
  }

  // The straight line in latitude and longitude, the shorter way round.
  std::vector<Path> edgePath(edge e) const override {
    Place a, b;
    if (!nodePlace(graph.source(e), a) || !nodePlace(graph.target(e), b)) return {};
    const double d = b.second - a.second;
    if (std::fabs(d) <= 180) return {{a, b}};
    // Across the meridian: b one turn further, the cut where the line meets +-180.
    const double side = d > 0 ? -180.0 : 180.0;
    const double unwrapped = b.second + (d > 0 ? -360.0 : 360.0);
    // Ends on the meridian itself (180 and -180) leave no span: the cut is at the source.
    const double span = unwrapped - a.second;
    const double t = span != 0 ? (side - a.second) / span : 0;
    const double cut = a.first + t * (b.first - a.first);
    return {{a, {cut, side}}, {{cut, -side}, b}};
  }

 private:
  const Graph& graph;
  const DoubleProperty& latitude;
  const DoubleProperty& longitude;
};

// Number texts -----------------------------------------------------------------------------

void appendFloat(std::string& out, float v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Negative zero equals 0, so this assignment drops its sign and the text is "0", not "-0".
  if (v == 0) v = 0;
  char buf[32];
  // Without a precision to_chars gives the shortest text that reads back to the same float. It
  // adds no terminating null, so the length comes from res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void appendDouble(std::string& out, double v) {
  if (std::isfinite(v)) {
    // Negative zero compares equal to zero, so its sign bit has to be asked for. It is written out
    // here to keep the sign, unlike in appendFloat().
    if (v == 0 && std::signbit(v)) out += "-0.0";
    else appendJsonNumber(out, v);
  } else {
    appendJsonString(out, typetext::toText(v));
  }
}

void appendColour(std::string& out, const Color& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"#%02x%02x%02x%02x\"", c.r, c.g, c.b, c.a);
  out += buf;
}

void appendVector(std::string& out, const Coord& v) {
  out += '[';
  for (int i = 0; i < 3; ++i) {
    if (i) out += ", ";
    appendFloat(out, v[i]);
  }
  out += ']';
}

// Values by type -----------------------------------------------------------------------------

void appendValue(std::string& out, int v) { out += std::to_string(v); }
// Without an overload of its own a bool would convert to a number and print as 1 or 0.
void appendValue(std::string& out, bool v) { out += v ? "true" : "false"; }
void appendValue(std::string& out, double v) { appendDouble(out, v); }
void appendValue(std::string& out, const std::string& v) { appendJsonString(out, v); }
void appendValue(std::string& out, const Color& v) { appendColour(out, v); }
bool finiteVector(const Coord& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A vector with a component JSON cannot hold (NaN, an infinity) is written as its text form.
void appendValue(std::string& out, const Coord& v) {
  if (finiteVector(v)) appendVector(out, v);
  else appendJsonString(out, typetext::toText(v));
}
void appendValue(std::string& out, const std::vector<Coord>& v) {
  // One component that is not finite turns the whole list into a single text, so an array in the
  // output holds finite numbers throughout.
  if (!std::all_of(v.begin(), v.end(), finiteVector)) {
    appendJsonString(out, typetext::toText(v));
    return;
  }
  out += '[';
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ", ";
    appendVector(out, v[i]);
  }
  out += ']';
}

// Appends `, "name": value` (or without the comma first) for each property that element holds.
class PropertyWriter {
 public:
  // Looks the properties up once, in the graph's order, and keeps plain pointers for all the
  // elements to come. The properties must stay in the graph as long as the writer is used.
  explicit PropertyWriter(const Graph& g) {
    for (const std::string& name : g.propertyNames())
      if (PropertyInterface* p = g.getProperty(name)) properties.push_back(p);
  }

  template <typename Element>
  void append(std::string& out, Element element) const {
    // The flag starts anew for each element, because properties without a value are left out and
    // the first one written, which takes no comma, differs from element to element.
    out += "{";
    bool first = true;
    for (PropertyInterface* p : properties)
      detail::withTypedProperty(p, [&](const auto& typed) { appendOne(out, typed, element, first); });
    out += "}";
  }

  void appendTypes(std::string& out) const {
    out += "[";
    bool first = true;
    for (PropertyInterface* p : properties)
      detail::withTypedProperty(p, [&](const auto& typed) {
        out += first ? "\n  {\"name\": " : ",\n  {\"name\": ";
        first = false;
        appendJsonString(out, typed.getName());
        out += ", \"type\": ";
        appendJsonString(out, typed.getTypename());
        out += ", \"nodeDefault\": ";
        appendValue(out, typed.getNodeDefaultValue());
        out += ", \"edgeDefault\": ";
        appendValue(out, typed.getEdgeDefaultValue());
        out += "}";
      });
    // With no property written the flag is still set and the list closes on its own line as "[]".
    out += first ? "]" : "\n]";
  }

 private:
  template <typename P>
  static void appendOne(std::string& out, const P& p, node n, bool& first) {
    using T = typename P::NodeValue;
    // A property is left out when the element has no value of its own and the default is the
    // type's empty value. With a node default of 5, a node without its own value is still written
    // with 5, so readers that ignore "orvel:properties" see it too.
    if (!p.hasNonDefaultNodeValue(n) && p.getNodeDefaultValue() == T{}) return;
    appendName(out, p.getName(), first);
    appendValue(out, p.getNodeValue(n));
  }
  template <typename P>
  static void appendOne(std::string& out, const P& p, edge e, bool& first) {
    using T = typename P::EdgeValue;
    // The edge default decides here; it may differ from the node default, so one property can be
    // left out for nodes and written for edges.
    if (!p.hasNonDefaultEdgeValue(e) && p.getEdgeDefaultValue() == T{}) return;
    appendName(out, p.getName(), first);
    appendValue(out, p.getEdgeValue(e));
  }
  static void appendName(std::string& out, const std::string& name, bool& first) {
    if (!first) out += ", ";
    first = false;
    appendJsonString(out, name);
    out += ": ";
  }

  std::vector<PropertyInterface*> properties;
};

void appendPosition(std::string& out, const Place& p) {
  out += '[';
  // A Place is (latitude, longitude) while GeoJSON puts the longitude first, hence second before
  // first.
  appendJsonNumber(out, p.second);
  out += ", ";
  appendJsonNumber(out, p.first);
  out += ']';
}

void appendLine(std::string& out, const Path& path) {
  out += '[';
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i) out += ", ";
    appendPosition(out, path[i]);
  }
  out += ']';
}

bool finite(const Path& path) {
  return std::all_of(path.begin(), path.end(),
                     [](const Place& p) { return std::isfinite(p.first) && std::isfinite(p.second); });
}

// The graph's FeatureCollection.
std::string graphText(const Graph& g, const GeographicExportSource& source, GeoJsonExportReport& report) {
  // The writer is shared by the type list and by both loops, so a property keeps the same order in
  // all of them.
  const PropertyWriter writer(g);
  std::string out = "{\"type\": \"FeatureCollection\",\n\"orvel:properties\": ";
  writer.appendTypes(out);
  out += ",\n\"features\": [";
  bool first = true;
  auto startFeature = [&] {
    out += first ? "\n" : ",\n";
    first = false;
  };

  std::vector<unsigned> featureId;  // by node id; UINT_MAX for nodes left out
  unsigned next = 0;
  for (node n : g.nodes()) {
    // Node ids may have gaps, so the table grows to the id at hand and the slots between are
    // marked as left out. With ids 0 and 5 it has six slots, and 1 to 4 hold UINT_MAX.
    if (n.id >= featureId.size()) featureId.resize(n.id + 1, std::numeric_limits<unsigned>::max());
    Place place;
    if (!source.nodePlace(n, place) || !std::isfinite(place.first) || !std::isfinite(place.second)) {
      ++report.nodesWithoutPlace;
      continue;
    }
    featureId[n.id] = next;
    startFeature();
    out += "{\"type\": \"Feature\", \"id\": " + std::to_string(next++) +
           ", \"geometry\": {\"type\": \"Point\", \"coordinates\": ";
    appendPosition(out, place);
    out += "}, \"properties\": ";
    writer.append(out, n);
    out += '}';
  }
  report.nodes = next;

  for (edge e : g.edges()) {
    // Both ends must have passed through the node loop, which gave every node of the graph a slot
    // in this table.
    const unsigned s = featureId[g.source(e).id], t = featureId[g.target(e).id];
    // The source is asked for a path when both ends were written; otherwise the edge would refer
    // to a feature id that does not exist.
    std::vector<Path> pieces = s == std::numeric_limits<unsigned>::max() || t == std::numeric_limits<unsigned>::max()
                                   ? std::vector<Path>()
                                   : source.edgePath(e);
    // Pieces that are no line, or that hold a number JSON cannot write, are dropped here. What
    // remains decides between LineString, MultiLineString and leaving the edge out.
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(), [](const Path& p) { return p.size() < 2 || !finite(p); }),
                 pieces.end());
    if (pieces.empty()) {
      ++report.edgesLeftOut;
      continue;
    }
    startFeature();
    // The counter runs on from the nodes: after three nodes, numbered 0 to 2, the first edge gets
    // id 3.
    out += "{\"type\": \"Feature\", \"id\": " + std::to_string(next++) + ", \"source\": " + std::to_string(s) +
           ", \"target\": " + std::to_string(t) + ", \"geometry\": ";
    if (pieces.size() == 1) {
      out += "{\"type\": \"LineString\", \"coordinates\": ";
      appendLine(out, pieces.front());
    } else {
      out += "{\"type\": \"MultiLineString\", \"coordinates\": [";
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += ", ";
        appendLine(out, pieces[i]);
      }
      out += ']';
    }
    out += "}, \"properties\": ";
    writer.append(out, e);
    out += '}';
    ++report.edges;
  }
  out += first ? "]}\n" : "\n]}\n";
  return out;
}

// Twice the signed area of a closed ring in longitude and latitude: positive counter-clockwise.
double ringArea(const Path& ring) {
  // The shoelace sum over neighbouring points, with second as x and first as y. The ring (0,0),
  // (1,0), (1,1), (0,0) in longitude and latitude gives 0 + 1 + 0 = 1, so it runs
  // counter-clockwise. The last point must repeat the first, as the closing side is not added
  // here.
  double a = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    a += ring[i].second * ring[i + 1].first - ring[i + 1].second * ring[i].first;
  return a;
}

// The ring closed, turned counter-clockwise (outer) or clockwise (hole); empty when it has fewer
// than three points.
Path orientedRing(Path ring, bool outer) {
  if (!finite(ring)) return {};
  if (!ring.empty() && ring.front() != ring.back()) ring.push_back(ring.front());
  // Counted after closing: a triangle has three corners and the first one again, so four positions
  // are the least.
  if (ring.size() < 4) return {};
  if ((ringArea(ring) > 0) != outer) std::reverse(ring.begin(), ring.end());
  return ring;
}

void appendRgb(std::string& out, const Color& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"#%02x%02x%02x\"", c.r, c.g, c.b);
  out += buf;
}

// The regions' FeatureCollection; empty when no region has a ring.
std::string regionsText(const std::vector<GeographicExportSource::Region>& regions, unsigned& written) {
  std::string out = "{\"type\": \"FeatureCollection\", \"features\": [";
  written = 0;
  for (const GeographicExportSource::Region& region : regions) {
    std::vector<std::vector<Path>> polygons;
    for (const std::vector<Path>& polygon : region.polygons) {
      std::vector<Path> rings;
      for (std::size_t i = 0; i < polygon.size(); ++i) {
        Path ring = orientedRing(polygon[i], i == 0);
        // The first ring is the outer one, and its holes mean nothing without it. A hole that
        // cannot be used is dropped by itself and the polygon stays.
        if (ring.empty() && i == 0) break;  // no outer ring, no polygon
        if (!ring.empty()) rings.push_back(std::move(ring));
      }
      if (!rings.empty()) polygons.push_back(std::move(rings));
    }
    if (polygons.empty()) continue;
    // The count of regions written also tells whether a comma is due and serves as the next
    // feature id, so regions without a polygon leave no gap in the ids.
    out += written ? ",\n" : "\n";
    out += "{\"type\": \"Feature\", \"id\": " + std::to_string(written++) + ", \"geometry\": {\"type\": ";
    // A MultiPolygon needs one more level of brackets; the one opened here is closed after the
    // loop, under the same condition on the number of polygons.
    out += polygons.size() == 1 ? "\"Polygon\", \"coordinates\": " : "\"MultiPolygon\", \"coordinates\": [";
    for (std::size_t p = 0; p < polygons.size(); ++p) {
      if (p) out += ", ";
      out += '[';
      for (std::size_t r = 0; r < polygons[p].size(); ++r) {
        if (r) out += ", ";
        appendLine(out, polygons[p][r]);
      }
      out += ']';
    }
    if (polygons.size() > 1) out += ']';
    out += "}, \"properties\": {\"name\": ";
    appendJsonString(out, region.name);
    out += ", \"color\": ";
    appendColour(out, region.fill);
    out += ", \"outlineColor\": ";
    appendColour(out, region.outline);
    out += ", \"fill\": ";
    appendRgb(out, region.fill);
    out += ", \"fill-opacity\": ";
    appendJsonNumber(out, region.fill.a / 255.0);
    out += ", \"stroke\": ";
    appendRgb(out, region.outline);
    out += ", \"stroke-opacity\": ";
    appendJsonNumber(out, region.outline.a / 255.0);
    for (const auto& [key, value] : region.properties) {
      // A region's own value under one of these names would put the same key twice into the
      // object, so the names written above win.
      static const char* const own[] = {"name", "color", "outlineColor", "fill", "fill-opacity", "stroke", "stroke-opacity"};
      if (std::find(std::begin(own), std::end(own), key) != std::end(own)) continue;
      out += ", ";
      appendJsonString(out, key);
      out += ": ";
      appendJsonString(out, value);
    }
    out += "}}";
  }
  out += written ? "\n]}\n" : "]}\n";
  return out;
}

// An open file for text, written and committed later: every file is ready before any is replaced.
class PendingFile {
 public:
  // Nothing touches the disk until write() opens the file. QSaveFile writes beside the target and
  // replaces it at commit(); destroyed without a commit, it discards what was written.
  explicit PendingFile(const QString& path) : file(path) {}
  bool write(const std::string& text, QString& error) {
    if (!file.open(QIODevice::WriteOnly)) return failed(error, file.errorString());
    const qint64 size = static_cast<qint64>(text.size());
    const qint64 written = file.write(text.data(), size);
    if (written != size) {
      // A short write leaves no error on the device, and commit() would then install the
      // truncated file.
      const QString reason = file.error() != QFileDevice::NoError
                                 ? file.errorString()
                                 : QString("only %1 of %2 bytes could be written; the disk may be full")
                                       .arg(std::max<qint64>(written, 0))
                                       .arg(size);
      file.cancelWriting();
      return failed(error, reason);
    }
    return true;
  }
  // failed() returns false, so the expression gives true after a commit and otherwise sets the
  // message and gives false.
  bool commit(QString& error) { return file.commit() || failed(error, file.errorString()); }
  void cancel() { file.cancelWriting(); }

 private:
  bool failed(QString& error, const QString& reason) {
    error = detail::fileMessage(file.fileName(), "the file cannot be written (" + reason + "); it is as it was");
    return false;
  }
  QSaveFile file;
};

QString plural(unsigned n, const char* one, const char* many) {
  return QString::number(n) + ' ' + QLatin1String(n == 1 ? one : many);
}

}  // namespace

QString GeoJsonExportReport::summary() const {
  QString text = plural(nodes, "node", "nodes") + " and " + plural(edges, "edge", "edges");
  if (nodesWithoutPlace > 0) {
    text += "; " + plural(nodesWithoutPlace, "node", "nodes") + " without a position left out";
    // Edges left out beside unplaced nodes are told in the same clause; when all nodes have a
    // place, the other branch blames the path instead.
    if (edgesLeftOut > 0) text += ", with " + plural(edgesLeftOut, "edge", "edges");
  } else if (edgesLeftOut > 0) {
    text += "; " + plural(edgesLeftOut, "edge", "edges") + " without a path left out";
  }
  if (!regionsPath.isEmpty()) text += "; " + plural(regions, "region", "regions") + " in " + QFileInfo(regionsPath).fileName();
  return text;
}

std::unique_ptr<GeographicExportSource> coordinatePropertySource(const Graph& graph) {
  const DoubleProperty* latitude = coordinateProperty(graph, {"latitude", "lat"});
  const DoubleProperty* longitude = coordinateProperty(graph, {"longitude", "lon", "lng", "long"});
  if (!latitude || !longitude) return nullptr;
  return std::make_unique<CoordinatePropertySource>(graph, *latitude, *longitude);
}

QString regionsPathFor(const QString& path) {
  const QFileInfo info(path);
  QString base = info.fileName();
  // Removes the extension before adding the new one: "world.geojson" gives "world.regions.geojson"
  // in the same directory. A name with another extension keeps it, so "world.txt" gives
  // "world.txt.regions.geojson".
  if (base.endsWith(".geojson", Qt::CaseInsensitive)) base.chop(8);
  else if (base.endsWith(".json", Qt::CaseInsensitive)) base.chop(5);
  return info.dir().filePath(base + ".regions.geojson");
}

bool exportGeoJson(const QString& path, const Graph& graph, const GeographicExportSource& source,
                   GeoJsonExportReport& report, QString& error) {
  report = GeoJsonExportReport();
  try {
    const std::string text = graphText(graph, source, report);
    if (report.nodes == 0) {
      error = detail::fileMessage(path, graph.numberOfNodes() == 0
                                            ? QString("nothing was exported: the graph has no nodes")
                                            : QString("nothing was exported: none of the %1 nodes has a position "
                                                      "(place them by their coordinates or addresses first)")
                                                  .arg(graph.numberOfNodes()));
      // The counts gathered so far are cleared, so that a refused export reports nothing as
      // written.
      report = GeoJsonExportReport();
      return false;
    }
    unsigned regionCount = 0;
    const std::vector<GeographicExportSource::Region> regions = source.regions();
    const std::string regionText = regions.empty() ? std::string() : regionsText(regions, regionCount);

    PendingFile graphFile(path);
    // The graph text is written out in full but not yet committed. A full disk therefore shows
    // before the regions file is touched, and a failure with the regions can still cancel the
    // graph file.
    if (!graphFile.write(text, error)) return false;
    if (regionCount > 0) {
      report.regionsPath = regionsPathFor(path);
      report.regions = regionCount;
      PendingFile regionFile(report.regionsPath);
      if (!regionFile.write(regionText, error)) {
        graphFile.cancel();
        return false;
      }
      if (!regionFile.commit(error)) {
        graphFile.cancel();
        return false;
      }
    }
    return graphFile.commit(error);
  } catch (const std::bad_alloc&) {
    error = detail::fileMessage(path, "the graph is too large to export in the memory available");
    return false;
  }
}

}  // namespace orv
