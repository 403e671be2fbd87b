#pragma once
// Three number fields editing a coordinate or a size (x, y, z in world units). Each field takes
// any double in C-locale notation and shows the shortest text that reads back to the value.

#include <QWidget>

#include "orvel/gui/MetaTypes.h"

class QLineEdit;

namespace orv {

class CoordEditor : public QWidget {
  Q_OBJECT
  Q_PROPERTY(orv::Coord coord READ coord WRITE setCoord USER true)
 public:
  explicit CoordEditor(QWidget* parent = nullptr);

  // Fields holding no number read as 0.
  Coord coord() const;
  void setCoord(const Coord& c);
  QLineEdit* field(int i) const { return fields[i]; }

 private:
  QLineEdit* fields[3];
};

}  // namespace orv
