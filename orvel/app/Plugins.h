#pragma once
// Where the application finds its plug-ins, loading them, and what they registered.

#include <QList>
#include <QString>
#include <QStringList>
#include <string>

namespace orv {

class Interactor;

// The view the application opens when none is asked for, if a plug-in registered it.
extern const char* const preferredViewName;  // "Geo View (Google Maps)"

// The folders searched for plug-in libraries: applicationDir/plugins (the build tree),
// applicationDir/../lib/orvel/plugins (an installed tree), the ones of those that exist, then
// every extra folder as given (whether it exists or not, so that a wrong one is reported).
QStringList pluginFolders(const QString& applicationDir, const QStringList& extra);

// Loads every plug-in library of the folders; one message per problem ("libx.so: reason" or
// "cannot read the plug-in folder ..."), empty when everything loaded.
QStringList loadPluginFolders(const QStringList& folders);

// The names of the registered view plug-ins, in registration order.
QStringList viewPluginNames();
// preferredViewName when registered, else the first view; empty when there is none.
QString defaultViewName();

// New interactors compatible with the view plug-in viewName, constructed, sorted by priority
// (highest first; equal priorities keep registration order). The caller owns them.
QList<Interactor*> compatibleInteractors(const std::string& viewName);

// A table of every registered plug-in: name, category, group, release and library.
QString pluginListing();

}  // namespace orv
