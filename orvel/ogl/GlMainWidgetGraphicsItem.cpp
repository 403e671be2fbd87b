/*
 * Stands in for a GL widget within a graphics scene, carrying redraws one way and input the other.
 * A viewDrawn signal from the widget schedules a repaint, and paint() then draws the widget's
 * GlScene, by direct GL calls or through an image depending on the painter's engine. Input
 * handlers rebuild scene events as widget events and send them at once, so the widget's filters
 * have run before the handler returns. Item and widget are kept at the same size, which lets
 * positions pass between them unconverted. Without a widget, painting and forwarding do nothing.
 */
#include "orvel/ogl/GlMainWidgetGraphicsItem.h"

#include <QCoreApplication>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <new>
#include <stdexcept>

#include "orvel/ogl/GlFunctions.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

namespace {

// A hidden widget's native window keeps the size it was created with unless told, and a late
// notice of that size from the window system would then undo the resize: size both.
void sizeWidget(QWidget* w, int width, int height) {
  w->resize(width, height);
  // windowHandle() is null until the widget has a native window; before that, resizing the widget
  // is enough.
  if (QWindow* window = w->windowHandle()) window->resize(width, height);
}

}  // namespace

GlMainWidgetGraphicsItem::GlMainWidgetGraphicsItem(GlMainWidget* widget, int w, int h)
    : glMainWidget(widget), width(w), height(h) {
  // Key events go only to a focused item, and setFocus() has an effect only on a focusable one.
  setFlag(QGraphicsItem::ItemIsFocusable, true);
  // Moves without a pressed button reach an item only as hover events.
  setAcceptHoverEvents(true);
  setAcceptedMouseButtons(Qt::AllButtons);
  if (glMainWidget) {
    sizeWidget(glMainWidget, w, h);
    // The filter lets eventFilter() see the widget's cursor changes.
    glMainWidget->installEventFilter(this);
    connect(glMainWidget, &GlMainWidget::viewDrawn, this, &GlMainWidgetGraphicsItem::widgetDrawn);
  }
}

GlMainWidgetGraphicsItem::~GlMainWidgetGraphicsItem() {
  // The item does not own the widget: it takes its filter off and leaves the widget alive.
  if (glMainWidget) glMainWidget->removeEventFilter(this);
}

QRectF GlMainWidgetGraphicsItem::boundingRect() const { return QRectF(0, 0, width, height); }

void GlMainWidgetGraphicsItem::resize(int w, int h) {
  if (w == width && h == height) return;
  // Must come before width and height change: the scene still needs the old boundingRect() to
  // repaint and reindex the area being left.
  prepareGeometryChange();
  width = w;
  height = h;
  if (glMainWidget) sizeWidget(glMainWidget, w, h);
  redrawNeeded = true;
  update();
}

void GlMainWidgetGraphicsItem::widgetDrawn() {
  redrawNeeded = true;
  // update() only schedules a paint, so several redraw requests in a row can end in one.
  update();
}

void GlMainWidgetGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!glMainWidget || width <= 0 || height <= 0) return;
  GlScene* scene = glMainWidget->getScene();
  // A painter without an engine takes the image path, which needs no GL viewport under it.
  const QPaintEngine::Type type = painter->paintEngine() ? painter->paintEngine()->type() : QPaintEngine::Raster;
  if (type != QPaintEngine::OpenGL2 && type != QPaintEngine::OpenGL) {
    // The picture may be too large for the memory left: the frame is skipped then.
    try {
      painter->drawImage(QPointF(0, 0), glMainWidget->createPicture(width, height));
    } catch (const std::bad_alloc& e) {
      scene->skipFrame(e);
    } catch (const std::length_error& e) {
      scene->skipFrame(e);
    }
    // Cleared after a skipped frame too.
    redrawNeeded = false;
    return;
  }
  // GL counts rows from the bottom and Qt from the top. On a device 600 pixels high, an item at y
  // 100 and 200 high gets the GL origin 600 - 100 - 200 = 300. Only the origin is handed over; the
  // size drawn is that of the scene's viewport.
  const QRect target = painter->deviceTransform().mapRect(boundingRect()).toAlignedRect();
  const int deviceHeight = painter->device()->height();
  painter->beginNativePainting();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  // The attribute stacks do not hold matrices, so each of the three is pushed on its own stack and
  // popped below in reverse order.
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // A program left bound would take over fixed-function drawing, and a bound buffer would turn
  // client array pointers into offsets within it.
  if (QOpenGLFunctions* f = detail::glf()) {
    f->glUseProgram(0);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    f->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    f->glActiveTexture(GL_TEXTURE0);
    // The painter's generic arrays would stand in for the fixed-function vertex array.
    for (GLuint i = 0; i < 8; ++i) f->glDisableVertexAttribArray(i);
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  // Masks limit glClear() as well: with depth writes off, the scene's depth clear would do
  // nothing.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  scene->setGlViewportOrigin(target.x(), deviceHeight - target.y() - target.height());
  scene->draw();  // gives up by itself a frame that runs out of memory
  // The scene keeps its origin between draws, so a leftover one would shift the next drawing that
  // sets none.
  scene->setGlViewportOrigin(0, 0);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glPopAttrib();
  painter->endNativePainting();
  redrawNeeded = false;
}

