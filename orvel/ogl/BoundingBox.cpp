/*
 * An axis-aligned box that grows to take in points and other boxes. The valid flag marks it as
 * non-empty, and the tests check it because an empty box still holds zero corners.
 */
#include "orvel/ogl/BoundingBox.h"

#include <algorithm>

namespace orv {

BoundingBox::BoundingBox() : min(0.f, 0.f, 0.f), max(0.f, 0.f, 0.f), valid(false) {}

// Takes any two opposite corners: (3,0,0) and (1,2,0) give min (1,0,0) and max (3,2,0).
BoundingBox::BoundingBox(const Coord& a, const Coord& b) : valid(true) {
  for (int i = 0; i < 3; ++i) {
    min[i] = std::min(a[i], b[i]);
    max[i] = std::max(a[i], b[i]);
  }
}

void BoundingBox::clear() {
  valid = false;
  min = max = Coord(0.f, 0.f, 0.f);
}

void BoundingBox::expand(const Coord& p) {
  // The first point replaces the zero corners; merging with them would stretch the box to the
  // origin.
  if (!valid) {
    min = max = p;
    valid = true;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    min[i] = std::min(min[i], p[i]);
    max[i] = std::max(max[i], p[i]);
  }
}

void BoundingBox::expand(const BoundingBox& b) {
  if (!b.valid) return;
  expand(b.min);
  expand(b.max);
}

bool BoundingBox::contains(const Coord& p) const {
  if (!valid) return false;
  for (int i = 0; i < 3; ++i)
    if (p[i] < min[i] || p[i] > max[i]) return false;
  return true;
}

bool BoundingBox::contains(const BoundingBox& b) const { return b.valid && contains(b.min) && contains(b.max); }

// Boxes are apart as soon as one axis separates them; touching faces count as intersecting.
bool BoundingBox::intersect(const BoundingBox& b) const {
  if (!valid || !b.valid) return false;
  for (int i = 0; i < 3; ++i)
    if (b.max[i] < min[i] || b.min[i] > max[i]) return false;
  return true;
}

Coord BoundingBox::center() const { return valid ? (min + max) / 2.f : Coord(0.f, 0.f, 0.f); }

void BoundingBox::getCompleteBB(Coord out[8]) const {
  // Bits 0, 1 and 2 of the index pick max for x, y and z: corner 5 is (max x, min y, max z).
  for (int i = 0; i < 8; ++i) out[i] = Coord((i & 1) ? max[0] : min[0], (i & 2) ? max[1] : min[1], (i & 4) ? max[2] : min[2]);
}

}  // namespace orv
