#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace mapprovider {

// Geocoding answers kept on disk, one file per geocoder, keyed by the exact address text, so
// that a second run asks nobody and an online service is asked once per address.
//
// The file (FOLDER/geocoder-<16 hex digits of the service's hash>.cache) is a header line
// "GeoView geocoding cache 1<TAB>SERVICE" and one line per answer: "<MD5 of the rest, 32 hex
// digits><TAB>[address, answer]" (the JSON array of two strings). A file whose header names
// another service or version, or that holds a single line that does not read (a checksum
// that does not match, cut short, not JSON), is never trusted: it is ignored, removed, and
// the cache starts empty. New answers are appended; when the file would grow past the size
// limit, the oldest answers are dropped and the file is written anew (atomically) at three
// quarters of the limit.
//
// GUI thread only. Failures to write are silent: the cache is an optimisation.
class AnswerCache {
public:
  // The cache of `service` ("offline <fingerprint>", or the online geocoder's URL) in folder,
  // at most maxBytes on disk.
  AnswerCache(const QString& folder, const QString& service, qint64 maxBytes);

  bool lookup(const QString& address, QByteArray* answer) const;
  void store(const QString& address, const QByteArray& answer);
  int size() const { return entries.size(); }
  QString filePath() const { return path; }

  // Removes every cache file of the folder (and nothing else); false if one could not be removed.
  static bool clearFolder(const QString& folder);

private:
  void load();
  bool rewrite();
  static QByteArray line(const QString& address, const QByteArray& answer);

  QString path;
  QString service;
  qint64 maxBytes;
  qint64 bytes = 0;
  QHash<QString, QByteArray> entries;
  QStringList order;  // addresses, oldest first
};

} // namespace mapprovider
