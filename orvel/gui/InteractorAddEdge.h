#pragma once
// The host's "InteractorAddEdge" interactor plug-in: adds edges, with bends on views that draw
// through a GlMainWidget (see MouseEdgeBuilder).

#include "orvel/gui/GLInteractorComposite.h"

namespace orv {

class PluginContext;

class InteractorAddEdge : public GLInteractorComposite {
  Q_OBJECT
 public:
  explicit InteractorAddEdge(const PluginContext* context = nullptr);

  std::string name() const override { return "InteractorAddEdge"; }
  std::string author() const override { return "Orvel developers"; }
  std::string date() const override { return "2026"; }
  std::string info() const override { return "Adds edges, with bends"; }
  std::string release() const override { return "1.0"; }
  std::string group() const override { return "Modification"; }
  unsigned int priority() const override { return 1; }
  QCursor cursor() const override { return QCursor(Qt::PointingHandCursor); }
  void construct() override;
};

}  // namespace orv
