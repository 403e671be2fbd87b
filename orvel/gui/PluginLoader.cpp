#include "orvel/gui/PluginLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "orvel/core/PluginLister.h"

namespace orv {

namespace {

QStringList& loaded() {
  static QStringList paths;
  return paths;
}

}  // namespace

QList<PluginLoader::Error> PluginLoader::loadPlugins(const QString& folder) {
  QList<Error> errors;
  QDir dir(folder);
  if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) {
    errors.push_back(Error{QString(), QString("cannot read the plug-in folder \"%1\"").arg(folder)});
    return errors;
  }
  const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
  for (const QFileInfo& file : files) {
    const QString path = file.absoluteFilePath();
    if (!QLibrary::isLibrary(path)) continue;
    const QString canonical = file.canonicalFilePath();
    if (loaded().contains(canonical)) continue;
    QLibrary library(path);
    // Symbols resolved at load, so that a library missing a host symbol fails here, with a
    // reason, rather than later in the middle of a call.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    PluginLister::setCurrentLibrary(file.fileName().toStdString());
    const bool ok = library.load();
    PluginLister::setCurrentLibrary(std::string());
    if (!ok) {
      errors.push_back(Error{file.fileName(), library.errorString()});
      continue;
    }
    loaded().push_back(canonical);
  }
  return errors;
}

QStringList PluginLoader::loadedLibraries() { return loaded(); }

}  // namespace orv
