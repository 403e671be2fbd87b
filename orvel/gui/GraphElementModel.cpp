/*
 * Shows the property values of one node or edge as a table and writes edits back to the graph.
 * rebuild() collects and sorts the property names and puts the watch on each property; data() and
 * setData() then find a row's property by name through propertyAt() and convert with valueOf() and
 * setValueOf(). The watch turns graph and property events into a rebuild, a refresh of all rows
 * or, once the graph is deleted, an emptied model.
 */
#include "orvel/gui/GraphElementModel.h"

#include <algorithm>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/gui/MetaTypes.h"

namespace orv {

namespace {

// The cast is checked, so a property whose class does not match its type name is refused instead
// of being written as the wrong type.
template <typename P, typename T>
bool setTyped(PropertyInterface* p, bool isNode, unsigned id, const T& v) {
  auto* t = dynamic_cast<P*>(p);
  if (!t) return false;
  if (isNode)
    t->setNodeValue(node(id), v);
  else
    t->setEdgeValue(edge(id), v);
  return true;
}

// The type name alone decides the static casts, so a property class that reports one of these
// names must derive from the class cast to here.
QVariant valueOf(const PropertyInterface* p, bool isNode, unsigned id) {
  const std::string type = p->getTypename();
  const node n(id);
  const edge e(id);
  if (type == "bool") {
    auto* t = static_cast<const BooleanProperty*>(p);
    return isNode ? t->getNodeValue(n) : t->getEdgeValue(e);
  }
  if (type == "int") {
    auto* t = static_cast<const IntegerProperty*>(p);
    return isNode ? t->getNodeValue(n) : t->getEdgeValue(e);
  }
  if (type == "double") {
    auto* t = static_cast<const DoubleProperty*>(p);
    return isNode ? t->getNodeValue(n) : t->getEdgeValue(e);
  }
  if (type == "string") {
    auto* t = static_cast<const StringProperty*>(p);
    return QString::fromStdString(isNode ? t->getNodeValue(n) : t->getEdgeValue(e));
  }
  if (type == "color") {
    auto* t = static_cast<const ColorProperty*>(p);
    return toQColor(isNode ? t->getNodeValue(n) : t->getEdgeValue(e));
  }
  if (type == "size") {
    auto* t = static_cast<const SizeProperty*>(p);
    return QVariant::fromValue(isNode ? t->getNodeValue(n) : t->getEdgeValue(e));
  }
  if (type == "layout" && isNode) return QVariant::fromValue(static_cast<const LayoutProperty*>(p)->getNodeValue(n));
  // Edge bends and types of other modules: their text form.
  return QString::fromStdString(isNode ? p->getNodeStringValue(n) : p->getEdgeStringValue(e));
}

// The property parses the text itself, and its verdict becomes the result of setData().
bool setFromText(PropertyInterface* p, bool isNode, unsigned id, const QString& text) {
  const std::string s = text.toStdString();
  return isNode ? p->setNodeStringValue(node(id), s) : p->setEdgeStringValue(edge(id), s);
}

// Sets the value from a variant of the property's own type, or from text in its text form.
bool setValueOf(PropertyInterface* p, bool isNode, unsigned id, const QVariant& v) {
  // A typed branch needs both the property type and the variant type to match; the rest falls
  // through to the text form at the end. For an "int" property, the string "12" is parsed by the
  // property, while a bool matches nothing and is refused.
  const std::string type = p->getTypename();
  const int userType = v.userType();
  if (type == "color" && userType == QMetaType::QColor) {
    const QColor c = v.value<QColor>();
    return c.isValid() && setTyped<ColorProperty>(p, isNode, id, toColor(c));
  }
  if ((type == "size" || (type == "layout" && isNode)) && userType == qMetaTypeId<Coord>()) {
    const Coord c = v.value<Coord>();
    if (type == "size") return setTyped<SizeProperty>(p, isNode, id, c);
    // setTyped() would compile its edge branch too, and an edge's layout value is its bends, not
    // one Coord.
    auto* layout = dynamic_cast<LayoutProperty*>(p);
    if (!layout) return false;
    layout->setNodeValue(node(id), c);
    return true;
  }
  if (type == "bool" && userType == QMetaType::Bool) return setTyped<BooleanProperty>(p, isNode, id, v.toBool());
  if (type == "int" && (userType == QMetaType::Int || userType == QMetaType::LongLong || userType == QMetaType::UInt)) {
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok && setTyped<IntegerProperty>(p, isNode, id, i);
  }
  // An int is taken as well, since a double holds it exactly: 3 is stored as 3.0.
  if (type == "double" && (userType == QMetaType::Double || userType == QMetaType::Float ||
                           userType == QMetaType::Int)) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && setTyped<DoubleProperty>(p, isNode, id, d);
  }
  // Must stay ahead of the general text branch: a string property stores the text as it is,
  // without parsing.
  if (type == "string" && userType == QMetaType::QString)
    return setTyped<StringProperty>(p, isNode, id, v.toString().toStdString());
  if (userType == QMetaType::QString) return setFromText(p, isNode, id, v.toString());
  return false;
}

}  // namespace

