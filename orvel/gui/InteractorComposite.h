#pragma once
// An interactor made of components, each an event filter of the target it is installed on.
//
// Components are filters in push_back order, and Qt calls the last installed filter first: the
// last pushed component sees each event first and may consume it before the others. The
// composite owns its components and its action (checkable, made from the icon and the text).

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include "orvel/gui/Interactor.h"

namespace orv {

class InteractorComponent;

class InteractorComposite : public Interactor {
  Q_OBJECT
 public:
  InteractorComposite(const QIcon& icon, const QString& text);
  ~InteractorComposite() override;

  QAction* action() const override { return interactorAction; }
  View* view() const override;
  void setView(View* view) override;
  void install(QObject* target) override;
  void uninstall() override;
  // Clears every component: what they held may name elements the undo removed.
  void undoIsDone() override;

  // Adds a component (owned from now on); it gets the current view, and the current target when
  // the composite is installed.
  void push_back(InteractorComponent* component);
  QList<InteractorComponent*> components() const { return componentList; }
  // The object the composite is installed on; null while not installed.
  QObject* target() const { return currentTarget; }

 private:
  QAction* interactorAction;
  QList<InteractorComponent*> componentList;
  QPointer<View> currentView;
  QPointer<QObject> currentTarget;
  bool installed = false;
};

}  // namespace orv
