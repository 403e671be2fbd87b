/*
 * Chooses how a cell is drawn and edited from the type of its QVariant. Booleans never get an
 * editor: paint draws a check box and editorEvent writes the flipped value straight to the model.
 * Other types get a widget from the OrvelItemEditorCreator installed as the factory; setEditorData
 * fills it and setModelData stores the result. Line edits are handled here in both directions,
 * colour buttons only when filled, and what remains goes to QStyledItemDelegate.
 */
#include "orvel/gui/OrvelItemDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "orvel/core/TypeText.h"
#include "orvel/gui/ColorButton.h"
#include "orvel/gui/OrvelItemEditorCreator.h"

namespace orv {

namespace {

// Takes the indicator's size from the style and places it 4 pixels from the cell's left edge,
// centred vertically. Only painting uses it; a click counts anywhere in the cell.
QRect checkBoxRect(const QStyleOptionViewItem& option, const QWidget* widget) {
  QStyleOptionButton box;
  box.rect = option.rect;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
  return QRect(option.rect.left() + 4, option.rect.center().y() - indicator.height() / 2, indicator.width(),
               indicator.height());
}

}  // namespace

OrvelItemDelegate::OrvelItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent), creator(new OrvelItemEditorCreator) {
  // The base class keeps a plain pointer and takes no ownership; creator remains the owner.
  setItemEditorFactory(creator.get());
}

// The creator is destroyed before the base class part, so the base's pointer to it is dropped
// first.
OrvelItemDelegate::~OrvelItemDelegate() { setItemEditorFactory(nullptr); }

QString OrvelItemDelegate::displayText(const QVariant& value, const QLocale&) const {
  return OrvelItemEditorCreator::displayText(value);
}

void OrvelItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant value = index.data(Qt::DisplayRole);
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  if (value.userType() == QMetaType::Bool) {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption has filled in the text "true" or "false". Clearing it lets the style draw
    // just the background and selection, with the check box painted on top.
    background.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    QStyleOptionButton box;
    box.rect = checkBoxRect(option, widget);
    // A cell that is not editable shows its box as disabled, in line with editorEvent, which
    // toggles editable cells only.
    box.state = (value.toBool() ? QStyle::State_On : QStyle::State_Off) |
                ((index.flags() & Qt::ItemIsEditable) ? QStyle::State_Enabled : QStyle::State_None);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    return;
  }
  if (value.userType() == QMetaType::QColor) {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Kept before the item's text is cleared, since it is drawn further down, to the right of the
    // swatch.
    const QString text = item.text;
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect r = option.rect.adjusted(3, 3, -3, -3);
    // Twice as wide as high, but at most half the space. A cell of 100 by 26 leaves 94 by 20 and a
    // swatch 40 wide; a cell of 50 by 26 leaves 44 by 20 and a swatch 22 wide.
    const QRect swatch(r.left(), r.top(), qMin(r.height() * 2, r.width() / 2), r.height());
    ColorButton::paintSwatch(painter, swatch, value.value<QColor>());
    const QRect textRect = r.adjusted(swatch.width() + 6, 0, 0, 0);
    // The view paints its other cells with the same painter, so the pen must be put back.
    painter->save();
    painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
    painter->restore();
    return;
  }
  QStyledItemDelegate::paint(painter, option, index);
}

QSize OrvelItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  // Makes room for the swatch and its gap beside the text: at a height of 20, 46 pixels more.
  if (index.data(Qt::DisplayRole).userType() == QMetaType::QColor) s.rwidth() += 2 * s.height() + 6;
  return s;
}

QWidget* OrvelItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  // Booleans are toggled in place.
  if (index.data(Qt::EditRole).userType() == QMetaType::Bool) return nullptr;
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* button = qobject_cast<ColorButton*>(editor)) {
    // A chosen colour is the end of the edit.
    connect(button, &ColorButton::colorChanged, this, [this, button] {
      // createEditor is const but the signal is not, hence the cast. The view responds by calling
      // setModelData, so the colour is stored without waiting for the editor to lose focus.
      emit const_cast<OrvelItemDelegate*>(this)->commitData(button);
    });
  }
  return editor;
}

void OrvelItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QVariant value = index.data(Qt::EditRole);
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    // Doubles in their exact shortest form, not Qt's six significant digits.
    edit->setText(value.userType() == QMetaType::Double ? OrvelItemEditorCreator::displayText(value)
                                                        : value.toString());
    return;
  }
  if (auto* button = qobject_cast<ColorButton*>(editor)) {
    // Quietly: setting the colour shown is not an edit.
    const QSignalBlocker block(button);
    button->setColor(value.value<QColor>());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void OrvelItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    const QVariant old = index.data(Qt::EditRole);
    // The type of the value now in the model decides, not the text. For a double the trimmed text
    // is parsed and stored as a double; if parsing fails, the model keeps its old value.
    if (old.userType() == QMetaType::Double) {
      double d = 0;
      if (typetext::fromText(edit->text().trimmed().toStdString(), d)) model->setData(index, d, Qt::EditRole);
      return;
    }
    // Stored as a string; turning it into another type is up to the model.
    model->setData(index, edit->text(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

bool OrvelItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  const QVariant value = index.data(Qt::EditRole);
  // Cells that are not boolean, or are read-only, get the standard handling.
  if (value.userType() != QMetaType::Bool || !(index.flags() & Qt::ItemIsEditable))
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  bool toggle = false;
  switch (event->type()) {
    case QEvent::MouseButtonDblClick:
      // Taken, so that it opens no editor; each release toggles.
      return true;
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(event);
      // A double click brings two releases, so the value flips twice and ends as it began.
      toggle = me->button() == Qt::LeftButton && option.rect.contains(me->pos());
      break;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      toggle = key == Qt::Key_Space || key == Qt::Key_Select;
      break;
    }
    default:
      break;
  }
  if (!toggle) return false;
  // Returns the model's answer, so a refused change counts as an event not handled.
  return model->setData(index, !value.toBool(), Qt::EditRole);
}

}  // namespace orv
