#pragma once
// The geographic view's get-information interactor ("GoogleMapsInteractorGetInformation"): a
// left click on a node, an edge or a polygon shows its values next to the pointer
// (GoogleMapsShowElementInfo); the view navigates as with the navigation interactor.

#include <QPointer>

#include "orvel/gui/InteractorComposite.h"

class QLabel;

namespace orv {
class PluginContext;
}

class GoogleMapsInteractorGetInformation : public orv::InteractorComposite {
  Q_OBJECT
 public:
  // The context is not used.
  explicit GoogleMapsInteractorGetInformation(const orv::PluginContext* context = nullptr);
  ~GoogleMapsInteractorGetInformation() override;

  // True exactly for "Geo View (Google Maps)".
  bool isCompatible(const std::string& viewName) const override;
  // The help text, a label owned by the interactor; a new one is made when whoever showed it
  // has destroyed it.
  QWidget* configurationWidget() const override;
  unsigned int priority() const override { return 4; }
  // The navigator first, then the information component, which therefore sees every event
  // first; a second call adds nothing.
  void construct() override;

  std::string name() const override { return "GoogleMapsInteractorGetInformation"; }
  std::string author() const override;
  std::string date() const override { return "06/2012"; }
  std::string info() const override { return "Google Map Get Information Interactor"; }
  std::string release() const override { return "1.0"; }
  std::string orvelRelease() const override { return "4.0"; }
  std::string group() const override { return "Information"; }

 private:
  mutable QPointer<QLabel> help;
};
