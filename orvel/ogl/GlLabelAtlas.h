#pragma once
// Screen-space labels, each drawn from a picture of its whole text as Qt lays it out: any
// script, right-to-left text, combining marks and fonts that stand in for missing characters.
//
// begin(), then addText() per label (centred on a widget pixel), then end() draws them all,
// one call per texture page. A label may have a halo: its text drawn a pixel away in every
// direction in the halo colour, under the text, so that it reads over any background. A label's picture is made the first time it is drawn and kept
// in alpha-only pages of 1024 x 1024 pixels; when the pages are full, the pictures the frame
// does not need are dropped. A label wider than a page is cut short with an ellipsis.

#include <QFont>
#include <QHash>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "orvel/core/Color.h"

namespace orv {

class GlLabelAtlas {
 public:
  static GlLabelAtlas& getInst();

  void begin();
  void addText(const std::string& utf8, float x, float y, const Color& color, const Color& halo = Color(0, 0, 0, 0));
  // Width and height of a label's box as end() draws it, in pixels.
  float boxWidth(const QString& text) const { return std::min(float(pageSize), std::ceil(textWidth(text)) + 2.f); }
  void end(int viewportWidth, int viewportHeight);

  // Width of a label in pixels, as it is drawn; the font and the height of every label.
  float textWidth(const QString& text) const;
  const QFont& labelFont() const { return font; }
  int lineHeight() const { return cellHeight; }

  static constexpr int pageSize = 1024;
  static constexpr int maxPages = 16;
  // Pages made so far (they are reused, never freed).
  int pageCount() const { return int(pages.size()); }

 private:
  GlLabelAtlas();
  struct Slot {
    int page = -1;
    int x = 0, y = 0, width = 0;
  };
  struct Page {
    std::vector<unsigned char> alpha;  // pageSize x pageSize coverage
    unsigned texture = 0;
    int rowX = 0, rowY = 0;           // where the next picture goes
    int dirtyLo = pageSize, dirtyHi = 0;  // rows to upload
  };
  struct Label {
    QString text;
    float x, y;
    Color color, halo;
  };
  // The text as drawn, cut short when wider than a page, and its advance in pixels.
  QString fitted(const QString& text, qreal* advance) const;
  // The slot of a text, painting it when new; a slot with no page when the pages are full.
  Slot place(const QString& text);
  void clearPages();
  static void upload(Page& page);

  QFont font;
  QHash<QString, Slot> placed;
  std::vector<Page> pages;
  std::size_t current = 0;  // the page being filled
  std::vector<Label> batch;
  int cellHeight = 14;
  int ascent = 11;  // of the baseline, from the top of a label
};

}  // namespace orv
