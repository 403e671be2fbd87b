#pragma once
// One view plug-in object as the application holds it: created by name and set up, given a
// graph and a saved state, equipped with its compatible interactors, shown, and torn down in an
// order that its widgets survive.
//
// The view owns its panels and interactors' help widgets; whoever shows them (the main window)
// may reparent them, and the host takes them back before they are destroyed. The graphics view,
// its scene and the view itself are released by the host, graphics view first.

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "orvel/core/DataSet.h"

class QComboBox;
class QWidget;

namespace orv {

class Graph;
class Interactor;
class View;

class ViewHost : public QObject {
  Q_OBJECT
 public:
  // The view plug-in called name, set up (setupUi(), which may take a while: the view may wait
  // for its page); null with error set when there is no such view plug-in.
  static std::unique_ptr<ViewHost> create(const QString& name, QString& error);
  ~ViewHost() override;

  View* view() const { return plugin; }
  QString name() const { return pluginName; }
  QGraphicsView* graphicsView() const { return shown; }
  QList<QWidget*> panels() const;

  // Gives the view its graph (the view reacts through graphChanged), then the saved state.
  void setGraph(Graph* graph);
  void setState(const DataSet& state);
  DataSet state() const;

  // Equips the view with the interactors compatible with it, highest priority first, and makes
  // the first one current.
  void installInteractors();
  QList<Interactor*> interactors() const;
  Interactor* currentInteractor() const;
  void setCurrentInteractor(Interactor* interactor);

  // The display names of the view types the view offers: the items of the combo box of its
  // scene (the geographic view's "RoadMap", ..., "Globe"); empty when it has none.
  QStringList viewTypes() const;
  // The view type shown now: the combo box's current text; empty when it has none.
  QString currentViewType() const;
  // Chooses that view type as the user would, in the combo box; false when there is none. The
  // name is compared without regard to case ("globe" chooses "Globe").
  bool selectViewType(const QString& name);

  // What the view shows, at the size of the graphics view's viewport.
  QImage grab();

  // Processes every event for ms milliseconds: the time a view gets to settle (tiles to load,
  // animations to end).
  static void settle(int ms);
  // Processes every event until the view's drawing is settled (View::drawingSettled: the map's
  // tiles in, the fills done) and stays so for a moment, or limitMs have passed. False when the
  // limit ended the wait.
  bool settleDrawing(int limitMs);

 protected:
  // Right clicks in the view show the view's context menu.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ViewHost() = default;
  QComboBox* viewTypeComboBox() const;
  void takeBackWidgets();

  View* plugin = nullptr;
  QString pluginName;
  QPointer<QGraphicsView> shown;
  QPointer<QGraphicsScene> scene;
  QList<QPointer<QWidget>> panelWidgets;
};

}  // namespace orv