// Observes the graph and its properties: as an observer, a held batch arrives as one Modified
// per sender at the release, so the model refreshes once.
class GraphElementModel::Watch : public Observer {
 public:
  explicit Watch(GraphElementModel* m) : model(m) {}
  void treatEvent(const Event& e) override {
    // Events from the graph can change which rows exist; those from any other sender come from a
    // property and only change values.
    if (e.sender == model->currentGraph) {
      switch (e.type) {
        case Event::Deleted:
          model->graphGone();
          return;
        case Event::PropertyAdded:
        case Event::PropertyDeleted:
        case Event::Modified:
          model->rebuild();
          return;
        // The kind must match as well as the id: deleting edge 7 leaves the model of node 7 alone.
        case Event::NodeDeleted:
        case Event::EdgeDeleted:
          // Told while the element still exists: it is marked gone before the rows go.
          if ((e.type == Event::NodeDeleted) == model->isNode && e.id == model->id) {
            model->deleted = true;
            model->rebuild();
          }
          return;
        default:
          return;
      }
    }
    switch (e.type) {
      case Event::NodeValueChanged:
      case Event::EdgeValueChanged:
        if ((e.type == Event::NodeValueChanged) == model->isNode && e.id == model->id) model->valuesChanged();
        return;
      // This event concerns all elements of one kind, so there is no id to compare.
      case Event::AllNodeValuesChanged:
      case Event::AllEdgeValuesChanged:
        if ((e.type == Event::AllNodeValuesChanged) == model->isNode) model->valuesChanged();
        return;
      case Event::Modified:
        // A released batch does not tell which element changed, so the values are refreshed in any
        // case.
        model->valuesChanged();
        return;
      default:
        return;
    }
  }
  // The model owns this watch through a unique_ptr, so the pointer needs no null test.
  GraphElementModel* model;
};

GraphElementModel::GraphElementModel(Graph* g, unsigned elementId, bool nodes, QObject* parent)
    : QAbstractTableModel(parent), currentGraph(g), id(elementId), isNode(nodes), watch(new Watch(this)) {
  qRegisterMetaType<Coord>();
  if (currentGraph) currentGraph->addObserver(watch.get());
  rebuild();
}

// Defined here and not in the header, because unique_ptr needs the complete Watch class to delete
// it.
GraphElementModel::~GraphElementModel() = default;

bool GraphElementModel::isRenderingProperty(const QString& name) {
  // The size test comes first because at(4) needs a fifth character. "viewColor" qualifies; "view"
  // is too short and "viewer" has a small letter there.
  return name.size() > 4 && name.startsWith("view") && name.at(4).isUpper();
}

bool GraphElementModel::elementExists() const {
  if (!currentGraph || deleted) return false;
  return isNode ? currentGraph->isElement(node(id)) : currentGraph->isElement(edge(id));
}

// The names change only between the begin and end calls, as Qt requires of a reset. When the
// element is gone the list stays empty and the table has no rows.
void GraphElementModel::rebuild() {
  beginResetModel();
  names.clear();
  if (elementExists()) {
    for (const std::string& n : currentGraph->propertyNames()) {
      names.push_back(QString::fromStdString(n));
      // Observing twice is a no-op, so a rebuild can simply observe every property again.
      currentGraph->getProperty(n)->addObserver(watch.get());
    }
    // When just one name is a rendering property, returning rb puts the other first: "weight",
    // "viewColor", "Name" become "Name", "weight", "viewColor". The stable sort keeps names that
    // differ only in case in the graph's order.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
      const bool ra = isRenderingProperty(a), rb = isRenderingProperty(b);
      if (ra != rb) return rb;
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
  }
  endResetModel();
}

void GraphElementModel::valuesChanged() {
  // With no rows there is no valid index to give as the range's ends.
  if (names.isEmpty()) return;
  emit dataChanged(index(0, 0), index(names.size() - 1, 0));
}

// The graph is being destroyed, so nothing is asked of it. The pointer is cleared within the
// reset, so that views reading the model afterwards find no graph and no rows.
void GraphElementModel::graphGone() {
  beginResetModel();
  currentGraph = nullptr;
  names.clear();
  endResetModel();
}

// The element is checked again on each access, because rows can still be listed for one already
// removed while notifications are held. Callers must expect null, which also covers the row -1 of
// an invalid index.
PropertyInterface* GraphElementModel::propertyAt(int row) const {
  if (!currentGraph || row < 0 || row >= names.size() || !elementExists()) return nullptr;
  return currentGraph->getProperty(names.at(row).toStdString());
}

int GraphElementModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : names.size(); }

int GraphElementModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant GraphElementModel::data(const QModelIndex& index, int role) const {
  PropertyInterface* p = propertyAt(index.row());
  if (!p || index.column() != 0) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return valueOf(p, isNode, id);
    // The tooltip gives the text form for every type, including colours and sizes, which the other
    // roles return as typed values.
    case Qt::ToolTipRole:
      return QString::fromStdString(isNode ? p->getNodeStringValue(node(id)) : p->getEdgeStringValue(edge(id)));
    case PropertyNameRole:
      return names.at(index.row());
    case PropertyTypeRole:
      return QString::fromStdString(p->getTypename());
    default:
      return QVariant();
  }
}

bool GraphElementModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole) return false;
  PropertyInterface* p = propertyAt(index.row());
  if (!p || index.column() != 0) return false;
  // Without a shared undo stack the value is set directly, with no step around it.
  GraphUndoStack* undo = GraphUndoStack::existing(currentGraph);
  if (undo) undo->beginEdit();
  const bool ok = setValueOf(p, isNode, id, value);
  // Runs after a refused value too, so that each beginEdit() has its endEdit().
  if (undo) undo->endEdit();
  // Sent here as well as through the watch, whose refresh waits for the release while
  // notifications are held.
  if (ok) emit dataChanged(index, index);
  return ok;
}

QVariant GraphElementModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Horizontal) return section == 0 ? tr("Value") : QVariant();
  return section >= 0 && section < names.size() ? QVariant(names.at(section)) : QVariant();
}

Qt::ItemFlags GraphElementModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Every row is offered for editing; a value the property cannot take is refused later, by
  // setData().
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace orv
