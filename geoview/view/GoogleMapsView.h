#pragma once
// The geographic view: a graph drawn over an interactive web map, over a polygon map or on a
// textured globe, placed by latitude/longitude properties or by geocoding an address property.
//
// It owns four configuration panels and builds the scene view (GoogleMapsGraphicsView) in
// setupUi(); the host holds the scene view. Its state (view type, cameras, options, polygon
// colours) is saved in the host's project through state() and setState().

#include <memory>

#include "geoview/polygons/GoogleMapsViewConfigWidget.h"
#include "geoview/view/GoogleMapsGraphicsView.h"
#include "orvel/gui/View.h"

class QAction;
class QGraphicsRectItem;
class QMenu;
class GeolocalisationConfigWidget;

namespace orv {

class Legend;
class PluginContext;
class SceneConfigWidget;
class SceneLayersConfigWidget;
class ViewStyle;

// The six view types; values 0 to 3 show the web map.
enum MapViewType { RoadMap = 0, Satellite = 1, Terrain = 2, Hybrid = 3, Polygon = 4, Globe = 5 };

class GoogleMapsView : public View {
  Q_OBJECT
 public:
  static const std::string viewName;  // "Geo View (Google Maps)"

  explicit GoogleMapsView(PluginContext* context = nullptr);
  ~GoogleMapsView() override;

  std::string name() const override { return viewName; }
  std::string author() const override;
  std::string date() const override { return "06/2012"; }
  std::string info() const override { return "Google Maps View"; }
  std::string release() const override { return "2.0"; }
  std::string orvelRelease() const override { return "4.0"; }
  std::string group() const override { return "View"; }

  QGraphicsView* graphicsView() const override;
  QList<QWidget*> configurationWidgets() const override;
  DataSet state() const override;
  QGraphicsItem* centralItem() const override;
  // Always a null pixmap: the drawing lives in the graphics view.
  QPixmap snapshot(const QSize& size) override;
  void setState(const DataSet& data) override;
  void setupUi() override;
  // The web map types are settled once the page has every tile it shows; Polygon once the
  // polygon fills are tessellated; Globe at once.
  bool drawingSettled() const override;
  // The nodes' places from the position table, the edges' paths as the edge mode draws them, and
  // the polygon map's regions when the Polygon type shows them (GoogleMapsViewExport.cpp).
  std::unique_ptr<GeographicExportSource> geographicExportSource() const override;

  // Reloads the polygon map when the options panel reports changed polygon options, or in any
  // case with evenIfUnchanged.
  void updatePoly();
  void updatePoly(bool evenIfUnchanged);
  void updatePoly(bool evenIfUnchanged, GoogleMapsGraphicsView::PolygonLoad load);
  // Makes the graph and the drawn properties the host's redraw triggers.
  void registerTriggers();
  void saveStoredPolyInformations(DataSet& data) const;
  void loadStoredPolyInformations(const DataSet& data);
  MapViewType getViewType() const { return static_cast<MapViewType>(viewType); }
  // Where nodes without a position are drawn, as last applied from the options panel.
  UnplacedNodes getUnplacedNodes() const { return unplacedNodes; }
  // Tells the user, in the geolocation panel and the host's status bar, how many nodes have no
  // position (an empty text says nothing).
  void reportPositions(const QString& remark);
  // Tells the user something in the host's status bar.
  void say(const QString& text) { emit statusMessage(text); }
  GoogleMapsGraphicsView* getGoogleMapsGraphicsView() const { return googleMapsGraphicsView; }
  GeolocalisationConfigWidget* getGeolocalisationConfigWidget() const { return geolocalisationConfigWidget; }
  GoogleMapsViewConfigWidget* getGoogleMapsViewConfigWidget() const { return googleMapsViewConfigWidget; }
  // The legend drawn over the view (null before setupUi, or once the scene view is gone).
  Legend* getLegend() const;
  // The style of the view and its "Style" panel (null before setupUi).
  ViewStyle* getViewStyle() const { return style.get(); }

  // The display name of a view type; "RoadMap" for values outside 1 to 5.
  static QString viewTypeName(int type);

 public slots:
  void computeGeoLayout();
  void draw(PluginProgress* progress) override;
  void refresh(PluginProgress* progress) override;
  void graphChanged(Graph* graph) override;
  void graphDeleted(orv::Graph* graph) override;
  void applySettings() override;
  void updateSharedProperties();
  // Gives the graph's renderer the options panel's node drawing scale and edge style.
  void applyDrawingOptions();
  // The edge mode of a state: its "edgeMode" key, else "straight" for a state saved before the
  // key existed (one with "configurationWidget"), else the mode shown (a new view: great circle).
  // Shown in the options panel; applyEdgeMode() then draws with the panel's mode.
  void chooseEdgeMode(const orv::DataSet& saved);
  void applyEdgeMode();
  void currentInteractorChanged(orv::Interactor* interactor) override;
  void mapToPolygon();
  // "Colour regions" with the panel's measure and property; the choice is saved with the state.
  void colourRegions();
  void centerView() override;
  void viewTypeChanged(QString viewTypeName);

 protected slots:
  void fillContextMenu(QMenu* menu, const QPointF& position) override;

 private:
  QGraphicsRectItem* centralRectItem = nullptr;
  GoogleMapsGraphicsView* googleMapsGraphicsView = nullptr;
  GoogleMapsViewConfigWidget* googleMapsViewConfigWidget = nullptr;
  GeolocalisationConfigWidget* geolocalisationConfigWidget = nullptr;
  SceneConfigWidget* sceneConfigWidget = nullptr;
  SceneLayersConfigWidget* sceneLayersConfigWidget = nullptr;
  QAction* centerViewAction = nullptr;
  int viewType = RoadMap;
  bool useSharedLayoutProperty = true;
  bool useSharedSizeProperty = true;
  bool useSharedShapeProperty = true;
  UnplacedNodes unplacedNodes = UnplacedNotDrawn;
  const Graph* settledGraph = nullptr;  // the graph the page and the scene last settled with
  std::unique_ptr<ViewStyle> style;     // colours, sizes and labels by a property, the legend

  // Fills the position table by the geolocation panel's method and, with drawNow, moves the
  // drawing there; false when the view was closed meanwhile.
  bool placeNodes(bool drawNow);
  // Chooses in the geolocation panel how an opened graph is placed: as the state asks
  // ("geolocation": "latitude" and "longitude", or "address", property names), else by
  // properties named exactly "latitude" and "longitude", else by the pair found by its usual
  // names. False when nothing places the graph.
  bool chooseGeolocation(const Graph& g, const DataSet& saved);
};

}  // namespace orv
