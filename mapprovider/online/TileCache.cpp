/*
 * Stores tiles as single files under a folder derived from the URL template, each with a one-line
 * header holding its expiry and content type. Storing first turns the response headers into an
 * expiry, then replaces the file in one step; lookup parses the header again and reports whether
 * the tile is still fresh. Trimming works from the files on disk alone, so no index has to be kept
 * in step with them.
 */
#include "mapprovider/online/TileCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace mapprovider {

namespace {

const QByteArray magic = "GeoView tile 1\t";
const qint64 defaultLifeMs = 24LL * 3600 * 1000;

// The type becomes part of a file name, so it must be 1 to 32 letters or digits; "a/b" and "a.b"
// are refused.
bool safeType(const QString& type) {
  for (QChar c : type)
    if (!c.isLetterOrNumber())
      return false;
  return !type.isEmpty() && type.size() <= 32;
}

} // namespace

TileCache::TileCache(const QString& folder, const QString& urlTemplate, qint64 limit) : maxBytes(limit) {
  const QByteArray id = QCryptographicHash::hash(urlTemplate.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  root = QDir(folder).filePath(QString::fromLatin1(id));
  trim();
}

QString TileCache::pathOf(const QString& type, int z, int x, int y) const {
  return QStringLiteral("%1/%2/%3/%4-%5.tile").arg(root).arg(z).arg(x).arg(y).arg(type);
}

QDateTime TileCache::expiryOf(const QByteArray& cacheControl, const QByteArray& expires, const QDateTime& now) {
  qint64 maxAge = -1;
  // Every directive is examined, so "max-age=60, no-store" still keeps nothing. A max-age that
  // does not parse is ignored, and Expires or the default then decides.
  for (QByteArray directive : cacheControl.toLower().split(',')) {
    directive = directive.trimmed();
    if (directive == "no-store" || directive == "no-cache" || directive == "private")
      return QDateTime();
    if (directive.startsWith("max-age=")) {
      bool ok = false;
      const qint64 seconds = directive.mid(8).toLongLong(&ok);
      if (ok && seconds >= 0)
        maxAge = seconds;
    }
  }
  if (maxAge >= 0)
    return now.addSecs(maxAge);
  if (!expires.isEmpty()) {
    // RFC 7231 date: "Sun, 06 Nov 1994 08:49:37 GMT"
    const QDateTime at = QLocale::c().toDateTime(QString::fromLatin1(expires.trimmed()).left(25),
                                                 QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (at.isValid()) {
      // The text was parsed without its zone as local time. Changing the time spec keeps the clock
      // reading, so 08:49:37 stays 08:49:37 and becomes UTC.
      QDateTime utc = at;
      utc.setTimeSpec(Qt::UTC);
      return utc;
    }
    return now;  // an Expires that does not read: already old
  }
  return now.addMSecs(defaultLifeMs);
}

bool TileCache::lookup(const QString& type, int z, int x, int y, Tile* tile) const {
  if (!safeType(type))
    return false;
  const QString path = pathOf(type, z, x, y);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray all = file.readAll();
  file.close();
  const int end = all.indexOf('\n');
  const QList<QByteArray> head = all.left(end).split('\t');
  bool ok = false;
  const qint64 expiry = head.value(1).toLongLong(&ok);
  // The body must have at least one byte, as store() refuses empty ones. With no newline, end is
  // -1 and the header split above covers the whole file, which this test then rejects.
  if (end < 0 || !all.startsWith(magic) || head.size() != 3 || !ok || end + 1 >= all.size()) {
    QFile::remove(path);
    return false;
  }
  tile->body = all.mid(end + 1);
  tile->contentType = head[2];
  // An expired tile is still returned with true; the caller has to look at fresh.
  tile->fresh = QDateTime::currentMSecsSinceEpoch() < expiry;
  return true;
}

void TileCache::store(const QString& type, int z, int x, int y, const QByteArray& body, const QByteArray& contentType,
                      const QByteArray& cacheControl, const QByteArray& expires, const QDateTime& now) {
  if (!safeType(type) || body.isEmpty())
    return;
  const QDateTime at = now.isValid() ? now : QDateTime::currentDateTimeUtc();
  const QDateTime expiry = expiryOf(cacheControl, expires, at);
  const QString path = pathOf(type, z, x, y);
  if (!expiry.isValid()) {
    // A reply that may not be kept also drops the copy stored earlier.
    QFile::remove(path);
    return;
  }
  QByteArray type_ = contentType;
  // A tab or newline in the content type would add a header field or end the header early.
  type_.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return;
  file.write(magic + QByteArray::number(expiry.toMSecsSinceEpoch()) + '\t' + type_ + '\n');
  file.write(body);
  // QSaveFile remembers a failed write and then refuses the commit, so the earlier tile stays
  // whole.
  file.commit();
  if (++writes % 64 == 0)
    trim();
}

void TileCache::trim() {
  struct Entry {
    QString path;
    qint64 size;
    QDateTime written;
  };
  std::vector<Entry> files;
  qint64 total = 0;
  QDirIterator it(root, {QStringLiteral("*.tile")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    files.push_back({info.filePath(), info.size(), info.lastModified()});
    total += info.size();
  }
  if (total <= maxBytes)
    return;
  // Oldest write first; neither expiry nor reading a tile affects its turn.
  std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.written < b.written; });
  for (const Entry& e : files) {
    // With a limit of 100 MB, removal starts above 100 and stops at 75, so the next few stores do
    // not trigger it again.
    if (total <= maxBytes * 3 / 4)
      break;
    // A file that cannot be removed still counts, and newer ones go in its place.
    if (QFile::remove(e.path))
      total -= e.size;
  }
}

} // namespace mapprovider
