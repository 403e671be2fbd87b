// What the scene draws: a small graph, a polygon with a hole and a textured globe, checked
// pixel by pixel where each must and must not be; north up for a camera fitted to a plane box.

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "OglTestUtils.h"
#include "TestUtils.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"
#include "orvel/ogl/GlSphere.h"
#include "orvel/ogl/GlTextureManager.h"
#include "orvel/ogl/GlyphManager.h"

using orv::Color;
using orv::Coord;

namespace {

const Color white(255, 255, 255, 255);
const Color red(255, 0, 0, 255);
const Color green(0, 200, 0, 255);
const Color blue(0, 0, 255, 255);
const Color black(0, 0, 0, 255);

std::vector<Coord> square(float x0, float y0, float x1, float y1) {
  return {Coord(x0, y0, 0.f), Coord(x1, y0, 0.f), Coord(x1, y1, 0.f), Coord(x0, y1, 0.f)};
}

// An entity whose drawing runs out of memory while failures is above zero, after turning on a
// colour array of green (what a failed drawing may leave behind); otherwise a red square.
struct Greedy : orv::GlSimpleEntity {
  int failures = 0;
  bool vectorTooLong = false;
  std::vector<unsigned char> green;
  Greedy() : green(4 * 1000, 0) {
    for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    boundingBox.expand(Coord(300.f, 20.f, 0.f));
    boundingBox.expand(Coord(360.f, 80.f, 0.f));
  }
  void draw(float, orv::Camera*) override {
    if (failures > 0) {
      --failures;
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, green.data());
      if (vectorTooLong) std::vector<int>().reserve(std::vector<int>().max_size() + 1);
      throw std::bad_alloc();
    }
    glColor4ub(255, 0, 0, 255);
    glBegin(GL_QUADS);
    glVertex3f(300.f, 20.f, 0.f);
    glVertex3f(360.f, 20.f, 0.f);
    glVertex3f(360.f, 80.f, 0.f);
    glVertex3f(300.f, 80.f, 0.f);
    glEnd();
  }
};

// Counts the warnings about drawing without memory while it lives.
struct MemoryWarnings {
  static int& count() {
    static int n = 0;
    return n;
  }
  QtMessageHandler previous;
  MemoryWarnings() : previous(qInstallMessageHandler(handler)) { count() = 0; }
  ~MemoryWarnings() { qInstallMessageHandler(previous); }
  static void handler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg && text.startsWith("Not enough memory to draw the scene")) ++count();
  }
};

}  // namespace

class GlSceneRenderTest : public QObject {
  Q_OBJECT
 private slots:
  void graphAndPolygon();
  void labelsCanBeSwitchedOff();
  void texturedGlobe();
  void fittedPlaneBox_data();
  void fittedPlaneBox();
  void frameOutOfMemoryIsSkipped_data();
  void frameOutOfMemoryIsSkipped();
};

