#pragma once
// What the host may hand a factory when it builds a plug-in object; plug-ins may ignore it.

namespace orv {

class PluginContext {
 public:
  virtual ~PluginContext() = default;
};

}  // namespace orv
