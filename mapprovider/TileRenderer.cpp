/*
 * Serves tiles through two caches under one mutex, images and PNG bytes, and leaves the drawing to
 * a painter made anew for each tile. A PNG request that misses its own cache goes through the
 * image path and so can fill both. Coordinates are checked before a key is made, and the mutex is
 * free while a tile is drawn.
 */
#include "mapprovider/TileRenderer.h"

#include "mapprovider/Gazetteer.h"
#include "mapprovider/PlaceLabels.h"
#include "mapprovider/TilePainter.h"
#include "mapprovider/TileVectors.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMutexLocker>

namespace mapprovider {

TileRenderer::TileRenderer(const TileVectors* tileVectors, const Gazetteer* gazetteer)
    : vectors(tileVectors), places(gazetteer), images(256), pngs(1024) {}

TileRenderer::~TileRenderer() = default;

TileRenderer& TileRenderer::shared() {
  static TileRenderer renderer;
  return renderer;
}

bool TileRenderer::isValidTile(int z, int x, int y) {
  if (z < 0 || z > 20)
    return false;
  const int n = 1 << z;
  return x >= 0 && x < n && y >= 0 && y < n;
}

quint64 TileRenderer::key(MapType type, int z, int x, int y) {
  // The fields do not overlap: x and y stay below 2^20 and fit their 21 bits, and z, at most 20,
  // fits the 8 bits from 42. Tile (1, 1, 0) sets bit 42 for z and bit 21 for x.
  return (quint64(type) << 50) | (quint64(z) << 42) | (quint64(x) << 21) | quint64(y);
}

const detail::PlaceLabels* TileRenderer::labels() const {
  std::call_once(labelsMade, [this] {
    placeLabels.reset(new detail::PlaceLabels(places ? *places : Gazetteer::shared()));
  });
  return placeLabels.get();
}

QImage TileRenderer::renderUncached(MapType type, int z, int x, int y) const {
  if (!isValidTile(z, x, y))
    return QImage();
  // Names need fonts, which only a GUI application has.
  const bool named = type != MapType::Satellite && z >= 2 &&
                     qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  detail::TilePainter painter(vectors ? *vectors : TileVectors::shared(), named ? labels() : nullptr, z, x, y);
  return painter.paint(type);
}

QImage TileRenderer::render(MapType type, int z, int x, int y) {
  if (!isValidTile(z, x, y))
    return QImage();
  const quint64 k = key(type, z, x, y);
  {
    QMutexLocker lock(&mutex);
    if (const QImage* cached = images.object(k))
      return *cached;
  }
  const QImage image = renderUncached(type, z, x, y);
  QMutexLocker lock(&mutex);
  // The cache owns the pointer. If another thread drew the same tile meanwhile, this insert
  // replaces that entry.
  images.insert(k, new QImage(image));
  return image;
}

QByteArray TileRenderer::renderPng(MapType type, int z, int x, int y) {
  if (!isValidTile(z, x, y))
    return QByteArray();
  const quint64 k = key(type, z, x, y);
  {
    QMutexLocker lock(&mutex);
    if (const QByteArray* cached = pngs.object(k))
      return *cached;
  }
  // The mutex must be free here, because render() locks it too and a QMutex is not recursive.
  const QImage image = render(type, z, x, y);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Tiles are opaque: RGB32 makes a smaller PNG; quality 80 trades a little size for speed.
  image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG", 80);
  QMutexLocker lock(&mutex);
  pngs.insert(k, new QByteArray(png));
  return png;
}

void TileRenderer::setCacheCapacity(int imageCount, int pngCount) {
  QMutexLocker lock(&mutex);
  // Entries are inserted at the default cost of 1, so the maximum cost is a number of tiles; 0
  // keeps none.
  images.setMaxCost(qMax(0, imageCount));
  pngs.setMaxCost(qMax(0, pngCount));
}

void TileRenderer::clearCache() {
  QMutexLocker lock(&mutex);
  images.clear();
  pngs.clear();
}

} // namespace mapprovider
