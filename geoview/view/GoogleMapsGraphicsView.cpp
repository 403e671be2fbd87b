#include "geoview/view/GoogleMapsGraphicsView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGLFormat>
#include <QGLWidget>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/geolocation/coordinateProperties.h"
#include "geoview/geolocation/ProgressWidgetGraphicsProxy.h"
#include "geoview/edges/EdgePaths.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/projection/planisphere.h"
#include "geoview/projection/webMapViewBox.h"
#include "geoview/view/GoogleMapsView.h"
#include "geoview/view/GeographicEdits.h"
#include "geoview/view/drawnPositions.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/Observable.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/ogl/GlCPULODCalculator.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlLayer.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlMainWidgetGraphicsItem.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlSceneZoomAndPan.h"

namespace orv {

namespace {

constexpr int initialSize = 512;
// The zoom-and-pan path parameter used for the one-step camera fits, sqrt(1.6).
constexpr double fitVelocity = 1.2649110640673518;
const Color transparentWhite(255, 255, 255, 0);

QGLFormat viewportFormat() {
  QGLFormat format;
  format.setDirectRendering(true);
  format.setDoubleBuffer(true);
  format.setAccum(false);
  format.setStencil(true);
  format.setOverlay(false);
  format.setDepth(true);
  format.setRgba(true);
  format.setAlpha(true);
  format.setStereo(false);
  format.setSampleBuffers(true);
  return format;
}

}  // namespace

// Listens to the shown graph and to the properties in use, so that their destruction is
// noticed at once.
class GoogleMapsGraphicsView::GraphWatch : public Observer {
 public:
  explicit GraphWatch(GoogleMapsGraphicsView* v) : view(v) {}
  ~GraphWatch() override { follow(nullptr, {}); }

  void follow(Graph* g, std::initializer_list<PropertyInterface*> properties) {
    for (Observable* o : watched) o->removeListener(this);
    watched.clear();
    if (g) watched.push_back(g);
    for (PropertyInterface* p : properties)
      if (p && std::find(watched.begin(), watched.end(), p) == watched.end()) watched.push_back(p);
    for (Observable* o : watched) o->addListener(this);
  }

  void treatEvent(const Event& e) override {
    if (e.type != Event::Deleted) return;
    // The sender has already forgotten its onlookers.
    watched.erase(std::remove(watched.begin(), watched.end(), e.sender), watched.end());
    if (e.sender == static_cast<Observable*>(view->graph))
      view->graphDestroyed();
    else
      view->propertyDestroyed(e.sender);
  }

 private:
  GoogleMapsGraphicsView* view;
  std::vector<Observable*> watched;
};

struct GoogleMapsGraphicsView::RunLifeline {
  bool sceneAlive = true;
  int runs = 0;
  QGraphicsScene* orphanedScene = nullptr;  // left by the destroyed scene view, deleted by the last run
};

GoogleMapsGraphicsView::GoogleMapsGraphicsView(GoogleMapsView* v, QGraphicsScene* graphicsScene, QWidget* parent)
    : QGraphicsView(graphicsScene, parent), view(v), globeCameraBackup(nullptr, true),
      geographicEdits(std::make_unique<GeographicEdits>(this)), edgePaths(std::make_unique<EdgePaths>()), graphWatch(std::make_unique<GraphWatch>(this)) {
  if (!scene()) setScene(new QGraphicsScene());
  QGraphicsScene* items = scene();

  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  glWidget = new QGLWidget(viewportFormat(), this, GlMainWidget::getFirstQGLWidget());
  setViewport(glWidget);
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  setFrameStyle(0);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  googleMaps = new GoogleMaps(nullptr);
  googleMaps->setMouseTracking(false);
  googleMaps->resize(initialSize, initialSize);

  progressProxy = new ProgressWidgetGraphicsProxy();
  progressProxy->hide();
  progressProxy->setZValue(2);
  addressDialog = new AddressSelectionDialog(googleMaps);
  items->addItem(progressProxy);
  addressDialogProxy = items->addWidget(addressDialog, Qt::Dialog);
  addressDialogProxy->hide();
  addressDialogProxy->setZValue(3);
  googleMaps->setGeocodingOverlays(addressDialog, addressDialogProxy, progressProxy);
  items->addWidget(googleMaps);

  // The page creates its map 1500 ms after it was built; until then nothing here may use it.
  // Waiting for events (rather than polling) keeps the processor free meanwhile.
  while (!googleMaps->isPageInitialized())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);

