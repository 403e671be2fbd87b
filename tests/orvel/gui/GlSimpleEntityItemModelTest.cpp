// The attributes of a drawing entity as a table.

#include <QColor>

#include "GlInteractorFixture.h"
#include "orvel/gui/GlSimpleEntityItemModel.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlSphere.h"

namespace {

// Checks the table that shows a drawing entity's attributes, one per row in column 0. The tests
// build a model straight on an entity, read cells through valueOf, which finds the row by
// attribute name, and write through setData. Accepted edits are then read back from the entity's
// own getters, so the model has to write through to it. The rows depend on the kind of entity: a
// polygon has two colour rows, a sphere one.
QVariant valueOf(const orv::GlSimpleEntityItemModel& m, const QString& attribute) {
  return m.data(m.index(m.rowOf(attribute), 0));
}

}  // namespace

class GlSimpleEntityItemModelTest : public QObject {
  Q_OBJECT
 private slots:
  void polygonAttributes() {
    orv::GlComposite map;
    auto* polygon = new orv::GlComplexPolygon({{orv::Coord(0, 0, 0), orv::Coord(4, 0, 0), orv::Coord(4, 2, 0)}},
                                              orv::Color(10, 20, 30, 50), orv::Color(1, 2, 3));
    // The "name" row reads back the key given here, so the polygon has to be in a composite before
    // the checks below.
    map.addGlEntity(polygon, "France");
    orv::GlSimpleEntityItemModel m(polygon);
    QCOMPARE(m.attributes(), (QStringList{"fill color", "outline color", "name", "visible", "bounding box"}));
    QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QString("fill color"));
    QCOMPARE(valueOf(m, "fill color").value<QColor>(), QColor(10, 20, 30, 50));
    // No alpha is given on either side, and QColor fills in 255, so this also needs an opaque
    // default in orv::Color.
    QCOMPARE(valueOf(m, "outline color").value<QColor>(), QColor(1, 2, 3));
    QCOMPARE(valueOf(m, "name").toString(), QString("France"));
    QCOMPARE(valueOf(m, "visible").toBool(), true);
    QCOMPARE(valueOf(m, "bounding box").toString(), QString("(0,0,0)-(4,2,0)"));

    QVERIFY(m.setData(m.index(m.rowOf("fill color"), 0), QColor(200, 100, 0)));
    QCOMPARE(polygon->getFillColor(), orv::Color(200, 100, 0));
    QVERIFY(m.setData(m.index(m.rowOf("outline color"), 0), QColor(0, 255, 0, 9)));
    QCOMPARE(polygon->getOutlineColor(), orv::Color(0, 255, 0, 9));
    QVERIFY(m.setData(m.index(m.rowOf("visible"), 0), false));
    QVERIFY(!polygon->isVisible());
    // Not editable, or not a value of the attribute's type.
    QVERIFY(!m.setData(m.index(m.rowOf("name"), 0), QString("Spain")));
    QVERIFY(!m.setData(m.index(m.rowOf("bounding box"), 0), QString("()")));
    // Text is refused even though "red" is a name QColor could parse.
    QVERIFY(!m.setData(m.index(m.rowOf("fill color"), 0), QString("red")));
    // A default QColor has the right type but is invalid, so checking the type alone is not
    // enough.
    QVERIFY(!m.setData(m.index(m.rowOf("fill color"), 0), QColor()));
    QVERIFY(!(m.flags(m.index(m.rowOf("name"), 0)) & Qt::ItemIsEditable));
    QVERIFY(m.flags(m.index(m.rowOf("visible"), 0)) & Qt::ItemIsEditable);
  }

  void sphereAndOrphanEntities() {
    orv::GlSphere sphere(orv::Coord(0, 0, 0), 50.f, orv::Color(7, 8, 9));
    orv::GlSimpleEntityItemModel m(&sphere);
    QCOMPARE(m.attributes(), (QStringList{"color", "name", "visible", "bounding box"}));
    QCOMPARE(valueOf(m, "color").value<QColor>(), QColor(7, 8, 9));
    QCOMPARE(valueOf(m, "name").toString(), QString());  // held by no composite
    QVERIFY(m.setData(m.index(m.rowOf("color"), 0), QColor(1, 1, 1)));
    QCOMPARE(sphere.getColor(), orv::Color(1, 1, 1));
    // A null entity is allowed and gives a table without rows.
    orv::GlSimpleEntityItemModel none(nullptr);
    QCOMPARE(none.rowCount(), 0);
  }
};

QTEST_MAIN(GlSimpleEntityItemModelTest)
#include "GlSimpleEntityItemModelTest.moc"
