#pragma once
// Plain polygon data as the file readers produce it, before it becomes scene entities.

#include <string>
#include <vector>

#include "orvel/core/Vector.h"

namespace orv {

// The points of one ring, in file order.
using Contour = std::vector<Coord>;
// The rings of one polygon, in file order.
using Contours = std::vector<Contour>;

// One polygon of a .poly file: its name line exactly as read (terminator included) and its rings.
struct NamedContours {
  std::string name;
  Contours contours;
};

}  // namespace orv
