#pragma once
// What an address run tells the user about the addresses it could not place: one warning box
// per address not found, which the user can silence for the rest of the run, and one summary
// at the end of the run that lists them all and can copy the list.
//
// Both are modal message boxes in the window; in a headless run the warning is printed as
// every message is (showUserMessage) and no summary is made, as each failure was printed.

#include <QString>
#include <vector>

namespace orv {

// A node that the run left without a position.
struct UnplacedAddress {
  unsigned node = 0;
  QString address;
  QString reason;  // "not found", "skipped", "refused by the geocoder"
};

// The "Geolocalisation failed" box for an address not found, with its check box "Do not show
// this again during this run". Shows nothing while *silenced is true; sets it when the user
// ticks the box.
void warnAddressNotFound(const QString& address, bool* silenced);

// The list as the summary shows and copies it: one line per node, "node 3: <address> (not
// found)".
QString geocodingReviewText(const std::vector<UnplacedAddress>& unplaced);

// The summary box: "N nodes were not placed", the list, and the buttons "Copy list" (copies
// the list to the clipboard and closes the box) and "Close". Nothing for an empty list or in a
// headless run.
void showGeocodingReview(const std::vector<UnplacedAddress>& unplaced);

}  // namespace orv
