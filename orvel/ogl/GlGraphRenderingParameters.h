#pragma once
// What a graph composite draws: nodes, edges, node labels.

#include <climits>

namespace orv {

class GlGraphRenderingParameters {
 public:
  bool isDisplayNodes() const { return displayNodes; }
  bool isDisplayEdges() const { return displayEdges; }
  bool isViewNodeLabel() const { return displayLabels; }
  void setDisplayNodes(bool b) { displayNodes = b; }
  void setDisplayEdges(bool b) { displayEdges = b; }
  void setViewNodeLabel(bool b) { displayLabels = b; }
  // At most this many labels are drawn per frame: those of the larger nodes, then of the nodes
  // of higher degree, each where it overlaps no label drawn before it.
  int getMaxLabels() const { return maxLabels; }
  void setMaxLabels(int n) { maxLabels = n; }
  // How node sizes are drawn: 0 (the default) in world units, so that a node grows as the
  // camera zooms in; a positive value in pixels, a node of size s being s times that many
  // pixels wide whatever the zoom (in perspective, at the distance of the camera's centre).
  float getNodePixelsPerUnit() const { return nodePixelsPerUnit; }
  void setNodePixelsPerUnit(float pixels) { nodePixelsPerUnit = pixels > 0 && pixels < 1e6f ? pixels : 0.f; }
  // Edge lines: their width in pixels (0.5 to 16, 1 at first) and an opacity (0 to 1, 1 at
  // first) multiplying the alpha of their colours. Values out of range are clamped; a value
  // that is not a number leaves the setting as it was.
  float getEdgeWidth() const { return edgeWidth; }
  void setEdgeWidth(float pixels) {
    if (pixels == pixels) edgeWidth = pixels < 0.5f ? 0.5f : pixels > 16.f ? 16.f : pixels;
  }
  float getEdgeOpacity() const { return edgeOpacity; }
  void setEdgeOpacity(float opacity) {
    if (opacity == opacity) edgeOpacity = opacity < 0.f ? 0.f : opacity > 1.f ? 1.f : opacity;
  }
  // A node shown apart (the one under the pointer): it, its edges and its neighbours are drawn
  // at full strength over everything else dimmed, and its label is shown first, even when labels
  // are off. UINT_MAX (the default) for none; an id that is no node of the graph shows nothing
  // apart. The graph's properties are left alone: nothing else sees the highlight.
  unsigned getHighlightedNode() const { return highlightedNode; }
  void setHighlightedNode(unsigned id) { highlightedNode = id; }
  bool hasHighlightedNode() const { return highlightedNode != UINT_MAX; }
  // Whether a flat view submits only the nodes and edges that meet what it shows (on, the
  // default) or every one of them, leaving the rest to the GL's clipping. The picture is the
  // same either way; off is there to compare them.
  bool isCullingOffScreen() const { return cullOffScreen; }
  void setCullingOffScreen(bool on) { cullOffScreen = on; }
  // Whether copies of a repeated world that lie a whole number of pixels apart are drawn once,
  // off screen, and that picture laid down for each (on, the default), or each drawn in turn.
  // The picture is the same but for the rounding of a channel; off is there to compare them.
  bool isCopiesFromOnePicture() const { return copiesFromOnePicture; }
  void setCopiesFromOnePicture(bool on) { copiesFromOnePicture = on; }

 private:
  bool displayNodes = true;
  bool displayEdges = true;
  bool displayLabels = true;
  int maxLabels = 10000;
  float nodePixelsPerUnit = 0.f;
  float edgeWidth = 1.f;
  float edgeOpacity = 1.f;
  unsigned highlightedNode = UINT_MAX;
  bool cullOffScreen = true;
  bool copiesFromOnePicture = true;
};

}  // namespace orv
