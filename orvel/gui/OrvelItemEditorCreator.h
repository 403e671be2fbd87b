#pragma once
// Makes the editor for a value by its type: a colour swatch with a picker for QColor, three
// number fields for orv::Coord, a spin box over the whole int range, a field taking any double
// (shown in its shortest exact form), a check box for bool, a line edit for text. Every editor
// exposes its value as its USER property, which is how the delegate reads and writes it.

#include <QItemEditorFactory>
#include <QString>
#include <QVariant>

namespace orv {

class OrvelItemEditorCreator : public QItemEditorFactory {
 public:
  OrvelItemEditorCreator() = default;

  QWidget* createEditor(int userType, QWidget* parent) const override;
  QByteArray valuePropertyName(int userType) const override;

  // The text shown for a value: "(x, y, z)" for coordinates, "(r, g, b, a)" for colours, the
  // shortest exact form for doubles, the value itself otherwise.
  static QString displayText(const QVariant& value);
};

}  // namespace orv
