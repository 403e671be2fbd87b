#pragma once
// Shows a GlMainWidget's scene inside a QGraphicsScene.
//
// In a graphics view whose viewport is an OpenGL widget, the scene is drawn by native painting
// straight into the viewport, over the items below (the scene's background is cleared only when
// its clearing switch is on); elsewhere the scene is drawn offscreen and painted as an image.
// Mouse, wheel and key events reaching the item are sent to the GlMainWidget in its own
// coordinates, so that event filters installed on the widget (interactors) see them; the
// widget's cursor is shown over the item.

#include <QEvent>
#include <QGraphicsObject>

namespace orv {

class GlMainWidget;

class GlMainWidgetGraphicsItem : public QGraphicsObject {
  Q_OBJECT
 public:
  // The item sizes the widget to width by height pixels.
  GlMainWidgetGraphicsItem(GlMainWidget* widget, int width, int height);
  ~GlMainWidgetGraphicsItem() override;

  GlMainWidget* getGlMainWidget() const { return glMainWidget; }
  QRectF boundingRect() const override;
  // Resizes the item and the widget (and so the scene's viewport).
  void resize(int width, int height);
  // Marks the scene as changed, so that the next paint draws it again.
  void setRedrawNeeded(bool needed) { redrawNeeded = needed; }
  bool isRedrawNeeded() const { return redrawNeeded; }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* e) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* e) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* e) override;
  void wheelEvent(QGraphicsSceneWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private slots:
  void widgetDrawn();

 private:
  void forwardMouse(QEvent::Type type, QGraphicsSceneMouseEvent* e);

  GlMainWidget* glMainWidget;
  int width, height;
  bool redrawNeeded = true;
};

}  // namespace orv
