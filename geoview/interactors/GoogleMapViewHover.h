#pragma once
// The hover component of the geographic view's navigation: the node under the pointer is shown
// apart, as an event filter of the view's GlMainWidget.
//
// A move with no button held picks the node drawn under the pointer (from the drawn geometry,
// without drawing) and has the view's graph composite draw it, its edges and its neighbours at
// full strength over the rest dimmed, with its label. Moving off it, a press, a wheel turn, a
// key, leaving the widget or uninstalling the interactor puts the picture back. Only the
// composite's rendering parameters change: the graph's properties, the undo history, saved
// states and other views never see a hover. No event is consumed.

#include <climits>

#include "orvel/gui/InteractorComponent.h"

namespace orv {
class GlGraphComposite;
}

class GoogleMapViewHover : public orv::InteractorComponent {
  Q_OBJECT
 public:
  GoogleMapViewHover() = default;
  ~GoogleMapViewHover() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Puts the picture back.
  void clear() override;
  void viewChanged(orv::View* view) override;

  // The node shown apart now, or UINT_MAX.
  unsigned hoveredNode() const;

 private:
  orv::GlGraphComposite* composite() const;
  // Shows node id apart (UINT_MAX: none); the view is repainted only when that changes.
  void highlight(unsigned id);
};
