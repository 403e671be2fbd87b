#include "mapprovider/TilePainter.h"

#include "mapprovider/PlaceLabels.h"
#include "mapprovider/TileVectors.h"

#include <QFile>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

namespace mapprovider {
namespace detail {

namespace {

const int tileSize = 256;
// Pixels of margin around the tile that geometry is clipped to, so that clipping edges and
// line ends stay out of sight.
const double margin = 8;

// The colour fields, stacked: the globe's land colours, its sea colours and the terrain
// map's land colours, each equirectangular from longitude -180 and latitude 90.
enum Field { GlobeLand = 0, GlobeSea = 1, TerrainLand = 2, fieldCount = 3 };
const QImage& colourFields() {
  static const QImage fields = [] {
    QImage image(QStringLiteral(":/mapprovider/resources/satellite.jpg"));
    if (image.isNull() || image.height() % fieldCount != 0) {
      const QRgb plain[fieldCount] = {qRgb(96, 112, 64), qRgb(16, 32, 80), qRgb(214, 220, 180)};
      image = QImage(8, 4 * fieldCount, QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 8; ++x)
          image.setPixel(x, y, plain[y / 4]);
    }
    return image.convertToFormat(QImage::Format_RGB32);
  }();
  return fields;
}

QRgb mixed(QRgb a, QRgb b, double t) {
  auto m = [t](int p, int q) { return int(p + (q - p) * t + 0.5); };
  return qRgb(m(qRed(a), qRed(b)), m(qGreen(a), qGreen(b)), m(qBlue(a), qBlue(b)));
}

bool outsideOneSide(const QRectF& box, const QRectF& r) {
  return box.right() < r.left() || box.left() > r.right() || box.bottom() < r.top() || box.top() > r.bottom();
}

bool overlaps(const QRectF& box, const QRectF& r) { return !outsideOneSide(box, r); }

// Sutherland-Hodgman clipping of a closed polygon to a rectangle. The result may run along the
// rectangle's edges, which adds no area to an even-odd fill.
QPolygonF clipped(const QPolygonF& polygon, const QRectF& r) {
  QPolygonF in = polygon, out;
  for (int side = 0; side < 4 && !in.isEmpty(); ++side) {
    out.clear();
    auto inside = [&](const QPointF& p) {
      switch (side) {
      case 0: return p.x() >= r.left();
      case 1: return p.x() <= r.right();
      case 2: return p.y() >= r.top();
      default: return p.y() <= r.bottom();
      }
    };
    auto cross = [&](const QPointF& a, const QPointF& b) {
      if (side < 2) {
        const double x = side == 0 ? r.left() : r.right();
        return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
      }
      const double y = side == 2 ? r.top() : r.bottom();
      return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
    };
    for (int i = 0; i < in.size(); ++i) {
      const QPointF& a = in[(i + in.size() - 1) % in.size()];
      const QPointF& b = in[i];
      const bool ia = inside(a), ib = inside(b);
      if (ib) {
        if (!ia)
          out << cross(a, b);
        out << b;
      } else if (ia) {
        out << cross(a, b);
      }
    }
    in.swap(out);
  }
  return in;
}

// Liang-Barsky: the part of segment a-b inside r; false when there is none.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0)
        return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = qMax(t0, t);
    else
      t1 = qMin(t1, t);
    if (t0 > t1)
      return false;
  }
  const QPointF start = a;
  a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
  b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
  return true;
}

// Adds segments to a path, joining those that continue one another into one polyline.
class SegmentPath {
public:
  explicit SegmentPath(const QRectF& area) : clip(area) {}
  void add(QPointF a, QPointF b) {
    const QPointF target = b;
    if (!(clip.contains(a) && clip.contains(b)) && !clipSegment(a, b, clip)) {
      open = false;
      return;
    }
    if (!open || a != end)
      path.moveTo(a);
    path.lineTo(b);
    end = b;
    open = b == target;  // a clipped end is no joint for the next segment
  }
  void breakLine() { open = false; }
  QPainterPath path;

private:
  QRectF clip;
  QPointF end;
  bool open = false;
};

} // namespace

