/*
 * Checks that the geographic view saves and restores its state, and that its layout, sizes and
 * shapes are taken from the graph or kept local as the option check boxes say. One view on a graph
 * of four capitals is built in initTestCase and serves the whole class, so the tests run in
 * declared order and lean on each other: most put the view type or check boxes back, and the
 * layout and shape tests hand theirs on to the next. A second view on a second graph appears only
 * where a saved state has to open somewhere new.
 */
#include <QComboBox>
#include <QGraphicsView>
#include <QtTest>

#include "TestUtils.h"
#include "geoview/LiveView.h"
#include "geoview/geolocation/GeolocalisationConfigWidget.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

using namespace orv;

// QFETCH and addColumn carry Color through QVariant, which needs this declaration, and it has to
// stand outside any namespace.
Q_DECLARE_METATYPE(orv::Color)

namespace {

struct ViewUnderTest {
  geotest::LiveView live{QSize(640, 480)};
  // Members are initialised in declared order, so live must stay above this line, which reads from
  // it.
  GoogleMapsView* view = live.view;
  explicit ViewUnderTest(Graph* g) { view->setGraph(g); }
  GoogleMapsGraphicsView* scene() const { return live.scene; }
  GoogleMapsViewConfigWidget* options() const {
    // Panel 1 holds the options. The cast gives null if another panel takes that place.
    return qobject_cast<GoogleMapsViewConfigWidget*>(view->configurationWidgets()[1]);
  }
};

// Capitals with their coordinates, as a saved graph would have them.
void fillCapitals(Graph& g) {
  // Latitude, then longitude, in degrees. The tests name nodes by id, so the first row is node(0),
  // Paris.
  const double places[][2] = {{48.8566, 2.3522}, {52.52, 13.405}, {41.9028, 12.4964}, {40.4168, -3.7038}};
  auto* lat = g.getLocalProperty<DoubleProperty>("latitude");
  auto* lng = g.getLocalProperty<DoubleProperty>("longitude");
  for (const auto& p : places) {
    node n = g.addNode();
    lat->setNodeValue(n, p[0]);
    lng->setNodeValue(n, p[1]);
  }
  g.addEdge(node(0), node(1));
}

// Null when there is no map, when it is empty, or when its first entity is not a complex polygon.
// The polygon still belongs to the scene.
GlComplexPolygon* firstPolygon(GoogleMapsGraphicsView* scene) {
  GlComposite* map = scene->getPolygonEntity();
  if (!map || map->getGlEntities().empty()) return nullptr;
  return dynamic_cast<GlComplexPolygon*>(map->getGlEntities().begin()->second);
}

}  // namespace

class GoogleMapsViewStateTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void graphWithLatitudeAndLongitudeIsPlacedAtEverySetState();
  void stateRoundTripsOnTheSameAndOnANewView();
  void viewTypeOutOfRangeRestoresRoadMap_data();
  void viewTypeOutOfRangeRestoresRoadMap();
  void polygonColourRules_data();
  void polygonColourRules();
  void clearingLayoutLeavesTheSharedLayoutAlone();
  void clearingOnlyShapeMakesOnlyShapesLocal();
  void checkingAgainCopiesLocalValuesBack();
  void applyingWithoutChangeCreatesNothing();

 private:
  Graph graph;
  ViewUnderTest* v = nullptr;
};

void GoogleMapsViewStateTest::initTestCase() {
  // The first test expects four placed nodes before it sets any state, so the coordinates must be
  // in the graph before the view gets it.
  fillCapitals(graph);
  v = new ViewUnderTest(&graph);
}

// Runs before the members are destroyed, so the view goes while its graph still exists.
void GoogleMapsViewStateTest::cleanupTestCase() { delete v; }

void GoogleMapsViewStateTest::graphWithLatitudeAndLongitudeIsPlacedAtEverySetState() {
  auto* panel = qobject_cast<GeolocalisationConfigWidget*>(v->view->configurationWidgets()[0]);
  QVERIFY(!panel->geolocateByAddress());
  QCOMPARE(panel->getLatitudeGraphPropertyName(), std::string("latitude"));
  QCOMPARE(v->scene()->getNodeLatLng().size(), std::size_t(4));
  // The user goes back to addresses; the next state puts the coordinates back in charge.
  panel->addressLocRB->setChecked(true);
  v->view->setState(DataSet());
  QVERIFY(!panel->geolocateByAddress());
  // Paris is placed at (2 x longitude, Mercator of 2 x latitude) in a map type.
  const Coord paris = v->scene()->getGeoLayout()->getNodeValue(node(0));
  COMPARE_FUZZY(double(paris[0]), 2 * 2.3522, 1e-4);
  // Doubling the latitude alone would give 97.7, below this range, so the check tells a projected
  // height from a linear one.
  QVERIFY(paris[1] > 100 && paris[1] < 130);
}