void GlSceneRenderTest::graphAndPolygon() {
  orv::GlMainWidget widget;
  widget.resize(400, 300);
  orv::GlScene* scene = widget.getScene();
  scene->setBackgroundColor(white);
  scene->createLayer("Main");
  ogltest::fitPlane(scene, "Main", 400, 300);

  // A square ring with a square hole, the hole given clockwise, the ring counter-clockwise.
  std::vector<std::vector<Coord>> rings = {square(20, 20, 140, 140), square(60, 60, 100, 100)};
  std::reverse(rings[1].begin(), rings[1].end());
  rings.push_back({Coord(10.f, 290.f, 0.f)});                         // a one-point ring
  rings.push_back({Coord(10.f, 280.f, 0.f), Coord(30.f, 280.f, 0.f)});  // a two-point ring
  scene->getLayer("Main")->addGlEntity(new orv::GlComplexPolygon(rings, blue, black), "polygon");

  orv::Graph g;
  const orv::node a = g.addNode(), b = g.addNode(), c = g.addNode();
  const orv::edge ab = g.addEdge(a, b), bc = g.addEdge(b, c);
  auto* composite = new orv::GlGraphComposite(&g);
  orv::GlGraphInputData* in = composite->getInputData();
  in->getElementLayout()->setNodeValue(a, Coord(250.f, 200.5f, 0.f));
  in->getElementLayout()->setNodeValue(b, Coord(350.f, 200.5f, 0.f));
  in->getElementLayout()->setNodeValue(c, Coord(300.f, 60.5f, 0.f));
  in->getElementLayout()->setEdgeValue(bc, {Coord(380.f, 120.5f, 0.f), Coord(330.f, 60.5f, 0.f)});
  in->getElementSize()->setAllNodeValue(orv::Size(30.f, 30.f, 30.f));
  in->getElementColor()->setNodeValue(a, red);
  in->getElementColor()->setNodeValue(b, green);
  in->getElementColor()->setEdgeValue(ab, black);
  in->getElementShape()->setNodeValue(b, orv::GlyphManager::getInst().glyphId("2D - Square"));
  in->getElementShape()->setEdgeValue(bc, 16);
  scene->getLayer("Main")->addGlEntity(composite, "Graph");
  QCOMPARE(scene->getGlGraphComposite(), composite);

  orv::GlComplexPolygon::waitForTessellations();
  const QImage image = widget.createPicture();
  ogltest::keep(image, "graphAndPolygon");
  QCOMPARE(image.size(), QSize(400, 300));
  // Screen (x, y) is world (x, 300 - y).
  VERIFY_COLOR(image, 30, 270, blue, 8);    // inside the ring
  VERIFY_COLOR(image, 80, 220, white, 8);   // inside the hole
  VERIFY_COLOR(image, 160, 220, white, 8);  // outside
  // The ring's outline, on the pixel column left or right of x = 20.
  QVERIFY(ogltest::near(ogltest::pixel(image, 19, 200), black, 60) || ogltest::near(ogltest::pixel(image, 20, 200), black, 60));
  VERIFY_COLOR(image, 250, 100, red, 8);    // node a, a circle
  VERIFY_COLOR(image, 262, 88, white, 8);   // beyond the circle, inside its square
  VERIFY_COLOR(image, 362, 88, green, 8);   // node b's square corner
  VERIFY_COLOR(image, 300, 99, black, 60);  // the straight edge between them
  VERIFY_COLOR(image, 300, 110, white, 8);  // off the edge
  // The curved edge leaves b towards its first bend and bows away from the straight chord.
  const Coord mid = Coord(350.f, 200.5f, 0.f) * 0.125f + Coord(380.f, 120.5f, 0.f) * 0.375f +
                    Coord(330.f, 60.5f, 0.f) * 0.375f + Coord(300.f, 60.5f, 0.f) * 0.125f;
  bool curveDrawn = false;
  for (int dy = -1; dy <= 1 && !curveDrawn; ++dy)
    for (int dx = -1; dx <= 1 && !curveDrawn; ++dx) {
      const Color p = ogltest::pixel(image, int(mid[0]) + dx, 300 - int(mid[1]) + dy);
      curveDrawn = p.r < 230 && ogltest::near(p, Color(p.r, p.r, p.r, 255), 4);
    }
  QVERIFY2(curveDrawn, "the B-spline edge is not drawn through its mid-point");
  VERIFY_COLOR(image, 340, 300 - 90, white, 8);  // the straight chord b-c is not drawn
}

void GlSceneRenderTest::labelsCanBeSwitchedOff() {
  orv::GlMainWidget widget;
  widget.resize(200, 100);
  orv::GlScene* scene = widget.getScene();
  scene->setBackgroundColor(white);
  scene->createLayer("Main");
  ogltest::fitPlane(scene, "Main", 200, 100);
  orv::Graph g;
  const orv::node n = g.addNode();
  auto* composite = new orv::GlGraphComposite(&g);
  composite->getInputData()->getElementLayout()->setNodeValue(n, Coord(100.f, 50.f, 0.f));
  composite->getInputData()->getElementSize()->setNodeValue(n, orv::Size(2.f, 2.f, 2.f));
  composite->getInputData()->getElementLabel()->setNodeValue(n, "WWWWWWWW");
  scene->getLayer("Main")->addGlEntity(composite, "Graph");
  auto darkPixels = [](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ++count;
    return count;
  };
  const QImage with = widget.createPicture();
  composite->renderingParameters().setViewNodeLabel(false);
  const QImage without = widget.createPicture();
  ogltest::keep(with, "label");
  QVERIFY2(darkPixels(with) > 40, "the label is not drawn");
  QCOMPARE(darkPixels(without), 0);
}

