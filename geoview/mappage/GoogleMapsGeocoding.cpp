// Geocoding of one address through the map page, with the user choosing among several results.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QPointer>

#include "geoview/geolocation/AddressSelectionDialog.h"
#include "geoview/geolocation/ProgressWidgetGraphicsProxy.h"
#include "geoview/mappage/GoogleMaps.h"
#include "geoview/mappage/MapPageProtocol.h"
#include "geoview/projection/places.h"
#include "orvel/gui/userMessages.h"

namespace orv {

std::string GoogleMaps::getLatLngForAddress(const QString& address, std::pair<double, double>& latLng,
                                            bool skipMultipleResults) {
  QPointer<GoogleMaps> self(this);
  // Every statement below names this request, so that the answer of one given up on earlier,
  // should it still arrive, is never read as this one's.
  const qlonglong request = mappage::readRequestNumber(evaluate(mappage::codeAddressStatement(address)));

  // The page's callback arrives from the event loop. A page without a map never answers, so the
  // wait ends after geocodingReplyTimeoutMs with the empty status, which callers treat as a
  // refusal (pause and retry).
  QElapsedTimer waited;
  waited.start();
  while (!evaluate(mappage::geocodingDoneStatement(request)).toBool()) {
    if (waited.elapsed() > geocodingReplyTimeoutMs) return std::string();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self) return std::string();
  }

  const unsigned count = evaluate(mappage::geocodingResultCountStatement(request)).toUInt();
  if (count >= 2 && skipMultipleResults) return "MULTIPLE_RESULTS";

  int chosen = 0;
  if (count >= 2 && headlessMessages()) {
    // Nobody can pick in a headless run: the place nearest to those found already is taken (the
    // first without any), and said.
    if (hasGeocodingContext) {
      double nearest = 1e300;
      for (unsigned i = 0; i < count; ++i) {
        const QVariant at = evaluate(mappage::geocodingResultLatLngStatement(int(i), request));
        if (at.isNull()) continue;
        const double away = angleBetween(mappage::readPair(at), geocodingContext);
        if (away < nearest) {
          nearest = away;
          chosen = int(i);
        }
      }
    }
    showUserMessage(MessageLevel::Warning, QStringLiteral("Geolocalisation"), QString(), QString(),
                    QStringLiteral("the address \"%1\" has %2 places; %3, \"%4\", was taken.")
                        .arg(address)
                        .arg(count)
                        .arg(hasGeocodingContext ? QStringLiteral("the nearest to the places found") : QStringLiteral("the first"))
                        .arg(evaluate(mappage::geocodingResultAddressStatement(chosen, request)).toString()));
  } else if (count >= 2 && addressDialog && addressDialogProxy) {
    const bool overlayWasShown = progressProxy && progressProxy->isVisible();
    if (overlayWasShown) progressProxy->setVisible(false);
    addressDialog->clearList();
    addressDialog->setBaseAddress(address);
    for (unsigned i = 0; i < count; ++i)
      addressDialog->addResultToList(evaluate(mappage::geocodingResultAddressStatement(int(i), request)).toString());
    addressDialogProxy->setVisible(true);
    const int result = addressDialog->exec();
    if (!self) return std::string();
    const int row = addressDialog->getPickedResultIdx();
    chosen = row >= 0 ? row : 0;
    addressDialogProxy->setVisible(false);
    if (overlayWasShown) progressProxy->setVisible(true);
    // Escape or closing the dialog: the user leaves this address without a position
    if (result != QDialog::Accepted) return "SKIPPED";
  }

  const QVariant position = evaluate(mappage::geocodingResultLatLngStatement(chosen, request));
  if (!position.isNull()) latLng = mappage::readPair(position);
  return evaluate(mappage::geocodingStatusStatement(request)).toString().toStdString();
}

}  // namespace orv
