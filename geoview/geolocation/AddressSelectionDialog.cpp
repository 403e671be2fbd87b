/*
 * Offers a list of results for an address and accepts on the OK button or a double click, leaving
 * the choice to be read back from the widgets.
 */
#include "geoview/geolocation/AddressSelectionDialog.h"

AddressSelectionDialog::AddressSelectionDialog(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  connect(okButton, SIGNAL(clicked()), this, SLOT(accept()));
  connect(resultsList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // getPickedResultIdx reads the current row, so it is set before the dialog closes.
    resultsList->setCurrentItem(item);
    accept();
  });
}

void AddressSelectionDialog::setBaseAddress(const QString& address) { addressLabel->setText(address); }

void AddressSelectionDialog::addResultToList(const QString& result) { resultsList->addItem(result); }

void AddressSelectionDialog::clearList() {
  resultsList->clear();
  rememberChoiceCB->setChecked(false);
}

bool AddressSelectionDialog::rememberAddressChoice() const { return rememberChoiceCB->isChecked(); }

// Gives -1 while no row is current.
int AddressSelectionDialog::getPickedResultIdx() { return resultsList->currentRow(); }
