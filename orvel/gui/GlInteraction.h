#pragma once
// What the host's GL interactors share: the graph a GL widget draws, its camera, conversions
// between widget pixels and world coordinates, and undo steps.

#include <QPointF>
#include <vector>

#include "orvel/core/Elements.h"
#include "orvel/core/Vector.h"

class QObject;

namespace orv {

class Camera;
class GlGraphComposite;
class GlGraphInputData;
class GlMainWidget;
class Graph;
class LayoutProperty;

namespace detail {

// The widget an interactor is installed on, or null when it is not a GlMainWidget.
GlMainWidget* glMainWidgetOf(QObject* target);
// The graph composite of the widget's scene and its input data; null when it has none.
GlGraphComposite* graphCompositeOf(GlMainWidget* w);
GlGraphInputData* inputDataOf(GlMainWidget* w);
Graph* graphOf(GlMainWidget* w);
// The camera of the layer that holds the graph; null when there is none.
Camera* graphCameraOf(GlMainWidget* w);

// The widget pixel where a world point is drawn, and its screen depth.
QPointF toScreen(const Camera& camera, const Coord& world, float* depth = nullptr);
// The world point drawn at a widget pixel, at the given screen depth.
Coord toWorld(const Camera& camera, const QPointF& screen, float depth);
// The screen depth of the camera's centre: where new elements are put.
float centreDepth(const Camera& camera);

// Opens an undo step on the widget's graph, with the properties its drawing uses (some may be
// the view's own, unnamed ones); closes it when destroyed. Nothing when there is no graph.
class EditStep {
 public:
  explicit EditStep(GlMainWidget* w);
  ~EditStep();
  EditStep(const EditStep&) = delete;
  EditStep& operator=(const EditStep&) = delete;

 private:
  Graph* graph = nullptr;
};
// Opens a step that stays open across events (a drag); endEdit closes it. Both are no-ops
// when there is no graph; endEdit on a graph destroyed meanwhile does nothing.
void beginEdit(GlMainWidget* w);
void endEdit(Graph* g);

// The drawn polyline of an edge, in widget pixels: source centre, bends, target centre.
std::vector<QPointF> edgeScreenLine(const Camera& camera, const Graph& g, const LayoutProperty& layout, edge e);
// Distance from p to the segment ab, and the parameter t in [0, 1] of the nearest point.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b, double* t = nullptr);

}  // namespace detail
}  // namespace orv
