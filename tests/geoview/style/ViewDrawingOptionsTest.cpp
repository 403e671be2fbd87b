// The view's drawing options: "Node size" (a new view, and a state saved before the option
// existed, draw sizes on the map as views always have), edge width and opacity; the choices
// reach the renderer and the saved state.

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

// A live view of 480 by 360 with its graph already set. Members are initialised in declaration
// order, so live must stay above view, which copies its pointer. The tests declare the graph
// passed in here before this object, so that it is destroyed after the view.
struct ViewUnderTest {
  geotest::LiveView live{QSize(480, 360)};
  GoogleMapsView* view = live.view;
  explicit ViewUnderTest(Graph* g) { view->setGraph(g); }
  // Found by position: the options widget must stay second in the view's list, since the cast
  // gives null for a widget of another class and the tests use the result directly.
  GoogleMapsViewConfigWidget* options() const {
    return qobject_cast<GoogleMapsViewConfigWidget*>(view->configurationWidgets()[1]);
  }
  // Read from the scene's composite and not from the options widget, so a passing check shows that
  // a choice went beyond the panel.
  const GlGraphRenderingParameters& drawn() const {
    return live.scene->getGlMainWidget()->getScene()->getGlGraphComposite()->getRenderingParameters();
  }
  // The tests expect 0 here when sizes are on the map, and the chosen pixel count when they are on
  // screen.
  float drawnPixelsPerUnit() const { return drawn().getNodePixelsPerUnit(); }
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

// Qt Test runs the private slots in order and feeds the rows of a _data slot to the slot of the
// same name. Each test builds its own graph and views, so none depends on another.
class ViewDrawingOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  void newViewDrawsOnScreenSmoothAndTranslucent();
  void savedStatesKeepTheirMode_data();
  void savedStatesKeepTheirMode();
  void applyingTheOptionReachesTheRenderer();
  void edgeStyleSavedAndApplied();
  void antialiasingSaved();
};

// Neither setState nor applySettings is called: setting the graph must be enough to bring the
// defaults to the renderer.
void ViewDrawingOptionsTest::newViewDrawsOnScreenSmoothAndTranslucent() {
  Graph g;
  fillTwoCities(g);
  ViewUnderTest v(&g);
  QCOMPARE(v.options()->nodeSizeMode(), NodeSizeOnScreen);
  QCOMPARE(v.options()->nodePixels(), 8);
  QCOMPARE(v.drawnPixelsPerUnit(), 8.f);
  QCOMPARE(v.drawn().getEdgeWidth(), 1.f);
  QCOMPARE(v.drawn().getEdgeOpacity(), 0.4f);
  QVERIFY(v.live.scene->getGlMainWidget()->isAntialiased());
}

void ViewDrawingOptionsTest::savedStatesKeepTheirMode_data() {
  QTest::addColumn<bool>("withMode");
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<float>("drawn");
  // With withMode false the mode and pixels columns are not used; their zeros only fill the row.
  QTest::newRow("saved before the option: on the map") << false << 0 << 0 << 0.f;
  QTest::newRow("on screen at 12 px") << true << int(NodeSizeOnScreen) << 12 << 12.f;
  QTest::newRow("on the map") << true << int(NodeSizeOnTheMap) << 12 << 0.f;
  // 500 is stored in the state as it is, and the renderer must get 40, the upper limit.
  QTest::newRow("pixels out of range clamped") << true << int(NodeSizeOnScreen) << 500 << 40.f;
}

void ViewDrawingOptionsTest::savedStatesKeepTheirMode() {
  QFETCH(bool, withMode);
  QFETCH(int, mode);
  QFETCH(int, pixels);
  QFETCH(float, drawn);
  Graph g;
  fillTwoCities(g);
  ViewUnderTest v(&g);
  // Starting from a real state keeps every other key valid, so only the two node size keys differ
  // between rows.
  DataSet saved = v.view->state();
  DataSet options;
  QVERIFY(saved.get("configurationWidget", options));
  if (withMode) {
    options.set("nodeSizeMode", mode);
    options.set("nodePixels", pixels);
  } else {
    options.remove("nodeSizeMode");
    options.remove("nodePixels");
  }
  // The edited options have to be put back under their key, or the state would still carry the old
  // ones.
  saved.set("configurationWidget", options);

  Graph other;
  fillTwoCities(other);
  // A fresh view starts on screen at 8 pixels, so a result of 0 can only come from the state just
  // opened.
  ViewUnderTest fresh(&other);
  fresh.view->setState(saved);
  QCOMPARE(fresh.drawnPixelsPerUnit(), drawn);
  // What opened is what is saved again.
  DataSet again;
  QVERIFY(fresh.view->state().get("configurationWidget", again));
  // Starts at a value no row expects, so a read that left it untouched would fail the comparison.
  int savedMode = -1;
  QVERIFY(again.get("nodeSizeMode", savedMode));
  QCOMPARE(savedMode, withMode ? mode : int(NodeSizeOnTheMap));
}

