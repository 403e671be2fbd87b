/*
 * Sets up an interactor that stacks a MouseSelector in front of a MouseNKeysNavigator, with its
 * icon and help text. A file-level factory object registers with PluginLister while static objects
 * are initialised, and then creates interactors on request.
 */
#include "orvel/gui/InteractorSelection.h"

#include "orvel/core/FactoryInterface.h"
#include "orvel/core/PluginLister.h"
#include "orvel/gui/MouseNKeysNavigator.h"
#include "orvel/gui/MouseSelector.h"

namespace orv {

InteractorSelection::InteractorSelection(const PluginContext*)
    : GLInteractorComposite(QIcon(":/orvel/gui/icons/i_selection.png"), QObject::tr("Select nodes/edges in a rectangle")) {
  setConfigurationText(
      QObject::tr("<h3>Selection</h3>"
      "<b>Left click</b>: select the element under the pointer<br>"
      "<b>Left drag</b>: select the elements inside the rectangle<br>"
      "<b>Shift</b>: add to the selection<br>"
      "<b>Middle drag</b>, <b>wheel</b>: move and zoom the view"));
}

void InteractorSelection::construct() {
  // The last pushed sees the events first.
  push_back(new MouseNKeysNavigator);
  // Must follow the navigator: that one consumes each plain left press as the start of a pan, so
  // nothing behind it would see the press.
  push_back(new MouseSelector);
}

namespace {

class InteractorSelectionFactory : public FactoryInterface {
 public:
  InteractorSelectionFactory() { PluginLister::registerPlugin(this); }
  Plugin* createPluginObject(PluginContext* context) override { return new InteractorSelection(context); }
};

InteractorSelectionFactory InteractorSelectionFactoryInitializer;

}  // namespace

}  // namespace orv
