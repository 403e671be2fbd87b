// How edges are drawn: their width in pixels, their opacity, and the whole picture smoothed by
// multisampling when the widget asks for it.

#include <QApplication>
#include <QtTest>

#include <limits>
#include <set>

#include "OglTestUtils.h"
#include "TestUtils.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"

using orv::Color;
using orv::Coord;

namespace {

// Renders small scenes off a GlMainWidget with createPicture and judges edge style from the pixels
// of the resulting image. Most tests build a OneEdge, change its rendering parameters or the
// widget's antialiasing, and only then take the picture, since the image reflects the settings at
// that moment. Colours are black on white, so the red channel alone serves as a grey level. The
// clamping test needs no scene and reads values straight back from a parameters object.
const Color white(255, 255, 255, 255);
const Color black(0, 0, 0, 255);

// One black edge from (x0, y0) to (x1, y1) on a white 320 x 240 plane of one pixel per unit,
// its end nodes not drawn.
struct OneEdge {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::GlGraphComposite* composite;

  OneEdge(float x0, float y0, float x1, float y1) {
    widget.resize(320, 240);
    // The layer has to exist before the plane is fitted to it and before the composite is added to
    // it by name.
    orv::GlScene* scene = widget.getScene();
    scene->setBackgroundColor(white);
    scene->createLayer("Main");
    ogltest::fitPlane(scene, "Main", 320.f, 240.f);
    composite = new orv::GlGraphComposite(&graph);
    orv::GlGraphInputData* in = composite->getInputData();
    composite->renderingParameters().setViewNodeLabel(false);
    // Node glyphs and labels would add pixels of their own to the counts, so only the edge is left
    // visible.
    composite->renderingParameters().setDisplayNodes(false);
    const orv::node a = graph.addNode(), b = graph.addNode();
    graph.addEdge(a, b);
    in->getElementLayout()->setNodeValue(a, Coord(x0, y0, 0.f));
    in->getElementLayout()->setNodeValue(b, Coord(x1, y1, 0.f));
    in->getElementColor()->setAllEdgeValue(black);
    scene->getLayer("Main")->addGlEntity(composite, "Graph");
  }
  orv::GlGraphRenderingParameters& parameters() { return composite->renderingParameters(); }
};

// Pixels of column x that are darker than the background.
int darkInColumn(const QImage& image, int x) {
  // A blended pixel counts once its grey falls below 200: 128 counts as dark, 230 does not.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    if (qRed(image.pixel(x, y)) < 200) ++n;
  return n;
}

}  // namespace

// Qt Test runs each private slot as a test; one with a partner of the same name plus _data runs
// once per row, so the two names must stay in step.
class GlEdgeStyleTest : public QObject {
  Q_OBJECT
 private slots:
  void widthInPixels_data();
  void widthInPixels();
  void opacityMultipliesTheColour_data();
  void opacityMultipliesTheColour();
  void parametersAreClamped();
  void antialiasingSmoothsASlantedLine();
  void antialiasingSmoothsAPolygonSide();
};

void GlEdgeStyleTest::widthInPixels_data() {
  QTest::addColumn<float>("width");
  QTest::addColumn<int>("dark");
  QTest::newRow("default, 1 pixel") << 1.f << 1;
  QTest::newRow("3 pixels") << 3.f << 3;
  QTest::newRow("6 pixels") << 6.f << 6;
}

void GlEdgeStyleTest::widthInPixels() {
  QFETCH(float, width);
  QFETCH(int, dark);
  // At y = 120.5 the line is centred on a row of pixels rather than on the boundary between two.
  // Being horizontal, its width equals the dark count in a column, taken at x = 160, halfway
  // along.
  OneEdge scene(20.f, 120.5f, 300.f, 120.5f);
  // The 1-pixel row leaves the setter uncalled, so it checks the default width.
  if (width != 1.f) scene.parameters().setEdgeWidth(width);
  const QImage image = scene.widget.createPicture();
  const int found = darkInColumn(image, 160);
  QVERIFY2(std::abs(found - dark) <= 1, qPrintable(QString("%1 dark pixels across, expected %2").arg(found).arg(dark)));
}

void GlEdgeStyleTest::opacityMultipliesTheColour_data() {
  // Expected greys are black blended over white, 255 * (1 - opacity): 0.25 gives 191.25, hence
  // 191.
  QTest::addColumn<float>("opacity");
  QTest::addColumn<int>("grey");
  QTest::newRow("opaque") << 1.f << 0;
  QTest::newRow("half") << 0.5f << 128;
  QTest::newRow("a quarter") << 0.25f << 191;
  QTest::newRow("invisible") << 0.f << 255;
}

