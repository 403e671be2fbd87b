#pragma once

#include "mapprovider/MapType.h"

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QMutex>

#include <memory>
#include <mutex>

namespace mapprovider {

class Gazetteer;
class TileVectors;

namespace detail {
class PlaceLabels;
}

// Draws the 256-pixel Web Mercator tiles of the four map types with QPainter, antialiased:
//   roadmap    light land, blue water, country borders, place names
//   satellite  the globe texture's land and sea colours under sharp vector coastlines
//   hybrid     satellite with borders and place names
//   terrain    land tinted by latitude band and by distance from the coast, borders, names
// Tile (z, x, y) covers x/2^z .. (x+1)/2^z of the world's width from longitude -180 and
// y/2^z .. (y+1)/2^z of its height from the north edge, 0 <= z <= 20, 0 <= x, y < 2^z.
//
// Rendered tiles are kept in a least-recently-used cache. Thread-safe: tiles may be rendered
// on several threads at once. Place names need a QGuiApplication (fonts); without one, tiles
// are drawn without names.
class TileRenderer {
public:
  // Draws from the given vectors and places (not owned, must outlive the renderer); null
  // means the embedded ones.
  explicit TileRenderer(const TileVectors* tileVectors = nullptr, const Gazetteer* gazetteer = nullptr);
  ~TileRenderer();
  TileRenderer(const TileRenderer&) = delete;
  TileRenderer& operator=(const TileRenderer&) = delete;

  // The renderer the provider serves tiles from.
  static TileRenderer& shared();

  static bool isValidTile(int z, int x, int y);

  // The tile as an ARGB32 image (cached); a null image for coordinates outside the world.
  QImage render(MapType type, int z, int x, int y);
  // The tile as PNG bytes (cached); empty for coordinates outside the world.
  QByteArray renderPng(MapType type, int z, int x, int y);
  // Draws the tile anew, bypassing the cache.
  QImage renderUncached(MapType type, int z, int x, int y) const;

  // How many tiles the caches keep (default 256 images and 1024 PNGs).
  void setCacheCapacity(int images, int pngs);
  void clearCache();

private:
  static quint64 key(MapType type, int z, int x, int y);
  const detail::PlaceLabels* labels() const;

  const TileVectors* vectors;
  const Gazetteer* places;
  mutable std::once_flag labelsMade;
  mutable std::unique_ptr<detail::PlaceLabels> placeLabels;
  QMutex mutex;
  QCache<quint64, QImage> images;
  QCache<quint64, QByteArray> pngs;
};

} // namespace mapprovider
