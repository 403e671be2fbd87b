// Camera maths: screen and world, the cameras as XML, zoom and pan, zoom about a point.

#include <QtTest>

#include <cmath>

#include "TestUtils.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

using orv::BoundingBox;
using orv::Camera;
using orv::Coord;

// Needed to use these types as QTest data columns; the declarations must be at global scope and
// before the first such use.
Q_DECLARE_METATYPE(orv::Coord)
Q_DECLARE_METATYPE(orv::BoundingBox)

namespace {

// Adds a flat rectangle at z 0 whose corners run in order around the outline. The entity is always
// named "square", so it is meant for one call per layer.
void addSquare(orv::GlLayer* layer, float x0, float y0, float x1, float y1) {
  layer->addGlEntity(new orv::GlComplexPolygon({{Coord(x0, y0, 0.f), Coord(x1, y0, 0.f), Coord(x1, y1, 0.f), Coord(x0, y1, 0.f)}},
                                               orv::Color(0, 0, 0, 50), orv::Color(0, 0, 0)),
                     "square");
}

}  // namespace

// Checks the camera by properties that hold whatever the formulas inside: going to the screen and
// back, saving and loading, ending on a given box, and keeping a point fixed. Each test builds its
// own scene. Functions ending in _data supply the rows of the test named before that suffix.
class CameraTest : public QObject {
  Q_OBJECT
 private slots:
  void screenAndWorld_data();
  void screenAndWorld();
  void assignmentKeepsTheScene();
  void xmlRoundTrip();
  void malformedXml_data();
  void malformedXml();
  void zoomAndPanEndsOnTheBox_data();
  void zoomAndPanEndsOnTheBox();
  void optimalPathZoomsOutOnTheWay();
  void zoomAboutAPoint();
  void centerSceneShowsEverything();
};

void CameraTest::screenAndWorld_data() {
  QTest::addColumn<bool>("d3");
  QTest::addColumn<Coord>("eyes");
  QTest::addColumn<Coord>("up");
  QTest::addColumn<Coord>("world");
  QTest::newRow("2-D, centre") << false << Coord(0.f, 0.f, 10.f) << Coord(0.f, 1.f, 0.f) << Coord(0.f, 0.f, 0.f);
  QTest::newRow("2-D, off centre") << false << Coord(0.f, 0.f, 10.f) << Coord(0.f, 1.f, 0.f) << Coord(4.f, -3.f, 0.f);
  QTest::newRow("3-D, front") << true << Coord(0.f, 0.f, 30.f) << Coord(0.f, 1.f, 0.f) << Coord(2.f, 5.f, 3.f);
  // The camera looks almost along x here, so z serves as up. An up vector parallel to the line of
  // sight would have no direction on the screen.
  QTest::newRow("3-D, from the side") << true << Coord(30.f, 5.f, 0.f) << Coord(0.f, 0.f, 1.f) << Coord(-2.f, 5.f, 7.f);
}

void CameraTest::screenAndWorld() {
  QFETCH(bool, d3);
  QFETCH(Coord, eyes);
  QFETCH(Coord, up);
  QFETCH(Coord, world);
  orv::GlScene scene;
  // This size fixes the numbers below: the centre is at (200, 100), and the smaller side, 200
  // pixels over 20 world units, gives 10 pixels per unit.
  scene.setViewport(0, 0, 400, 200);
  Camera cam(&scene, d3);
  cam.setEyes(eyes);
  cam.setUp(up);
  const Coord screen = cam.worldTo2DScreen(world);
  // The depth in the third screen coordinate is what makes the way back possible; x and y alone
  // would give a line of points.
  COMPARE_FUZZY(cam.screenTo3DWorld(screen), world, 1e-3f);
  // The centre is in the middle of the viewport; the up vector points to the top (smaller y).
  COMPARE_FUZZY(cam.worldTo2DScreen(cam.getCenter()), Coord(200.f, 100.f, cam.worldTo2DScreen(cam.getCenter())[2]), 1e-3f);
  const Coord above = cam.worldTo2DScreen(cam.getCenter() + up);
  QVERIFY(above[1] < 100.f);
  QVERIFY(std::fabs(above[0] - 200.f) < 1e-3f);
  // With zoom 1 and radius 10, 20 world units span the viewport's smaller dimension.
  QCOMPARE(cam.pixelsPerUnit(), 10.0);
}

