/*
 * Builds the panel's widget tree in setupUi and keeps plain pointers to its parts. They hold no
 * valid value until setupUi has run, so it must come before any use of them, retranslateUi
 * included. Every widget gets a Qt parent, so deleting the form deletes them all and this class
 * frees nothing.
 */
#pragma once
// The get-information panel's form: a white frame holding a bold title label, a line naming an
// edge's ends (hidden for other elements) and a table of the element's values, 300 pixels wide.

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

class Ui_ElementInformationsWidgetData {
 public:
  QVBoxLayout* verticalLayout;
  QFrame* frame;
  QVBoxLayout* verticalLayout_2;
  QLabel* label;
  QLabel* endsLabel;
  QTableView* tableView;

  void setupUi(QWidget* form) {
    if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("ElementInformationsWidget"));
    form->resize(300, 300);
    // Equal minimum and maximum widths pin the width at 300, while the height may range from 0 to
    // Qt's own upper limit for widgets.
    form->setMinimumSize(QSize(300, 0));
    form->setMaximumSize(QSize(300, 16777215));

    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    frame = new QFrame(form);
    frame->setObjectName(QStringLiteral("frame"));
    // The #frame selector matches the object name set above; without a selector the border would
    // also reach the child widgets.
    frame->setStyleSheet(QStringLiteral("#frame{\nbackground-color: white;\nborder: 1px solid #C9C9C9;\n}"));
    verticalLayout_2 = new QVBoxLayout(frame);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(5);
    verticalLayout_2->setContentsMargins(0, 5, 0, 0);

    label = new QLabel(frame);
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QStringLiteral("font: bold 10px;\ncolor: black;\nbackground-color: white;"));
    label->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(label);

    endsLabel = new QLabel(frame);
    endsLabel->setObjectName(QStringLiteral("endsLabel"));
    endsLabel->setStyleSheet(QStringLiteral("font: 10px;\ncolor: black;\nbackground-color: white;"));
    endsLabel->setAlignment(Qt::AlignCenter);
    endsLabel->setWordWrap(true);
    // Plain text shows a name such as <b>x</b> literally instead of reading it as markup.
    endsLabel->setTextFormat(Qt::PlainText);
    // A hidden widget takes no room in the layout, and an explicit hide() lasts when the form is
    // shown.
    endsLabel->hide();
    verticalLayout_2->addWidget(endsLabel);

    tableView = new QTableView(frame);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setStyleSheet(
        QStringLiteral("QTableView {\nbackground-color: white;\nborder: 0px;\n}\nQHeaderView::section {\n"
                       "background-color: white;\nwidth: 150px;\nfont: bold 10px;\ncolor: black;\n}"));
    tableView->setFrameShape(QFrame::NoFrame);
    tableView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    tableView->setAlternatingRowColors(true);
    tableView->setSelectionMode(QAbstractItemView::NoSelection);
    tableView->setShowGrid(false);
    tableView->horizontalHeader()->setVisible(false);
    // The last column takes the width left over, even though the header itself is hidden.
    tableView->horizontalHeader()->setStretchLastSection(true);
    verticalLayout_2->addWidget(tableView);

    verticalLayout->addWidget(frame);

    retranslateUi(form);
  }

  // Empties both labels, so a call made while an element is displayed erases its title and ends.
  void retranslateUi(QWidget* form) {
    form->setWindowTitle(tr("Form"));
    label->setText(QString());
    endsLabel->setText(QString());
  }

 private:
  static QString tr(const char* text) { return QCoreApplication::translate("ElementInformationsWidgetData", text); }
};

namespace Ui {
class ElementInformationsWidgetData : public Ui_ElementInformationsWidgetData {};
}  // namespace Ui
