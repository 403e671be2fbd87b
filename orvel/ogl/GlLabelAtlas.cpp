/*
 * Paints label texts with Qt, packs their coverage into texture pages and draws a frame's labels
 * as textured quads with fixed-function GL. addText() queues into batch; end() gets a slot for
 * each text from place(), groups the quads by page, uploads the rows changed since the last upload
 * and draws. Slots stay in placed from frame to frame, so a repeated text costs one lookup until
 * clearPages() voids them. end() needs a current GL context that can use the page textures, and it
 * leaves blending as the caller set it.
 */
#include "orvel/ogl/GlLabelAtlas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

#include "orvel/ogl/GlFunctions.h"

namespace orv {

GlLabelAtlas& GlLabelAtlas::getInst() {
  static GlLabelAtlas atlas;
  return atlas;
}

GlLabelAtlas::GlLabelAtlas() : font("DejaVu Sans") {
  font.setPixelSize(12);
  font.setStyleStrategy(QFont::PreferAntialias);
  const QFontMetricsF fm(font);
  // Two extra rows, one above the text and one below: the ascent is moved down by one to match, so
  // filtering at a slot's edge meets blank pixels.
  cellHeight = int(std::ceil(fm.height())) + 2;
  ascent = int(std::ceil(fm.ascent())) + 1;
}

// Texts up to 1022 pixels wide pass unchanged, leaving room for the two margin columns. A wider
// one is elided to 1020 and measured again, so the advance returned belongs to the text really
// drawn.
QString GlLabelAtlas::fitted(const QString& text, qreal* advance) const {
  const QFontMetricsF fm(font);
  *advance = fm.horizontalAdvance(text);
  if (*advance + 2 <= pageSize) return text;
  const QString cut = fm.elidedText(text, Qt::ElideRight, pageSize - 4);
  *advance = fm.horizontalAdvance(cut);
  return cut;
}

float GlLabelAtlas::textWidth(const QString& text) const {
  qreal advance = 0;
  fitted(text, &advance);
  return float(advance);
}

// Fills pages in rows of equal height, left to right. With an advance of 30.4 the slot is 31 + 2 =
// 33 pixels wide; at rowX 1000 that would reach 1033, so a new row starts. Once current moves past
// a page, that page takes nothing more until clearPages().
GlLabelAtlas::Slot GlLabelAtlas::place(const QString& text) {
  auto it = placed.constFind(text);
  if (it != placed.constEnd()) return *it;
  qreal advance = 0;
  const QString shown = fitted(text, &advance);
  // A pixel of margin on each side keeps the linear filter off the neighbours.
  const int width = std::min(pageSize, int(std::ceil(advance)) + 2);
  for (;;) {
    if (current == pages.size()) {
      if (pages.size() == std::size_t(maxPages)) return Slot();
      pages.emplace_back();
      pages.back().alpha.assign(std::size_t(pageSize) * pageSize, 0);
    }
    // Taken after the possible emplace_back, which may move the pages and would leave an earlier
    // reference dangling.
    Page& p = pages[current];
    if (p.rowX + width > pageSize) {
      p.rowX = 0;
      p.rowY += cellHeight;
    }
    if (p.rowY + cellHeight <= pageSize) break;
    ++current;
  }
  Page& page = pages[current];
  Slot slot;
  slot.page = int(current);
  slot.x = page.rowX;
  slot.y = page.rowY;
  slot.width = width;
  page.rowX += width;

  QImage picture(width, cellHeight, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(1, ascent), shown);
  }
  for (int y = 0; y < cellHeight; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    // Rows of the picture land pageSize bytes apart: a slot at x 33, y 32 has its second row at 33
    // * 1024 + 33. The text is white on transparent, so the alpha alone is its coverage.
    unsigned char* out = &page.alpha[std::size_t(slot.y + y) * pageSize + std::size_t(slot.x)];
    for (int x = 0; x < width; ++x) out[x] = static_cast<unsigned char>(qAlpha(line[x]));
  }
  // The dirty rows are a half-open range; its empty state (pageSize, 0) lets min and max take the
  // first slot unchanged.
  page.dirtyLo = std::min(page.dirtyLo, slot.y);
  page.dirtyHi = std::max(page.dirtyHi, slot.y + cellHeight);
  // Keyed by the full text, not the shortened one, so the next lookup of a cut label finds it.
  placed.insert(text, slot);
  return slot;
}

