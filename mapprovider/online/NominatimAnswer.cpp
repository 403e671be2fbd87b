/*
 * Builds the search URL for an address and turns the JSON reply into a geocoding result, skipping
 * places without a usable position.
 */
#include "mapprovider/online/NominatimAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>

namespace mapprovider {
namespace nominatim {

namespace {

// Accepts a JSON number or a decimal text and writes *out only on success. With limit 90, "48.85"
// passes, while "91", "nan" and a missing value fail.
bool readDegrees(const QJsonValue& value, double limit, double* out) {
  bool ok = value.isDouble();
  double d = value.toDouble();
  if (value.isString())
    d = value.toString().toDouble(&ok);
  if (!ok || !std::isfinite(d) || std::fabs(d) > limit)
    return false;
  *out = d;
  return true;
}

} // namespace

QUrl requestUrl(const QString& base, const QString& address, int limit) {
  QUrl url(base);
  QUrlQuery query(url);
  query.removeAllQueryItems(QStringLiteral("q"));
  // Encoded beforehand because QUrlQuery would leave a plus sign as it is, which many servers read
  // as a blank; "A&B" becomes "A%26B" and stays one value.
  query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(address)));
  // A format or limit already present in the base URL wins over the default.
  if (!query.hasQueryItem(QStringLiteral("format")))
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
  if (!query.hasQueryItem(QStringLiteral("limit")))
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
  url.setQuery(query);
  return url;
}

GeocodeResult read(const QByteArray& body, bool* ok) {
  GeocodeResult result;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  *ok = error.error == QJsonParseError::NoError && doc.isArray();
  if (!*ok)
    return result;
  for (const QJsonValue& item : doc.array()) {
    const QJsonObject place = item.toObject();
    GeocodedPlace p;
    if (!readDegrees(place.value(QStringLiteral("lat")), 90, &p.latitude) ||
        !readDegrees(place.value(QStringLiteral("lon")), 180, &p.longitude))
      continue;
    p.formattedAddress = place.value(QStringLiteral("display_name")).toString();
    p.type = place.value(QStringLiteral("type")).toString(QStringLiteral("locality"));
    result.results << p;
  }
  // An array whose places were all skipped also ends as ZERO_RESULTS, with *ok still true.
  result.status = result.results.isEmpty() ? QStringLiteral("ZERO_RESULTS") : QStringLiteral("OK");
  return result;
}

} // namespace nominatim
} // namespace mapprovider
