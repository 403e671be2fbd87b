/*
 * Helpers shared by interactors that work on a graph drawn in a GlMainWidget. One group walks from
 * the widget to its composite, graph, input data and camera, giving null when a link is missing.
 * Another converts between screen and world and measures distances to drawn edges. The last
 * brackets changes into an edit on the graph's undo stack.
 */
#include "orvel/gui/GlInteraction.h"

#include <QtMath>

#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {
namespace detail {

GlMainWidget* glMainWidgetOf(QObject* target) { return qobject_cast<GlMainWidget*>(target); }

GlGraphComposite* graphCompositeOf(GlMainWidget* w) { return w ? w->getScene()->getGlGraphComposite() : nullptr; }

GlGraphInputData* inputDataOf(GlMainWidget* w) {
  GlGraphComposite* c = graphCompositeOf(w);
  return c && c->getGraph() ? c->getInputData() : nullptr;
}

Graph* graphOf(GlMainWidget* w) {
  GlGraphComposite* c = graphCompositeOf(w);
  return c ? c->getGraph() : nullptr;
}

Camera* graphCameraOf(GlMainWidget* w) {
  if (!w || !graphCompositeOf(w)) return nullptr;
  // Done before the camera is handed out, so conversions use the synchronised viewport.
  w->syncViewport();
  return w->getScene()->getGraphCamera();
}

QPointF toScreen(const Camera& camera, const Coord& world, float* depth) {
  const Coord s = camera.worldTo2DScreen(world);
  if (depth) *depth = s[2];
  return QPointF(s[0], s[1]);
}

// The depth chooses the point along the line of sight: pass the one toScreen gave for a dragged
// point, or centreDepth when there is none.
Coord toWorld(const Camera& camera, const QPointF& screen, float depth) {
  return camera.screenTo3DWorld(Coord(float(screen.x()), float(screen.y()), depth));
}

float centreDepth(const Camera& camera) { return camera.worldTo2DScreen(camera.getCenter())[2]; }

namespace {

void watchDrawnProperties(GraphUndoStack* stack, GlMainWidget* w) {
  if (GlGraphInputData* data = inputDataOf(w))
    for (PropertyInterface* p : data->getProperties()) stack->watchProperty(p);
}

}  // namespace

// Keeps the graph, not the widget, so the destructor ends the edit on the graph it began on. The
// drawn properties are watched before the edit begins.
EditStep::EditStep(GlMainWidget* w) : graph(graphOf(w)) {
  if (!graph) return;
  GraphUndoStack* stack = GraphUndoStack::of(graph);
  watchDrawnProperties(stack, w);
  stack->beginEdit();
}

EditStep::~EditStep() { endEdit(graph); }

// For edits that outlast one scope; the caller pairs it with endEdit on the same graph.
void beginEdit(GlMainWidget* w) {
  Graph* g = graphOf(w);
  if (!g) return;
  GraphUndoStack* stack = GraphUndoStack::of(g);
  watchDrawnProperties(stack, w);
  stack->beginEdit();
}

void endEdit(Graph* g) {
  if (GraphUndoStack* stack = GraphUndoStack::existing(g)) stack->endEdit();
}

// An edge with 2 bends gives 4 points, source first; an edge outside g gives none.
std::vector<QPointF> edgeScreenLine(const Camera& camera, const Graph& g, const LayoutProperty& layout, edge e) {
  std::vector<QPointF> line;
  if (!g.isElement(e)) return line;
  line.push_back(toScreen(camera, layout.getNodeValue(g.source(e))));
  for (const Coord& b : layout.getEdgeValue(e)) line.push_back(toScreen(camera, b));
  line.push_back(toScreen(camera, layout.getNodeValue(g.target(e))));
  return line;
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b, double* t) {
  const QPointF ab = b - a;
  const double len2 = QPointF::dotProduct(ab, ab);
  double u = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
  // Clamping keeps the nearest point on the segment. For a=(0,0), b=(10,0), p=(13,4), u is 1.3,
  // cut to 1, so q=(10,0) and the distance is 5. A segment of no length uses u=0, the distance to
  // a.
  u = qBound(0.0, u, 1.0);
  if (t) *t = u;
  const QPointF q = a + ab * u;
  return std::hypot(p.x() - q.x(), p.y() - q.y());
}

}  // namespace detail
}  // namespace orv
