// The element models: rows, typed values, edits by type, following the graph.

#include <QColor>
#include <QtTest>

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/GraphEdgeElementModel.h"
#include "orvel/gui/GraphNodeElementModel.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/gui/MetaTypes.h"

namespace {

// Checks the models that show the property values of one node or one edge as a single column, one
// row per property. The tests start from a fresh graph of two nodes, one edge and eight
// properties, registered out of order so that sorting shows, and build a model from the graph and
// an element id. Values then go both ways: set on a property and read through the model, or set
// through the model and read from the property. Later tests change or destroy the graph under a
// living model, which has to follow by itself.
struct Fixture {
  orv::Graph g;
  orv::node n0, n1;
  orv::edge e;
  Fixture() {
    g.getProperty<orv::StringProperty>("zeta");
    g.getProperty<orv::LayoutProperty>("viewLayout");
    g.getProperty<orv::DoubleProperty>("Alpha");
    g.getProperty<orv::ColorProperty>("viewColor");
    g.getProperty<orv::IntegerProperty>("beta");
    g.getProperty<orv::BooleanProperty>("viewSelection");
    g.getProperty<orv::SizeProperty>("viewSize");
    g.getProperty<orv::StringProperty>("viewer");  // "view" without a capital after it
    n0 = g.addNode();
    n1 = g.addNode();
    e = g.addEdge(n0, n1);
  }
};

// Compares the vertical headers, so it works on any item model. A property without a row gives an
// invalid QVariant.
QVariant valueOf(const QAbstractItemModel& m, const QString& property) {
  for (int r = 0; r < m.rowCount(); ++r)
    if (m.headerData(r, Qt::Vertical).toString() == property) return m.data(m.index(r, 0));
  return QVariant();
}

}  // namespace

class GraphElementModelTest : public QObject {
  Q_OBJECT
 private slots:
  void rowsAreSortedWithRenderingPropertiesLast() {
    Fixture f;
    orv::GraphNodeElementModel m(&f.g, f.n1.id);
    // Two groups, each in alphabetical order: first the ordinary names, then those where "view" is
    // followed by a capital. "viewer" has a small letter there, so it sorts between "beta" and
    // "zeta".
    const QStringList expected{"Alpha", "beta", "viewer", "zeta", "viewColor", "viewLayout", "viewSelection", "viewSize"};
    QCOMPARE(m.propertyNames(), expected);
    QCOMPARE(m.rowCount(), expected.size());
    QCOMPARE(m.columnCount(), 1);
    for (int r = 0; r < expected.size(); ++r) {
      QCOMPARE(m.headerData(r, Qt::Vertical).toString(), expected.at(r));
      QCOMPARE(m.data(m.index(r, 0), orv::GraphElementModel::PropertyNameRole).toString(), expected.at(r));
    }
    QCOMPARE(m.data(m.index(m.rowOf("viewColor"), 0), orv::GraphElementModel::PropertyTypeRole).toString(), QString("color"));
    QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
  }

  void valuesAreTyped() {
    Fixture f;
    // Looking a property up by name alone returns the base interface. The cast holds because
    // Fixture created "viewLayout" as a LayoutProperty; changing a type there means changing the
    // casts here.
    static_cast<orv::LayoutProperty*>(f.g.getProperty("viewLayout"))->setNodeValue(f.n1, {1.5f, 2, 3});
    // A node has one position in the layout but an edge has a list of bends, which is why the edge
    // model is checked below by its text and the node model by a Coord.
    static_cast<orv::LayoutProperty*>(f.g.getProperty("viewLayout"))->setEdgeValue(f.e, {{1, 2, 3}, {4, 5, 6}});
    static_cast<orv::ColorProperty*>(f.g.getProperty("viewColor"))->setNodeValue(f.n1, {10, 20, 30, 40});
    static_cast<orv::DoubleProperty*>(f.g.getProperty("Alpha"))->setNodeValue(f.n1, 0.1);
    static_cast<orv::BooleanProperty*>(f.g.getProperty("viewSelection"))->setNodeValue(f.n1, true);
    orv::GraphNodeElementModel m(&f.g, f.n1.id);
    QCOMPARE(valueOf(m, "viewLayout").value<orv::Coord>(), orv::Coord(1.5f, 2, 3));
    QCOMPARE(valueOf(m, "viewColor").value<QColor>(), QColor(10, 20, 30, 40));
    QCOMPARE(valueOf(m, "Alpha").userType(), int(QMetaType::Double));
    QCOMPARE(valueOf(m, "Alpha").toDouble(), 0.1);
    QCOMPARE(valueOf(m, "viewSelection").userType(), int(QMetaType::Bool));
    QCOMPARE(valueOf(m, "viewSelection").toBool(), true);
    // Nothing was set on "beta" or "zeta", so default values have to carry their type as well.
    QCOMPARE(valueOf(m, "beta").userType(), int(QMetaType::Int));
    QCOMPARE(valueOf(m, "zeta").userType(), int(QMetaType::QString));
    orv::GraphEdgeElementModel em(&f.g, f.e.id);
    QCOMPARE(valueOf(em, "viewLayout").toString(), QString("((1,2,3),(4,5,6))"));
    QCOMPARE(valueOf(em, "viewSelection").toBool(), false);
  }

