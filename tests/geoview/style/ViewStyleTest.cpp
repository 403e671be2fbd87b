// The geographic view's style through its Style panel: colours and sizes by a property written
// where the view draws from (shared with the graph or the view's own, as the options panel's
// size box says), one undo step per choice, written again when the values change, the legend in
// the view's picture (hidden by its close box, moved by dragging), and the choices saved with
// the view.

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QtTest>
#include <cmath>
#include <limits>

#include "geoview/ImageProbe.h"
#include "geoview/LiveView.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/style/Legend.h"
#include "geoview/style/StylePanel.h"
#include "geoview/style/ViewStyle.h"
#include "geoview/style/scales.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/GraphUndoStack.h"
#include "orvel/gui/userMessages.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlGraphInputData.h"

using namespace orv;

namespace {

// The largest disc of a new style, in pixels.
const float largest = float(StyleState().sizeMaxPixels);

bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
QString text(const Color& c) { return QString("(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b); }

// Five capitals with their populations (Rome's unknown) and countries, joined to Paris.
struct Capitals {
  Graph g;
  std::vector<node> nodes;
  Capitals() {
    auto* lat = g.getLocalProperty<DoubleProperty>("latitude");
    auto* lng = g.getLocalProperty<DoubleProperty>("longitude");
    auto* population = g.getLocalProperty<DoubleProperty>("population");
    auto* name = g.getLocalProperty<StringProperty>("name");
    auto* nickname = g.getLocalProperty<StringProperty>("nickname");
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    const struct {
      const char* name;
      double lat, lng, population;
    } rows[] = {{"Paris", 48.86, 2.35, 2.1}, {"Berlin", 52.52, 13.40, 3.6}, {"Madrid", 40.42, -3.70, 3.3},
                {"Rome", 41.90, 12.50, unknown}, {"Vienna", 48.21, 16.37, 1.9}};
    for (const auto& r : rows) {
      const node n = g.addNode();
      nodes.push_back(n);
      name->setNodeValue(n, r.name);
      nickname->setNodeValue(n, std::string("the ") + r.name);
      lat->setNodeValue(n, r.lat);
      lng->setNodeValue(n, r.lng);
      population->setNodeValue(n, r.population);
    }
    auto* flights = g.getLocalProperty<DoubleProperty>("flights");
    for (std::size_t i = 1; i < nodes.size(); ++i) flights->setEdgeValue(g.addEdge(nodes[0], nodes[i]), double(i));
  }
  ColorProperty* graphColors() { return g.getLocalProperty<ColorProperty>("viewColor"); }
  SizeProperty* graphSizes() { return g.getLocalProperty<SizeProperty>("viewSize"); }
};

// The colour population p gets among the capitals' populations.
Color populationColour(double p) {
  return NumericColorScale({2.1, 3.6, 3.3, std::nan(""), 1.9}, NumericColorScale::Mode::Linear).color(p);
}

StylePanel* stylePanelOf(GoogleMapsView* view) {
  for (QWidget* w : view->configurationWidgets())
    if (w && w->windowTitle() == "Style") return qobject_cast<StylePanel*>(w);
  return nullptr;
}

// Chooses name in the box, as a pick in its list does (one change of the current item).
void pick(QComboBox* box, const QString& name) {
  const int i = box->findText(name);
  QVERIFY2(i >= 0, qPrintable(box->objectName() + " offers no " + name));
  box->setCurrentIndex(i);
}

// Pixels of the picture inside rect whose colour is near one of the colours.
int pixelsOf(const QImage& picture, const QRect& rect, const std::vector<Color>& colours) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if (!picture.rect().contains(x, y)) continue;
      const QColor p = picture.pixelColor(x, y);
      for (const Color& c : colours)
        if (std::abs(p.red() - c.r) + std::abs(p.green() - c.g) + std::abs(p.blue() - c.b) < 24) {
          ++n;
          break;
        }
    }
  return n;
}

std::vector<Color> rampColours() {
  std::vector<Color> c;
  for (int i = 0; i <= 8; ++i) c.push_back(scales::sequential(i / 8.0));
  return c;
}

}  // namespace

class ViewStyleTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { setHeadlessMessages(true, "style"); }
  void init();
  void cleanup();
  void panelChoiceIsOneUndoStep();
  void colourAndSizeFollowTheSharingChoice();
  void styleWrittenAgainWhenValuesChange();
  void styleWrittenAgainWhenSettingsChange();
  void legendInThePictureHiddenAndMoved();
  void stateRoundTrip();
  void stateWithoutStyleKeysStylesNothing();
  void propertyThatCannotStyleIsTold();
  void panelFollowsTheGraph();

 private:
  std::unique_ptr<geotest::LiveView> live;
  std::unique_ptr<Capitals> capitals;
  GoogleMapsView* view() { return live->view; }
  StylePanel* panel() { return stylePanelOf(live->view); }
  ColorProperty* drawnColors() {
    return live->scene->getGlGraphComposite()->getInputData()->getElementColor();
  }
};

void ViewStyleTest::init() {
  live = std::make_unique<geotest::LiveView>(QSize(640, 480));
  capitals = std::make_unique<Capitals>();
  view()->setGraph(&capitals->g);
}

void ViewStyleTest::cleanup() {
  live.reset();
  capitals.reset();
}

void ViewStyleTest::panelChoiceIsOneUndoStep() {
  StylePanel* p = panel();
  QVERIFY(p);
  QCOMPARE(p->nodeColorBy->currentText(), QString("None"));
  ColorProperty* colours = capitals->graphColors();
  const Color before = colours->getNodeValue(capitals->nodes[0]);
  GraphUndoStack* stack = GraphUndoStack::of(&capitals->g);
  const int steps = stack->undoCount();

  pick(p->nodeColorBy, "population");
  QCOMPARE(stack->undoCount(), steps + 1);
  const double populations[] = {2.1, 3.6, 3.3, std::nan(""), 1.9};
  for (int i = 0; i < 5; ++i)
    QVERIFY2(same(colours->getNodeValue(capitals->nodes[i]), populationColour(populations[i])),
             qPrintable(QString("node %1: %2").arg(i).arg(text(colours->getNodeValue(capitals->nodes[i])))));
  QVERIFY(same(colours->getNodeValue(capitals->nodes[3]), scales::missing));
  QVERIFY(view()->getLegend()->hasSection("nodeColor"));

  // Undo brings back the colours, the choice and the legend as they were.
  QVERIFY(stack->undo());
  for (node n : capitals->nodes) QVERIFY(same(colours->getNodeValue(n), before));
  QCOMPARE(p->nodeColorBy->currentText(), QString("None"));
  QVERIFY(view()->getViewStyle()->current().nodeColorBy.empty());
  QVERIFY(!view()->getLegend()->hasSection("nodeColor"));
  QVERIFY(stack->redo());
  QCOMPARE(p->nodeColorBy->currentText(), QString("population"));
  QVERIFY(same(colours->getNodeValue(capitals->nodes[1]), populationColour(3.6)));

  // Moving the smallest size past the largest is one step that moves both.
  pick(p->nodeSizeBy, "population");
  const int sized = stack->undoCount();
  p->nodeSizeMin->setValue(50);
  QCOMPARE(p->nodeSizeMax->value(), 50);
  QCOMPARE(stack->undoCount(), sized + 1);
  QCOMPARE(view()->getViewStyle()->current().sizeMaxPixels, 50);
}

