#include "geoview/interactors/GoogleMapsInteractorGetInformation.h"

#include <QIcon>
#include <QLabel>

#include "geoview/interactors/GoogleMapViewNavigator.h"
#include "geoview/interactors/GoogleMapsShowElementInfo.h"
#include "geoview/interactors/interactorIdentity.h"

GoogleMapsInteractorGetInformation::GoogleMapsInteractorGetInformation(const orv::PluginContext*)
    : orv::InteractorComposite(QIcon(QStringLiteral(":/orvel/gui/icons/i_select.png")),
                               QStringLiteral("Get information on nodes/edges")) {}

GoogleMapsInteractorGetInformation::~GoogleMapsInteractorGetInformation() { delete help; }

bool GoogleMapsInteractorGetInformation::isCompatible(const std::string& viewName) const { return isGeoViewName(viewName); }

std::string GoogleMapsInteractorGetInformation::author() const { return geoViewInteractorsAuthor(); }

QWidget* GoogleMapsInteractorGetInformation::configurationWidget() const {
  if (!help) {
    help = new QLabel();
    help->setTextFormat(Qt::RichText);
    help->setText(QStringLiteral("<h3>Get information interactor</h3>"
                                 "<b>Mouse left</b> click on an element to display its properties"));
  }
  return help;
}

void GoogleMapsInteractorGetInformation::construct() {
  if (!components().isEmpty()) return;
  // Filters installed later are asked first: the information component sees each event before
  // the navigator, so a click that opens the panel does not also start a drag.
  push_back(new GoogleMapViewNavigator);
  push_back(new orv::GoogleMapsShowElementInfo);
}
