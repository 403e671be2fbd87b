#include "geoview/interactors/GoogleMapsShowElementInfo.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QStandardItemModel>
#include <QToolTip>

#include "geoview/polygons/regionInformation.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/Graph.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/GlSimpleEntityItemModel.h"
#include "orvel/gui/GraphEdgeElementModel.h"
#include "orvel/gui/GraphNodeElementModel.h"
#include "orvel/gui/OrvelItemDelegate.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

namespace {

constexpr int fadeInMs = 100;

bool isMouseEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return true;
    default:
      return false;
  }
}

void setCursorShape(QWidget* w, Qt::CursorShape shape) {
  if (w && w->cursor().shape() != shape) w->setCursor(QCursor(shape));
}

// A value as a tool tip shows it whole: as plain text (markup in it is not read), its spaces and
// line breaks kept, wrapped at the tip's width. A run of text too long for a line may break
// anywhere: it gets an invisible break opportunity (a zero-width space) every 40 characters.
QString wholeValueTip(const QString& value) {
  constexpr int longestRun = 40;
  QString broken;
  broken.reserve(value.size() + value.size() / longestRun);
  int run = 0;
  for (const QChar c : value) {
    if (c.isSpace()) {
      run = 0;
    } else if (++run > longestRun && !c.isLowSurrogate() && !c.isMark()) {
      broken += QChar(0x200b);
      run = 1;
    }
    broken += c;
  }
  return QStringLiteral("<p style='white-space:pre-wrap'>") + broken.toHtmlEscaped() + QStringLiteral("</p>");
}

bool isEscape(const QEvent* event) {
  return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

// A node as the panel names it: "node #3", followed by its label as the view draws it, else by
// its "name" or "label" property, when it has one.
QString nodeCaption(Graph* g, node n) {
  QString caption = QCoreApplication::translate("GoogleMapsShowElementInfo", "node #%1").arg(n.id);
  for (const char* name : {"viewLabel", "name", "label"}) {
    auto* p = dynamic_cast<StringProperty*>(g->getProperty(name));
    const QString text = p ? QString::fromStdString(p->getNodeValue(n)).simplified() : QString();
    if (!text.isEmpty()) return caption + QStringLiteral(" (") + text + QStringLiteral(")");
  }
  return caption;
}

}  // namespace

GoogleMapsShowElementInfo::GoogleMapsShowElementInfo() {
  informationsWidget = new QWidget();
  form.setupUi(informationsWidget);
  informationsWidget->installEventFilter(this);
  // The view does not own its delegate: the panel does.
  form.tableView->setItemDelegate(new OrvelItemDelegate(informationsWidget));
  tableViewport = form.tableView->viewport();
  tableViewport->installEventFilter(this);
  informationsWidgetItem = new QGraphicsProxyWidget();
  informationsWidgetItem->setWidget(informationsWidget);
  informationsWidgetItem->hide();
}

GoogleMapsShowElementInfo::~GoogleMapsShowElementInfo() {
  if (tableViewport) tableViewport->removeEventFilter(this);
  if (informationsWidget) informationsWidget->removeEventFilter(this);
  // The item owns the panel; either may already be gone with the scene that held them.
  if (informationsWidgetItem)
    delete informationsWidgetItem.data();
  else
    delete informationsWidget.data();
}

QTableView* GoogleMapsShowElementInfo::tableView() const { return informationsWidget ? form.tableView : nullptr; }

QWidget* GoogleMapsShowElementInfo::panel() const { return informationsWidget; }

QGraphicsProxyWidget* GoogleMapsShowElementInfo::panelItem() const { return informationsWidgetItem; }

GlMainWidget* GoogleMapsShowElementInfo::glWidget(QObject* watched) const {
  if (GlMainWidget* w = qobject_cast<GlMainWidget*>(target())) return w;
  if (googleMapsView)
    if (GoogleMapsGraphicsView* scene = googleMapsView->getGoogleMapsGraphicsView()) return scene->getGlMainWidget();
  return qobject_cast<GlMainWidget*>(watched);
}

void GoogleMapsShowElementInfo::viewChanged(View* view) {
  auto* geoView = qobject_cast<GoogleMapsView*>(view);
  if (!informationsWidgetItem) {
    googleMapsView = geoView;
    return;
  }
  if (geoView != googleMapsView) {
    if (googleMapsView)
      disconnect(googleMapsView, SIGNAL(graphSet(orv::Graph*)), informationsWidgetItem, SLOT(close()));
    // Out of the old view's scene, so that its end does not take the panel with it.
    hidePanel();
    if (QGraphicsScene* old = informationsWidgetItem->scene()) old->removeItem(informationsWidgetItem);
    googleMapsView = geoView;
    if (geoView) connect(geoView, SIGNAL(graphSet(orv::Graph*)), informationsWidgetItem, SLOT(close()));
  }
  joinScene();
}

