// The dialog in which the user picks one of several geocoding results.

#include <QtTest>

#include "geoview/geolocation/AddressSelectionDialog.h"

// The two tests that call exec() queue their input with a zero timer first, because exec() blocks
// until the dialog closes; the other two work on the widgets without showing the dialog.
class AddressSelectionDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void form();
  void clearListEmptiesAndUnchecks();
  void okAcceptsWithThePickedRow_data();
  void okAcceptsWithThePickedRow();
  void escapeRejects();
};

void AddressSelectionDialogTest::form() {
  AddressSelectionDialog dialog(nullptr);
  QCOMPARE(dialog.objectName(), QString("AddressSelectionDialogData"));
  QCOMPARE(dialog.windowTitle(), QString("Dialog"));
  QCOMPARE(dialog.size(), QSize(395, 406));
  QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QString("Multiples results found for address :"));
  QCOMPARE(dialog.findChild<QLabel*>("label_3")->text(), QString("Pick one of them in the list below and press Ok"));
  QCOMPARE(dialog.findChild<QCheckBox*>("rememberChoiceCB")->text(), QString("Remember my choice"));
  QCOMPARE(dialog.findChild<QPushButton*>("okButton")->text(), QString("Ok"));
  QVERIFY(dialog.findChild<QListWidget*>("resultsList"));
  // A new dialog must not start with the choice remembered, or the first answer would be kept
  // without the user asking for it.
  QVERIFY(!dialog.rememberAddressChoice());
  // Top to bottom in one vertical layout.
  auto* layout = dialog.findChild<QVBoxLayout*>("verticalLayout");
  // Stops here when the layout is missing, since the next lines dereference it.
  QVERIFY(layout);
  QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget*>(dialog.label));
  QCOMPARE(layout->itemAt(1)->widget(), static_cast<QWidget*>(dialog.addressLabel));
  // Index 2 is passed over without a check; the list is expected at 3, after the address label at
  // 1.
  QCOMPARE(layout->itemAt(3)->widget(), static_cast<QWidget*>(dialog.resultsList));
  QCOMPARE(layout->itemAt(4)->widget(), static_cast<QWidget*>(dialog.rememberChoiceCB));
  QCOMPARE(layout->itemAt(5)->layout(), static_cast<QLayout*>(dialog.horizontalLayout));

  dialog.setBaseAddress("10 Downing Street");
  QCOMPARE(dialog.addressLabel->text(), QString("10 Downing Street"));
  // A null string must empty the address label and leave the heading label as it was.
  dialog.setBaseAddress(QString());
  QCOMPARE(dialog.addressLabel->text(), QString());
  QCOMPARE(dialog.label->text(), QString("Multiples results found for address :"));
}

void AddressSelectionDialogTest::clearListEmptiesAndUnchecks() {
  AddressSelectionDialog dialog(nullptr);
  dialog.addResultToList("Paris, France");
  dialog.addResultToList("Paris, Texas, USA");
  // Picks a row and ticks the box first, so that clearList() has both a selection and a check mark
  // to undo.
  dialog.resultsList->setCurrentRow(1);
  dialog.rememberChoiceCB->setChecked(true);
  QVERIFY(dialog.rememberAddressChoice());
  dialog.clearList();
  QCOMPARE(dialog.resultsList->count(), 0);
  // With no rows left the index is -1, so a caller must check it before using it as an index into
  // the results.
  QCOMPARE(dialog.getPickedResultIdx(), -1);
  QVERIFY(!dialog.rememberAddressChoice());
}

void AddressSelectionDialogTest::okAcceptsWithThePickedRow_data() {
  QTest::addColumn<int>("pick");
  // Row 2 comes with row 0 so that neither a fixed first row nor a fixed last row could pass both
  // cases.
  QTest::newRow("third row") << 2;
  QTest::newRow("first row") << 0;
}

void AddressSelectionDialogTest::okAcceptsWithThePickedRow() {
  QFETCH(int, pick);
  AddressSelectionDialog dialog(nullptr);
  const QStringList results{"Springfield, Illinois", "Springfield, Missouri", "Springfield, Massachusetts"};
  for (const QString& r : results) dialog.addResultToList(r);
  // Rows keep the order in which they were added, which is what lets the picked row serve as an
  // index into the caller's results.
  for (int i = 0; i < results.size(); ++i) QCOMPARE(dialog.resultsList->item(i)->text(), results[i]);
  // Runs inside the event loop of exec(). The captured locals are still alive then, as this
  // function waits in exec().
  QTimer::singleShot(0, &dialog, [&] {
    QListWidgetItem* item = dialog.resultsList->item(pick);
    // Item views take mouse input on their viewport, and visualItemRect() is in viewport
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(dialog.resultsList->viewport(), Qt::LeftButton, {}, dialog.resultsList->visualItemRect(item).center());
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
  });
  QCOMPARE(dialog.exec(), int(QDialog::Accepted));
  // The pick must still be readable after the dialog has closed, as callers ask for it once exec()
  // has returned.
  QCOMPARE(dialog.getPickedResultIdx(), pick);
}

void AddressSelectionDialogTest::escapeRejects() {
  AddressSelectionDialog dialog(nullptr);
  dialog.addResultToList("Springfield, Illinois");
  QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

QTEST_MAIN(AddressSelectionDialogTest)
#include "AddressSelectionDialogTest.moc"