  // QtTest runs setDataByType once per row added here, pairing the two by the _data suffix. For a
  // refused value the text column holds the property's default: "abc" on "Alpha" leaves "0".
  void setDataByType_data() {
    QTest::addColumn<bool>("onNode");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text");  // the value's text form afterwards
    // Coord is not a type QVariant knows by itself, hence fromValue. 3.25 is exact in binary, so
    // its text form has no rounding digits.
    const QVariant coord = QVariant::fromValue(orv::Coord(1, -2, 3.25f));
    QTest::newRow("double") << true << "Alpha" << QVariant(2.5) << true << "2.5";
    QTest::newRow("double from text") << true << "Alpha" << QVariant("1e3") << true << "1000";
    QTest::newRow("double from bad text") << true << "Alpha" << QVariant("abc") << false << "0";
    QTest::newRow("int") << true << "beta" << QVariant(-7) << true << "-7";
    QTest::newRow("int from text") << true << "beta" << QVariant("12") << true << "12";
    QTest::newRow("int from a colour") << true << "beta" << QVariant(QColor(Qt::red)) << false << "0";
    QTest::newRow("bool") << true << "viewSelection" << QVariant(true) << true << "true";
    QTest::newRow("text") << true << "zeta" << QVariant("hello, world") << true << "hello, world";
    QTest::newRow("colour") << true << "viewColor" << QVariant(QColor(1, 2, 3, 4)) << true << "(1,2,3,4)";
    // Missing components are filled in: three colour numbers get alpha 255, and a position given
    // as (1,2) further down gets z 0.
    QTest::newRow("colour from text") << true << "viewColor" << QVariant("(10,20,30)") << true << "(10,20,30,255)";
    QTest::newRow("invalid colour") << true << "viewColor" << QVariant(QColor()) << false << "(0,0,0,255)";
    QTest::newRow("position") << true << "viewLayout" << coord << true << "(1,-2,3.25)";
    QTest::newRow("position from text") << true << "viewLayout" << QVariant("(1,2)") << true << "(1,2,0)";
    // The same Coord value serves for a size, whose three numbers are taken in order.
    QTest::newRow("size") << true << "viewSize" << coord << true << "(1,-2,3.25)";
    QTest::newRow("edge bends from text") << false << "viewLayout" << QVariant("((1,1,0),(2,2,0))") << true << "((1,1,0),(2,2,0))";
    // An edge's layout value is a list, so a single point is refused and the bends stay empty.
    QTest::newRow("edge bends from a coordinate") << false << "viewLayout" << coord << false << "()";
    QTest::newRow("edge colour") << false << "viewColor" << QVariant(QColor(9, 8, 7)) << true << "(9,8,7,255)";
  }