void GoogleMapsShowElementInfo::joinScene() {
  if (!googleMapsView || !informationsWidgetItem) return;
  QGraphicsView* graphicsView = googleMapsView->graphicsView();
  QGraphicsScene* scene = graphicsView ? graphicsView->scene() : nullptr;
  if (scene && informationsWidgetItem->scene() != scene) scene->addItem(informationsWidgetItem);
}

void GoogleMapsShowElementInfo::clear() {
  if (QWidget* w = glWidget()) setCursorShape(w, Qt::ArrowCursor);
  hidePanel();
}

bool GoogleMapsShowElementInfo::pick(int x, int y, SelectedEntity& selectedEntity) {
  GlMainWidget* w = glWidget();
  if (!w) return false;
  if (w->pickNodesEdges(x, y, selectedEntity, nullptr)) return true;
  std::vector<SelectedEntity> entities;
  if (w->pickGlEntities(x, y, entities, nullptr) && !entities.empty()) {
    selectedEntity = entities.front();
    return true;
  }
  return false;
}

bool GoogleMapsShowElementInfo::eventFilter(QObject* watched, QEvent* event) {
  if (!event) return false;
  if (informationsWidget && watched == informationsWidget) {
    // Accepted as well: a proxied widget's event that is only filtered counts as ignored, and
    // the scene would then hand it to the view underneath. Escape comes here from the panel's
    // children that leave it (the table; an open editor keeps its own Escape).
    if (isEscape(event)) {
      event->accept();
      hidePanel();
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel) {
      event->accept();
      return true;
    }
    return false;
  }
  if (tableViewport && watched == tableViewport) {
    // What would make the table read its model; nothing of the kind comes while it is destroyed.
    switch (event->type()) {
      case QEvent::Paint:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        dropVanishedPolygon();
        break;
      case QEvent::ToolTip:
        dropVanishedPolygon();
        showValueTip(static_cast<QHelpEvent*>(event));
        return true;
      default:
        break;
    }
    return false;
  }

  if (event->type() == QEvent::Wheel && informationsWidgetItem && informationsWidgetItem->isVisible()) {
    hidePanel();
    return false;
  }
  // Escape over the view closes an open panel, and is not taken for a navigation key.
  if (isEscape(event) && informationsWidgetItem && informationsWidgetItem->isVisible()) {
    hidePanel();
    return true;
  }
  if (!isMouseEvent(event)) return false;

  auto* mouse = static_cast<QMouseEvent*>(event);
  if (event->type() == QEvent::MouseMove) {
    SelectedEntity picked;
    setCursorShape(glWidget(watched), pick(mouse->x(), mouse->y(), picked) ? Qt::WhatsThisCursor : Qt::ArrowCursor);
    return false;
  }
  if (event->type() != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton) return false;

  // A left click always closes an open panel first.
  hidePanel();
  SelectedEntity picked;
  if (!pick(mouse->x(), mouse->y(), picked)) return false;
  return showElement(picked, mouse->x(), mouse->y());
}

