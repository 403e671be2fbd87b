#include "geoview/geolocation/ProgressWidgetGraphicsProxy.h"

#include <QPainter>
#include <QPainterPath>

#include "geoview/geolocation/ProgressWidget.h"

namespace {
constexpr qreal ring = 10;
}  // namespace

ProgressWidgetGraphicsProxy::ProgressWidgetGraphicsProxy()
    : QGraphicsProxyWidget(nullptr, Qt::WindowFlags()), progressWidget(new ProgressWidget(nullptr)), frameColor(Qt::green) {
  setWidget(progressWidget);
  // A window has a frame to paint; with zero margins the frame is drawn outside the panel.
  setWindowFlags(Qt::Window);
  setWindowFrameMargins(0, 0, 0, 0);
  setOpacity(0.8);
}

void ProgressWidgetGraphicsProxy::setComment(const QString& comment) { progressWidget->setComment(comment); }

void ProgressWidgetGraphicsProxy::setProgress(int value, int maximum) { progressWidget->setProgress(value, maximum); }

bool ProgressWidgetGraphicsProxy::cancelRequested() const { return progressWidget->cancelRequested(); }

void ProgressWidgetGraphicsProxy::paintWindowFrame(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF r = windowFrameRect();
  const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
  // The panel's rectangle, then a contour 10 units outside it with rounded corners; filled with
  // the odd-even rule, only the ring between them is painted.
  QPainterPath path;
  path.addRect(x, y, w, h);
  path.moveTo(x, y - ring);
  path.quadTo(x - ring, y - ring, x - ring, y);
  path.lineTo(x - ring, y + h);
  path.quadTo(x - ring, y + h + ring, x, y + h + ring);
  path.lineTo(x + w, y + h + ring);
  path.quadTo(x + w + ring, y + h + ring, x + w + ring, y + h);
  path.lineTo(x + w + ring, y);
  path.quadTo(x + w + ring, y - ring, x + w, y - ring);
  path.lineTo(x, y - ring);
  painter->setPen(QColor(Qt::black));
  painter->setBrush(QBrush(frameColor, Qt::SolidPattern));
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->drawPath(path);
  painter->setRenderHint(QPainter::Antialiasing, false);
}
