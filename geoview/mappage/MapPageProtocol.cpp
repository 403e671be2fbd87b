/*
 * Builds the JavaScript texts that the widget evaluates in the map page, and turns the page's
 * textual replies back into numbers. The functions keep no state and run nothing themselves: a
 * statement takes effect only when the caller evaluates it. For geocoding, the reply to
 * codeAddressStatement goes through readRequestNumber, and that number goes into the statements
 * that poll for the answer and read it. Replies holding a pair of numbers go through readPair.
 */
#include "geoview/mappage/MapPageProtocol.h"

#include <cmath>

namespace orv::mappage {

// The plain %1 form ignores the user's locale, so 44.5 never becomes "44,5", which JavaScript
// would take for two arguments.
QString real(double value) { return QString("%1").arg(value); }

QString integer(qlonglong value) { return QString("%1").arg(value); }

// Escapes in a single pass, so the backslashes it adds are not escaped again: a"b becomes "a\"b".
QString stringLiteral(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '\\': out += QLatin1String("\\\\"); break;
      case '"': out += QLatin1String("\\\""); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case 0x2028: out += QLatin1String("\\u2028"); break;
      case 0x2029: out += QLatin1String("\\u2029"); break;
      default: out += c;
    }
  }
  out += QLatin1Char('"');
  return out;
}

std::pair<double, double> readPair(const QVariant& reply, bool skipBlank) {
  const QString text = reply.toString();
  const int c = text.lastIndexOf(QLatin1Char(','));
  const int p = text.lastIndexOf(QLatin1Char(')'));
  // mid() with a negative length takes the rest; an empty or absurd range reads as 0.
  const QString first = c >= 1 ? text.mid(1, c - 1) : QString();
  const int secondStart = c + (skipBlank ? 2 : 1);
  const QString second = (c >= 0 && p >= secondStart) ? text.mid(secondStart, p - secondStart) : QString();
  return {first.toDouble(), second.toDouble()};
}

QString initStatement() { return QStringLiteral("init(44.8084000, -0.5968050)"); }
// The typeof test comes first because naming an undeclared variable would throw; !! then turns
// undefined or null into false.
QString mapExistsStatement() { return QStringLiteral("typeof map !== 'undefined' && !!map"); }

QString setCenterStatement(double latitude, double longitude) {
  return QString("map.setCenter(new google.maps.LatLng(%1, %2));").arg(real(latitude), real(longitude));
}

QString pixelForLatLngStatement(double latitude, double longitude) {
  return QString("mapProjectionAccessor.getPixelPositionOnScreenForLatLng(%1, %2);").arg(real(latitude), real(longitude));
}

QString latLngForPixelStatement(int x, int y) {
  return QString("mapProjectionAccessor.getLatLngForPixelPosition(%1, %2);").arg(integer(x), integer(y));
}

QString worldWidthStatement() { return QStringLiteral("mapProjectionAccessor.getProjection().getWorldWidth();"); }

QString codeAddressStatement(const QString& address) {
  return QStringLiteral("codeAddress(") + stringLiteral(address) + QStringLiteral(")");
}

qlonglong readRequestNumber(const QVariant& reply) {
  bool ok = false;
  const double n = reply.toDouble(&ok);
  // Doubles hold whole numbers exactly up to this bound. A NaN fails n >= 1, and 1.5 fails the
  // floor test.
  return ok && n >= 1 && n <= 9007199254740992.0 && n == std::floor(n) ? qlonglong(n) : 0;
}

QString geocodingDoneStatement(qlonglong request) { return QString("geocodingDone(%1)").arg(integer(request)); }
QString geocodingResultCountStatement(qlonglong request) {
  return QString("getGeocodingNumberOfResults(%1)").arg(integer(request));
}
// The index must be below the result count: the page does not check it and would throw.
QString geocodingResultAddressStatement(int index, qlonglong request) {
  return QString("getGeocodingResultAddress(%1, %2)").arg(integer(index), integer(request));
}
QString geocodingResultLatLngStatement(int index, qlonglong request) {
  return QString("getGeocodingResultLatLng(%1, %2)").arg(integer(index), integer(request));
}
QString geocodingStatusStatement(qlonglong request) {
  return QString("getGeocodingStatus(%1)").arg(integer(request));
}
QString getZoomStatement() { return QStringLiteral("map.getZoom();"); }
QString setZoomStatement(int zoom) { return QString("map.setZoom(%1);").arg(integer(zoom)); }
QString getCenterStatement() { return QStringLiteral("map.getCenter().toString();"); }
// Must run before the first push, since the page declares mapBounds without giving it an array.
QString clearBoundsStatement() { return QStringLiteral("mapBounds = [];"); }
QString pushBoundsStatement(double latitude, double longitude) {
  return QString("mapBounds.push(new google.maps.LatLng(%1, %2));").arg(real(latitude), real(longitude));
}
QString applyBoundsStatement() { return QStringLiteral("setMapBounds(mapBounds);"); }
QString panByStatement(int dx, int dy) { return QString("map.panBy(%1, %2);").arg(integer(dx), integer(dy)); }
QString layoutNowStatement() { return QStringLiteral("document.documentElement.offsetWidth;"); }
QString southWestStatement() { return QStringLiteral("map.getBounds().getSouthWest().toString();"); }
QString northEastStatement() { return QStringLiteral("map.getBounds().getNorthEast().toString();"); }
QString switchToSatelliteStatement() { return QStringLiteral("switchToSatelliteView()"); }
QString switchToRoadMapStatement() { return QStringLiteral("switchToRoadMapView()"); }
QString switchToTerrainStatement() { return QStringLiteral("switchToTerrainView()"); }
QString switchToHybridStatement() { return QStringLiteral("switchToHybridView()"); }

}  // namespace orv::mappage
