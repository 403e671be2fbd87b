#pragma once
// The widget the geographic view shows: a graphics view with an OpenGL viewport whose scene
// stacks, bottom to top, the web map page, the OpenGL drawing of the graph, the view-type combo
// box, and when needed the progress overlay and the address dialog.
//
// It owns the host's GL main widget, the table of the nodes' positions (nodeLatLng) and any
// view-local properties in use. On every repaint in a web map type it fits the "Main" camera to
// the part of the Mercator plane that the page shows, so the drawing lies over the map.
// Construction returns only once the map page has created its map (once the page has loaded, at
// the latest about 1500 ms).
//
// It takes the graphics scene it is given and deletes it, with the page widget, the overlays and
// the combo box it holds, when it is destroyed.

#include <QGraphicsView>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "geoview/projection/NodeLatLngTable.h"
#include "orvel/core/Elements.h"
#include "orvel/ogl/Camera.h"

class QComboBox;
class QGLWidget;
class QGraphicsProxyWidget;
class AddressSelectionDialog;
class ProgressWidgetGraphicsProxy;

namespace orv {

class EdgePaths;
class Graph;
struct DrawnPositions;
class GeographicEdits;
class GlComposite;
class GlGraphComposite;
class GlMainWidget;
class GlMainWidgetGraphicsItem;
class GlSimpleEntity;
class GoogleMaps;
class GoogleMapsView;
class IntegerProperty;
class LayoutProperty;
class Observable;
class PropertyInterface;
class SizeProperty;

class GoogleMapsGraphicsView : public QGraphicsView {
 public:
  class AddressRunGuard;

  GoogleMapsGraphicsView(GoogleMapsView* view, QGraphicsScene* scene, QWidget* parent = nullptr);
  ~GoogleMapsGraphicsView() override;

  // Shows the graph: rebuilds the "Main" layer with the globe and the graph composite and
  // points the geographic properties at the graph's shared ones. The same graph again: nothing.
  void setGraph(Graph* g);
  // Drops the GL layers and the view-local properties in use; never the graph's own properties.
  void cleanup();
  // Fits the web map to the positioned nodes, or, with the web map hidden, the GL scene.
  void centerView();
  // Each copies the values of the property in use into p, then draws with p.
  void setGeoLayout(LayoutProperty* p);
  void setGeoSizes(SizeProperty* p);
  void setGeoShape(IntegerProperty* p);

  Graph* getGraph() const { return graph; }
  GoogleMapsView* getView() const { return view; }
  GlGraphComposite* getGlGraphComposite() const;
  GlMainWidget* getGlMainWidget() const { return glMainWidget; }
  GoogleMaps* getGoogleMaps() const { return googleMaps; }
  QComboBox* getViewTypeComboBox() const { return viewTypeComboBox; }
  GlComposite* getPolygonEntity() const { return polygonEntity; }
  GlSimpleEntity* getPlanisphereEntity() const { return planisphereEntity; }
  const NodeLatLngTable& getNodeLatLng() const { return nodeLatLng; }
  // A node the user moved or added on the map: its place goes into the position table and into
  // the coordinate properties the positions came from (the two chosen double properties, or
  // those a geocoding run created); a node added while the graph has no coordinate properties
  // makes "latitude" and "longitude" (added: the node had no position before).
  void placeNode(node n, const std::pair<double, double>& latLng, bool added);
  // Whether the scene view is writing the layout itself (a layout by the view type, Map to
  // polygon), which is no move of the user's.
  bool isLayingOut() const { return layingOut > 0; }
  // Replaces the table of node positions (undo brings back an earlier one) and shows exactly the
  // nodes it places; the drawing is not moved: that is the layout's business.
  void setNodeLatLng(const NodeLatLngTable& table);
  LayoutProperty* getGeoLayout() const { return geoLayout; }
  SizeProperty* getGeoSizes() const { return geoSizes; }
  IntegerProperty* getGeoShape() const { return geoShape; }
  // How the edges are drawn (the mode is the view's; see EdgePaths).
  EdgePaths& getEdgePaths() const { return *edgePaths; }
  bool isGeocodingActive() const { return geocodingActive; }
  ProgressWidgetGraphicsProxy* getProgressProxy() const { return progressProxy; }
  AddressSelectionDialog* getAddressDialog() const { return addressDialog; }
  QGraphicsProxyWidget* getAddressDialogProxy() const { return addressDialogProxy; }

