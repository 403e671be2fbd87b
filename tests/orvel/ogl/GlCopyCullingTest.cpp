// Drawing only what a copy of the world shows leaves the picture as drawing everything does, and
// so does drawing the copies through one picture of the graph.

#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "OglTestUtils.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/SelectedEntity.h"

using orv::Color;
using orv::Coord;

namespace {

// A world 200 units wide on a white plane of one pixel per unit, 320 x 240 pixels: the copy at 0
// is whole on screen, the copy at 200 shows its western 120 units, the one at -200 nothing but
// what reaches over its eastern border.
constexpr float worldWidth = 200.f;

struct CopiedWorld {
  orv::GlMainWidget widget;
  orv::Graph graph;
  orv::GlGraphComposite* composite;

  explicit CopiedWorld(bool antialiased) {
    widget.resize(320, 240);
    widget.setAntialiasing(antialiased);
    orv::GlScene* scene = widget.getScene();
    scene->setBackgroundColor(Color(255, 255, 255));
    scene->createLayer("Main");
    ogltest::fitPlane(scene, "Main", 320.f, 240.f);
    composite = new orv::GlGraphComposite(&graph);
    scene->getLayer("Main")->addGlEntity(composite, "Graph");
  }
  orv::GlGraphInputData* in() { return composite->getInputData(); }
  orv::node addNode(float x, float y, float size, const Color& c) {
    const orv::node n = graph.addNode();
    in()->getElementLayout()->setNodeValue(n, Coord(x, y, 0.f));
    in()->getElementSize()->setNodeValue(n, orv::Size(size, size, size));
    in()->getElementColor()->setNodeValue(n, c);
    return n;
  }
  void addEdge(orv::node a, orv::node b, const std::vector<Coord>& bends, const Color& c) {
    const orv::edge e = graph.addEdge(a, b);
    in()->getElementLayout()->setEdgeValue(e, bends);
    in()->getElementColor()->setEdgeValue(e, c);
  }
  QImage picture(bool culling) {
    composite->renderingParameters().setCullingOffScreen(culling);
    return widget.createPicture();
  }
};

// Nodes and edges on the world's borders, just inside and just outside them, long edges across
// the whole world, then random ones.
void fill(CopiedWorld& w, int alpha) {
  const Color red(220, 0, 0, alpha), blue(0, 0, 220, alpha), green(0, 150, 0, alpha), grey(90, 90, 90, alpha);
  const orv::node west = w.addNode(1.f, 120.f, 14.f, red), east = w.addNode(worldWidth - 1.f, 100.f, 14.f, blue);
  const orv::node outside = w.addNode(worldWidth + 4.f, 60.f, 10.f, green), inside = w.addNode(-5.f, 180.f, 10.f, green);
  const orv::node middle = w.addNode(100.f, 120.f, 20.f, grey);
  w.addNode(120.5f, 3.f, 8.f, red);  // by the copy at 200's western screen edge
  w.addNode(worldWidth - 1.f, 237.f, 16.f, blue);
  // Lines and a glyph just past the screen's top and the copy at 200's right edge, within half a
  // wide line or a glyph of them.
  const orv::node pastRight = w.addNode(121.5f, 200.f, 10.f, blue), pastTop = w.addNode(20.f, 241.5f, 8.f, red);
  w.addEdge(pastRight, pastRight, {Coord(121.5f, 40.f, 0.f)}, grey);
  w.addEdge(pastTop, pastTop, {Coord(80.f, 241.5f, 0.f)}, blue);
  w.addEdge(west, east, {}, grey);
  w.addEdge(east, outside, {}, red);
  w.addEdge(inside, west, {Coord(30.f, 200.f, 0.f)}, blue);
  w.addEdge(middle, east, {Coord(150.f, 10.f, 0.f), Coord(199.5f, 50.f, 0.f)}, green);
  // An edge leaving the screen at the top and coming back, and one along the world's border.
  w.addEdge(west, middle, {Coord(50.f, 300.f, 0.f)}, red);
  w.addEdge(outside, east, {Coord(worldWidth + 1.f, 230.f, 0.f)}, grey);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-30.f, worldWidth + 30.f), y(-30.f, 270.f), size(2.f, 18.f);
  std::uniform_int_distribution<int> channel(0, 230);
  std::vector<orv::node> nodes;
  for (int i = 0; i < 60; ++i)
    nodes.push_back(w.addNode(x(random), y(random), size(random), Color(channel(random), channel(random), channel(random), alpha)));
  for (int i = 0; i < 60; ++i) {
    std::vector<Coord> bends;
    if (i % 3 == 0) bends.push_back(Coord(x(random), y(random), 0.f));
    w.addEdge(nodes[i], nodes[(i * 7 + 3) % nodes.size()], bends, Color(channel(random), channel(random), 40, alpha));
  }
}

