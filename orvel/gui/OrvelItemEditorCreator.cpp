/*
 * Maps the type id of a value to an editor widget, to the name of the property holding that
 * widget's value, and to display text. createEditor and valuePropertyName must stay in step: a
 * type given a new widget needs the matching property name. OrvelItemDelegate uses displayText for
 * cells and also to fill its line edits with doubles.
 */
#include "orvel/gui/OrvelItemEditorCreator.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QLineEdit>
#include <QSpinBox>
#include <climits>

#include "orvel/core/TypeText.h"
#include "orvel/gui/ColorButton.h"
#include "orvel/gui/CoordEditor.h"
#include "orvel/gui/MetaTypes.h"

namespace orv {

QWidget* OrvelItemEditorCreator::createEditor(int userType, QWidget* parent) const {
  // The id of Coord is assigned when the type is registered at run time, so it cannot be a case
  // label and is compared first.
  if (userType == qMetaTypeId<Coord>()) return new CoordEditor(parent);
  switch (userType) {
    case QMetaType::QColor:
      return new ColorButton(parent);
    case QMetaType::Bool:
      return new QCheckBox(parent);
    case QMetaType::Int: {
      auto* box = new QSpinBox(parent);
      // A QSpinBox goes from 0 to 99 by default and would clamp other values.
      box->setRange(INT_MIN, INT_MAX);
      box->setFrame(false);
      return box;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      auto* edit = new QLineEdit(parent);
      auto* validator = new QDoubleValidator(edit);
      // Keeps the point as decimal separator, "2.5" and not "2,5", whatever the user's locale.
      validator->setLocale(QLocale::c());
      validator->setNotation(QDoubleValidator::ScientificNotation);
      edit->setValidator(validator);
      edit->setFrame(false);
      return edit;
    }
    default: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(false);
      return edit;
    }
  }
}

QByteArray OrvelItemEditorCreator::valuePropertyName(int userType) const {
  if (userType == qMetaTypeId<Coord>()) return "coord";
  switch (userType) {
    case QMetaType::QColor:
      return "color";
    case QMetaType::Bool:
      return "checked";
    case QMetaType::Int:
      return "value";
    // Covers the line edits: doubles, floats and the types without a case in createEditor.
    default:
      return "text";
  }
}

QString OrvelItemEditorCreator::displayText(const QVariant& value) {
  if (value.userType() == qMetaTypeId<Coord>()) {
    const Coord c = value.value<Coord>();
    return QString("(%1, %2, %3)")
        .arg(QString::fromStdString(typetext::toText(c[0])), QString::fromStdString(typetext::toText(c[1])),
             QString::fromStdString(typetext::toText(c[2])));
  }
  switch (value.userType()) {
    case QMetaType::QColor: {
      const QColor c = value.value<QColor>();
      // Opaque red reads "(255, 0, 0, 255)".
      return QString("(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
    }
    case QMetaType::Double:
      return QString::fromStdString(typetext::toText(value.toDouble()));
    case QMetaType::Float:
      return QString::fromStdString(typetext::toText(value.toFloat()));
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
      return value.toString();
  }
}

}  // namespace orv
