#pragma once

#include "mapprovider/Gazetteer.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace mapprovider {

// The Nominatim JSON form of geocoding, the open geocoder most users can reach:
//   request  BASE?q=ADDRESS&format=json&limit=10 (BASE is the service's search URL, such as
//            https://nominatim.example.org/search; its own query items are kept)
//   answer   a JSON array of places [{"display_name", "lat", "lon", "type", ...}], latitudes
//            and longitudes as decimal texts (or numbers), most relevant first
// Its public usage rules are the provider's defaults for it: one request per second at most,
// an identifying User-Agent, and answers kept in the answer cache.
namespace nominatim {

QUrl requestUrl(const QString& base, const QString& address, int limit = 10);

// The answer as the map API's geocoding result: "OK" with the places whose position reads
// (display_name as the formatted address), "ZERO_RESULTS" for an empty array. *ok is false
// for a body that is not such an array (then the result is empty).
GeocodeResult read(const QByteArray& body, bool* ok);

} // namespace nominatim
} // namespace mapprovider
