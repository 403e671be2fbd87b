#pragma once
// Builds one kind of plug-in object; the library's static initialisers register its factories.

namespace orv {

class Plugin;
class PluginContext;

class FactoryInterface {
 public:
  virtual ~FactoryInterface() = default;
  // A new object; the caller owns it. The context may be null.
  virtual Plugin* createPluginObject(PluginContext* context) = 0;
};

}  // namespace orv
