#pragma once
// The host's navigation on a GlMainWidget, for every camera of its scene:
// - a drag with the left or the middle button pans: the world point under the pointer follows it;
// - a drag with Control held turns the cameras about their centres (0.5 degree per pixel:
//   horizontal moves turn about the screen's vertical axis, vertical moves about its horizontal
//   axis);
// - the wheel zooms about the pointer (one step, factor 1.1, per 120 units of wheel angle);
// - the arrow keys pan by 10% of the widget, + and - zoom about the widget's centre.
// Events it acts on are consumed; others go on. It repaints the widget after each change.

#include <QPoint>

#include "orvel/gui/InteractorComponent.h"

namespace orv {

class GlMainWidget;

class MouseNKeysNavigator : public InteractorComponent {
  Q_OBJECT
 public:
  MouseNKeysNavigator() = default;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void clear() override;

  // Camera moves, usable by other components: a pan by a widget-pixel displacement (the scene
  // moves with the pointer), a turn by pixel amounts, a zoom by wheel steps about a pixel.
  static void pan(GlMainWidget* w, const QPoint& from, const QPoint& to);
  static void turn(GlMainWidget* w, int dx, int dy);
  static void zoom(GlMainWidget* w, int steps, const QPoint& about);

 private:
  enum class Drag { None, Pan, Turn };
  Drag drag = Drag::None;
  Qt::MouseButton dragButton = Qt::NoButton;
  QPoint last;
  int wheelRemainder = 0;
};

}  // namespace orv
