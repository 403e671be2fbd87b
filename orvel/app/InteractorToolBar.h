#pragma once
// The tool bar of a view's interactors: their actions in the order given (highest priority
// first), one checked at a time, the current one checked.

#include <QList>
#include <QToolBar>

class QActionGroup;

namespace orv {

class Interactor;

class InteractorToolBar : public QToolBar {
  Q_OBJECT
 public:
  explicit InteractorToolBar(QWidget* parent = nullptr);

  // Shows the interactors' actions; current is checked. An empty list empties the bar.
  void setInteractors(const QList<Interactor*>& interactors, Interactor* current);
  QList<Interactor*> interactors() const { return shownInteractors; }

 signals:
  // The user chose another interactor.
  void interactorChosen(orv::Interactor* interactor);

 private:
  QList<Interactor*> shownInteractors;
  QActionGroup* group = nullptr;
};

}  // namespace orv
