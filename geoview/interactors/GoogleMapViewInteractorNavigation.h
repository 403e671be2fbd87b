#pragma once
// The geographic view's navigation interactor ("InteractorNavigationGMV"): in the web map types
// the mouse and the wheel pan and zoom the web map; in Polygon and Globe, left drags and the
// arrow keys turn the camera about the scene origin and the wheel zooms (GoogleMapViewNavigator).
// In every type the node under the pointer is shown apart (GoogleMapViewHover).

#include <QPointer>

#include "geoview/interactors/GoogleMapViewInteractor.h"

namespace orv {
class PluginContext;
}

class GoogleMapViewInteractorNavigation : public GoogleMapViewInteractor {
  Q_OBJECT
 public:
  // The context is not used.
  explicit GoogleMapViewInteractorNavigation(const orv::PluginContext* context = nullptr);
  ~GoogleMapViewInteractorNavigation() override;

  // An empty widget (the interactor has no options), owned by the interactor; a new one is made
  // when whoever showed it has destroyed it.
  QWidget* configurationWidget() const override;
  unsigned int priority() const override { return 5; }
  // A GoogleMapViewNavigator, then a GoogleMapViewHover; a second call adds nothing.
  void construct() override;

  std::string name() const override { return "InteractorNavigationGMV"; }
  std::string author() const override;
  std::string date() const override { return "01/04/2009"; }
  std::string info() const override { return " GMV Navigation Interactor"; }
  std::string release() const override { return "1.0"; }
  std::string orvelRelease() const override { return "4.0"; }
  std::string group() const override { return "Navigation"; }

 private:
  mutable QPointer<QWidget> optionsWidget;
};
