#pragma once
// Adding edges on a GlMainWidget: a left click on a node starts an edge from it; each left click
// on empty space then adds a bend there; a left click on a node ends the edge on it (the source
// itself makes a loop). The edge being drawn follows the pointer. Escape or a right click
// cancels. Each edge is one undo step.

#include <QPoint>
#include <vector>

#include "orvel/core/Elements.h"
#include "orvel/core/Vector.h"
#include "orvel/gui/InteractorComponent.h"

namespace orv {

class GlMainWidget;
class Graph;

class MouseEdgeBuilder : public InteractorComponent {
  Q_OBJECT
 public:
  MouseEdgeBuilder() = default;
  ~MouseEdgeBuilder() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void clear() override;

  static const char* overlayKey;

  bool isBuilding() const { return source.isValid(); }
  node edgeSource() const { return source; }
  const std::vector<Coord>& pendingBends() const { return bends; }

 private:
  void showLine(GlMainWidget* w);

  node source;
  Graph* sourceGraph = nullptr;
  std::vector<Coord> bends;
  QPoint pointer;
  bool pressed = false;
  QPoint pressPoint;
};

}  // namespace orv