void CameraTest::assignmentKeepsTheScene() {
  orv::GlScene scene;
  // The two differ in scene and in 2-D or 3-D mode, so the checks can tell what assignment copies
  // from what it leaves.
  Camera onScene(&scene, false), backup(nullptr, true);
  onScene.setCenter(Coord(1.f, 2.f, 3.f));
  onScene.setZoomFactor(4);
  backup = onScene;
  QCOMPARE(backup.getScene(), static_cast<orv::GlScene*>(nullptr));
  QCOMPARE(backup.getCenter(), Coord(1.f, 2.f, 3.f));
  QCOMPARE(backup.getZoomFactor(), 4.0);
  QVERIFY(!backup.is3D());
  // The cameras now have different scenes and still compare equal, so equality does not cover the
  // scene.
  QVERIFY(backup == onScene);
}

void CameraTest::xmlRoundTrip() {
  orv::GlScene scene;
  orv::GlLayer* main = scene.createLayer("Main");
  // The name contains characters that XML must escape, and the layer is found again only if they
  // are restored exactly.
  orv::GlLayer* top = scene.createLayer("Top & <more>");
  auto* c = new Camera(&scene, false);
  // Values that suffer from careless printing: a fraction with no exact binary form, a tiny one
  // written with an exponent, and a large one that needs many digits. The comparison further down
  // is exact, without tolerance.
  c->setCenter(Coord(0.1f, -1e-7f, 123456.789f));
  c->setEyes(Coord(0.1f, -1e-7f, 123466.789f));
  c->setUp(Coord(0.f, -1.f, 0.f));
  c->setZoomFactor(1.0 / 3.0);
  c->setSceneRadius(std::sqrt(2.0), BoundingBox(Coord(-1.f, -2.f, -3.f), Coord(3.f, 2.f, 1.f)));
  main->setCamera(c);
  top->getCamera()->setEyes(Coord(7.f, 8.f, 9.f));
  // Copies by value, because the cameras themselves are replaced before the text is read back.
  const Camera mainBefore = *c, topBefore = *top->getCamera();
  const std::string xml = scene.getXMLOnlyForCameras();
  // Default cameras take their place, so the old values can come only from the XML.
  main->setCamera(new Camera(&scene));
  top->setCamera(new Camera(&scene));
  QVERIFY(scene.setWithXML(xml, nullptr));
  QVERIFY(*main->getCamera() == mainBefore);
  QVERIFY(*top->getCamera() == topBefore);
  QCOMPARE(main->getCamera()->getScene(), &scene);
  // Writing again must give the same text, character for character.
  QCOMPARE(scene.getXMLOnlyForCameras(), xml);
  // Layers the text names but the scene lacks are ignored; the others are set.
  orv::GlScene other;
  other.createLayer("Main");
  QVERIFY(other.setWithXML(xml, nullptr));
  QVERIFY(*other.getLayer("Main")->getCamera() == mainBefore);
}

void CameraTest::malformedXml_data() {
  QTest::addColumn<QString>("text");
  // Valid text from which most rows are made by one change, so that a failing row points to a
  // single fault in the input.
  const QString good =
      "<cameras><layer name=\"Main\"><camera d3=\"1\" center=\"1 2 3\" eyes=\"1 2 13\" up=\"0 1 0\" zoomFactor=\"2\" "
      "sceneRadius=\"5\"/></layer></cameras>";
  QTest::newRow("empty") << QString();
  QTest::newRow("not xml") << "cameras";
  QTest::newRow("another root") << QString(good).replace("cameras", "scene");
  // The closing root tag is 10 characters long, so cutting 12 also breaks the layer's end tag,
  // leaving "</laye".
  QTest::newRow("cut short") << good.left(good.size() - 12);
  QTest::newRow("a word for a number") << QString(good).replace("1 2 13", "1 two 13");
  QTest::newRow("two numbers for three") << QString(good).replace("1 2 13", "1 2");
  QTest::newRow("no zoom") << QString(good).replace(" zoomFactor=\"2\"", "");
  QTest::newRow("zero zoom") << QString(good).replace("zoomFactor=\"2\"", "zoomFactor=\"0\"");
  // Some number parsers accept "inf", so reading a number is not enough: it must also be finite.
  QTest::newRow("infinite radius") << QString(good).replace("sceneRadius=\"5\"", "sceneRadius=\"inf\"");
  QTest::newRow("something after it") << good + "<more/>";
  QTest::newRow("layer without camera") << "<cameras><layer name=\"Main\"/></cameras>";
  // The first layer is valid and the second, for the same layer, is not. The reader must check the
  // whole text before it applies anything.
  QTest::newRow("good then bad layer") << QString(good).replace("</cameras>", "<layer name=\"Main\"><camera/></layer></cameras>");
}

