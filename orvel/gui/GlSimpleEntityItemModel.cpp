/*
 * Presents one drawing entity as a one-column Qt table whose rows depend on the entity's concrete
 * type. The constructor fixes the list of attribute names, and the other methods use a row as an
 * index into that list, then pick a getter or setter by comparing the name. Values are read from
 * the entity on each data() call, but only setData() signals a change, so changes made elsewhere
 * are not announced.
 */
#include "orvel/gui/GlSimpleEntityItemModel.h"

#include <QColor>

#include "orvel/core/TypeText.h"
#include "orvel/gui/MetaTypes.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlSphere.h"

namespace orv {

namespace {

const QString fillName = "fill color", outlineName = "outline color", colorName = "color", nameName = "name",
              visibleName = "visible", boxName = "bounding box";

QString boxText(const BoundingBox& b) {
  if (!b.isValid()) return QString();
  return QString::fromStdString(typetext::toText(b[0]) + "-" + typetext::toText(b[1]));
}

}  // namespace

GlSimpleEntityItemModel::GlSimpleEntityItemModel(GlSimpleEntity* entity, QObject* parent)
    : QAbstractTableModel(parent), current(entity) {
  // Without an entity the list stays empty, so the table has no rows.
  if (!current) return;
  if (dynamic_cast<GlComplexPolygon*>(current)) names << fillName << outlineName;
  if (dynamic_cast<GlSphere*>(current)) names << colorName;
  names << nameName << visibleName << boxName;
}

// A valid parent is a cell, and cells of a flat table have no children.
int GlSimpleEntityItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : names.size(); }

int GlSimpleEntityItemModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant GlSimpleEntityItemModel::data(const QModelIndex& index, int role) const {
  // An invalid index has row and column -1 and is turned away here, before names.at() needs a row
  // in range.
  if (!current || index.column() != 0 || index.row() < 0 || index.row() >= names.size()) return QVariant();
  if (role != Qt::DisplayRole && role != Qt::EditRole) return QVariant();
  const QString& attribute = names.at(index.row());
  auto* polygon = dynamic_cast<GlComplexPolygon*>(current);
  auto* sphere = dynamic_cast<GlSphere*>(current);
  if (attribute == fillName && polygon) return toQColor(polygon->getFillColor());
  if (attribute == outlineName && polygon) return toQColor(polygon->getOutlineColor());
  if (attribute == colorName && sphere) return toQColor(sphere->getColor());
  if (attribute == visibleName) return current->isVisible();
  if (attribute == boxName) return boxText(current->getBoundingBox());
  if (attribute == nameName) {
    // An entity held by several composites shows only the key it has in the first.
    const auto& parents = current->getParents();
    return parents.empty() ? QString() : QString::fromStdString(parents.front()->findKey(current));
  }
  return QVariant();
}

bool GlSimpleEntityItemModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // flags() also turns away a null entity, a bad index and the read-only rows, so names.at() below
  // is in range.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const QString& attribute = names.at(index.row());
  if (attribute == visibleName) {
    if (value.userType() != QMetaType::Bool) return false;
    current->setVisible(value.toBool());
  } else {
    // Every editable row but the visibility is a colour. The variant must hold a QColor itself:
    // the string "red" is refused.
    if (value.userType() != QMetaType::QColor || !value.value<QColor>().isValid()) return false;
    const Color c = toColor(value.value<QColor>());
    if (auto* polygon = dynamic_cast<GlComplexPolygon*>(current)) {
      if (attribute == fillName) polygon->setFillColor(c);
      if (attribute == outlineName) polygon->setOutlineColor(c);
    }
    if (auto* sphere = dynamic_cast<GlSphere*>(current))
      if (attribute == colorName) sphere->setColor(c);
  }
  emit dataChanged(index, index);
  return true;
}

QVariant GlSimpleEntityItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) return section == 0 ? tr("Value") : QVariant();
  return section >= 0 && section < names.size() ? QVariant(names.at(section)) : QVariant();
}

Qt::ItemFlags GlSimpleEntityItemModel::flags(const QModelIndex& index) const {
  if (!current || !index.isValid() || index.row() >= names.size()) return Qt::NoItemFlags;
  const QString& attribute = names.at(index.row());
  // Read-only rows are the listed exceptions: an attribute added later is editable unless named
  // here, and setData() would take it for a colour.
  const bool editable = attribute != nameName && attribute != boxName;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

}  // namespace orv
