#include "geoview/view/GoogleMapsView.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QEventLoop>
#include <QPointer>
#include <QTimeLine>

#include "geoview/geolocation/GeolocalisationConfigWidget.h"
#include "geoview/geolocation/coordinateProperties.h"
#include "geoview/edges/EdgePaths.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/style/Legend.h"
#include "geoview/style/StylePanel.h"
#include "geoview/style/ViewStyle.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "geoview/view/ViewEditStep.h"
#include "orvel/core/Graph.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/PluginLister.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"
#include "orvel/gui/Interactor.h"
#include "orvel/gui/userMessages.h"
#include "orvel/gui/SceneConfigWidget.h"
#include "orvel/gui/SceneLayersConfigWidget.h"
#include "orvel/ogl/GlComplexPolygon.h"
#include "orvel/ogl/GlComposite.h"
#include "orvel/ogl/GlGraphComposite.h"
#include "orvel/ogl/GlGraphInputData.h"
#include "orvel/ogl/GlMainWidget.h"
#include "orvel/ogl/GlScene.h"
#include "orvel/ogl/GlVertexArrayManager.h"

namespace orv {

const std::string GoogleMapsView::viewName = "Geo View (Google Maps)";

namespace {

constexpr int stateSettleMs = 500;
const char* const typeNames[] = {"RoadMap", "Satellite", "Terrain", "Hybrid", "Polygon", "Globe"};

class GoogleMapsViewFactory : public FactoryInterface {
 public:
  GoogleMapsViewFactory() { PluginLister::registerPlugin(this); }
  Plugin* createPluginObject(PluginContext* context) override { return new GoogleMapsView(context); }
};

}  // namespace
}  // namespace orv

// Registered when the library is loaded.
static orv::GoogleMapsViewFactory GoogleMapsViewFactoryInitializer;

