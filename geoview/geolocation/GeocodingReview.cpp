/*
 * Builds the two message boxes that report unplaced addresses, and the text behind the second one.
 * The warning takes one address at a time and keeps its "silenced" state in a flag owned by the
 * caller. The summary formats the whole list once and uses that one string for the shortened text,
 * the details and the clipboard. Both test headlessMessages() before they create a widget.
 */
#include "geoview/geolocation/GeocodingReview.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>

#include "orvel/gui/userMessages.h"

namespace orv {

namespace {

// The summary's text shows this many lines; the box's details and the copy hold them all.
constexpr int shownLines = 15;

}  // namespace

void warnAddressNotFound(const QString& address, bool* silenced) {
  if (*silenced) return;
  const QString text = QStringLiteral("No results were found for address : \n") + address;
  if (headlessMessages()) {
    showUserMessage(MessageLevel::Warning, QStringLiteral("Geolocalisation failed"), text, QString(),
                    QStringLiteral("no place was found for the address \"%1\".").arg(address));
    return;
  }
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Geolocalisation failed"), text, QMessageBox::Ok);
  auto* check = new QCheckBox(QStringLiteral("Do not show this again during this run"), &box);
  check->setObjectName(QStringLiteral("doNotShowAgainCB"));
  box.setCheckBox(check);
  // The check box is read after exec() returns and while box, its owner, still exists; the flag is
  // written however the box was closed.
  box.exec();
  *silenced = check->isChecked();
}

QString geocodingReviewText(const std::vector<UnplacedAddress>& unplaced) {
  QString text;
  // The address and the reason are filled in by one arg() call, so a "%3" inside an address is not
  // taken for a placeholder.
  for (const UnplacedAddress& u : unplaced)
    text += QStringLiteral("node %1: %2 (%3)\n").arg(u.node).arg(u.address, u.reason);
  return text;
}

void showGeocodingReview(const std::vector<UnplacedAddress>& unplaced) {
  if (unplaced.empty() || headlessMessages()) return;
  const QString list = geocodingReviewText(unplaced);
  QString shown = list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, shownLines).join(QLatin1Char('\n'));
  // With 20 nodes of one line each, 15 lines are shown and the text ends in "... and 5 more".
  if (int(unplaced.size()) > shownLines)
    shown += QStringLiteral("\n... and %1 more (Show Details...)").arg(int(unplaced.size()) - shownLines);
  const QString heading = unplaced.size() == 1 ? QStringLiteral("1 node was not placed:")
                                               : QStringLiteral("%1 nodes were not placed:").arg(unplaced.size());
  QMessageBox box(QMessageBox::Information, QStringLiteral("Geolocalisation"), heading + QStringLiteral("\n\n") + shown);
  box.setObjectName(QStringLiteral("geocodingReviewBox"));
  box.setDetailedText(list);
  QPushButton* copy = box.addButton(QStringLiteral("Copy list"), QMessageBox::ActionRole);
  copy->setObjectName(QStringLiteral("copyListButton"));
  box.addButton(QMessageBox::Close);
  box.setDefaultButton(QMessageBox::Close);
  box.exec();
  // Any button ends exec(), so the copy is made once the box has closed.
  if (box.clickedButton() == copy) QApplication::clipboard()->setText(list);
}

}  // namespace orv
