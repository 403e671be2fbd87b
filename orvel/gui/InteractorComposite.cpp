/*
 * Passes the view, the target and requests to clear on to a list of components, each installed as
 * an event filter of the target. install first undoes the previous installation, and push_back
 * brings a late component to the state the others already have.
 */
#include "orvel/gui/InteractorComposite.h"

#include <QAction>

#include "orvel/gui/InteractorComponent.h"
#include "orvel/gui/View.h"

namespace orv {

InteractorComposite::InteractorComposite(const QIcon& icon, const QString& text)
    : interactorAction(new QAction(icon, text, this)) {
  interactorAction->setCheckable(true);
}

InteractorComposite::~InteractorComposite() {
  // Must run before the components are deleted, as it calls each of them.
  uninstall();
  qDeleteAll(componentList);
}

View* InteractorComposite::view() const { return currentView; }

void InteractorComposite::setView(View* v) {
  currentView = v;
  for (InteractorComponent* c : componentList) c->setView(v);
}

void InteractorComposite::install(QObject* t) {
  if (currentTarget == t && t) return;
  uninstall();
  currentTarget = t;
  if (!t) return;
  installed = true;
  for (InteractorComponent* c : componentList) {
    c->setTarget(t);
    c->init();
    t->installEventFilter(c);
  }
}

void InteractorComposite::uninstall() {
  // The flag is separate from currentTarget because that pointer becomes null when the target is
  // destroyed, and the components must still be cleared then.
  if (!installed) return;
  installed = false;
  QObject* t = currentTarget;
  for (InteractorComponent* c : componentList) {
    if (t) t->removeEventFilter(c);
    // Cleared while it can still reach its target (null when the target is already gone).
    c->clear();
    c->setTarget(nullptr);
  }
  currentTarget = nullptr;
}

void InteractorComposite::undoIsDone() {
  for (InteractorComponent* c : componentList) c->clear();
}

void InteractorComposite::push_back(InteractorComponent* c) {
  if (!c || componentList.contains(c)) return;
  componentList.push_back(c);
  if (currentView) c->setView(currentView);
  if (currentTarget) {
    c->setTarget(currentTarget);
    c->init();
    currentTarget->installEventFilter(c);
  }
}

}  // namespace orv
