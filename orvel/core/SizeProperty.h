#pragma once
// Glyph sizes per node (width, height, depth) and edge widths per edge.

#include "orvel/core/AbstractProperty.h"

namespace orv {

class SizeProperty : public AbstractProperty<Size, Size, SizeProperty> {
 public:
  static constexpr const char* propertyTypename = "size";

  // An empty name makes an unnamed property that the graph does not list; the caller owns it.
  explicit SizeProperty(Graph* g, const std::string& propertyName = std::string())
      : AbstractProperty(g, propertyName, Size(1.f, 1.f, 1.f), Size(0.125f, 0.125f, 0.5f)) {
    registerInGraph();
  }
  SizeProperty& operator=(const SizeProperty& other) {
    assign(other);
    return *this;
  }
  std::string getTypename() const override { return propertyTypename; }
};

}  // namespace orv
