// Node sizes drawn in world units (growing with the zoom) or in pixels (the same at any zoom),
// as point sprites and as quads, and picked as drawn.

#include <QApplication>
#include <QtTest>

#include <limits>

#include "OglTestUtils.h"
#include "TestUtils.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/SelectedEntity.h"

using orv::Color;
using orv::Coord;

namespace {

const Color white(255, 255, 255, 255);
const Color red(255, 0, 0, 255);

// One red node at the centre of a white 640 x 480 plane of one pixel per unit.
struct OneNode {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::GlGraphComposite* composite;
  orv::node n;

  OneNode(float size, float pixelsPerUnit) {
    widget.resize(640, 480);
    orv::GlScene* scene = widget.getScene();
    scene->setBackgroundColor(white);
    scene->createLayer("Main");
    ogltest::fitPlane(scene, "Main", 640.f, 480.f);
    composite = new orv::GlGraphComposite(&graph);
    orv::GlGraphInputData* in = composite->getInputData();
    composite->renderingParameters().setViewNodeLabel(false);
    composite->renderingParameters().setNodePixelsPerUnit(pixelsPerUnit);
    n = graph.addNode();
    in->getElementLayout()->setNodeValue(n, Coord(320.f, 240.f, 0.f));
    in->getElementSize()->setAllNodeValue(orv::Size(size, size, size));
    in->getElementColor()->setAllNodeValue(red);
    in->getElementBorderWidth()->setAllNodeValue(0.0);
    scene->getLayer("Main")->addGlEntity(composite, "Graph");
  }
  void zoom(double factor) {
    orv::Camera& cam = *widget.getScene()->getLayer("Main")->getCamera();
    cam.setZoomFactor(cam.getZoomFactor() * factor);
  }
  // The width in pixels of the red run through the centre row.
  int drawnWidth() {
    const QImage image = widget.createPicture();
    int width = 0;
    for (int x = 0; x < image.width(); ++x) {
      const Color c = ogltest::pixel(image, x, 240);
      if (c.r > 200 && c.g < 128 && c.b < 128) ++width;
    }
    return width;
  }
};

}  // namespace

class GlNodeSizeModeTest : public QObject {
  Q_OBJECT
 private slots:
  void widthAtTwoZooms_data();
  void widthAtTwoZooms();
  void pickedAsDrawn();
  void parameterRejectsNonsense();
};

void GlNodeSizeModeTest::widthAtTwoZooms_data() {
  QTest::addColumn<float>("size");
  QTest::addColumn<float>("pixelsPerUnit");
  QTest::addColumn<int>("before");
  QTest::addColumn<int>("after");
  // A size of 3 at 8 pixels a unit is 24 pixels wide; 40 at 8 is wider than any point sprite.
  QTest::newRow("on screen, a point") << 3.f << 8.f << 24 << 24;
  QTest::newRow("on screen, a quad") << 40.f << 8.f << 320 << 320;
  QTest::newRow("on the map, a point") << 24.f << 0.f << 24 << 48;
  QTest::newRow("on the map, a quad") << 200.f << 0.f << 200 << 400;
}

void GlNodeSizeModeTest::widthAtTwoZooms() {
  QFETCH(float, size);
  QFETCH(float, pixelsPerUnit);
  QFETCH(int, before);
  QFETCH(int, after);
  OneNode scene(size, pixelsPerUnit);
  const int first = scene.drawnWidth();
  QVERIFY2(std::abs(first - before) <= 2, qPrintable(QString("%1 pixels wide, expected %2").arg(first).arg(before)));
  scene.zoom(2);
  const int second = scene.drawnWidth();
  QVERIFY2(std::abs(second - after) <= 2, qPrintable(QString("%1 pixels wide after zooming in, expected %2").arg(second).arg(after)));
}

void GlNodeSizeModeTest::pickedAsDrawn() {
  // A node of size 3 is 24 pixels wide on screen: 10 pixels off its centre hits it; on the map
  // it is 3 pixels wide and the same place misses it.
  OneNode onScreen(3.f, 8.f);
  orv::SelectedEntity hit;
  QVERIFY(onScreen.widget.pickNodesEdges(330, 240, hit));
  QCOMPARE(hit.getNode(), onScreen.n);
  OneNode onMap(3.f, 0.f);
  orv::SelectedEntity missed;
  QVERIFY(!onMap.widget.pickNodesEdges(330, 240, missed));
  // Switching the mode on the same scene changes what the picker sees.
  onMap.composite->renderingParameters().setNodePixelsPerUnit(8.f);
  QVERIFY(onMap.widget.pickNodesEdges(330, 240, missed));
}

void GlNodeSizeModeTest::parameterRejectsNonsense() {
  orv::GlGraphRenderingParameters p;
  QCOMPARE(p.getNodePixelsPerUnit(), 0.f);
  p.setNodePixelsPerUnit(-3.f);
  QCOMPARE(p.getNodePixelsPerUnit(), 0.f);
  p.setNodePixelsPerUnit(std::numeric_limits<float>::quiet_NaN());
  QCOMPARE(p.getNodePixelsPerUnit(), 0.f);
  p.setNodePixelsPerUnit(12.f);
  QCOMPARE(p.getNodePixelsPerUnit(), 12.f);
}

QTEST_MAIN(GlNodeSizeModeTest)
#include "GlNodeSizeModeTest.moc"
