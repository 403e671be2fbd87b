#pragma once
// The geolocation method panel: by address (a string property) or by latitude and longitude
// (two double properties), the choice of storing geocoded positions, and "Generate Layout".
// It computes nothing itself; the view connects the button and reads the choices.

#include <QWidget>
#include <string>
#include <vector>

#include "geoview/geolocation/Ui_GeolocalisationConfigWidgetData.h"

namespace orv {
class Graph;
}

// The host's rendering properties, never offered in the panel's lists.
extern const char* const viewPropertiesName[14];
extern const std::vector<std::string> graphViewProperties;

// The names of the graph's properties whose type name is typeName, in the graph's order,
// leaving out the rendering properties.
std::vector<std::string> getGraphPropertiesListAccordingToType(orv::Graph* graph, std::string typeName);

class GeolocalisationConfigWidget : public QWidget, public Ui::GeolocalisationConfigWidgetData {
  Q_OBJECT
 public:
  explicit GeolocalisationConfigWidget(QWidget* parent = nullptr);

  // Refills the three lists from the graph and preselects in them the properties found by
  // their usual names (coordinateProperties.h), else their first items; radio buttons and check
  // box keep their state. The coordinate lists leave out properties with edge values only. For
  // the graph shown already (its properties changed), the address chosen stays chosen, and so
  // do the coordinates unless a pair by usual names is there to take their place.
  void setGraph(orv::Graph* graph);
  // Selects the latitude/longitude method with the two properties named.
  void setLatLngGeoLocMethod(const std::string& latitude, const std::string& longitude);
  // Says how many nodes have no position (empty text: says nothing).
  void setPositionsText(const QString& text);
  // Selects the latitude/longitude method and the properties named exactly "latitude" and
  // "longitude" (no current item where there is none).
  void setLatLngGeoLocMethod();
  bool geolocateByAddress() const;
  std::string getAddressGraphPropertyName() const;
  std::string getLatitudeGraphPropertyName() const;
  std::string getLongitudeGraphPropertyName() const;
  bool createLatAndLngProperties() const;

 public slots:
  void enableDisableComboBoxes();

 private:
  orv::Graph* shownGraph = nullptr;  // compared only, never used
};
