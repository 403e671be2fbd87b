/*
 * Turns the values of a graph property, or the nodes' degrees, into colours or sizes written to a
 * target property, and returns the scale or the size marks that explain them. readValues decides
 * whether values are numbers or categories and lists them in the graph's order; the writing loops
 * walk the same order and match by index, so the graph must not change in between. valueKind makes
 * the same decision without collecting the values, so the two must be kept in step.
 */
#include "geoview/style/NodeStyler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/GlGraphInputData.h"

namespace orv {

const std::string NodeStyler::degreeName = "degree";

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A real property of that name wins over the computed degree.
bool isDegree(const Graph& g, const std::string& property) {
  return property == NodeStyler::degreeName && !g.existProperty(property);
}

// The values of the elements in the graph's order: numbers as doubles, categories as texts.
struct Values {
  // At most one of the two lists is filled, as kind says; None leaves both empty.
  ValueKind kind = ValueKind::None;
  std::vector<double> numbers;
  std::vector<std::string> texts;
};

template <typename P, typename F>
void forEachValue(const Graph& g, const P& p, StyledElements which, F f) {
  if (which == StyledElements::Nodes)
    for (node n : g.nodes()) f(p.getNodeValue(n));
  else
    for (edge e : g.edges()) f(p.getEdgeValue(e));
}

Values readValues(const Graph& g, const std::string& name, StyledElements which) {
  Values v;
  if (isDegree(g, name)) {
    if (which != StyledElements::Nodes) return v;
    v.kind = ValueKind::Numeric;
    for (node n : g.nodes()) v.numbers.push_back(double(g.deg(n)));
    return v;
  }
  const PropertyInterface* p = g.getProperty(name);
  if (!p) return v;
  if (auto* d = dynamic_cast<const DoubleProperty*>(p)) {
    v.kind = ValueKind::Numeric;
    forEachValue(g, *d, which, [&](double x) { v.numbers.push_back(x); });
  } else if (auto* i = dynamic_cast<const IntegerProperty*>(p)) {
    std::set<int> distinct;
    forEachValue(g, *i, which, [&](int x) {
      v.numbers.push_back(double(x));
      // The set stops growing one past the limit, which is enough to decide and keeps it small on
      // large graphs.
      if (distinct.size() <= std::size_t(NodeStyler::categoricalIntegers)) distinct.insert(x);
    });
    if (distinct.size() > std::size_t(NodeStyler::categoricalIntegers)) {
      v.kind = ValueKind::Numeric;
    } else {
      v.kind = ValueKind::Categorical;
      // Every int fits a double exactly, so the way back to int loses nothing.
      for (double x : v.numbers) v.texts.push_back(std::to_string(int(x)));
      v.numbers.clear();
    }
  } else if (auto* b = dynamic_cast<const BooleanProperty*>(p)) {
    v.kind = ValueKind::Categorical;
    forEachValue(g, *b, which, [&](bool x) { v.texts.push_back(x ? "true" : "false"); });
  } else if (auto* s = dynamic_cast<const StringProperty*>(p)) {
    v.kind = ValueKind::Categorical;
    forEachValue(g, *s, which, [&](const std::string& x) { v.texts.push_back(x); });
  }
  return v;
}

template <typename F>
void writeEach(const Graph& g, StyledElements which, F colourOf, ColorProperty& target) {
  std::size_t i = 0;
  if (which == StyledElements::Nodes)
    for (node n : g.nodes()) target.setNodeValue(n, colourOf(i++));
  else
    for (edge e : g.edges()) target.setEdgeValue(e, colourOf(i++));
}

// A round number (1, 2 or 5 times a power of ten) at most v.
double roundDown(double v) {
  // Zero, negative values and NaN have no usable logarithm and come back unchanged.
  if (!(v > 0)) return v;
  const double power = std::pow(10.0, std::floor(std::log10(v)));
  // Tries the largest step first: 73 has power 10, and 50 fits, so it gives 50; 0.3 gives 0.2. The
  // small tolerance lets a value that is round but for floating-point noise keep its own step.
  for (double step : {5.0, 2.0, 1.0})
    if (step * power <= v * (1 + 1e-9)) return step * power;
  return power;
}

}  // namespace

ValueKind NodeStyler::valueKind(const Graph& g, const std::string& property, StyledElements which) {
  // As readValues decides, without reading more than the integers' first distinct values.
  if (isDegree(g, property)) return which == StyledElements::Nodes ? ValueKind::Numeric : ValueKind::None;
  const PropertyInterface* p = g.getProperty(property);
  if (dynamic_cast<const DoubleProperty*>(p)) return ValueKind::Numeric;
  if (dynamic_cast<const BooleanProperty*>(p) || dynamic_cast<const StringProperty*>(p)) return ValueKind::Categorical;
  auto* i = dynamic_cast<const IntegerProperty*>(p);
  if (!i) return ValueKind::None;
  std::set<int> distinct;
  // Returns true at the first value past the limit, so the loops below can stop early. The limit
  // is the same as in readValues.
  auto count = [&](int x) {
    distinct.insert(x);
    return distinct.size() > std::size_t(categoricalIntegers);
  };
  if (which == StyledElements::Nodes) {
    for (node n : g.nodes())
      if (count(i->getNodeValue(n))) return ValueKind::Numeric;
  } else {
    for (edge e : g.edges())
      if (count(i->getEdgeValue(e))) return ValueKind::Numeric;
  }
  return ValueKind::Categorical;
}