  // Geolocation: fill nodeLatLng from an address property (geocoding each node), or from two
  // double properties.
  void createLayoutWithAddresses(const std::string& addressPropertyName, bool createLatAndLngProperties);
  void createLayoutWithLatLngs(const std::string& latitudePropertyName, const std::string& longitudePropertyName);

  // Brings the scene in line with the owning view's current view type.
  void switchViewType();
  // Puts the nodes where the current view type draws them from the position table (and, for
  // nodes without a position, where the owning view's choice puts them), and tells the view how
  // many have none. Cameras stay as they are.
  void layOutNodes();

  // Polygon maps: the built-in world map, a tab-separated file or a .poly file. A file that
  // does not exist, cannot be read or holds no polygon ring is refused with a message, and the
  // current map stays. A user's action reports every failure; an automatic reload (after a new
  // graph) reports a failure only for a file whose failure was not reported yet.
  enum class PolygonLoad { UserAction, Automatic };
  void loadDefaultMap();
  void loadCsvFile(const QString& fileName, PolygonLoad load = PolygonLoad::UserAction);
  void loadPolyFile(const QString& fileName, PolygonLoad load = PolygonLoad::UserAction);
  // Makes the next automatic reload tell its failure again (a project being opened).
  void forgetPolygonFailures() { reportedPolygonFailure.clear(); }
  // Counts the polygon maps loaded, so that saved colours can tell their map from a later one.
  unsigned getPolygonMapGeneration() const { return polygonMapGeneration; }
  // Moves each node onto the polygon containing it and gives the polygon the node's colours.
  void mapToPolygon();
  // GeoJSON polygon maps: a file, its regions named by the feature property given (empty: the
  // reader's default naming), or the built-in named world. Refused files as above.
  void loadGeoJsonFile(const QString& fileName, const std::string& nameProperty, PolygonLoad load = PolygonLoad::UserAction);
  void loadWorldCountries();
  // What the current GeoJSON map holds ("241 regions; 2 features of other geometries skipped");
  // empty for other sources.
  QString getPolygonMapSummary() const { return polygonMapSummary; }
  // "Colour regions": fills each region of the map by the nodes inside it (regionColouring.h)
  // and shows the scale in the legend. Only polygon colours change. False, with a message, when
  // the property cannot be measured; false without one when there is no map or graph.
  bool colourRegions(int measure, const std::string& property);  // measure: a RegionMeasure
  // The value "Colour regions" gave the region of that key (NaN without nodes), and its title;
  // false when the current map was not coloured.
  bool regionValue(const std::string& key, double& value, QString& title) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  GoogleMapsView* view;
  QGLWidget* glWidget = nullptr;
  Graph* graph = nullptr;
  GoogleMaps* googleMaps = nullptr;
  NodeLatLngTable nodeLatLng;
  Camera globeCameraBackup;
  LayoutProperty* geoLayout = nullptr;
  SizeProperty* geoSizes = nullptr;
  IntegerProperty* geoShape = nullptr;
  LayoutProperty* geoLayoutBackup = nullptr;
  bool geocodingActive = false;
  bool geocodingStopRequested = false;
  GlMainWidget* glMainWidget = nullptr;
  GlMainWidgetGraphicsItem* glWidgetItem = nullptr;
  QComboBox* viewTypeComboBox = nullptr;
  GlComposite* polygonEntity = nullptr;
  GlSimpleEntity* planisphereEntity = nullptr;
  AddressSelectionDialog* addressDialog = nullptr;
  QGraphicsProxyWidget* addressDialogProxy = nullptr;
  ProgressWidgetGraphicsProxy* progressProxy = nullptr;
  bool firstGlobeSwitch = true;
  unsigned polygonMapGeneration = 0;
  int layingOut = 0;
  // The double properties the positions of the table came from; empty for positions of the
  // table only (geocoded without storing them).
  std::string latitudeProperty, longitudeProperty;
  std::unique_ptr<GeographicEdits> geographicEdits;
  std::unique_ptr<EdgePaths> edgePaths;
  // Held while the scene view writes the layout itself.
  struct LayingOut {
    explicit LayingOut(GoogleMapsGraphicsView* v) : view(v) { ++view->layingOut; }
    ~LayingOut() { --view->layingOut; }
    LayingOut(const LayingOut&) = delete;
    LayingOut& operator=(const LayingOut&) = delete;
    GoogleMapsGraphicsView* view;
  };
  QString reportedPolygonFailure;  // the source and path of the last failure told to the user
  QString polygonMapSummary;
  // The values of the last "Colour regions" on the map of that generation.
  std::map<std::string, double> regionValues;
  QString regionValuesTitle;
  unsigned regionValuesGeneration = 0;

