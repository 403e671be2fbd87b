/*
 * Ties the view's own state to the undo step that a command leaves on the graph's stack. The
 * constructor takes a State snapshot and opens the edit; the destructor takes a second one and, if
 * the view state differs or the command created double properties, adds an undo and a redo action
 * before it closes the edit. The actions share ownership of the snapshots, which therefore outlive
 * the ViewEditStep, and they restore the scene only while it exists and still shows the same
 * graph.
 */
#include "geoview/view/ViewEditStep.h"

#include <QGraphicsScene>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "geoview/view/GoogleMapsGraphicsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"

namespace orv {

struct ViewEditStep::State {
  NodeLatLngTable nodeLatLng;
  unsigned polygonMapGeneration = 0;
  std::map<std::string, std::pair<Color, Color>> polygonColours;  // fill, outline, by polygon name
  // Tells the destructor which properties are new; sameViewState() and restore() leave it out.
  std::vector<std::string> propertyNames;

  explicit State(const GoogleMapsGraphicsView& scene, const Graph& graph)
      : nodeLatLng(scene.getNodeLatLng()), polygonMapGeneration(scene.getPolygonMapGeneration()),
        propertyNames(graph.propertyNames()) {
    // Without a polygon map the colours stay empty, and entities of other types are passed over.
    if (GlComposite* map = scene.getPolygonEntity())
      for (const auto& [name, entity] : map->getGlEntities())
        if (auto* polygon = dynamic_cast<GlComplexPolygon*>(entity))
          polygonColours[name] = {polygon->getFillColor(), polygon->getOutlineColor()};
  }

  bool sameViewState(const State& o) const {
    // A different generation counts as a change even when the colours are equal.
    return nodeLatLng == o.nodeLatLng && polygonMapGeneration == o.polygonMapGeneration &&
           polygonColours == o.polygonColours;
  }

  void restore(GoogleMapsGraphicsView& scene) const {
    scene.setNodeLatLng(nodeLatLng);
    GlComposite* map = scene.getPolygonEntity();
    if (map && scene.getPolygonMapGeneration() == polygonMapGeneration)
      for (const auto& [name, entity] : map->getGlEntities()) {
        auto* polygon = dynamic_cast<GlComplexPolygon*>(entity);
        auto colours = polygonColours.find(name);
        // A polygon that the snapshot does not name keeps its present colours.
        if (!polygon || colours == polygonColours.end()) continue;
        polygon->setFillColor(colours->second.first);
        polygon->setOutlineColor(colours->second.second);
      }
    // A null rectangle asks Qt to redraw the whole scene.
    if (scene.scene()) scene.scene()->update(QRectF());
  }
};

// Without a scene or a graph the stack stays null, and the destructor then returns at once.
ViewEditStep::ViewEditStep(GoogleMapsGraphicsView* s) : scene(s), graph(s ? s->getGraph() : nullptr) {
  if (!graph) return;
  stack = GraphUndoStack::of(graph);
  // A layout of the view's own is not listed by the graph: the stack follows it by name.
  if (LayoutProperty* layout = s->getGeoLayout()) stack->watchProperty(layout);
  before = std::make_shared<State>(*s, *graph);
  stack->beginEdit();
}

ViewEditStep::~ViewEditStep() {
  // No graph, or the graph (and its stack) went away meanwhile.
  if (!stack || stack->graph() != graph) return;
  // A view that is gone or shows another graph adds no actions, but the edit is still closed
  // below, to match beginEdit().
  if (scene && scene->getGraph() == graph) {
    auto after = std::make_shared<State>(*scene, *graph);
    // Coordinate properties the command created, with the values it gave them, so that redo
    // can make them again after undo removed them.
    auto created = std::make_shared<std::vector<std::unique_ptr<DoubleProperty>>>();
    auto createdNames = std::make_shared<std::vector<std::string>>();
    for (const std::string& name : after->propertyNames) {
      if (std::find(before->propertyNames.begin(), before->propertyNames.end(), name) != before->propertyNames.end())
        continue;
      auto* p = dynamic_cast<DoubleProperty*>(graph->getProperty(name));
      if (!p) continue;
      auto copy = std::make_unique<DoubleProperty>(graph);
      copy->copyFrom(*p);
      created->push_back(std::move(copy));
      createdNames->push_back(name);
    }
    if (!createdNames->empty() || !before->sameViewState(*after)) {
      QPointer<GoogleMapsGraphicsView> view = scene;
      Graph* g = graph;
      std::shared_ptr<State> was = before;
      stack->addStepActions(
          [view, g, was, createdNames] {
            for (const std::string& name : *createdNames) g->delLocalProperty(name);
            if (view && view->getGraph() == g) was->restore(*view);
          },
          [view, g, after, created, createdNames] {
            // The two lists run in parallel: entry i of created holds the values for name i.
            for (std::size_t i = 0; i < createdNames->size(); ++i)
              if (auto* p = g->getLocalProperty<DoubleProperty>((*createdNames)[i])) p->copyFrom(*(*created)[i]);
            if (view && view->getGraph() == g) after->restore(*view);
          });
    }
  }
  stack->endEdit();
}

}  // namespace orv