// A world 100 units wide, three copies and more across the screen, as a web map shows the
// world at its widest zooms: nodes of every size near its borders, long and bent edges.
void fillNarrow(CopiedWorld& w, int alpha) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> x(4.f, 96.f), y(10.f, 230.f), size(2.f, 9.f);
  std::uniform_int_distribution<int> channel(0, 230);
  std::vector<orv::node> nodes;
  for (int i = 0; i < 50; ++i)
    nodes.push_back(w.addNode(i == 0 ? 1.f : i == 1 ? 99.f : x(random), y(random), size(random),
                              Color(channel(random), channel(random), channel(random), alpha)));
  for (int i = 0; i < 70; ++i) {
    std::vector<Coord> bends;
    if (i % 3 == 0) bends.push_back(Coord(x(random), y(random), 0.f));
    w.addEdge(nodes[std::size_t(i) % nodes.size()], nodes[std::size_t(i * 7 + 3) % nodes.size()], bends,
              Color(channel(random), 60, channel(random), alpha));
  }
}

// The pixels of columns [x0, x1) where a channel differs by more than `by` between the pictures.
int pixelsDifferingBy(const QImage& a, const QImage& b, int by, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = x0; x < x1; ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                     std::abs(qAlpha(p) - qAlpha(q))}) > by;
    }
  return n;
}

// Where the copies at 0, 100 and 200 of fillNarrow's world first differ on screen ("" when
// they are the same to the pixel).
QString firstCopyDifference(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < 100; ++x)
      if (picture.pixel(x, y) != picture.pixel(x + 100, y) || picture.pixel(x, y) != picture.pixel(x + 200, y))
        return QString("copies differ at %1, %2").arg(x).arg(y);
  return QString();
}

int differingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

int nonWhitePixels(const QImage& a, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = x0; x < x1; ++x) n += (a.pixel(x, y) & 0xffffff) != 0xffffff;
  return n;
}

}  // namespace

class GlCopyCullingTest : public QObject {
  Q_OBJECT
 private slots:
  void culledCopiesDrawTheSamePicture_data();
  void culledCopiesDrawTheSamePicture();
  void copiesFromOnePictureMatchCopyByCopy_data();
  void copiesFromOnePictureMatchCopyByCopy();
  void labelsShowTheSameOnEveryCopy_data();
  void labelsShowTheSameOnEveryCopy();
  void movedElementsAreDrawnWhereTheyNowAre();
  void pickingFindsWhatEachCopyShows_data();
  void pickingFindsWhatEachCopyShows();
};

void GlCopyCullingTest::culledCopiesDrawTheSamePicture_data() {
  QTest::addColumn<QVector<float>>("copies");
  QTest::addColumn<bool>("antialiased");
  QTest::addColumn<int>("alpha");
  QTest::addColumn<float>("edgeWidth");
  QTest::addColumn<float>("nodePixels");  // 0 for node sizes in world units
  QTest::addColumn<float>("panX");        // plane units the view is moved east
  QTest::addColumn<bool>("perspective");  // looking down on the plane as the web map's camera does
  const QVector<float> two{0.f, worldWidth}, three{-worldWidth, 0.f, worldWidth};
  QTest::newRow("two copies, opaque") << two << false << 255 << 1.f << 0.f << 0.f << false;
  QTest::newRow("two copies, translucent, antialiased") << two << true << 150 << 3.f << 0.f << 0.f << false;
  QTest::newRow("three copies, opaque, wide edges") << three << false << 255 << 6.f << 0.f << 0.f << false;
  QTest::newRow("three copies, translucent, antialiased") << three << true << 150 << 2.f << 0.f << 0.f << false;
  QTest::newRow("three copies, sizes on screen") << three << true << 150 << 1.f << 1.5f << 0.f << false;
  QTest::newRow("two copies, in perspective") << two << true << 150 << 3.f << 0.f << 0.f << true;
  QTest::newRow("three copies, in perspective, sizes on screen") << three << false << 255 << 2.f << 1.5f << -163.5f << true;
  QTest::newRow("three copies, panned onto a border") << three << true << 200 << 3.f << 0.f << -163.5f << false;
}

