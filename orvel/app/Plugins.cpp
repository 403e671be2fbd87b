/*
 * Locates plug-in folders, loads the libraries in them and answers questions about what is
 * registered. The folder list goes to the loader, which returns its problems as text and does not
 * stop the run. The view names, the default view, the interactors and the listing are read from
 * the shared PluginLister at each call, so a library's plug-ins show up there only after its
 * folder has been loaded.
 */
#include "orvel/app/Plugins.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "orvel/core/PluginLister.h"
#include "orvel/gui/Interactor.h"
#include "orvel/gui/PluginLoader.h"
#include "orvel/gui/View.h"

namespace orv {

const char* const preferredViewName = "Geo View (Google Maps)";

// Existing folders are compared by canonical path, so one reached through a link or a "../" is
// listed once and not loaded twice.
QStringList pluginFolders(const QString& applicationDir, const QStringList& extra) {
  QStringList folders;
  const QDir dir(applicationDir);
  for (const QString& relative : {QStringLiteral("plugins"), QStringLiteral("../lib/orvel/plugins")}) {
    const QFileInfo folder(dir.filePath(relative));
    if (!folder.isDir()) continue;
    const QString path = folder.canonicalFilePath();
    if (!folders.contains(path)) folders.push_back(path);
  }
  for (const QString& folder : extra) {
    const QFileInfo info(folder);
    // canonicalFilePath() is empty for a path that does not exist, so such a folder keeps its
    // given spelling for the loader to report.
    const QString path = info.isDir() ? info.canonicalFilePath() : folder;
    if (!folders.contains(path)) folders.push_back(path);
  }
  return folders;
}

QStringList loadPluginFolders(const QStringList& folders) {
  QStringList problems;
  // A problem in one folder does not keep the following ones from loading.
  for (const QString& folder : folders)
    for (const PluginLoader::Error& e : PluginLoader::loadPlugins(folder))
      problems.push_back(e.fileName.isEmpty() ? e.reason : e.fileName + ": " + e.reason);
  return problems;
}

QStringList viewPluginNames() {
  QStringList names;
  for (const std::string& name : PluginLister::instance()->availablePlugins<View>())
    names.push_back(QString::fromStdString(name));
  return names;
}

QString defaultViewName() {
  const QStringList views = viewPluginNames();
  const QString preferred = QString::fromLatin1(preferredViewName);
  if (views.contains(preferred)) return preferred;
  // value(0) yields an empty string when the list is empty, where indexing would be out of range.
  return views.value(0);
}

QList<Interactor*> compatibleInteractors(const std::string& viewName) {
  QList<Interactor*> found;
  PluginLister* lister = PluginLister::instance();
  for (const std::string& name : lister->availablePlugins<Interactor>()) {
    Interactor* i = lister->getPluginObject<Interactor>(name);
    if (!i) continue;
    // Compatibility can only be asked of an instance, so rejected ones are deleted here and
    // construct() runs only on those handed to the caller.
    if (!i->isCompatible(viewName)) {
      delete i;
      continue;
    }
    i->construct();
    found.push_back(i);
  }
  // Priorities 1, 5, 1 come out as 5, 1, 1, with the two equal ones still in the order they were
  // found.
  std::stable_sort(found.begin(), found.end(),
                   [](const Interactor* a, const Interactor* b) { return a->priority() > b->priority(); });
  return found;
}

QString pluginListing() {
  const std::vector<PluginInformation> plugins = PluginLister::instance()->plugins();
  QList<QStringList> rows;
  rows.push_back({"NAME", "CATEGORY", "GROUP", "RELEASE", "LIBRARY"});
  for (const PluginInformation& p : plugins)
    rows.push_back({QString::fromStdString(p.name), QString::fromStdString(p.category),
                    QString::fromStdString(p.group), QString::fromStdString(p.release),
                    p.library.empty() ? QStringLiteral("(built in)") : QString::fromStdString(p.library)});
  // The heading row is measured too, so a column is at least as wide as its title.
  QVector<int> widths(5, 0);
  for (const QStringList& row : rows)
    for (int c = 0; c < 5; ++c) widths[c] = std::max(widths[c], row[c].size());
  QString text;
  for (const QStringList& row : rows) {
    QString line;
    // Two spaces separate the columns: a longest name of 8 characters makes a column of 10. The
    // last column needs no padding.
    for (int c = 0; c < 5; ++c) line += c < 4 ? row[c].leftJustified(widths[c] + 2) : row[c];
    text += line.trimmed() + '\n';
  }
  text += QStringLiteral("%1 plug-ins\n").arg(plugins.size());
  return text;
}

}  // namespace orv
