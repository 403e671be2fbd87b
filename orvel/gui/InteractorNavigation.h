#pragma once
// The host's "InteractorNavigation" interactor plug-in: moves, turns and zooms the view on views
// that draw through a GlMainWidget (see MouseNKeysNavigator).

#include "orvel/gui/GLInteractorComposite.h"

namespace orv {

class PluginContext;

class InteractorNavigation : public GLInteractorComposite {
  Q_OBJECT
 public:
  explicit InteractorNavigation(const PluginContext* context = nullptr);

  std::string name() const override { return "InteractorNavigation"; }
  std::string author() const override { return "Orvel developers"; }
  std::string date() const override { return "2026"; }
  std::string info() const override { return "Moves, turns and zooms the view"; }
  std::string release() const override { return "1.0"; }
  std::string group() const override { return "Navigation"; }
  unsigned int priority() const override { return 5; }
  QCursor cursor() const override { return QCursor(Qt::OpenHandCursor); }
  void construct() override;
};

}  // namespace orv
