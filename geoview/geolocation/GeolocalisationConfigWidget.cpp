/*
 * Fills the panel's property lists from a graph and hands the user's choices back as plain names.
 * setGraph reads the old choices, rebuilds the lists, preselects properties by their usual names
 * and, for the same graph, puts old choices back. The radio buttons decide which lists are
 * enabled, through one slot that both of them trigger. The getters read the widgets directly, so
 * no second copy of the choices has to be kept in step.
 */
#include "geoview/geolocation/GeolocalisationConfigWidget.h"

#include <algorithm>

#include "geoview/geolocation/coordinateProperties.h"
#include "orvel/core/Graph.h"

const char* const viewPropertiesName[14] = {
    "viewBorderColor", "viewBorderWidth", "viewColor", "viewLabel",  "viewLabelColor", "viewLabelPosition", "viewLayout",
    "viewMetaGraph",   "viewRotation",    "viewSelection", "viewShape", "viewSize",     "viewTexture",       "viewMetric"};

// Filled during start-up from the array above, so initialisers of globals in other files must not
// rely on it.
const std::vector<std::string> graphViewProperties(std::begin(viewPropertiesName), std::end(viewPropertiesName));

// A null graph gives an empty list. The type name has to match exactly, as "string" does for the
// address list.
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
  // Changing the method toggles both buttons and runs the slot twice; that is harmless, as it only
  // reads the current state.
  connect(addressLocRB, SIGNAL(toggled(bool)), this, SLOT(enableDisableComboBoxes()));
  connect(latLngRB, SIGNAL(toggled(bool)), this, SLOT(enableDisableComboBoxes()));
}

void GeolocalisationConfigWidget::setGraph(orv::Graph* graph) {
  // The same graph again (properties were added): the choices made stay where they still can.
  const bool sameGraph = graph && graph == shownGraph;
  // The texts have to be taken before clear() empties the lists.
  const QString address = addressPropCB->currentText(), latitude = latPropCB->currentText(),
                longitude = lngPropCB->currentText();
  shownGraph = graph;
  addressPropCB->clear();
  for (const std::string& name : getGraphPropertiesListAccordingToType(graph, "string"))
    addressPropCB->addItem(QString::fromStdString(name));
  latPropCB->clear();
  lngPropCB->clear();
  if (!sameGraph) positionsLabel->clear();
  if (!graph) return;
  // The first item added to an empty combo box becomes current, which is the fallback when no
  // usual name is found.
  for (const std::string& name : orv::nodeCoordinateCandidates(*graph)) {
    latPropCB->addItem(QString::fromStdString(name));
    lngPropCB->addItem(QString::fromStdString(name));
  }
  const std::string usualAddress = orv::findAddressProperty(*graph);
  if (!usualAddress.empty()) addressPropCB->setCurrentIndex(addressPropCB->findText(QString::fromStdString(usualAddress)));
  const orv::CoordinateProperties found = orv::findCoordinateProperties(*graph);
  if (found.found()) {
    latPropCB->setCurrentIndex(latPropCB->findText(QString::fromStdString(found.latitude)));
    lngPropCB->setCurrentIndex(lngPropCB->findText(QString::fromStdString(found.longitude)));
  }
  if (!sameGraph) return;
  auto keep = [](QComboBox* list, const QString& text) {
    // findText gives -1 for a property that is gone; the preselection made above then stands.
    const int i = list->findText(text);
    if (i >= 0) list->setCurrentIndex(i);
  };
  keep(addressPropCB, address);
  // Positions just stored in new "latitude" and "longitude" properties are the pair to offer.
  if (!found.found()) {
    keep(latPropCB, latitude);
    keep(lngPropCB, longitude);
  }
}

void GeolocalisationConfigWidget::setLatLngGeoLocMethod() { setLatLngGeoLocMethod("latitude", "longitude"); }

void GeolocalisationConfigWidget::setLatLngGeoLocMethod(const std::string& latitude, const std::string& longitude) {
  // Checking this button unchecks the address button beside it, and the toggled signals enable the
  // coordinate lists.
  latLngRB->setChecked(true);
  // A name not in the list gives index -1, which leaves no current item, and the getter then
  // returns an empty string.
  latPropCB->setCurrentIndex(latPropCB->findText(QString::fromStdString(latitude)));
  lngPropCB->setCurrentIndex(lngPropCB->findText(QString::fromStdString(longitude)));
}

void GeolocalisationConfigWidget::setPositionsText(const QString& text) { positionsLabel->setText(text); }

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

// Only the address button is consulted; the coordinate lists always get the opposite state, so the
// two groups are never enabled together.
void GeolocalisationConfigWidget::enableDisableComboBoxes() {
  const bool byAddress = addressLocRB->isChecked();
  addressPropCB->setEnabled(byAddress);
  latPropCB->setEnabled(!byAddress);
  lngPropCB->setEnabled(!byAddress);
}
