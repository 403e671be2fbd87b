// The host's editing interactors offered in the geographic view: each wrapper builds its host
// interactor once, shows the host's group and priority, edits the view's graph as the host
// interactor does, and stays harmless when the host has no interactor of the wrapped name.

#include <QAction>

#include "GeoViewFixture.h"
#include "geoview/interactors/InteractorsGMV.h"
#include "orvel/core/BooleanProperty.h"
#include "orvel/core/PluginLister.h"

// Made exactly as the five wrappers are, around a name no host registers.
GEOVIEW_EDITING_INTERACTOR_WRAPPER(MissingHostGMV, "GMVMissingInteractor", "GMV interactor of no host",
                                   "NoSuchHostInteractor");

namespace {

template <typename W>
void checkWrapper() {
  const std::string wrapped = W::wrappedInteractorName();
  W wrapper;
  orv::Interactor* component = wrapper.getComponent();
  QVERIFY2(component, wrapped.c_str());
  QCOMPARE(wrapper.getComponent(), component);
  QCOMPARE(QString::fromStdString(component->name()), QString::fromStdString(wrapped));
  QCOMPARE(wrapper.action(), component->action());
  // Each wrapper has an instance of its own.
  W other;
  QVERIFY(other.getComponent() != component);
  // The host's group and priority, as a fresh host interactor states them.
  std::unique_ptr<orv::Interactor> host(orv::PluginLister::instance()->getPluginObject<orv::Interactor>(wrapped));
  QVERIFY(host);
  QCOMPARE(wrapper.group(), host->group());
  QCOMPARE(wrapper.priority(), host->priority());
  QVERIFY(wrapper.isCompatible(orv::GoogleMapsView::viewName));
  QVERIFY(!wrapper.isCompatible("Node Link Diagram view"));
}

}  // namespace

class EditingWrappersTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    f = new geotest::GeoViewFixture;
    QVERIFY(f->build());
    f->setType("Polygon");
  }
  void cleanupTestCase() { delete f; }

  void wrapsOneHostInstanceEach() {
    checkWrapper<InteractorSelectionGMV>();
    checkWrapper<InteractorSelectionModifierGMV>();
    checkWrapper<InteractorAddNodeGMV>();
    checkWrapper<InteractorAddEdgeGMV>();
    checkWrapper<InteractorBendsEditorGMV>();
  }

  void missingHostInteractorIsHarmless() {
    auto* missing = new MissingHostGMV;
    QVERIFY(!missing->getComponent());
    QVERIFY(!missing->getComponent());
    QVERIFY(!missing->isCompatible(orv::GoogleMapsView::viewName));
    QCOMPARE(missing->name(), std::string("GMVMissingInteractor"));
    QCOMPARE(missing->orvelRelease(), std::string("4.0.0"));
    QVERIFY(missing->group().empty());
    QCOMPARE(missing->priority(), 0u);
    QVERIFY(!missing->action());
    QVERIFY(!missing->configurationWidget());
    QCOMPARE(missing->cursor().shape(), Qt::ArrowCursor);
    // Used by the view like any other: nothing happens, nothing breaks.
    f->use(missing);
    QVERIFY(!missing->view());
    const unsigned nodes = f->graph.numberOfNodes();
    QTest::mouseClick(f->viewport(), Qt::LeftButton, Qt::NoModifier, f->screenOf(f->paris).toPoint());
    missing->undoIsDone();
    f->view->setCurrentInteractor(nullptr);
    QCOMPARE(f->graph.numberOfNodes(), nodes);
    QVERIFY(f->passed.saw(QEvent::MouseButtonPress));
  }

  void selectionSelectsOnTheView() {
    f->use(new InteractorSelectionGMV);
    auto* selected = f->graph.getProperty<orv::BooleanProperty>("viewSelection");
    click(f->screenOf(f->berlin));
    QCOMPARE(selected->getNodeValue(f->berlin), true);
    QCOMPARE(selected->getNodeValue(f->paris), false);
    click(f->screenOf(f->paris));
    QCOMPARE(selected->getNodeValue(f->paris), true);
    QCOMPARE(selected->getNodeValue(f->berlin), false);
  }

  void bendsEditorAddsABend() {
    f->use(new InteractorBendsEditorGMV);
    auto* layout = f->scene()->getGeoLayout();
    QVERIFY(layout->getEdgeValue(f->parisBerlin).empty());
    const QPointF middle = (f->screenOf(f->paris) + f->screenOf(f->berlin)) / 2;
    click(middle);  // shows the edge's handles
    QTest::mouseClick(f->viewport(), Qt::LeftButton, Qt::ShiftModifier, middle.toPoint());
    QCOMPARE(int(layout->getEdgeValue(f->parisBerlin).size()), 1);
  }

  void addEdgeJoinsTwoNodes() {
    f->use(new InteractorAddEdgeGMV);
    QVERIFY(!f->graph.existEdge(f->madrid, f->berlin).isValid());
    click(f->screenOf(f->madrid));
    click(f->screenOf(f->berlin));
    QVERIFY(f->graph.existEdge(f->madrid, f->berlin).isValid());
  }

  void addNodeAddsWhereClicked() {
    f->use(new InteractorAddNodeGMV);
    const unsigned nodes = f->graph.numberOfNodes();
    const QPoint empty = f->awayFromTheGraph();
    click(empty);
    QCOMPARE(f->graph.numberOfNodes(), nodes + 1);
    // Where the pointer was.
    orv::node added;
    for (orv::node n : f->graph.nodes()) added = n;
    COMPARE_FUZZY(f->screenOf(added).x(), double(empty.x()), 1.0);
    COMPARE_FUZZY(f->screenOf(added).y(), double(empty.y()), 1.0);
  }

 private:
  void click(const QPointF& p) { QTest::mouseClick(f->viewport(), Qt::LeftButton, Qt::NoModifier, p.toPoint()); }

  geotest::GeoViewFixture* f = nullptr;
};

QTEST_MAIN(EditingWrappersTest)
#include "EditingWrappersTest.moc"
