/*
 * Chooses and draws the place names of a tile. The constructor projects the gazetteer's records to
 * world coordinates from 0 to 1, estimates name widths and files the places in a grid. paint()
 * cuts the list at the zoom's population threshold, collects the places whose names may reach the
 * tile, and drops each one whose box meets that of a place earlier in the list. A place's index is
 * also its rank, so the records must come most populous first; nothing here sorts them by
 * population.
 */
#include "mapprovider/PlaceLabels.h"

#include "mapprovider/Gazetteer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace mapprovider {
namespace detail {

namespace {

const int gridSide = 512;
const double maxLabelWidth = 200;  // pixels; longer names are not drawn

// The smallest population named at a zoom; 0 names nothing.
quint32 minPopulation(int zoom) {
  // Indexed by zoom: zoom 5 names places from 500000 people. From zoom 11 on the threshold is 1,
  // so a place with population 0 is never named.
  static const quint32 table[] = {0, 0, 5000000, 2000000, 1000000, 500000, 200000, 80000,
                                  40000, 15000, 5000};
  return zoom < int(sizeof table / sizeof *table) ? table[zoom] : 1;
}

// These steps, and the bold one in labelFont, must match the sizes in the constructor, or names
// are measured in another font than they are drawn in.
int fontPixels(quint32 population) {
  return population >= 1000000 ? 12 : population >= 100000 ? 11 : 10;
}

QFont labelFont(quint32 population) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(fontPixels(population));
  font.setBold(population >= 1000000);
  return font;
}

// 0 is the northern edge, 0.5 the equator and 1 the southern edge. The latitude is clamped because
// the logarithm has no finite value at the poles.
double mercatorY(double latitude) {
  const double s = std::sin(qBound(-85.0511287798066, latitude, 85.0511287798066) * M_PI / 180.0);
  return 0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI);
}

// 0.5 gives cell 256. Values outside the world fall into the first or last cell, so a rectangle
// reaching over the edge stays within the grid.
int cellOf(double v) {
  return v > 0 ? qMin(gridSide - 1, int(v * gridSide)) : 0;
}

} // namespace

PlaceLabels::PlaceLabels(const Gazetteer& gazetteer) : cells(gridSide * gridSide) {
  const QVector<Gazetteer::Record>& records = gazetteer.records();
  places.reserve(records.size());
  // Name widths from the advances of their characters, looked up once per character: a close
  // enough measure for keeping names apart, and far quicker than measuring every name.
  const quint32 sizes[3] = {1, 100000, 1000000};
  QFontMetricsF metrics[3] = {QFontMetricsF(labelFont(sizes[0])), QFontMetricsF(labelFont(sizes[1])),
                              QFontMetricsF(labelFont(sizes[2]))};
  QHash<QChar, float> advances[3];
  for (const Gazetteer::Record& r : records) {
    const int f = r.population >= sizes[2] ? 2 : r.population >= sizes[1] ? 1 : 0;
    float width = 0;
    for (QChar c : r.name) {
      auto it = advances[f].constFind(c);
      if (it == advances[f].constEnd())
        it = advances[f].insert(c, float(metrics[f].horizontalAdvance(c)));
      width += *it;
    }
    Place p{QPointF((r.longitude + 180.0) / 360.0, mercatorY(r.latitude)), r.name, r.population, width};
    // Longer names are left out altogether, since the search margins in paint() count on no name
    // being wider.
    if (p.width > maxLabelWidth)
      continue;
    // places.size() is the index the place gets on the next line, so the cell must be filled
    // before the append.
    cells[cellOf(p.world.y()) * gridSide + cellOf(p.world.x())].append(places.size());
    places.append(p);
  }
}

// Indices are ranks, so `limit` is an exclusive bound: passing a place's own index yields only the
// places ranked before it.
void PlaceLabels::collect(const QRectF& rect, int limit, QVector<int>& out) const {
  out.clear();
  const int x0 = cellOf(rect.left()), x1 = cellOf(rect.right());
  const int y0 = cellOf(rect.top()), y1 = cellOf(rect.bottom());
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      for (int id : cells[cy * gridSide + cx]) {
        if (id >= limit)
          break;  // cells list places most populous first
        if (rect.contains(places[id].world))
          out.append(id);
      }
  // The cells were visited row by row; sorting the indices brings back the order by population.
  std::sort(out.begin(), out.end());
}

// In pixels from the world's corner. At (100, 100), a 12-pixel name 50 wide gives x from 96 to 158
// and y from 91 to 109, dot included.
QRectF PlaceLabels::box(int place, double scale) const {
  const Place& p = places[place];
  const double x = p.world.x() * scale, y = p.world.y() * scale;
  const double half = fontPixels(p.population) * 0.75;
  return QRectF(QPointF(x - 4, y - half), QPointF(x + 6 + p.width + 2, y + half));
}

void PlaceLabels::paint(QPainter& painter, int zoom, const QPointF& origin, double scale, bool onImagery) const {
  const quint32 min = minPopulation(zoom);
  if (min == 0 || places.isEmpty())
    return;
  // Finds the first place below the threshold: for 500000 and populations 9000000, 700000, 500000
  // and 80000 the limit is 3.
  const int limit = int(std::upper_bound(places.begin(), places.end(), min,
                                         [](quint32 v, const Place& p) { return v > p.population; }) -
                        places.begin());
  // Places whose name may touch the tile: the name runs to the right of the place.
  const double tile = 256.0 / scale;
  const QRectF reach(QPointF(origin.x() - (maxLabelWidth + 12) / scale, origin.y() - 16 / scale),
                     QPointF(origin.x() + tile + 6 / scale, origin.y() + tile + 16 / scale));
  QVector<int> candidates, rivals;
  collect(reach, limit, candidates);
  if (candidates.isEmpty())
    return;

  const QColor text = onImagery ? QColor(255, 255, 255) : QColor(50, 50, 60);
  const QColor halo = onImagery ? QColor(0, 0, 0, 170) : QColor(255, 255, 255, 220);
  const QColor dot = onImagery ? QColor(255, 255, 255) : QColor(70, 70, 80);
  painter.save();
  // From here on, drawing uses the same world pixels as box().
  painter.translate(-origin.x() * scale, -origin.y() * scale);
  for (int id : candidates) {
    const QRectF mine = box(id, scale);
    // A more populous place whose name would overlap this one's keeps its name.
    const QRectF around(QPointF((mine.left() - maxLabelWidth - 12) / scale, (mine.top() - 20) / scale),
                        QPointF((mine.right() + 6) / scale, (mine.bottom() + 20) / scale));
    // A rival counts even if it is hidden itself, so the decision needs only the places close by
    // and comes out the same in each tile the name touches.
    collect(around, id, rivals);
    bool hidden = false;
    for (int other : rivals)
      if (box(other, scale).intersects(mine)) {
        hidden = true;
        break;
      }
    if (hidden)
      continue;
    const Place& p = places[id];
    const QPointF at(p.world.x() * scale, p.world.y() * scale);
    painter.setPen(QPen(halo, 1.2));
    painter.setBrush(dot);
    painter.drawEllipse(at, 2.5, 2.5);
    QPainterPath name;
    // The point is the start of the baseline, set 0.36 of the font size below the place to centre
    // the name on its dot.
    name.addText(QPointF(at.x() + 6, at.y() + fontPixels(p.population) * 0.36), labelFont(p.population), p.name);
    // The halo goes first, so the fill covers its inner half.
    painter.strokePath(name, QPen(halo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(name, text);
  }
  painter.restore();
}

} // namespace detail
} // namespace mapprovider
