#pragma once
// The figures the drawing benchmarks print: the median of rounds, and the mean time of a frame.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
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

}  // namespace benchfig
