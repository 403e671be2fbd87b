// What the polygon map shows of a boundary with a hole: South Africa's file cuts Lesotho out, so
// the map under Lesotho (Maseru included) shows the background, not the region's fill.
// Real boundary: OpenStreetMap, ODbL 1.0, (c) OpenStreetMap contributors.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QtTest>
#include <cmath>
#include <memory>

#include "PolyTestUtils.h"
#include "geoview/polygons/polyFile.h"
#include "orvel/core/Color.h"
#include "orvel/ogl/BoundingBox.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

using orv::Coord;

namespace {

struct Probe {
  float longitude, latitude;
  bool filled;  // the region's fill there, or the background
};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Probe>)

class PolyHolesPictureTest : public QObject {
  Q_OBJECT
 private slots:
  void holeShowsTheBackground_data();
  void holeShowsTheBackground();
};

void PolyHolesPictureTest::holeShowsTheBackground_data() {
  QTest::addColumn<float>("longitude");  // the centre of the picture
  QTest::addColumn<float>("latitude");
  QTest::addColumn<float>("halfWidth");  // plane units (two per degree of longitude)
  QTest::addColumn<std::vector<Probe>>("probes");
  // Maseru lies at the western tip of Lesotho, about a kilometre inside the border: close up.
  QTest::newRow("Maseru, close up") << 27.48f << -29.31f << 0.2f
                                    << std::vector<Probe>{{27.48f, -29.31f, false}, {27.54f, -29.36f, false}, {27.42f, -29.25f, true}};
  QTest::newRow("the whole of Lesotho") << 28.2f << -29.6f << 5.f
                                        << std::vector<Probe>{{28.3f, -29.5f, false}, {28.6f, -29.2f, false}, {27.9f, -30.0f, false},
                                                              {26.2f, -29.1f, true}, {29.5f, -30.5f, true}, {28.0f, -28.2f, true}};
}

// The map is drawn as the polygon map of a view draws it: the file's composite in the "Main"
// layer of a GlMainWidget's scene, under a 2-D camera fitted to a box of the Mercator plane.
void PolyHolesPictureTest::holeShowsTheBackground() {
  QFETCH(float, longitude);
  QFETCH(float, latitude);
  QFETCH(float, halfWidth);
  QFETCH(std::vector<Probe>, probes);
  const orv::Color white(255, 255, 255, 255);

  orv::GlMainWidget widget;
  widget.resize(400, 400);
  orv::GlScene* scene = widget.getScene();
  scene->setBackgroundColor(white);
  orv::GlLayer* layer = scene->createLayer("Main");
  orv::GlComposite* map = orv::readPolyFile(polytest::shared("poly/south-africa.poly"));
  QVERIFY(map);
  layer->addGlEntity(map, "polygonMap");  // the layer owns it from here
  for (const auto& entry : map->getGlEntities())
    if (auto* polygon = dynamic_cast<orv::GlComplexPolygon*>(entry.second)) polygon->getTriangles();  // tessellated before the picture

  auto* camera = new orv::Camera(scene, false);
  camera->setEyes(Coord(0.f, 0.f, 10.f));
  layer->setCamera(camera);
  const Coord centre = orv::polyPointToMercator(longitude, latitude);
  const Coord half(halfWidth, halfWidth, 0.f);
  orv::GlSceneZoomAndPan(scene, orv::BoundingBox(centre - half, centre + half), "Main", 1, true, std::sqrt(1.6))
      .zoomAndPanAnimationStep(1);

  const QImage image = widget.createPicture();
  QDir dir(QCoreApplication::applicationDirPath());
  dir.mkpath("polygon-pictures");
  image.save(dir.filePath(QString("polygon-pictures/south-africa %1.png").arg(QTest::currentDataTag())));

  // The fill (0, 0, 0, 50) over white is a light grey; two fills over each other are darker.
  const int fillGrey = 255 - 50;
  for (const Probe& probe : probes) {
    const Coord screen = camera->worldTo2DScreen(orv::polyPointToMercator(probe.longitude, probe.latitude));
    const int x = int(screen[0]), y = int(screen[1]);
    QVERIFY2(x >= 1 && y >= 1 && x + 1 < image.width() && y + 1 < image.height(), "probe outside the picture");
    // The pixel and its neighbours, so that a stray outline pixel cannot pass for the answer.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const QRgb c = image.pixel(x + dx, y + dy);
        const int expected = probe.filled ? fillGrey : 255;
        QVERIFY2(std::abs(qRed(c) - expected) <= 8 && std::abs(qGreen(c) - expected) <= 8 && std::abs(qBlue(c) - expected) <= 8,
                 qPrintable(QString("(%1 E, %2 %3) at pixel (%4, %5) is (%6, %7, %8), expected the %9")
                                .arg(double(probe.longitude))
                                .arg(std::fabs(double(probe.latitude)))
                                .arg(probe.latitude < 0 ? "S" : "N")
                                .arg(x + dx)
                                .arg(y + dy)
                                .arg(qRed(c))
                                .arg(qGreen(c))
                                .arg(qBlue(c))
                                .arg(probe.filled ? "region's fill" : "background")));
      }
  }
}

QTEST_MAIN(PolyHolesPictureTest)
#include "PolyHolesPictureTest.moc"