namespace orv {

GoogleMapsView::GoogleMapsView(PluginContext*) {}

GoogleMapsView::~GoogleMapsView() {
  delete geolocalisationConfigWidget;
  delete googleMapsViewConfigWidget;
  delete sceneConfigWidget;
  delete sceneLayersConfigWidget;
}

std::string GoogleMapsView::author() const { return "The Geo View authors: map view and geolocation"; }

QString GoogleMapsView::viewTypeName(int type) {
  return QString::fromLatin1(type >= 1 && type <= 5 ? typeNames[type] : typeNames[0]);
}

QGraphicsView* GoogleMapsView::graphicsView() const { return googleMapsGraphicsView; }

QList<QWidget*> GoogleMapsView::configurationWidgets() const {
  QList<QWidget*> panels{geolocalisationConfigWidget, googleMapsViewConfigWidget, sceneConfigWidget,
                         sceneLayersConfigWidget};
  if (style && style->panel()) panels.append(style->panel());
  return panels;
}

QGraphicsItem* GoogleMapsView::centralItem() const { return centralRectItem; }

QPixmap GoogleMapsView::snapshot(const QSize&) { return QPixmap(); }

void GoogleMapsView::setupUi() {
  auto* scene = new QGraphicsScene();
  googleMapsGraphicsView = new GoogleMapsGraphicsView(this, scene, nullptr);

  googleMapsViewConfigWidget = new GoogleMapsViewConfigWidget(nullptr);
  connect(googleMapsViewConfigWidget, SIGNAL(mapToPolygonSignal()), this, SLOT(mapToPolygon()));
  connect(googleMapsViewConfigWidget, SIGNAL(colourRegionsSignal()), this, SLOT(colourRegions()));

  geolocalisationConfigWidget = new GeolocalisationConfigWidget(nullptr);
  connect(geolocalisationConfigWidget->genLayoutButton, SIGNAL(clicked()), this, SLOT(computeGeoLayout()));

  sceneConfigWidget = new SceneConfigWidget(nullptr);
  sceneLayersConfigWidget = new SceneLayersConfigWidget(nullptr);
  sceneLayersConfigWidget->setGlMainWidget(googleMapsGraphicsView->getGlMainWidget());
  // A new view is drawn smooth (where the GL offers it); saved states say how they were drawn.
  googleMapsGraphicsView->getGlMainWidget()->setAntialiasing(true);

  googleMapsGraphicsView->setContextMenuPolicy(Qt::ActionsContextMenu);

  centerViewAction = new QAction(QStringLiteral("Center view"), this);
  connect(centerViewAction, SIGNAL(triggered()), this, SLOT(centerView()));

  centralRectItem = new QGraphicsRectItem(0, 0, 1, 1);
  centralRectItem->setBrush(QBrush(Qt::transparent));
  centralRectItem->setPen(QPen(Qt::transparent));
  scene->addItem(centralRectItem);

  style = std::make_unique<ViewStyle>(this);
}

Legend* GoogleMapsView::getLegend() const { return style ? style->legend() : nullptr; }

void GoogleMapsView::draw(PluginProgress*) {
  if (googleMapsGraphicsView) googleMapsGraphicsView->scene()->update(QRectF());
}

void GoogleMapsView::refresh(PluginProgress* progress) { draw(progress); }

void GoogleMapsView::graphChanged(Graph*) { setState(DataSet()); }

void GoogleMapsView::graphDeleted(Graph*) {}

void GoogleMapsView::applySettings() {
  updateSharedProperties();
  applyDrawingOptions();
  if (style) style->settingsApplied();
  updatePoly(false, GoogleMapsGraphicsView::PolygonLoad::UserAction);
  const UnplacedNodes chosen = googleMapsViewConfigWidget->unplacedNodes();
  if (chosen != unplacedNodes) {
    unplacedNodes = chosen;
    googleMapsGraphicsView->layOutNodes();
  }
}

void GoogleMapsView::reportPositions(const QString& remark) {
  if (geolocalisationConfigWidget) geolocalisationConfigWidget->setPositionsText(remark);
  emit statusMessage(remark);
}

void GoogleMapsView::currentInteractorChanged(Interactor* interactor) {
  if (interactor && googleMapsGraphicsView) interactor->install(googleMapsGraphicsView->getGlMainWidget());
}

void GoogleMapsView::colourRegions() {
  if (!googleMapsGraphicsView) return;
  GoogleMapsViewConfigWidget* options = googleMapsViewConfigWidget;
  if (googleMapsGraphicsView->colourRegions(options->regionMeasure(), options->getRegionProperty()))
    options->regionsColoured = true;
}

void GoogleMapsView::mapToPolygon() {
  if (googleMapsGraphicsView) googleMapsGraphicsView->mapToPolygon();
}

void GoogleMapsView::centerView() {
  if (googleMapsGraphicsView) googleMapsGraphicsView->centerView();
}

void GoogleMapsView::fillContextMenu(QMenu* menu, const QPointF&) {
  if (menu && centerViewAction) menu->addAction(centerViewAction);
}

void GoogleMapsView::viewTypeChanged(QString viewTypeName) {
  QComboBox* combo = googleMapsGraphicsView->getViewTypeComboBox();
  disconnect(combo, SIGNAL(currentIndexChanged(QString)), this, SLOT(viewTypeChanged(QString)));
  for (int i = 0; i < 6; ++i)
    if (viewTypeName == QLatin1String(typeNames[i])) {
      viewType = i;
      break;
    }
  googleMapsGraphicsView->switchViewType();
  combo->removeItem(0);
  combo->insertItem(0, viewTypeName);
  combo->setCurrentIndex(0);
  connect(combo, SIGNAL(currentIndexChanged(QString)), this, SLOT(viewTypeChanged(QString)));
}

void GoogleMapsView::computeGeoLayout() {
  // While an address run is under way the panel stays usable; a second start is refused quietly
  // so that two runs never share the position table.
  if (!googleMapsGraphicsView || googleMapsGraphicsView->isGeocodingActive()) return;
  QPointer<GoogleMapsView> self(this);
  {
    // The new positions, the properties made for them and the position table are one undo step.
    ViewEditStep step(googleMapsGraphicsView);
    if (!placeNodes(true)) return;
  }
  if (!self || !googleMapsGraphicsView) return;
  googleMapsGraphicsView->centerView();
}

bool GoogleMapsView::placeNodes(bool drawNow) {
  if (geolocalisationConfigWidget->geolocateByAddress()) {
    // The run processes events: the view and its scene view may be closed before it returns.
    QPointer<GoogleMapsView> self(this);
    QPointer<GoogleMapsGraphicsView> scene(googleMapsGraphicsView);
    googleMapsGraphicsView->createLayoutWithAddresses(geolocalisationConfigWidget->getAddressGraphPropertyName(),
                                                      geolocalisationConfigWidget->createLatAndLngProperties());
    if (!self || !scene) return false;
  } else {
    const std::string latitude = geolocalisationConfigWidget->getLatitudeGraphPropertyName();
    const std::string longitude = geolocalisationConfigWidget->getLongitudeGraphPropertyName();
    if (latitude != longitude) googleMapsGraphicsView->createLayoutWithLatLngs(latitude, longitude);
  }
  // Geocoding may have made coordinate properties: the panel offers them.
  geolocalisationConfigWidget->setGraph(graph());
  // The table only says where the nodes belong; the drawing moves when the current view type
  // lays them out again.
  if (drawNow) googleMapsGraphicsView->layOutNodes();
  return true;
}

void GoogleMapsView::updatePoly() { updatePoly(false); }

void GoogleMapsView::updatePoly(bool evenIfUnchanged) {
  updatePoly(evenIfUnchanged, GoogleMapsGraphicsView::PolygonLoad::UserAction);
}

void GoogleMapsView::updatePoly(bool evenIfUnchanged, GoogleMapsGraphicsView::PolygonLoad load) {
  // polyOptionsChanged() also records the choice as applied, so it is asked in every case.
  if (!googleMapsViewConfigWidget->polyOptionsChanged() && !evenIfUnchanged) return;
  GoogleMapsViewConfigWidget* options = googleMapsViewConfigWidget;
  options->mapToPolygon->setEnabled(false);
  options->colourRegions->setEnabled(options->useGeoJsonFile->isChecked() || options->useWorldCountries->isChecked() ||
                                     options->usePolyFile->isChecked());
  const unsigned generation = googleMapsGraphicsView->getPolygonMapGeneration();
  if (options->useGeoJsonFile->isChecked()) {
    options->mapToPolygon->setEnabled(true);
    googleMapsGraphicsView->loadGeoJsonFile(options->getGeoJsonFile(), options->getGeoJsonNameProperty(), load);
  } else if (options->useWorldCountries->isChecked()) {
    options->mapToPolygon->setEnabled(true);
    googleMapsGraphicsView->loadWorldCountries();
  } else if (options->useDefaultShape->isChecked()) {
    googleMapsGraphicsView->loadDefaultMap();
  } else if (options->useCsvFile->isChecked()) {
    googleMapsGraphicsView->loadCsvFile(options->csvFile->text(), load);
  } else if (options->usePolyFile->isChecked()) {
    options->mapToPolygon->setEnabled(true);
    googleMapsGraphicsView->loadPolyFile(options->polyFile->text(), load);
  } else {
    googleMapsGraphicsView->loadDefaultMap();
  }
  if (googleMapsGraphicsView->getPolygonMapGeneration() != generation) {
    // A new map has its own colours: the regions are no longer coloured by their nodes.
    options->regionsColoured = false;
    options->polygonMapStatus->setText(googleMapsGraphicsView->getPolygonMapSummary());
  }
}

void GoogleMapsView::registerTriggers() {
  clearRedrawTriggers();
  if (!graph()) return;
  GlGraphComposite* composite = googleMapsGraphicsView->getGlGraphComposite();
  if (!composite) return;
  addRedrawTrigger(composite->getInputData()->getGraph());
  for (PropertyInterface* p : composite->getInputData()->getProperties()) addRedrawTrigger(p);
}

DataSet GoogleMapsView::state() const {
  DataSet saved;
  if (googleMapsViewConfigWidget) saved.set("configurationWidget", googleMapsViewConfigWidget->state());
  saved.set("viewType", viewType);
  saveStoredPolyInformations(saved);
  if (googleMapsGraphicsView)
    saved.set("cameras", googleMapsGraphicsView->getGlMainWidget()->getScene()->getXMLOnlyForCameras());
  if (style) style->save(saved);
  if (googleMapsGraphicsView) saved.set("antialiasing", googleMapsGraphicsView->getGlMainWidget()->isAntialiased());
  if (googleMapsGraphicsView) saved.set("edgeMode", edgeModeName(googleMapsGraphicsView->getEdgePaths().mode()).toStdString());
  return saved;
}

void GoogleMapsView::setState(const DataSet& saved) {
  if (!googleMapsGraphicsView) return;
  Graph* g = graph();
  geolocalisationConfigWidget->setGraph(g);
  googleMapsGraphicsView->setGraph(g);
  // A new graph comes with a new scene layer and no polygon map: load the chosen one again, so
  // that the Polygon type never shows an empty background just because the graph changed. A
  // failure of this reload was told when the file was chosen. Opening a saved state is an
  // action of the user's: what fails then is told once, here or with the saved choice below.
  DataSet options;
  const bool savedOptions = saved.get("configurationWidget", options);
  if (savedOptions) googleMapsGraphicsView->forgetPolygonFailures();
  updatePoly(g && !googleMapsGraphicsView->getPolygonEntity(), GoogleMapsGraphicsView::PolygonLoad::Automatic);

  // Placing the nodes of a graph being opened is no command of the user's: it is not undone.
  // The view type switch below draws them.
  if (g && !googleMapsGraphicsView->isGeocodingActive() && chooseGeolocation(*g, saved)) {
    QPointer<GoogleMapsView> alive(this);
    if (!placeNodes(false) || !alive || !googleMapsGraphicsView) return;
  }

  // The page and the scene get half a second, with every kind of event, to settle, once for each
  // graph: a state given again for the graph shown (a project's saved state after the graph was
  // set) finds them settled. The user may close the view meanwhile: then nothing more is done.
  QPointer<GoogleMapsView> self(this);
  if (g != settledGraph || !g) {
    settledGraph = g;
    QTimeLine settle(stateSettleMs);
    QEventLoop wait;
    connect(&settle, &QTimeLine::finished, &wait, &QEventLoop::quit);
    settle.start();
    wait.exec();
  }
  if (!self || !googleMapsGraphicsView) return;

  if (savedOptions) {
    googleMapsViewConfigWidget->setState(options);
    unplacedNodes = googleMapsViewConfigWidget->unplacedNodes();
    updatePoly(g && !googleMapsGraphicsView->getPolygonEntity(), GoogleMapsGraphicsView::PolygonLoad::Automatic);
    updateSharedProperties();
  }

  loadStoredPolyInformations(saved);
  // Coloured regions come back with their legend and values, measured on the nodes as they are.
  bool regionsColoured = false;
  if (savedOptions && options.get("regionsColoured", regionsColoured) && regionsColoured) colourRegions();

  int type = viewType;
  if (saved.get("viewType", type)) viewType = type;
  viewTypeChanged(viewTypeName(viewType));

  // A saved state shows what was saved; anything else opens framed on the placed nodes.
  std::string cameras;
  if (saved.get("cameras", cameras))
    googleMapsGraphicsView->getGlMainWidget()->getScene()->setWithXML(cameras, g);
  else if (g)
    googleMapsGraphicsView->centerView();

  // Asked for by whoever shows the view (a headless picture holds the view alone).
  bool controls = true;
  if (saved.get("controlsVisible", controls))
    if (QGraphicsProxyWidget* proxy = googleMapsGraphicsView->getViewTypeComboBox()->graphicsProxyWidget())
      proxy->setVisible(controls);

  chooseEdgeMode(saved);
  applyDrawingOptions();
  style->setState(saved);
  // A saved state without the key (saved before it existed) was drawn plain; a state of no saved
  // options (a new view's) leaves the drawing as it is.
  bool smooth = false;
  if (saved.get("antialiasing", smooth) || savedOptions) googleMapsGraphicsView->getGlMainWidget()->setAntialiasing(smooth);
  sceneConfigWidget->setGlMainWidget(googleMapsGraphicsView->getGlMainWidget());
  registerTriggers();
}

void GoogleMapsView::applyDrawingOptions() {
  if (!googleMapsGraphicsView || !googleMapsViewConfigWidget) return;
  applyEdgeMode();
  GlGraphComposite* composite = googleMapsGraphicsView->getGlMainWidget()->getScene()->getGlGraphComposite();
  if (!composite) return;
  GlGraphRenderingParameters p = composite->getRenderingParameters();
  p.setNodePixelsPerUnit(googleMapsViewConfigWidget->nodePixelsPerUnit());
  p.setEdgeWidth(googleMapsViewConfigWidget->edgeWidth());
  p.setEdgeOpacity(googleMapsViewConfigWidget->edgeOpacity());
  const GlGraphRenderingParameters& now = composite->getRenderingParameters();
  if (p.getNodePixelsPerUnit() == now.getNodePixelsPerUnit() && p.getEdgeWidth() == now.getEdgeWidth() &&
      p.getEdgeOpacity() == now.getEdgeOpacity())
    return;
  composite->setRenderingParameters(p);
  draw(nullptr);
}

bool GoogleMapsView::chooseGeolocation(const Graph& g, const DataSet& saved) {
  // Asked for by whoever opens the graph (the headless program's options).
  DataSet asked;
  if (saved.get("geolocation", asked)) {
    std::string latitude, longitude, address;
    if (asked.get("address", address) && !address.empty()) {
      geolocalisationConfigWidget->addressLocRB->setChecked(true);
      const int i = geolocalisationConfigWidget->addressPropCB->findText(QString::fromStdString(address));
      geolocalisationConfigWidget->addressPropCB->setCurrentIndex(i);
      return i >= 0;
    }
    if (asked.get("latitude", latitude) && asked.get("longitude", longitude)) {
      geolocalisationConfigWidget->setLatLngGeoLocMethod(latitude, longitude);
      return geolocalisationConfigWidget->latPropCB->currentIndex() >= 0 &&
             geolocalisationConfigWidget->lngPropCB->currentIndex() >= 0;
    }
  }
  // Exactly "latitude" and "longitude", as always; else the pair found by its usual names.
  if (g.existProperty("latitude") && g.existProperty("longitude")) {
    geolocalisationConfigWidget->setLatLngGeoLocMethod();
    return true;
  }
  const CoordinateProperties found = findCoordinateProperties(g);
  if (!found.found()) return false;
  geolocalisationConfigWidget->setLatLngGeoLocMethod(found.latitude, found.longitude);
  return true;
}

void GoogleMapsView::saveStoredPolyInformations(DataSet& saved) const {
  DataSet polygons;
  GlComposite* map = googleMapsGraphicsView ? googleMapsGraphicsView->getPolygonEntity() : nullptr;
  if (map) {
    for (const auto& [key, entity] : map->getGlEntities()) {
      auto* polygon = dynamic_cast<GlComplexPolygon*>(entity);
      if (!polygon) continue;
      DataSet colours;
      colours.set("color", polygon->getFillColor());
      colours.set("outlineColor", polygon->getOutlineColor());
      polygons.set(key, colours);
    }
  }
  saved.set("polygons", polygons);
}

void GoogleMapsView::loadStoredPolyInformations(const DataSet& saved) {
  DataSet polygons;
  if (!saved.get("polygons", polygons)) return;
  GlComposite* map = googleMapsGraphicsView ? googleMapsGraphicsView->getPolygonEntity() : nullptr;
  if (!map) return;
  for (const auto& [key, entity] : map->getGlEntities()) {
    auto* polygon = dynamic_cast<GlComplexPolygon*>(entity);
    DataSet colours;
    if (!polygon || !polygons.get(key, colours)) continue;
    Color c(0, 0, 0, 255);
    colours.get("color", c);
    polygon->setFillColor(c);
    colours.get("outlineColor", c);
    polygon->setOutlineColor(c);
  }
}

void GoogleMapsView::updateSharedProperties() {
  Graph* g = graph();
  if (!googleMapsGraphicsView || !g) return;
  GoogleMapsViewConfigWidget* options = googleMapsViewConfigWidget;
  // A graph whose shared property of a role has another type (a file may name a string
  // property "viewLayout") keeps drawing that role with a view-local property.
  if (useSharedLayoutProperty != options->useSharedLayout()) {
    useSharedLayoutProperty = options->useSharedLayout();
    LayoutProperty* shared = useSharedLayoutProperty ? g->getLocalProperty<LayoutProperty>("viewLayout") : nullptr;
    googleMapsGraphicsView->setGeoLayout(shared ? shared : new LayoutProperty(g, std::string(), true));
  }
  if (useSharedShapeProperty != options->useSharedShape()) {
    useSharedShapeProperty = options->useSharedShape();
    IntegerProperty* shared = useSharedShapeProperty ? g->getLocalProperty<IntegerProperty>("viewShape") : nullptr;
    googleMapsGraphicsView->setGeoShape(shared ? shared : new IntegerProperty(g));
  }
  if (useSharedSizeProperty != options->useSharedSize()) {
    useSharedSizeProperty = options->useSharedSize();
    SizeProperty* shared = useSharedSizeProperty ? g->getLocalProperty<SizeProperty>("viewSize") : nullptr;
    googleMapsGraphicsView->setGeoSizes(shared ? shared : new SizeProperty(g));
  }
  if (GlGraphComposite* composite = googleMapsGraphicsView->getGlGraphComposite())
    composite->getInputData()->getGlVertexArrayManager()->setHaveToComputeAll(true);
}

bool GoogleMapsView::drawingSettled() const {
  if (!googleMapsGraphicsView) return true;
  if (viewType <= Hybrid) return googleMapsGraphicsView->getGoogleMaps()->tilesLoaded();
  if (viewType == Polygon)
    if (GlComposite* map = googleMapsGraphicsView->getPolygonEntity())
      for (const auto& entry : map->getGlEntities())
        if (auto* polygon = dynamic_cast<GlComplexPolygon*>(entry.second); polygon && !polygon->isTessellated())
          return false;
  return true;
}

}  // namespace orv
