// A plug-in library for the loader test: registers one plug-in when it is loaded.

#include "orvel/core/FactoryInterface.h"
#include "orvel/core/Plugin.h"
#include "orvel/core/PluginLister.h"

namespace {

class LoadablePlugin : public orv::Plugin {
 public:
  std::string name() const override { return "Loadable test plug-in"; }
  std::string category() const override { return "Test"; }
};

class LoadablePluginFactory : public orv::FactoryInterface {
 public:
  LoadablePluginFactory() { orv::PluginLister::registerPlugin(this); }
  orv::Plugin* createPluginObject(orv::PluginContext*) override { return new LoadablePlugin; }
};

LoadablePluginFactory LoadablePluginFactoryInitializer;

}  // namespace
