#pragma once
// One undo step for a command of the geographic view that changes the graph ("Generate Layout",
// "Map to polygon").
//
// From construction to destruction it holds an edit of the graph's shared undo stack, which
// records the positions, colours and other values the command changes. It also records the
// view's own state that goes with them: the table of node positions, the colours of the polygon
// map, and the coordinate properties the command created. Undo brings all of them back as they
// were (a created property is removed again), redo as the command left them. The polygon
// colours are restored only while the same polygon map is loaded.

#include <QPointer>
#include <memory>

namespace orv {

class Graph;
class GraphUndoStack;
class GoogleMapsGraphicsView;

class ViewEditStep {
 public:
  explicit ViewEditStep(GoogleMapsGraphicsView* scene);
  ~ViewEditStep();
  ViewEditStep(const ViewEditStep&) = delete;
  ViewEditStep& operator=(const ViewEditStep&) = delete;

  struct State;

 private:
  QPointer<GoogleMapsGraphicsView> scene;
  Graph* graph = nullptr;
  QPointer<GraphUndoStack> stack;
  std::shared_ptr<State> before;
};

}  // namespace orv
