#pragma once
// The host's "InteractorAddNode" interactor plug-in: adds nodes on views that draw through a
// GlMainWidget (see MouseNodeBuilder).

#include "orvel/gui/GLInteractorComposite.h"

namespace orv {

class PluginContext;

class InteractorAddNode : public GLInteractorComposite {
  Q_OBJECT
 public:
  explicit InteractorAddNode(const PluginContext* context = nullptr);

  std::string name() const override { return "InteractorAddNode"; }
  std::string author() const override { return "Orvel developers"; }
  std::string date() const override { return "2026"; }
  std::string info() const override { return "Adds nodes"; }
  std::string release() const override { return "1.0"; }
  std::string group() const override { return "Modification"; }
  unsigned int priority() const override { return 2; }
  QCursor cursor() const override { return QCursor(Qt::PointingHandCursor); }
  void construct() override;
};

}  // namespace orv
