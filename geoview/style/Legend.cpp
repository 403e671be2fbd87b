/*
 * Keeps a list of keyed sections and draws them as one framed box over a graphics view. The show
 * functions fill a section, copying what they need out of a scale, and then call relayout, which
 * recomputes the box's height, its place inside the viewport and its visibility. Viewport resizes,
 * drags and the close box lead to the same relayout, so it is the one place where the item is
 * sized and moved. Section::height and paint walk the same layout constants separately, so a
 * change in one needs the same change in the other.
 */
#include "geoview/style/Legend.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "geoview/style/scales.h"

namespace orv {

namespace {

constexpr double margin = 8;      // inside the frame
constexpr double edgeGap = 10;    // between the legend and the view's edges
constexpr double width = 190;     // the frame's width
constexpr double titleHeight = 16;
constexpr double rampHeight = 12;
constexpr double tickHeight = 3;
constexpr double textHeight = 13;
constexpr double rowHeight = 15;  // one category
constexpr double swatch = 11;
constexpr double sectionGap = 6;
constexpr double closeSize = 12;
constexpr int rampStops = 32;
constexpr double minTextGap = 0.22;  // of the ramp's width, between the centres of two tick texts

QColor qcolor(const Color& c) { return QColor(c.getR(), c.getG(), c.getB(), c.getA()); }

// Short number texts for ticks: 12.3 M, 45.6 k, 0.125.
QString valueText(double v) {
  // Four significant digits hold any whole number below 10000, so scaling starts only there: 9999
  // stays as it is and 12345 becomes 12.3 k. The unit is picked by magnitude, so negative values
  // scale the same way.
  const double a = std::fabs(v);
  if (a >= 1e9) return QString::number(v / 1e9, 'g', 3) + QStringLiteral(" G");
  if (a >= 1e6) return QString::number(v / 1e6, 'g', 3) + QStringLiteral(" M");
  if (a >= 1e4) return QString::number(v / 1e3, 'g', 3) + QStringLiteral(" k");
  return QString::number(v, 'g', 4);
}

QFont legendFont(bool bold) {
  QFont f;
  // Pixels rather than points, because the rows the text must fit are fixed in pixels.
  f.setPixelSize(11);
  f.setBold(bold);
  return f;
}

}  // namespace

// Holds colours and texts already converted for Qt, so paint needs no scale. Only the lists that
// belong to kind are filled.
struct Legend::Section {
  enum Kind { Ramp, Categories, Sizes };
  QString key;
  QString title;
  Kind kind = Ramp;
  std::vector<QColor> ramp;                       // evenly spaced colours, start to end
  std::vector<std::pair<double, QString>> ticks;  // ramp position in [0, 1], text (may be empty)
  std::vector<std::pair<QColor, QString>> swatches;
  std::vector<SizeMark> marks;
  bool empty = false;  // no values to show

