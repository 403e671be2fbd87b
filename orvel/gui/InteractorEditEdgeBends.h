#pragma once
// The host's "InteractorEditEdgeBends" interactor plug-in: moves, adds and deletes the bends of
// edges on views that draw through a GlMainWidget (see MouseEdgeBendEditor).

#include "orvel/gui/GLInteractorComposite.h"

namespace orv {

class PluginContext;

class InteractorEditEdgeBends : public GLInteractorComposite {
  Q_OBJECT
 public:
  explicit InteractorEditEdgeBends(const PluginContext* context = nullptr);

  std::string name() const override { return "InteractorEditEdgeBends"; }
  std::string author() const override { return "Orvel developers"; }
  std::string date() const override { return "2026"; }
  std::string info() const override { return "Moves, adds and deletes the bends of edges"; }
  std::string release() const override { return "1.0"; }
  std::string group() const override { return "Modification"; }
  unsigned int priority() const override { return 0; }
  QCursor cursor() const override { return QCursor(Qt::ArrowCursor); }
  void construct() override;
};

}  // namespace orv
