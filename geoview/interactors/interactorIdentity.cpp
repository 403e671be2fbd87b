/*
 * Reads the view's name here, so that interactorIdentity.h need not include GoogleMapsView.h.
 */
#include "geoview/interactors/interactorIdentity.h"

#include "geoview/view/GoogleMapsView.h"

bool isGeoViewName(const std::string& viewName) { return viewName == orv::GoogleMapsView::viewName; }

std::string geoViewInteractorsAuthor() { return "The Geo View team"; }
