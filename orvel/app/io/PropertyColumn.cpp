/*
 * Stores value texts in one shared UTF-8 buffer and later writes them onto a typed graph property.
 * While a file is read, the add overloads, or begin with its appended pieces, record where each
 * text lies. Once the nodes and edges exist, fillProperty creates the property, applies the
 * defaults, then walks the node cells and the edge cells, handing the texts to the property's own
 * parser. The first text that does not parse ends the walk.
 */
#include "orvel/app/io/PropertyColumn.h"

#include <cctype>
#include <climits>
#include <new>

#include "orvel/app/io/propertyTypes.h"
#include "orvel/core/Graph.h"
#include "orvel/core/PropertyInterface.h"

namespace orv::detail {

namespace {

// An empty text counts as blank too. The cast matters because std::isspace is undefined for
// negative char values, which UTF-8 bytes above 0x7F can be.
bool blank(const std::string& s) {
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Appends UTF-16 text as UTF-8; lone surrogates become U+FFFD as in QString::toUtf8.
void appendUtf8(std::string& out, QStringView text) {
  const qsizetype n = text.size();
  const QChar* s = text.data();
  qsizetype i = 0;
  while (i < n && s[i].unicode() < 0x80) out.push_back(static_cast<char>(s[i++].unicode()));
  // Only the part from the first non-ASCII character on pays for a conversion: "abé" pushes a and
  // b directly and converts just é, four bytes in all.
  if (i < n) {
    const QByteArray rest = text.mid(i).toUtf8();
    out.append(rest.constData(), std::size_t(rest.size()));
  }
}

}  // namespace

unsigned TextColumn::cellLength(std::size_t length) {
  if (length > UINT_MAX) throw std::bad_alloc();
  return static_cast<unsigned>(length);
}

void TextColumn::add(unsigned element, unsigned line, unsigned column, const char* data, std::size_t size) {
  // The cell comes before the append, while buffer.size() is still the offset where the text
  // starts.
  cells_.push_back(TextCell{element, line, column, cellLength(size), buffer.size()});
  buffer.append(data, size);
}

void TextColumn::add(unsigned element, unsigned line, unsigned column, const QString& text) {
  add(element, line, column, QStringView(text));
}

void TextColumn::add(unsigned element, unsigned line, unsigned column, QStringView text) {
  const std::size_t offset = buffer.size();
  appendUtf8(buffer, text);
  // The length counts UTF-8 bytes, not UTF-16 units, so it is known only after the conversion.
  cells_.push_back(TextCell{element, line, column, cellLength(buffer.size() - offset), offset});
}

void TextColumn::begin(unsigned element, unsigned line, unsigned column) {
  // The length stays 0 until end() measures from this offset to the buffer's end, so no other text
  // may be added in between.
  cells_.push_back(TextCell{element, line, column, 0, buffer.size()});
}

void TextColumn::append(QStringView piece) { appendUtf8(buffer, piece); }

bool fillProperty(Graph& g, const PropertyColumn& column, const std::vector<node>& nodes,
                  const std::vector<edge>& edges, PropertyInterface*& created, BadValue& bad) {
  created = getLocalPropertyOfType(g, column.type, column.name);
  if (!created) return false;
  PropertyInterface* p = created;
  const bool skipBlank = column.type != "string";
  auto failDefault = [&](const TextDefault& d, bool edge) {
    bad = BadValue{edge, true, d.line, d.column, d.text};
    return false;
  };
  auto given = [&](const TextDefault& d) { return d.present && !(skipBlank && blank(d.text)); };
  if (given(column.nodeDefault) && !p->setAllNodeStringValue(column.nodeDefault.text))
    return failDefault(column.nodeDefault, false);
  if (given(column.edgeDefault) && !p->setAllEdgeStringValue(column.edgeDefault.text))
    return failDefault(column.edgeDefault, true);

  std::string text;
  for (const TextCell& cell : column.nodeValues.cells()) {
    column.nodeValues.textInto(cell, text);
    if (skipBlank && blank(text)) continue;
    // The index is not checked here: nodes must cover every element number recorded in the column.
    if (!p->setNodeStringValue(nodes[cell.element], text)) {
      bad = BadValue{false, false, cell.line, cell.column, text};
      return false;
    }
  }
  for (const TextCell& cell : column.edgeValues.cells()) {
    column.edgeValues.textInto(cell, text);
    if (skipBlank && blank(text)) continue;
    if (!p->setEdgeStringValue(edges[cell.element], text)) {
      bad = BadValue{true, false, cell.line, cell.column, text};
      return false;
    }
  }
  return true;
}

QString typeDescription(const std::string& typeName, bool edgeValue) {
  if (typeName == "double") return "a number";
  if (typeName == "int") return "a 32-bit integer";
  if (typeName == "bool") return "a boolean (true or false)";
  if (typeName == "color") return "a colour like (255,0,0,255)";
  if (typeName == "size") return "a size like (1,1,1)";
  if (typeName == "layout") return edgeValue ? "a list of bends like ((0,0,0),(1,1,0))" : "a position like (0,0,0)";
  return "a text";
}

}  // namespace orv::detail