  glMainWidget = new GlMainWidget(nullptr, view);
  GlScene* glScene = glMainWidget->getScene();
  glScene->setCalculator(new GlCPULODCalculator());
  glScene->setBackgroundColor(transparentWhite);
  // The drawing goes over the page without clearing it, also while there is no graph to draw.
  glScene->setClearBufferAtDraw(false);

  glWidgetItem = new GlMainWidgetGraphicsItem(glMainWidget, initialSize, initialSize);
  glWidgetItem->setPos(0, 0);
  items->addItem(glWidgetItem);

  viewTypeComboBox = new QComboBox();
  viewTypeComboBox->addItems({QStringLiteral("RoadMap"), QStringLiteral("RoadMap"), QStringLiteral("Satellite"),
                              QStringLiteral("Terrain"), QStringLiteral("Hybrid"), QStringLiteral("Polygon"),
                              QStringLiteral("Globe")});
  viewTypeComboBox->insertSeparator(1);
  auto* comboProxy = new QGraphicsProxyWidget();
  comboProxy->setWidget(viewTypeComboBox);
  comboProxy->setPos(20, 20);
  items->addItem(comboProxy);

  if (view) connect(viewTypeComboBox, SIGNAL(currentIndexChanged(QString)), view, SLOT(viewTypeChanged(QString)));
  polygonEntity = nullptr;
}

GoogleMapsGraphicsView::~GoogleMapsGraphicsView() {
  if (geocodingActive) {
    if (addressDialog->isVisible()) addressDialog->accept();
    geocodingStopRequested = true;
  }
  cleanup();
  geographicEdits.reset();
  graphWatch.reset();
  // The item draws the GL widget and filters its events: it goes first.
  delete glWidgetItem;
  glWidgetItem = nullptr;
  delete glMainWidget;
  glMainWidget = nullptr;
  QGraphicsScene* items = scene();
  setScene(nullptr);
  if (runLifeline) {
    // An address run is still under way, nested in the event processing below this call: it
    // keeps the graphics scene, with the page and the overlays it uses, until it returns.
    runLifeline->sceneAlive = false;
    runLifeline->orphanedScene = items;
  } else {
    delete items;
  }
}

template <typename P>
P* GoogleMapsGraphicsView::sharedProperty(const char* name) const {
  return graph ? graph->getLocalProperty<P>(name) : nullptr;
}

bool GoogleMapsGraphicsView::ownedByGraph(const PropertyInterface* p) const {
  return p && graph && !p->getName().empty() && graph->getProperty(p->getName()) == p;
}

void GoogleMapsGraphicsView::watchGraph() {
  graphWatch->follow(graph, {geoLayout, geoSizes, geoShape});
  if (geographicEdits) geographicEdits->follow(geoLayout);
}

void GoogleMapsGraphicsView::setGraph(Graph* g) {
  if (g == graph) return;
  cleanup();
  // Whatever was kept for the previous graph (positions by node id, the globe's copy of its
  // layout) would place this graph's nodes where that graph's nodes were.
  forgetGraphState();
  graph = g;
  geoLayout = nullptr;
  geoSizes = nullptr;
  geoShape = nullptr;
  polygonEntity = nullptr;
  planisphereEntity = nullptr;
  if (g) {
    auto* composite = new GlGraphComposite(g);
    GlLayer* layer = glMainWidget->getScene()->createLayer("Main");
    planisphereEntity = buildPlanisphereEntity(glMainWidget);
    // The globe shows only in the Globe type, which the view type switch turns on.
    planisphereEntity->setVisible(false);
    layer->addGlEntity(planisphereEntity, "globeMap");
    layer->addGlEntity(composite, "Graph");

    geoLayout = sharedProperty<LayoutProperty>("viewLayout");
    geoSizes = sharedProperty<SizeProperty>("viewSize");
    geoShape = sharedProperty<IntegerProperty>("viewShape");
    // A graph may hold a property of one of these names with another type (a file can name a
    // string property "viewLayout"): that role is then drawn with a view-local property.
    GlGraphInputData* input = composite->getInputData();
    if (!geoLayout) input->setProperty("viewLayout", geoLayout = new LayoutProperty(g, std::string(), true));
    if (!geoSizes) input->setProperty("viewSize", geoSizes = new SizeProperty(g));
    if (!geoShape) input->setProperty("viewShape", geoShape = new IntegerProperty(g));
    edgePaths->setMode(edgePaths->mode(), edgePaths->onGlobe(), input);
  }
  watchGraph();
  scene()->update(QRectF());
}

