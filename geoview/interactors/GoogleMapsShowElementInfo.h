#pragma once
// The get-information component: a left click on a node, an edge or a polygon of the polygon
// map shows its values in a small panel floating over the geographic view, next to the pointer;
// while the pointer moves, the cursor tells whether an element lies under it.
//
// It filters the events of the view's GlMainWidget and of its own panel. A click that opens the
// panel for a node or an edge is consumed; one on a polygon goes on (to the navigator). The
// panel is hidden by the next left click, by a wheel turn over the view, by Escape (over the
// view or in the panel; then the key goes no further), by clear(), and closed when the view is
// given a graph; presses and wheel turns on the panel itself stay there. For an edge, a line
// under the title names its source and target.
//
// The panel (built from the ElementInformationsWidget form) lives in the view's graphics scene
// from viewChanged on; the component deletes it with itself, unless the scene went first.

#include <QPointer>

#include "geoview/interactors/Ui_ElementInformationsWidgetData.h"
#include "orvel/core/Elements.h"
#include "orvel/gui/InteractorComponent.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/SelectedEntity.h"

class QAbstractItemModel;
class QGraphicsProxyWidget;
class QHelpEvent;
class QPropertyAnimation;
class QTableView;

namespace orv {

class GlMainWidget;
class Graph;
class GlSimpleEntityItemModel;
class GoogleMapsView;

class GoogleMapsShowElementInfo : public InteractorComponent {
  Q_OBJECT
 public:
  GoogleMapsShowElementInfo();
  ~GoogleMapsShowElementInfo() override;

  bool eventFilter(QObject* watched, QEvent* event) override;
  // Default cursor on the view's GL widget, panel hidden.
  void clear() override;
  // Keeps the view when it is a geographic view: the panel joins its scene and closes when the
  // view gets a graph. Any other view (or none) gets nothing.
  void viewChanged(View* view) override;
  // What lies under the widget pixel (x, y): a node or an edge first, else the front-most
  // drawing entity. False when there is nothing.
  virtual bool pick(int x, int y, SelectedEntity& selectedEntity);

  // The panel's table of values; null once the panel is gone.
  QTableView* tableView() const;
  QWidget* panel() const;
  // The scene item carrying the panel.
  QGraphicsProxyWidget* panelItem() const;

 private:
  GlMainWidget* glWidget(QObject* watched = nullptr) const;
  // Puts the panel in the view's graphics scene when it is not there yet.
  void joinScene();
  bool showElement(const SelectedEntity& picked, int x, int y);
  // Names an edge's source and target under the title; hides that line for anything else.
  void showEnds(Graph* g, edge e);
  // The tool tip of the value under the pointer: the whole value, wrapped, as plain text.
  void showValueTip(QHelpEvent* help);
  void setModel(QAbstractItemModel* model);
  void placePanel(int x, int y);
  void fadeIn();
  void hidePanel();
  void dropVanishedPolygon();

  QPointer<GoogleMapsView> googleMapsView;
  QPointer<QWidget> informationsWidget;
  QPointer<QGraphicsProxyWidget> informationsWidgetItem;
  QPointer<QWidget> tableViewport;  // kept: the table may be half destroyed when its events come
  Ui::ElementInformationsWidgetData form;
  // Holds the polygon on display without owning it: a destroyed entity leaves every composite
  // holding it, so an empty watch means the table's model points at nothing any more.
  GlComposite shownPolygon{false};
  QPointer<GlSimpleEntityItemModel> polygonModel;
  QPointer<QPropertyAnimation> fade;
};

}  // namespace orv
