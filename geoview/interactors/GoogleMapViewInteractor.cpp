/*
 * Passes icon and text to the GL composite base; compatibility rests on isGeoViewName, which the
 * get-information interactor also uses.
 */
#include "geoview/interactors/GoogleMapViewInteractor.h"

#include <QIcon>

#include "geoview/interactors/interactorIdentity.h"

GoogleMapViewInteractor::GoogleMapViewInteractor(const QString& iconPath, const QString& text)
    : orv::GLInteractorComposite(QIcon(iconPath), text) {}

bool GoogleMapViewInteractor::isCompatible(const std::string& viewName) const { return isGeoViewName(viewName); }