bool GoogleMapsShowElementInfo::showElement(const SelectedEntity& picked, int x, int y) {
  if (!informationsWidget || !informationsWidgetItem) return false;
  // A view given before its widgets were built had no scene yet.
  joinScene();
  const SelectedEntity::SelectedEntityType type = picked.getEntityType();

  if (type == SelectedEntity::NODE_SELECTED || type == SelectedEntity::EDGE_SELECTED) {
    const bool isNode = type == SelectedEntity::NODE_SELECTED;
    const unsigned id = picked.getComplexEntityId();
    Graph* g = googleMapsView ? googleMapsView->graph() : nullptr;
    if (!g) g = picked.getComplexEntityGraph();
    informationsWidgetItem->show();
    form.label->setText(isNode ? tr("Node") : tr("Edge"));
    if (isNode)
      setModel(new GraphNodeElementModel(g, id, informationsWidget));
    else
      setModel(new GraphEdgeElementModel(g, id, informationsWidget));
    form.label->setText(form.label->text() + QStringLiteral(" #") + QString::number(id));
    showEnds(g, isNode ? edge() : edge(id));
    placePanel(x, y);
    fadeIn();
    return true;
  }

  auto* polygon = type == SelectedEntity::SIMPLE_ENTITY_SELECTED ? dynamic_cast<GlComplexPolygon*>(picked.getSimpleEntity())
                                                                 : nullptr;
  if (!polygon) return false;
  informationsWidgetItem->show();
  showEnds(nullptr, edge());
  // The polygon's name is its key in the first composite holding it (the polygon map); a
  // polygon held by none has no name to show.
  const auto& parents = polygon->getParents();
  const std::string key = parents.empty() ? std::string() : parents.front()->findKey(polygon);
  form.label->setText(QString::fromStdString(key));
  // A region of a GeoJSON map, or one "Colour regions" measured, shows its name, properties and
  // value; any other polygon its drawing attributes.
  double value = 0;
  QString valueTitle;
  GoogleMapsGraphicsView* sceneView = googleMapsView ? googleMapsView->getGoogleMapsGraphicsView() : nullptr;
  const bool hasValue = sceneView && !key.empty() && sceneView->regionValue(key, value, valueTitle);
  if (QAbstractItemModel* region = regionInformationModel(polygon, key, hasValue, value, valueTitle, informationsWidget)) {
    setModel(region);
  } else {
    auto* model = new GlSimpleEntityItemModel(polygon, informationsWidget);
    setModel(model);
    polygonModel = model;
  }
  shownPolygon.addGlEntity(polygon, "shown");
  // Room for two rows of the table under the title.
  QTableView* table = form.tableView;
  informationsWidget->setMaximumHeight(table->rowHeight(0) + table->rowHeight(1) + informationsWidget->layout()->spacing() +
                                       form.label->height() + 10);
  placePanel(x, y);
  fadeIn();
  return false;
}

void GoogleMapsShowElementInfo::showValueTip(QHelpEvent* help) {
  // The panel is narrow: a value it cuts is read whole in the tip.
  QTableView* table = form.tableView;
  const QModelIndex index = table->model() ? table->indexAt(help->pos()) : QModelIndex();
  const QString value = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
  if (value.isEmpty()) {
    QToolTip::hideText();
    help->ignore();
    return;
  }
  QToolTip::showText(help->globalPos(), wholeValueTip(value), tableViewport, table->visualRect(index));
  help->accept();
}

void GoogleMapsShowElementInfo::showEnds(Graph* g, edge e) {
  if (!g || !g->isElement(e)) {
    form.endsLabel->hide();
    form.endsLabel->clear();
    return;
  }
  const std::pair<node, node> ends = g->ends(e);
  form.endsLabel->setText(tr("Source: %1\nTarget: %2").arg(nodeCaption(g, ends.first), nodeCaption(g, ends.second)));
  form.endsLabel->show();
}

void GoogleMapsShowElementInfo::setModel(QAbstractItemModel* model) {
  // First: the table's own events, sent while it changes models, come back to the filter.
  polygonModel = nullptr;
  shownPolygon.reset(false);
  QTableView* table = form.tableView;
  QAbstractItemModel* previous = table->model();
  QItemSelectionModel* previousSelection = table->selectionModel();
  table->setModel(model);
  // Each display makes a new model: the one it replaces would otherwise stay alive with the
  // panel, still following the graph's every change.
  if (previousSelection && previousSelection->parent() == table) delete previousSelection;
  if (previous && previous != model && previous->parent() == informationsWidget) delete previous;
}

void GoogleMapsShowElementInfo::placePanel(int x, int y) {
  QGraphicsView* graphicsView = googleMapsView ? googleMapsView->graphicsView() : nullptr;
  const QRectF sceneRect = graphicsView ? graphicsView->sceneRect()
                                        : (informationsWidgetItem->scene() ? informationsWidgetItem->scene()->sceneRect() : QRectF());
  const QSizeF size = informationsWidgetItem->size();
  double px = x, py = y;
  if (px + size.width() > sceneRect.width()) px -= size.width();
  if (py + size.height() > sceneRect.height()) py -= size.height();
  informationsWidgetItem->setPos(int(px), int(py));
}

void GoogleMapsShowElementInfo::fadeIn() {
  if (fade) fade->stop();  // deletes it
  auto* animation = new QPropertyAnimation(informationsWidgetItem, "opacity", informationsWidgetItem);
  animation->setDuration(fadeInMs);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  fade = animation;
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void GoogleMapsShowElementInfo::hidePanel() {
  if (informationsWidgetItem && informationsWidgetItem->isVisible()) informationsWidgetItem->hide();
}

void GoogleMapsShowElementInfo::dropVanishedPolygon() {
  if (!polygonModel || !shownPolygon.getGlEntities().empty()) return;
  // The polygon map was reloaded under the panel: nothing of the table may reach the old polygon.
  setModel(nullptr);
  QMetaObject::invokeMethod(this, [this] { hidePanel(); }, Qt::QueuedConnection);
}

}  // namespace orv