// Slots handed out earlier are void after this, so a caller holding some must place those texts
// again. Pages and their textures are kept; marking all rows dirty makes the next upload overwrite
// the old pictures on the GL side too.
void GlLabelAtlas::clearPages() {
  placed.clear();
  for (Page& p : pages) {
    std::fill(p.alpha.begin(), p.alpha.end(), 0);
    p.rowX = p.rowY = 0;
    p.dirtyLo = 0;
    p.dirtyHi = pageSize;
  }
  current = 0;
}

// The first call creates the texture from the whole page, later ones send just the dirty rows. For
// a page with no changes nothing is bound, which is why end() binds the texture itself afterwards.
void GlLabelAtlas::upload(Page& page) {
  if (!page.texture) {
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, pageSize, pageSize, 0, GL_ALPHA, GL_UNSIGNED_BYTE, page.alpha.data());
  } else if (page.dirtyLo < page.dirtyHi) {
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page.dirtyLo, pageSize, page.dirtyHi - page.dirtyLo, GL_ALPHA, GL_UNSIGNED_BYTE,
                    &page.alpha[std::size_t(page.dirtyLo) * pageSize]);
  }
  page.dirtyLo = pageSize;
  page.dirtyHi = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void GlLabelAtlas::begin() { batch.clear(); }

void GlLabelAtlas::addText(const std::string& utf8, float x, float y, const Color& c, const Color& halo) {
  batch.push_back({QString::fromStdString(utf8), x, y, c, halo});
}

void GlLabelAtlas::end(int w, int h) {
  if (batch.empty()) return;
  // The pictures of this frame's labels; when the pages are full, they start again with these only.
  std::vector<Slot> at(batch.size());
  for (std::size_t i = 0; i < batch.size(); ++i) {
    at[i] = place(batch[i].text);
    if (at[i].page < 0) {
      // Clearing also voids the slots already given to labels 0 to i - 1, so the whole batch is
      // placed anew and the outer loop ends. Whatever still finds no room keeps page -1 and is
      // left out below.
      clearPages();
      for (std::size_t k = 0; k < batch.size(); ++k) at[k] = place(batch[k].text);
      break;
    }
  }
  struct LabelVertex {
    float x, y, u, v;
    unsigned char color[4];
  };
  std::map<int, std::vector<LabelVertex>> quads;  // by page
  const float unit = 1.f / pageSize;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const Slot& s = at[i];
    if (s.page < 0) continue;  // more labels at once than the pages hold
    const Label& l = batch[i];
    // Whole-pixel corners map each texel onto one screen pixel and keep the text sharp: centred on
    // x = 100, a 33-pixel slot starts at 83.5, rounded to 84.
    const float left = std::round(l.x - s.width / 2.f), top = std::round(l.y - cellHeight / 2.f);
    const float u0 = s.x * unit, v0 = s.y * unit, u1 = (s.x + s.width) * unit, v1 = (s.y + cellHeight) * unit;
    auto& list = quads[s.page];
    auto add = [&](float dx, float dy, const Color& c) {
      const float x0 = left + dx, y0 = top + dy;
      const LabelVertex quad[4] = {{x0, y0, u0, v0, {c.r, c.g, c.b, c.a}},
                                   {x0 + s.width, y0, u1, v0, {c.r, c.g, c.b, c.a}},
                                   {x0 + s.width, y0 + cellHeight, u1, v1, {c.r, c.g, c.b, c.a}},
                                   {x0, y0 + cellHeight, u0, v1, {c.r, c.g, c.b, c.a}}};
      list.insert(list.end(), quad, quad + 4);
    };
    // The eight shifted copies go in before the text, and quads of one array are drawn in order,
    // so the halo stays beneath: 36 vertices with a halo, 4 without.
    if (l.halo.a > 0)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx || dy) add(float(dx), float(dy), l.halo);
    add(0.f, 0.f, l.color);
  }
  batch.clear();
  if (quads.empty()) return;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Puts the origin at the top left with y down, matching the widget pixels given to addText().
  glOrtho(0, w, h, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  // An alpha texture: the colour is the label's, the coverage the picture's.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  for (auto& [index, list] : quads) {
    Page& page = pages[std::size_t(index)];
    upload(page);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // These are addresses in client memory, read as such while no buffer is bound to
    // GL_ARRAY_BUFFER; list must stay unchanged until the draw call.
    glVertexPointer(2, GL_FLOAT, sizeof(LabelVertex), &list[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(LabelVertex), &list[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(LabelVertex), list[0].color);
    glDrawArrays(GL_QUADS, 0, GLsizei(list.size()));
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindTexture(GL_TEXTURE_2D, 0);
  glPopAttrib();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

}  // namespace orv