void ViewStyleTest::colourAndSizeFollowTheSharingChoice() {
  GoogleMapsViewConfigWidget* options = view()->getGoogleMapsViewConfigWidget();
  const float pixels = float(options->nodePixels());
  // Shared: the graph's own properties take the style.
  pick(panel()->nodeSizeBy, "population");
  pick(panel()->nodeColorBy, "population");
  QCOMPARE(drawnColors(), capitals->graphColors());
  QCOMPARE(capitals->graphSizes()->getNodeValue(capitals->nodes[1])[0], largest / pixels);
  QVERIFY(same(capitals->graphColors()->getNodeValue(capitals->nodes[1]), populationColour(3.6)));

  // The view's own: the graph keeps what it had, the drawing shows the style.
  pick(panel()->nodeColorBy, "None");
  pick(panel()->nodeSizeBy, "None");
  capitals->graphColors()->setAllNodeValue(Color(1, 2, 3));
  capitals->graphSizes()->setAllNodeValue(Size(1, 1, 1));
  options->sizeCheckBox->setChecked(false);
  view()->applySettings();
  pick(panel()->nodeSizeBy, "population");
  pick(panel()->nodeColorBy, "name");
  QVERIFY(drawnColors() != capitals->graphColors());
  SizeProperty* drawnSizes = live->scene->getGeoSizes();
  QVERIFY(drawnSizes != capitals->graphSizes());
  for (node n : capitals->nodes) {
    QVERIFY(same(capitals->graphColors()->getNodeValue(n), Color(1, 2, 3)));
    QCOMPARE(capitals->graphSizes()->getNodeValue(n)[0], 1.0f);
  }
  QCOMPARE(drawnSizes->getNodeValue(capitals->nodes[1])[0], largest / pixels);
  // By name, in the names' order: Paris is the third.
  QVERIFY(same(drawnColors()->getNodeValue(capitals->nodes[0]), scales::qualitative(2)));
  // Undo brings back the view's own colours as they were: the copy of the graph's.
  QVERIFY(GraphUndoStack::of(&capitals->g)->undo());
  for (node n : capitals->nodes) {
    QVERIFY(same(drawnColors()->getNodeValue(n), Color(1, 2, 3)));
    QVERIFY(same(capitals->graphColors()->getNodeValue(n), Color(1, 2, 3)));
  }

  // Shared again: the graph takes the view's colours, as the layout does.
  options->sizeCheckBox->setChecked(true);
  view()->applySettings();
  pick(panel()->nodeColorBy, "population");
  QCOMPARE(drawnColors(), capitals->graphColors());
  QVERIFY(same(capitals->graphColors()->getNodeValue(capitals->nodes[1]), populationColour(3.6)));
}

void ViewStyleTest::styleWrittenAgainWhenValuesChange() {
  pick(panel()->nodeColorBy, "population");
  pick(panel()->nodeSizeBy, "population");
  auto* population = capitals->g.getLocalProperty<DoubleProperty>("population");
  // A burst of changes: Vienna grows past every other capital, Rome becomes known.
  population->setNodeValue(capitals->nodes[4], 40);
  population->setNodeValue(capitals->nodes[3], 1.9);
  ColorProperty* colours = capitals->graphColors();
  QTRY_VERIFY(same(colours->getNodeValue(capitals->nodes[4]), scales::sequential(1)));
  QVERIFY(same(colours->getNodeValue(capitals->nodes[3]), scales::sequential(0)));
  const float pixels = float(view()->getGoogleMapsViewConfigWidget()->nodePixels());
  QCOMPARE(capitals->graphSizes()->getNodeValue(capitals->nodes[4])[0], largest / pixels);
  // A new node is styled too (no population: the smallest value, 0).
  const node added = capitals->g.addNode();
  QTRY_VERIFY(same(colours->getNodeValue(added), scales::sequential(0)));
  // No longer styled: changes leave the colours alone.
  pick(panel()->nodeColorBy, "None");
  const Color kept = colours->getNodeValue(capitals->nodes[4]);
  population->setNodeValue(capitals->nodes[4], 0);
  QTest::qWait(100);
  QVERIFY(same(colours->getNodeValue(capitals->nodes[4]), kept));
}

void ViewStyleTest::styleWrittenAgainWhenSettingsChange() {
  GoogleMapsViewConfigWidget* options = view()->getGoogleMapsViewConfigWidget();
  pick(panel()->nodeColorBy, "population");
  pick(panel()->nodeSizeBy, "population");
  // Another pixel scale: the largest disc keeps its pixels.
  options->nodePixelsSlider->setValue(options->nodePixels() == 10 ? 12 : 10);
  view()->applySettings();
  QCOMPARE(live->scene->getGeoSizes()->getNodeValue(capitals->nodes[1])[0], largest / float(options->nodePixels()));
  // Sizes made the view's own take the colours along: the graph keeps its colours from now on.
  options->sizeCheckBox->setChecked(false);
  view()->applySettings();
  QVERIFY(drawnColors() != capitals->graphColors());
  capitals->graphColors()->setAllNodeValue(Color(1, 2, 3));
  capitals->g.getLocalProperty<DoubleProperty>("population")->setNodeValue(capitals->nodes[4], 40);
  QTRY_VERIFY(same(drawnColors()->getNodeValue(capitals->nodes[4]), scales::sequential(1)));
  QVERIFY(same(capitals->graphColors()->getNodeValue(capitals->nodes[4]), Color(1, 2, 3)));
}

