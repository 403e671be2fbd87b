/*
 * Offers the host an interactor that joins a node builder with the view navigator; a static
 * factory object registers itself when it is constructed.
 */
#include "orvel/gui/InteractorAddNode.h"

#include "orvel/core/FactoryInterface.h"
#include "orvel/core/PluginLister.h"
#include "orvel/gui/MouseNKeysNavigator.h"
#include "orvel/gui/MouseNodeBuilder.h"

namespace orv {

// The context is ignored, and no component exists until construct() runs.
InteractorAddNode::InteractorAddNode(const PluginContext*)
    : GLInteractorComposite(QIcon(":/orvel/gui/icons/i_addnode.png"), QObject::tr("Add nodes")) {
  setConfigurationText(
      QObject::tr("<h3>Add nodes</h3>"
      "<b>Left click</b>: add a node there<br>"
      "<b>Left drag</b>, <b>wheel</b>: move and zoom the view"));
}

void InteractorAddNode::construct() {
  // The last pushed sees the events first.
  push_back(new MouseNKeysNavigator);
  // Pushed second so that it meets a click before the navigator can act on it.
  push_back(new MouseNodeBuilder);
}

namespace {

class InteractorAddNodeFactory : public FactoryInterface {
 public:
  InteractorAddNodeFactory() { PluginLister::registerPlugin(this); }
  Plugin* createPluginObject(PluginContext* context) override { return new InteractorAddNode(context); }
};

InteractorAddNodeFactory InteractorAddNodeFactoryInitializer;

}  // namespace

}  // namespace orv
