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

  // Refills the three lists from the graph; radio buttons and check box keep their state.
  void setGraph(orv::Graph* graph);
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
};
