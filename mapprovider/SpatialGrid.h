#pragma once

#include <QRectF>
#include <QVector>

namespace mapprovider {

// A uniform grid over the unit square of world coordinates that finds the items (ids with a
// bounding box) near a rectangle. An item is listed in every cell its box touches; a query
// gives each item at most once, in ascending id order, and may give items whose box misses
// the rectangle (the caller tests the box when that matters).
class SpatialGrid {
public:
  explicit SpatialGrid(int cellsPerSide = 64);

  void insert(int id, const QRectF& box);
  // Ids of the items in the cells `rect` touches, ascending.
  QVector<int> query(const QRectF& rect) const;

private:
  int cellOf(double v) const;

  int side;
  QVector<QVector<int>> cells;
};

} // namespace mapprovider
