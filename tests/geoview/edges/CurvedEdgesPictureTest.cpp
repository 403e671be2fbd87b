// Edges as the geographic view draws them over the web map, measured in its pictures at known
// places: great circles bulging where they should, the Pacific crossed the shorter way, the
// 180th meridian, every copy of the world, picking the drawn curve; and arcs over the globe.

#include <QComboBox>
#include <QtTest>
#include <cmath>
#include <memory>

#include "geoview/ImageProbe.h"
#include "geoview/LiveView.h"
#include "geoview/edges/globeArc.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/projection/places.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlVertexArrayManager.h"
#include "orvel/ogl/SelectedEntity.h"

using namespace orv;

namespace {

const double rad = M_PI / 180.0;
const LatLng london{51.5074, -0.1278}, newYork{40.7128, -74.0060};
const LatLng tokyo{35.6762, 139.6503}, sanFrancisco{37.7749, -122.4194};
const LatLng paris{48.8566, 2.3522}, berlin{52.52, 13.405}, sydney{-33.8688, 151.2093};

// Edges pure blue, nodes magenta: neither is a colour of the map's tiles.
bool edgeColour(QRgb c) { return qBlue(c) > 170 && qRed(c) < 90 && qGreen(c) < 90; }
bool nodeColour(QRgb c) { return qRed(c) > 170 && qBlue(c) > 170 && qGreen(c) < 90; }

// A graph of places joined in pairs: (0, 1), (2, 3), ...
void fill(Graph& g, const std::vector<LatLng>& places) {
  auto* lat = g.getLocalProperty<DoubleProperty>("latitude");
  auto* lng = g.getLocalProperty<DoubleProperty>("longitude");
  std::vector<node> nodes;
  for (const LatLng& p : places) {
    const node n = g.addNode();
    lat->setNodeValue(n, p.first);
    lng->setNodeValue(n, p.second);
    nodes.push_back(n);
  }
  for (std::size_t i = 0; i + 1 < nodes.size(); i += 2) g.addEdge(nodes[i], nodes[i + 1]);
  g.getLocalProperty<ColorProperty>("viewColor")->setAllNodeValue(Color(255, 0, 255));
  g.getLocalProperty<ColorProperty>("viewBorderColor")->setAllNodeValue(Color(255, 0, 255));
  g.getLocalProperty<ColorProperty>("viewColor")->setAllEdgeValue(Color(0, 0, 255));
}

std::vector<edge> edgesOf(const Graph& g) {
  std::vector<edge> out;
  for (edge e : g.edges()) out.push_back(e);
  return out;
}

node firstNode(const Graph& g) {
  for (node n : g.nodes()) return n;
  return node();
}

// The latitude of the great circle through a and b at longitude lng.
double greatCircleLatitude(const LatLng& a, const LatLng& b, double lng) {
  const double p1 = a.first * rad, p2 = b.first * rad, l1 = a.second * rad, l2 = b.second * rad, l = lng * rad;
  return std::atan((std::tan(p1) * std::sin(l2 - l) + std::tan(p2) * std::sin(l - l1)) / std::sin(l2 - l1)) / rad;
}

}  // namespace

class CurvedEdgesPictureTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void newViewDrawsGreatCircles();
  void londonNewYorkBulge_data();
  void londonNewYorkBulge();
  void acrossThePacific_data();
  void acrossThePacific();
  void nearThe180thMeridian_data();
  void nearThe180thMeridian();
  void everyCopyOfTheWorld();
  void pickingTheDrawnCurve();
  void globeArcsFitTheirLength();

 private:
  geotest::LiveView* live = nullptr;
  // The graphs shown, kept until the view lets go of the last one.
  std::vector<std::unique_ptr<Graph>> graphs;
  Graph& newGraph() {
    graphs.push_back(std::make_unique<Graph>());
    return *graphs.back();
  }
  GoogleMaps* page() const { return live->scene->getGoogleMaps(); }
  GoogleMapsViewConfigWidget* options() const {
    return qobject_cast<GoogleMapsViewConfigWidget*>(live->view->configurationWidgets()[1]);
  }
  void show(Graph& g, int mode, int zoom, const LatLng& centre);
  QImage picture() { return imageprobe::grabViewport(live->scene); }
  QPointF pixel(const LatLng& p) {
    const Coord c = page()->getPixelPosOnScreenForLatLng(p.first, p.second);
    return QPointF(c[0], c[1]);
  }
  // The mean row of the edge pixels of a column, or -1 without any.
  static double edgeRow(const QImage& image, int x, int top, int bottom);
  // The edge pixels in the box of two places.
  int edgePixelsBetween(const QImage& image, const LatLng& corner, const LatLng& other);
};

