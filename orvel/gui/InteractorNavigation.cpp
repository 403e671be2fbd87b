/*
 * Sets up an interactor whose single event handler is a MouseNKeysNavigator, with its icon and
 * help text. A file-level factory object registers with PluginLister as it is constructed, and
 * afterwards builds one interactor for each creation request.
 */
#include "orvel/gui/InteractorNavigation.h"

#include "orvel/core/FactoryInterface.h"
#include "orvel/core/PluginLister.h"
#include "orvel/gui/MouseNKeysNavigator.h"

namespace orv {

InteractorNavigation::InteractorNavigation(const PluginContext*)
    : GLInteractorComposite(QIcon(":/orvel/gui/icons/i_navigation.png"), QObject::tr("Navigate in graph")) {
  setConfigurationText(
      QObject::tr("<h3>Navigation</h3>"
      "<b>Left drag</b>: move the view<br>"
      "<b>Control + left drag</b>: turn the view<br>"
      "<b>Wheel</b>: zoom about the pointer<br>"
      "<b>Arrow keys</b>: move, <b>+</b> and <b>-</b>: zoom"));
}

void InteractorNavigation::construct() {
  // The last pushed sees the events first.
  push_back(new MouseNKeysNavigator);
}

namespace {

class InteractorNavigationFactory : public FactoryInterface {
 public:
  InteractorNavigationFactory() { PluginLister::registerPlugin(this); }
  Plugin* createPluginObject(PluginContext* context) override { return new InteractorNavigation(context); }
};

// Its construction during static initialisation is what performs the registration, so no code here
// has to call it.
InteractorNavigationFactory InteractorNavigationFactoryInitializer;

}  // namespace

}  // namespace orv
