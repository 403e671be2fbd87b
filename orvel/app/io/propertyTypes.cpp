/*
 * Maps property type names to concrete property classes, and the names of the properties the
 * renderer and views read to the type each must have. The list of type names and the chain of
 * comparisons in getLocalPropertyOfType hold the same seven words, so a new type needs an entry in
 * both. Matching is exact and case-sensitive, and an unknown name gives false, a null pointer or
 * an empty text.
 */
#include "orvel/app/io/propertyTypes.h"

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"

namespace orv {

namespace {

// Both members point to string literals, which lets the table be constexpr; type must be spelled
// as in propertyTypenames.
struct RenderingProperty {
  const char* name;
  const char* type;
};

// The properties the host's renderer and views read; a file value with one of these names
// lands on them only when it reads as their type.
constexpr RenderingProperty renderingProperties[] = {
    {"viewBorderColor", "color"},      {"viewBorderWidth", "double"},   {"viewColor", "color"},
    {"viewFont", "string"},            {"viewFontSize", "int"},         {"viewIcon", "string"},
    {"viewLabel", "string"},           {"viewLabelBorderColor", "color"}, {"viewLabelBorderWidth", "double"},
    {"viewLabelColor", "color"},       {"viewLabelPosition", "int"},    {"viewLayout", "layout"},
    {"viewMetric", "double"},          {"viewRotation", "double"},      {"viewSelection", "bool"},
    {"viewShape", "int"},              {"viewSize", "size"},            {"viewSrcAnchorShape", "int"},
    {"viewSrcAnchorSize", "size"},     {"viewTexture", "string"},       {"viewTgtAnchorShape", "int"},
    {"viewTgtAnchorSize", "size"},
};

// Gives the branches below one return type: the P pointer converts to PropertyInterface*, which
// needs the full class and hence the includes above.
template <typename P>
PropertyInterface* typed(Graph& g, const std::string& name) {
  return g.getLocalProperty<P>(name);
}

}  // namespace

const std::vector<std::string>& propertyTypenames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = {"layout", "size", "color", "int", "double", "string", "bool"};
  return names;
}

bool isPropertyTypename(const std::string& typeName) {
  for (const std::string& t : propertyTypenames())
    if (t == typeName) return true;
  return false;
}

PropertyInterface* getLocalPropertyOfType(Graph& g, const std::string& typeName, const std::string& name) {
  if (typeName == "layout") return typed<LayoutProperty>(g, name);
  if (typeName == "size") return typed<SizeProperty>(g, name);
  if (typeName == "color") return typed<ColorProperty>(g, name);
  if (typeName == "int") return typed<IntegerProperty>(g, name);
  if (typeName == "double") return typed<DoubleProperty>(g, name);
  if (typeName == "string") return typed<StringProperty>(g, name);
  if (typeName == "bool") return typed<BooleanProperty>(g, name);
  return nullptr;
}

std::string renderingPropertyType(const std::string& name) {
  for (const RenderingProperty& p : renderingProperties)
    if (name == p.name) return p.type;
  return std::string();
}

}  // namespace orv
