#pragma once

#include "mapprovider/MapType.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace mapprovider {

class TileVectors;

namespace detail {

class PlaceLabels;

// Draws one tile: the work of TileRenderer for one (type, z, x, y), without caching.
class TilePainter {
public:
  // labels: the place names to draw, or null for none.
  TilePainter(const TileVectors& vectors, const PlaceLabels* labels, int z, int x, int y);

  QImage paint(MapType type);

private:
  // World coordinates (unit square) to tile pixels.
  QPointF toPixel(const QPointF& world) const;
  // The land of the tile as one even-odd path in tile pixels.
  QPainterPath landPath() const;
  // The coastline edges, or the borders, near the tile as a path of separate segments.
  QPainterPath coastPath() const;
  QPainterPath borderPath() const;
  // The colours of one of the embedded colour fields at every tile pixel.
  QImage fieldImage(int field) const;

  void paintRoadmap(QPainter& p);
  void paintSatellite(QPainter& p, bool hybrid);
  void paintTerrain(QPainter& p);
  void paintBorders(QPainter& p, const QColor& colour, double width);
  void paintLabels(QPainter& p, bool onImagery);

  const TileVectors& vectors;
  const PlaceLabels* labels;
  int zoom;
  double scale;     // tile pixels per world unit: 256 * 2^z
  QRectF world;     // the tile in world coordinates
  QRectF near;      // the tile and a margin around it, in world coordinates
};

} // namespace detail
} // namespace mapprovider
