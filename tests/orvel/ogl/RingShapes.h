#pragma once
// Rings the ring tests draw from: squares, the reverse of a ring, stars of thin spikes.

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvel/core/Vector.h"

namespace ringshapes {

using Ring = std::vector<orv::Coord>;

inline Ring square(float x0, float y0, float x1, float y1) {
  return {orv::Coord(x0, y0, 0.f), orv::Coord(x1, y0, 0.f), orv::Coord(x1, y1, 0.f), orv::Coord(x0, y1, 0.f)};
}

inline Ring reversed(Ring r) {
  std::reverse(r.begin(), r.end());
  return r;
}

// A star of `spikes` spikes between two radii about (cx, cy), of `points` points.
inline Ring star(int points, int spikes, double cx, double cy, double inner, double outer) {
  Ring ring;
  for (int i = 0; i < points; ++i) {
    const double t = 2 * M_PI * i / points, phase = std::fmod(double(i) * spikes / points, 1.0);
    const double r = inner + (outer - inner) * (phase < 0.5 ? phase * 2 : 2 - phase * 2);
    ring.emplace_back(float(cx + r * std::cos(t)), float(cy + r * std::sin(t)), 0.f);
  }
  return ring;
}

}  // namespace ringshapes
