/*
 * Computes the box around the node positions and keeps it for getMin() and getMax(), so asking for
 * both costs one scan when caching is on. Edge bends do not count towards it.
 */
#include "orvel/core/LayoutProperty.h"

#include <algorithm>

#include "orvel/core/Graph.h"

namespace orv {

LayoutProperty::LayoutProperty(Graph* g, const std::string& propertyName, bool cache)
    : AbstractProperty(g, propertyName, Coord(0.f, 0.f, 0.f), std::vector<Coord>()), cacheBounds(cache) {
  registerInGraph();
}

const std::pair<Coord, Coord>& LayoutProperty::bounds() const {
  Graph* g = getGraph();
  const unsigned long long version = g ? g->nodeSetVersion() : 0;
  // The version check is needed because adding or deleting a node can move the bounds without any
  // value being set.
  if (cacheBounds && boundsValid && boundsNodeVersion == version) return cachedBounds;
  cachedBounds = {Coord(0.f, 0.f, 0.f), Coord(0.f, 0.f, 0.f)};
  bool first = true;
  if (g) {
    for (node n : g->nodes()) {
      const Coord& c = getNodeValue(n);
      if (first) {
        // Starting from the first node keeps the origin out: a lone node at (5,5,5) yields that
        // point, not a box from zero.
        cachedBounds = {c, c};
        first = false;
        continue;
      }
      for (int i = 0; i < 3; ++i) {
        cachedBounds.first[i] = std::min(cachedBounds.first[i], c[i]);
        cachedBounds.second[i] = std::max(cachedBounds.second[i], c[i]);
      }
    }
  }
  boundsValid = true;
  boundsNodeVersion = version;
  return cachedBounds;
}

Coord LayoutProperty::getMin() const { return bounds().first; }
Coord LayoutProperty::getMax() const { return bounds().second; }

}  // namespace orv
