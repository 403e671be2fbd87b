#pragma once
// Progress of a long operation, as the host shows it; also how a user's cancel request arrives.

#include <string>

namespace orv {

class PluginProgress {
 public:
  enum State { Continue, Cancel, Stop };
  virtual ~PluginProgress() = default;
  // Reports step of max; returns the state the user asked for.
  virtual State progress(int step, int max) = 0;
  virtual void setComment(const std::string&) {}
  virtual State state() const = 0;
};

}  // namespace orv
