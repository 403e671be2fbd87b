#pragma once
// One part of an interactor: an event filter of the widget the interactor is installed on.
//
// The composite gives every component its view (setView, which calls viewChanged) and, at
// install, its target (init() runs first, then the component becomes an event filter of the
// target). clear() drops whatever the component holds for the user's current gesture; the
// composite calls it at uninstall and after an undo.

#include <QObject>
#include <QPointer>

namespace orv {

class View;

class InteractorComponent : public QObject {
  Q_OBJECT
 public:
  InteractorComponent() = default;
  ~InteractorComponent() override = default;

  bool eventFilter(QObject* watched, QEvent* event) override;
  View* view() const;
  // The object whose events the component filters; null while not installed.
  QObject* target() const { return currentTarget; }

  // Stores the view and calls viewChanged.
  void setView(View* v);
  void setTarget(QObject* t) { currentTarget = t; }

  virtual void viewChanged(View*) {}
  virtual void clear() {}
  virtual void init() {}

 private:
  QPointer<View> currentView;
  QPointer<QObject> currentTarget;
};

}  // namespace orv