void GlEdgeStyleTest::opacityMultipliesTheColour() {
  QFETCH(float, opacity);
  QFETCH(int, grey);
  OneEdge scene(20.f, 120.f, 300.f, 120.f);
  scene.parameters().setEdgeWidth(4.f);
  scene.parameters().setEdgeOpacity(opacity);
  const QImage image = scene.widget.createPicture();
  ogltest::keep(image, QString("edge opacity %1").arg(double(opacity)));
  // The middle of the 4-pixel line, two rows either side of y = 120 (screen row 120).
  int darkest = 255;
  for (int y = 116; y <= 124; ++y) darkest = std::min(darkest, qRed(image.pixel(160, y)));
  QVERIFY2(std::abs(darkest - grey) <= 6, qPrintable(QString("darkest grey %1, expected %2").arg(darkest).arg(grey)));
}

void GlEdgeStyleTest::parametersAreClamped() {
  orv::GlGraphRenderingParameters p;
  QCOMPARE(p.getEdgeWidth(), 1.f);
  QCOMPARE(p.getEdgeOpacity(), 1.f);
  p.setEdgeWidth(100.f);
  QCOMPARE(p.getEdgeWidth(), 16.f);
  p.setEdgeWidth(0.f);
  QCOMPARE(p.getEdgeWidth(), 0.5f);
  // NaN must not get through: each getter still reads the limit that the preceding call had set,
  // 0.5 here and 1 for opacity below.
  p.setEdgeWidth(std::numeric_limits<float>::quiet_NaN());
  QCOMPARE(p.getEdgeWidth(), 0.5f);
  p.setEdgeOpacity(-1.f);
  QCOMPARE(p.getEdgeOpacity(), 0.f);
  p.setEdgeOpacity(2.f);
  QCOMPARE(p.getEdgeOpacity(), 1.f);
  p.setEdgeOpacity(std::numeric_limits<float>::quiet_NaN());
  QCOMPARE(p.getEdgeOpacity(), 1.f);
}

void GlEdgeStyleTest::antialiasingSmoothsASlantedLine() {
  if (orv::GlMainWidget::antialiasingSamples() == 0) QSKIP("this GL offers no multisampling");
  OneEdge scene(20.f, 40.f, 300.f, 200.f);
  // Greys strictly between black and white along a column: none for an aliased line.
  auto greys = [&] {
    const QImage image = scene.widget.createPicture();
    std::set<int> found;
    for (int x = 100; x < 220; x += 10)
      for (int y = 0; y < image.height(); ++y) {
        const int r = qRed(image.pixel(x, y));
        if (r > 20 && r < 235) found.insert(r);
      }
    return found.size();
  };
  // Taken before any call to setAntialiasing, this also checks that smoothing is off by default.
  QCOMPARE(greys(), std::size_t(0));
  QVERIFY(!scene.widget.isAntialiased());
  scene.widget.setAntialiasing(true);
  QVERIFY(scene.widget.isAntialiased());
  QVERIFY2(greys() >= 2, "an antialiased slanted line has intermediate greys along it");
  scene.widget.setAntialiasing(false);
  QCOMPARE(greys(), std::size_t(0));
}

void GlEdgeStyleTest::antialiasingSmoothsAPolygonSide() {
  if (orv::GlMainWidget::antialiasingSamples() == 0) QSKIP("this GL offers no multisampling");
  // A black triangle with a slanted side, the edge hidden far off screen.
  OneEdge scene(-1000.f, -1000.f, -990.f, -1000.f);
  scene.widget.getScene()->getLayer("Main")->addGlEntity(
      new orv::GlComplexPolygon({{Coord(40.f, 20.f, 0.f), Coord(280.f, 20.f, 0.f), Coord(40.f, 220.f, 0.f)}}, black, black),
      "triangle");
  // Waiting here, before the first picture, ensures the triangle is ready to be drawn in both
  // renderings.
  orv::GlComplexPolygon::waitForTessellations();
  auto greys = [&] {
    const QImage image = scene.widget.createPicture();
    int found = 0;
    // The slanted side spans screen rows 20 to 220, so all 32 sampled rows (40, 45, up to 195)
    // cross it. Unlike the line test, this counts grey pixels, repeats included.
    for (int y = 40; y < 200; y += 5)
      for (int x = 0; x < image.width(); ++x) {
        const int r = qRed(image.pixel(x, y));
        if (r > 20 && r < 235) ++found;
      }
    return found;
  };
  QCOMPARE(greys(), 0);
  scene.widget.setAntialiasing(true);
  QVERIFY2(greys() >= 10, "the slanted side of an antialiased polygon has intermediate greys");
}

// Supplies a main that creates the QApplication the widgets need; the moc file is included because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(GlEdgeStyleTest)
#include "GlEdgeStyleTest.moc"
