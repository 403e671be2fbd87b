#pragma once
// Shows and edits values by their type (see OrvelItemEditorCreator): colours as swatches with
// their components, booleans as check boxes toggled by a click or the space key (no editor),
// coordinates and doubles in their exact text form.

#include <QStyledItemDelegate>
#include <memory>

namespace orv {

class OrvelItemEditorCreator;

class OrvelItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit OrvelItemDelegate(QObject* parent = nullptr);
  ~OrvelItemDelegate() override;

  QString displayText(const QVariant& value, const QLocale& locale) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  std::unique_ptr<OrvelItemEditorCreator> creator;
};

}  // namespace orv
