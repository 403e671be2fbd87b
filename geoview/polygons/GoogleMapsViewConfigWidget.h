#pragma once
// The view options panel: which geographic properties are shared with the graph, where the
// Polygon view type takes its map from, "Map to polygon" and "Colour regions". It only holds and
// reports the choices; the view reads them when settings are applied and saves them through
// state().

#include <QWidget>
#include <string>

#include "geoview/polygons/Ui_GoogleMapsViewConfigWidgetData.h"
#include "orvel/core/DataSet.h"

enum PolyFileType { DefaultShape = 0, CsvFile = 1, PolyFile = 2, GeoJsonFile = 3, WorldCountries = 4 };
// What "Colour regions" shows per region: how many nodes it holds, or the sum or the average of a
// numeric node property over them.
enum RegionMeasure { RegionNodeCount = 0, RegionSum = 1, RegionAverage = 2 };
// Where a node without a position is drawn: nowhere (with its edges), at the centre of its
// placed neighbours, or at latitude 0, longitude 0.
enum UnplacedNodes { UnplacedNotDrawn = 0, UnplacedAtNeighbours = 1, UnplacedAtZero = 2 };
// How node sizes are drawn: in pixels whatever the zoom, or in map units (growing as the map
// zooms in).
enum NodeSizeMode { NodeSizeOnScreen = 0, NodeSizeOnTheMap = 1 };

class GoogleMapsViewConfigWidget : public QWidget, public Ui::GoogleMapsViewConfigWidgetData {
  Q_OBJECT
 public:
  explicit GoogleMapsViewConfigWidget(QWidget* parent = nullptr);

  // The chosen source; also enables "Map to polygon" and "Colour regions" exactly for the named
  // sources (.poly, GeoJSON, world countries).
  PolyFileType polyFileType();
  QString getGeoJsonFile() const;
  // The feature property naming the regions of a GeoJSON file; empty for the default naming.
  std::string getGeoJsonNameProperty() const;
  RegionMeasure regionMeasure() const;
  // The node property summed or averaged (trimmed); empty for the node count.
  std::string getRegionProperty() const;
  // Whether the named sources' buttons apply to a source.
  static bool isNamedSource(PolyFileType type) { return type == PolyFile || type == GeoJsonFile || type == WorldCountries; }
  QString getCsvFile() const;
  QString getPolyFile() const;
  bool useSharedLayout() const;
  bool useSharedSize() const;
  bool useSharedShape() const;
  UnplacedNodes unplacedNodes() const;
  NodeSizeMode nodeSizeMode() const;
  // The pixels of a node of size 1 drawn on screen (the slider, 1 to 40, 8 at first).
  int nodePixels() const;
  // The drawing scale for the renderer: nodePixels() on screen, 0 (map units) on the map.
  float nodePixelsPerUnit() const;
  // Edge lines: width in pixels (0.5 to 16), opacity from 0 to 1.
  float edgeWidth() const;
  float edgeOpacity() const;
  // Whether the source (or its file) differs from the last applied one; records the new one.
  bool polyOptionsChanged();

  // Keys, in order: "polyFileType" (int), "csvFileName", "polyFileName" (string),
  // "useSharedLayout", "useSharedSize", "useSharedShape" (bool), "unplacedNodes" (int, an
  // UnplacedNodes), "nodeSizeMode" (int, a NodeSizeMode), "nodePixels" (int), "edgeWidth"
  // (double, pixels), "edgeOpacity" (int, percent), "geoJsonFileName", "geoJsonNameProperty"
  // (string), "regionMeasure" (int, a RegionMeasure), "regionProperty" (string),
  // "regionsColoured" (bool, whether the regions show "Colour regions"). setState handles
  // only the keys present and leaves the last applied source alone; a state without
  // "unplacedNodes" (saved before it existed) means "not drawn", one without "nodeSizeMode"
  // means "on the map", as such states were drawn, and edges missing from it are 1 pixel wide
  // and opaque. A new panel starts "on screen", with edges 1 pixel wide at 40 % opacity; without
  // the region keys, regions are counted and not coloured.
  orv::DataSet state() const;
  void setState(const orv::DataSet& saved);

  // The address offered in the .poly help box.
  static QString polyFileDownloadSite();

 signals:
  void mapToPolygonSignal();
  void colourRegionsSignal();

 public slots:
  void openCsvFileBrowser();
  void openPolyFileBrowser();
  void openCsvHelp();
  void openPolyHelp();
  void mapToPolygonSlot();
  void openGeoJsonFileBrowser();
  void colourRegionsSlot();

 private:
  // The source evaluation without its side effect on the button, for the const state().
  PolyFileType checkedSource() const;

  void enableNamedSourceActions(PolyFileType type);

 public:
  // Set by the view when the regions show "Colour regions" (and saved with the state).
  bool regionsColoured = false;

 private:
  int lastPolyFileType = -1;
  std::string lastFileName;
};
