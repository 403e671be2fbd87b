// Picking: what is drawn under the pointer, found from the geometry without drawing.

#include <QtTest>

#include <cmath>

#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"
#include "orvel/ogl/GlSphere.h"
#include "orvel/ogl/GlVertexArrayManager.h"
#include "orvel/ogl/GlyphManager.h"

using orv::Coord;
using orv::SelectedEntity;

// Needed for the "kind" column, whose values QTest stores in QVariant.
Q_DECLARE_METATYPE(SelectedEntity::SelectedEntityType)

namespace {

// The corners run round the square without repeating the first at the end.
std::vector<Coord> square(float x0, float y0, float x1, float y1) {
  return {Coord(x0, y0, 0.f), Coord(x1, y0, 0.f), Coord(x1, y1, 0.f), Coord(x0, y1, 0.f)};
}

// A 400 x 300 widget showing the plane box (0, 0)-(400, 300): screen (x, y) is world (x, 300 - y).
struct PlaneScene {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::node a, b, c;
  orv::edge ab, bc;
  orv::GlGraphComposite* composite;
  orv::GlComplexPolygon* polygon;

  PlaneScene() {
    widget.resize(400, 300);
    orv::GlScene* scene = widget.getScene();
    orv::GlLayer* layer = scene->createLayer("Main");
    auto* cam = new orv::Camera(scene, false);
    layer->setCamera(cam);
    // The second contour is a hole, so the filled part is the band between the squares 20 to 140
    // and 60 to 100.
    polygon = new orv::GlComplexPolygon({square(20, 20, 140, 140), square(60, 60, 100, 100)}, orv::Color(0, 0, 255),
                                        orv::Color(0, 0, 0));
    layer->addGlEntity(polygon, "polygon");
    a = graph.addNode();
    b = graph.addNode();
    c = graph.addNode();
    ab = graph.addEdge(a, b);
    bc = graph.addEdge(b, c);
    composite = new orv::GlGraphComposite(&graph);
    orv::GlGraphInputData* in = composite->getInputData();
    // On screen a is at (250, 100), b at (350, 100) and c at (300, 240), because y is flipped: 300
    // - 200 = 100. The points used by the tests follow from these.
    in->getElementLayout()->setNodeValue(a, Coord(250.f, 200.f, 0.f));
    in->getElementLayout()->setNodeValue(b, Coord(350.f, 200.f, 0.f));
    in->getElementLayout()->setNodeValue(c, Coord(300.f, 60.f, 0.f));
    // The bends pull b-c well to the right of the straight line from b to c, which leaves that
    // line free to be tested as empty space.
    in->getElementLayout()->setEdgeValue(bc, {Coord(380.f, 120.f, 0.f), Coord(330.f, 60.f, 0.f)});
    // Half of 30 is 15, so node a reaches from x 235 to 265 on screen.
    in->getElementSize()->setAllNodeValue(orv::Size(30.f, 30.f, 30.f));
    in->getElementShape()->setEdgeValue(bc, 16);
    layer->addGlEntity(composite, "Graph");
    // The camera is fitted once, after the scene is filled; the pointer positions in the tests
    // depend on this view.
    orv::GlSceneZoomAndPan(scene, orv::BoundingBox(Coord(0.f, 0.f, 0.f), Coord(400.f, 300.f, 0.f)), "Main", 1, true, 1.2)
        .zoomAndPanAnimationStep(1);
  }
};

}  // namespace

class GlPickingTest : public QObject {
  Q_OBJECT
 private slots:
  void nodesAndEdges_data();
  void nodesAndEdges();
  void polygonsByFilledArea_data();
  void polygonsByFilledArea();
  void followsChangesWithoutDrawing();
  void lastDrawnNodeIsInFront();
  void hiddenNodesAreLeftOutWithTheirEdges();
  void globeHidesItsFarSide();
};

