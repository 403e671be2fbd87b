// Editing on the map is geographic: a node the user moves or adds with the editing interactors
// gets the latitude and longitude of its new place, keeps it across view types, and undo brings
// every position back.

#include <QtTest>
#include <cmath>

#include "GeoViewFixture.h"
#include "geoview/interactors/InteractorsGMV.h"
#include "geoview/projection/globe.h"
#include "geoview/projection/mercator.h"
#include "orvel/core/BooleanProperty.h"
#include "orvel/gui/GraphUndoStack.h"

namespace {

// Press at from, moves in steps to to, release there, on the view's viewport.
void drag(QWidget* viewport, QPoint from, QPoint to) {
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  for (int k = 1; k <= 5; ++k) {
    const QPoint p = from + (to - from) * k / 5;
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(viewport->mapToGlobal(p)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
  }
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

// The inverse of the plane conversion of the Mercator plane.
std::pair<double, double> placeOfPlane(const orv::Coord& c) {
  return {orv::mercatorToLatitude(double(c[1])) / 2, double(c[0]) / 2};
}

}  // namespace

class GeographicEditsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    f = new geotest::GeoViewFixture;
    QVERIFY(f->build());
    lat = f->graph.getProperty<orv::DoubleProperty>("latitude");
    lng = f->graph.getProperty<orv::DoubleProperty>("longitude");
  }
  void cleanupTestCase() { delete f; }

  void aMovedNodeKeepsItsNewPlace() {
    f->setType("RoadMap");
    auto* selected = f->graph.getProperty<orv::BooleanProperty>("viewSelection");
    selected->setAllNodeValue(false);
    selected->setNodeValue(f->paris, true);
    f->use(new InteractorSelectionModifierGMV);
    const QPoint from = f->screenOf(f->paris).toPoint(), to = from + QPoint(100, 40);
    drag(f->viewport(), from, to);
    f->settle();
    // The properties read the inverse projection of where the node lies, which is the page's
    // place under the drop point.
    const auto placed = placeOfPlane(f->scene()->getGeoLayout()->getNodeValue(f->paris));
    QVERIFY(std::abs(lat->getNodeValue(f->paris) - placed.first) < 1e-6);
    QVERIFY(std::abs(lng->getNodeValue(f->paris) - placed.second) < 1e-6);
    const auto underPointer = f->maps()->getLatLngForPixelPosOnScreen(to.x(), to.y());
    QVERIFY2(std::abs(underPointer.first - placed.first) < 0.05 && std::abs(underPointer.second - placed.second) < 0.05,
             qPrintable(QString("(%1, %2) under the pointer, (%3, %4) stored").arg(underPointer.first).arg(underPointer.second)
                            .arg(placed.first).arg(placed.second)));
    QCOMPARE(f->scene()->getNodeLatLng().at(f->paris), std::make_pair(lat->getNodeValue(f->paris), lng->getNodeValue(f->paris)));
    // Other view types and back: the node is still where it was dropped on the map, and its
    // properties read that place.
    for (const char* type : {"Satellite", "Polygon", "Globe", "RoadMap"}) f->setType(type);
    QCOMPARE(lat->getNodeValue(f->paris), placed.first);
    QVERIFY2(QLineF(f->screenOf(f->paris), onPage(placed)).length() < 1.5, qPrintable(QString("(%1, %2)").arg(f->screenOf(f->paris).x()).arg(f->screenOf(f->paris).y())));

    // One undo step brings Paris back everywhere; redo moves it again.
    orv::GraphUndoStack* stack = orv::GraphUndoStack::of(&f->graph);
    QVERIFY(stack->undo());
    QCOMPARE(lat->getNodeValue(f->paris), 48.8566);
    QCOMPARE(f->scene()->getNodeLatLng().at(f->paris), std::make_pair(48.8566, 2.3522));
    f->setType("Satellite");
    QVERIFY(QLineF(f->screenOf(f->paris), onPage({48.8566, 2.3522})).length() < 1.5);
    QVERIFY(stack->redo());
    QCOMPARE(lat->getNodeValue(f->paris), placed.first);
    f->setType("RoadMap");
    QVERIFY(QLineF(f->screenOf(f->paris), onPage(placed)).length() < 1.5);
    selected->setAllNodeValue(false);
  }

  void anAddedNodeIsPlacedWhereClicked() {
    f->setType("RoadMap");
    f->use(new InteractorAddNodeGMV);
    const QPoint empty = f->awayFromTheGraph();
    QTest::mouseClick(f->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
    orv::node added;
    for (orv::node n : f->graph.nodes()) added = n;
    const auto underPointer = f->maps()->getLatLngForPixelPosOnScreen(empty.x(), empty.y());
    QVERIFY(std::abs(lat->getNodeValue(added) - underPointer.first) < 0.05);
    QVERIFY(std::abs(lng->getNodeValue(added) - underPointer.second) < 0.05);
    QVERIFY(f->scene()->getNodeLatLng().count(added));
    f->setType("Polygon");
    f->setType("RoadMap");
    QVERIFY(QLineF(f->screenOf(added), onPage({lat->getNodeValue(added), lng->getNodeValue(added)})).length() < 1.5);
  }

  void aNodeDraggedOnTheGlobeTakesThePlaceUnderThePointer() {
    f->setType("Globe");
    f->view->centerView();
    f->settle();
    auto* selected = f->graph.getProperty<orv::BooleanProperty>("viewSelection");
    selected->setAllNodeValue(false);
    selected->setNodeValue(f->madrid, true);
    f->use(new InteractorSelectionModifierGMV);
    const QPoint from = f->screenOf(f->madrid).toPoint(), to = from + QPoint(-30, 25);
    drag(f->viewport(), from, to);
    f->settle();
    // On the sphere, under the pointer, with latitude and longitude to match.
    const orv::Coord at = f->scene()->getGeoLayout()->getNodeValue(f->madrid);
    QVERIFY(std::abs(at.norm() - orv::globeRadius) < 1e-3f);
    QVERIFY2(QLineF(f->screenOf(f->madrid), QPointF(to)).length() < 2.0,
             qPrintable(QString("(%1, %2)").arg(f->screenOf(f->madrid).x()).arg(f->screenOf(f->madrid).y())));
    const orv::Coord expected = orv::globePosition(lat->getNodeValue(f->madrid), lng->getNodeValue(f->madrid), orv::globeRadius);
    QVERIFY((expected - at).norm() < 1e-2f);
    QVERIFY(lat->getNodeValue(f->madrid) != 40.4168);
    selected->setAllNodeValue(false);
  }

 private:
  QPointF onPage(const std::pair<double, double>& p) const {
    const orv::Coord c = f->maps()->getPixelPosOnScreenForLatLng(p.first, p.second);
    return QPointF(c[0], c[1]);
  }
  geotest::GeoViewFixture* f = nullptr;
  orv::DoubleProperty* lat = nullptr;
  orv::DoubleProperty* lng = nullptr;
};

QTEST_MAIN(GeographicEditsTest)
#include "GeographicEditsTest.moc"