void CurvedEdgesPictureTest::initTestCase() {
  live = new geotest::LiveView(QSize(1024, 512));
  QVERIFY(live->exposed);
}

void CurvedEdgesPictureTest::cleanupTestCase() {
  live->view->setGraph(nullptr);
  delete live;
  graphs.clear();
}

void CurvedEdgesPictureTest::show(Graph& g, int mode, int zoom, const LatLng& centre) {
  live->view->setGraph(&g);
  live->view->viewTypeChanged("RoadMap");
  options()->edgeModeCB->setCurrentIndex(mode);
  options()->edgeWidthSB->setValue(2.0);
  // Opaque, so that edge pixels have the edges' own colour.
  options()->edgeOpacitySB->setValue(100);
  live->view->applySettings();
  page()->setCurrentZoom(zoom);
  page()->setMapCenter(centre.first, centre.second);
}

double CurvedEdgesPictureTest::edgeRow(const QImage& image, int x, int top, int bottom) {
  double sum = 0;
  int count = 0;
  for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y)
    if (edgeColour(image.pixel(x, y))) {
      sum += y + 0.5;
      ++count;
    }
  return count ? sum / count : -1;
}

int CurvedEdgesPictureTest::edgePixelsBetween(const QImage& image, const LatLng& corner, const LatLng& other) {
  const QPointF a = pixel(corner), b = pixel(other);
  int count = 0;
  for (int y = int(std::min(a.y(), b.y())); y <= int(std::max(a.y(), b.y())); ++y)
    for (int x = int(std::min(a.x(), b.x())); x <= int(std::max(a.x(), b.x())); ++x)
      if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && edgeColour(image.pixel(x, y))) ++count;
  return count;
}

// A new view draws great circles; a state saved before the option draws straight edges, and the
// mode is saved.
void CurvedEdgesPictureTest::newViewDrawsGreatCircles() {
  Graph& g = newGraph();
  fill(g, {london, newYork});
  live->view->setGraph(&g);
  QCOMPARE(options()->edgeModeCB->currentIndex(), 1);
  std::string saved;
  QVERIFY(live->view->state().get("edgeMode", saved));
  QCOMPARE(saved, std::string("great-circle"));

  DataSet older = live->view->state();
  older.remove("edgeMode");
  live->view->setState(older);
  QCOMPARE(options()->edgeModeCB->currentIndex(), 0);
  QVERIFY(live->view->state().get("edgeMode", saved));
  QCOMPARE(saved, std::string("straight"));

  DataSet chosen = live->view->state();
  chosen.set("edgeMode", std::string("shortest"));
  live->view->setState(chosen);
  QCOMPARE(options()->edgeModeCB->currentIndex(), 2);
  // A name of no mode keeps the mode shown.
  chosen.set("edgeMode", std::string("wiggly"));
  live->view->setState(chosen);
  QCOMPARE(options()->edgeModeCB->currentIndex(), 2);
}

void CurvedEdgesPictureTest::londonNewYorkBulge_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("bulges");
  QTest::newRow("great circle") << 1 << true;
  QTest::newRow("straight") << 0 << false;
  QTest::newRow("shortest straight") << 2 << false;
}

// Halfway in longitude the great circle lies about 40 pixels north of the straight Mercator
// line at zoom 3, where the circle's own latitude puts it.
void CurvedEdgesPictureTest::londonNewYorkBulge() {
  QFETCH(int, mode);
  QFETCH(bool, bulges);
  Graph& g = newGraph();
  fill(g, {london, newYork});
  show(g, mode, 3, {47, -37});
  const QImage image = picture();
  const double lng = -37;
  const QPointF a = pixel(london), b = pixel(newYork);
  const QPointF curve = pixel({greatCircleLatitude(london, newYork, lng), lng});
  const double straight = a.y() + (curve.x() - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
  QVERIFY2(straight - curve.y() > 25, qPrintable(QString("bulge of %1 px only").arg(straight - curve.y())));
  const double drawn = edgeRow(image, int(curve.x()), 0, image.height() - 1);
  QVERIFY2(drawn >= 0, "no edge drawn in the middle column");
  const double expected = bulges ? curve.y() : straight;
  QVERIFY2(std::fabs(drawn - expected) <= 2.0,
           qPrintable(QString("edge at row %1, expected %2 (straight %3, curve %4)").arg(drawn).arg(expected).arg(straight).arg(curve.y())));
}

void CurvedEdgesPictureTest::acrossThePacific_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("overEurope");
  QTest::newRow("great circle") << 1 << false;
  QTest::newRow("shortest straight") << 2 << false;
  QTest::newRow("straight goes the long way") << 0 << true;
}

