#pragma once
// Graph properties by type name, and the host's rendering properties with their types.

#include <string>
#include <vector>

namespace orv {

class Graph;
class PropertyInterface;

// The property type names a graph can hold: "layout", "size", "color", "int", "double",
// "string" and "bool".
const std::vector<std::string>& propertyTypenames();
bool isPropertyTypename(const std::string& typeName);

// The property of that name and type on g, created when missing. Null when the type name is
// unknown or when a property of that name exists with another type.
PropertyInterface* getLocalPropertyOfType(Graph& g, const std::string& typeName, const std::string& name);

// The type name of the host rendering property called name ("viewColor" -> "color"), or an
// empty text when name is not one of them.
std::string renderingPropertyType(const std::string& name);

}  // namespace orv
