// The polygon fill made in the background: the outline shows until the fill is ready, the scene
// is asked for one redraw when it is, each set of rings is tessellated once, and a polygon may go
// away or change while its tessellation runs.

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

#include "OglTestUtils.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"

using orv::Color;
using orv::Coord;
using Rings = std::vector<std::vector<Coord>>;

Q_DECLARE_METATYPE(orv::Color)

namespace {

const Color white(255, 255, 255, 255);
const Color blue(0, 0, 255, 255);
const Color black(0, 0, 0, 255);
const Color red(255, 0, 0, 255);

std::vector<Coord> square(float x0, float y0, float x1, float y1) {
  return {Coord(x0, y0, 0.f), Coord(x1, y0, 0.f), Coord(x1, y1, 0.f), Coord(x0, y1, 0.f)};
}

// A star of 2,000 spikes about (200, 150), between radius 60 and 120: 200,000 points. Its 4,000
// edges cover the ring between the two radii.
std::vector<Coord> spikyRing(int points = 200000, int spikes = 2000) {
  std::vector<Coord> ring;
  ring.reserve(std::size_t(points));
  for (int i = 0; i < points; ++i) {
    const double t = 2 * M_PI * i / points, phase = std::fmod(double(i) * spikes / points, 1.0);
    const double r = 60 + 60 * (phase < 0.5 ? phase * 2 : 2 - phase * 2);
    ring.emplace_back(float(200 + r * std::cos(t)), float(150 + r * std::sin(t)), 0.f);
  }
  return ring;
}

// A star of three times the points and spikes, and a small square over the tip of its first
// spike, at (320, 150): rings that cross, cut and rejoined before 600,000 points are clipped, a
// fill of about a second here, where the first frame takes a tenth of one.
Rings slowRings() { return {spikyRing(600000, 6000), square(316, 146, 324, 154)}; }

// A 400 by 300 widget showing the plane one world unit a pixel, world y up.
struct Fixture {
  orv::GlMainWidget widget;
  orv::GlLayer* layer;
  Fixture() {
    widget.resize(400, 300);
    widget.getScene()->setBackgroundColor(white);
    layer = widget.getScene()->createLayer("Main");
    ogltest::fitPlane(widget.getScene(), "Main", 400, 300);
  }
  // Screen (x, y) is world (x, 300 - y). The size is given: the event loop may hand a hidden
  // widget its first size back.
  QImage picture() { return widget.createPicture(400, 300); }
};

}  // namespace

class GlComplexPolygonTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { orv::GlComplexPolygon::waitForTessellations(); }
  void largeRingShowsItsOutlineUntilFilled_data();
  void largeRingShowsItsOutlineUntilFilled();
  void finishedFillAsksForOneRedraw();
  void tessellatesOncePerSetOfRings();
  void trianglesCanBeAskedForAtOnce();
  void goesAwayOrChangesWhileTessellating_data();
  void goesAwayOrChangesWhileTessellating();
};

void GlComplexPolygonTest::largeRingShowsItsOutlineUntilFilled_data() {
  QTest::addColumn<bool>("outlined");
  QTest::addColumn<Color>("lines");
  QTest::newRow("outline drawn: its colour") << true << black;
  QTest::newRow("no outline: the rings in the fill colour") << false << blue;
}

void GlComplexPolygonTest::largeRingShowsItsOutlineUntilFilled() {
  QFETCH(bool, outlined);
  QFETCH(Color, lines);
  Fixture f;
  auto* polygon = new orv::GlComplexPolygon(slowRings(), blue, black);
  polygon->setOutlineMode(outlined);
  f.layer->addGlEntity(polygon, "star");

  const QImage first = f.picture();
  ogltest::keep(first, QString("largeRing_first_%1").arg(outlined ? "outlined" : "plain"));
  QVERIFY2(!polygon->isTessellated(), "the first frame waited for the fill");
  VERIFY_COLOR(first, 200 + 90, 150, lines, 60);  // among the spikes
  VERIFY_COLOR(first, 200, 150, white, 8);        // inside, not filled yet
  VERIFY_COLOR(first, 10, 10, white, 8);

  orv::GlComplexPolygon::waitForTessellations();
  QVERIFY(polygon->isTessellated());
  const QImage filled = f.picture();
  ogltest::keep(filled, QString("largeRing_filled_%1").arg(outlined ? "outlined" : "plain"));
  VERIFY_COLOR(filled, 200, 150, blue, 8);
  if (outlined) VERIFY_COLOR(filled, 200 + 90, 150, black, 60);  // the fill alone misses the thin spikes' pixels
  VERIFY_COLOR(filled, 10, 10, white, 8);
}

