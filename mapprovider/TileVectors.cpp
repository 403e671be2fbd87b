/*
 * Decodes a compressed binary file into levels of detail, each holding one array of points that
 * rings and borders share through index ranges. Reading goes level by level, land rings first and
 * borders second; each line is cut into boxed chunks and entered in a spatial grid as soon as its
 * points are in. A failure anywhere drops the levels already read, so the result is either
 * complete or empty.
 */
#include "mapprovider/TileVectors.h"

#include "mapprovider/ByteReader.h"

#include <QFile>
#include <cmath>

namespace mapprovider {

namespace {

const char* const resourcePath = ":/mapprovider/resources/tiles.bin";
const int chunkSize = 32;
// The latitude limit of the land polygons (the Antarctic coast is closed along it).
const double landLatitudeLimit = 85.05;

double mercatorY(double latitude) {
  // The equator gives 0.5 and northern latitudes give less. The poles have no finite value, so
  // latitudes must stay inside ±90.
  const double s = std::sin(latitude * M_PI / 180.0);
  return 0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI);
}

QRectF boxOf(const QVector<QPointF>& points, int first, int last) {
  double x0 = points[first].x(), x1 = x0, y0 = points[first].y(), y1 = y0;
  for (int i = first + 1; i <= last; ++i) {
    x0 = qMin(x0, points[i].x());
    x1 = qMax(x1, points[i].x());
    y0 = qMin(y0, points[i].y());
    y1 = qMax(y1, points[i].y());
  }
  return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Splits points [first, first + count) into chunks and returns the line.
TileVectors::Line chunked(TileVectors::Level& level, int first, int count) {
  TileVectors::Line line;
  line.firstChunk = level.chunks.size();
  // Neighbouring chunks share a point, so no edge is lost between them: 70 points from index 0
  // give the chunks 0-32, 32-64 and 64-69. The bound stops one short of the last point, which
  // starts no edge.
  for (int start = first; start < first + count - 1; start += chunkSize) {
    TileVectors::Chunk c;
    c.first = start;
    c.last = qMin(start + chunkSize, first + count - 1);
    c.box = boxOf(level.points, c.first, c.last);
    level.chunks.append(c);
  }
  line.chunkCount = level.chunks.size() - line.firstChunk;
  line.box = boxOf(level.points, first, first + count - 1);
  return line;
}

} // namespace

TileVectors::TileVectors(const QByteArray& file) {
  const QByteArray payload = qUncompress(file);
  if (payload.isEmpty() || !read(payload))
    levels.clear();
}

const TileVectors& TileVectors::shared() {
  static const TileVectors instance = [] {
    QFile file(QString::fromLatin1(resourcePath));
    return file.open(QIODevice::ReadOnly) ? TileVectors(file.readAll()) : TileVectors();
  }();
  return instance;
}

const TileVectors::Level* TileVectors::levelFor(int zoom) const {
  const Level* found = nullptr;
  // The last match wins, so this relies on the levels being in ascending order of minZoom: with 0,
  // 3 and 6, zoom 5 gets the level of 3.
  for (const Level& level : levels)
    if (level.minZoom <= zoom)
      found = &level;
  return found;
}

bool TileVectors::read(const QByteArray& payload) {
  detail::ByteReader in(payload);
  if (!in.expect("GVTV") || in.u8() != 1)
    return false;
  const quint64 levelCount = in.varint();
  if (levelCount > 16)
    return false;
  for (quint64 l = 0; l < levelCount; ++l) {
    Level level;
    level.minZoom = in.u8();
    const int bits = in.u8();
    if (bits < 8 || bits > 30 || in.failed())
      return false;
    const double scale = std::ldexp(1.0, bits);
    // Points are stored as differences from the point before. The running position carries over
    // from line to line and from rings to borders, and starts again at zero only with a new level.
    qint64 x = 0, y = 0;
    // Quantised coordinates of the lines the land's cut edges run along.
    const qint64 north = std::llround(mercatorY(landLatitudeLimit) * scale);
    const qint64 south = std::llround(mercatorY(-landLatitudeLimit) * scale);
    const qint64 quarter = std::llround(scale / 4);
    auto isCut = [&](qint64 ax, qint64 ay, qint64 bx, qint64 by) {
      if (ax == bx && (ax == 0 || ax == qint64(scale)))
        return true;
      if (ay == by && (ay == north || ay == south))
        return true;
      // the meridians -90, 0 and 90 that polygons wider than half the world are cut along
      return ax == bx && (ax == quarter || ax == 2 * quarter || ax == 3 * quarter);
    };
    for (int part = 0; part < 2; ++part) {
      const quint64 lineCount = in.varint();
      if (in.failed() || lineCount > quint64(payload.size()))
        return false;
      for (quint64 i = 0; i < lineCount; ++i) {
        const quint64 n = in.varint();
        if (in.failed() || n < 2 || n > quint64(payload.size()))
          return false;
        const int first = level.points.size();
        qint64 px = 0, py = 0;
        for (quint64 k = 0; k < n; ++k) {
          x += in.svarint();
          y += in.svarint();
          level.points.append(QPointF(x / scale, y / scale));
          if (part == 0) {
            // An edge is known only once its end point is read, so this entry belongs to point k -
            // 1. The false added after the ring fills the last point's place and keeps coastEdge
            // parallel to points.
            if (k > 0)
              level.coastEdge.append(!isCut(px, py, x, y));
            px = x;
            py = y;
          }
        }
        if (part == 0)
          level.coastEdge.append(false);  // past the ring's last point
        else
          level.coastEdge.resize(level.points.size());
        const Line line = chunked(level, first, int(n));
        if (part == 0) {
          // Rings are indexed whole, by ring number, whereas borders are indexed by chunk number,
          // so that a long border yields only the pieces near a rectangle.
          level.ringIndex.insert(level.rings.size(), line.box);
          level.rings.append(line);
        } else {
          for (int c = line.firstChunk; c < line.firstChunk + line.chunkCount; ++c)
            level.borderIndex.insert(c, level.chunks[c].box);
          level.borders.append(line);
        }
      }
    }
    if (in.failed())
      return false;
    levels.append(level);
  }
  return true;
}

} // namespace mapprovider
