#pragma once
// The host's "InteractorSelection" interactor plug-in: selects nodes and edges on views that draw
// through a GlMainWidget (see MouseSelector).

#include "orvel/gui/GLInteractorComposite.h"

namespace orv {

class PluginContext;

class InteractorSelection : public GLInteractorComposite {
  Q_OBJECT
 public:
  explicit InteractorSelection(const PluginContext* context = nullptr);

  std::string name() const override { return "InteractorSelection"; }
  std::string author() const override { return "Orvel developers"; }
  std::string date() const override { return "2026"; }
  std::string info() const override { return "Selects nodes and edges"; }
  std::string release() const override { return "1.0"; }
  std::string group() const override { return "Selection"; }
  unsigned int priority() const override { return 4; }
  QCursor cursor() const override { return QCursor(Qt::CrossCursor); }
  void construct() override;
};

}  // namespace orv
