#pragma once
// What a graph composite draws: nodes, edges, node labels.

namespace orv {

class GlGraphRenderingParameters {
 public:
  bool isDisplayNodes() const { return displayNodes; }
  bool isDisplayEdges() const { return displayEdges; }
  bool isViewNodeLabel() const { return displayLabels; }
  void setDisplayNodes(bool b) { displayNodes = b; }
  void setDisplayEdges(bool b) { displayEdges = b; }
  void setViewNodeLabel(bool b) { displayLabels = b; }
  // At most this many labels are drawn per frame (the first labelled nodes on screen).
  int getMaxLabels() const { return maxLabels; }
  void setMaxLabels(int n) { maxLabels = n; }

 private:
  bool displayNodes = true;
  bool displayEdges = true;
  bool displayLabels = true;
  int maxLabels = 10000;
};

}  // namespace orv