void GoogleMapsGraphicsView::cleanup() {
  if (!graph) return;
  if (glMainWidget) glMainWidget->getScene()->clearLayersList();
  planisphereEntity = nullptr;
  polygonEntity = nullptr;
  // Only view-local properties are ours; the graph's own ones stay with the graph.
  for (PropertyInterface* p : std::initializer_list<PropertyInterface*>{geoLayout, geoSizes, geoShape})
    if (!ownedByGraph(p)) delete p;
  geoLayout = nullptr;
  geoSizes = nullptr;
  geoShape = nullptr;
  // The copy kept while the globe is shown holds this graph's layout: it means nothing to the next.
  delete geoLayoutBackup;
  geoLayoutBackup = nullptr;
  watchGraph();
}

void GoogleMapsGraphicsView::forgetGraphState() {
  nodeLatLng.clear();
  latitudeProperty.clear();
  longitudeProperty.clear();
  delete geoLayoutBackup;
  geoLayoutBackup = nullptr;
}

void GoogleMapsGraphicsView::setNodeLatLng(const NodeLatLngTable& table) {
  nodeLatLng = table;
  // The positions drawn come back with the layout; which nodes are drawn at all follows here.
  if (graph && view) showDrawnPositions();
}

DrawnPositions GoogleMapsGraphicsView::showDrawnPositions() {
  DrawnPositions positions = drawnPositions(*graph, nodeLatLng, view->getUnplacedNodes());
  if (GlGraphComposite* composite = getGlGraphComposite()) composite->getInputData()->setHiddenNodes(positions.hidden());
  view->reportPositions(positions.remark());
  return positions;
}

void GoogleMapsGraphicsView::placeNode(node n, const std::pair<double, double>& latLng, bool added) {
  if (!graph || !graph->isElement(n)) return;
  nodeLatLng[n] = latLng;
  if (latitudeProperty.empty() && added) {
    // A new node in a graph placed by no property: the place is worth keeping with the graph.
    const CoordinateProperties found = findCoordinateProperties(*graph);
    const bool exact = dynamic_cast<DoubleProperty*>(graph->getProperty("latitude")) &&
                       dynamic_cast<DoubleProperty*>(graph->getProperty("longitude"));
    if (exact || found.found()) {
      latitudeProperty = exact ? "latitude" : found.latitude;
      longitudeProperty = exact ? "longitude" : found.longitude;
    } else if (!graph->existProperty("latitude") && !graph->existProperty("longitude")) {
      graph->getLocalProperty<DoubleProperty>("latitude");
      graph->getLocalProperty<DoubleProperty>("longitude");
      latitudeProperty = "latitude";
      longitudeProperty = "longitude";
      if (view) view->say(QStringLiteral("The properties \"latitude\" and \"longitude\" were created for the positions of added nodes."));
    }
  }
  auto* latitude = dynamic_cast<DoubleProperty*>(graph->getProperty(latitudeProperty));
  auto* longitude = dynamic_cast<DoubleProperty*>(graph->getProperty(longitudeProperty));
  if (!latitude || !longitude || latitudeProperty.empty()) return;
  latitude->setNodeValue(n, latLng.first);
  longitude->setNodeValue(n, latLng.second);
}

void GoogleMapsGraphicsView::propertyDestroyed(const Observable* property) {
  if (static_cast<const Observable*>(geoLayout) == property) geoLayout = nullptr;
  if (static_cast<const Observable*>(geoSizes) == property) geoSizes = nullptr;
  if (static_cast<const Observable*>(geoShape) == property) geoShape = nullptr;
}

