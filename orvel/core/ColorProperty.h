#pragma once
// A colour per node and per edge.

#include "orvel/core/AbstractProperty.h"

namespace orv {

class ColorProperty : public AbstractProperty<Color, Color, ColorProperty> {
 public:
  static constexpr const char* propertyTypename = "color";

  // An empty name makes an unnamed property that the graph does not list; the caller owns it.
  explicit ColorProperty(Graph* g, const std::string& propertyName = std::string())
      : AbstractProperty(g, propertyName, Color(0, 0, 0, 255), Color(0, 0, 0, 255)) {
    registerInGraph();
  }
  ColorProperty& operator=(const ColorProperty& other) {
    assign(other);
    return *this;
  }
  std::string getTypename() const override { return propertyTypename; }
};

}  // namespace orv
