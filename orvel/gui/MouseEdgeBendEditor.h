#pragma once
// Editing the bends of an edge on a GlMainWidget:
// - a left click on an edge shows its bends as square handles (a click on nothing hides them);
// - a left drag on a handle moves that bend with the pointer (keeping where it was grabbed);
// - a Shift-click on the shown edge adds a bend there, between the two points it lies between;
// - a Control-click on a handle deletes that bend.
// Each change is one undo step. Presses it does not use go on to the next components.

#include <QPoint>
#include <QPointF>
#include <vector>

#include "orvel/core/Elements.h"
#include "orvel/gui/InteractorComponent.h"

namespace orv {

class GlMainWidget;
class Graph;

class MouseEdgeBendEditor : public InteractorComponent {
  Q_OBJECT
 public:
  MouseEdgeBendEditor() = default;
  ~MouseEdgeBendEditor() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void clear() override;

  static const char* overlayKey;

  // The edge whose bends are shown; invalid when none.
  edge editedEdge() const { return edited; }

 private:
  bool press(GlMainWidget* w, const QPoint& p, Qt::KeyboardModifiers modifiers);
  void showHandles(GlMainWidget* w);
  bool editedIsValid(GlMainWidget* w) const;
  // The bend whose handle is under p, or -1.
  int bendAt(GlMainWidget* w, const QPointF& p) const;

  edge edited;
  Graph* editedGraph = nullptr;
  int draggedBend = -1;
  float dragDepth = 0;
  QPointF grabOffset;  // from the pointer to the dragged bend, in pixels
};

}  // namespace orv
