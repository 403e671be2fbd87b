#pragma once
// The recent-files list of the File menu, kept in the application's settings (QSettings).
//
// An entry is a file, or a CSV nodes table with its edges table. The most recent comes first;
// opening an entry again moves it to the top; at most maxEntries are kept.

#include <QString>
#include <QStringList>
#include <QVector>

namespace orv {

struct RecentFile {
  QString path;
  QString edgesPath;  // empty unless path is a CSV nodes table with an edges table
  bool operator==(const RecentFile& o) const { return path == o.path && edgesPath == o.edgesPath; }
};

class RecentFiles {
 public:
  static constexpr int maxEntries = 10;

  // The entries stored in the settings.
  static QVector<RecentFile> load();
  // Puts the entry first (paths made absolute) and stores the list.
  static void add(const RecentFile& entry);
  static void remove(const RecentFile& entry);
  static void clear();
  // The text of a menu entry: the file name, and the edges table's when there is one.
  static QString label(const RecentFile& entry);
};

}  // namespace orv
