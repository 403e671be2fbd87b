/*
 * Keeps the plug-in registry lookup outside the code that the wrapper macro expands to.
 */
#include "geoview/interactors/editingInteractorWrapper.h"

#include "orvel/core/PluginLister.h"

namespace detail {

orv::Interactor* createHostInteractor(const char* name) {
  return orv::PluginLister::instance()->getPluginObject<orv::Interactor>(name, nullptr);
}

}  // namespace detail
