// A node shown apart (the one under the pointer): it, its edges and its neighbours at full
// strength over the rest dimmed, its label first.

#include <QApplication>
#include <QtTest>

#include <climits>

#include "OglTestUtils.h"
#include "TestUtils.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"

using orv::Color;
using orv::Coord;

namespace {

const Color white(255, 255, 255);
const Color red(220, 0, 0);
const Color blue(0, 0, 220);
const Color green(0, 160, 0);
const Color black(0, 0, 0);

// On a white plane of one pixel per unit: a hub (green) with a red edge to a neighbour (black),
// and a blue edge from that neighbour to a far node (black) that is not the hub's neighbour.
// Edges are opaque and 3 pixels wide, nodes 12 pixels wide.
struct Hub {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::GlGraphComposite* composite;
  orv::node hub, neighbour, far;
  orv::edge hubEdge, farEdge;

  Hub() {
    widget.resize(320, 240);
    orv::GlScene* scene = widget.getScene();
    scene->setBackgroundColor(white);
    scene->createLayer("Main");
    ogltest::fitPlane(scene, "Main", 320.f, 240.f);
    composite = new orv::GlGraphComposite(&graph);
    orv::GlGraphInputData* in = composite->getInputData();
    hub = graph.addNode();
    neighbour = graph.addNode();
    far = graph.addNode();
    hubEdge = graph.addEdge(hub, neighbour);
    farEdge = graph.addEdge(neighbour, far);
    in->getElementLayout()->setNodeValue(hub, Coord(60.f, 120.f, 0.f));
    in->getElementLayout()->setNodeValue(neighbour, Coord(260.f, 120.f, 0.f));
    in->getElementLayout()->setNodeValue(far, Coord(260.f, 30.f, 0.f));
    in->getElementSize()->setAllNodeValue(orv::Size(12.f, 12.f, 12.f));
    in->getElementColor()->setAllNodeValue(black);
    in->getElementColor()->setNodeValue(hub, green);
    in->getElementColor()->setEdgeValue(hubEdge, red);
    in->getElementColor()->setEdgeValue(farEdge, blue);
    in->getElementBorderWidth()->setAllNodeValue(0.0);
    in->getElementLabel()->setNodeValue(hub, "Hubville");
    composite->renderingParameters().setEdgeWidth(3.f);
    composite->renderingParameters().setViewNodeLabel(false);
    scene->getLayer("Main")->addGlEntity(composite, "Graph");
  }
  orv::GlGraphRenderingParameters& parameters() { return composite->renderingParameters(); }
  QImage picture() { return widget.createPicture(); }
};

// Widget pixels (y down) of plane points of the hub scene.
const QPoint hubAt(60, 120), neighbourAt(260, 120), farAt(260, 210), hubEdgeAt(160, 120), farEdgeAt(260, 165);

// How far a pixel is from white: 0 for white, up to 765 for black.
int strength(const QImage& image, const QPoint& p) {
  const QRgb c = image.pixel(p);
  return 765 - qRed(c) - qGreen(c) - qBlue(c);
}

int differingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace

class GlHighlightTest : public QObject {
  Q_OBJECT
 private slots:
  void highlightedNodeEdgesAndNeighboursStayTheRestDims();
  void nodeThatIsNotDrawnHighlightsNothing_data();
  void nodeThatIsNotDrawnHighlightsNothing();
  void highlightedLabelIsShownFirst_data();
  void highlightedLabelIsShownFirst();
};

void GlHighlightTest::highlightedNodeEdgesAndNeighboursStayTheRestDims() {
  Hub s;
  const QImage before = s.picture();
  s.parameters().setHighlightedNode(s.hub.id);
  const QImage lit = s.picture();
  ogltest::keep(before, "highlight, none");
  ogltest::keep(lit, "highlight, hub");
  // The hub, its edge and its neighbour are drawn as they were.
  for (const QPoint& p : {hubAt, hubEdgeAt, neighbourAt})
    VERIFY_COLOR(lit, p.x(), p.y(), ogltest::pixel(before, p.x(), p.y()), 2);
  VERIFY_COLOR(lit, hubEdgeAt.x(), hubEdgeAt.y(), red, 2);
  // The other edge and the far node fade towards the background, keeping a trace.
  for (const QPoint& p : {farEdgeAt, farAt}) {
    const int was = strength(before, p), now = strength(lit, p);
    QVERIFY2(was > 300 && now > 0 && now < was / 3,
             qPrintable(QString("at (%1, %2): %3 before, %4 highlighted").arg(p.x()).arg(p.y()).arg(was).arg(now)));
  }
  // Nothing of the graph changed, and clearing brings the same picture back.
  QCOMPARE(s.composite->getInputData()->getElementColor()->getEdgeValue(s.farEdge), blue);
  s.parameters().setHighlightedNode(UINT_MAX);
  QCOMPARE(differingPixels(s.picture(), before), 0);
}

void GlHighlightTest::nodeThatIsNotDrawnHighlightsNothing_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("deleted") << "deleted";
  QTest::newRow("hidden by the view") << "hidden";
  QTest::newRow("no such id") << "none";
}

void GlHighlightTest::nodeThatIsNotDrawnHighlightsNothing() {
  QFETCH(QString, how);
  Hub s;
  const orv::node extra = s.graph.addNode();
  s.composite->getInputData()->getElementLayout()->setNodeValue(extra, Coord(160.f, 200.f, 0.f));
  s.graph.addEdge(extra, s.far);
  unsigned id = extra.id;
  if (how == "deleted") {
    s.graph.delNode(extra);
  } else if (how == "hidden") {
    std::vector<bool> hidden(s.graph.numberOfNodes() + 1, false);
    hidden[extra.id] = true;
    s.composite->getInputData()->setHiddenNodes(hidden);
  } else {
    id = 12345;
  }
  s.parameters().setHighlightedNode(UINT_MAX);
  const QImage plain = s.picture();
  s.parameters().setHighlightedNode(id);
  QCOMPARE(differingPixels(s.picture(), plain), 0);
}

void GlHighlightTest::highlightedLabelIsShownFirst_data() {
  QTest::addColumn<bool>("labelsOn");
  QTest::addColumn<bool>("highlighted");
  QTest::addColumn<QString>("drawn");
  // A larger node beside the hub has an overlapping label: it wins unless the hub is hovered.
  QTest::newRow("labels on") << true << false << "Bigtown";
  QTest::newRow("labels on, hub highlighted") << true << true << "Hubville";
  QTest::newRow("labels off") << false << false << "";
  QTest::newRow("labels off, hub highlighted") << false << true << "Hubville";
}

void GlHighlightTest::highlightedLabelIsShownFirst() {
  QFETCH(bool, labelsOn);
  QFETCH(bool, highlighted);
  QFETCH(QString, drawn);
  Hub s;
  const orv::node big = s.graph.addNode();
  orv::GlGraphInputData* in = s.composite->getInputData();
  in->getElementLayout()->setNodeValue(big, Coord(66.f, 121.f, 0.f));
  in->getElementSize()->setNodeValue(big, orv::Size(20.f, 20.f, 20.f));
  in->getElementLabel()->setNodeValue(big, "Bigtown");
  s.parameters().setViewNodeLabel(labelsOn);
  if (highlighted) s.parameters().setHighlightedNode(s.hub.id);
  s.picture();
  QStringList names;
  for (unsigned id : s.composite->drawnLabels()) names << QString::fromStdString(in->getElementLabel()->getNodeValue(orv::node(id)));
  QCOMPARE(names.join(", "), drawn);
}

QTEST_MAIN(GlHighlightTest)
#include "GlHighlightTest.moc"
