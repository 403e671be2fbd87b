#pragma once
// Loads the plug-in libraries of a folder, so that their static initialisers register their
// factories with the PluginLister (each recorded with the file it came from).

#include <QList>
#include <QString>
#include <QStringList>

namespace orv {

class PluginLoader {
 public:
  struct Error {
    QString fileName;  // the library's file name, without its folder
    QString reason;    // the loader's own words
  };

  // Loads every library file of the folder (not its sub-folders), in file-name order, and keeps
  // them loaded for the life of the process. A file that fails to load is skipped and reported;
  // a missing or unreadable folder is reported as one error with an empty file name.
  static QList<Error> loadPlugins(const QString& folder);
  // The paths of the libraries loaded so far, in load order.
  static QStringList loadedLibraries();
};

}  // namespace orv
