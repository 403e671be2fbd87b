#pragma once
// Node positions and edge bends in world units.

#include <string>
#include <utility>
#include <vector>

#include "orvel/core/AbstractProperty.h"

namespace orv {

class LayoutProperty
    : public AbstractProperty<Coord, std::vector<Coord>, LayoutProperty, detail::SparseValues> {
 public:
  static constexpr const char* propertyTypename = "layout";

  // An empty name makes an unnamed property that the graph does not list; the caller owns it.
  // With cacheBounds, getMin()/getMax() keep their result until a value changes.
  explicit LayoutProperty(Graph* g, const std::string& propertyName = std::string(), bool cacheBounds = true);
  LayoutProperty& operator=(const LayoutProperty& other) {
    assign(other);
    return *this;
  }
  std::string getTypename() const override { return propertyTypename; }

  // The smallest and largest coordinates of the graph's nodes; (0,0,0) for an empty graph.
  Coord getMin() const;
  Coord getMax() const;

 private:
  friend AbstractProperty;
  void valuesChanged() { boundsValid = false; }
  const std::pair<Coord, Coord>& bounds() const;
  bool cacheBounds;
  mutable bool boundsValid = false;
  mutable unsigned long long boundsNodeVersion = 0;
  mutable std::pair<Coord, Coord> cachedBounds;
};

}  // namespace orv
