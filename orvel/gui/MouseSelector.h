#pragma once
// Selection on a GlMainWidget, into the selection property its graph is drawn with
// ("viewSelection" unless the view chose another):
// - a left click selects the node or edge under the pointer, alone; on nothing it clears the
//   selection;
// - a left drag draws a rectangle; at the release every node whose centre lies inside is
//   selected, with every edge whose ends and bends all lie inside, the rest is unselected;
// - with Shift, a click or a rectangle adds to the selection instead (a Shift-click on a selected
//   element unselects it).
// Each selection change is one undo step. The component consumes the left-button events it acts on.

#include <QPoint>

#include "orvel/gui/InteractorComponent.h"

namespace orv {

class GlMainWidget;

class MouseSelector : public InteractorComponent {
  Q_OBJECT
 public:
  MouseSelector() = default;
  ~MouseSelector() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void clear() override;

  // The key of the rubber band overlay.
  static const char* overlayKey;

 private:
  void clickAt(GlMainWidget* w, const QPoint& p, bool add);
  void selectRectangle(GlMainWidget* w, const QRect& r, bool add);

  bool pressed = false;
  bool dragging = false;
  QPoint start, current;
};

}  // namespace orv
