#pragma once
// The figures the benchmarks print: the median of rounds, the mean time of a frame, the best of runs.

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace benchfig {

// The median of the values (the mean of the middle two for an even count); 0 for none.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Milliseconds a frame, the mean of `frames` frames after one that warms the caches and the GL.
inline double timeFrames(int frames, const std::function<void()>& frame) {
  frame();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < frames; ++i) frame();
  return double(t.nsecsElapsed()) / 1e6 / frames;
}

// The shortest of `runs` runs of f, in milliseconds or in seconds.
template <typename F>
double bestMs(int runs, F&& f) {
  using Clock = std::chrono::steady_clock;
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto t = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t).count());
  }
  return best;
}

template <typename F>
double bestSeconds(int runs, F&& f) {
  return bestMs(runs, std::forward<F>(f)) / 1e3;
}

}  // namespace benchfig
