#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

namespace mapprovider {

class Gazetteer;

namespace detail {

// The place names drawn on tiles: at each zoom the places above a population threshold, each
// with a dot and its name to the right, and no name over a more populous place's name. Which
// names are shown depends only on the zoom and the places around them, never on the tile, so
// a name cut by a tile's edge goes on in the next tile.
class PlaceLabels {
public:
  explicit PlaceLabels(const Gazetteer& gazetteer);

  // Draws the names that touch the tile whose top-left corner is `origin` (world coordinates)
  // at `scale` tile pixels per world unit. onImagery: light text on a dark halo.
  void paint(QPainter& painter, int zoom, const QPointF& origin, double scale, bool onImagery) const;

private:
  struct Place {
    QPointF world;
    QString name;
    quint32 population;
    float width;  // of the name, in pixels at its font size
  };
  // The places of `limit` most populous within a world rectangle, most populous first.
  void collect(const QRectF& rect, int limit, QVector<int>& out) const;
  QRectF box(int place, double scale) const;

  QVector<Place> places;  // most populous first
  QVector<QVector<int>> cells;
};

} // namespace detail
} // namespace mapprovider