  // Must equal what paint advances y by for the same section, the gap aside. A ramp takes 16 + 12
  // + 3 + 13 = 44 pixels, three swatches 16 + 3 * 15 = 61.
  double height() const {
    double h = titleHeight;
    if (empty) return h + textHeight;
    switch (kind) {
      case Ramp:
        return h + rampHeight + tickHeight + textHeight;
      case Categories:
        return h + rowHeight * double(swatches.size());
      case Sizes:
        for (const SizeMark& m : marks) h += std::max(m.pixels, textHeight) + 3;
        return h;
    }
    return h;
  }
};

Legend::Legend(QGraphicsView* v) : view(v) {
  setZValue(10);
  setAcceptedMouseButtons(Qt::LeftButton);
  setVisible(false);
  if (view && view->scene()) view->scene()->addItem(this);
  if (view && view->viewport()) {
    // Resize events go to the viewport, not to this item, so a filter is needed to hear of them.
    watchedViewport = view->viewport();
    watchedViewport->installEventFilter(this);
  }
  relayout();
}

Legend::~Legend() = default;

// Finds or appends the section of a key, blank in either case, so that callers fill fresh lists.
// The reference points into the vector and holds only until a section is next added or removed.
Legend::Section& Legend::sectionFor(const QString& key) {
  for (Section& s : sections)
    if (s.key == key) {
      s = Section();
      s.key = key;
      return s;
    }
  sections.emplace_back();
  sections.back().key = key;
  return sections.back();
}

void Legend::showColorScale(const QString& key, const QString& title, const NumericColorScale& scale) {
  Section& s = sectionFor(key);
  s.title = title;
  s.kind = Section::Ramp;
  s.empty = scale.isEmpty();
  // Dividing by rampStops - 1 puts the first sample at 0 and the last at 1, so both end colours
  // are included.
  for (int i = 0; i < rampStops; ++i) s.ramp.push_back(qcolor(scale.rampColor(double(i) / (rampStops - 1))));
  for (const auto& [t, text] : rampTicks(scale)) s.ticks.emplace_back(t, text);
  relayout();
}

std::vector<std::pair<double, QString>> Legend::rampTicks(const NumericColorScale& scale) {
  std::vector<std::pair<double, QString>> ticks;
  if (scale.isEmpty()) return ticks;
  const double lo = scale.minimum(), hi = scale.maximum();
  // With all values equal the range is zero and the places below would divide by it, so a single
  // text stands in the middle.
  if (lo == hi) return {{0.5, valueText(lo)}};
  if (scale.isQuantile() || scale.isDiverging()) {
    // Marks at the quarters; texts at the ends and in the middle (the median, or zero).
    for (int q = 0; q <= 4; ++q)
      ticks.emplace_back(q / 4.0, q % 2 == 0 ? valueText(scale.valueAt(q / 4.0)) : QString());
    return ticks;
  }
  // Linear: the ends, and round values between them, marked at their place; a round value too
  // near a text drawn already keeps its mark without a text.
  ticks.emplace_back(0.0, valueText(lo));
  // Aims at about three steps over the range. The step starts at the power of ten at or below a
  // third of it and grows to 2, 5 or 10 times that until it reaches three quarters of the third.
  // For 0 to 70, rough is 23.3 and power 10; 10 is under 17.5, so the step becomes 20, which is
  // enough.
  const double rough = (hi - lo) / 3, power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double m : {2.0, 5.0, 10.0})
    if (step < rough * 0.75) step = m * power;
  double lastText = 0;
  // Starts at the first multiple of the step not below lo. One that falls on lo is skipped, since
  // that end has its tick already.
  for (double v = std::ceil(lo / step) * step; v < hi; v += step) {
    const double t = (v - lo) / (hi - lo);
    if (t <= 0) continue;
    // A text needs room towards the previous text and towards the one that will stand at the right
    // end. For 0 to 70 the ticks are 20, 40 and 60; 60 lies at 0.857, only 0.143 from the end, so
    // it is marked without a text.
    const bool room = t - lastText >= minTextGap && 1 - t >= minTextGap;
    // A multiple of the step, written without the rounding noise of the sums.
    ticks.emplace_back(t, room ? valueText(std::round(v / step) * step) : QString());
    if (room) lastText = t;
  }
  ticks.emplace_back(1.0, valueText(hi));
  return ticks;
}

void Legend::showCategories(const QString& key, const QString& title, const CategoricalColorScale& scale) {
  Section& s = sectionFor(key);
  s.title = title;
  s.kind = Section::Categories;
  const std::vector<std::string>& names = scale.categories();
  s.empty = names.empty();
  for (std::size_t i = 0; i < names.size(); ++i)
    s.swatches.emplace_back(qcolor(scale.color(names[i])), QString::fromStdString(names[i]));
  if (scale.hasOther()) s.swatches.emplace_back(qcolor(scales::other), QStringLiteral("other"));
  relayout();
}

void Legend::showSizes(const QString& key, const QString& title, const std::vector<SizeMark>& marks) {
  Section& s = sectionFor(key);
  s.title = title;
  s.kind = Section::Sizes;
  s.marks = marks;
  s.empty = marks.empty();
  relayout();
}