void GlCopyCullingTest::culledCopiesDrawTheSamePicture() {
  QFETCH(QVector<float>, copies);
  QFETCH(bool, antialiased);
  QFETCH(int, alpha);
  QFETCH(float, edgeWidth);
  QFETCH(float, nodePixels);
  QFETCH(float, panX);
  QFETCH(bool, perspective);
  CopiedWorld w(antialiased);
  fill(w, alpha);
  w.in()->setWorldCopies(std::vector<float>(copies.begin(), copies.end()));
  w.composite->renderingParameters().setEdgeWidth(edgeWidth);
  w.composite->renderingParameters().setEdgeOpacity(alpha == 255 ? 1.f : 0.7f);
  w.composite->renderingParameters().setNodePixelsPerUnit(nodePixels);
  orv::Camera* camera = w.widget.getScene()->getLayer("Main")->getCamera();
  camera->move(Coord(panX, 0.f, 0.f));
  camera->set3D(perspective);
  // High over the plane, far above the glyphs' extent: the plane shows at the same scale.
  if (perspective) camera->setEyes(camera->getCenter() + Coord(0.f, 0.f, 500.f));
  const QImage all = w.picture(false), culled = w.picture(true);
  const QString name = QString("copy culling, %1").arg(QTest::currentDataTag());
  ogltest::keep(all, name + ", everything");
  ogltest::keep(culled, name + ", culled");
  // The copies show: something is drawn both in the copy at 0 and beyond it.
  QVERIFY(nonWhitePixels(all, 0, 200) > 500);
  QVERIFY(nonWhitePixels(all, 205, 320) > 200);
  QCOMPARE(differingPixels(culled, all), 0);
}

void GlCopyCullingTest::copiesFromOnePictureMatchCopyByCopy_data() {
  QTest::addColumn<QVector<float>>("copies");
  QTest::addColumn<bool>("antialiased");
  QTest::addColumn<int>("alpha");
  QTest::addColumn<float>("edgeWidth");
  QTest::addColumn<float>("nodePixels");  // 0 for node sizes in world units
  QTest::addColumn<bool>("perspective");
  QTest::addColumn<bool>("shownApart");  // a node and its neighbours drawn over the rest dimmed
  QTest::addColumn<bool>("onePicture");  // whether the copies can come from one picture
  const QVector<float> whole{-100.f, 0.f, 100.f, 200.f, 300.f};
  QTest::newRow("opaque") << whole << false << 255 << 1.f << 0.f << false << false << true;
  QTest::newRow("translucent, wide edges") << whole << false << 150 << 4.f << 0.f << false << false << true;
  QTest::newRow("translucent, antialiased") << whole << true << 150 << 1.5f << 0.f << false << false << true;
  QTest::newRow("sizes on screen, antialiased") << whole << true << 200 << 1.f << 1.5f << false << false << true;
  QTest::newRow("in perspective") << whole << false << 200 << 2.f << 0.f << true << false << true;
  QTest::newRow("a node shown apart") << whole << true << 200 << 1.f << 0.f << false << true << true;
  // Copies a fraction of a pixel off the grid are drawn one by one.
  QTest::newRow("between pixels") << QVector<float>{0.f, 100.5f, 201.f} << false << 150 << 1.f << 0.f << false << false << false;
}