  void setDataByType() {
    QFETCH(bool, onNode);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QString, text);
    Fixture f;
    std::unique_ptr<orv::GraphElementModel> m;
    if (onNode)
      m.reset(new orv::GraphNodeElementModel(&f.g, f.n0.id));
    else
      m.reset(new orv::GraphEdgeElementModel(&f.g, f.e.id));
    // Attached before the edit, so that it catches whatever setData emits.
    QSignalSpy changed(m.get(), &QAbstractItemModel::dataChanged);
    QCOMPARE(m->setData(m->index(m->rowOf(property), 0), value), accepted);
    // An accepted edit has to announce itself at least once, with the exact number left open; a
    // refused one has to stay silent.
    QVERIFY(accepted ? changed.count() >= 1 : changed.count() == 0);
    orv::PropertyInterface* p = f.g.getProperty(property.toStdString());
    // Read from the property and not from the model, so the edit must have reached the graph. The
    // text form lets one column of expected values serve every property type.
    QCOMPARE(QString::fromStdString(onNode ? p->getNodeStringValue(f.n0) : p->getEdgeStringValue(f.e)), text);
    // The other node is untouched.
    QCOMPARE(p->getNodeStringValue(f.n1), p->getNodeDefaultStringValue());
  }

  void followsTheGraph() {
    Fixture f;
    auto* alpha = static_cast<orv::DoubleProperty*>(f.g.getProperty("Alpha"));
    orv::GraphNodeElementModel m(&f.g, f.n0.id);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    alpha->setNodeValue(f.n1, 3.0);
    QCOMPARE(changed.count(), 0);  // another node
    alpha->setNodeValue(f.n0, 3.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(valueOf(m, "Alpha").toDouble(), 3.0);
    // A held batch refreshes once.
    orv::Observable::holdObservers();
    // Writes 0 to 49 while notifications are held. The count stays at 1, left from the edit above,
    // and goes to 2 only on release, when the model shows the last value, 49.
    for (int i = 0; i < 50; ++i) alpha->setNodeValue(f.n0, i);
    QCOMPARE(changed.count(), 1);
    orv::Observable::unholdObservers();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(valueOf(m, "Alpha").toDouble(), 49.0);
    // Properties come and go.
    f.g.getProperty<orv::DoubleProperty>("added");
    // Asking for an unknown name with a type creates the property, and the model has to pick up
    // the new row without being told.
    QVERIFY(m.propertyNames().contains("added"));
    f.g.delLocalProperty("zeta");
    QVERIFY(!m.propertyNames().contains("zeta"));
    // At least one reset for the property added and one for the property deleted.
    QVERIFY(reset.count() >= 2);
    // The element goes: no rows.
    f.g.delNode(f.n0);
    QCOMPARE(m.rowCount(), 0);
  }

  void graphDestroyedLeavesAnEmptyModel() {
    // On the heap, so that the graph can be destroyed while the model is still in scope.
    auto* f = new Fixture;
    orv::GraphEdgeElementModel m(&f->g, f->e.id);
    QVERIFY(m.rowCount() > 0);
    delete f;
    QCOMPARE(m.rowCount(), 0);
    // The model has to forget the graph as it dies; a kept pointer would dangle in the calls
    // below.
    QCOMPARE(m.graph(), static_cast<orv::Graph*>(nullptr));
    // Row 0 no longer exists, so reading must give an invalid value and writing must return false.
    QVERIFY(!m.data(m.index(0, 0)).isValid());
    QVERIFY(!m.setData(m.index(0, 0), 1.0));
  }

  void unknownElementHasNoRows() {
    Fixture f;
    // The id belongs to neither of the fixture's nodes. The model can still be built and is simply
    // empty.
    orv::GraphNodeElementModel m(&f.g, 999);
    QCOMPARE(m.rowCount(), 0);
  }

  void editIsOneUndoStepWhenTheGraphHasAStack() {
    Fixture f;
    // Asking for the shared stack creates it, so the graph has one before the edit below.
    orv::GraphUndoStack* stack = orv::GraphUndoStack::of(&f.g);
    orv::GraphNodeElementModel m(&f.g, f.n0.id);
    // The test opens no edit of its own, yet one step is counted afterwards: setData does the
    // bracketing on the graph's stack.
    QVERIFY(m.setData(m.index(m.rowOf("viewColor"), 0), QColor(5, 6, 7)));
    QCOMPARE(stack->undoCount(), 1);
    QVERIFY(stack->undo());
    // Undo brings back the property's default, opaque black.
    QCOMPARE(valueOf(m, "viewColor").value<QColor>(), QColor(0, 0, 0));
  }
};

QTEST_MAIN(GraphElementModelTest)
#include "GraphElementModelTest.moc"