void GoogleMapsGraphicsView::graphDestroyed() {
  // The graph's own properties in use were destroyed just before (propertyDestroyed); what is
  // left in use is view-local, and ours.
  if (glMainWidget) glMainWidget->getScene()->clearLayersList();
  planisphereEntity = nullptr;
  polygonEntity = nullptr;
  for (PropertyInterface* p : std::initializer_list<PropertyInterface*>{geoLayout, geoSizes, geoShape}) delete p;
  geoLayout = nullptr;
  geoSizes = nullptr;
  geoShape = nullptr;
  forgetGraphState();
  graph = nullptr;
}

template <typename P>
void GoogleMapsGraphicsView::replaceGeoProperty(P*& current, P* p, const char* role) {
  if (!p || p == current) return;
  P* previous = current;
  if (previous) *p = *previous;
  current = p;
  if (GlGraphComposite* composite = getGlGraphComposite()) composite->getInputData()->setProperty(role, p);
  // A view-local property that is no longer drawn is nobody's but ours.
  if (previous && !ownedByGraph(previous)) delete previous;
  watchGraph();
}

void GoogleMapsGraphicsView::setGeoLayout(LayoutProperty* p) { replaceGeoProperty(geoLayout, p, "viewLayout"); }

void GoogleMapsGraphicsView::setGeoSizes(SizeProperty* p) { replaceGeoProperty(geoSizes, p, "viewSize"); }

void GoogleMapsGraphicsView::setGeoShape(IntegerProperty* p) { replaceGeoProperty(geoShape, p, "viewShape"); }

GlGraphComposite* GoogleMapsGraphicsView::getGlGraphComposite() const {
  return glMainWidget ? glMainWidget->getScene()->getGlGraphComposite() : nullptr;
}

void GoogleMapsGraphicsView::fitCameraToWebMap() {
  const BoundingBox box = webMapViewBox(googleMaps, width(), height());
  GlSceneZoomAndPan fit(glMainWidget->getScene(), box, "Main", 1, true, fitVelocity);
  fit.zoomAndPanAnimationStep(1);
  followEdgePaths();
}

void GoogleMapsGraphicsView::paintEvent(QPaintEvent* event) {
  Observable::holdObservers();
  if (graph && !geocodingActive) {
    if (googleMaps->isVisible())
      fitCameraToWebMap();
    else
      followEdgePaths();
    GlScene* glScene = glMainWidget->getScene();
    glWidgetItem->setRedrawNeeded(true);
    glScene->setBackgroundColor(transparentWhite);
    glScene->setClearBufferAtDraw(false);
  }
  Observable::unholdObservers();
  QGraphicsView::paintEvent(event);
}

void GoogleMapsGraphicsView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  const int w = event->size().width(), h = event->size().height();
  scene()->setSceneRect(0, 0, w, h);
  // Resizes may arrive while the constructor waits for the page, before the GL item exists.
  googleMaps->resize(w, h);
  if (glWidgetItem) glWidgetItem->resize(w, h);
  if (progressProxy->isVisible()) {
    const QRectF box = progressProxy->sceneBoundingRect();
    progressProxy->setPos(w / 2 - box.width() * 0.5, h / 2 - box.height() * 0.5);
  }
  scene()->update(QRectF());
  QMouseEvent move(QEvent::MouseMove, QPointF(w / 2, h / 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(this, &move);
}

GoogleMapsGraphicsView::AddressRunGuard::AddressRunGuard(GoogleMapsGraphicsView* v) : view(v) {
  if (!view->runLifeline) view->runLifeline = std::make_shared<RunLifeline>();
  lifeline = view->runLifeline;
  ++lifeline->runs;
  view->geocodingActive = true;
}

GoogleMapsGraphicsView::AddressRunGuard::~AddressRunGuard() {
  --lifeline->runs;
  if (lifeline->runs > 0) return;
  if (lifeline->sceneAlive) {
    view->geocodingActive = false;
    view->runLifeline.reset();
  } else {
    delete lifeline->orphanedScene;
    lifeline->orphanedScene = nullptr;
  }
}

bool GoogleMapsGraphicsView::AddressRunGuard::sceneAlive() const { return lifeline->sceneAlive; }

bool GoogleMapsGraphicsView::AddressRunGuard::stopRequested() const {
  return !lifeline->sceneAlive || view->geocodingStopRequested;
}

}  // namespace orv
