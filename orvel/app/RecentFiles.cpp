/*
 * Keeps the recent files in QSettings with no copy in memory: adding or removing reads the stored
 * list, changes it and writes it back whole.
 */
#include "orvel/app/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace orv {

namespace {

const char* const key = "recentFiles";

// An entry becomes a list of one or two paths; load() reads a missing second one as empty.
void store(const QVector<RecentFile>& entries) {
  QVariantList list;
  for (const RecentFile& e : entries)
    list.push_back(e.edgesPath.isEmpty() ? QStringList{e.path} : QStringList{e.path, e.edgesPath});
  QSettings().setValue(key, list);
}

// Empty stays empty, since that marks an entry without an edges table.
QString absolute(const QString& path) { return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(); }

}  // namespace

QVector<RecentFile> RecentFiles::load() {
  QVector<RecentFile> entries;
  for (const QVariant& v : QSettings().value(key).toList()) {
    const QStringList paths = v.toStringList();
    if (paths.isEmpty() || paths.first().isEmpty()) continue;
    RecentFile e{paths.value(0), paths.value(1)};
    if (!entries.contains(e)) entries.push_back(e);
    // Counted after skipping blanks and duplicates, so these take no place.
    if (entries.size() == maxEntries) break;
  }
  return entries;
}

void RecentFiles::add(const RecentFile& entry) {
  const RecentFile e{absolute(entry.path), absolute(entry.edgesPath)};
  QVector<RecentFile> entries = load();
  // Removing first avoids a duplicate; an eleventh entry then pushes out the oldest.
  entries.removeAll(e);
  entries.prepend(e);
  if (entries.size() > maxEntries) entries.resize(maxEntries);
  store(entries);
}

void RecentFiles::remove(const RecentFile& entry) {
  QVector<RecentFile> entries = load();
  // Paths are made absolute as in add(), otherwise a relative one would match nothing.
  entries.removeAll(RecentFile{absolute(entry.path), absolute(entry.edgesPath)});
  store(entries);
}

void RecentFiles::clear() { store({}); }

QString RecentFiles::label(const RecentFile& entry) {
  const QString name = QFileInfo(entry.path).fileName();
  if (entry.edgesPath.isEmpty()) return name;
  return name + QStringLiteral(" + ") + QFileInfo(entry.edgesPath).fileName();
}

}  // namespace orv
