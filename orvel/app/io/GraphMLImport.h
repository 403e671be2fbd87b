#pragma once
// Reads a graph from a GraphML file.
//
// Keys become typed properties by their attr.name: double and float give "double" properties,
// int gives "int", long gives "int" when every value fits 32 bits and "double" otherwise,
// boolean gives "bool", and string or any other type gives "string". A key's <default> becomes
// the property's default. Keys of the same name for nodes and for edges share one property; when
// their types differ the property is a "double" (int, long and double mixed) or a "string".
// A key named after a host rendering property ("viewColor", "viewLayout", ...) lands on that
// property when all its values read as the property's type; otherwise it keeps its own type under
// the name "<name>.graphml" and the result carries a warning.
//
// Node ids (and edge ids, when edges have them) go to the string property "id", or to
// "id.graphml" when the file has a key of its own named "id". Graph-level keys land in
// ImportResult::graphAttributes. An element without a value for a key keeps the default
// (hasNonDefaultNodeValue tells it apart from a value equal to the default); a blank value of a
// non-string key is no value.
//
// Refused, with a message naming the file, the line and the problem: unreadable files, malformed
// XML, a root that is not <graphml>, no graph or more than one, nested graphs, hyperedges,
// undeclared or duplicate keys, a key used on the wrong kind of element, nodes without an id or
// with a duplicate id, edges without an end or naming an unknown node, values that do not read
// as their key's type, values whose markup nests elements more than 256 levels deep, and graphs
// too large for the memory available.
//
// Limits: a value (or default) nests markup at most 256 levels deep; markup of keys that carry no
// values (another tool's shapes) is skipped at any depth, without recursion and without being
// kept. Lines may be of any length, since XML is often written on one line; a value's text is
// kept up to 4,294,967,295 bytes, and a longer one, like a graph beyond the memory, is refused
// as too large. The counts a <graph> declares in parse.nodes and parse.edges must be whole
// numbers equal to the nodes and edges it holds (they are checked, never used to reserve memory).
//
// A progress function, when given, hears how much of the file is read (and once more before the
// graph is built from what was read); when it returns false the import stops with no graph.

#include <QByteArray>
#include <QString>

#include "orvel/app/io/ImportResult.h"

namespace orv {

ImportResult importGraphML(const QString& path, const ImportProgress& progress = {});
// The same from bytes in memory; fileName is the name the messages give.
ImportResult importGraphMLData(const QByteArray& data, const QString& fileName,
                               const ImportProgress& progress = {});

}  // namespace orv
