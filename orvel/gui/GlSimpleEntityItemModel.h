#pragma once
// A table of a drawing entity's attributes, one row each, a single value column; the vertical
// header names the attribute. The colours come first, where the entity has them ("fill color"
// and "outline color" for polygons, "color" for spheres), then "name" (its key in the first
// composite holding it, empty when none), "visible" and "bounding box" (text, world units).
// Colours and visibility are editable; the others are not.
//
// The model does not own the entity and cannot tell when it is destroyed: whoever shows the
// model drops it with the entity.

#include <QAbstractTableModel>
#include <QStringList>

namespace orv {

class GlSimpleEntity;

class GlSimpleEntityItemModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GlSimpleEntityItemModel(GlSimpleEntity* entity, QObject* parent = nullptr);

  GlSimpleEntity* entity() const { return current; }
  // The attribute names, in row order.
  QStringList attributes() const { return names; }
  int rowOf(const QString& attribute) const { return names.indexOf(attribute); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  GlSimpleEntity* current;
  QStringList names;
};

}  // namespace orv
