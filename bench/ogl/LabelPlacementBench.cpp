// Label placement for 100,000 candidate labels a frame over a 1920 x 1080 view, against a sort
// of as many floats in the same run (the anchor). Medians of alternating rounds.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "orvel/ogl/GlLabelPlacement.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  const unsigned count = 100000;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> x(-100, 2000), y(-50, 1100), w(20, 140), size(1, 40);
  std::vector<orv::LabelCandidate> candidates;
  for (unsigned i = 0; i < count; ++i)
    candidates.push_back({x(rng), y(rng), w(rng), 16.f, size(rng), std::uint32_t(rng() % 50), i});
  std::vector<float> keys;
  for (const auto& c : candidates) keys.push_back(c.size);
  orv::GlLabelPlacement placement;
  std::vector<double> placeMs, sortMs;
  std::size_t kept = 0;
  for (int round = 0; round < 15; ++round) {
    QElapsedTimer t;
    t.start();
    kept = placement.place(candidates, 1920, 1080, int(count)).size();
    placeMs.push_back(t.nsecsElapsed() / 1e6);
    std::vector<float> copy = keys;
    t.restart();
    std::sort(copy.begin(), copy.end());
    sortMs.push_back(t.nsecsElapsed() / 1e6);
  }
  const double place = median(placeMs), sort = median(sortMs);
  std::printf("label placement: %u candidates, %zu kept, %.2f ms a frame; sort of %u floats %.2f ms; ratio %.2fx\n", count,
              kept, place, count, sort, place / sort);
  return 0;
}
