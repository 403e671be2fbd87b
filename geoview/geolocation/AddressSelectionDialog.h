#pragma once
// The dialog in which the user picks one of several places the geocoder found for an address.
//
// The geocoding fills it (clearList, setBaseAddress, addResultToList), runs it modally inside
// the view's scene and reads the picked row; the address run reads "Remember my choice"
// afterwards. "Ok", or a double click on a result, accepts it with that result; Escape or
// closing the window rejects it, which skips the address.

#include <QDialog>

#include "geoview/geolocation/Ui_AddressSelectionDialogData.h"

class AddressSelectionDialog : public QDialog, public Ui::AddressSelectionDialogData {
  Q_OBJECT
 public:
  explicit AddressSelectionDialog(QWidget* parent = nullptr);

  // Shows the address that was geocoded.
  void setBaseAddress(const QString& address);
  // Appends a candidate at the end of the list.
  void addResultToList(const QString& result);
  // Empties the list and unchecks "Remember my choice".
  void clearList();
  bool rememberAddressChoice() const;
  // The current row of the list; -1 when no row is current.
  int getPickedResultIdx();
};
