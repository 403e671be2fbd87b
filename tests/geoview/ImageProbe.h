#pragma once
// Finding drawn marks in screenshots: the centre of the pixels of one colour near a place.

#include <QGLWidget>
#include <QGraphicsView>
#include <QImage>
#include <QPointF>
#include <QtTest>

#include "orvel/ogl/GlComplexPolygon.h"

namespace imageprobe {

// The centre of the pixels within radius of around for which isColour holds; false when fewer
// than minCount such pixels are there.
template <typename Predicate>
bool blobCentre(const QImage& image, QPointF around, int radius, int minCount, Predicate isColour, QPointF& centre) {
  double sx = 0, sy = 0;
  int count = 0;
  for (int y = int(around.y()) - radius; y <= int(around.y()) + radius; ++y)
    for (int x = int(around.x()) - radius; x <= int(around.x()) + radius; ++x) {
      if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || !isColour(image.pixel(x, y))) continue;
      sx += x + 0.5;
      sy += y + 0.5;
      ++count;
    }
  if (count < minCount) return false;
  centre = QPointF(sx / count, sy / count);
  return true;
}

// What a graphics view with an OpenGL viewport shows: drawn on screen into the viewport and read
// back from it, with every polygon filled. A resized window needs a moment before its new buffer
// can be drawn.
inline QImage grabViewport(QGraphicsView* view) {
  orv::GlComplexPolygon::waitForTessellations();
  QTest::qWait(20);
  view->viewport()->repaint();
  return static_cast<QGLWidget*>(view->viewport())->grabFrameBuffer();
}

}  // namespace imageprobe
