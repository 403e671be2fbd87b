#pragma once
// Helpers for the polygon tests: readable descriptions of parsed polygons and file fixtures.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

#include "geoview/polygons/polygonData.h"

namespace polytest {

inline QString fixture(const QString& relative) { return QStringLiteral(ORVEL_TEST_DATA_DIR "/") + relative; }
inline QString shared(const QString& relative) { return QStringLiteral(ORVEL_SHARED_DATA_DIR "/") + relative; }

inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A name with its line ends made visible: "sample\n" -> "sample\\n".
inline QString visible(const std::string& s) {
  QString out = QString::fromLatin1(s.data(), static_cast<int>(s.size()));
  return out.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t");
}

// "name\\n: 4 !3 | other\\n: 5": each polygon's name and the point counts of its rings, a hole
// ring's count after "!".
inline QString describe(const std::vector<orv::NamedContours>& regions) {
  QStringList parts;
  for (const orv::NamedContours& r : regions) {
    QString s = visible(r.name) + ":";
    for (std::size_t i = 0; i < r.contours.size(); ++i) s += (r.isHole(i) ? " !" : " ") + QString::number(r.contours[i].size());
    parts << s;
  }
  return parts.join(" | ");
}

inline QString describe(const orv::Contours& rings) {
  QStringList parts;
  for (const orv::Contour& c : rings) parts << QString::number(c.size());
  return parts.join(" ");
}

// The tab-separated twin of a .poly text, as a widely used boundary service writes it: every
// coordinate line becomes a tab, the longitude, a tab and the latitude.
inline QByteArray tabTwin(const QByteArray& text) {
  QByteArray out;
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> pieces = line.simplified().split(' ');
    if (pieces.size() == 2 && line.startsWith(' '))
      out += "\t" + pieces[0] + "\t" + pieces[1] + "\n";
    else
      out += line + "\n";
  }
  out.chop(1);  // split() made one line more than there were line feeds
  return out;
}

// The CRLF twin of an LF text.
inline QByteArray crlfTwin(QByteArray text) { return text.replace("\n", "\r\n"); }

}  // namespace polytest
