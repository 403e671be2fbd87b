// The host's interactor plug-ins: registration, what they show, where they install themselves.

#include <QAction>
#include <QLabel>

#include "GlInteractorFixture.h"
#include "orvel/core/FactoryInterface.h"
#include "orvel/gui/GLInteractorComposite.h"
#include "orvel/gui/GlMainView.h"
#include "orvel/gui/InteractorComponent.h"
#include "orvel/gui/View.h"

namespace {

// A view that draws through a GlMainWidget, and one that does not; both registered.
class GlTestView : public orv::View, public orv::GlMainView {
 public:
  std::string name() const override { return "GL test view"; }
  // The pointer is borrowed: the test owns the widget, and it stays null until the test sets it.
  orv::GlMainWidget* getGlMainWidget() const override { return widget; }
  orv::GlMainWidget* widget = nullptr;
};

class PlainTestView : public orv::View {
 public:
  std::string name() const override { return "Plain test view"; }
};

// Each instance registers itself from its constructor and then makes a fresh V per request. By the
// time the constructor body runs, the object already has its final type, so a call to
// createPluginObject from there would reach this override.
template <typename V>
class TestViewFactory : public orv::FactoryInterface {
 public:
  TestViewFactory() { orv::PluginLister::registerPlugin(this); }
  orv::Plugin* createPluginObject(orv::PluginContext*) override { return new V; }
};

// Namespace-scope objects, so both views are registered before main runs any test, and they stay
// alive as long as the lister may use them. The tests then refer to the views by the strings that
// name() returns.
TestViewFactory<GlTestView> glTestViewFactory;
TestViewFactory<PlainTestView> plainTestViewFactory;

// The same six names as the rows of registered_data(). A new host interactor has to be added in
// both places to get both the registration and the compatibility checks.
const QStringList hostInteractors{"InteractorNavigation", "InteractorSelection", "InteractorSelectionModifier",
                                  "InteractorAddNode", "InteractorAddEdge", "InteractorEditEdgeBends"};

}  // namespace