void GlComplexPolygonTest::finishedFillAsksForOneRedraw() {
  Fixture f;
  QSignalSpy drawn(&f.widget, &orv::GlMainWidget::viewDrawn);
  // Polygons straight in the layer and deeper in a composite: each one's scene hears of it.
  auto* group = new orv::GlComposite;
  f.layer->addGlEntity(group, "group");
  for (int i = 0; i < 20; ++i) {
    f.layer->addGlEntity(new orv::GlComplexPolygon({square(i * 10.f, 0, i * 10.f + 8, 8)}, blue, black), "in layer " + std::to_string(i));
    group->addGlEntity(new orv::GlComplexPolygon({square(i * 10.f, 20, i * 10.f + 8, 28)}, blue, black), std::to_string(i));
  }
  orv::GlComplexPolygon::waitForTessellations();
  QCOMPARE(drawn.count(), 0);  // the news travels through the event loop
  QTRY_COMPARE(drawn.count(), 1);
  QTest::qWait(50);
  QCOMPARE(drawn.count(), 1);

  // A polygon in no scene asks nobody.
  auto* loose = new orv::GlComplexPolygon({square(0, 0, 8, 8)}, blue, black);
  orv::GlComplexPolygon::waitForTessellations();
  QTest::qWait(50);
  QCOMPARE(drawn.count(), 1);
  delete loose;
}

void GlComplexPolygonTest::tessellatesOncePerSetOfRings() {
  Fixture f;
  const Rings left = {square(20, 20, 120, 120)}, right = {square(220, 20, 320, 120)};
  const std::size_t before = orv::GlComplexPolygon::tessellationCount();
  auto* polygon = new orv::GlComplexPolygon(left, blue, black);
  f.layer->addGlEntity(polygon, "square");
  f.picture();
  orv::GlComplexPolygon::waitForTessellations();
  QTest::qWait(20);
  for (int i = 0; i < 3; ++i) f.picture();
  // Neither colours, modes nor the same rings again call for new triangles.
  polygon->setFillColor(red);
  polygon->setOutlineMode(false);
  polygon->setFillMode(false);
  f.picture();
  polygon->setFillMode(true);
  polygon->setPolygonSides(left);
  orv::GlComplexPolygon::waitForTessellations();
  QImage image = f.picture();
  QCOMPARE(orv::GlComplexPolygon::tessellationCount(), before + 1);
  VERIFY_COLOR(image, 70, 230, red, 8);

  polygon->setPolygonSides(right);
  QVERIFY(!polygon->getBoundingBox().contains(Coord(70.f, 70.f, 0.f)));
  orv::GlComplexPolygon::waitForTessellations();
  image = f.picture();
  QCOMPARE(orv::GlComplexPolygon::tessellationCount(), before + 2);
  VERIFY_COLOR(image, 70, 230, white, 8);
  VERIFY_COLOR(image, 270, 230, red, 8);
}

void GlComplexPolygonTest::trianglesCanBeAskedForAtOnce() {
  // A square with a square hole: eight triangles, whether a worker has begun or not.
  const std::size_t before = orv::GlComplexPolygon::tessellationCount();
  orv::GlComplexPolygon polygon({square(0, 0, 30, 30), square(10, 10, 20, 20)}, blue, black);
  QCOMPARE(polygon.getTriangles().size(), std::size_t(8 * 9));
  QVERIFY(polygon.isTessellated());
  orv::GlComplexPolygon::waitForTessellations();
  QCOMPARE(polygon.getTriangles().size(), std::size_t(8 * 9));
  QCOMPARE(orv::GlComplexPolygon::tessellationCount(), before + 1);
}

void GlComplexPolygonTest::goesAwayOrChangesWhileTessellating_data() {
  QTest::addColumn<bool>("large");
  QTest::addColumn<bool>("resultPosted");
  QTest::addColumn<bool>("change");
  QTest::newRow("deleted while tessellating") << true << false << false;
  QTest::newRow("deleted with its result on the way") << false << true << false;
  QTest::newRow("rings changed while tessellating") << true << false << true;
}

void GlComplexPolygonTest::goesAwayOrChangesWhileTessellating() {
  QFETCH(bool, large);
  QFETCH(bool, resultPosted);
  QFETCH(bool, change);
  Fixture f;
  QSignalSpy drawn(&f.widget, &orv::GlMainWidget::viewDrawn);
  auto* polygon = new orv::GlComplexPolygon(large ? slowRings() : Rings{square(20, 20, 120, 120)}, blue, black);
  f.layer->addGlEntity(polygon, "polygon");
  f.picture();
  if (resultPosted) orv::GlComplexPolygon::waitForTessellations();  // the news is queued, not delivered
  if (change) {
    polygon->setPolygonSides({square(300, 20, 380, 100)});
  } else {
    f.layer->deleteGlEntity("polygon");
  }
  orv::GlComplexPolygon::waitForTessellations();
  QTest::qWait(50);
  const QImage image = f.picture();
  VERIFY_COLOR(image, 200, 150, white, 8);  // the first rings are drawn no more
  if (change) {
    QCOMPARE(drawn.count(), 1);
    VERIFY_COLOR(image, 340, 240, blue, 8);
  } else {
    QCOMPARE(drawn.count(), 0);
    QVERIFY(f.widget.getScene()->getLayer("Main")->getGlEntities().empty());
  }
}

QTEST_MAIN(GlComplexPolygonTest)
#include "GlComplexPolygonTest.moc"
