/*
 * Builds navigation from two event filters on the same widget, one moving the view and one
 * highlighting nodes, and makes the empty options widget on first request.
 */
#include "geoview/interactors/GoogleMapViewInteractorNavigation.h"

#include <QWidget>

#include "geoview/interactors/GoogleMapViewHover.h"
#include "geoview/interactors/GoogleMapViewNavigator.h"
#include "geoview/interactors/interactorIdentity.h"

GoogleMapViewInteractorNavigation::GoogleMapViewInteractorNavigation(const orv::PluginContext*)
    : GoogleMapViewInteractor(QStringLiteral(":/orvel/gui/icons/i_navigation.png"), QStringLiteral("Navigate in view")) {}

// The QPointer is null if the widget was already destroyed elsewhere, so it is not deleted twice.
GoogleMapViewInteractorNavigation::~GoogleMapViewInteractorNavigation() { delete optionsWidget; }

std::string GoogleMapViewInteractorNavigation::author() const { return geoViewInteractorsAuthor(); }

QWidget* GoogleMapViewInteractorNavigation::configurationWidget() const {
  if (!optionsWidget) optionsWidget = new QWidget();
  return optionsWidget;
}

void GoogleMapViewInteractorNavigation::construct() {
  // A second navigator would send each wheel turn to the web map again.
  if (!components().isEmpty()) return;
  push_back(new GoogleMapViewNavigator);
  // Asked before the navigator (filters installed later are asked first); it consumes nothing.
  push_back(new GoogleMapViewHover);
}
