#pragma once
// The values of one graph property as a file wrote them, turned into a typed property at the end
// of a read, once every element exists and the property's type is settled.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <vector>

#include "orvel/core/Elements.h"

namespace orv {

class Graph;
class PropertyInterface;

namespace detail {

// A value's text (UTF-8, in the column's buffer) and where it came from.
struct TextCell {
  unsigned element;  // index of the node or edge in file order
  unsigned line;
  unsigned column;
  unsigned length;   // a longer text is refused as too large (std::bad_alloc)
  std::size_t offset;
};

// Texts kept in one buffer, so that a large file does not cost one allocation per value.
class TextColumn {
 public:
  void add(unsigned element, unsigned line, unsigned column, const char* data, std::size_t size);
  void add(unsigned element, unsigned line, unsigned column, const QString& text);
  void add(unsigned element, unsigned line, unsigned column, QStringView text);
  // A text given in pieces (the parts of a value around markup): begin, append each piece, end.
  void begin(unsigned element, unsigned line, unsigned column);
  void append(QStringView piece);
  void end() { cells_.back().length = cellLength(buffer.size() - cells_.back().offset); }
  const std::vector<TextCell>& cells() const { return cells_; }
  bool empty() const { return cells_.empty(); }
  void textInto(const TextCell& cell, std::string& out) const { out.assign(buffer, cell.offset, cell.length); }
  std::string text(const TextCell& cell) const { return buffer.substr(cell.offset, cell.length); }

 private:
  static unsigned cellLength(std::size_t length);

  std::string buffer;
  std::vector<TextCell> cells_;
};

// A default value's text and where it came from.
struct TextDefault {
  bool present = false;
  std::string text;
  unsigned line = 0;
  unsigned column = 0;
};

struct PropertyColumn {
  std::string name;
  std::string type;  // a property type name ("double", "string", ...)
  TextDefault nodeDefault, edgeDefault;
  TextColumn nodeValues, edgeValues;
};

// A text that did not read as its property's type.
struct BadValue {
  bool edge = false;
  bool isDefault = false;
  unsigned line = 0;
  unsigned column = 0;
  std::string text;
};

// Creates the property column.name of type column.type on g, sets its defaults and then its
// values (node i of the file is nodes[i]). Blank texts (values and defaults) of types other
// than "string" are no value: the element keeps the default. On a text that does not read as the
// type, returns false with bad filled; the property then stays on g, partly filled, and is
// returned through created so that the caller can delete it. created is null when g already
// has the name with another type.
bool fillProperty(Graph& g, const PropertyColumn& column, const std::vector<node>& nodes,
                  const std::vector<edge>& edges, PropertyInterface*& created, BadValue& bad);

// Words for a type in a message: "a number", "an integer", "a colour like (255,0,0,255)", ...
QString typeDescription(const std::string& typeName, bool edgeValue = false);

}  // namespace detail
}  // namespace orv
