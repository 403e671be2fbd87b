#pragma once

#include "mapprovider/SpatialGrid.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QVector>

namespace mapprovider {

// The vectors the tiles are drawn from, read from the embedded tile vector file: for each of a
// few resolutions, the land rings (filled together with the even-odd rule; their edges are the
// coastlines, apart from the edges along which the polygons were cut: ±180°, the latitude
// limit, and the meridians -90°, 0° and 90°) and the borders between countries.
// Coordinates are Web Mercator world coordinates in the unit square: x from longitude -180
// (0) to 180 (1), y from the north edge of the square world (0) to the south edge (1).
//
// Lines are kept in chunks of a few dozen points, each with its bounding box, and a spatial
// grid lists the rings and chunks near any rectangle, so that a tile reads only what it
// covers. Read-only after construction, so shared between threads.
class TileVectors {
public:
  // A run of points of a ring or line, with the box of its points.
  struct Chunk {
    int first = 0;  // index of its first point; the chunk ends where the next one starts
    int last = 0;   // index of its last point (the next chunk's first)
    QRectF box;
  };
  // A land ring or a border line: its chunks, in order.
  struct Line {
    int firstChunk = 0;
    int chunkCount = 0;
    QRectF box;
  };
  struct Level {
    int minZoom = 0;
    QVector<QPointF> points;
    QVector<bool> coastEdge;  // per point of the land rings: the edge to the next point is coast
    QVector<Chunk> chunks;
    QVector<Line> rings;
    QVector<Line> borders;
    SpatialGrid ringIndex{32};
    SpatialGrid borderIndex{64};  // of border chunks
  };

  // Empty: every tile is water.
  TileVectors() = default;
  // Reads a tile vector file; an unreadable or malformed file gives no levels.
  explicit TileVectors(const QByteArray& file);
  // The embedded vectors, read on first use.
  static const TileVectors& shared();

  bool isEmpty() const { return levels.isEmpty(); }
  // The level that serves a zoom, or null when there is none.
  const Level* levelFor(int zoom) const;

private:
  bool read(const QByteArray& payload);

  QVector<Level> levels;
};

} // namespace mapprovider
