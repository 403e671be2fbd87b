#include "geoview/geolocation/GeolocalisationConfigWidget.h"

#include <algorithm>

#include "orvel/core/Graph.h"

const char* const viewPropertiesName[14] = {
    "viewBorderColor", "viewBorderWidth", "viewColor", "viewLabel",  "viewLabelColor", "viewLabelPosition", "viewLayout",
    "viewMetaGraph",   "viewRotation",    "viewSelection", "viewShape", "viewSize",     "viewTexture",       "viewMetric"};

const std::vector<std::string> graphViewProperties(std::begin(viewPropertiesName), std::end(viewPropertiesName));

std::vector<std::string> getGraphPropertiesListAccordingToType(orv::Graph* graph, std::string typeName) {
  std::vector<std::string> names;
  if (!graph) return names;
  for (const std::string& name : graph->propertyNames()) {
    if (std::find(graphViewProperties.begin(), graphViewProperties.end(), name) != graphViewProperties.end()) continue;
    const orv::PropertyInterface* p = graph->getProperty(name);
    if (p && p->getTypename() == typeName) names.push_back(name);
  }
  return names;
}

GeolocalisationConfigWidget::GeolocalisationConfigWidget(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  connect(addressLocRB, SIGNAL(toggled(bool)), this, SLOT(enableDisableComboBoxes()));
  connect(latLngRB, SIGNAL(toggled(bool)), this, SLOT(enableDisableComboBoxes()));
}

void GeolocalisationConfigWidget::setGraph(orv::Graph* graph) {
  addressPropCB->clear();
  for (const std::string& name : getGraphPropertiesListAccordingToType(graph, "string"))
    addressPropCB->addItem(QString::fromStdString(name));
  latPropCB->clear();
  lngPropCB->clear();
  for (const std::string& name : getGraphPropertiesListAccordingToType(graph, "double")) {
    latPropCB->addItem(QString::fromStdString(name));
    lngPropCB->addItem(QString::fromStdString(name));
  }
}

void GeolocalisationConfigWidget::setLatLngGeoLocMethod() {
  latLngRB->setChecked(true);
  latPropCB->setCurrentIndex(latPropCB->findText(QStringLiteral("latitude")));
  lngPropCB->setCurrentIndex(lngPropCB->findText(QStringLiteral("longitude")));
}

bool GeolocalisationConfigWidget::geolocateByAddress() const { return addressLocRB->isChecked(); }

std::string GeolocalisationConfigWidget::getAddressGraphPropertyName() const {
  return addressPropCB->currentText().toStdString();
}

std::string GeolocalisationConfigWidget::getLatitudeGraphPropertyName() const {
  return latPropCB->currentText().toStdString();
}

std::string GeolocalisationConfigWidget::getLongitudeGraphPropertyName() const {
  return lngPropCB->currentText().toStdString();
}

bool GeolocalisationConfigWidget::createLatAndLngProperties() const { return createLatLngPropsCB->isChecked(); }

void GeolocalisationConfigWidget::enableDisableComboBoxes() {
  const bool byAddress = addressLocRB->isChecked();
  addressPropCB->setEnabled(byAddress);
  latPropCB->setEnabled(!byAddress);
  lngPropCB->setEnabled(!byAddress);
}
