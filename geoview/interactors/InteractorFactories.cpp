// The factories of the view's seven interactors, registered when the library is loaded. They
// are defined in one file so that the registry lists them in this order, right after the view.

#include "geoview/interactors/GoogleMapViewInteractorNavigation.h"
#include "geoview/interactors/GoogleMapsInteractorGetInformation.h"
#include "geoview/interactors/InteractorsGMV.h"
#include "orvel/core/FactoryInterface.h"
#include "orvel/core/PluginLister.h"

#define GEOVIEW_INTERACTOR_FACTORY(Class)                                                            \
  class Class##Factory : public orv::FactoryInterface {                                              \
   public:                                                                                           \
    Class##Factory() { orv::PluginLister::registerPlugin(this); }                                     \
    orv::Plugin* createPluginObject(orv::PluginContext* context) override { return new Class(context); } \
  };                                                                                                 \
  static Class##Factory Class##FactoryInitializer

GEOVIEW_INTERACTOR_FACTORY(GoogleMapViewInteractorNavigation);
GEOVIEW_INTERACTOR_FACTORY(InteractorSelectionGMV);
GEOVIEW_INTERACTOR_FACTORY(InteractorBendsEditorGMV);
GEOVIEW_INTERACTOR_FACTORY(InteractorAddEdgeGMV);
GEOVIEW_INTERACTOR_FACTORY(InteractorAddNodeGMV);
GEOVIEW_INTERACTOR_FACTORY(InteractorSelectionModifierGMV);
GEOVIEW_INTERACTOR_FACTORY(GoogleMapsInteractorGetInformation);