void GlCopyCullingTest::copiesFromOnePictureMatchCopyByCopy() {
  QFETCH(QVector<float>, copies);
  QFETCH(bool, antialiased);
  QFETCH(int, alpha);
  QFETCH(float, edgeWidth);
  QFETCH(float, nodePixels);
  QFETCH(bool, perspective);
  QFETCH(bool, shownApart);
  QFETCH(bool, onePicture);
  CopiedWorld w(antialiased);
  fillNarrow(w, alpha);
  if (shownApart) w.composite->renderingParameters().setHighlightedNode((*w.graph.nodes().begin()).id);
  w.in()->setWorldCopies(std::vector<float>(copies.begin(), copies.end()));
  w.composite->renderingParameters().setEdgeWidth(edgeWidth);
  w.composite->renderingParameters().setEdgeOpacity(alpha == 255 ? 1.f : 0.7f);
  w.composite->renderingParameters().setNodePixelsPerUnit(nodePixels);
  orv::Camera* camera = w.widget.getScene()->getLayer("Main")->getCamera();
  camera->set3D(perspective);
  if (perspective) camera->setEyes(camera->getCenter() + Coord(0.f, 0.f, 500.f));
  w.composite->renderingParameters().setCopiesFromOnePicture(false);
  const QImage byCopy = w.widget.createPicture();
  QVERIFY(!w.composite->drewCopiesFromOnePicture());
  w.composite->renderingParameters().setCopiesFromOnePicture(true);
  const QImage once = w.widget.createPicture();
  QCOMPARE(w.composite->drewCopiesFromOnePicture(), onePicture);
  const QString name = QString("copies from one picture, %1").arg(QTest::currentDataTag());
  ogltest::keep(byCopy, name + ", copy by copy");
  ogltest::keep(once, name + ", one picture");
  QVERIFY(nonWhitePixels(byCopy, 0, 100) > 400);
  QVERIFY(nonWhitePixels(byCopy, 200, 300) > 400);
  // The same picture, but for the rounding of a channel where elements are translucent (a
  // multisampled picture is resolved before it is laid down: a few levels more). Copy by copy,
  // the GL cuts the lines that leave the screen, a pixel off at times: the columns by its sides
  // are left out; and the moved cameras' rounding puts a line a pixel aside here and there.
  const int width = once.width();
  QVERIFY2(pixelsDifferingBy(once, byCopy, 4, 8, width - 8) <= 8, qPrintable(QString::number(pixelsDifferingBy(once, byCopy, 4, 8, width - 8))));
  if (onePicture) QCOMPARE(firstCopyDifference(once), QString());
}

void GlCopyCullingTest::labelsShowTheSameOnEveryCopy_data() {
  QTest::addColumn<QString>("longest");
  QTest::addColumn<bool>("onePicture");
  QTest::newRow("labels within the picture") << QString("Tromsø") << true;
  // A label wider than the screen reaches past the picture: the copies are drawn one by one.
  QTest::newRow("a label past the picture") << QString(60, QChar('W')) << false;
}

void GlCopyCullingTest::labelsShowTheSameOnEveryCopy() {
  QFETCH(QString, longest);
  QFETCH(bool, onePicture);
  CopiedWorld w(true);
  fillNarrow(w, 200);
  w.composite->renderingParameters().setEdgeOpacity(0.7f);
  w.in()->setWorldCopies({-100.f, 0.f, 100.f, 200.f, 300.f});
  const char* names[] = {"Oslo", "Lima", "Perth", "Nuuk"};
  int k = 0;
  for (orv::node n : w.graph.nodes()) {
    if (k == 12) break;
    // The node at 99, by the copy's eastern border, has the longest label; alone if it is long.
    if (k == 1 || !onePicture) w.in()->getElementLabel()->setNodeValue(n, k == 1 ? longest.toStdString() : "");
    if (k != 1 && onePicture) w.in()->getElementLabel()->setNodeValue(n, names[k % 4]);
    ++k;
  }
  const QImage picture = w.widget.createPicture();
  ogltest::keep(picture, QString("copies from one picture, %1").arg(QTest::currentDataTag()));
  QCOMPARE(w.composite->drewCopiesFromOnePicture(), onePicture);
  QVERIFY(!w.composite->drawnLabels().empty());
  if (onePicture) QCOMPARE(firstCopyDifference(picture), QString());
  // The next frames are drawn as this one; a shorter label brings the one picture back.
  w.widget.createPicture();
  QCOMPARE(w.composite->drewCopiesFromOnePicture(), onePicture);
  int at = 0;
  for (orv::node n : w.graph.nodes())
    if (at++ == 1) w.in()->getElementLabel()->setNodeValue(n, "Oslo");
  const QImage shorter = w.widget.createPicture();
  QVERIFY(w.composite->drewCopiesFromOnePicture());
  QCOMPARE(firstCopyDifference(shorter), QString());
}

