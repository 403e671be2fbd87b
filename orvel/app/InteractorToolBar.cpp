/*
 * Fills a tool bar with actions that belong to the interactors and reports a click as
 * interactorChosen; the interactors must outlive their stay in the bar.
 */
#include "orvel/app/InteractorToolBar.h"

#include <QAction>
#include <QActionGroup>

#include "orvel/gui/Interactor.h"

namespace orv {

InteractorToolBar::InteractorToolBar(QWidget* parent) : QToolBar(tr("Interactors"), parent) {
  setObjectName("interactorToolBar");
}

void InteractorToolBar::setInteractors(const QList<Interactor*>& interactors, Interactor* current) {
  // The actions are the interactors'; the bar and the group only show them.
  clear();
  if (group) {
    for (QAction* a : group->actions()) {
      // Without this, an action shown a second time would emit interactorChosen twice per click,
      // and the old connection would keep its interactor pointer.
      disconnect(a, nullptr, this, nullptr);
      group->removeAction(a);
    }
    delete group;
    group = nullptr;
  }
  shownInteractors.clear();
  if (interactors.isEmpty()) return;
  group = new QActionGroup(this);
  group->setExclusive(true);
  for (Interactor* i : interactors) {
    QAction* action = i ? i->action() : nullptr;
    // An interactor without an action is left out, of interactors() too.
    if (!action) continue;
    action->setCheckable(true);
    action->setChecked(i == current);
    group->addAction(action);
    addAction(action);
    shownInteractors.push_back(i);
    connect(action, &QAction::triggered, this, [this, i] { emit interactorChosen(i); });
  }
}

}  // namespace orv
