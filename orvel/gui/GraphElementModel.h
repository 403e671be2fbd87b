#pragma once
// A table of one graph element's property values: one row per property of the graph, a single
// column holding the element's value; the vertical header names the property.
//
// Rows are sorted by name, case-insensitively, with the rendering properties (names "view"
// followed by a capital, such as "viewColor") after all others. Values come as typed QVariants:
// bool, int, double, QString, QColor, orv::Coord (positions and sizes) and, for edge bends, the
// text form. setData accepts those types, or text in the property's text form; a value the
// property cannot take is refused and changes nothing. When the graph has a shared undo stack,
// each edit is one undo step.
//
// The model follows the graph: it refreshes when properties are added or deleted or values change
// (once per release while notifications are held), and shows no rows once the element or the
// graph is gone.

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

namespace orv {

class Graph;
class PropertyInterface;

class GraphElementModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Roles {
    PropertyNameRole = Qt::UserRole + 1,  // QString
    PropertyTypeRole                      // QString: "layout", "size", "color", ...
  };

  ~GraphElementModel() override;

  Graph* graph() const { return currentGraph; }
  unsigned elementId() const { return id; }
  // The property names in row order.
  QStringList propertyNames() const { return names; }
  // The row of a property, or -1.
  int rowOf(const QString& propertyName) const { return names.indexOf(propertyName); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Whether a property name is one of the host's rendering properties.
  static bool isRenderingProperty(const QString& name);

 protected:
  GraphElementModel(Graph* g, unsigned elementId, bool nodes, QObject* parent);
  // Whether the element is in the graph.
  bool elementExists() const;

 private:
  class Watch;
  void rebuild();
  void valuesChanged();
  void graphGone();
  PropertyInterface* propertyAt(int row) const;

  Graph* currentGraph;
  unsigned id;
  bool isNode;
  bool deleted = false;
  QStringList names;
  std::unique_ptr<Watch> watch;
};

}  // namespace orv
