// Nodes on a globe: their glyphs rest on its surface, and the labels of the nodes it hides are
// left out.

#include <QApplication>
#include <QtTest>

#include <cmath>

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
#include "orvel/ogl/GlSphere.h"

using orv::Color;
using orv::Coord;

namespace {

// A globe of radius 50 seen from 300 units away on +x, with labelled nodes on it.
struct Globe {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::GlGraphComposite* composite;
  orv::GlSphere* sphere;

  explicit Globe(int alpha) {
    widget.resize(300, 300);
    orv::GlScene* scene = widget.getScene();
    orv::GlLayer* layer = scene->createLayer("Main");
    sphere = new orv::GlSphere(Coord(0.f, 0.f, 0.f), 50.f, Color(0, 0, 255, alpha));
    layer->addGlEntity(sphere, "globeMap");
    composite = new orv::GlGraphComposite(&graph);
    composite->getInputData()->getElementSize()->setAllNodeValue(orv::Size(2.f, 2.f, 2.f));
    layer->addGlEntity(composite, "Graph");
    auto* cam = new orv::Camera(scene, true);
    cam->setEyes(Coord(300.f, 0.f, 0.f));
    cam->setUp(Coord(0.f, 0.f, 1.f));
    cam->setSceneRadius(60.0);
    layer->setCamera(cam);
  }
  orv::node add(const Coord& at, const char* label) {
    const orv::node n = graph.addNode();
    composite->getInputData()->getElementLayout()->setNodeValue(n, at);
    composite->getInputData()->getElementLabel()->setNodeValue(n, label);
    return n;
  }
};

// Red pixels: a node's glyph over the blue globe.
int reddish(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      n += qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 120;
    }
  return n;
}

}  // namespace

class GlGlobeNodesTest : public QObject {
  Q_OBJECT
 private slots:
  void nodesRestOnTheSurface_data();
  void nodesRestOnTheSurface();
  void globeHidesTheLabelsOfItsFarSide_data();
  void globeHidesTheLabelsOfItsFarSide();
};

void GlGlobeNodesTest::nodesRestOnTheSurface_data() {
  QTest::addColumn<double>("angle");
  QTest::addColumn<bool>("onScreen");
  // Degrees between the node and the point of the globe facing the eye.
  QTest::newRow("facing the eye, on the map") << 0.0 << false;
  QTest::newRow("facing the eye, on screen") << 0.0 << true;
  QTest::newRow("60 degrees off, on the map") << 60.0 << false;
  QTest::newRow("60 degrees off, on screen") << 60.0 << true;
  QTest::newRow("near the rim, on screen") << 80.0 << true;
}

void GlGlobeNodesTest::nodesRestOnTheSurface() {
  QFETCH(double, angle);
  QFETCH(bool, onScreen);
  // The same node without the globe to sink into shows its whole glyph.
  auto redPixels = [&](bool globeShown) {
    Globe s(255);
    s.sphere->setVisible(globeShown);
    s.composite->renderingParameters().setViewNodeLabel(false);
    if (onScreen) s.composite->renderingParameters().setNodePixelsPerUnit(10.f);
    const double a = angle * 3.14159265358979 / 180;
    const orv::node n = s.add(Coord(float(50 * std::cos(a)), float(50 * std::sin(a)), 0.f), "");
    orv::GlGraphInputData* in = s.composite->getInputData();
    in->getElementSize()->setNodeValue(n, orv::Size(onScreen ? 2.f : 8.f, onScreen ? 2.f : 8.f, 2.f));
    in->getElementColor()->setNodeValue(n, Color(230, 0, 0));
    in->getElementBorderWidth()->setNodeValue(n, 0.0);
    const QImage image = s.widget.createPicture();
    ogltest::keep(image, QString("globe node, ") + QTest::currentDataTag() + (globeShown ? "" : ", no globe"));
    return reddish(image);
  };
  const int whole = redPixels(false), drawn = redPixels(true);
  QVERIFY2(whole > 100, qPrintable(QString::number(whole)));
  // Lighting and the globe's own edge take a little; half a glyph is what sinking costs.
  QVERIFY2(drawn > whole * 0.85, qPrintable(QString("%1 of %2 pixels shown").arg(drawn).arg(whole)));
}

void GlGlobeNodesTest::globeHidesTheLabelsOfItsFarSide_data() {
  QTest::addColumn<int>("alpha");
  QTest::addColumn<QString>("drawn");
  QTest::newRow("opaque globe") << 255 << "Front, Rim";
  QTest::newRow("translucent globe") << 120 << "Back, Front, Rim";
}

void GlGlobeNodesTest::globeHidesTheLabelsOfItsFarSide() {
  QFETCH(int, alpha);
  QFETCH(QString, drawn);
  Globe s(alpha);
  s.add(Coord(50.f, 0.f, 0.f), "Front");
  // On the side facing the eye, near the rim.
  s.add(Coord(50.f * std::cos(1.3f), 50.f * std::sin(1.3f), 0.f), "Rim");
  // Behind the globe, drawn off the front node so that their labels do not overlap.
  s.add(Coord(-50.f * std::cos(0.4f), 0.f, 50.f * std::sin(0.4f)), "Back");
  const QImage image = s.widget.createPicture();
  ogltest::keep(image, QString("globe labels, ") + QTest::currentDataTag());
  QStringList names;
  for (unsigned id : s.composite->drawnLabels())
    names << QString::fromStdString(s.composite->getInputData()->getElementLabel()->getNodeValue(orv::node(id)));
  names.sort();
  QCOMPARE(names.join(", "), drawn);
}

QTEST_MAIN(GlGlobeNodesTest)
#include "GlGlobeNodesTest.moc"
