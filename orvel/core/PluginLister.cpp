/*
 * Keeps the plug-in factories in one list shared by the whole process and answers lookups by name
 * from it. Registration appends a factory with the library name current at that moment. Lookups
 * first run resolve(), which reads the metadata of entries not yet seen, then scan the list in
 * order. An entry whose name stayed empty is invisible to them.
 */
#include "orvel/core/PluginLister.h"

namespace orv {

const std::string VIEW_CATEGORY = "Panel";
const std::string INTERACTOR_CATEGORY = "Interactor";
const std::string GLYPH_CATEGORY = "Node shape";
const std::string ALGORITHM_CATEGORY = "Algorithm";
const std::string ORVEL_RELEASE = "4.0";

// Function-local statics: registration may run before this file's own statics are built.
std::vector<PluginLister::Entry>& PluginLister::entries() {
  static std::vector<Entry> e;
  return e;
}

std::string& PluginLister::currentLibrary() {
  static std::string s;
  return s;
}

PluginLister* PluginLister::instance() {
  static PluginLister lister;
  return &lister;
}

// The factory is not called here: metadata may come from strings such as ORVEL_RELEASE, which may
// not be built yet during static initialisation.
void PluginLister::registerPlugin(FactoryInterface* factory) {
  if (!factory) return;
  entries().push_back(Entry{factory, currentLibrary(), false, {}});
}

void PluginLister::setCurrentLibrary(const std::string& file) { currentLibrary() = file; }

void PluginLister::resolve() {
  for (Entry& e : entries()) {
    if (e.resolved) continue;
    // Marked before the object is built, so a factory that returns null is asked once and its
    // entry keeps an empty name. Factories must accept a null context.
    e.resolved = true;
    Plugin* p = e.factory->createPluginObject(nullptr);
    if (!p) continue;
    e.info = PluginInformation{p->name(),    p->author(), p->date(),     p->info(), p->release(),
                               p->orvelRelease(), p->group(), p->category(), p->icon(), e.library};
    delete p;
  }
}

std::vector<PluginInformation> PluginLister::plugins() {
  resolve();
  std::vector<PluginInformation> result;
  for (const Entry& e : entries())
    if (!e.info.name.empty()) result.push_back(e.info);
  return result;
}

bool PluginLister::pluginExists(const std::string& name) {
  PluginInformation info;
  return pluginInformation(name, info);
}

// Takes the first match, as createObject does, so metadata and object come from the same factory.
bool PluginLister::pluginInformation(const std::string& name, PluginInformation& out) {
  resolve();
  for (const Entry& e : entries())
    if (!e.info.name.empty() && e.info.name == name) {
      out = e.info;
      return true;
    }
  return false;
}

Plugin* PluginLister::createObject(const std::string& name, PluginContext* context) {
  resolve();
  // The first factory registered under a name wins.
  for (Entry& e : entries())
    if (!e.info.name.empty() && e.info.name == name) return e.factory->createPluginObject(context);
  return nullptr;
}

}  // namespace orv
