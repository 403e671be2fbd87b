/*
 * Shows a colour on a push button and lets the user change it. A click runs pickColor, which
 * passes an accepted colour to setColor; that stores it, schedules a repaint and emits
 * colorChanged. Painting goes through the static paintSwatch, which needs no button.
 */
#include "orvel/gui/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace orv {

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {
  connect(this, &QPushButton::clicked, this, &ColorButton::pickColor);
  setToolTip(tr("Click to choose a colour"));
}

void ColorButton::setColor(const QColor& c) {
  // Setting the same colour again emits nothing, so two objects that keep each other in step do
  // not loop.
  if (!c.isValid() || c == current) return;
  current = c;
  update();
  emit colorChanged(current);
}

void ColorButton::pickColor() {
  // The picker is a child of the button, so an item view does not take the focus change as the
  // end of the edit.
  const QColor c = QColorDialog::getColor(current, this, tr("Choose a colour"), QColorDialog::ShowAlphaChannel);
  // The dialog returns an invalid colour when cancelled.
  if (c.isValid()) setColor(c);
}

void ColorButton::paintSwatch(QPainter* painter, const QRect& r, const QColor& c) {
  painter->save();
  const int cell = 4;
  for (int y = r.top(); y <= r.bottom(); y += cell)
    for (int x = r.left(); x <= r.right(); x += cell) {
      const bool dark = ((x - r.left()) / cell + (y - r.top()) / cell) % 2 != 0;
      // Cells are clipped to r, since the last row or column may stick out when a side is no
      // multiple of 4.
      painter->fillRect(QRect(x, y, cell, cell).intersected(r), dark ? QColor(190, 190, 190) : Qt::white);
    }
  painter->fillRect(r, c);
  painter->setPen(QColor(90, 90, 90));
  // A one-pixel pen draws a rectangle's outline one pixel beyond its width and height, so the size
  // is reduced by one to stay inside r.
  painter->drawRect(r.adjusted(0, 0, -1, -1));
  painter->restore();
}

void ColorButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  p.drawControl(QStyle::CE_PushButtonBevel, option);
  const QRect swatch = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 2, -2, -2);
  paintSwatch(&p, swatch, current);
}

}  // namespace orv
