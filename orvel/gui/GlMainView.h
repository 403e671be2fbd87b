#pragma once
// What a view that draws through a GlMainWidget offers its interactors: the widget, on which
// they are installed. The host's GL interactors are compatible with every view plug-in whose
// objects implement it.

namespace orv {

class GlMainWidget;

class GlMainView {
 public:
  virtual ~GlMainView() = default;
  virtual GlMainWidget* getGlMainWidget() const = 0;
};

}  // namespace orv
