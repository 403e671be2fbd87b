// The scene view: how it stacks the page, the OpenGL drawing, the combo box and the overlays;
// the graph it is given, the properties it draws with and what it releases; resizing; the view
// type combo box; destruction while an address run is under way.

#include <QComboBox>
#include <QGLWidget>
#include <QGraphicsProxyWidget>
#include <QPointer>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/geolocation/ProgressWidgetGraphicsProxy.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/style/Legend.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/GoogleMapsView.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/ogl/GlCPULODCalculator.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlMainWidgetGraphicsItem.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSphere.h"
#include "orvel/ogl/GlTextureManager.h"

using orv::GoogleMapsGraphicsView;

namespace {

// Tells whether the observables it watches have been destroyed.
class DeathWatch : public orv::Observer {
 public:
  // The observables must be alive here, as the watch registers itself with each of them.
  explicit DeathWatch(std::initializer_list<orv::Observable*> observables) {
    for (orv::Observable* o : observables) o->addListener(this);
  }
  // The sender is kept as a bare address and is not dereferenced, because the object is going away
  // while this runs.
  void treatEvent(const orv::Event& e) override {
    if (e.type == orv::Event::Deleted) dead.push_back(e.sender);
  }
  // Compares addresses alone, so it can be asked about an object that no longer exists.
  bool destroyed(const orv::Observable* o) const { return std::find(dead.begin(), dead.end(), o) != dead.end(); }

 private:
  std::vector<const orv::Observable*> dead;
};

// An entity that says when it is destroyed.
class ProbeEntity : public orv::GlSimpleEntity {
 public:
  // The flag belongs to the caller and must outlive the entity, whose destructor writes to it. It
  // is reset here, so true can come only from a destruction after this point.
  explicit ProbeEntity(bool& gone) : destroyed(gone) { destroyed = false; }
  ~ProbeEntity() override { destroyed = true; }
  // Draws nothing; the probe sits in a layer just to show when the layer releases its contents.
  void draw(float, orv::Camera*) override {}

 private:
  bool& destroyed;
};

// Flattens the combo box to a list that one comparison can check. Qt marks a separator item by the
// accessible description "separator", and it is shown here as "--".
QStringList comboItems(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i)
    items << (combo->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator" ? "--" : combo->itemText(i));
  return items;
}

}  // namespace

// All tests but the last share one view and one scene, built once, and Qt Test runs the slots in
// the order declared. Each test therefore has to put back what it changed: the graph to null, the
// size to 800 by 600, the view type to RoadMap. The graphs are local to the tests, so the scene
// lets go of them before they leave scope.
class GoogleMapsGraphicsViewTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void stacksItemsAsDrawnOverTheMap();
  void renderingSetUp();
  void webMapShowsUnderTheDrawing();
  void setGraphBuildsTheMainLayer();
  void setGraphAgainChangesNothing();
  void anotherGraphDropsTheOldLayerAndLocalProperties();
  void propertyOfTheWrongTypeIsDrawnLocally();
  void setGeoPropertyCopiesAndDraws();
  void destroyedGraphLeavesNothingDangling();
  void resizeKeepsEverythingAtTheViewsSize_data();
  void resizeKeepsEverythingAtTheViewsSize();
  void comboBoxChoiceRewritesItemZero();
  void centerViewFitsMapOrScene();
  void latLngLayout_data();
  void latLngLayout();
  void destructionDuringAnAddressRun();

 private:
  // Created in initTestCase and deleted by hand in cleanupTestCase.
  orv::GoogleMapsView* view = nullptr;
  GoogleMapsGraphicsView* scene = nullptr;
  // The page appends the statements it runs here, across all tests, so a test that counts them
  // must start from the size it finds.
  QStringList statements;
};

void GoogleMapsGraphicsViewTest::initTestCase() {
  view = new orv::GoogleMapsView();
  view->setupUi();
  scene = view->getGoogleMapsGraphicsView();
  scene->resize(800, 600);
  scene->show();
  // The OpenGL viewport needs a window that is really on screen before its context and frame
  // buffer can be used.
  QVERIFY(QTest::qWaitForWindowExposed(scene));
  scene->getGoogleMaps()->setStatementLog(&statements);
}

