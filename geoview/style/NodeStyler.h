#pragma once
// Colours and sizes of a graph's elements computed from the values of one property.
//
// How values are read:
// - numbers: "double" properties, and "int" ones with more than categoricalIntegers distinct
//   values among the styled elements; a NaN is a missing value;
// - categories: "string" (empty text is a missing value), "bool", and "int" with at most
//   categoricalIntegers distinct values;
// - "degree", when the graph has no property of that name, is the number of edges at each node
//   (a number);
// - other types (layout, size, colour) style nothing.
// Colours go through the scales of scales.h. A node size is a disc whose area is proportional
// to the value: the largest value gets maxPixels, the others sqrt(v / max) of it, never less
// than minPixels (nor do zero, negative and missing values). Sizes are written in the drawing's
// units: pixels divided by the pixels of a node of size 1.

#include <optional>
#include <string>
#include <vector>

#include "geoview/style/Legend.h"
#include "geoview/style/scales.h"

namespace orv {

class ColorProperty;
class Graph;
class SizeProperty;

enum class StyledElements { Nodes, Edges };
enum class ValueKind { None, Numeric, Categorical };

class NodeStyler {
 public:
  static constexpr int categoricalIntegers = 12;
  // The name under which node degrees are offered when the graph has no such property.
  static const std::string degreeName;

  // How the property of that name (or the degree) is read for those elements.
  static ValueKind valueKind(const Graph& g, const std::string& property, StyledElements which);
  // The names that can colour those elements (or size the nodes, numericOnly), in the graph's
  // order, "degree" last when it stands for the degree; the drawing's own "view..." properties
  // are left out.
  static std::vector<std::string> styleableProperties(const Graph& g, StyledElements which, bool numericOnly);

  // The scale that colours the elements: one of the two, none when the property styles nothing.
  struct ColorResult {
    ValueKind kind = ValueKind::None;
    std::optional<NumericColorScale> numeric;
    std::optional<CategoricalColorScale> categorical;
  };
  // Writes a colour for every node (or edge) into target; the other elements keep theirs.
  static ColorResult colorBy(const Graph& g, const std::string& property, StyledElements which,
                             NumericColorScale::Mode mode, ColorProperty& target);

  struct SizeResult {
    bool styled = false;                   // false: the property is not numeric; nothing written
    std::vector<Legend::SizeMark> marks;   // a few round values with their discs, smallest first
  };
  // Writes the size of every node into target; pixelsPerUnit is the drawing's scale (> 0).
  static SizeResult sizeBy(const Graph& g, const std::string& property, double minPixels, double maxPixels,
                           double pixelsPerUnit, SizeProperty& target);

  // The disc diameter in pixels for value v when the largest value is largest.
  static double diameter(double v, double largest, double minPixels, double maxPixels);
};

}  // namespace orv
