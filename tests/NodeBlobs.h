#pragma once
// The nodes of a picture made with the default node colour: the pixels of that colour, and the
// centres of the groups of them that touch.

#include <QImage>
#include <QPointF>
#include <QVector>
#include <vector>

namespace pictures {

// The nodes' default colour, (255, 95, 95), and its antialiased edge over a map.
inline bool nodeColoured(QRgb p) { return qRed(p) > 200 && qGreen(p) < 150 && qBlue(p) < 150 && qRed(p) - qGreen(p) > 70; }

// Centres of the groups of node-coloured pixels that touch (8-neighbours).
inline QVector<QPointF> nodeBlobs(const QImage& image) {
  QVector<QPointF> centres;
  std::vector<char> seen(size_t(image.width()) * image.height(), 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (seen[size_t(y) * image.width() + x] || !nodeColoured(image.pixel(x, y))) continue;
      QVector<QPoint> todo{QPoint(x, y)};
      seen[size_t(y) * image.width() + x] = 1;
      double sx = 0, sy = 0;
      int count = 0;
      while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        sx += p.x();
        sy += p.y();
        ++count;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            if (!image.rect().contains(q) || seen[size_t(q.y()) * image.width() + q.x()] || !nodeColoured(image.pixel(q)))
              continue;
            seen[size_t(q.y()) * image.width() + q.x()] = 1;
            todo.push_back(q);
          }
      }
      centres.push_back(QPointF(sx / count, sy / count));
    }
  return centres;
}

}  // namespace pictures
