#pragma once
// A button showing a colour swatch; a click opens a colour picker (with alpha) on the colour.

#include <QColor>
#include <QPushButton>

namespace orv {

class ColorButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
 public:
  explicit ColorButton(QWidget* parent = nullptr);

  QColor color() const { return current; }
  // An invalid colour is ignored.
  void setColor(const QColor& c);

  // Draws a swatch of c in r: a checker board under it shows how transparent it is.
  static void paintSwatch(QPainter* painter, const QRect& r, const QColor& c);

 public slots:
  // Opens the picker; the colour changes when the user accepts one.
  void pickColor();

 signals:
  void colorChanged(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor current = Qt::black;
};

}  // namespace orv
