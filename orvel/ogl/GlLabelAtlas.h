#pragma once
// Screen-space text drawn from one texture holding the printable Latin-1 characters.
//
// begin(), then addText() per label (centred on a widget pixel), then end() draws them all
// with one call over the viewport. Characters outside the atlas show as '?'.

#include <QString>

#include <string>
#include <vector>

#include "orvel/core/Color.h"

namespace orv {

class GlLabelAtlas {
 public:
  static GlLabelAtlas& getInst();

  void begin();
  void addText(const std::string& utf8, float x, float y, const Color& color);
  void end(int viewportWidth, int viewportHeight);

  // Width of a text in pixels.
  float textWidth(const QString& text) const;
  int lineHeight() const { return cellHeight; }

 private:
  GlLabelAtlas();
  void ensureTexture();
  int glyphIndex(ushort unicode) const;

  struct Glyph {
    float u0, v0, u1, v1;  // texture box
    float advance;
  };
  std::vector<Glyph> glyphs;  // code points 32..126 then 160..255
  int cellHeight = 14;
  int ascent = 11;
  int atlasWidth = 0, atlasHeight = 0;
  std::vector<unsigned char> pixels;  // RGBA
  unsigned texture = 0;
  struct LabelVertex {
    float x, y, u, v;
    unsigned char color[4];
  };
  std::vector<LabelVertex> batch;
};

}  // namespace orv