void ViewStyleTest::legendInThePictureHiddenAndMoved() {
  QVERIFY(live->exposed);
  Legend* legend = view()->getLegend();
  QVERIFY(legend && !legend->isVisible());  // nothing to explain yet
  pick(panel()->nodeColorBy, "population");
  QVERIFY(legend->isVisible());
  const QRect box = legend->sceneBoundingRect().toAlignedRect();
  // At the view's upper right corner.
  QVERIFY2(box.right() > 600 && box.top() < 20, qPrintable(QString("legend at %1, %2").arg(box.x()).arg(box.y())));
  QImage picture = imageprobe::grabViewport(live->scene);
  QVERIFY2(pixelsOf(picture, box, rampColours()) > 300, "the ramp is in the picture");

  // Dragged with the mouse: it moves, and the place is saved.
  QWidget* viewport = live->scene->viewport();
  const QPoint from = box.topLeft() + QPoint(40, 30);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, from - QPoint(300, -100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from - QPoint(300, -100));
  QCOMPARE(legend->pos(), QPointF(box.topLeft() - QPoint(300, -100)));
  double x = 0;
  QVERIFY(view()->state().get("legendX", x));
  QCOMPARE(x, legend->pos().x());
  picture = imageprobe::grabViewport(live->scene);
  QVERIFY(pixelsOf(picture, box.adjusted(box.width() / 2, 0, 0, 0), rampColours()) < 50);
  QVERIFY(pixelsOf(picture, legend->sceneBoundingRect().toAlignedRect(), rampColours()) > 300);

  // The close box hides it, and the panel's box says so; the box shows it again.
  const QPoint close = legend->mapToScene(legend->closeBox().center()).toPoint();
  QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, close);
  QVERIFY(!legend->isVisible());
  QVERIFY(!panel()->showLegend->isChecked());
  picture = imageprobe::grabViewport(live->scene);
  QVERIFY(pixelsOf(picture, legend->sceneBoundingRect().toAlignedRect(), rampColours()) < 50);
  bool shown = true;
  QVERIFY(view()->state().get("legend", shown) && !shown);
  QTest::mouseClick(panel()->showLegend, Qt::LeftButton);
  QVERIFY(legend->isVisible());

  // Always inside the view: a smaller view pulls it in.
  live->scene->resize(200, 150);
  QTRY_VERIFY(legend->sceneBoundingRect().right() <= 200.5);
}

void ViewStyleTest::stateRoundTrip() {
  StylePanel* p = panel();
  pick(p->nodeColorBy, "population");
  pick(p->nodeColorScale, "Quantiles");
  pick(p->edgeColorBy, "flights");
  pick(p->nodeSizeBy, "degree");
  p->nodeSizeMax->setValue(44);
  pick(p->labelBy, "nickname");
  QCOMPARE(live->scene->getGlGraphComposite()->getInputData()->getElementLabel()->getName(), std::string("nickname"));
  view()->getLegend()->setChosenPlace(QPointF(30, 200));
  view()->getLegend()->setUserVisible(false);
  const DataSet saved = view()->state();
  const StyleState chosen = view()->getViewStyle()->current();
  QCOMPARE(chosen.legendPlace, QPointF(30, 200));
  QVERIFY(chosen.nodeColorQuantiles && !chosen.legendVisible);

  // A new view of another copy of the graph, as a project reopens.
  Capitals other;
  geotest::LiveView fresh(QSize(640, 480));
  fresh.view->setGraph(&other.g);
  fresh.view->setState(saved);
  QVERIFY(fresh.view->getViewStyle()->current() == chosen);
  QVERIFY(fresh.view->state() == saved);
  StylePanel* shown = stylePanelOf(fresh.view);
  QCOMPARE(shown->nodeColorBy->currentText(), QString("population"));
  QCOMPARE(shown->nodeColorScale->currentText(), QString("Quantiles"));
  QCOMPARE(shown->edgeColorBy->currentText(), QString("flights"));
  QCOMPARE(shown->nodeSizeBy->currentText(), QString("degree"));
  QCOMPARE(shown->nodeSizeMax->value(), 44);
  QCOMPARE(shown->labelBy->currentText(), QString("nickname"));
  QCOMPARE(fresh.scene->getGlGraphComposite()->getInputData()->getElementLabel()->getName(), std::string("nickname"));
  QVERIFY(!shown->showLegend->isChecked());
  for (std::size_t i = 0; i < other.nodes.size(); ++i) {
    QVERIFY(same(other.graphColors()->getNodeValue(other.nodes[i]),
                 capitals->graphColors()->getNodeValue(capitals->nodes[i])));
    QCOMPARE(other.graphSizes()->getNodeValue(other.nodes[i]), capitals->graphSizes()->getNodeValue(capitals->nodes[i]));
  }
  for (edge e : other.g.edges()) QVERIFY(same(other.graphColors()->getEdgeValue(e), capitals->graphColors()->getEdgeValue(e)));
  QCOMPARE(fresh.view->getLegend()->sectionKeys(), (QStringList{"nodeColor", "edgeColor", "nodeSize"}));
  QCOMPARE(fresh.view->getLegend()->pos(), QPointF(30, 200));
}