void GlSceneRenderTest::texturedGlobe() {
  // An equirectangular image: one colour per quarter of longitude, darker in the south.
  QImage texture(360, 180, QImage::Format_RGB32);
  const QRgb quarters[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 360; ++x) {
      const QRgb q = quarters[x / 90];
      texture.setPixel(x, y, y < 90 ? q : qRgb(qRed(q) / 3, qGreen(q) / 3, qBlue(q) / 3));
    }
  QTemporaryDir dir;
  const QString path = dir.filePath("world.png");
  QVERIFY(texture.save(path));

  orv::GlMainWidget widget;
  widget.resize(300, 300);
  orv::GlScene* scene = widget.getScene();
  scene->setBackgroundColor(white);
  orv::GlLayer* layer = scene->createLayer("Main");
  layer->addGlEntity(new orv::GlSphere(Coord(0.f, 0.f, 0.f), 50.f, path.toStdString(), 255, 0.f, 0.f, 90.f), "globeMap");
  auto* cam = new orv::Camera(scene, true);
  cam->setEyes(Coord(200.f, 0.f, 0.f));
  cam->setUp(Coord(0.f, 0.f, 1.f));
  cam->setSceneRadius(60.0);
  layer->setCamera(cam);
  QVERIFY(orv::GlTextureManager::getInst().getTextureId(path.toStdString()) != 0);

  const QImage image = widget.createPicture();
  ogltest::keep(image, "texturedGlobe");
  // Longitude 0 faces the eye on +x; east (+y) is to the right, north (+z) up.
  auto dominant = [&](int x, int y) {
    const Color c = ogltest::pixel(image, x, y);
    if (c.r > 2 * c.b && c.g > 2 * c.b) return 'Y';
    if (c.r > 2 * c.g && c.r > 2 * c.b) return 'R';
    if (c.g > 2 * c.r && c.g > 2 * c.b) return 'G';
    if (c.b > 2 * c.r && c.b > 2 * c.g) return 'B';
    return '?';
  };
  const Coord east = cam->worldTo2DScreen(Coord(45.f * std::cos(0.5f), 45.f * std::sin(0.5f), 10.f));
  const Coord west = cam->worldTo2DScreen(Coord(45.f * std::cos(0.5f), -45.f * std::sin(0.5f), 10.f));
  QCOMPARE(dominant(int(east[0]), int(east[1])), 'B');   // longitudes 0 to 90
  QCOMPARE(dominant(int(west[0]), int(west[1])), 'G');   // longitudes -90 to 0
  const Color north = ogltest::pixel(image, int(east[0]), int(east[1]));
  const Coord southEast = cam->worldTo2DScreen(Coord(45.f * std::cos(0.5f), 45.f * std::sin(0.5f), -10.f));
  const Color south = ogltest::pixel(image, int(southEast[0]), int(southEast[1]));
  QVERIFY2(north.b > 2 * south.b, "the northern hemisphere is not the bright one");
  VERIFY_COLOR(image, 5, 5, white, 8);  // beyond the globe
}

void GlSceneRenderTest::fittedPlaneBox_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<float>("upY");
  QTest::addColumn<QRect>("expectedBox");  // where the box lands on screen
  QTest::addColumn<bool>("northUp");
  QTest::newRow("same aspect: corners on corners") << 400 << 300 << 1.f << QRect(0, 0, 400, 300) << true;
  QTest::newRow("wider widget: height fills, centred") << 600 << 300 << 1.f << QRect(100, 0, 400, 300) << true;
  QTest::newRow("taller widget: width fills, centred") << 400 << 600 << 1.f << QRect(0, 150, 400, 300) << true;
  QTest::newRow("up -y turns the picture half round") << 400 << 300 << -1.f << QRect(0, 0, 400, 300) << false;
}

