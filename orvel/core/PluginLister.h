#pragma once
// The process-wide registry of plug-in factories.
//
// Factories register at library load, from static initialisers, before the application object
// exists; so registration only stores the factory. The metadata is read the first time it is
// asked for, by building one object of each new factory and deleting it again.

#include <string>
#include <vector>

#include "orvel/core/FactoryInterface.h"
#include "orvel/core/Plugin.h"

namespace orv {

struct PluginInformation {
  std::string name, author, date, info, release, orvelRelease, group, category, icon;
  std::string library;  // the library file that registered it; empty for built-in factories
};

class PluginLister {
 public:
  static PluginLister* instance();

  // Keeps the factory for the life of the process. Safe at static-initialisation time.
  static void registerPlugin(FactoryInterface* factory);
  // The library file being loaded, recorded with the factories it registers.
  static void setCurrentLibrary(const std::string& file);

  // A new object of the named plug-in if it is a T; null for an unknown name or another type.
  template <typename T>
  T* getPluginObject(const std::string& name, PluginContext* context = nullptr) {
    Plugin* p = createObject(name, context);
    if (!p) return nullptr;
    if (T* t = dynamic_cast<T*>(p)) return t;
    delete p;
    return nullptr;
  }

  bool pluginExists(const std::string& name);
  // Every registered plug-in, in registration order.
  std::vector<PluginInformation> plugins();
  // The names of the plug-ins whose objects are Ts, in registration order.
  template <typename T>
  std::vector<std::string> availablePlugins() {
    std::vector<std::string> names;
    for (const PluginInformation& info : plugins()) {
      Plugin* p = createObject(info.name, nullptr);
      if (dynamic_cast<T*>(p)) names.push_back(info.name);
      delete p;
    }
    return names;
  }
  // The metadata of a plug-in; false when the name is unknown.
  bool pluginInformation(const std::string& name, PluginInformation& out);

 private:
  PluginLister() = default;
  struct Entry {
    FactoryInterface* factory;
    std::string library;
    bool resolved = false;
    PluginInformation info;
  };
  static std::vector<Entry>& entries();
  static std::string& currentLibrary();
  void resolve();
  Plugin* createObject(const std::string& name, PluginContext* context);
};

}  // namespace orv
