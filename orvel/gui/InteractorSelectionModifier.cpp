/*
 * Sets up an interactor with three stacked handlers: a selection editor in front, then a selector,
 * then the navigator. An event that one handler does not consume falls through to the next. A
 * file-level factory object registers with PluginLister during static initialisation.
 */
#include "orvel/gui/InteractorSelectionModifier.h"

#include "orvel/core/FactoryInterface.h"
#include "orvel/core/PluginLister.h"
#include "orvel/gui/MouseNKeysNavigator.h"
#include "orvel/gui/MouseSelectionEditor.h"
#include "orvel/gui/MouseSelector.h"

namespace orv {

InteractorSelectionModifier::InteractorSelectionModifier(const PluginContext*)
    : GLInteractorComposite(QIcon(":/orvel/gui/icons/i_move.png"), QObject::tr("Move/Reshape rectangle selection")) {
  setConfigurationText(
      QObject::tr("<h3>Selection modifier</h3>"
      "<b>Left drag inside the frame</b>: move the selected nodes<br>"
      "<b>Left drag on a corner</b>: scale them (<b>Shift</b>: both ways alike)<br>"
      "<b>Left drag on the round handle</b>: turn them<br>"
      "<b>Left click, left drag elsewhere</b>: select"));
}

void InteractorSelectionModifier::construct() {
  // The last pushed sees the events first.
  push_back(new MouseNKeysNavigator);
  push_back(new MouseSelector);
  // Must stay last. It takes left presses on its handles or inside the frame and lets the others
  // through, so a press elsewhere still reaches the selector.
  push_back(new MouseSelectionEditor);
}

namespace {

class InteractorSelectionModifierFactory : public FactoryInterface {
 public:
  InteractorSelectionModifierFactory() { PluginLister::registerPlugin(this); }
  Plugin* createPluginObject(PluginContext* context) override { return new InteractorSelectionModifier(context); }
};

InteractorSelectionModifierFactory InteractorSelectionModifierFactoryInitializer;

}  // namespace

}  // namespace orv