// Tokyo to San Francisco at zoom 1: the plane modes cross the Pacific and the 180th meridian,
// nothing over Europe; the straight edge goes the long way, over Europe.
void CurvedEdgesPictureTest::acrossThePacific() {
  QFETCH(int, mode);
  QFETCH(bool, overEurope);
  Graph& g = newGraph();
  fill(g, {tokyo, sanFrancisco});
  show(g, mode, 1, {30, 0});
  const QImage image = picture();
  const int europe = edgePixelsBetween(image, {72, -12}, {34, 42});
  if (overEurope)
    QVERIFY2(europe > 10, qPrintable(QString("%1 edge pixels over Europe").arg(europe)));
  else
    QVERIFY2(europe == 0, qPrintable(QString("%1 edge pixels over Europe").arg(europe)));
  // Over the Pacific, just west of the meridian and just east of it (on the copy to the right).
  for (double lng : {178.0, 182.0}) {
    const QPointF top = pixel({65, lng}), bottom = pixel({25, lng});
    const double row = edgeRow(image, int(top.x()), int(top.y()), int(bottom.y()));
    QVERIFY2((row >= 0) != overEurope, qPrintable(QString("edge at longitude %1: row %2").arg(lng).arg(row)));
  }
}

void CurvedEdgesPictureTest::nearThe180thMeridian_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("acrossTheMap");
  QTest::newRow("great circle") << 1 << false;
  QTest::newRow("shortest straight") << 2 << false;
  QTest::newRow("straight crosses the map") << 0 << true;
}

// From longitude 170 to -170 at zoom 1, looking at the meridian: the plane modes stay within
// ten degrees of it; the straight edge runs through longitude 0 (seen at 90 east).
void CurvedEdgesPictureTest::nearThe180thMeridian() {
  QFETCH(int, mode);
  QFETCH(bool, acrossTheMap);
  Graph& g = newGraph();
  fill(g, {{20, 170}, {20, -170}});
  show(g, mode, 1, {20, 180});
  const QImage image = picture();
  auto columnHasEdge = [&](double lng) {
    const QPointF top = pixel({35, lng}), bottom = pixel({5, lng});
    return edgeRow(image, int(top.x()), int(top.y()), int(bottom.y())) >= 0;
  };
  QCOMPARE(columnHasEdge(175), !acrossTheMap);
  QCOMPARE(columnHasEdge(185), !acrossTheMap);
  QCOMPARE(columnHasEdge(90), acrossTheMap);
  QCOMPARE(columnHasEdge(260), acrossTheMap);
  if (!acrossTheMap) {
    // No more than ten degrees from the meridian anywhere.
    for (double lng : {100.0, 150.0, 200.0, 250.0}) QVERIFY2(!columnHasEdge(lng), qPrintable(QString::number(lng)));
  }
}

