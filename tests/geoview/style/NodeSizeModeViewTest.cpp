// The view's "Node size" option: a new view, and a state saved before the option existed, draw
// sizes on the map as views always have; the choice reaches the renderer and the saved state.

#include <QtTest>

#include "TestUtils.h"
#include "geoview/LiveView.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

using namespace orv;

namespace {

// Opens a map view on a small graph and follows the node size option from the options widget or a
// saved DataSet to the renderer. The tests read the result from the scene's rendering parameters,
// where 0 means sizes on the map and a positive number means pixels per unit of node size. A saved
// state goes through a second view, so what it shows can come just from that state, while edits in
// the widget are read back after applySettings().
struct ViewUnderTest {
  geotest::LiveView live{QSize(480, 360)};
  // Copied from live, so live has to stay declared above it: members are initialised in
  // declaration order.
  GoogleMapsView* view = live.view;
  explicit ViewUnderTest(Graph* g) { view->setGraph(g); }
  GoogleMapsViewConfigWidget* options() const {
    // The options widget is expected at index 1. A widget of another type there makes the cast
    // null, and the tests use the result without a check.
    return qobject_cast<GoogleMapsViewConfigWidget*>(view->configurationWidgets()[1]);
  }
  float drawnPixelsPerUnit() const {
    return live.scene->getGlMainWidget()->getScene()->getGlGraphComposite()->getRenderingParameters().getNodePixelsPerUnit();
  }
};

void fillTwoCities(Graph& g) {
  auto* lat = g.getLocalProperty<DoubleProperty>("latitude");
  auto* lng = g.getLocalProperty<DoubleProperty>("longitude");
  const node a = g.addNode(), b = g.addNode();
  lat->setNodeValue(a, 48.8566);
  lng->setNodeValue(a, 2.3522);
  lat->setNodeValue(b, 52.52);
  lng->setNodeValue(b, 13.405);
  g.addEdge(a, b);
}

}  // namespace

class NodeSizeModeViewTest : public QObject {
  Q_OBJECT
 private slots:
  void newViewDrawsOnTheMap();
  void savedStatesKeepTheirMode_data();
  void savedStatesKeepTheirMode();
  void applyingTheOptionReachesTheRenderer();
};

// No setting is applied here, so setGraph() alone has to leave the renderer at 0. The 8 pixels are
// kept ready in the widget although the map mode does not draw with them.
void NodeSizeModeViewTest::newViewDrawsOnTheMap() {
  Graph g;
  fillTwoCities(g);
  ViewUnderTest v(&g);
  QCOMPARE(v.options()->nodeSizeMode(), NodeSizeOnTheMap);
  QCOMPARE(v.options()->nodePixels(), 8);
  QCOMPARE(v.drawnPixelsPerUnit(), 0.f);
}

// Without a mode the mode and pixels columns are not used. The third row stores 12 pixels but
// expects 0, since the mode decides first; the last row's 500 comes out as the upper limit, 40.
void NodeSizeModeViewTest::savedStatesKeepTheirMode_data() {
  QTest::addColumn<bool>("withMode");
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<float>("drawn");
  QTest::newRow("saved before the option: on the map") << false << 0 << 0 << 0.f;
  QTest::newRow("on screen at 12 px") << true << int(NodeSizeOnScreen) << 12 << 12.f;
  QTest::newRow("on the map") << true << int(NodeSizeOnTheMap) << 12 << 0.f;
  QTest::newRow("pixels out of range clamped") << true << int(NodeSizeOnScreen) << 500 << 40.f;
}

void NodeSizeModeViewTest::savedStatesKeepTheirMode() {
  QFETCH(bool, withMode);
  QFETCH(int, mode);
  QFETCH(int, pixels);
  QFETCH(float, drawn);
  Graph g;
  fillTwoCities(g);
  ViewUnderTest v(&g);
  // Starting from a state the view wrote itself keeps its other entries realistic; just the two
  // keys of the option vary.
  DataSet saved = v.view->state();
  DataSet options;
  QVERIFY(saved.get("configurationWidget", options));
  if (withMode) {
    options.set("nodeSizeMode", mode);
    options.set("nodePixels", pixels);
  } else {
    // The view writes both keys by default, so an older state is imitated by taking them out.
    options.remove("nodeSizeMode");
    options.remove("nodePixels");
  }
  saved.set("configurationWidget", options);

  Graph other;
  fillTwoCities(other);
  ViewUnderTest fresh(&other);
  // setState() alone must bring the mode to the renderer; no applySettings() follows.
  fresh.view->setState(saved);
  QCOMPARE(fresh.drawnPixelsPerUnit(), drawn);
  // What opened is what is saved again.
  DataSet again;
  QVERIFY(fresh.view->state().get("configurationWidget", again));
  int savedMode = -1;
  QVERIFY(again.get("nodeSizeMode", savedMode));
  // A state that came without the key is saved with it, as the map mode.
  QCOMPARE(savedMode, withMode ? mode : int(NodeSizeOnTheMap));
}

void NodeSizeModeViewTest::applyingTheOptionReachesTheRenderer() {
  Graph g;
  fillTwoCities(g);
  ViewUnderTest v(&g);
  // The enumerator serves as the combo box index, so the entries must stay in the order of the
  // enum's values.
  v.options()->nodeSizeModeCB->setCurrentIndex(NodeSizeOnTheMap);
  // The slider follows the combo box at once, before the settings are applied.
  QVERIFY(!v.options()->nodePixelsSlider->isEnabled());
  v.view->applySettings();
  QCOMPARE(v.drawnPixelsPerUnit(), 0.f);
  v.options()->nodeSizeModeCB->setCurrentIndex(NodeSizeOnScreen);
  v.options()->nodePixelsSlider->setValue(20);
  QCOMPARE(v.options()->nodePixelsValue->text(), QString("20 px"));
  v.view->applySettings();
  QCOMPARE(v.drawnPixelsPerUnit(), 20.f);
  // A new graph in the same view keeps the choice.
  Graph other;
  fillTwoCities(other);
  v.view->setGraph(&other);
  QCOMPARE(v.drawnPixelsPerUnit(), 20.f);
}

QTEST_MAIN(NodeSizeModeViewTest)
#include "NodeSizeModeViewTest.moc"