void GlPickingTest::nodesAndEdges_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<SelectedEntity::SelectedEntityType>("kind");
  QTest::addColumn<int>("which");  // 0, 1, 2: a, b, c for nodes; 0, 1: ab, bc for edges
  using S = SelectedEntity;
  QTest::newRow("node a centre") << QPoint(250, 100) << S::NODE_SELECTED << 0;
  // 14 pixels from the centre, just within the half-size of 15.
  QTest::newRow("node a rim") << QPoint(264, 100) << S::NODE_SELECTED << 0;
  // Both edges end at b, and the point is 5 pixels from its centre on each axis; the node must win
  // over the edges beneath it.
  QTest::newRow("node b over its edges' ends") << QPoint(345, 95) << S::NODE_SELECTED << 1;
  QTest::newRow("straight edge") << QPoint(300, 100) << S::EDGE_SELECTED << 0;
  // An edge can be hit slightly beside its line, which runs along screen row 100: 2 pixels off
  // still counts, while 6 pixels off in the next row does not.
  QTest::newRow("two pixels off the edge") << QPoint(300, 102) << S::EDGE_SELECTED << 0;
  QTest::newRow("six pixels off the edge") << QPoint(300, 106) << S::UNKNOWN_SELECTED << 0;
  // With b, the two bends and c as control points of a cubic Bézier curve, the halfway point is x
  // (350 + 3 * 380 + 3 * 330 + 300) / 8 = 347.5 and y (200 + 3 * 120 + 3 * 60 + 60) / 8 = 100,
  // which is screen row 200.
  QTest::newRow("curve middle") << QPoint(348, 200) << S::EDGE_SELECTED << 1;
  // World (325, 130) is the midpoint between b and c. Treating the edge as a straight line would
  // wrongly find it here.
  QTest::newRow("chord of the curve is empty") << QPoint(325, 300 - 130) << S::UNKNOWN_SELECTED << 0;
  QTest::newRow("empty space") << QPoint(200, 250) << S::UNKNOWN_SELECTED << 0;
  // World (30, 30) is in the polygon's filled band, but pickNodesEdges() reports graph elements
  // and leaves polygons to pickGlEntities().
  QTest::newRow("polygon is no node or edge") << QPoint(30, 270) << S::UNKNOWN_SELECTED << 0;
}

void GlPickingTest::nodesAndEdges() {
  QFETCH(QPoint, point);
  QFETCH(SelectedEntity::SelectedEntityType, kind);
  QFETCH(int, which);
  PlaneScene s;
  SelectedEntity picked;
  const bool found = s.widget.pickNodesEdges(point.x(), point.y(), picked, nullptr);
  // The return value and the entity type must agree: a miss gives false and UNKNOWN_SELECTED.
  QCOMPARE(found, kind != SelectedEntity::UNKNOWN_SELECTED);
  QCOMPARE(picked.getEntityType(), kind);
  // The braced vector turns the row's number into the node this scene has just created, which the
  // data function could not know.
  if (kind == SelectedEntity::NODE_SELECTED) QCOMPARE(picked.getNode(), (std::vector<orv::node>{s.a, s.b, s.c}[which]));
  if (kind == SelectedEntity::EDGE_SELECTED) QCOMPARE(picked.getEdge(), (std::vector<orv::edge>{s.ab, s.bc}[which]));
  if (found) QCOMPARE(picked.getComplexEntityGraph(), &s.graph);
  // Asking for the layer by name finds the same, another layer nothing.
  SelectedEntity again;
  QCOMPARE(s.widget.pickNodesEdges(point.x(), point.y(), again, s.widget.getScene()->getLayer("Main")), found);
  orv::GlLayer other("other");
  // This layer was never added to the scene, so limiting the search to it must find nothing, even
  // where a node or edge lies.
  QVERIFY(!s.widget.pickNodesEdges(point.x(), point.y(), again, &other));
}

void GlPickingTest::polygonsByFilledArea_data() {
  QTest::addColumn<QPoint>("point");
  QTest::addColumn<bool>("hit");
  QTest::newRow("ring") << QPoint(30, 270) << true;
  // World (50, 80) lies between the outer edge at x 20 and the hole's edge at x 60.
  QTest::newRow("between ring and hole") << QPoint(50, 220) << true;
  // World (80, 80) is inside the hole from 60 to 100, so the polygon's outline alone does not make
  // a hit.
  QTest::newRow("hole") << QPoint(80, 220) << false;
  QTest::newRow("inside the box, outside the ring") << QPoint(150, 150) << false;
  // The graph's nodes are not reported as simple entities, so a point on node a gives an empty
  // result here.
  QTest::newRow("on a node") << QPoint(250, 100) << false;
}

