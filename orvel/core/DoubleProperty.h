#pragma once
// A double per node and per edge (coordinates in degrees, metrics).

#include "orvel/core/AbstractProperty.h"

namespace orv {

class DoubleProperty : public AbstractProperty<double, double, DoubleProperty> {
 public:
  static constexpr const char* propertyTypename = "double";

  // An empty name makes an unnamed property that the graph does not list; the caller owns it.
  explicit DoubleProperty(Graph* g, const std::string& propertyName = std::string())
      : AbstractProperty(g, propertyName, 0.0, 0.0) {
    registerInGraph();
  }
  DoubleProperty& operator=(const DoubleProperty& other) {
    assign(other);
    return *this;
  }
  std::string getTypename() const override { return propertyTypename; }
};

}  // namespace orv
