#include "mapprovider/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace mapprovider {

SpatialGrid::SpatialGrid(int cellsPerSide) : side(qMax(1, cellsPerSide)), cells(side * side) {}

int SpatialGrid::cellOf(double v) const {
  if (!(v > 0))  // also NaN
    return 0;
  return qMin(side - 1, int(std::floor(v * side)));
}

void SpatialGrid::insert(int id, const QRectF& box) {
  const int x0 = cellOf(box.left()), x1 = cellOf(box.right());
  const int y0 = cellOf(box.top()), y1 = cellOf(box.bottom());
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      cells[cy * side + cx].append(id);
}

QVector<int> SpatialGrid::query(const QRectF& rect) const {
  QVector<int> found;
  if (rect.right() < 0 || rect.left() > 1 || rect.bottom() < 0 || rect.top() > 1)
    return found;
  const int x0 = cellOf(rect.left()), x1 = cellOf(rect.right());
  const int y0 = cellOf(rect.top()), y1 = cellOf(rect.bottom());
  if (x0 == x1 && y0 == y1)
    return cells[y0 * side + x0];  // ids are inserted in ascending order
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      found += cells[cy * side + cx];
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

} // namespace mapprovider