void GoogleMapsGraphicsViewTest::cleanupTestCase() {
  // The log points at a member of this object, so it is detached before the page goes away.
  scene->getGoogleMaps()->setStatementLog(nullptr);
  scene->setGraph(nullptr);
  // The scene goes before the view, since its OpenGL widget refers to the view (see
  // renderingSetUp).
  delete scene;
  delete view;
}

void GoogleMapsGraphicsViewTest::stacksItemsAsDrawnOverTheMap() {
  QGraphicsScene* items = scene->scene();
  QGraphicsProxyWidget* pageProxy = scene->getGoogleMaps()->graphicsProxyWidget();
  QGraphicsProxyWidget* comboProxy = scene->getViewTypeComboBox()->graphicsProxyWidget();
  // A widget that is not embedded in a graphics scene has no proxy and returns null, so these
  // checks also show that both widgets were embedded.
  QVERIFY(pageProxy);
  QVERIFY(comboProxy);
  auto* glItem = dynamic_cast<orv::GlMainWidgetGraphicsItem*>(
      [&]() -> QGraphicsItem* {
        // The item is found by its type, and the lambda gives null when there is none, which the
        // check below reports.
        for (QGraphicsItem* i : items->items())
          if (dynamic_cast<orv::GlMainWidgetGraphicsItem*>(i)) return i;
        return nullptr;
      }());
  QVERIFY(glItem);
  QCOMPARE(glItem->getGlMainWidget(), scene->getGlMainWidget());

  // Bottom to top: the page, the drawing, the combo box, the view's central item, then the
  // progress overlay (z 2), the address dialog (z 3) and the legend over everything.
  const QList<QGraphicsItem*> expected{pageProxy,
                                       glItem,
                                       comboProxy,
                                       view->centralItem(),
                                       scene->getProgressProxy(),
                                       scene->getAddressDialogProxy(),
                                       view->getLegend()};
  QList<QGraphicsItem*> stacked;
  // Ascending order lists the items from bottom to top. Children are skipped because they stack
  // within their parent and would blur the order of the top-level items.
  for (QGraphicsItem* i : items->items(Qt::AscendingOrder))
    if (!i->parentItem()) stacked << i;
  QCOMPARE(stacked, expected);
  QCOMPARE(scene->getProgressProxy()->zValue(), 2.0);
  QCOMPARE(scene->getAddressDialogProxy()->zValue(), 3.0);
  // With equal z values Qt stacks sibling items in the order they were inserted. Page, drawing and
  // combo box all have z 0, so their insertion order alone keeps the map at the bottom and the
  // combo box clickable above the drawing.
  for (QGraphicsItem* i : {static_cast<QGraphicsItem*>(pageProxy), static_cast<QGraphicsItem*>(glItem),
                           static_cast<QGraphicsItem*>(comboProxy)})
    QCOMPARE(i->zValue(), 0.0);

  QCOMPARE(pageProxy->pos(), QPointF(0, 0));
  QCOMPARE(glItem->pos(), QPointF(0, 0));
  QCOMPARE(comboProxy->pos(), QPointF(20, 20));
  QVERIFY(pageProxy->isVisible());
  QVERIFY(comboProxy->isVisible());
  QVERIFY(!scene->getProgressProxy()->isVisible());
  QVERIFY(!scene->getAddressDialogProxy()->isVisible());
  QVERIFY(scene->getAddressDialogProxy()->windowFlags() & Qt::Dialog);
  QCOMPARE(scene->getAddressDialogProxy()->widget(), static_cast<QWidget*>(scene->getAddressDialog()));
  // The page is the dialog's Qt parent, so the dialog cannot outlive it.
  QCOMPARE(scene->getAddressDialog()->parentWidget(), static_cast<QWidget*>(scene->getGoogleMaps()));
}

