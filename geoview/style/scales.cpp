/*
 * Turns numbers or category names into colours by way of fixed colour stops and a palette. The
 * numeric scale keeps its values sorted, the categorical one its most frequent names, and the
 * lookups then only read these. valueAt turns a ramp position back into a value, so its formulas
 * have to stay the inverse of those in color().
 */
#include "geoview/style/scales.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace orv {

namespace scales {

const Color missing(160, 160, 160);
const Color other(120, 120, 120);

namespace {

Color mix(const Color& a, const Color& b, double f) {
  auto channel = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
  return Color(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b));
}

template <std::size_t N>
Color ramp(const Color (&stops)[N], double t) {
  // Written as a negation so that NaN ends here too, before it could be turned into an index.
  if (!(t > 0)) return stops[0];
  if (t >= 1) return stops[N - 1];
  const double at = t * double(N - 1);
  const std::size_t i = std::size_t(at);
  // With nine stops, t = 0.3 gives at = 2.4: 40% of the way from stop 2 to stop 3. As t is below 1
  // here, i + 1 stays inside the array.
  return mix(stops[i], stops[i + 1], at - double(i));
}

// Nine stops of an even-lightness ramp from dark violet through teal and green to yellow.
const Color sequentialStops[] = {{68, 1, 84},    {71, 44, 122},  {59, 81, 139},  {44, 113, 142}, {33, 144, 141},
                                 {39, 173, 129}, {92, 200, 99},  {170, 220, 50}, {253, 231, 37}};
const Color divergingStops[] = {{33, 102, 172}, {103, 169, 207}, {209, 229, 240}, {247, 247, 247},
                                {253, 219, 199}, {239, 138, 98}, {178, 24, 43}};
const Color palette[paletteSize] = {{31, 119, 180}, {255, 127, 14}, {44, 160, 44},  {214, 39, 40},  {148, 103, 189},
                                    {140, 86, 75},  {227, 119, 194}, {188, 189, 34}, {23, 190, 207}, {0, 0, 128}};

}  // namespace

Color sequential(double t) { return ramp(sequentialStops, t); }
Color diverging(double t) { return ramp(divergingStops, (std::clamp(t, -1.0, 1.0) + 1) / 2); }
// The remainder of a negative index is negative in C++, so the palette size is added and the
// remainder taken again: -1 gives 9.
Color qualitative(int index) { return palette[((index % paletteSize) + paletteSize) % paletteSize]; }

}  // namespace scales

NumericColorScale::NumericColorScale(const std::vector<double>& values, Mode m) : mode(m) {
  // NaN has no place in an ordering: one let in would break the sort and the binary searches.
  for (double v : values)
    if (std::isfinite(v)) sorted.push_back(v);
  std::sort(sorted.begin(), sorted.end());
  divergingScale = !sorted.empty() && sorted.front() < 0 && sorted.back() > 0;
}

Color NumericColorScale::color(double v) const {
  if (!std::isfinite(v) || sorted.empty()) return scales::missing;
  if (divergingScale) {
    // Zero stays white; each side reaches its end at the larger magnitude.
    const double m = std::max(-sorted.front(), sorted.back());
    if (mode == Mode::Linear) return scales::diverging(v / m);
    const bool below = v < 0;
    const auto first = std::lower_bound(sorted.begin(), sorted.end(), 0.0);
    const auto from = below ? sorted.begin() : first, to = below ? first : sorted.end();
    const double n = double(to - from);
    // Ranks are counted within one side of zero, and the half step centres each value in its slot.
    // With -3, -1, 2, 4 the lower side has n = 2: -3 gets rank 0.5 and position -0.75, -1 gets
    // rank 1.5 and position -0.25.
    const double rank = double(std::lower_bound(from, to, v) - from) + 0.5;
    return scales::diverging(below ? -(1 - rank / n) : rank / n);
  }
  const double lo = sorted.front(), hi = sorted.back();
  if (hi == lo) return scales::sequential(0.5);  // one distinct value: the middle of the ramp
  if (mode == Mode::Linear) return scales::sequential((v - lo) / (hi - lo));
  // The share of values below v, ties in the middle of their run.
  const auto lower = std::lower_bound(sorted.begin(), sorted.end(), v);
  const auto upper = std::upper_bound(lower, sorted.end(), v);
  const double below = double(lower - sorted.begin()), equal = double(upper - lower);
  // With 1, 2, 2, 5 and v = 2: below = 1 and equal = 2, so (1 + 0.5) / 3 = 0.5. The max keeps a
  // value that is not in the list from being moved half a step down.
  return scales::sequential((below + std::max(0.0, equal - 1) / 2) / double(sorted.size() - 1));
}

Color NumericColorScale::rampColor(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  return divergingScale ? scales::diverging(2 * t - 1) : scales::sequential(t);
}

namespace {

// The value at fractional index i of sorted values, between neighbours.
double interpolated(const double* values, std::size_t n, double i) {
  if (n == 0) return 0;
  i = std::clamp(i, 0.0, double(n - 1));
  const std::size_t k = std::size_t(i);
  if (k + 1 >= n) return values[n - 1];
  return values[k] + (values[k + 1] - values[k]) * (i - double(k));
}

}  // namespace

double NumericColorScale::valueAt(double t) const {
  if (sorted.empty()) return 0;
  t = std::clamp(t, 0.0, 1.0);
  const double lo = sorted.front(), hi = sorted.back();
  if (divergingScale) {
    const double s = 2 * t - 1, m = std::max(-lo, hi);
    if (mode == Mode::Linear) return s * m;
    // At the middle the index formula of the upper side would give -0.5, clamped to the first
    // value there, instead of zero.
    if (s == 0) return 0;
    // The inverse of the rank positions that color() gives each side.
    const std::size_t first = std::size_t(std::lower_bound(sorted.begin(), sorted.end(), 0.0) - sorted.begin());
    // Solves the position in color() for the index: with the negative values -3 and -1, s = -0.25
    // gives 0.75 * 2 - 0.5 = 1, which is -1 again.
    if (s < 0) return interpolated(sorted.data(), first, (1 + s) * double(first) - 0.5);
    return interpolated(sorted.data() + first, sorted.size() - first, s * double(sorted.size() - first) - 0.5);
  }
  if (mode == Mode::Linear || hi == lo) return lo + t * (hi - lo);
  return interpolated(sorted.data(), sorted.size(), t * double(sorted.size() - 1));
}

CategoricalColorScale::CategoricalColorScale(const std::vector<std::string>& values) {
  std::map<std::string, int> counts;
  for (const std::string& v : values)
    if (!v.empty()) ++counts[v];
  std::vector<std::pair<std::string, int>> byCount(counts.begin(), counts.end());
  // The map yields the names in order, and the stable sort keeps that order among equal counts.
  std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (std::size_t i = 0; i < byCount.size() && i < std::size_t(scales::paletteSize); ++i) named.push_back(byCount[i].first);
  others = byCount.size() > std::size_t(scales::paletteSize);
}

Color CategoricalColorScale::color(const std::string& v) const {
  if (v.empty()) return scales::missing;
  const auto it = std::find(named.begin(), named.end(), v);
  return it == named.end() ? scales::other : scales::qualitative(int(it - named.begin()));
}

}  // namespace orv
