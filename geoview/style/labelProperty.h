#pragma once
// Which string property labels the nodes of a graph.

#include <string>

namespace orv {

class Graph;
class StringProperty;

// The graph's "viewLabel" when a node has text in it; else the first string property named
// "name", "label" or "city" (in that order, ignoring case) with text at some node; else
// "viewLabel" (null when the graph has none).
StringProperty* defaultLabelProperty(Graph& graph);

// The string property of that exact name; null when there is none or it holds another type.
StringProperty* namedLabelProperty(Graph& graph, const std::string& name);

}  // namespace orv