  void loadPolygonMap(int source, const QString& path, PolygonLoad load, const std::string& nameProperty = std::string());
  // Where the nodes are drawn from the position table and the owning view's choice for nodes
  // without a position: hides the nodes drawn nowhere and tells the view how many there are.
  DrawnPositions showDrawnPositions();
  // Forgets everything kept for the graph shown until now.
  void forgetGraphState();

  // Fits the "Main" camera, in one step, to the part of the Mercator plane the page shows.
  void fitCameraToWebMap();
  // Gives the edge paths the view type, the camera's zoom level and, over the web map, the
  // copies of the world it shows.
  void followEdgePaths();
  // The graph's shared property of a role; null when the graph has a property of that name of
  // another type.
  template <typename P>
  P* sharedProperty(const char* name) const;
  // Whether the graph owns p (p is registered in it under its name); view-local ones are ours.
  bool ownedByGraph(const PropertyInterface* p) const;
  // Puts p in use for a role, copying the values of the property in use into it first.
  template <typename P>
  void replaceGeoProperty(P*& current, P* p, const char* role);
  // Follows the graph and the properties in use, so that their destruction leaves nothing
  // dangling here.
  void watchGraph();
  void graphDestroyed();
  void propertyDestroyed(const Observable* property);

  class GraphWatch;
  std::unique_ptr<GraphWatch> graphWatch;
  struct RunLifeline;
  std::shared_ptr<RunLifeline> runLifeline;
};

// Held by an address run (createLayoutWithAddresses) from its start to its end: it sets
// geocodingActive and clears it again when the run returns.
//
// The run processes events, so the scene view may be destroyed while it is under way. The
// destructor then asks the run to stop and leaves the graphics scene, which holds the map page
// widget, the overlays and the address dialog that the run is using, to the guard; the guard
// deletes it when the run returns. After every event processing the run asks sceneAlive(); once
// it is false the run must return at once, touching no member of the scene view.
class GoogleMapsGraphicsView::AddressRunGuard {
 public:
  explicit AddressRunGuard(GoogleMapsGraphicsView* view);
  ~AddressRunGuard();
  AddressRunGuard(const AddressRunGuard&) = delete;
  AddressRunGuard& operator=(const AddressRunGuard&) = delete;

  bool sceneAlive() const;
  // geocodingStopRequested while the scene view lives; true once it is gone.
  bool stopRequested() const;

 private:
  GoogleMapsGraphicsView* view;
  std::shared_ptr<RunLifeline> lifeline;
};

}  // namespace orv
