#pragma once
// Helpers for the OpenGL scene tests: a small graph, pixel checks, saved pictures.

#include <QDir>
#include <QImage>
#include <QString>
#include <QtTest>

#include <cmath>
#include <string>

#include "TestUtils.h"
#include "orvel/core/Color.h"
#include "orvel/ogl/Camera.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

namespace ogltest {

// The colour at (x, y) of a picture, as an orv::Color.
inline orv::Color pixel(const QImage& image, int x, int y) {
  const QRgb c = image.pixel(x, y);
  return orv::Color(qRed(c), qGreen(c), qBlue(c), qAlpha(c));
}

// Whether two colours differ by at most tolerance in every channel (alpha included).
inline bool near(const orv::Color& a, const orv::Color& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

// A 2-D camera on the layer showing the plane box (0, 0)-(w, h): one world unit per pixel,
// world y up, screen y down.
inline void fitPlane(orv::GlScene* scene, const std::string& layer, float w, float h) {
  auto* cam = new orv::Camera(scene, false);
  cam->setEyes(orv::Coord(0.f, 0.f, 10.f));
  scene->getLayer(layer)->setCamera(cam);
  orv::GlSceneZoomAndPan zp(scene, orv::BoundingBox(orv::Coord(0.f, 0.f, 0.f), orv::Coord(w, h, 0.f)), layer, 1, true,
                            std::sqrt(1.6));
  zp.zoomAndPanAnimationStep(1);
}

// Keeps a picture in the test's output folder (build/tests/ogl-pictures) to look at.
inline void keep(const QImage& image, const QString& name) {
  QDir dir(QCoreApplication::applicationDirPath());
  dir.mkpath("ogl-pictures");
  image.save(dir.filePath("ogl-pictures/" + name + ".png"));
}

}  // namespace ogltest

#define VERIFY_COLOR(image, x, y, expected, tolerance)                                                             \
  do {                                                                                                          \
    const orv::Color actualColor = ogltest::pixel((image), (x), (y));                                           \
    QVERIFY2(ogltest::near(actualColor, (expected), (tolerance)),                                               \
             qPrintable(QString("pixel (%1, %2) is %3, expected %4").arg(x).arg(y).arg(testutils::text(actualColor)) \
                            .arg(testutils::text(expected))));                                                  \
  } while (0)