void CameraTest::malformedXml() {
  QFETCH(QString, text);
  orv::GlScene scene;
  orv::GlLayer* layer = scene.createLayer("Main");
  // Differs from the centre (1, 2, 3) in the test text, so a camera that was partly set would
  // show.
  layer->getCamera()->setCenter(Coord(9.f, 9.f, 9.f));
  const Camera before = *layer->getCamera();
  QVERIFY(!scene.setWithXML(text.toStdString(), nullptr));
  QVERIFY(*layer->getCamera() == before);
}

void CameraTest::zoomAndPanEndsOnTheBox_data() {
  QTest::addColumn<bool>("optimal");
  QTest::addColumn<int>("steps");
  QTest::addColumn<BoundingBox>("box");
  // The box is 80 by 60, the same 4:3 shape as the viewport, so both sides fill it at 5 pixels per
  // unit.
  QTest::newRow("optimal, one step, far away") << true << 1 << BoundingBox(Coord(-20.f, 80.f, 0.f), Coord(60.f, 140.f, 0.f));
  QTest::newRow("optimal, ten steps, far away") << true << 10 << BoundingBox(Coord(-20.f, 80.f, 0.f), Coord(60.f, 140.f, 0.f));
  QTest::newRow("optimal, zoom in on the spot") << true << 5 << BoundingBox(Coord(-1.f, -0.5f, 0.f), Coord(1.f, 0.5f, 0.f));
  // A square box is limited by the viewport's height: 720 units over 300 pixels, which leaves free
  // space at both sides.
  QTest::newRow("linear, whole world") << false << 7 << BoundingBox(Coord(-360.f, -360.f, 0.f), Coord(360.f, 360.f, 0.f));
  QTest::newRow("flat box, wider than the viewport") << true << 3 << BoundingBox(Coord(0.f, 0.f, 0.f), Coord(400.f, 10.f, 0.f));
}

void CameraTest::zoomAndPanEndsOnTheBox() {
  QFETCH(bool, optimal);
  QFETCH(int, steps);
  QFETCH(BoundingBox, box);
  orv::GlScene scene;
  scene.setViewport(0, 0, 400, 300);
  orv::GlLayer* layer = scene.createLayer("Main");
  layer->getCamera()->set3D(false);
  orv::GlSceneZoomAndPan zp(&scene, box, "Main", steps, optimal, std::sqrt(1.6));
  // Step 0 is the start and step number "steps" the end, so the loop runs one time more than the
  // count.
  for (int i = 0; i <= steps; ++i) zp.zoomAndPanAnimationStep(i);
  const Camera& cam = *layer->getCamera();
  COMPARE_FUZZY(cam.getCenter(), box.center(), 1e-4f);
  // The box fits: its larger relative dimension spans the viewport exactly.
  const Coord tl = cam.worldTo2DScreen(Coord(box[0][0], box[1][1], 0.f));
  // Top left takes the largest world y and bottom right the smallest, since y grows upwards in the
  // world and downwards on the screen. Both differences are positive unless the picture is
  // mirrored.
  const Coord br = cam.worldTo2DScreen(Coord(box[1][0], box[0][1], 0.f));
  const double w = br[0] - tl[0], h = br[1] - tl[1];
  QVERIFY2(w > 0 && h > 0, "the box is shown mirrored");
  QVERIFY2(std::fabs(w - 400) < 0.05 || std::fabs(h - 300) < 0.05, qPrintable(QString("box spans %1 x %2").arg(w).arg(h)));
  // Neither side may overflow. For the 400 by 10 box the width fills 400 pixels and the height
  // takes just 10.
  QVERIFY(w <= 400.05 && h <= 300.05);
  // An unknown layer or an empty box leaves cameras alone.
  const Camera before = cam;
  // The layer name is unknown here and the box is empty in the next line; neither step may move
  // the camera.
  orv::GlSceneZoomAndPan(&scene, box, "Other", 1).zoomAndPanAnimationStep(1);
  orv::GlSceneZoomAndPan(&scene, BoundingBox(), "Main", 1).zoomAndPanAnimationStep(1);
  QVERIFY(*layer->getCamera() == before);
}

