#pragma once
// The wire format between the map page widget and its page: statement texts, number forms and
// reply readings. Everything the widget sends or reads goes through here.

#include <QString>
#include <QVariant>
#include <utility>

namespace orv::mappage {

// A latitude, longitude or other real: QString::arg's default form ('g', six significant
// digits, C locale): 48.856614 -> "48.8566", 0.00001 -> "1e-05".
QString real(double value);
// A whole number in decimal.
QString integer(qlonglong value);
// A JavaScript string literal in double quotes holding exactly the given text: backslashes,
// double quotes and line terminators (LF, CR, U+2028, U+2029) are escaped, so the text can never
// end the literal early or add script.
QString stringLiteral(const QString& text);

// Reads a "(a, b)" reply: the first number from just after '(' to the last ',', the second from
// after that comma (and one more character when skipBlank) to the last ')'. Texts that are not
// numbers, and empty or null replies, read as 0.
std::pair<double, double> readPair(const QVariant& reply, bool skipBlank = false);

// Statement texts.
QString initStatement();  // "init(44.8084000, -0.5968050)"
QString mapExistsStatement();  // true once init has made the map
QString setCenterStatement(double latitude, double longitude);
QString pixelForLatLngStatement(double latitude, double longitude);
QString latLngForPixelStatement(int x, int y);
QString worldWidthStatement();
// Geocoding. "codeAddress(LITERAL)" starts a request and replies with its number (1, 2, ...
// in the page's life; readRequestNumber). The page keeps the answer of the last request started
// only and drops any later callback of an earlier one, so a request given up on can never end
// the next one with its own answer. The reading statements name the request:
//   "geocodingDone(N)"                    true once request N has its answer
//   "getGeocodingNumberOfResults(N)"      its result count (0 when N is not answered)
//   "getGeocodingResultAddress(I, N)"     result I's formatted address (null when not answered)
//   "getGeocodingResultLatLng(I, N)"      result I's pair reply (null when not answered)
//   "getGeocodingStatus(N)"               its status name (undefined when not answered)
// Each of them answers for request N only, and as if it had no answer for any other number.
// The same functions without N ("geocodingDone()", "getGeocodingResultLatLng(0)", ...) read
// the last request's state as it stands, as earlier versions of the page did.
QString codeAddressStatement(const QString& address);
// The number codeAddress replied; 0 when the page failed (no geocoder yet), which no request has.
qlonglong readRequestNumber(const QVariant& reply);
QString geocodingDoneStatement(qlonglong request);
QString geocodingResultCountStatement(qlonglong request);
QString geocodingResultAddressStatement(int index, qlonglong request);
QString geocodingResultLatLngStatement(int index, qlonglong request);
QString geocodingStatusStatement(qlonglong request);
QString getZoomStatement();
QString setZoomStatement(int zoom);
QString getCenterStatement();
QString clearBoundsStatement();
QString pushBoundsStatement(double latitude, double longitude);
QString applyBoundsStatement();
QString panByStatement(int dx, int dy);
// Reads a layout figure of the page, which makes it lay out what the statements before changed at
// once, instead of from a timer of its own.
QString layoutNowStatement();
QString southWestStatement();
QString northEastStatement();
QString switchToSatelliteStatement();
QString switchToRoadMapStatement();
QString switchToTerrainStatement();
QString switchToHybridStatement();

}  // namespace orv::mappage