void ViewDrawingOptionsTest::applyingTheOptionReachesTheRenderer() {
  Graph g;
  fillTwoCities(g);
  ViewUnderTest v(&g);
  // The mode's enum value is used as the index in the box, so the box's items must keep the enum's
  // order.
  v.options()->nodeSizeModeCB->setCurrentIndex(NodeSizeOnTheMap);
  // The slider follows the box at once, whereas the renderer is checked only after applySettings.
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

void ViewDrawingOptionsTest::edgeStyleSavedAndApplied() {
  Graph g;
  fillTwoCities(g);
  ViewUnderTest v(&g);
  v.options()->edgeWidthSB->setValue(2.5);
  // The box holds percent and the renderer a fraction: 70 becomes 0.7. The width passes through
  // unchanged.
  v.options()->edgeOpacitySB->setValue(70);
  v.view->applySettings();
  QCOMPARE(v.drawn().getEdgeWidth(), 2.5f);
  QCOMPARE(v.drawn().getEdgeOpacity(), 0.7f);
  const DataSet saved = v.view->state();

  Graph other;
  fillTwoCities(other);
  ViewUnderTest fresh(&other);
  fresh.view->setState(saved);
  QCOMPARE(fresh.drawn().getEdgeWidth(), 2.5f);
  QCOMPARE(fresh.drawn().getEdgeOpacity(), 0.7f);

  // A state saved before these options draws edges as they were: 1 pixel, opaque.
  DataSet older = saved, options;
  QVERIFY(older.get("configurationWidget", options));
  // This view now draws at 2.5 and 0.7, so the missing keys must actively reset it. They give
  // opacity 1, not the 0.4 of a new view.
  options.remove("edgeWidth");
  options.remove("edgeOpacity");
  older.set("configurationWidget", options);
  fresh.view->setState(older);
  QCOMPARE(fresh.drawn().getEdgeWidth(), 1.f);
  QCOMPARE(fresh.drawn().getEdgeOpacity(), 1.f);
}

void ViewDrawingOptionsTest::antialiasingSaved() {
  Graph g;
  fillTwoCities(g);
  ViewUnderTest v(&g);
  GlMainWidget* widget = v.live.scene->getGlMainWidget();
  // A new view is smooth; a view made plain is saved plain and opens plain.
  QVERIFY(widget->isAntialiased());
  // Set on the widget itself, with no applySettings: state() reads the current setting, and its
  // key lies at the top level of the state, not among the widget's options.
  widget->setAntialiasing(false);
  const DataSet saved = v.view->state();
  // Starts true so that only a stored false can pass.
  bool smooth = true;
  QVERIFY(saved.get("antialiasing", smooth) && !smooth);

  Graph other;
  fillTwoCities(other);
  ViewUnderTest fresh(&other);
  fresh.view->setState(saved);
  QVERIFY(!fresh.live.scene->getGlMainWidget()->isAntialiased());
  widget->setAntialiasing(true);
  ViewUnderTest again(&other);
  again.view->setState(v.view->state());
  QVERIFY(again.live.scene->getGlMainWidget()->isAntialiased());
  // A state saved before the key existed was drawn plain: it opens plain.
  DataSet older = v.view->state();
  // Only this key is taken out; the rest of the state stays. That is what tells an older state
  // from the empty one used below.
  older.remove("antialiasing");
  ViewUnderTest plain(&other);
  plain.view->setState(older);
  QVERIFY(!plain.live.scene->getGlMainWidget()->isAntialiased());
  // A new view's state (no saved options) leaves it smooth.
  plain.view->setState(DataSet());
  // An empty state changes nothing here: this view was plain and stays plain, while the new view
  // below was smooth and stays smooth.
  QVERIFY(!plain.live.scene->getGlMainWidget()->isAntialiased());
  ViewUnderTest fresher(&other);
  fresher.view->setState(DataSet());
  QVERIFY(fresher.live.scene->getGlMainWidget()->isAntialiased());
}

QTEST_MAIN(ViewDrawingOptionsTest)
#include "ViewDrawingOptionsTest.moc"
