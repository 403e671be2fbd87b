#include "orvel/gui/Interactor.h"

namespace orv {

Interactor::~Interactor() = default;

}  // namespace orv