void GlPickingTest::polygonsByFilledArea() {
  QFETCH(QPoint, point);
  QFETCH(bool, hit);
  PlaneScene s;
  std::vector<SelectedEntity> picked;
  QCOMPARE(s.widget.pickGlEntities(point.x(), point.y(), picked, nullptr), hit);
  // One polygon gives one entry, although it has two contours.
  QCOMPARE(int(picked.size()), hit ? 1 : 0);
  if (hit) {
    QCOMPARE(picked[0].getEntityType(), SelectedEntity::SIMPLE_ENTITY_SELECTED);
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
    QCOMPARE(picked[0].getSimpleEntity(), static_cast<orv::GlSimpleEntity*>(s.polygon));
  }
  // A hidden polygon is not drawn, so not picked.
  s.polygon->setVisible(false);
  QVERIFY(!s.widget.pickGlEntities(point.x(), point.y(), picked, nullptr));
}

// No picture is taken in this test, so picking has to notice changes to the layout, camera and
// graph by itself.
void GlPickingTest::followsChangesWithoutDrawing() {
  PlaneScene s;
  SelectedEntity picked;
  QVERIFY(s.widget.pickNodesEdges(250, 100, picked));
  QCOMPARE(picked.getNode(), s.a);
  // Moving a node moves what is picked and its edge with it.
  s.composite->getInputData()->getElementLayout()->setNodeValue(s.a, Coord(100.f, 250.f, 0.f));
  // World (100, 250) is screen (100, 50).
  QVERIFY(s.widget.pickNodesEdges(100, 50, picked));
  QCOMPARE(picked.getNode(), s.a);
  // Halfway between a at (100, 250) and b at (350, 200) is world (225, 225), or screen (225, 75).
  QVERIFY(s.widget.pickNodesEdges(225, 75, picked));
  QCOMPARE(picked.getEdge(), s.ab);
  // The old middle of the edge is empty now: at x 300 the moved edge passes at world y 210, screen
  // row 90, which is 10 pixels away.
  QVERIFY(!s.widget.pickNodesEdges(300, 100, picked));
  // So does the camera: zoomed about node b, b stays where it was and a leaves the pointer.
  s.widget.getScene()->zoomXY(8, 350, 100);
  QVERIFY(s.widget.pickNodesEdges(350, 100, picked));
  QCOMPARE(picked.getNode(), s.b);
  // A deleted node is gone.
  s.graph.delNode(s.b);
  // Deleting b also deletes its edges, so neither the node nor an edge end is left under the
  // pointer.
  QVERIFY(!s.widget.pickNodesEdges(350, 100, picked));
  // The entity still held b from the pick before; a miss must reset it and not leave the old
  // answer behind.
  QCOMPARE(picked.getEntityType(), SelectedEntity::UNKNOWN_SELECTED);
}

void GlPickingTest::hiddenNodesAreLeftOutWithTheirEdges() {
  PlaneScene s;
  orv::GlGraphInputData* in = s.composite->getInputData();
  orv::GlVertexArrayManager* arrays = in->getGlVertexArrayManager();
  // Taken while c is visible, as the reference for the pixel comparison below.
  const QImage before = s.widget.createPicture();
  // Node c (300, 60 in the world: (300, 240) on screen) and its edge b-c go.
  in->setHiddenNodes({false, false, true});
  SelectedEntity picked;
  QVERIFY(!s.widget.pickNodesEdges(300, 240, picked));
  QVERIFY(!s.widget.pickNodesEdges(380, 180, picked));  // a bend of b-c
  // Node a and the edge a-b have no hidden end, so they must still be found.
  QVERIFY(s.widget.pickNodesEdges(250, 100, picked));
  QCOMPARE(picked.getNode(), s.a);
  QVERIFY(s.widget.pickNodesEdges(300, 100, picked));
  QCOMPARE(picked.getEdge(), s.ab);
  // Brings the arrays in line with the hidden nodes before their bounding box is read.
  arrays->update();
  const orv::BoundingBox box = arrays->getBoundingBox();
  // The lowest y should be 200 - 15 = 185; if c still counted it would be 60 - 15 = 45.
  QVERIFY(box[0][1] > 150.f);  // a and b only, at y = 200 with half-size 15
  const QImage after = s.widget.createPicture();
  QVERIFY(before.pixel(300, 240) != after.pixel(300, 240));
  // Matching an empty corner of the picture shows that nothing at all is drawn where c was, where
  // the line above proves just that the pixel changed.
  QCOMPARE(after.pixel(300, 240), after.pixel(390, 290));  // the background
  // Shown again, and nodes added later are shown.
  in->setHiddenNodes({});
  QVERIFY(s.widget.pickNodesEdges(300, 240, picked));
  QCOMPARE(picked.getNode(), s.c);
}

