#pragma once
// An integer per node and per edge (glyph and edge shapes among others).

#include "orvel/core/AbstractProperty.h"

namespace orv {

class IntegerProperty : public AbstractProperty<int, int, IntegerProperty> {
 public:
  static constexpr const char* propertyTypename = "int";

  // An empty name makes an unnamed property that the graph does not list; the caller owns it.
  explicit IntegerProperty(Graph* g, const std::string& propertyName = std::string())
      : AbstractProperty(g, propertyName, 0, 0) {
    registerInGraph();
  }
  IntegerProperty& operator=(const IntegerProperty& other) {
    assign(other);
    return *this;
  }
  std::string getTypename() const override { return propertyTypename; }
};

}  // namespace orv