// Fetches the host's interactors by name from the plug-in lister, as an application would. The
// first tests look at plug-ins that are merely created: their information, action, help and
// compatibility. The later ones install them on the fixture's GL widget, through a view or
// directly, and look at cursor, graph and overlay to see what installing and uninstalling did.
class HostInteractorsTest : public QObject {
  Q_OBJECT
 private slots:
  // The priorities run from 5 down to 0 without a repeat, so they also fix a strict order among
  // the six.
  void registered_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("icon");
    QTest::newRow("navigation") << "InteractorNavigation" << "Navigation" << 5 << ":/orvel/gui/icons/i_navigation.png";
    QTest::newRow("selection") << "InteractorSelection" << "Selection" << 4 << ":/orvel/gui/icons/i_selection.png";
    QTest::newRow("selection modifier") << "InteractorSelectionModifier" << "Selection" << 3 << ":/orvel/gui/icons/i_move.png";
    QTest::newRow("add node") << "InteractorAddNode" << "Modification" << 2 << ":/orvel/gui/icons/i_addnode.png";
    QTest::newRow("add edge") << "InteractorAddEdge" << "Modification" << 1 << ":/orvel/gui/icons/i_addedge.png";
    QTest::newRow("edit bends") << "InteractorEditEdgeBends" << "Modification" << 0 << ":/orvel/gui/icons/i_bends.png";
  }

  // Runs once per row of registered_data(). construct() is not called here, so priority, action
  // and help must all be available on an interactor that has only been created.
  void registered() {
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(int, priority);
    QFETCH(QString, icon);
    orv::PluginInformation info;
    QVERIFY(orv::PluginLister::instance()->pluginInformation(name.toStdString(), info));
    QCOMPARE(info.category, orv::INTERACTOR_CATEGORY);
    // This icon is shared by all six and describes the kind of plug-in. The row's own icon is the
    // one on the action, compared further down.
    QCOMPARE(info.icon, std::string(":/orvel/gui/icons/32/plugin_interactor.png"));
    QCOMPARE(QString::fromStdString(info.group), group);
    std::unique_ptr<orv::Interactor> i(orv::PluginLister::instance()->getPluginObject<orv::Interactor>(name.toStdString()));
    QVERIFY(dynamic_cast<orv::GLInteractorComposite*>(i.get()));
    QCOMPARE(int(i->priority()), priority);
    QVERIFY(!i->action()->text().isEmpty());
    QVERIFY(i->action()->isCheckable());
    const QImage expected(icon);
    // An image that fails to load has size 0x0, so this also stops the test when the resource path
    // is wrong, before two empty pictures could compare equal.
    QCOMPARE(expected.size(), QSize(32, 32));
    // QImage comparison takes the pixel format into account, and a pixmap may come back in another
    // format than the file was read in. Both sides are therefore brought to ARGB32 first.
    QCOMPARE(i->action()->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
    // The help is one label, kept by the interactor.
    auto* help = qobject_cast<QLabel*>(i->configurationWidget());
    QVERIFY(help);
    QVERIFY(!help->text().isEmpty());
    // A second call must return the same label rather than build a new one.
    QCOMPARE(i->configurationWidget(), static_cast<QWidget*>(help));
    // QPointer becomes null when its object is destroyed, so after the reset it tells whether the
    // label went away with the interactor.
    QPointer<QLabel> alive(help);
    i.reset();
    QVERIFY(alive.isNull());
  }

  // Compatibility is asked by view name. The three cases are a registered view with a
  // GlMainWidget, a registered view without one, and a name nobody registered, which must give
  // false rather than fail.
  void compatibleWithViewsDrawingThroughAGlMainWidget() {
    for (const QString& name : hostInteractors) {
      std::unique_ptr<orv::Interactor> i(orv::PluginLister::instance()->getPluginObject<orv::Interactor>(name.toStdString()));
      QVERIFY2(i->isCompatible("GL test view"), qPrintable(name));
      QVERIFY2(!i->isCompatible("Plain test view"), qPrintable(name));
      QVERIFY2(!i->isCompatible("No such view"), qPrintable(name));
    }
  }

  // The path i_select.png is distinct from the i_selection.png used in registered_data(), so both
  // have to stay in the resources.
  void hostIconsAreResources() {
    for (const char* path : {":/orvel/gui/icons/i_navigation.png", ":/orvel/gui/icons/i_select.png",
                             ":/orvel/gui/icons/32/plugin_view.png", ":/orvel/gui/icons/32/plugin_interactor.png"}) {
      const QImage image(path);
      QVERIFY2(!image.isNull(), path);
      QCOMPARE(image.size(), QSize(32, 32));
      QVERIFY2(image.hasAlphaChannel(), path);
    }
  }

  void viewInstallsTheCurrentInteractorOnItsGlMainWidget() {
    // Declared before the view, so the widget is destroyed after the view that points to it.
    guitest::GlFixture f;
    GlTestView view;
    // Must be set before an interactor becomes current, since the view finds the widget to install
    // on through getGlMainWidget().
    view.widget = &f.widget;
    auto* selection = orv::PluginLister::instance()->getPluginObject<orv::Interactor>("InteractorSelection");
    auto* addNode = orv::PluginLister::instance()->getPluginObject<orv::Interactor>("InteractorAddNode");
    selection->construct();
    addNode->construct();
    view.setInteractors({selection, addNode});
    view.setCurrentInteractor(addNode);
    // The cursor shows which interactor is installed: a pointing hand for adding nodes, a cross
    // for selecting, and the plain arrow once there is none.
    QCOMPARE(f.widget.cursor().shape(), Qt::PointingHandCursor);
    f.click(QPoint(50, 250));
    // The fixture's graph starts with three nodes, so the click on empty space makes the fourth.
    QCOMPARE(f.graph.numberOfNodes(), 4u);
    view.setCurrentInteractor(selection);
    QCOMPARE(f.widget.cursor().shape(), Qt::CrossCursor);
    f.click(QPoint(50, 250));  // selects the new node instead of adding one
    QCOMPARE(f.graph.numberOfNodes(), 4u);
    // Ids count from 0, so the fourth node is node 3.
    QCOMPARE(f.selection->getNodeValue(orv::node(3)), true);
    view.setCurrentInteractor(nullptr);
    QCOMPARE(f.widget.cursor().shape(), Qt::ArrowCursor);
  }

  void interactorsLeaveNoOverlayBehind() {
    guitest::GlFixture f;
    f.use("InteractorSelectionModifier");
    // The modifier draws a frame around selected nodes, so something is selected before the
    // overlay is looked for.
    f.selection->setNodeValue(f.a, true);
    f.send(QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    QVERIFY(f.widget.getScene()->getLayer("interactorOverlay"));
    // Uninstalling must remove the layer from the scene, not just empty it: the lookup below has
    // to return null.
    f.interactor->uninstall();
    QVERIFY(!f.widget.getScene()->getLayer("interactorOverlay"));
  }
};

// The test class with Q_OBJECT is defined in this .cpp, so the moc output has to be included here,
// after the class, for the slots to be linked in.
QTEST_MAIN(HostInteractorsTest)
#include "HostInteractorsTest.moc"