void ViewStyleTest::stateWithoutStyleKeysStylesNothing() {
  // A state saved before styles existed.
  DataSet old = view()->state();
  for (const char* key : {"colorBy", "colorScale", "edgeColorBy", "edgeColorScale", "sizeBy", "sizeMinPixels",
                          "sizeMaxPixels", "legend"})
    old.remove(key);
  capitals->graphColors()->setAllNodeValue(Color(1, 2, 3));
  capitals->graphSizes()->setAllNodeValue(Size(2, 2, 2));
  pick(panel()->nodeColorBy, "population");
  view()->getLegend()->setUserVisible(false);
  capitals->graphColors()->setAllNodeValue(Color(1, 2, 3));
  view()->setState(old);
  QVERIFY(!view()->getViewStyle()->current().isStyled());
  QVERIFY(view()->getLegend()->isEmpty());
  QVERIFY(view()->getLegend()->isUserVisible());
  QCOMPARE(panel()->nodeColorBy->currentText(), QString("None"));
  for (node n : capitals->nodes) {
    QVERIFY(same(capitals->graphColors()->getNodeValue(n), Color(1, 2, 3)));
    QCOMPARE(capitals->graphSizes()->getNodeValue(n)[0], 2.0f);
  }
}

void ViewStyleTest::propertyThatCannotStyleIsTold() {
  DataSet state = view()->state();
  state.set("colorBy", std::string("nowhere"));
  state.set("sizeBy", std::string("name"));
  const int before = headlessMessageCount();
  view()->setState(state);
  QCOMPARE(headlessMessageCount() - before, 2);
  QVERIFY(!view()->getViewStyle()->current().isStyled());
  QVERIFY(view()->getLegend()->isEmpty());
}

void ViewStyleTest::panelFollowsTheGraph() {
  // A property the graph gets later is offered; integers with few values are categories.
  auto* rank = capitals->g.getLocalProperty<IntegerProperty>("rank");
  QTRY_VERIFY(panel()->nodeColorBy->findText("rank") >= 0);
  QVERIFY(panel()->nodeSizeBy->findText("rank") < 0);
  pick(panel()->nodeColorBy, "rank");
  QVERIFY(view()->getLegend()->hasSection("nodeColor"));
  // Deleted: the style it held goes, with its legend.
  capitals->g.delLocalProperty("rank");
  (void)rank;
  QTRY_VERIFY(panel()->nodeColorBy->findText("rank") < 0);
  QVERIFY(!view()->getLegend()->hasSection("nodeColor"));
  QCOMPARE(panel()->nodeColorBy->currentText(), QString("None"));
  // The graph going away leaves the view and its style sound.
  capitals.reset();
  view()->setState(DataSet());
  QCOMPARE(panel()->nodeColorBy->count(), 1);
}

QTEST_MAIN(ViewStyleTest)
#include "ViewStyleTest.moc"
