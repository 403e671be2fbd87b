#pragma once
// Adding nodes on a GlMainWidget: a left click adds a node where the pointer is, in the plane of
// the camera's centre, with the graph's default size and other values. Each node is one undo
// step. A press that turns into a drag adds nothing and goes on (so the navigator behind can pan).

#include <QPoint>

#include "orvel/gui/InteractorComponent.h"

namespace orv {

class MouseNodeBuilder : public InteractorComponent {
  Q_OBJECT
 public:
  MouseNodeBuilder() = default;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void clear() override { pressed = false; }

 private:
  bool pressed = false;
  QPoint pressPoint;
};

}  // namespace orv
