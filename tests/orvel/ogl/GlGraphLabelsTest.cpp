// Node labels as a graph draws them: under their nodes, with a halo, the larger node's label
// kept where two would overlap, placed again as the view moves.

#include <QApplication>
#include <QtTest>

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

const Color red(255, 0, 0);
const Color blue(0, 0, 255);

// Labelled nodes, not drawn themselves, on a plane of one pixel per unit (y up).
struct Labels {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::GlGraphComposite* composite;
  orv::GlGraphInputData* in;

  explicit Labels(const Color& background) {
    widget.resize(320, 200);
    orv::GlScene* scene = widget.getScene();
    scene->setBackgroundColor(background);
    scene->createLayer("Main");
    ogltest::fitPlane(scene, "Main", 320.f, 200.f);
    composite = new orv::GlGraphComposite(&graph);
    in = composite->getInputData();
    composite->renderingParameters().setDisplayNodes(false);
    scene->getLayer("Main")->addGlEntity(composite, "Graph");
  }
  orv::node add(float x, float y, float size, const char* text, const Color& colour) {
    const orv::node n = graph.addNode();
    in->getElementLayout()->setNodeValue(n, Coord(x, y, 0.f));
    in->getElementSize()->setNodeValue(n, orv::Size(size, size, size));
    in->getElementLabel()->setNodeValue(n, text);
    in->getElementLabelColor()->setNodeValue(n, colour);
    return n;
  }
};

// Pixels near a colour (red: r high, g and b low; blue: b high, r and g low).
int count(const QImage& image, bool (*match)(QRgb)) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (match(image.pixel(x, y))) ++n;
  return n;
}
bool reddish(QRgb c) { return qRed(c) > 160 && qGreen(c) < 100 && qBlue(c) < 100; }
bool bluish(QRgb c) { return qBlue(c) > 160 && qRed(c) < 100 && qGreen(c) < 100; }
bool whitish(QRgb c) { return qGray(c) > 160; }

}  // namespace

class GlGraphLabelsTest : public QObject {
  Q_OBJECT
 private slots:
  void largerNodeWinsAnOverlap_data();
  void largerNodeWinsAnOverlap();
  void haloReadsOverADarkBackground();
  void placedAgainAsTheViewMoves();
};

void GlGraphLabelsTest::largerNodeWinsAnOverlap_data() {
  QTest::addColumn<float>("redSize");
  QTest::addColumn<float>("blueSize");
  QTest::addColumn<bool>("redWins");
  QTest::newRow("red larger") << 6.f << 3.f << true;
  QTest::newRow("blue larger") << 3.f << 6.f << false;
}

void GlGraphLabelsTest::largerNodeWinsAnOverlap() {
  QFETCH(float, redSize);
  QFETCH(float, blueSize);
  QFETCH(bool, redWins);
  Labels scene(Color(255, 255, 255));
  scene.add(150.f, 100.f, redSize, "Redtown", red);
  scene.add(158.f, 102.f, blueSize, "Bluetown", blue);
  // Far enough from both, a third label is drawn too.
  scene.add(60.f, 30.f, 1.f, "Bluefield", blue);
  const QImage image = scene.widget.createPicture();
  ogltest::keep(image, QString("labels, ") + QTest::currentDataTag());
  const int reds = count(image, reddish), blues = count(image, bluish);
  if (redWins) {
    QVERIFY2(reds > 20, "the larger node's label is drawn");
    // Only Bluefield's blue.
    Labels alone(Color(255, 255, 255));
    alone.add(60.f, 30.f, 1.f, "Bluefield", blue);
    QCOMPARE(blues, count(alone.widget.createPicture(), bluish));
  } else {
    QCOMPARE(reds, 0);
    QVERIFY(blues > 40);
  }
}

void GlGraphLabelsTest::haloReadsOverADarkBackground() {
  // Black text on black: only its halo shows, and it shows around the text.
  Labels scene(Color(0, 0, 0));
  scene.add(160.f, 100.f, 2.f, "Nightville", Color(0, 0, 0));
  const QImage image = scene.widget.createPicture();
  ogltest::keep(image, "label halo");
  QVERIFY2(count(image, whitish) > 40, "the halo makes the dark label readable");
  // A light label gets a dark halo: over white it still reads.
  Labels light(Color(255, 255, 255));
  light.add(160.f, 100.f, 2.f, "Dayville", Color(255, 255, 255));
  const QImage lit = light.widget.createPicture();
  QVERIFY2(count(lit, [](QRgb c) { return qGray(c) < 90; }) > 40, "the halo makes the light label readable");
}

void GlGraphLabelsTest::placedAgainAsTheViewMoves() {
  // Two labels that overlap at this zoom and not once zoomed in: both show then.
  Labels scene(Color(255, 255, 255));
  scene.add(150.f, 100.f, 6.f, "Redtown", red);
  scene.add(158.f, 90.f, 3.f, "Bluetown", blue);
  QCOMPARE(count(scene.widget.createPicture(), bluish), 0);
  orv::Camera& cam = *scene.widget.getScene()->getLayer("Main")->getCamera();
  cam.setZoomFactor(cam.getZoomFactor() * 4);
  const QImage zoomed = scene.widget.createPicture();
  ogltest::keep(zoomed, "labels zoomed in");
  QVERIFY(count(zoomed, reddish) > 20);
  QVERIFY(count(zoomed, bluish) > 20);
}

QTEST_MAIN(GlGraphLabelsTest)
#include "GlGraphLabelsTest.moc"
