#pragma once
// Colour scales for styling nodes and edges by a property's values.
//
// Numeric values go through a sequential ramp (dark violet to yellow, perceptually even),
// linearly between the smallest and the largest value or by their rank (quantiles); values on
// both sides of zero go through a diverging ramp (blue, white at zero, red) scaled by the
// larger magnitude. Categories take ten well separated colours, the most frequent categories
// first (ties by name); the others share the "other" colour. A missing value (NaN for numbers)
// is drawn in a neutral grey.

#include <string>
#include <vector>

#include "orvel/core/Color.h"

namespace orv {

namespace scales {

extern const Color missing;  // neutral grey
extern const Color other;    // categories past the palette

// The sequential ramp at t in [0, 1] (clamped); the diverging ramp at t in [-1, 1].
Color sequential(double t);
Color diverging(double t);

constexpr int paletteSize = 10;
Color qualitative(int index);  // index modulo paletteSize

}  // namespace scales

class NumericColorScale {
 public:
  enum class Mode { Linear, Quantile };
  // From the values (NaN for a missing one); diverging when some are below and some above zero.
  NumericColorScale(const std::vector<double>& values, Mode mode);

  Color color(double value) const;
  bool isDiverging() const { return divergingScale; }
  bool isEmpty() const { return sorted.empty(); }
  double minimum() const { return sorted.empty() ? 0 : sorted.front(); }
  double maximum() const { return sorted.empty() ? 0 : sorted.back(); }
  bool isQuantile() const { return mode == Mode::Quantile; }
  // Where a legend's ramp is at position t in [0, 1] (clamped): its colour, and the value drawn
  // in that colour (for a diverging scale 0.5 is zero; by quantiles, the value of that rank).
  Color rampColor(double t) const;
  double valueAt(double t) const;

 private:
  Mode mode;
  std::vector<double> sorted;  // the finite values
  bool divergingScale = false;
};

class CategoricalColorScale {
 public:
  explicit CategoricalColorScale(const std::vector<std::string>& values);
  // Empty text is a missing value.
  Color color(const std::string& value) const;
  // The categories with a colour of their own, in palette order.
  const std::vector<std::string>& categories() const { return named; }
  bool hasOther() const { return others; }

 private:
  std::vector<std::string> named;
  bool others = false;
};

}  // namespace orv
