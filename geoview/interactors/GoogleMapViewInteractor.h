#pragma once
// The base of the geographic view's own GL interactors: compatible with that view only.
//
// Built from an icon resource path and a text, which become the interactor's tool bar action.
// Subclasses give the configuration widget, the components (construct) and the metadata.

#include <QString>

#include "orvel/gui/GLInteractorComposite.h"

class GoogleMapViewInteractor : public orv::GLInteractorComposite {
  Q_OBJECT
 public:
  GoogleMapViewInteractor(const QString& iconPath, const QString& text);

  // True exactly for "Geo View (Google Maps)".
  bool isCompatible(const std::string& viewName) const override;
  unsigned int priority() const override { return 0; }
};
