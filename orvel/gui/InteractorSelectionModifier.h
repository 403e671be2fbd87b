#pragma once
// The host's "InteractorSelectionModifier" interactor plug-in: moves, scales and turns the
// selected nodes on views that draw through a GlMainWidget (see MouseSelectionEditor).

#include "orvel/gui/GLInteractorComposite.h"

namespace orv {

class PluginContext;

class InteractorSelectionModifier : public GLInteractorComposite {
  Q_OBJECT
 public:
  explicit InteractorSelectionModifier(const PluginContext* context = nullptr);

  std::string name() const override { return "InteractorSelectionModifier"; }
  std::string author() const override { return "Orvel developers"; }
  std::string date() const override { return "2026"; }
  std::string info() const override { return "Moves, scales and turns the selected nodes"; }
  std::string release() const override { return "1.0"; }
  std::string group() const override { return "Selection"; }
  unsigned int priority() const override { return 3; }
  QCursor cursor() const override { return QCursor(Qt::CrossCursor); }
  void construct() override;
};

}  // namespace orv
