#pragma once
// The node glyphs the renderer knows: names and ids.
//
// Ids: 0 "2D - Circle", 1 "2D - Square", 2 "2D - Triangle", 3 "2D - Diamond", 4 "3D - Sphere"
// (a lit ball), 5 "3D - Cube" (a lit box). An unknown id is drawn as a circle.

#include <string>
#include <vector>

namespace orv {

class GlyphManager {
 public:
  enum Id { Circle, Square, Triangle, Diamond, Sphere, Cube, Count };

  static GlyphManager& getInst();

  // The id of the glyph of that name; -1 for an unknown name.
  int glyphId(const std::string& name) const;
  // The name of the glyph of that id; empty for an unknown id.
  std::string glyphName(int id) const;
  bool glyphExists(int id) const { return id >= 0 && id < int(names.size()); }
  const std::vector<std::string>& glyphNames() const { return names; }

 private:
  GlyphManager();
  std::vector<std::string> names;
};

}  // namespace orv
