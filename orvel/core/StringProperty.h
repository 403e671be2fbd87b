#pragma once
// A text per node and per edge (labels, names, addresses).

#include <string>

#include "orvel/core/AbstractProperty.h"

namespace orv {

class StringProperty : public AbstractProperty<std::string, std::string, StringProperty> {
 public:
  static constexpr const char* propertyTypename = "string";

  // An empty name makes an unnamed property that the graph does not list; the caller owns it.
  explicit StringProperty(Graph* g, const std::string& propertyName = std::string())
      : AbstractProperty(g, propertyName, std::string(), std::string()) {
    registerInGraph();
  }
  StringProperty& operator=(const StringProperty& other) {
    assign(other);
    return *this;
  }
  std::string getTypename() const override { return propertyTypename; }
};

}  // namespace orv