void Legend::removeSection(const QString& key) {
  sections.erase(std::remove_if(sections.begin(), sections.end(), [&](const Section& s) { return s.key == key; }),
                 sections.end());
  relayout();
}

bool Legend::hasSection(const QString& key) const {
  return std::any_of(sections.begin(), sections.end(), [&](const Section& s) { return s.key == key; });
}

QStringList Legend::sectionKeys() const {
  QStringList keys;
  for (const Section& s : sections) keys << s.key;
  return keys;
}

bool Legend::isEmpty() const { return sections.empty(); }

void Legend::setUserVisible(bool visible) {
  if (visible == userVisible) return;
  userVisible = visible;
  relayout();
  emit userVisibilityChanged(visible);
}

bool Legend::isShown() const { return userVisible && !sections.empty(); }

void Legend::setChosenPlace(const QPointF& place) {
  // An equal place emits nothing, so a listener that hands the place back starts no loop. The
  // place is stored as given; relayout bounds only where the legend is drawn.
  if (place == chosen) return;
  chosen = place;
  relayout();
  emit moved();
}

void Legend::relayout() {
  // Each section adds a gap after itself, and the one after the last is taken off in advance. A
  // single ramp gives 16 - 6 + 44 + 6 = 60 pixels.
  double h = margin * 2 - sectionGap;
  for (const Section& s : sections) h += s.height() + sectionGap;
  // Has to come before size changes, because boundingRect is computed from size and the scene must
  // be told while the old rectangle still holds.
  prepareGeometryChange();
  size = QSizeF(width, std::max(h, closeSize + 2 * margin));
  // The viewport's size bounds a scene position here, so one scene unit must be one view pixel.
  // Without a viewport the room is no larger than the legend, which then sits at 0, 0.
  const QSizeF room = view && view->viewport() ? QSizeF(view->viewport()->size()) : QSizeF(width, h);
  // In a view 800 pixels wide the default left edge is 800 - 190 - 10 = 600, recomputed on each
  // resize, so the legend follows the right edge until a place is chosen.
  QPointF at = chosen.isNull() ? QPointF(room.width() - size.width() - edgeGap, edgeGap) : chosen;
  // Inside the view whatever its size; the upper left corner wins when the view is too small.
  at.setX(std::max(0.0, std::min(at.x(), room.width() - size.width())));
  at.setY(std::max(0.0, std::min(at.y(), room.height() - size.height())));
  setPos(at);
  setVisible(isShown());
  update();
}

QRectF Legend::boundingRect() const { return QRectF(QPointF(0, 0), size); }

// Spans 174 to 186 across and 4 to 16 down in item coordinates. Painting and the press test both
// use it, so the cross and the area that reacts stay together.
QRectF Legend::closeBox() const { return QRectF(size.width() - margin / 2 - closeSize, margin / 2, closeSize, closeSize); }