void GlCopyCullingTest::movedElementsAreDrawnWhereTheyNowAre() {
  // An edge and a node far off screen, drawn once, then brought onto it (and the edge bent into
  // view): what was measured before must not keep them out.
  CopiedWorld w(false);
  w.in()->setWorldCopies({0.f, worldWidth});
  const orv::node a = w.addNode(60.f, 900.f, 12.f, Color(0, 0, 220)), b = w.addNode(90.f, 950.f, 12.f, Color(0, 0, 220));
  const orv::edge e = w.graph.addEdge(a, b);
  w.in()->getElementColor()->setEdgeValue(e, Color(220, 0, 0));
  w.composite->renderingParameters().setEdgeWidth(3.f);
  const QImage before = w.picture(true);
  w.in()->getElementLayout()->setNodeValue(a, Coord(40.f, 60.f, 0.f));
  const QImage moved = w.picture(true);
  QVERIFY(differingPixels(moved, before) > 20);
  QCOMPARE(differingPixels(moved, w.picture(false)), 0);
  w.in()->getElementLayout()->setEdgeValue(e, {Coord(150.f, 200.f, 0.f)});
  const QImage bent = w.picture(true);
  QCOMPARE(differingPixels(bent, w.picture(false)), 0);
}

void GlCopyCullingTest::pickingFindsWhatEachCopyShows_data() {
  QTest::addColumn<QPoint>("at");  // widget pixel, y down
  QTest::addColumn<int>("edge");   // index in the fixture's edges, -1 for none
  QTest::addColumn<bool>("perspective");
  // Edge 0 runs from x -50 to 400 at y 100: both its ends are off screen in every copy.
  QTest::newRow("through the screen, ends off it") << QPoint(100, 140) << 0 << false;
  QTest::newRow("through the screen, in perspective") << QPoint(100, 140) << 0 << true;
  // Edge 1 runs from x 60 to 80 at y 30: on screen only through the copy at 200.
  QTest::newRow("on the copy at 200") << QPoint(270, 210) << 1 << false;
  QTest::newRow("on the copy at 200, in perspective") << QPoint(270, 210) << 1 << true;
  QTest::newRow("where the copy at 0 has nothing") << QPoint(70, 60) << -1 << false;
}

void GlCopyCullingTest::pickingFindsWhatEachCopyShows() {
  QFETCH(QPoint, at);
  QFETCH(int, edge);
  QFETCH(bool, perspective);
  CopiedWorld w(false);
  const Color c(0, 0, 0);
  auto addLine = [&](float x0, float x1, float y) { return w.graph.addEdge(w.addNode(x0, y, 0.f, c), w.addNode(x1, y, 0.f, c)); };
  // The short edge first, with lines far below the screen after it: alone in its block of
  // vertices with them, it is not drawn along with anything on screen.
  const orv::edge shortEdge = addLine(60.f, 80.f, 30.f);
  for (int i = 0; i < 7; ++i) addLine(60.f, 80.f, -500.f);
  const orv::edge longEdge = addLine(-50.f, 400.f, 100.f);
  const std::vector<orv::edge> edges{longEdge, shortEdge};
  w.in()->setWorldCopies({0.f, worldWidth});
  orv::Camera* camera = w.widget.getScene()->getLayer("Main")->getCamera();
  camera->set3D(perspective);
  if (perspective) camera->setEyes(camera->getCenter() + Coord(0.f, 0.f, 500.f));
  w.picture(true);
  orv::SelectedEntity picked;
  const bool found = w.widget.pickNodesEdges(at.x(), at.y(), picked, nullptr);
  QCOMPARE(found, edge >= 0);
  if (edge >= 0) {
    QCOMPARE(picked.getEntityType(), orv::SelectedEntity::EDGE_SELECTED);
    QCOMPARE(picked.getEdge(), edges[std::size_t(edge)]);
  }
}

QTEST_MAIN(GlCopyCullingTest)
#include "GlCopyCullingTest.moc"