void GlMainWidgetGraphicsItem::forwardMouse(QEvent::Type type, QGraphicsSceneMouseEvent* e) {
  if (!glMainWidget) return;
  // The item position serves as both local and window position. The event can live on the stack
  // because sendEvent() returns only once it is handled.
  QMouseEvent me(type, e->pos(), e->pos(), QPointF(e->screenPos()), e->button(), e->buttons(), e->modifiers());
  QCoreApplication::sendEvent(glMainWidget, &me);
}

void GlMainWidgetGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  forwardMouse(QEvent::MouseButtonPress, e);
  e->accept();  // keep the moves and the release coming here
}

void GlMainWidgetGraphicsItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* e) { forwardMouse(QEvent::MouseButtonRelease, e); }

void GlMainWidgetGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent* e) { forwardMouse(QEvent::MouseMove, e); }

void GlMainWidgetGraphicsItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* e) {
  forwardMouse(QEvent::MouseButtonDblClick, e);
}

void GlMainWidgetGraphicsItem::hoverMoveEvent(QGraphicsSceneHoverEvent* e) {
  if (!glMainWidget) return;
  // A hover becomes a move with no button held, as a widget tracking the mouse would get it.
  QMouseEvent me(QEvent::MouseMove, e->pos(), e->pos(), QPointF(e->screenPos()), Qt::NoButton, Qt::NoButton, e->modifiers());
  QCoreApplication::sendEvent(glMainWidget, &me);
}

// The widget is never shown itself: it learns from the item that the pointer left.
void GlMainWidgetGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
  if (!glMainWidget) return;
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(glMainWidget, &leave);
}

void GlMainWidgetGraphicsItem::wheelEvent(QGraphicsSceneWheelEvent* e) {
  if (!glMainWidget) return;
  // The scene event has one delta and an orientation, the widget event a vector: a vertical step
  // of 120 becomes (0, 120).
  const QPoint angle = e->orientation() == Qt::Horizontal ? QPoint(e->delta(), 0) : QPoint(0, e->delta());
  QWheelEvent we(e->pos(), QPointF(e->screenPos()), QPoint(), angle, e->buttons(), e->modifiers(), Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(glMainWidget, &we);
  // Left unaccepted, the wheel would also scroll the graphics view.
  e->accept();
}

void GlMainWidgetGraphicsItem::keyPressEvent(QKeyEvent* e) {
  // The event itself is passed on, not a copy, so whether the widget accepted it stays visible to
  // the graphics scene.
  if (glMainWidget) QCoreApplication::sendEvent(glMainWidget, e);
}

void GlMainWidgetGraphicsItem::keyReleaseEvent(QKeyEvent* e) {
  if (glMainWidget) QCoreApplication::sendEvent(glMainWidget, e);
}

bool GlMainWidgetGraphicsItem::eventFilter(QObject* watched, QEvent* e) {
  if (watched == glMainWidget && e->type() == QEvent::CursorChange) setCursor(glMainWidget->cursor());
  // False lets each event go on to the widget, including those this item forwards.
  return false;
}

}  // namespace orv
