#pragma once
// The base of every view plug-in: a window on one graph that the host shows with its panels.
//
// The host builds a view through its factory, calls setupUi(), gives it a graph (setGraph, which
// calls graphChanged and emits graphSet), may restore a saved state (setState), and shows
// graphicsView() and configurationWidgets(). It equips the view with the interactors that declare
// themselves compatible (setInteractors) and picks the current one (setCurrentInteractor).
//
// Redraw triggers: after addRedrawTrigger(o), any change of o schedules one draw(nullptr) on the
// next pass of the event loop. Changes are coalesced (a thousand changes, one draw); changes made
// while observer notifications are held count once, at the release; a destroyed trigger is
// dropped. clearRedrawTriggers() forgets them all.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <memory>

#include "orvel/core/DataSet.h"
#include "orvel/core/Observable.h"
#include "orvel/core/Plugin.h"
#include "orvel/gui/GeographicExportSource.h"

class QGraphicsItem;
class QGraphicsView;
class QMenu;
class QPixmap;
class QPoint;
class QWidget;

namespace orv {

class Graph;
class Interactor;
class PluginProgress;

class View : public QObject, public Plugin, public Observable {
  Q_OBJECT
 public:
  View();
  ~View() override;

  std::string category() const override { return VIEW_CATEGORY; }
  std::string icon() const override { return ":/orvel/gui/icons/32/plugin_view.png"; }

  // Builds the widgets; called once, before anything else of the protocol.
  virtual void setupUi() {}
  // The widget the host shows; null until setupUi(). The host does not own it.
  virtual QGraphicsView* graphicsView() const { return nullptr; }
  // Panels the host shows beside the view, in order; the view owns them.
  virtual QList<QWidget*> configurationWidgets() const { return {}; }
  // What the host saves with its project and gives back to setState.
  virtual DataSet state() const { return DataSet(); }
  virtual void setState(const DataSet&) {}
  // The item of graphicsView()'s scene around which the host places its overlays; may be null.
  virtual QGraphicsItem* centralItem() const { return nullptr; }
  // Whether what the view shows is complete: no map tiles, fills or other parts of the drawing
  // still on their way. The headless picture waits until it is. True by default.
  virtual bool drawingSettled() const { return true; }
  // A picture of the view at the given size: graphicsView() rendered into it, or a null pixmap
  // when there is nothing to render or the size is empty.
  virtual QPixmap snapshot(const QSize& size);
  // The view's places of the nodes, paths of the edges and map regions, for a geographic export;
  // null (the default) for a view that does not place the graph on the Earth.
  virtual std::unique_ptr<GeographicExportSource> geographicExportSource() const { return nullptr; }

  Graph* graph() const { return currentGraph; }
  // Stores the graph (null allowed), calls graphChanged, emits graphSet. A graph destroyed
  // while set is dropped (graph() becomes null) and reported through graphDeleted.
  void setGraph(Graph* graph);

  // A change of o makes the view draw (see above); null and a second add of o are ignored.
  void addRedrawTrigger(Observable* o);
  void clearRedrawTriggers();
  std::vector<Observable*> redrawTriggers() const;

  // The interactors of the view, which it owns: setInteractors deletes those it held before
  // (the current one is uninstalled first), gives each new one this view, and keeps their order.
  void setInteractors(const QList<Interactor*>& interactors);
  QList<Interactor*> interactors() const { return interactorList; }
  // Uninstalls the previous current interactor, then calls currentInteractorChanged(i).
  // i must be one of interactors() or null.
  void setCurrentInteractor(Interactor* i);
  Interactor* currentInteractor() const { return current; }

  // Builds a menu, lets the view fill it (fillContextMenu) and runs it at the screen position;
  // nothing is shown when the view added no action.
  void showContextMenu(const QPoint& screenPos, const QPointF& scenePos);

 public slots:
  // Repaints: by default asks graphicsView() (when there is one) to repaint all of itself.
  virtual void draw(orv::PluginProgress* progress);
  // A lighter repaint; by default the same as draw.
  virtual void refresh(orv::PluginProgress* progress);
  virtual void graphChanged(orv::Graph*) {}
  // The graph is being destroyed; it must not be used any more.
  virtual void graphDeleted(orv::Graph*) {}
  virtual void applySettings() {}
  virtual void centerView() {}
  // By default installs the interactor on the view's GlMainWidget when it is a GlMainView, on
  // graphicsView()'s viewport otherwise.
  virtual void currentInteractorChanged(orv::Interactor* i);

 signals:
  void graphSet(orv::Graph* graph);
  // A standing remark about what the view shows ("5 of 53 nodes have no position and are not
  // drawn"), for the host's status bar; an empty text withdraws it.
  void statusMessage(const QString& text);

 protected slots:
  virtual void fillContextMenu(QMenu*, const QPointF&) {}

 private:
  class TriggerWatch;
  class GraphWatch;
  void scheduleDraw();
  void runScheduledDraw();
  void graphGone();

  Graph* currentGraph = nullptr;
  std::unique_ptr<TriggerWatch> triggers;  // observes the triggers
  std::unique_ptr<GraphWatch> graphWatch;  // listens to the graph for its destruction
  bool drawPending = false;
  QList<Interactor*> interactorList;
  Interactor* current = nullptr;
};

}  // namespace orv

// So that graphSet and the slots taking these pointers work in queued connections and spies.
Q_DECLARE_OPAQUE_POINTER(orv::Graph*)
Q_DECLARE_METATYPE(orv::Graph*)
Q_DECLARE_OPAQUE_POINTER(orv::PluginProgress*)
Q_DECLARE_METATYPE(orv::PluginProgress*)
