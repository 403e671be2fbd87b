#pragma once
// Plain polygon data as the file readers produce it, before it becomes scene entities.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "orvel/core/Vector.h"

namespace orv {

// The points of one ring, in file order.
using Contour = std::vector<Coord>;
// The rings of one polygon, in file order.
using Contours = std::vector<Contour>;

// One polygon of a .poly file: its name line exactly as read (terminator included), its rings,
// and which of them are holes (rings of a section whose header starts with "!").
struct NamedContours {
  std::string name;
  Contours contours;
  // holes[i] is true when contours[i] is a hole ring. The reader gives one flag per ring; a
  // shorter list (a polygon built by hand) leaves the rings without a flag outer rings.
  std::vector<bool> holes = {};

  bool isHole(std::size_t i) const { return i < holes.size() && holes[i]; }
  bool hasHoles() const { return std::find(holes.begin(), holes.end(), true) != holes.end(); }
};

}  // namespace orv
