/*
 * Edits a coordinate as three line edits, converting through typetext both ways. The fields hold
 * the only copy of the value: setCoord writes their texts and coord() parses them anew on each
 * call.
 */
#include "orvel/gui/CoordEditor.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLineEdit>

#include "orvel/core/TypeText.h"

namespace orv {

CoordEditor::CoordEditor(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  const char* names[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    fields[i] = new QLineEdit(this);
    fields[i]->setObjectName(names[i]);
    fields[i]->setPlaceholderText(names[i]);
    auto* validator = new QDoubleValidator(fields[i]);
    // typetext reads a dot as the decimal sign whatever the user's locale, and may write exponents
    // such as "1e+20", so the validator must accept both.
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::ScientificNotation);
    fields[i]->setValidator(validator);
    layout->addWidget(fields[i]);
  }
  setFocusProxy(fields[0]);
}

Coord CoordEditor::coord() const {
  Coord c;
  for (int i = 0; i < 3; ++i) {
    float v = 0.f;
    // Texts "1.5", "" and "2" give (1.5, 0, 2).
    if (typetext::fromText(fields[i]->text().trimmed().toStdString(), v)) c[i] = v;
  }
  return c;
}

void CoordEditor::setCoord(const Coord& c) {
  for (int i = 0; i < 3; ++i) fields[i]->setText(QString::fromStdString(typetext::toText(c[i])));
}

}  // namespace orv
