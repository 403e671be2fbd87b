#pragma once
// Reaching a property through its concrete class, for code that handles every property type.

#include "orvel/core/BooleanProperty.h"
#include "orvel/core/ColorProperty.h"
#include "orvel/core/DoubleProperty.h"
#include "orvel/core/IntegerProperty.h"
#include "orvel/core/LayoutProperty.h"
#include "orvel/core/SizeProperty.h"
#include "orvel/core/StringProperty.h"

namespace orv::detail {

// Calls f with p as its concrete class; false, without calling f, for a class it does not know.
template <typename F>
bool withTypedProperty(PropertyInterface* p, F&& f) {
  if (auto* x = dynamic_cast<LayoutProperty*>(p)) return f(*x), true;
  if (auto* x = dynamic_cast<SizeProperty*>(p)) return f(*x), true;
  if (auto* x = dynamic_cast<ColorProperty*>(p)) return f(*x), true;
  if (auto* x = dynamic_cast<IntegerProperty*>(p)) return f(*x), true;
  if (auto* x = dynamic_cast<DoubleProperty*>(p)) return f(*x), true;
  if (auto* x = dynamic_cast<StringProperty*>(p)) return f(*x), true;
  if (auto* x = dynamic_cast<BooleanProperty*>(p)) return f(*x), true;
  return false;
}

}  // namespace orv::detail
