#pragma once
// What every plug-in tells about itself; the name is its key in the registry.

#include <string>

namespace orv {

// Category names of the plug-in kinds.
extern const std::string VIEW_CATEGORY;         // "Panel"
extern const std::string INTERACTOR_CATEGORY;   // "Interactor"
extern const std::string GLYPH_CATEGORY;        // "Node shape"
extern const std::string ALGORITHM_CATEGORY;    // "Algorithm"

// The host's release, which plug-ins built for it report by default.
extern const std::string ORVEL_RELEASE;

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  virtual std::string author() const { return std::string(); }
  virtual std::string date() const { return std::string(); }
  virtual std::string info() const { return std::string(); }
  virtual std::string release() const { return std::string(); }
  virtual std::string orvelRelease() const { return ORVEL_RELEASE; }
  virtual std::string group() const { return std::string(); }
  virtual std::string category() const = 0;
  // A Qt resource path of the plug-in's icon.
  virtual std::string icon() const { return std::string(); }
};

}  // namespace orv