void GoogleMapsViewStateTest::stateRoundTripsOnTheSameAndOnANewView() {
  GoogleMapsViewConfigWidget* options = v->options();
  // Gives the state a setting that differs from the shared one, which the fresh view must later
  // take over.
  options->sizeCheckBox->setChecked(false);
  v->view->applySettings();
  v->view->viewTypeChanged("Polygon");
  GlComplexPolygon* polygon = firstPolygon(v->scene());
  QVERIFY(polygon);
  polygon->setFillColor(Color(10, 20, 30, 40));
  polygon->setOutlineColor(Color(50, 60, 70, 80));
  const DataSet saved = v->view->state();
  // The keys are compared as a whole and in order, so a key that is added, dropped or moved fails
  // here.
  QCOMPARE(saved.keys(), (std::vector<std::string>{"configurationWidget", "viewType", "polygons", "cameras", "labelBy",
                                                    "colorBy", "colorScale", "edgeColorBy", "edgeColorScale", "sizeBy",
                                                    "sizeMinPixels", "sizeMaxPixels", "legend", "antialiasing", "edgeMode"}));
  int type = -1;
  QVERIFY(saved.get("viewType", type));
  QCOMPARE(type, int(Polygon));

  // The same view, moved elsewhere, comes back.
  v->view->viewTypeChanged("Globe");
  v->view->setState(saved);
  QCOMPARE(v->view->getViewType(), Polygon);
  QVERIFY(v->scene()->getPolygonEntity()->isVisible());
  // Saving again must give the same data, cameras included, so the trip to the globe may leave no
  // trace.
  QVERIFY(v->view->state() == saved);

  // A new view on another copy of the graph reopens the same way.
  Graph other;
  fillCapitals(other);
  // Declared after other, and so destroyed before it: the view does not outlive its graph.
  ViewUnderTest fresh(&other);
  fresh.view->setState(saved);
  QCOMPARE(fresh.view->getViewType(), Polygon);
  QVERIFY(!fresh.options()->useSharedSize());
  QVERIFY(fresh.scene()->getPolygonEntity() && fresh.scene()->getPolygonEntity()->isVisible());
  GlComplexPolygon* restored = firstPolygon(fresh.scene());
  QVERIFY(restored->getFillColor() == Color(10, 20, 30, 40));
  QVERIFY(restored->getOutlineColor() == Color(50, 60, 70, 80));
  std::string cameras;
  QVERIFY(saved.get("cameras", cameras));
  // The cameras are compared as saved text, so they must come back exactly and not just nearly.
  QCOMPARE(fresh.scene()->getGlMainWidget()->getScene()->getXMLOnlyForCameras(), cameras);

  // The following tests share this view and expect shared sizes and a web map.
  options->sizeCheckBox->setChecked(true);
  v->view->applySettings();
  v->view->viewTypeChanged("RoadMap");
}

void GoogleMapsViewStateTest::viewTypeOutOfRangeRestoresRoadMap_data() {
  QTest::addColumn<int>("saved");
  QTest::addColumn<int>("expected");
  // 9 and -1 belong to no view type. The two rows after them show that valid numbers are kept and
  // not replaced as well.
  QTest::newRow("9") << 9 << int(RoadMap);
  QTest::newRow("-1") << -1 << int(RoadMap);
  QTest::newRow("Globe") << 5 << int(Globe);
  QTest::newRow("Hybrid") << 3 << int(Hybrid);
}

void GoogleMapsViewStateTest::viewTypeOutOfRangeRestoresRoadMap() {
  QFETCH(int, saved);
  QFETCH(int, expected);
  DataSet state;
  state.set("viewType", saved);
  v->view->setState(state);
  QCOMPARE(int(v->view->getViewType()), expected);
  // Item 0 of the combo box shows the current type, so it must name the restored type and not
  // follow the number that was saved.
  QCOMPARE(v->scene()->getViewTypeComboBox()->itemText(0), GoogleMapsView::viewTypeName(expected));
  v->view->viewTypeChanged("RoadMap");
}