// Zoom 0 in a window four worlds wide: London's node and the edge's middle on every copy.
void CurvedEdgesPictureTest::everyCopyOfTheWorld() {
  Graph& g = newGraph();
  fill(g, {london, newYork});
  g.getLocalProperty<SizeProperty>("viewSize")->setAllNodeValue(Size(1.f, 1.f, 1.f));
  options()->nodeSizeModeCB->setCurrentIndex(NodeSizeOnScreen);
  options()->nodePixelsSlider->setValue(8);
  show(g, 1, 0, {20, 0});
  const QImage image = picture();
  // The page answers for the copy it is centred on: the others lie a world's width aside.
  const double world = 4 * (pixel({0, 90}).x() - pixel({0, 0}).x());
  QCOMPARE(world, 256.0);
  int copies = 0;
  for (int k = -2; k <= 2; ++k) {
    const QPointF at = pixel(london) + QPointF(world * k, 0);
    if (at.x() < 4 || at.x() > image.width() - 4) continue;
    QPointF centre;
    QVERIFY2(imageprobe::blobCentre(image, at, 4, 5, nodeColour, centre), qPrintable(QString("no London on copy %1").arg(k)));
    const QPointF middle = pixel({greatCircleLatitude(london, newYork, -37), -37}) + QPointF(world * k, 0);
    if (middle.x() >= 0 && middle.x() < image.width())
      QVERIFY2(edgeRow(image, int(middle.x()), int(middle.y()) - 4, int(middle.y()) + 4) >= 0,
               qPrintable(QString("no edge on copy %1").arg(k)));
    ++copies;
  }
  QVERIFY2(copies >= 3, qPrintable(QString("%1 copies in view").arg(copies)));
}

// A click on the drawn curve picks the edge (away from the straight line between the ends), on
// any copy; a node on another copy is picked there too.
void CurvedEdgesPictureTest::pickingTheDrawnCurve() {
  Graph& g = newGraph();
  fill(g, {london, newYork});
  const edge route = edgesOf(g).front();
  show(g, 1, 3, {47, -37});
  picture();
  GlMainWidget* widget = live->scene->getGlMainWidget();
  const double lng = -37;
  const QPointF curve = pixel({greatCircleLatitude(london, newYork, lng), lng});
  SelectedEntity picked;
  QVERIFY(widget->pickNodesEdges(int(curve.x()), int(curve.y()), picked));
  QCOMPARE(picked.getEdge(), route);

  options()->edgeModeCB->setCurrentIndex(0);
  live->view->applySettings();
  picture();
  SelectedEntity none;
  QVERIFY(!widget->pickNodesEdges(int(curve.x()), int(curve.y()), none) || none.getEdge() != route);

  show(g, 1, 0, {20, 0});
  picture();
  const QPointF londonEast = pixel(london) + QPointF(256, 0);
  QVERIFY(londonEast.x() < live->scene->width());
  SelectedEntity onCopy;
  QVERIFY(widget->pickNodesEdges(int(londonEast.x()), int(londonEast.y()), onCopy));
  QCOMPARE(onCopy.getNode(), firstNode(g));
}

// On the globe a great-circle edge rises above the sphere by its length: a short one barely,
// the longest about a fifth of the radius; "straight" keeps the arcs through the high bends.
void CurvedEdgesPictureTest::globeArcsFitTheirLength() {
  Graph& g = newGraph();
  fill(g, {paris, berlin, london, sydney});
  live->view->setGraph(&g);
  live->view->viewTypeChanged("Globe");
  picture();
  GlGraphComposite* composite = live->scene->getGlGraphComposite();
  GlVertexArrayManager* m = composite->getInputData()->getGlVertexArrayManager();
  auto highest = [&](edge e) {
    m->update();
    float top = 0;
    for (unsigned k = m->edgeFirstVertex()[e.id]; k < m->edgeFirstVertex()[e.id] + m->edgeVertexCount()[e.id]; ++k) {
      const EdgeVertex& v = m->edgeVertices()[k];
      top = std::max(top, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    }
    return double(top) - 50.0;
  };
  const edge shortEdge = edgesOf(g)[0], longEdge = edgesOf(g)[1];
  const double shortRise = globeArcHeight(angleBetween(paris, berlin), 50), longRise = globeArcHeight(angleBetween(london, sydney), 50);
  QVERIFY2(std::fabs(highest(shortEdge) - shortRise) < 0.05, qPrintable(QString("%1, expected %2").arg(highest(shortEdge)).arg(shortRise)));
  QVERIFY2(std::fabs(highest(longEdge) - longRise) < 0.1, qPrintable(QString("%1, expected %2").arg(highest(longEdge)).arg(longRise)));
  QVERIFY(shortRise < 1.0 && longRise > 7.0 && longRise <= 10.0);

  options()->edgeModeCB->setCurrentIndex(0);
  live->view->applySettings();
  picture();
  QVERIFY2(highest(shortEdge) > 15.0, qPrintable(QString::number(highest(shortEdge))));
  live->view->viewTypeChanged("RoadMap");
}

QTEST_MAIN(CurvedEdgesPictureTest)
#include "CurvedEdgesPictureTest.moc"