void GlSceneRenderTest::fittedPlaneBox() {
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(float, upY);
  QFETCH(QRect, expectedBox);
  QFETCH(bool, northUp);
  orv::GlMainWidget widget;
  widget.resize(width, height);
  orv::GlScene* scene = widget.getScene();
  scene->setBackgroundColor(white);
  orv::GlLayer* layer = scene->createLayer("Main");
  // The plug-in's way: a fresh camera, then one zoom-and-pan step onto a Mercator box.
  auto* cam = new orv::Camera(scene);
  cam->setCenter(Coord(0.f, 0.f, 0.f));
  cam->setEyes(Coord(0.f, 0.f, 10.f));
  cam->setUp(Coord(0.f, upY, 0.f));
  cam->setZoomFactor(0.5);
  cam->setSceneRadius(10);
  layer->setCamera(cam);
  // Western Europe: x = 2 * longitude, y = Mercator ordinate of twice the latitude.
  const orv::BoundingBox box(Coord(-20.f, 80.f, 0.f), Coord(60.f, 140.f, 0.f));
  // Red north-west quarter, blue south-east quarter.
  layer->addGlEntity(new orv::GlComplexPolygon({square(-20, 110, 20, 140)}, red, red), "north-west");
  layer->addGlEntity(new orv::GlComplexPolygon({square(20, 80, 60, 110)}, blue, blue), "south-east");
  orv::GlSceneZoomAndPan zp(scene, box, "Main", 1, true, std::sqrt(1.6));
  zp.zoomAndPanAnimationStep(1);

  widget.syncViewport();
  const Coord topLeft = cam->worldTo2DScreen(Coord(-20.f, 140.f, 0.f));
  const Coord bottomRight = cam->worldTo2DScreen(Coord(60.f, 80.f, 0.f));
  if (northUp) {
    COMPARE_FUZZY(topLeft, Coord(float(expectedBox.left()), float(expectedBox.top()), topLeft[2]), 0.01f);
    COMPARE_FUZZY(bottomRight, Coord(float(expectedBox.left() + expectedBox.width()), float(expectedBox.top() + expectedBox.height()), bottomRight[2]), 0.01f);
  }
  orv::GlComplexPolygon::waitForTessellations();
  const QImage image = widget.createPicture();
  ogltest::keep(image, QString("fittedPlaneBox_%1x%2_%3").arg(width).arg(height).arg(upY > 0 ? "up" : "down"));
  const int qx = expectedBox.width() / 4, qy = expectedBox.height() / 4;
  const int left = expectedBox.left() + qx, right = expectedBox.left() + 3 * qx;
  const int top = expectedBox.top() + qy, bottom = expectedBox.top() + 3 * qy;
  VERIFY_COLOR(image, left, top, northUp ? red : blue, 8);
  VERIFY_COLOR(image, right, bottom, northUp ? blue : red, 8);
  VERIFY_COLOR(image, right, top, white, 8);
  if (expectedBox.left() > 2) VERIFY_COLOR(image, expectedBox.left() - 2, top, white, 8);
  if (expectedBox.top() > 2) VERIFY_COLOR(image, left, expectedBox.top() - 2, white, 8);
  VERIFY_COLOR(image, expectedBox.left() + 2, expectedBox.top() + 2, northUp ? red : blue, 8);
}

void GlSceneRenderTest::frameOutOfMemoryIsSkipped_data() {
  QTest::addColumn<bool>("vectorTooLong");
  QTest::newRow("std::bad_alloc") << false;
  QTest::newRow("std::length_error of a vector") << true;
}

void GlSceneRenderTest::frameOutOfMemoryIsSkipped() {
  QFETCH(bool, vectorTooLong);
  MemoryWarnings warnings;
  orv::GlMainWidget widget;
  widget.resize(400, 300);
  orv::GlScene* scene = widget.getScene();
  scene->setBackgroundColor(white);
  orv::GlLayer* layer = scene->createLayer("Main");
  ogltest::fitPlane(scene, "Main", 400, 300);
  layer->addGlEntity(new orv::GlComplexPolygon({square(20, 20, 140, 140)}, blue, blue), "polygon");
  auto* greedy = new Greedy;
  greedy->vectorTooLong = vectorTooLong;
  layer->addGlEntity(greedy, "greedy");
  orv::GlComplexPolygon::waitForTessellations();

  greedy->failures = 1;
  widget.createPicture();
  QCOMPARE(greedy->failures, 0);
  QCOMPARE(MemoryWarnings::count(), 1);

  // On screen, frame after frame: the widget paints on, and the warning is not repeated.
  greedy->failures = 1000;
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  widget.repaint();
  widget.repaint();
  QVERIFY(greedy->failures <= 998);
  QCOMPARE(MemoryWarnings::count(), 1);

  // Memory is back: the next frame draws everything, with nothing left over from the failures.
  greedy->failures = 0;
  const QImage image = widget.createPicture();
  ogltest::keep(image, QString("outOfMemory_%1").arg(vectorTooLong ? "length" : "alloc"));
  VERIFY_COLOR(image, 80, 220, blue, 8);
  VERIFY_COLOR(image, 330, 250, red, 8);
  VERIFY_COLOR(image, 200, 150, white, 8);
}

QTEST_MAIN(GlSceneRenderTest)
#include "GlSceneRenderTest.moc"
