/*
 * Gives interactor components their default behaviour: events pass on unconsumed, and setView
 * stores the view before calling viewChanged.
 */
#include "orvel/gui/InteractorComponent.h"

#include "orvel/gui/View.h"

namespace orv {

bool InteractorComponent::eventFilter(QObject* watched, QEvent* event) {
  return QObject::eventFilter(watched, event);
}

View* InteractorComponent::view() const { return currentView; }

void InteractorComponent::setView(View* v) {
  currentView = v;
  viewChanged(v);
}

}  // namespace orv
