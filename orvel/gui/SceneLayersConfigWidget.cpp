/*
 * Shows a scene's layers and entities as a tree of check boxes and keeps the two in step both
 * ways. Each draw of the bound widget leads to refresh, which compares a fresh signature of the
 * scene with the one the tree was built from: a difference rebuilds the tree, a match only updates
 * the ticks. A user's tick goes through itemChanged to the layer or entity and then redraws. Items
 * hold raw addresses, so the signature has to match before one is dereferenced.
 */
#include "orvel/gui/SceneLayersConfigWidget.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "orvel/gui/GlScreenOverlay.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"

namespace orv {

namespace {

// Items keep what they stand for: a layer or an entity, by address; the tree is rebuilt
// whenever the scene's contents change, so the addresses are those of live objects.
const int layerRole = Qt::UserRole + 1;
// An item carries just one of the two roles; whether the layerRole data is valid tells a layer
// from an entity.
const int entityRole = Qt::UserRole + 2;

// Appends one line per entity, depth first in draw order, so a reordering also changes the result.
// With made-up addresses, entity "a" in layer "Main" gives "Main@1f0/a@2c0". The address makes a
// new object under an old key count as a change.
void describe(GlComposite* composite, const QString& prefix, QStringList& out) {
  for (GlSimpleEntity* e : composite->getDrawOrder()) {
    const QString line = prefix + QString::fromStdString(composite->findKey(e)) + "@" +
                         QString::number(reinterpret_cast<quintptr>(e), 16);
    out << line;
    auto* child = dynamic_cast<GlComposite*>(e);
    // A graph composite is listed but not entered. addEntities makes the same cut, so the
    // signature covers exactly the items in the tree.
    if (child && !dynamic_cast<GlGraphComposite*>(e)) describe(child, line + "/", out);
  }
}

}  // namespace

SceneLayersConfigWidget::SceneLayersConfigWidget(QWidget* parent) : QWidget(parent) {
  setWindowTitle(tr("Layers"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view = new QTreeWidget(this);
  view->setObjectName("layerTree");
  view->setColumnCount(1);
  view->setHeaderLabels({tr("Layers and entities (shown when checked)")});
  view->header()->setStretchLastSection(true);
  layout->addWidget(view);
  connect(view, &QTreeWidget::itemChanged, this, &SceneLayersConfigWidget::itemChanged);
}

GlMainWidget* SceneLayersConfigWidget::glMainWidget() const { return widget; }

void SceneLayersConfigWidget::setGlMainWidget(GlMainWidget* w) {
  if (widget) disconnect(widget, nullptr, this, nullptr);
  widget = w;
  if (widget) connect(widget.data(), &GlMainWidget::viewDrawn, this, &SceneLayersConfigWidget::refresh);
  shown.clear();
  rebuild();
}

QStringList SceneLayersConfigWidget::signature() const {
  QStringList out;
  if (!widget) return out;
  for (const auto& entry : widget->getScene()->getLayersList()) {
    // rebuild skips this layer too; otherwise overlays coming and going would rebuild the tree.
    if (entry.first == GlScreenOverlay::layerName) continue;
    const QString layer = QString::fromStdString(entry.first) + "@" + QString::number(reinterpret_cast<quintptr>(entry.second), 16);
    out << layer;
    describe(entry.second->getComposite(), layer + "/", out);
  }
  return out;
}

void SceneLayersConfigWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void SceneLayersConfigWidget::refresh() {
  // Visibility is not part of the signature, so showing or hiding something takes the cheaper path
  // below, which keeps the items and what the user has expanded.
  if (signature() != shown) {
    rebuild();
    return;
  }
  // setCheckState emits itemChanged; the flag keeps ticks set by code from being taken for the
  // user's and causing another draw.
  building = true;
  for (int i = 0; i < view->topLevelItemCount(); ++i) updateChecks(view->topLevelItem(i));
  building = false;
}

void SceneLayersConfigWidget::rebuild() {
  building = true;
  view->clear();
  // Taken in the same call that fills the tree, so the signature and the stored addresses describe
  // the same scene.
  shown = signature();
  if (widget) {
    for (const auto& entry : widget->getScene()->getLayersList()) {
      if (entry.first == GlScreenOverlay::layerName) continue;
      auto* item = new QTreeWidgetItem(view, {QString::fromStdString(entry.first)});
      item->setData(0, layerRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry.second)));
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(0, entry.second->isVisible() ? Qt::Checked : Qt::Unchecked);
      addEntities(item, entry.second->getComposite());
      item->setExpanded(true);
    }
  }
  building = false;
}

void SceneLayersConfigWidget::addEntities(QTreeWidgetItem* parent, GlComposite* composite) {
  for (GlSimpleEntity* e : composite->getDrawOrder()) {
    auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(composite->findKey(e))});
    item->setData(0, entityRole, QVariant::fromValue(reinterpret_cast<quintptr>(e)));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(0, e->isVisible() ? Qt::Checked : Qt::Unchecked);
    auto* child = dynamic_cast<GlComposite*>(e);
    if (child && !dynamic_cast<GlGraphComposite*>(e)) addEntities(item, child);
  }
}

// Reads visibility through the stored addresses, so call it only once the signature has been found
// equal to shown.
void SceneLayersConfigWidget::updateChecks(QTreeWidgetItem* item) {
  bool visible = true;
  if (item->data(0, layerRole).isValid())
    visible = reinterpret_cast<GlLayer*>(item->data(0, layerRole).value<quintptr>())->isVisible();
  else
    visible = reinterpret_cast<GlSimpleEntity*>(item->data(0, entityRole).value<quintptr>())->isVisible();
  item->setCheckState(0, visible ? Qt::Checked : Qt::Unchecked);
  for (int i = 0; i < item->childCount(); ++i) updateChecks(item->child(i));
}

void SceneLayersConfigWidget::itemChanged(QTreeWidgetItem* item, int column) {
  if (building || column != 0 || !widget) return;
  // The scene may have changed since the tree was drawn: act only on what is still there.
  if (signature() != shown) {
    // The user's tick is dropped here: the new tree shows the visibility the scene really has.
    rebuild();
    return;
  }
  const bool visible = item->checkState(0) == Qt::Checked;
  if (item->data(0, layerRole).isValid())
    reinterpret_cast<GlLayer*>(item->data(0, layerRole).value<quintptr>())->setVisible(visible);
  else
    reinterpret_cast<GlSimpleEntity*>(item->data(0, entityRole).value<quintptr>())->setVisible(visible);
  widget->draw(false);
}

}  // namespace orv