void CameraTest::optimalPathZoomsOutOnTheWay() {
  orv::GlScene scene;
  scene.setViewport(0, 0, 400, 400);
  orv::GlLayer* layer = scene.createLayer("Main");
  Camera* cam = layer->getCamera();
  cam->set3D(false);
  // From a 20-unit view to a 20-unit box 1000 units away: the path rises above both ends.
  const BoundingBox box(Coord(990.f, -10.f, 0.f), Coord(1010.f, 10.f, 0.f));
  orv::GlSceneZoomAndPan zp(&scene, box, "Main", 10, true, std::sqrt(2.0));
  zp.zoomAndPanAnimationStep(0);
  COMPARE_FUZZY(cam->getCenter(), Coord(0.f, 0.f, 0.f), 1e-4f);
  // Radius divided by zoom is half the visible size, so it grows as the view zooms out, whichever
  // of the two values the animation changes.
  const double start = cam->getSceneRadius() / cam->getZoomFactor();
  // The camera starts at x = 0, so -1 lets the first step pass; after that x must grow at every
  // step.
  double widest = 0, previousX = -1;
  for (int i = 1; i <= 10; ++i) {
    zp.zoomAndPanAnimationStep(i);
    widest = std::max(widest, cam->getSceneRadius() / cam->getZoomFactor());
    QVERIFY(cam->getCenter()[0] > previousX);
    previousX = cam->getCenter()[0];
  }
  QVERIFY(widest > 10 * start);
  // Halfway there in distance at the middle step (the path is symmetric).
  zp.zoomAndPanAnimationStep(5);
  // Step 5 is asked for again after step 10, so a step must depend on its number and not on the
  // one played before it.
  COMPARE_FUZZY(double(cam->getCenter()[0]), 500.0, 0.5);
}

void CameraTest::zoomAboutAPoint() {
  orv::GlScene scene;
  scene.setViewport(0, 0, 400, 300);
  orv::GlLayer* layer = scene.createLayer("Main");
  Camera* cam = layer->getCamera();
  // The pixel gets the depth of the camera's centre, which puts the world point in the plane
  // through that centre.
  const Coord under = cam->screenTo3DWorld(Coord(100.f, 50.f, cam->worldTo2DScreen(cam->getCenter())[2]));
  const double zoom = cam->getZoomFactor();
  scene.zoomXY(2, 100, 50);
  // Each step multiplies the zoom by 1.1, so two steps give 1.1 * 1.1 = 1.21.
  COMPARE_FUZZY(cam->getZoomFactor(), zoom * 1.21, 1e-9);
  const Coord s = cam->worldTo2DScreen(under);
  // The world point must stay under the same pixel while the zoom changes. Depth is set to zero as
  // it plays no part in this.
  COMPARE_FUZZY(Coord(s[0], s[1], 0.f), Coord(100.f, 50.f, 0.f), 1e-2f);
  // The opposite count must undo the zoom, dividing by the same 1.21.
  scene.zoomXY(-2, 100, 50);
  COMPARE_FUZZY(cam->getZoomFactor(), zoom, 1e-9);
}

void CameraTest::centerSceneShowsEverything() {
  for (bool d3 : {false, true}) {
    orv::GlScene scene;
    scene.setViewport(0, 0, 400, 300);
    orv::GlLayer* layer = scene.createLayer("Main");
    layer->getCamera()->set3D(d3);
    // An 80 by 60 rectangle away from the origin, with its middle at (140, 230), so a camera left
    // at its default place fails.
    addSquare(layer, 100, 200, 180, 260);
    scene.centerScene();
    const Camera& cam = *layer->getCamera();
    COMPARE_FUZZY(cam.getCenter(), Coord(140.f, 230.f, 0.f), 1e-3f);
    for (const Coord& corner : {Coord(100.f, 200.f, 0.f), Coord(180.f, 260.f, 0.f)}) {
      const Coord s = cam.worldTo2DScreen(corner);
      // The small margin allows for rounding, as a tight fit can put the corners right on the edge
      // of the viewport.
      QVERIFY2(s[0] >= -0.01f && s[0] <= 400.01f && s[1] >= -0.01f && s[1] <= 300.01f, d3 ? "3-D" : "2-D");
    }
  }
}

QTEST_MAIN(CameraTest)
#include "CameraTest.moc"
