// Which property labels the nodes of the geographic view: the one a state names ("labelBy",
// as the headless program's --label-by gives it), else "viewLabel" when it holds text, else a
// property named name, label or city in any case; the choice is saved with the view.

#include <QtTest>

#include "TestUtils.h"
#include "geoview/LiveView.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/userMessages.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"

using namespace orv;

// Lets the test tables carry these types, since Qt Test columns need a registered metatype. The
// macro has to stand outside any namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

struct ViewUnderTest {
  geotest::LiveView live{QSize(480, 360)};
  GoogleMapsView* view = live.view;
  explicit ViewUnderTest(Graph* g) { view->setGraph(g); }
  // Asks the data the renderer draws from, not the saved state, and gives an empty string when no
  // label property is set.
  std::string labelledBy() const {
    StringProperty* p = live.scene->getGlMainWidget()->getScene()->getGlGraphComposite()->getInputData()->getElementLabel();
    return p ? p->getName() : std::string();
  }
};

// Two cities with the string properties named (each holding "<name> of <node>").
void fill(Graph& g, const std::vector<std::string>& strings) {
  auto* lat = g.getLocalProperty<DoubleProperty>("latitude");
  auto* lng = g.getLocalProperty<DoubleProperty>("longitude");
  // Holds integers, so it is a property that exists but cannot serve as a label; one of the rows
  // below asks for it.
  auto* population = g.getLocalProperty<IntegerProperty>("population");
  const node a = g.addNode(), b = g.addNode();
  lat->setNodeValue(a, 48.8566);
  lng->setNodeValue(a, 2.3522);
  lat->setNodeValue(b, 52.52);
  lng->setNodeValue(b, 13.405);
  population->setAllNodeValue(1000);
  // Properties are created in the order given. For "city", node a gets "city of a", so each one
  // listed holds text.
  for (const std::string& name : strings) {
    auto* p = g.getLocalProperty<StringProperty>(name);
    p->setNodeValue(a, name + " of a");
    p->setNodeValue(b, name + " of b");
  }
}

}  // namespace

class ViewLabelsTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before the tests. Messages must be in headless mode for the counts compared in
  // stateNamesTheProperty.
  void initTestCase() { setHeadlessMessages(true, "labels"); }
  void usualLabelProperty_data();
  void usualLabelProperty();
  void stateNamesTheProperty_data();
  void stateNamesTheProperty();
};

// In the first four rows the expected property is listed last, so picking simply the first one
// created would fail.
void ViewLabelsTest::usualLabelProperty_data() {
  QTest::addColumn<std::vector<std::string>>("strings");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("viewLabel with text first") << std::vector<std::string>{"name", "viewLabel"} << std::string("viewLabel");
  QTest::newRow("name, in any case") << std::vector<std::string>{"City", "NAME"} << std::string("NAME");
  QTest::newRow("label before city") << std::vector<std::string>{"city", "Label"} << std::string("Label");
  QTest::newRow("city") << std::vector<std::string>{"country", "city"} << std::string("city");
  // No viewLabel is filled here, yet it is expected: it is also the last resort when nothing else
  // fits, with or without text.
  QTest::newRow("none of them: viewLabel") << std::vector<std::string>{"country"} << std::string("viewLabel");
}

void ViewLabelsTest::usualLabelProperty() {
  QFETCH(std::vector<std::string>, strings);
  QFETCH(std::string, expected);
  Graph g;
  fill(g, strings);
  // The graph is filled first because the label is chosen when the view receives it; no state is
  // set in this test.
  ViewUnderTest v(&g);
  QCOMPARE(v.labelledBy(), expected);
  std::string saved;
  // The state names the property actually found, even though nobody asked for one.
  QVERIFY(v.view->state().get("labelBy", saved));
  QCOMPARE(saved, expected);
}

// The messages column is the number of messages one setState call may add. An empty name counts as
// no request, so it falls back silently.
void ViewLabelsTest::stateNamesTheProperty_data() {
  QTest::addColumn<std::string>("asked");
  QTest::addColumn<std::string>("expected");
  QTest::addColumn<int>("messages");
  QTest::newRow("a text property") << std::string("country") << std::string("country") << 0;
  QTest::newRow("none named: the usual one, and a message") << std::string("nowhere") << std::string("name") << 1;
  QTest::newRow("numbers: the usual one, and a message") << std::string("population") << std::string("name") << 1;
  QTest::newRow("empty: the usual one") << std::string() << std::string("name") << 0;
}

void ViewLabelsTest::stateNamesTheProperty() {
  QFETCH(std::string, asked);
  QFETCH(std::string, expected);
  QFETCH(int, messages);
  Graph g;
  fill(g, {"name", "country"});
  ViewUnderTest v(&g);
  DataSet state = v.view->state();
  // Replaces the name the view had already saved, leaving the rest of the state as it was.
  state.set("labelBy", asked);
  // The counter runs on across rows, so only the difference around setState is compared.
  const int before = headlessMessageCount();
  v.view->setState(state);
  QCOMPARE(v.labelledBy(), expected);
  QCOMPARE(headlessMessageCount() - before, messages);
  // What is shown is what a project saves and reopens.
  Graph other;
  fill(other, {"name", "country"});
  ViewUnderTest fresh(&other);
  // A request that failed must not come back: after asking for "nowhere", the reopened view is
  // labelled by "name".
  fresh.view->setState(v.view->state());
  QCOMPARE(fresh.labelledBy(), expected);
}

QTEST_MAIN(ViewLabelsTest)
#include "ViewLabelsTest.moc"
