/*
 * Answers lookups from memory and backs them with one checksummed text file per service. The
 * constructor loads the file into a hash and a list of addresses in order of first arrival. A new
 * or changed answer enters the hash and is appended to the file as one line, or the whole file is
 * rebuilt from memory when the limit would be passed. The byte count links these paths: zero means
 * that the next new answer must write the file from scratch.
 */
#include "mapprovider/online/AnswerCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QFileInfo>
#include <QSaveFile>

namespace mapprovider {

namespace {

const QByteArray headerStart = "GeoView geocoding cache 1\t";

QByteArray header(const QString& service) { return headerStart + service.toUtf8() + '\n'; }

QByteArray checksum(const QByteArray& text) {
  return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

} // namespace

AnswerCache::AnswerCache(const QString& folder, const QString& serviceName, qint64 limit)
    : service(serviceName), maxBytes(limit) {
  // The hash only shortens the service to a file name; the header repeats the service in full, and
  // load() compares that text.
  const QByteArray id = QCryptographicHash::hash(service.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  path = QDir(folder).filePath(QStringLiteral("geocoder-%1.cache").arg(QString::fromLatin1(id)));
  load();
}

// Compact JSON escapes line breaks and tabs inside strings, so a raw newline can only end the
// record and the first tab follows the 32 checksum digits.
QByteArray AnswerCache::line(const QString& address, const QByteArray& answer) {
  const QByteArray body = QJsonDocument(QJsonArray{address, QString::fromUtf8(answer)}).toJson(QJsonDocument::Compact);
  return checksum(body) + '\t' + body + '\n';
}

void AnswerCache::load() {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return;
  const QByteArray all = file.readAll();
  file.close();
  bool trusted = all.startsWith(header(service));
  int at = header(service).size();
  QHash<QString, QByteArray> read;
  QStringList readOrder;
  while (trusted && at < all.size()) {
    const int end = all.indexOf('\n', at);
    if (end < 0) {
      trusted = false;  // cut short
      break;
    }
    const QByteArray text = all.mid(at, end - at);
    at = end + 1;
    const int tab = text.indexOf('\t');
    const QByteArray body = tab == 32 ? text.mid(33) : QByteArray();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    const QJsonArray pair = doc.array();
    if (body.isEmpty() || text.left(32) != checksum(body) || error.error != QJsonParseError::NoError ||
        pair.size() != 2 || !pair[0].isString() || !pair[1].isString()) {
      trusted = false;
      break;
    }
    const QString address = pair[0].toString();
    // An address stored again with another answer has two lines: the later answer wins, but the
    // address keeps its first place in the order.
    if (!read.contains(address))
      readOrder << address;
    read.insert(address, pair[1].toString().toUtf8());
  }
  if (!trusted) {
    QFile::remove(path);  // rebuilt from the answers to come
    return;
  }
  // Set only after every line has passed, so a bad last line leaves nothing half loaded.
  entries = read;
  order = readOrder;
  bytes = all.size();
}

bool AnswerCache::lookup(const QString& address, QByteArray* answer) const {
  const auto it = entries.constFind(address);
  if (it == entries.constEnd())
    return false;
  *answer = *it;
  return true;
}

void AnswerCache::store(const QString& address, const QByteArray& answer) {
  const auto known = entries.constFind(address);
  if (known != entries.constEnd() && *known == answer)
    return;
  const QByteArray text = line(address, answer);
  if (known == entries.constEnd())
    order << address;
  entries.insert(address, answer);
  if (bytes == 0 || bytes + text.size() > maxBytes) {
    rewrite();
    return;
  }
  QFile file(path);
  if (file.open(QIODevice::Append) && file.write(text) == text.size())
    bytes += text.size();
}

bool AnswerCache::rewrite() {
  // the newest answers that fit in three quarters of the limit
  QByteArray content = header(service);
  QList<QByteArray> lines;
  qint64 total = content.size();
  int keepFrom = order.size();
  while (keepFrom > 0) {
    const QString& address = order[keepFrom - 1];
    QByteArray text = line(address, entries.value(address));
    // With a limit of 1000 bytes, header and lines may fill 750, which leaves room for appends
    // before the next rewrite.
    if (total + text.size() > maxBytes * 3 / 4)
      break;
    total += text.size();
    lines.prepend(text);
    --keepFrom;
  }
  for (int i = 0; i < keepFrom; ++i)
    entries.remove(order[i]);
  order = order.mid(keepFrom);
  for (const QByteArray& text : lines)
    content += text;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
    // Makes the next new answer retry the whole file instead of appending.
    bytes = 0;
    return false;
  }
  bytes = content.size();
  return true;
}

bool AnswerCache::clearFolder(const QString& folder) {
  bool ok = true;
  const QDir dir(folder);
  // The removal stands left of && so that one failure does not stop the others.
  for (const QString& name : dir.entryList({QStringLiteral("geocoder-*.cache")}, QDir::Files))
    ok = QFile::remove(dir.filePath(name)) && ok;
  return ok;
}

} // namespace mapprovider