TilePainter::TilePainter(const TileVectors& tileVectors, const PlaceLabels* placeLabels, int z, int x, int y)
    : vectors(tileVectors), labels(placeLabels), zoom(z), scale(std::ldexp(double(tileSize), z)) {
  const double size = 1.0 / std::ldexp(1.0, z);
  world = QRectF(x * size, y * size, size, size);
  const double m = margin / scale;
  near = world.adjusted(-m, -m, m, m);
}

QPointF TilePainter::toPixel(const QPointF& w) const {
  return QPointF((w.x() - world.left()) * scale, (w.y() - world.top()) * scale);
}

QPainterPath TilePainter::landPath() const {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  const TileVectors::Level* level = vectors.levelFor(zoom);
  if (!level)
    return path;
  const QRectF pixels(-margin, -margin, tileSize + 2 * margin, tileSize + 2 * margin);
  for (int r : level->ringIndex.query(near)) {
    const TileVectors::Line& ring = level->rings[r];
    if (!overlaps(ring.box, near))
      continue;
    // A run of the ring that lies wholly beside the tile, on one side of it, can be replaced
    // by the straight line between its ends: that line stays on the same side, so no point of
    // the tile changes between inside and outside.
    QPolygonF polygon;
    polygon << toPixel(level->points[level->chunks[ring.firstChunk].first]);
    for (int c = ring.firstChunk; c < ring.firstChunk + ring.chunkCount; ++c) {
      const TileVectors::Chunk& chunk = level->chunks[c];
      if (outsideOneSide(chunk.box, near)) {
        polygon << toPixel(level->points[chunk.last]);
        continue;
      }
      for (int i = chunk.first + 1; i <= chunk.last; ++i)
        polygon << toPixel(level->points[i]);
    }
    const QPolygonF piece = clipped(polygon, pixels);
    if (piece.size() >= 3)
      path.addPolygon(piece);
  }
  return path;
}

QPainterPath TilePainter::coastPath() const {
  const QRectF pixels(-margin, -margin, tileSize + 2 * margin, tileSize + 2 * margin);
  SegmentPath out(pixels);
  const TileVectors::Level* level = vectors.levelFor(zoom);
  if (!level)
    return out.path;
  for (int r : level->ringIndex.query(near)) {
    const TileVectors::Line& ring = level->rings[r];
    if (!overlaps(ring.box, near))
      continue;
    for (int c = ring.firstChunk; c < ring.firstChunk + ring.chunkCount; ++c) {
      const TileVectors::Chunk& chunk = level->chunks[c];
      if (!overlaps(chunk.box, near)) {
        out.breakLine();
        continue;
      }
      for (int i = chunk.first; i < chunk.last; ++i) {
        if (level->coastEdge[i])
          out.add(toPixel(level->points[i]), toPixel(level->points[i + 1]));
        else
          out.breakLine();
      }
    }
    out.breakLine();
  }
  return out.path;
}

QPainterPath TilePainter::borderPath() const {
  const QRectF pixels(-margin, -margin, tileSize + 2 * margin, tileSize + 2 * margin);
  SegmentPath out(pixels);
  const TileVectors::Level* level = vectors.levelFor(zoom);
  if (!level)
    return out.path;
  int previous = -2;
  for (int c : level->borderIndex.query(near)) {
    const TileVectors::Chunk& chunk = level->chunks[c];
    if (c != previous + 1)
      out.breakLine();
    previous = c;
    if (!overlaps(chunk.box, near)) {
      out.breakLine();
      continue;
    }
    for (int i = chunk.first; i < chunk.last; ++i)
      out.add(toPixel(level->points[i]), toPixel(level->points[i + 1]));
  }
  return out.path;
}

