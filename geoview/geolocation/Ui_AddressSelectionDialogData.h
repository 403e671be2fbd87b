/*
 * Creates the dialog's widgets, stacks them in one vertical layout and sets their texts. setupUi
 * does the building and calls retranslateUi at its end; the class that inherits the form then
 * works on the widgets through the public pointers. No signals are connected here, so what Ok or a
 * double click does is up to that class.
 */
#pragma once
// The address selection dialog's form: the address, the list of candidates, "Remember my
// choice" and the Ok button, with their object names and texts.

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

class Ui_AddressSelectionDialogData {
 public:
  // These pointers have no value until setupUi has run. The widgets are children of the form,
  // which deletes them.
  QVBoxLayout* verticalLayout;
  QLabel* label;
  QLabel* addressLabel;
  QLabel* label_3;
  QListWidget* resultsList;
  QCheckBox* rememberChoiceCB;
  QHBoxLayout* horizontalLayout;
  QPushButton* okButton;

  void setupUi(QDialog* form) {
    // A name given to the form beforehand is kept.
    if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("AddressSelectionDialogData"));
    form->resize(395, 406);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    label = new QLabel(form);
    label->setObjectName(QStringLiteral("label"));
    verticalLayout->addWidget(label);

    addressLabel = new QLabel(form);
    addressLabel->setObjectName(QStringLiteral("addressLabel"));
    verticalLayout->addWidget(addressLabel);

    label_3 = new QLabel(form);
    label_3->setObjectName(QStringLiteral("label_3"));
    verticalLayout->addWidget(label_3);

    resultsList = new QListWidget(form);
    resultsList->setObjectName(QStringLiteral("resultsList"));
    verticalLayout->addWidget(resultsList);

    rememberChoiceCB = new QCheckBox(form);
    rememberChoiceCB->setObjectName(QStringLiteral("rememberChoiceCB"));
    rememberChoiceCB->setChecked(false);
    verticalLayout->addWidget(rememberChoiceCB);

    // Created without a parent; addLayout below hands it to verticalLayout.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // This spacer and the equal one after the button share the spare width, which keeps Ok
    // centred.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    okButton = new QPushButton(form);
    okButton->setObjectName(QStringLiteral("okButton"));
    horizontalLayout->addWidget(okButton);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    // Has to come after all the widgets exist, because it writes to them through the pointers.
    retranslateUi(form);
  }

  // Calling this again, for example after a language change, also empties the address label, so
  // the address has to be set anew.
  void retranslateUi(QDialog* form) {
    form->setWindowTitle(tr("Dialog"));
    label->setText(tr("Multiples results found for address :"));
    addressLabel->setText(QString());
    label_3->setText(tr("Pick one of them in the list below and press Ok"));
    rememberChoiceCB->setText(tr("Remember my choice"));
    okButton->setText(tr("Ok"));
  }

 private:
  // Looks texts up under a fixed context name, which translation files have to use as well.
  static QString tr(const char* text) { return QCoreApplication::translate("AddressSelectionDialogData", text); }
};

namespace Ui {
class AddressSelectionDialogData : public Ui_AddressSelectionDialogData {};
}  // namespace Ui
