#include "orvel/ogl/GlLabelAtlas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "orvel/ogl/GlFunctions.h"

namespace orv {

namespace {

const int firstRange[2] = {32, 126};
const int secondRange[2] = {160, 255};

QFont labelFont() {
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

GlLabelAtlas& GlLabelAtlas::getInst() {
  static GlLabelAtlas atlas;
  return atlas;
}

GlLabelAtlas::GlLabelAtlas() {
  const QFont font = labelFont();
  const QFontMetricsF fm(font);
  cellHeight = int(std::ceil(fm.height())) + 2;
  ascent = int(std::ceil(fm.ascent())) + 1;
  std::vector<int> codes;
  for (int c = firstRange[0]; c <= firstRange[1]; ++c) codes.push_back(c);
  for (int c = secondRange[0]; c <= secondRange[1]; ++c) codes.push_back(c);
  atlasWidth = 512;
  // Lay the characters out in rows, then paint them.
  std::vector<std::pair<int, int>> at;
  int x = 0, y = 0;
  for (int c : codes) {
    const int w = int(std::ceil(fm.horizontalAdvance(QChar(c)))) + 2;
    if (x + w > atlasWidth) {
      x = 0;
      y += cellHeight;
    }
    at.emplace_back(x, y);
    x += w;
  }
  atlasHeight = 1;
  while (atlasHeight < y + cellHeight) atlasHeight *= 2;
  QImage image(atlasWidth, atlasHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    for (std::size_t i = 0; i < codes.size(); ++i) p.drawText(QPointF(at[i].first + 1, at[i].second + ascent), QString(QChar(codes[i])));
  }
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  pixels.assign(rgba.constBits(), rgba.constBits() + std::size_t(rgba.sizeInBytes()));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const float adv = float(fm.horizontalAdvance(QChar(codes[i])));
    const float gx = float(at[i].first), gy = float(at[i].second);
    glyphs.push_back({gx / atlasWidth, gy / atlasHeight, (gx + adv + 2) / atlasWidth, (gy + cellHeight) / atlasHeight, adv});
  }
}

int GlLabelAtlas::glyphIndex(ushort u) const {
  if (u >= firstRange[0] && u <= firstRange[1]) return u - firstRange[0];
  if (u >= secondRange[0] && u <= secondRange[1]) return (firstRange[1] - firstRange[0] + 1) + (u - secondRange[0]);
  return '?' - firstRange[0];
}

float GlLabelAtlas::textWidth(const QString& text) const {
  float w = 0;
  for (QChar ch : text) w += glyphs[glyphIndex(ch.unicode())].advance;
  return w;
}

void GlLabelAtlas::ensureTexture() {
  if (texture) return;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlasWidth, atlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
}

void GlLabelAtlas::begin() { batch.clear(); }

void GlLabelAtlas::addText(const std::string& utf8, float x, float y, const Color& c) {
  const QString text = QString::fromStdString(utf8);
  float pen = std::round(x - textWidth(text) / 2);
  const float top = std::round(y - cellHeight / 2.f);
  for (QChar ch : text) {
    const Glyph& g = glyphs[glyphIndex(ch.unicode())];
    const float w = g.advance + 2;
    const LabelVertex quad[4] = {{pen, top, g.u0, g.v0, {c.r, c.g, c.b, c.a}},
                                 {pen + w, top, g.u1, g.v0, {c.r, c.g, c.b, c.a}},
                                 {pen + w, top + cellHeight, g.u1, g.v1, {c.r, c.g, c.b, c.a}},
                                 {pen, top + cellHeight, g.u0, g.v1, {c.r, c.g, c.b, c.a}}};
    batch.insert(batch.end(), quad, quad + 4);
    pen += g.advance;
  }
}

void GlLabelAtlas::end(int w, int h) {
  if (batch.empty()) return;
  ensureTexture();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, w, h, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(LabelVertex), &batch[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(LabelVertex), &batch[0].u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(LabelVertex), batch[0].color);
  glDrawArrays(GL_QUADS, 0, GLsizei(batch.size()));
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindTexture(GL_TEXTURE_2D, 0);
  glPopAttrib();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  batch.clear();
}

}  // namespace orv