QImage TilePainter::fieldImage(int field) const {
  const QImage& fields = colourFields();
  const int w = fields.width(), h = fields.height() / fieldCount;
  QImage image(tileSize, tileSize, QImage::Format_RGB32);
  // The field pixel (as a fraction) under each column and row of the tile.
  double us[tileSize];
  for (int i = 0; i < tileSize; ++i) {
    const double lon = (world.left() + (i + 0.5) / scale) * 360.0 - 180.0;
    double u = std::fmod((lon + 180.0) / 360.0 * w - 0.5, double(w));
    us[i] = u < 0 ? u + w : u;
  }
  for (int j = 0; j < tileSize; ++j) {
    const double wy = world.top() + (j + 0.5) / scale;
    const double lat = std::atan(std::sinh(M_PI * (1 - 2 * wy))) * 180.0 / M_PI;
    const double v = qBound(0.0, (90.0 - lat) / 180.0 * h - 0.5, double(h - 1));
    const int v0 = int(v), v1 = qMin(v0 + 1, h - 1);
    const double fv = v - v0;
    const QRgb* row0 = reinterpret_cast<const QRgb*>(fields.constScanLine(v0 + field * h));
    const QRgb* row1 = reinterpret_cast<const QRgb*>(fields.constScanLine(v1 + field * h));
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(j));
    for (int i = 0; i < tileSize; ++i) {
      const int u0 = qMin(int(us[i]), w - 1), u1 = (u0 + 1) % w;
      const double fu = us[i] - u0;
      out[i] = mixed(mixed(row0[u0], row0[u1], fu), mixed(row1[u0], row1[u1], fu), fv);
    }
  }
  return image;
}

void TilePainter::paintBorders(QPainter& p, const QColor& colour, double width) {
  const QPainterPath borders = borderPath();
  if (borders.isEmpty())
    return;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(borders);
}

void TilePainter::paintLabels(QPainter& p, bool onImagery) {
  if (labels)
    labels->paint(p, zoom, world.topLeft(), scale, onImagery);
}

void TilePainter::paintRoadmap(QPainter& p) {
  p.fillRect(QRect(0, 0, tileSize, tileSize), QColor(170, 211, 223));
  const QPainterPath land = landPath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(242, 239, 233));
  p.drawPath(land);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(140, 184, 204), zoom < 4 ? 0.6 : 0.9));
  p.drawPath(coastPath());
  paintBorders(p, QColor(156, 136, 176), zoom < 3 ? 0.6 : zoom < 6 ? 0.9 : 1.3);
  paintLabels(p, false);
}

void TilePainter::paintSatellite(QPainter& p, bool hybrid) {
  p.drawImage(0, 0, fieldImage(GlobeSea));
  const QPainterPath land = landPath();
  p.setPen(Qt::NoPen);
  p.setBrush(QBrush(fieldImage(GlobeLand)));
  p.drawPath(land);
  if (!hybrid)
    return;
  paintBorders(p, QColor(255, 255, 235, 190), zoom < 3 ? 0.6 : zoom < 6 ? 0.9 : 1.3);
  paintLabels(p, true);
}

void TilePainter::paintTerrain(QPainter& p) {
  p.fillRect(QRect(0, 0, tileSize, tileSize), QColor(166, 205, 227));
  const QPainterPath land = landPath();
  p.setPen(Qt::NoPen);
  p.setBrush(QBrush(fieldImage(TerrainLand)));
  p.drawPath(land);
  p.setPen(QPen(QColor(120, 150, 170), 0.7));
  p.setBrush(Qt::NoBrush);
  p.drawPath(coastPath());
  paintBorders(p, QColor(128, 118, 128, 170), zoom < 3 ? 0.5 : zoom < 6 ? 0.8 : 1.1);
  paintLabels(p, false);
}

QImage TilePainter::paint(MapType type) {
  QImage image(tileSize, tileSize, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  switch (type) {
  case MapType::RoadMap: paintRoadmap(p); break;
  case MapType::Satellite: paintSatellite(p, false); break;
  case MapType::Hybrid: paintSatellite(p, true); break;
  case MapType::Terrain: paintTerrain(p); break;
  }
  p.end();
  return image;
}

} // namespace detail
} // namespace mapprovider
