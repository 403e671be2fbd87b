#pragma once
// An axis-aligned box in world units; invalid (empty) until it is expanded by a point.

#include "orvel/core/Vector.h"

namespace orv {

class BoundingBox {
 public:
  BoundingBox();
  BoundingBox(const Coord& min, const Coord& max);

  bool isValid() const { return valid; }
  void clear();
  void expand(const Coord& p);
  void expand(const BoundingBox& b);  // an invalid box changes nothing
  bool contains(const Coord& p) const;  // borders included; false for an invalid box
  bool contains(const BoundingBox& b) const;
  bool intersect(const BoundingBox& b) const;

  Coord center() const;
  float width() const { return valid ? max[0] - min[0] : 0.f; }
  float height() const { return valid ? max[1] - min[1] : 0.f; }
  float depth() const { return valid ? max[2] - min[2] : 0.f; }
  // The eight corners (the min corner first); meaningless for an invalid box.
  void getCompleteBB(Coord out[8]) const;

  // [0] is the min corner, [1] the max corner.
  const Coord& operator[](int i) const { return i == 0 ? min : max; }
  Coord& operator[](int i) { return i == 0 ? min : max; }
  friend bool operator==(const BoundingBox& a, const BoundingBox& b) {
    return a.valid == b.valid && (!a.valid || (a.min == b.min && a.max == b.max));
  }
  friend bool operator!=(const BoundingBox& a, const BoundingBox& b) { return !(a == b); }

 private:
  Coord min, max;
  bool valid;
};

}  // namespace orv