void GoogleMapsViewStateTest::polygonColourRules_data() {
  QTest::addColumn<bool>("withFill");
  QTest::addColumn<bool>("withOutline");
  QTest::addColumn<Color>("fill");
  QTest::addColumn<Color>("outline");
  QTest::newRow("both") << true << true << Color(1, 2, 3, 4) << Color(5, 6, 7, 8);
  QTest::newRow("fill only: outline takes it") << true << false << Color(1, 2, 3, 4) << Color(1, 2, 3, 4);
  // The row before leaves the polygon at (1, 2, 3, 4), so black must really be written here;
  // leaving the old colours would fail.
  QTest::newRow("neither: opaque black") << false << false << Color(0, 0, 0, 255) << Color(0, 0, 0, 255);
}

void GoogleMapsViewStateTest::polygonColourRules() {
  QFETCH(bool, withFill);
  QFETCH(bool, withOutline);
  QFETCH(Color, fill);
  QFETCH(Color, outline);
  GlComposite* map = v->scene()->getPolygonEntity();
  QVERIFY(map);
  // Stored colours are looked up by entity name. This takes the first name, the entity that
  // firstPolygon returns below.
  const std::string key = map->getGlEntities().begin()->first;
  DataSet entry;
  if (withFill) entry.set("color", Color(1, 2, 3, 4));
  if (withOutline) entry.set("outlineColor", Color(5, 6, 7, 8));
  DataSet polygons, state;
  polygons.set(key, entry);
  // A name that the map does not have must not disturb the entry that does match.
  polygons.set("no such polygon", entry);
  state.set("polygons", polygons);
  v->view->loadStoredPolyInformations(state);
  GlComplexPolygon* polygon = firstPolygon(v->scene());
  QVERIFY(polygon->getFillColor() == fill);
  QVERIFY(polygon->getOutlineColor() == outline);
}

void GoogleMapsViewStateTest::clearingLayoutLeavesTheSharedLayoutAlone() {
  auto* shared = graph.getLocalProperty<LayoutProperty>("viewLayout");
  v->options()->layoutCheckBox->setChecked(false);
  v->view->applySettings();
  // The pointers are compared: the view must now work on a layout of its own, while the sizes stay
  // the graph's.
  QVERIFY(v->scene()->getGeoLayout() != shared);
  QCOMPARE(v->scene()->getGeoSizes(), graph.getLocalProperty<SizeProperty>("viewSize"));
  const Coord before = shared->getNodeValue(node(0));
  v->view->viewTypeChanged("Globe");  // moves every node of the view
  QCOMPARE(shared->getNodeValue(node(0)), before);
  QVERIFY(v->scene()->getGeoLayout()->getNodeValue(node(0)) != before);
  // The renderer must read the same local layout, or the nodes would be drawn at the shared
  // positions.
  QCOMPARE(v->scene()->getGlGraphComposite()->getInputData()->getElementLayout(), v->scene()->getGeoLayout());
  v->view->viewTypeChanged("RoadMap");
}

void GoogleMapsViewStateTest::clearingOnlyShapeMakesOnlyShapesLocal() {
  // The test before leaves the layout local. Checking it again makes shape the only difference.
  v->options()->layoutCheckBox->setChecked(true);
  v->options()->shapeCheckBox->setChecked(false);
  v->view->applySettings();
  QCOMPARE(v->scene()->getGeoLayout(), graph.getLocalProperty<LayoutProperty>("viewLayout"));
  QCOMPARE(v->scene()->getGeoSizes(), graph.getLocalProperty<SizeProperty>("viewSize"));
  QVERIFY(v->scene()->getGeoShape() != graph.getLocalProperty<IntegerProperty>("viewShape"));
}

void GoogleMapsViewStateTest::checkingAgainCopiesLocalValuesBack() {
  // Still the local property that the test before created, so this test cannot run alone.
  IntegerProperty* local = v->scene()->getGeoShape();
  // Written to the local property only, so finding it in "viewShape" afterwards proves the copy.
  local->setNodeValue(node(2), 42);
  v->options()->shapeCheckBox->setChecked(true);
  v->view->applySettings();
  auto* shared = graph.getLocalProperty<IntegerProperty>("viewShape");
  QCOMPARE(v->scene()->getGeoShape(), shared);
  QCOMPARE(shared->getNodeValue(node(2)), 42);
}

void GoogleMapsViewStateTest::applyingWithoutChangeCreatesNothing() {
  // Taken before applying: neither call may add a property to the graph or swap the layout the
  // view uses.
  const std::vector<std::string> names = graph.propertyNames();
  LayoutProperty* layout = v->scene()->getGeoLayout();
  v->view->applySettings();
  v->view->applySettings();
  QCOMPARE(graph.propertyNames(), names);
  QCOMPARE(v->scene()->getGeoLayout(), layout);
}

QTEST_MAIN(GoogleMapsViewStateTest)
#include "GoogleMapsViewStateTest.moc"
