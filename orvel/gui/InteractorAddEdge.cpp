/*
 * Sets up an interactor from two components and offers it to the host: constructing the static
 * factory registers it, and the factory then builds an interactor on request.
 */
#include "orvel/gui/InteractorAddEdge.h"

#include "orvel/core/FactoryInterface.h"
#include "orvel/core/PluginLister.h"
#include "orvel/gui/MouseEdgeBuilder.h"
#include "orvel/gui/MouseNKeysNavigator.h"

namespace orv {

// Prepares only the action and the help text; the components wait for construct().
InteractorAddEdge::InteractorAddEdge(const PluginContext*)
    : GLInteractorComposite(QIcon(":/orvel/gui/icons/i_addedge.png"), QObject::tr("Add edges")) {
  setConfigurationText(
      QObject::tr("<h3>Add edges</h3>"
      "<b>Left click on a node</b>: start an edge from it<br>"
      "<b>Left click on empty space</b>: add a bend<br>"
      "<b>Left click on a node</b>: end the edge there<br>"
      "<b>Escape</b> or <b>right click</b>: cancel"));
}

void InteractorAddEdge::construct() {
  // The last pushed sees the events first.
  push_back(new MouseNKeysNavigator);
  push_back(new MouseEdgeBuilder);
}

namespace {

class InteractorAddEdgeFactory : public FactoryInterface {
 public:
  InteractorAddEdgeFactory() { PluginLister::registerPlugin(this); }
  Plugin* createPluginObject(PluginContext* context) override { return new InteractorAddEdge(context); }
};

// The lister is handed a pointer to this object, hence its static lifetime.
InteractorAddEdgeFactory InteractorAddEdgeFactoryInitializer;

}  // namespace

}  // namespace orv
