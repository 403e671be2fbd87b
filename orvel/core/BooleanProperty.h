#pragma once
// A flag per node and per edge (selection among others).

#include "orvel/core/AbstractProperty.h"

namespace orv {

class BooleanProperty : public AbstractProperty<bool, bool, BooleanProperty> {
 public:
  static constexpr const char* propertyTypename = "bool";

  // An empty name makes an unnamed property that the graph does not list; the caller owns it.
  explicit BooleanProperty(Graph* g, const std::string& propertyName = std::string())
      : AbstractProperty(g, propertyName, false, false) {
    registerInGraph();
  }
  BooleanProperty& operator=(const BooleanProperty& other) {
    assign(other);
    return *this;
  }
  std::string getTypename() const override { return propertyTypename; }
};

}  // namespace orv