void GlPickingTest::lastDrawnNodeIsInFront() {
  PlaneScene s;
  const orv::node d = s.graph.addNode();
  s.composite->getInputData()->getElementLayout()->setNodeValue(d, Coord(255.f, 200.f, 0.f));
  SelectedEntity picked;
  // The pointer is 2 pixels from a's centre and 3 from d's, so choosing the nearest centre would
  // give a; the node drawn last has to win.
  QVERIFY(s.widget.pickNodesEdges(252, 100, picked));
  QCOMPARE(picked.getNode(), d);
}

// The eye is on the positive x axis, so both nodes project to the middle of the widget, (150,
// 150), one on the near side of the sphere and one on the far side. What is picked there depends
// on depth alone.
void GlPickingTest::globeHidesItsFarSide() {
  orv::GlMainWidget widget;
  widget.resize(300, 300);
  orv::GlScene* scene = widget.getScene();
  orv::GlLayer* layer = scene->createLayer("Main");
  layer->addGlEntity(new orv::GlSphere(Coord(0.f, 0.f, 0.f), 50.f, orv::Color(0, 0, 255)), "globeMap");
  orv::Graph g;
  const orv::node front = g.addNode(), back = g.addNode();
  auto* composite = new orv::GlGraphComposite(&g);
  composite->getInputData()->getElementLayout()->setNodeValue(front, Coord(50.f, 0.f, 0.f));
  composite->getInputData()->getElementLayout()->setNodeValue(back, Coord(-50.f, 0.f, 0.f));
  composite->getInputData()->getElementSize()->setAllNodeValue(orv::Size(4.f, 4.f, 4.f));
  layer->addGlEntity(composite, "Graph");
  auto* cam = new orv::Camera(scene, true);
  cam->setEyes(Coord(300.f, 0.f, 0.f));
  cam->setUp(Coord(0.f, 0.f, 1.f));
  // The radius of 60 takes in the sphere of 50 and the nodes on its surface, which reach out to 50
  // + 2 = 52.
  cam->setSceneRadius(60.0);
  layer->setCamera(cam);
  SelectedEntity picked;
  QVERIFY(widget.pickNodesEdges(150, 150, picked));
  QCOMPARE(picked.getNode(), front);
  std::vector<SelectedEntity> entities;
  QVERIFY(widget.pickGlEntities(150, 150, entities));
  // The sphere does not reach the widget's corner, so this miss shows that it is tested by its
  // round shape on screen.
  QVERIFY(!widget.pickGlEntities(2, 2, entities));
  // With the front node gone, the far one is the only node left on this line of sight, and the
  // sphere alone must keep it from being picked.
  g.delNode(front);
  QVERIFY2(!widget.pickNodesEdges(150, 150, picked), "a node behind the globe is picked");
  // Without the globe, the node behind is there to pick.
  layer->getComposite()->findGlEntity("globeMap")->setVisible(false);
  QVERIFY(widget.pickNodesEdges(150, 150, picked));
  QCOMPARE(picked.getNode(), back);
}

// The tests create widgets, which need the QApplication this macro sets up.
QTEST_MAIN(GlPickingTest)
#include "GlPickingTest.moc"