void GoogleMapsGraphicsViewTest::renderingSetUp() {
  QVERIFY(scene->getGoogleMaps()->isPageInitialized());
  QVERIFY(!scene->getGoogleMaps()->hasMouseTracking());
  QVERIFY(scene->renderHints().testFlag(QPainter::Antialiasing));
  QVERIFY(scene->renderHints().testFlag(QPainter::TextAntialiasing));
  QVERIFY(scene->renderHints().testFlag(QPainter::SmoothPixmapTransform));
  // Partial updates do not suit an OpenGL viewport, so the whole of it is redrawn each time.
  QCOMPARE(scene->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
  QCOMPARE(scene->frameStyle(), 0);
  // The scene rectangle has the size of the view, so scroll bars would take room from the map and
  // let the layers be scrolled.
  QCOMPARE(scene->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(scene->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  // The viewport is an OpenGL widget whose textures are those of every host GL widget.
  auto* glViewport = qobject_cast<QGLWidget*>(scene->viewport());
  QVERIFY(glViewport);
  QVERIFY(glViewport->isValid());
  // Shared contexts let a texture made in one be used by its id in the other. The globe image
  // depends on this.
  QVERIFY(QGLContext::areSharing(glViewport->context(), orv::GlMainWidget::getFirstQGLWidget()->context()));
  QVERIFY(glViewport->format().alpha());
  QVERIFY(glViewport->format().depth());
  QVERIFY(glViewport->format().stencil());
  QVERIFY(glViewport->format().doubleBuffer());

  orv::GlMainWidget* gl = scene->getGlMainWidget();
  QCOMPARE(gl->getView(), static_cast<orv::View*>(view));
  QVERIFY(!gl->parentWidget());
  orv::GlScene* glScene = gl->getScene();
  QVERIFY(glScene->getCalculator());
  QCOMPARE(glScene->getCalculator()->getScene(), glScene);
  // Alpha 0 lets the page beneath show wherever the scene draws nothing.
  QCOMPARE(glScene->getBackgroundColor(), orv::Color(255, 255, 255, 0));
}

void GoogleMapsGraphicsViewTest::webMapShowsUnderTheDrawing() {
  // What the page draws by itself and what the view shows agree, with and without a graph: the
  // OpenGL drawing never clears the map away.
  orv::GoogleMaps* page = scene->getGoogleMaps();
  // Gives the mean over sampled pixels of the summed red, green and blue differences, from 0 for
  // equal images to 765 for black against white. The limit of 6 used below is thus an average of 2
  // levels per channel.
  auto difference = [&] {
    // Repainting at once, not through the event queue, puts the current state in the frame buffer
    // before it is read.
    scene->viewport()->repaint();
    const QImage shown = static_cast<QGLWidget*>(scene->viewport())->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    const QImage alone = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int count = 0;
    // Starting at row 60 leaves out most of the combo box, which lies at (20, 20) over the map but
    // is absent from the page's own picture. For an 800 by 600 image the steps of 7 give 112
    // columns by 76 rows, or 8512 samples.
    for (int y = 60; y < alone.height() - 10; y += 7)
      for (int x = 10; x < alone.width() - 10; x += 7) {
        const QRgb a = shown.pixel(x, y), b = alone.pixel(x, y);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        ++count;
      }
    return sum / count;
  };
  // Tiles arrive asynchronously; without the wait the two pictures could be taken at different
  // stages of loading.
  QTest::qWait(500);  // the tiles
  QVERIFY2(difference() < 6, qPrintable(QString("mean difference %1").arg(difference())));
  orv::Graph g;
  g.addNode();
  scene->setGraph(&g);
  QVERIFY2(difference() < 6, qPrintable(QString("mean difference %1").arg(difference())));
  scene->setGraph(nullptr);
}

void GoogleMapsGraphicsViewTest::setGraphBuildsTheMainLayer() {
  orv::Graph g;
  g.addNode();
  // This property exists before the graph is set, so the scene must adopt it; layout and shape are
  // left for the scene to create. The checks further down cover both cases.
  auto* size = g.getLocalProperty<orv::SizeProperty>("viewSize");
  scene->setGraph(&g);
  orv::GlScene* glScene = scene->getGlMainWidget()->getScene();
  QCOMPARE(int(glScene->getLayersList().size()), 1);
  orv::GlLayer* layer = glScene->getLayer("Main");
  QVERIFY(layer);
  // The globe first, then the graph.
  const auto& order = layer->getComposite()->getDrawOrder();
  QCOMPARE(int(order.size()), 2);
  // The draw order decides what covers what: the globe drawn second could paint over the nodes.
  QCOMPARE(order[0], layer->findGlEntity("globeMap"));
  QCOMPARE(order[1], layer->findGlEntity("Graph"));
  auto* globe = dynamic_cast<orv::GlSphere*>(layer->findGlEntity("globeMap"));
  QVERIFY(globe);
  QCOMPARE(static_cast<orv::GlSimpleEntity*>(globe), scene->getPlanisphereEntity());
  QCOMPARE(globe->getRadius(), 50.f);
  QCOMPARE(globe->getCenter(), orv::Coord(0.f, 0.f, 0.f));
  QCOMPARE(globe->getTexture(), std::string("Planisphere"));
  QVERIFY(orv::GlTextureManager::getInst().existsTexture("Planisphere"));
  QCOMPARE(static_cast<orv::GlSimpleEntity*>(scene->getGlGraphComposite()), layer->findGlEntity("Graph"));
  QCOMPARE(scene->getGlGraphComposite()->getGraph(), &g);
  QCOMPARE(glScene->getGlGraphComposite(), scene->getGlGraphComposite());

  // The graph's shared properties, created when missing.
  QCOMPARE(static_cast<orv::PropertyInterface*>(scene->getGeoSizes()), static_cast<orv::PropertyInterface*>(size));
  QCOMPARE(static_cast<orv::PropertyInterface*>(scene->getGeoLayout()), g.getProperty("viewLayout"));
  QCOMPARE(static_cast<orv::PropertyInterface*>(scene->getGeoShape()), g.getProperty("viewShape"));
  orv::GlGraphInputData* input = scene->getGlGraphComposite()->getInputData();
  QCOMPARE(static_cast<orv::PropertyInterface*>(input->getElementLayout()), g.getProperty("viewLayout"));
  QCOMPARE(static_cast<orv::PropertyInterface*>(input->getElementSize()), g.getProperty("viewSize"));
  QVERIFY(!scene->getPolygonEntity());

  // Each graph binds the globe image again; the texture of the previous one is released.
  const unsigned texture = orv::GlTextureManager::getInst().getTextureId("Planisphere");
  orv::Graph other;
  scene->setGraph(&other);
  const unsigned again = orv::GlTextureManager::getInst().getTextureId("Planisphere");
  // OpenGL may hand out a freed id again, so the ids are certain to differ only if the new texture
  // is made before the old one is deleted.
  QVERIFY(again != 0 && again != texture);
  // glIsTexture answers for the current context. Any context of the sharing group would do, and
  // this one exists independently of the scene's viewport.
  orv::GlMainWidget::getFirstQGLWidget()->makeCurrent();
  QVERIFY(glIsTexture(again));
  QVERIFY(!glIsTexture(texture));
  scene->setGraph(nullptr);
  QVERIFY(glScene->getLayersList().empty());
}

void GoogleMapsGraphicsViewTest::setGraphAgainChangesNothing() {
  orv::Graph g;
  g.addNode();
  scene->setGraph(&g);
  orv::GlLayer* layer = scene->getGlMainWidget()->getScene()->getLayer("Main");
  bool probeGone = false;
  // The layer owns the probe. A rebuilt layer could happen to land at the same address and pass a
  // pointer comparison, but it would have destroyed the probe on the way.
  layer->addGlEntity(new ProbeEntity(probeGone), "probe");
  orv::GlGraphComposite* composite = scene->getGlGraphComposite();
  orv::LayoutProperty* layout = scene->getGeoLayout();

  // Setting the graph that is already set must be a no-op: a rebuild here would throw away local
  // properties and anything else added to the layer.
  scene->setGraph(&g);
  QVERIFY(!probeGone);
  QCOMPARE(scene->getGlMainWidget()->getScene()->getLayer("Main"), layer);
  QCOMPARE(scene->getGlGraphComposite(), composite);
  QCOMPARE(scene->getGeoLayout(), layout);

  // Another graph: the old layer goes with everything in it (a polygon map included).
  orv::Graph other;
  scene->setGraph(&other);
  QVERIFY(probeGone);
  QVERIFY(!scene->getPolygonEntity());
  QCOMPARE(scene->getGlGraphComposite()->getGraph(), &other);
  scene->setGraph(nullptr);
}

void GoogleMapsGraphicsViewTest::anotherGraphDropsTheOldLayerAndLocalProperties() {
  auto g = std::make_unique<orv::Graph>();
  g->addNode();
  scene->setGraph(g.get());
  // Setting the graph has created these three by now. They are noted so that the checks can tell
  // the graph's own properties from the local ones.
  orv::PropertyInterface* shared[] = {g->getProperty("viewLayout"), g->getProperty("viewSize"), g->getProperty("viewShape")};
  auto* localLayout = new orv::LayoutProperty(g.get(), std::string(), true);
  auto* localShape = new orv::IntegerProperty(g.get());
  // From here the scene owns both local properties; nothing in this test deletes them.
  scene->setGeoLayout(localLayout);
  scene->setGeoShape(localShape);
  DeathWatch watch{shared[0], shared[1], shared[2], localLayout, localShape};

  orv::Graph other;
  // The first graph is still alive during the switch, so the end of the local properties can come
  // only from the scene and not from their graph being destroyed.
  scene->setGraph(&other);
  // The view-local properties were the scene's; the graph's own ones stay with the graph.
  QVERIFY(watch.destroyed(localLayout));
  QVERIFY(watch.destroyed(localShape));
  for (orv::PropertyInterface* p : shared) QVERIFY(!watch.destroyed(p));
  // Surviving is not enough: the same objects must still be found in the graph under their names.
  QCOMPARE(g->getProperty("viewLayout"), shared[0]);
  QCOMPARE(g->getProperty("viewSize"), shared[1]);
  QCOMPARE(g->getProperty("viewShape"), shared[2]);
  scene->setGraph(nullptr);
}

void GoogleMapsGraphicsViewTest::propertyOfTheWrongTypeIsDrawnLocally() {
  orv::Graph g;
  g.addNode();
  auto* text = g.getLocalProperty<orv::StringProperty>("viewLayout");
  // Watching starts before the graph is set, so it would also catch the scene replacing the
  // property during that call.
  DeathWatch watch{text};
  scene->setGraph(&g);
  orv::LayoutProperty* layout = scene->getGeoLayout();
  QVERIFY(layout);
  // A property without a name is the scene's own stand-by layout. Registering it as "viewLayout"
  // would have cost the graph its text property.
  QVERIFY(layout->getName().empty());
  QCOMPARE(scene->getGlGraphComposite()->getInputData()->getElementLayout(), layout);
  DeathWatch local{layout};
  scene->setGraph(nullptr);
  // Detaching the graph releases what the scene made for itself and leaves the user's text
  // property where it was.
  QVERIFY(local.destroyed(layout));
  QVERIFY(!watch.destroyed(text));
  QCOMPARE(g.getProperty("viewLayout"), static_cast<orv::PropertyInterface*>(text));
}

void GoogleMapsGraphicsViewTest::setGeoPropertyCopiesAndDraws() {
  orv::Graph g;
  const orv::node n = g.addNode();
  const orv::edge e = g.addEdge(n, g.addNode());
  auto* viewLayout = g.getLocalProperty<orv::LayoutProperty>("viewLayout");
  viewLayout->setNodeValue(n, orv::Coord(3.f, 4.f, 0.f));
  // An edge value is a list of bends. The single bend here is what the size of 1 below looks for
  // in the copy.
  viewLayout->setEdgeValue(e, {orv::Coord(1.f, 1.f, 0.f)});
  scene->setGraph(&g);

  auto* local = new orv::LayoutProperty(&g, std::string(), true);
  // The new property starts out empty and takes over the values of the layout in use, so nodes do
  // not jump when the drawing switches to it.
  scene->setGeoLayout(local);
  QCOMPARE(scene->getGeoLayout(), local);
  QCOMPARE(local->getNodeValue(n), orv::Coord(3.f, 4.f, 0.f));
  QCOMPARE(local->getEdgeValue(e).size(), std::size_t(1));
  // The renderer reads its layout through the input data, so this must change together with the
  // scene's own pointer or the old property would still be drawn.
  QCOMPARE(scene->getGlGraphComposite()->getInputData()->getElementLayout(), local);

  // Back to the shared property: it takes the local values, and the local one is released.
  local->setNodeValue(n, orv::Coord(7.f, 8.f, 0.f));
  DeathWatch watch{local, viewLayout};
  // The values must be copied before the local property is released, as they are read from it: (7,
  // 8) has to arrive in the shared layout.
  scene->setGeoLayout(viewLayout);
  QCOMPARE(viewLayout->getNodeValue(n), orv::Coord(7.f, 8.f, 0.f));
  QVERIFY(watch.destroyed(local));
  QVERIFY(!watch.destroyed(viewLayout));
  QCOMPARE(scene->getGlGraphComposite()->getInputData()->getElementLayout(), viewLayout);

  auto* sizes = new orv::SizeProperty(&g);
  scene->setGeoSizes(sizes);
  QCOMPARE(scene->getGlGraphComposite()->getInputData()->getElementSize(), sizes);
  scene->setGraph(nullptr);
}

void GoogleMapsGraphicsViewTest::destroyedGraphLeavesNothingDangling() {
  auto g = std::make_unique<orv::Graph>();
  g->addNode();
  scene->setGraph(g.get());
  // A local property is tied to the graph as well, so it too has to be forgotten when the graph
  // dies.
  scene->setGeoShape(new orv::IntegerProperty(g.get()));
  // The graph is destroyed while still set. The scene gets no call from here and has to react to
  // the graph's own notice of deletion.
  g.reset();
  QVERIFY(!scene->getGeoLayout());
  QVERIFY(!scene->getGeoShape());
  QVERIFY(!scene->getGlGraphComposite());
  // These calls would use the graph, its properties or the layer; a pointer left over from the
  // dead graph would most likely crash here.
  scene->switchViewType();
  scene->cleanup();
  scene->repaint();
  orv::Graph other;
  other.addNode();
  // The scene must also be usable again: a new graph gets a composite as if nothing had happened.
  scene->setGraph(&other);
  QVERIFY(scene->getGlGraphComposite());
  scene->setGraph(nullptr);
}

void GoogleMapsGraphicsViewTest::resizeKeepsEverythingAtTheViewsSize_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<bool>("overlayShown");
  QTest::newRow("smaller, overlay shown") << QSize(700, 450) << true;
  QTest::newRow("odd sizes, overlay shown") << QSize(641, 477) << true;
  QTest::newRow("larger, overlay hidden") << QSize(900, 700) << false;
}

void GoogleMapsGraphicsViewTest::resizeKeepsEverythingAtTheViewsSize() {
  QFETCH(QSize, size);
  QFETCH(bool, overlayShown);
  ProgressWidgetGraphicsProxy* overlay = scene->getProgressProxy();
  // A position that centring would not give, so the checks can tell whether the resize moved the
  // overlay.
  overlay->setPos(3, 3);
  overlay->setVisible(overlayShown);
  scene->resize(size);
  // The window system may apply a new size later, so the check is repeated until it holds or times
  // out.
  QTRY_COMPARE(scene->size(), size);
  QCOMPARE(scene->scene()->sceneRect(), QRectF(QPointF(0, 0), QSizeF(size)));
  QCOMPARE(scene->getGoogleMaps()->size(), size);
  QCOMPARE(scene->getGlMainWidget()->size(), size);
  for (QGraphicsItem* i : scene->scene()->items())
    if (auto* item = dynamic_cast<orv::GlMainWidgetGraphicsItem*>(i)) QCOMPARE(item->boundingRect(), QRectF(QPointF(0, 0), QSizeF(size)));
  const QRectF box = overlay->sceneBoundingRect();
  if (overlayShown)
    QCOMPARE(box.topLeft(), QPointF(size.width() / 2 - box.width() * 0.5, size.height() / 2 - box.height() * 0.5));
  else
    QCOMPARE(box.topLeft(), QPointF(3, 3));
  overlay->hide();
  // The later tests count on this size.
  scene->resize(800, 600);
  QTRY_COMPARE(scene->size(), QSize(800, 600));
}

void GoogleMapsGraphicsViewTest::comboBoxChoiceRewritesItemZero() {
  orv::Graph g;
  g.addNode();
  scene->setGraph(&g);
  QComboBox* combo = scene->getViewTypeComboBox();
  const QStringList names{"RoadMap", "Satellite", "Terrain", "Hybrid", "Polygon", "Globe"};
  // Item 0 shows the current type, item 1 is the separator and the choices follow, so the index of
  // a choice is its view type plus 2.
  QCOMPARE(comboItems(combo), (QStringList{"RoadMap", "--"} + names));

  // Earlier tests have filled the log too, so counting starts at its present end.
  const int from = statements.size();
  combo->setCurrentIndex(3);  // "Satellite", below the separator
  QCOMPARE(int(view->getViewType()), 1);
  QCOMPARE(comboItems(combo), (QStringList{"Satellite", "--"} + names));
  QCOMPARE(combo->currentIndex(), 0);
  // Exactly one switch: rewriting item 0 and moving the selection back to it must not be taken for
  // another choice by the user.
  QCOMPARE(statements.mid(from).count("switchToSatelliteView()"), 1);

  // The type item 0 already shows, chosen again from the list, is applied again.
  combo->setCurrentIndex(3);
  QCOMPARE(statements.mid(from).count("switchToSatelliteView()"), 2);
  QCOMPARE(comboItems(combo), (QStringList{"Satellite", "--"} + names));

  // Goes back to the road map, which the following tests start from.
  combo->setCurrentIndex(2);
  QCOMPARE(int(view->getViewType()), 0);
  QCOMPARE(combo->itemText(0), QString("RoadMap"));
  scene->setGraph(nullptr);
}

void GoogleMapsGraphicsViewTest::centerViewFitsMapOrScene() {
  orv::Graph g;
  const orv::node a = g.addNode(), b = g.addNode();
  auto* lat = g.getLocalProperty<orv::DoubleProperty>("latitude");
  auto* lng = g.getLocalProperty<orv::DoubleProperty>("longitude");
  lat->setNodeValue(a, 40.4168);
  lng->setNodeValue(a, -3.7038);
  lat->setNodeValue(b, 52.52);
  lng->setNodeValue(b, 13.405);
  scene->setGraph(&g);
  scene->createLayoutWithLatLngs("latitude", "longitude");
  orv::GoogleMaps* page = scene->getGoogleMaps();
  // Starts zoomed far out, where both places would be visible anyway; the zoom check below proves
  // that the map was really fitted.
  page->setCurrentZoom(1);
  scene->centerView();
  // The page now shows both places.
  for (orv::node n : {a, b}) {
    const auto p = page->getPixelPosOnScreenForLatLng(lat->getNodeValue(n), lng->getNodeValue(n));
    QVERIFY(p[0] > 0 && p[0] < scene->width() && p[1] > 0 && p[1] < scene->height());
  }
  QVERIFY(page->getCurrentMapZoom() >= 4);

  // With the web map hidden, the GL camera is fitted to the scene instead.
  view->viewTypeChanged("Polygon");
  orv::Camera* camera = scene->getGlMainWidget()->getScene()->getLayer("Main")->getCamera();
  // The camera is moved well away from the nodes, with its eye straight above its centre, so that
  // only a real fit can bring it back.
  camera->setCenter(orv::Coord(500.f, 500.f, 0.f));
  camera->setEyes(orv::Coord(500.f, 500.f, 10.f));
  const int zoom = page->getCurrentMapZoom();
  scene->centerView();
  // With two nodes the midpoint is the centre of their bounding box, which is where a fitted
  // camera should look.
  const orv::Coord centre = scene->getGeoLayout()->getNodeValue(a) * 0.5f + scene->getGeoLayout()->getNodeValue(b) * 0.5f;
  QVERIFY(std::fabs(camera->getCenter()[0] - centre[0]) < 1.f);
  QVERIFY(std::fabs(camera->getCenter()[1] - centre[1]) < 1.f);
  // The hidden map must keep its zoom, which shows that centerView chose one target and did not
  // adjust both.
  QCOMPARE(page->getCurrentMapZoom(), zoom);
  view->viewTypeChanged("RoadMap");
  scene->setGraph(nullptr);
}

void GoogleMapsGraphicsViewTest::latLngLayout_data() {
  QTest::addColumn<QString>("latitudeName");
  QTest::addColumn<QString>("longitudeName");
  QTest::addColumn<int>("entries");
  // Two entries for three nodes: the third has no coordinates and gets none. A name that is absent
  // or of the wrong type gives an empty table.
  QTest::newRow("both present") << "lat" << "lng" << 2;
  QTest::newRow("latitude missing") << "nowhere" << "lng" << 0;
  QTest::newRow("longitude missing") << "lat" << "nowhere" << 0;
  QTest::newRow("not double properties") << "lat" << "label" << 0;
}

void GoogleMapsGraphicsViewTest::latLngLayout() {
  QFETCH(QString, latitudeName);
  QFETCH(QString, longitudeName);
  QFETCH(int, entries);
  orv::Graph g;
  const orv::node paris = g.addNode(), unknown = g.addNode(), sydney = g.addNode();
  auto* lat = g.getLocalProperty<orv::DoubleProperty>("lat");
  auto* lng = g.getLocalProperty<orv::DoubleProperty>("lng");
  g.getLocalProperty<orv::StringProperty>("label")->setAllNodeValue("x");
  lat->setNodeValue(paris, 48.8566);
  lng->setNodeValue(paris, 2.3522);
  lat->setNodeValue(sydney, -33.8688);
  lng->setNodeValue(sydney, 151.209);
  scene->setGraph(&g);
  // A previous table is replaced in every case.
  scene->createLayoutWithLatLngs("lat", "lng");
  scene->createLayoutWithLatLngs(latitudeName.toStdString(), longitudeName.toStdString());
  const auto& table = scene->getNodeLatLng();
  QCOMPARE(int(table.size()), entries);
  if (entries) {
    // Exact comparison is fine here, as the stored doubles are expected to arrive without any
    // arithmetic.
    QCOMPARE(table.at(paris), std::make_pair(48.8566, 2.3522));
    QCOMPARE(table.at(sydney), std::make_pair(-33.8688, 151.209));
    // A node without values of its own has no position (it is not put at the defaults).
    QVERIFY(!table.count(unknown));
  }
  scene->setGraph(nullptr);
}

// The view may be deleted while an address run is still on the stack. The guard keeps the page,
// dialog and graphics scene alive until the run has returned, and tells the run that it should
// stop.
void GoogleMapsGraphicsViewTest::destructionDuringAnAddressRun() {
  orv::GoogleMapsView owner;
  auto* doomed = new GoogleMapsGraphicsView(&owner, new QGraphicsScene(), nullptr);
  doomed->resize(400, 300);
  doomed->show();
  QVERIFY(QTest::qWaitForWindowExposed(doomed));
  orv::Graph g;
  g.addNode();
  doomed->setGraph(&g);
  // Each QPointer turns null when its object is destroyed, so the checks can follow these objects
  // after the view that led to them is gone.
  QPointer<orv::GoogleMaps> page = doomed->getGoogleMaps();
  QPointer<AddressSelectionDialog> dialog = doomed->getAddressDialog();
  QPointer<QGraphicsScene> items = doomed->scene();
  DeathWatch watch{g.getProperty("viewLayout")};
  {
    // What an address run does while the user picks an address: the dialog runs modally,
    // nested in the run; meanwhile the host destroys the view.
    GoogleMapsGraphicsView::AddressRunGuard run(doomed);
    QVERIFY(doomed->isGeocodingActive());
    QVERIFY(!run.stopRequested());
    doomed->getAddressDialogProxy()->show();
    // The timer fires inside the event loop that exec() runs below, so the view is deleted while
    // this function is still waiting in the dialog.
    QTimer::singleShot(50, [&] { delete doomed; });
    // Returning at all shows that deleting the view ended the modal loop; the result it leaves is
    // Accepted, so a run cannot take the result alone as the user's choice and must ask
    // stopRequested().
    QCOMPARE(dialog->exec(), int(QDialog::Accepted));
    QVERIFY(!run.sceneAlive());
    QVERIFY(run.stopRequested());
    // Everything the run still uses is alive until it returns.
    QVERIFY(page);
    QVERIFY(dialog);
    QVERIFY(items);
    // A real call, since a pointer that is not null does not show that the page can still be used.
    page->getCurrentMapZoom();
  }
  // The guard has left its scope, and the kept objects are gone at once, without a further pass of
  // the event loop.
  QVERIFY(!page);
  QVERIFY(!dialog);
  QVERIFY(!items);
  // The graph outlives the view, and so must the layout it owns.
  QVERIFY(!watch.destroyed(g.getProperty("viewLayout")));

  // Without a run, the flag goes back down and destruction releases the scene at once.
  auto* calm = new GoogleMapsGraphicsView(&owner, new QGraphicsScene(), nullptr);
  {
    GoogleMapsGraphicsView::AddressRunGuard run(calm);
    QVERIFY(calm->isGeocodingActive());
  }
  QVERIFY(!calm->isGeocodingActive());
  QPointer<QGraphicsScene> calmItems = calm->scene();
  // No guard is alive, so nothing delays the release: the graphics scene given to the constructor
  // is gone when delete returns.
  delete calm;
  QVERIFY(!calmItems);
}

// Widgets and OpenGL need a full QApplication, which this main creates.
QTEST_MAIN(GoogleMapsGraphicsViewTest)
#include "GoogleMapsGraphicsViewTest.moc"
