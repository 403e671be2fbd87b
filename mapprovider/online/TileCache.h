#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace mapprovider {

// Online tiles kept on disk, so that a tile is fetched again only when its server says it has
// grown old. One folder per tile URL template: FOLDER/<16 hex digits of the template's
// hash>/Z/X/Y-TYPE.tile, each file a header line "GeoView tile 1<TAB>expiry (ms since the
// epoch)<TAB>content type" and the tile's bytes. A file that does not read so is removed.
//
// The server's cache headers decide: "Cache-Control: no-store" (or no-cache, private) keeps
// nothing; max-age (or else Expires) gives the expiry; without either a tile keeps a day. A
// tile past its expiry is still given (stale) when the server fails to give it anew.
//
// The folder holds at most maxBytes: past that, the least recently written tiles are removed
// down to three quarters of it (checked every 64 writes and when the cache is opened).
// GUI thread only; failures to write are silent.
class TileCache {
public:
  TileCache(const QString& folder, const QString& urlTemplate, qint64 maxBytes);

  struct Tile {
    QByteArray body;
    QByteArray contentType;
    bool fresh = false;  // within its expiry
  };
  // The tile, if kept.
  bool lookup(const QString& type, int z, int x, int y, Tile* tile) const;
  // Keeps the tile as its response headers allow; `now` for tests (null: the current time).
  void store(const QString& type, int z, int x, int y, const QByteArray& body, const QByteArray& contentType,
             const QByteArray& cacheControl, const QByteArray& expires, const QDateTime& now = QDateTime());

  // The expiry the headers give, or a null time when the tile may not be kept.
  static QDateTime expiryOf(const QByteArray& cacheControl, const QByteArray& expires, const QDateTime& now);

  QString folder() const { return root; }
  // Removes the oldest tiles while the folder holds more than the limit.
  void trim();

private:
  QString pathOf(const QString& type, int z, int x, int y) const;

  QString root;
  qint64 maxBytes;
  int writes = 0;
};

} // namespace mapprovider
