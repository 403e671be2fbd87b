/*
 * Builds the overlay's contents: the comment on top, and below it the progress bar with the Cancel
 * button on its right. setupUi creates the widgets and colours the bar, then retranslateUi sets
 * the texts. The click on Cancel is connected by the class that inherits the form.
 */
#pragma once
// The progress overlay's form: a comment line, a progress bar and the Cancel button.

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

class Ui_ProgressWidgetData {
 public:
  QVBoxLayout* verticalLayout;
  QLabel* commentLabel;
  QHBoxLayout* horizontalLayout;
  QProgressBar* progressBar;
  QPushButton* cancelButton;

  void setupUi(QWidget* form) {
    if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("ProgressWidgetData"));
    form->resize(303, 106);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    commentLabel = new QLabel(form);
    commentLabel->setObjectName(QStringLiteral("commentLabel"));
    verticalLayout->addWidget(commentLabel);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    progressBar = new QProgressBar(form);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // Active and inactive windows get the same cyan, so the bar keeps its colour when the window
    // loses the focus; only a disabled bar turns grey.
    QPalette palette;
    const QBrush active(QColor(0, 255, 255), Qt::SolidPattern);
    const QBrush disabled(QColor(153, 153, 153), Qt::SolidPattern);
    palette.setBrush(QPalette::Active, QPalette::Highlight, active);
    palette.setBrush(QPalette::Inactive, QPalette::Highlight, active);
    palette.setBrush(QPalette::Disabled, QPalette::Highlight, disabled);
    progressBar->setPalette(palette);
    // Stands until the first setProgress call; with the bar's default range of 0 to 100 it shows
    // 20%.
    progressBar->setValue(20);
    horizontalLayout->addWidget(progressBar);
    cancelButton = new QPushButton(form);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    horizontalLayout->addWidget(cancelButton);
    verticalLayout->addLayout(horizontalLayout);

    retranslateUi(form);
  }

  // Also empties the comment, so a call during a run blanks it until the next setComment.
  void retranslateUi(QWidget* form) {
    form->setWindowTitle(tr("Form"));
    commentLabel->setText(QString());
    cancelButton->setText(tr("Cancel"));
  }

 private:
  static QString tr(const char* text) { return QCoreApplication::translate("ProgressWidgetData", text); }
};

namespace Ui {
class ProgressWidgetData : public Ui_ProgressWidgetData {};
}  // namespace Ui