std::vector<std::string> NodeStyler::styleableProperties(const Graph& g, StyledElements which, bool numericOnly) {
  std::vector<std::string> names;
  const std::vector<std::string>& roles = GlGraphInputData::roleNames();
  for (const std::string& name : g.propertyNames()) {
    // Properties that already serve a drawing role are not offered as data to style by.
    if (std::find(roles.begin(), roles.end(), name) != roles.end()) continue;
    const ValueKind kind = valueKind(g, name, which);
    if (kind == ValueKind::Numeric || (kind == ValueKind::Categorical && !numericOnly)) names.push_back(name);
  }
  // The computed degree comes last, and only while no property has taken its name.
  if (which == StyledElements::Nodes && !g.existProperty(degreeName)) names.push_back(degreeName);
  return names;
}

NodeStyler::ColorResult NodeStyler::colorBy(const Graph& g, const std::string& property, StyledElements which,
                                            NumericColorScale::Mode mode, ColorProperty& target) {
  ColorResult result;
  Values v = readValues(g, property, which);
  result.kind = v.kind;
  if (v.kind == ValueKind::Numeric) {
    result.numeric.emplace(v.numbers, mode);
    const NumericColorScale& scale = *result.numeric;
    // Colours come from the very scale that is returned, so a legend built from it agrees with the
    // drawing. When the kind is None neither branch runs and target stays untouched.
    writeEach(g, which, [&](std::size_t i) { return scale.color(v.numbers[i]); }, target);
  } else if (v.kind == ValueKind::Categorical) {
    result.categorical.emplace(v.texts);
    const CategoricalColorScale& scale = *result.categorical;
    writeEach(g, which, [&](std::size_t i) { return scale.color(v.texts[i]); }, target);
  }
  return result;
}

double NodeStyler::diameter(double v, double largest, double minPixels, double maxPixels) {
  // The negated tests also catch NaN, both as a value and as largest when no value is finite; such
  // elements get the smallest disc.
  if (!(v > 0) || !(largest > 0) || !std::isfinite(v)) return minPixels;
  // The square root makes a disc's area, not its width, follow the value: with a maximum of 40
  // pixels, a quarter of largest gives 20. The floor of minPixels keeps small values visible.
  return std::max(minPixels, maxPixels * std::sqrt(std::min(1.0, v / largest)));
}

NodeStyler::SizeResult NodeStyler::sizeBy(const Graph& g, const std::string& property, double minPixels,
                                          double maxPixels, double pixelsPerUnit, SizeProperty& target) {
  SizeResult result;
  const Values v = readValues(g, property, StyledElements::Nodes);
  if (v.kind != ValueKind::Numeric || !(pixelsPerUnit > 0)) return result;
  result.styled = true;
  // A maximum below the minimum is raised to it, so the discs then share one size.
  maxPixels = std::max(minPixels, maxPixels);
  double largest = nan, smallest = nan;
  for (double x : v.numbers)
    if (std::isfinite(x)) {
      // Comparisons with NaN are false, so the negated form lets the first finite value replace
      // the initial NaN.
      if (!(x <= largest)) largest = x;
      if (!(x >= smallest)) smallest = x;
    }
  std::size_t i = 0;
  for (node n : g.nodes()) {
    // The index advances for each node, finite value or not, to stay matched with the graph's
    // order. 20 pixels at 4 pixels per unit become a size of 5.
    const float s = float(diameter(v.numbers[i++], largest, minPixels, maxPixels) / pixelsPerUnit);
    target.setNodeValue(n, Size(s, s, s));
  }
  if (largest > 0) {
    // The largest round value, then a quarter and a sixteenth of it (discs half and a quarter as
    // wide), as long as they are values of the data's range drawn larger than the smallest disc.
    std::vector<double> values;
    for (double share : {1.0 / 16, 1.0 / 4, 1.0}) {
      const double value = roundDown(largest * share);
      // The full share is exempt so that at least one mark remains: if all values are 7, it rounds
      // to 5, below smallest, and is still kept. With values from 100 to 1000 the shares round to
      // 50, 200 and 1000, and 50 is dropped as below the data.
      if (share < 1 && (value < smallest || diameter(value, largest, minPixels, maxPixels) <= minPixels)) continue;
      // Keeps the marks strictly ascending, smallest first.
      if (values.empty() || value > values.back()) values.push_back(value);
    }
    for (double value : values) result.marks.push_back({value, diameter(value, largest, minPixels, maxPixels)});
  }
  return result;
}

}  // namespace orv
