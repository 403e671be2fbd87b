/*
 * Keeps one shared table of glyph names, in which a glyph's id is simply its position.
 */
#include "orvel/ogl/GlyphManager.h"

#include <algorithm>

namespace orv {

GlyphManager& GlyphManager::getInst() {
  static GlyphManager instance;
  return instance;
}

// The order must match the Id enum, since glyphId() returns the index found here.
GlyphManager::GlyphManager()
    : names{"2D - Circle", "2D - Square", "2D - Triangle", "2D - Diamond", "3D - Sphere", "3D - Cube"} {}

int GlyphManager::glyphId(const std::string& name) const {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : int(it - names.begin());
}

std::string GlyphManager::glyphName(int id) const { return glyphExists(id) ? names[id] : std::string(); }

}  // namespace orv
