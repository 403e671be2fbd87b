/*
 * Combines a bend editor with the view navigator into one interactor, which the host obtains
 * through a factory registered during static initialisation.
 */
#include "orvel/gui/InteractorEditEdgeBends.h"

#include "orvel/core/FactoryInterface.h"
#include "orvel/core/PluginLister.h"
#include "orvel/gui/MouseEdgeBendEditor.h"
#include "orvel/gui/MouseNKeysNavigator.h"

namespace orv {

InteractorEditEdgeBends::InteractorEditEdgeBends(const PluginContext*)
    : GLInteractorComposite(QIcon(":/orvel/gui/icons/i_bends.png"), QObject::tr("Edit edge bends")) {
  setConfigurationText(
      QObject::tr("<h3>Edit edge bends</h3>"
      "<b>Left click on an edge</b>: show its bends<br>"
      "<b>Left drag on a bend</b>: move it<br>"
      "<b>Shift + left click on the edge</b>: add a bend<br>"
      "<b>Control + left click on a bend</b>: delete it"));
}

void InteractorEditEdgeBends::construct() {
  // The last pushed sees the events first.
  push_back(new MouseNKeysNavigator);
  // The navigator gets only what this component lets through, so a drag on a bend can be taken
  // here before it moves the view.
  push_back(new MouseEdgeBendEditor);
}

namespace {

class InteractorEditEdgeBendsFactory : public FactoryInterface {
 public:
  InteractorEditEdgeBendsFactory() { PluginLister::registerPlugin(this); }
  // Each call makes a new interactor, which has no components until construct() is called on it.
  Plugin* createPluginObject(PluginContext* context) override { return new InteractorEditEdgeBends(context); }
};

InteractorEditEdgeBendsFactory InteractorEditEdgeBendsFactoryInitializer;

}  // namespace

}  // namespace orv
