// How node glyphs are drawn: each shape with its fill and border, alone or among other shapes,
// as point sprites or as quads, and again after the graph changes what its frame needs.

#include <QApplication>
#include <QtTest>

#include "OglTestUtils.h"
#include "TestUtils.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlyphManager.h"

using orv::Color;
using orv::Coord;

namespace {

const Color white(255, 255, 255, 255);
const Color red(255, 0, 0, 255);
const Color blue(0, 0, 255, 255);

bool reddish(const Color& c) { return c.r > 150 && c.g < 80 && c.b < 80; }

// Nodes in a row on a white plane of one pixel per unit, red with a blue border.
struct GlyphRow {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::GlGraphComposite* composite;
  orv::GlGraphInputData* in;
  std::vector<orv::node> nodes;

  GlyphRow(int count, float size, int width, int height) {
    widget.resize(width, height);
    orv::GlScene* scene = widget.getScene();
    scene->setBackgroundColor(white);
    scene->createLayer("Main");
    ogltest::fitPlane(scene, "Main", float(width), float(height));
    composite = new orv::GlGraphComposite(&graph);
    in = composite->getInputData();
    composite->renderingParameters().setViewNodeLabel(false);
    for (int i = 0; i < count; ++i) {
      nodes.push_back(graph.addNode());
      in->getElementLayout()->setNodeValue(nodes.back(), Coord(x(i), float(height) / 2, 0.f));
    }
    in->getElementSize()->setAllNodeValue(orv::Size(size, size, size));
    in->getElementColor()->setAllNodeValue(red);
    in->getElementBorderColor()->setAllNodeValue(blue);
    in->getElementBorderWidth()->setAllNodeValue(3.0);
    scene->getLayer("Main")->addGlEntity(composite, "Graph");
  }
  static float x(int i) { return 40.f + 80.f * float(i); }
  void setShape(int i, const char* glyph) {
    in->getElementShape()->setNodeValue(nodes[i], orv::GlyphManager::getInst().glyphId(glyph));
  }
};

// What a glyph of half side h shows around its centre (cx, cy) on screen, glyph y up: its fill
// at the centre, the corner of its square (0.8 h up and right) filled or not, and two pixels
// inside its lower edge its 3-pixel border, or no border for a sphere.
void verifyGlyph(const QImage& image, int cx, int cy, int h, const QString& glyph) {
  const bool sphere = glyph == "3D - Sphere";
  const bool fillsSquare = glyph == "2D - Square" || glyph == "3D - Cube";
  const Color centre = ogltest::pixel(image, cx, cy);
  QVERIFY2(reddish(centre), qPrintable(glyph + ": centre is " + testutils::text(centre)));
  if (glyph.startsWith("2D")) VERIFY_COLOR(image, cx, cy, red, 8);
  const int d = int(0.8 * h);
  const Color corner = ogltest::pixel(image, cx + d, cy - d);
  QVERIFY2(fillsSquare ? reddish(corner) : ogltest::near(corner, white, 8),
           qPrintable(glyph + ": corner of its square is " + testutils::text(corner)));
  const Color bottom = ogltest::pixel(image, cx, cy + h - 2);
  QVERIFY2(sphere ? !ogltest::near(bottom, blue, 60) && bottom.r > bottom.b : ogltest::near(bottom, blue, 40),
           qPrintable(glyph + ": near its lower edge is " + testutils::text(bottom)));
}

}  // namespace

class GlGlyphRenderTest : public QObject {
  Q_OBJECT
 private slots:
  void eachGlyph_data();
  void eachGlyph();
  void followsChangesOfShapeAndBorder();
  void glyphsBiggerThanAPoint();
};

void GlGlyphRenderTest::eachGlyph_data() {
  QTest::addColumn<QString>("glyph");
  QTest::addColumn<bool>("amongOthers");
  for (const std::string& name : orv::GlyphManager::getInst().glyphNames()) {
    QTest::newRow(qPrintable(QString::fromStdString(name) + ", alone")) << QString::fromStdString(name) << false;
    QTest::newRow(qPrintable(QString::fromStdString(name) + ", among the others")) << QString::fromStdString(name) << true;
  }
}

void GlGlyphRenderTest::eachGlyph() {
  QFETCH(QString, glyph);
  QFETCH(bool, amongOthers);
  const auto& names = orv::GlyphManager::getInst().glyphNames();
  GlyphRow row(amongOthers ? int(names.size()) : 1, 60.f, 80 * int(names.size()), 100);
  int index = 0;
  for (int i = 0; i < int(row.nodes.size()); ++i) {
    const std::string name = amongOthers ? names[i] : glyph.toStdString();
    row.setShape(i, name.c_str());
    if (name == glyph.toStdString()) index = i;
  }
  const QImage image = row.widget.createPicture();
  ogltest::keep(image, "glyph " + glyph + (amongOthers ? " among others" : ""));
  verifyGlyph(image, int(GlyphRow::x(index)), 50, 30, glyph);
}

void GlGlyphRenderTest::followsChangesOfShapeAndBorder() {
  GlyphRow row(2, 60.f, 160, 100);
  row.in->getElementBorderWidth()->setAllNodeValue(0.0);
  QImage image = row.widget.createPicture();
  VERIFY_COLOR(image, 40, 50 + 28, red, 8);  // no border yet

  // A border on one node only: it shows there, and not on the other.
  row.in->getElementBorderWidth()->setNodeValue(row.nodes[0], 3.0);
  image = row.widget.createPicture();
  verifyGlyph(image, 40, 50, 30, "2D - Circle");
  VERIFY_COLOR(image, 120, 50 + 28, red, 8);

  // From circles to squares, then to two shapes at once.
  row.in->getElementShape()->setAllNodeValue(orv::GlyphManager::getInst().glyphId("2D - Square"));
  image = row.widget.createPicture();
  VERIFY_COLOR(image, 40 + 21, 50 - 21, red, 8);
  VERIFY_COLOR(image, 120 + 21, 50 - 21, red, 8);
  row.setShape(1, "2D - Diamond");
  image = row.widget.createPicture();
  ogltest::keep(image, "glyph changes");
  verifyGlyph(image, 40, 50, 30, "2D - Square");
  VERIFY_COLOR(image, 120 + 21, 50 - 21, white, 8);
  VERIFY_COLOR(image, 120, 50, red, 8);

  // Removing the only bordered node leaves no border anywhere.
  row.graph.delNode(row.nodes[0]);
  image = row.widget.createPicture();
  VERIFY_COLOR(image, 40, 50, white, 8);
  VERIFY_COLOR(image, 120, 50 + 20, red, 8);
}

void GlGlyphRenderTest::glyphsBiggerThanAPoint() {
  // 400 pixels is more than the largest point size here; the small node stays a point.
  GlyphRow row(2, 400.f, 640, 480);
  row.in->getElementLayout()->setNodeValue(row.nodes[0], Coord(250.f, 240.f, 0.f));
  row.in->getElementLayout()->setNodeValue(row.nodes[1], Coord(560.f, 240.f, 0.f));
  row.in->getElementSize()->setNodeValue(row.nodes[1], orv::Size(60.f, 60.f, 60.f));
  row.setShape(1, "2D - Triangle");
  const QImage image = row.widget.createPicture();
  ogltest::keep(image, "glyph as a quad");
  verifyGlyph(image, 250, 240, 200, "2D - Circle");
  verifyGlyph(image, 560, 240, 30, "2D - Triangle");
}

QTEST_MAIN(GlGlyphRenderTest)
#include "GlGlyphRenderTest.moc"