void Legend::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setRenderHint(QPainter::TextAntialiasing, true);
  painter->setPen(QPen(QColor(120, 120, 120), 1));
  painter->setBrush(QColor(255, 255, 255, 230));
  // The half pixel inset keeps the one pixel outline inside boundingRect.
  painter->drawRoundedRect(boundingRect().adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

  // The close box: a cross.
  const QRectF x = closeBox().adjusted(3, 3, -3, -3);
  painter->setPen(QPen(QColor(90, 90, 90), 1.5));
  painter->drawLine(x.topLeft(), x.bottomRight());
  painter->drawLine(x.topRight(), x.bottomLeft());

  const QFont plain = legendFont(false), bold = legendFont(true);
  const QColor ink(40, 40, 40);
  const double inner = width - 2 * margin;
  double y = margin;
  for (const Section& s : sections) {
    painter->setFont(bold);
    painter->setPen(ink);
    // Ends at 170, short of the close box at 174, so a long title is elided before it reaches the
    // cross.
    const QRectF titleBox(margin, y, inner - closeSize, titleHeight);
    painter->drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetricsF(bold).elidedText(s.title, Qt::ElideRight, titleBox.width()));
    y += titleHeight;
    painter->setFont(plain);
    if (s.empty) {
      painter->drawText(QRectF(margin, y, inner, textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("no values"));
      // Adds the section gap itself, since continue skips the common one at the end of the loop.
      y += textHeight + sectionGap;
      continue;
    }
    switch (s.kind) {
      case Section::Ramp: {
        const QRectF bar(margin, y, inner, rampHeight);
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        for (std::size_t i = 0; i < s.ramp.size(); ++i)
          gradient.setColorAt(double(i) / double(s.ramp.size() - 1), s.ramp[i]);
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        painter->drawRect(bar);
        painter->setPen(QPen(ink, 1));
        const QFontMetricsF metrics(plain);
        for (const auto& [t, text] : s.ticks) {
          const double tx = bar.left() + t * bar.width();
          painter->drawLine(QPointF(tx, bar.bottom()), QPointF(tx, bar.bottom() + tickHeight));
          if (text.isEmpty()) continue;
          const double w = metrics.horizontalAdvance(text);
          // Centres the text under its tick but keeps it within the bar, so the texts at 0 and 1
          // line up with the bar's ends.
          const double left = std::clamp(tx - w / 2, margin, margin + inner - w);
          painter->drawText(QRectF(left, bar.bottom() + tickHeight, w + 1, textHeight), Qt::AlignLeft | Qt::AlignVCenter,
                            text);
        }
        y += rampHeight + tickHeight + textHeight;
        break;
      }
      case Section::Categories:
        for (const auto& [colour, name] : s.swatches) {
          painter->setPen(QPen(QColor(90, 90, 90), 1));
          painter->setBrush(colour);
          painter->drawRect(QRectF(margin + 0.5, y + (rowHeight - swatch) / 2 + 0.5, swatch, swatch));
          painter->setPen(ink);
          const QRectF textBox(margin + swatch + 6, y, inner - swatch - 6, rowHeight);
          painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                            QFontMetricsF(plain).elidedText(name, Qt::ElideRight, textBox.width()));
          y += rowHeight;
        }
        break;
      case Section::Sizes: {
        // The widest disc sets the column: all discs share one vertical centre line and the texts
        // start at the same x.
        double widest = 0;
        for (const SizeMark& m : s.marks) widest = std::max(widest, m.pixels);
        for (const SizeMark& m : s.marks) {
          const double rowH = std::max(m.pixels, textHeight) + 3;
          const QPointF centre(margin + widest / 2, y + rowH / 2);
          painter->setPen(QPen(QColor(60, 60, 60), 1));
          painter->setBrush(QColor(150, 150, 150, 140));
          painter->drawEllipse(centre, m.pixels / 2, m.pixels / 2);
          painter->setPen(ink);
          painter->drawText(QRectF(margin + widest + 8, y, inner - widest - 8, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                            valueText(m.value));
          y += rowH;
        }
        break;
      }
    }
    y += sectionGap;
  }
  painter->restore();
}

bool Legend::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watchedViewport && watched == watchedViewport.data()) relayout();
  // The base class does not consume the event, so the viewport still handles its own resize.
  return QGraphicsObject::eventFilter(watched, event);
}

// A press in the close box hides the legend and starts no drag. Accepting the press makes this
// item the mouse grabber, which brings it the moves and the release that follow.
void Legend::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (closeBox().contains(event->pos())) {
    setUserVisible(false);
    event->accept();
    return;
  }
  dragging = true;
  // Keeps the grabbed spot under the pointer: pressed at 620, 30 with the corner at 600, 10, the
  // offset is 20, 20, and a move to 500, 100 asks for the corner at 480, 80.
  dragFrom = event->scenePos() - pos();
  event->accept();
}

void Legend::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!dragging) return;
  // May lie outside the view during a drag; relayout bounds the drawn position, and moved waits
  // for the release.
  chosen = event->scenePos() - dragFrom;
  relayout();
  event->accept();
}

void Legend::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (!dragging) return;
  dragging = false;
  // What the legend keeps is where it is drawn, inside the view.
  chosen = pos();
  event->accept();
  emit moved();
}

}  // namespace orv
