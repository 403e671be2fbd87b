/*
 * Checks the text exchanged with the map page without loading a page. One half covers what goes
 * out: the form of numbers, the complete statements, the quoting of addresses and the page's HTML.
 * The other half covers what comes back: pairs of coordinates and request numbers, read from
 * QVariant replies that may be empty or malformed. The functions under test are called with plain
 * values and the tests share no state, so each can run by itself.
 */
#include <QtTest>

#include "geoview/mappage/MapPageProtocol.h"
#include "geoview/mappage/htmlMap.h"

using namespace orv::mappage;

class MapPageProtocolTest : public QObject {
  Q_OBJECT
 private slots:
  void realNumberForm_data();
  void realNumberForm();
  void statementsCarryTheNumberForms();
  void pairReplies_data();
  void pairReplies();
  void pairRepliesKeepEveryDigit_data();
  void pairRepliesKeepEveryDigit();
  void addressLiteralEscapesEverythingThatCouldEndIt_data();
  void addressLiteralEscapesEverythingThatCouldEndIt();
  void pageHostIsAPlainHostName();
};

void MapPageProtocolTest::realNumberForm_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  // Six significant digits, not six decimals: two digits before the point leave four after it.
  QTest::newRow("six significant digits") << 48.856614 << "48.8566";
  // JavaScript reads the exponent form as a number too, so it can stand in a statement as it is.
  QTest::newRow("small magnitudes in exponent form") << 0.00001 << "1e-05";
  QTest::newRow("negative, trailing zero dropped") << -0.5968050 << "-0.596805";
  QTest::newRow("rounded") << 139.691706 << "139.692";
  QTest::newRow("whole") << 180.0 << "180";
  QTest::newRow("zero") << 0.0 << "0";
}

void MapPageProtocolTest::realNumberForm() {
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(real(value), text);
}

void MapPageProtocolTest::statementsCarryTheNumberForms() {
  // The start position is fixed text with seven decimals. The six-digit form would drop its
  // trailing zeros.
  QCOMPARE(initStatement(), QString("init(44.8084000, -0.5968050)"));
  QCOMPARE(setCenterStatement(48.856614, 0.00001), QString("map.setCenter(new google.maps.LatLng(48.8566, 1e-05));"));
  // 151.2093 has seven significant digits and goes out as 151.209.
  QCOMPARE(pixelForLatLngStatement(-33.8688, 151.2093),
           QString("mapProjectionAccessor.getPixelPositionOnScreenForLatLng(-33.8688, 151.209);"));
  QCOMPARE(latLngForPixelStatement(512, -7), QString("mapProjectionAccessor.getLatLngForPixelPosition(512, -7);"));
  QCOMPARE(pushBoundsStatement(1.5, -2), QString("mapBounds.push(new google.maps.LatLng(1.5, -2));"));
  QCOMPARE(panByStatement(-30, 10), QString("map.panBy(-30, 10);"));
  QCOMPARE(setZoomStatement(20), QString("map.setZoom(20);"));
  QCOMPARE(codeAddressStatement("Paris"), QString("codeAddress(\"Paris\")"));
  // the reading statements name the request that codeAddress replied
  QCOMPARE(geocodingDoneStatement(7), QString("geocodingDone(7)"));
  QCOMPARE(geocodingResultCountStatement(7), QString("getGeocodingNumberOfResults(7)"));
  // The index of the result comes first, the number of the request second.
  QCOMPARE(geocodingResultAddressStatement(1, 7), QString("getGeocodingResultAddress(1, 7)"));
  QCOMPARE(geocodingResultLatLngStatement(3, 12), QString("getGeocodingResultLatLng(3, 12)"));
  QCOMPARE(geocodingStatusStatement(7), QString("getGeocodingStatus(7)"));
  // Numbers from JavaScript arrive as doubles, so a whole double has to be accepted as a request
  // number.
  QCOMPARE(readRequestNumber(QVariant(3.0)), 3LL);
  QCOMPARE(readRequestNumber(QVariant()), 0LL);  // the page had no geocoder
  QCOMPARE(readRequestNumber(QVariant(QString("x"))), 0LL);
  // A fraction is not cut down to 2. It gives 0, the same answer as for a reply that holds no
  // number.
  QCOMPARE(readRequestNumber(QVariant(2.5)), 0LL);
}

void MapPageProtocolTest::pairReplies_data() {
  QTest::addColumn<QVariant>("reply");
  QTest::addColumn<bool>("skipBlank");
  QTest::addColumn<double>("first");
  QTest::addColumn<double>("second");
  // skipBlank says that a blank follows the comma and is to be passed over before the second
  // number is read.
  QTest::newRow("pixel") << QVariant("(512, 384.5)") << true << 512.0 << 384.5;
  // Without skipBlank the blank stays in front of the second number, which must still be read,
  // sign included.
  QTest::newRow("position") << QVariant("(-33.8688, 151.209)") << false << -33.8688 << 151.209;
  QTest::newRow("centre") << QVariant("(44.8084, -0.596805)") << false << 44.8084 << -0.596805;
  QTest::newRow("exponent") << QVariant("(1e-05, 2)") << false << 1e-05 << 2.0;
  // A reply that cannot be read gives (0, 0) and no error, so a caller cannot tell it from a real
  // position at 0, 0.
  QTest::newRow("empty") << QVariant("") << false << 0.0 << 0.0;
  QTest::newRow("null") << QVariant() << true << 0.0 << 0.0;
  QTest::newRow("not numbers") << QVariant("(a, b)") << false << 0.0 << 0.0;
  // Without a comma the whole pair is zero, even though the 5 could be read.
  QTest::newRow("no comma") << QVariant("(5)") << false << 0.0 << 0.0;
  // The character after the comma is passed over without a look at what it is: the 2 of 20 is lost
  // and 0 remains.
  QTest::newRow("no blank, skipped anyway") << QVariant("(10,20)") << true << 10.0 << 0.0;
}

void MapPageProtocolTest::pairReplies() {
  QFETCH(QVariant, reply);
  QFETCH(bool, skipBlank);
  QFETCH(double, first);
  QFETCH(double, second);
  const auto p = readPair(reply, skipBlank);
  QCOMPARE(p.first, first);
  QCOMPARE(p.second, second);
}

void MapPageProtocolTest::pairRepliesKeepEveryDigit_data() {
  // The page writes numbers with as many digits as their double needs (up to 17); each must
  // read back as exactly that double, never through single precision.
  QTest::addColumn<QString>("reply");
  QTest::addColumn<bool>("skipBlank");
  QTest::addColumn<double>("first");
  QTest::addColumn<double>("second");
  QTest::newRow("15 digits") << "(48.8566140000000, 2.35222190000000)" << false << 48.856614 << 2.3522219;
  QTest::newRow("16 digits") << "(-33.86881999999999, 151.2092955000001)" << false << -33.86881999999999
                             << 151.2092955000001;
  // 0.30000000000000004 is the double next to 0.3. A reader that stopped at 16 digits would return
  // 0.3.
  QTest::newRow("17 digits") << "(0.30000000000000004, 179.99999999999997)" << false << 0.30000000000000004
                             << 179.99999999999997;
  QTest::newRow("17 digits near the limits") << "(-89.999999999999986, -179.99999999999986)" << false
                                             << -89.999999999999986 << -179.99999999999986;
  // JavaScript writes the exponent without a leading zero, e-7 and not e-07.
  QTest::newRow("17 digits with exponent") << "(1.2345678901234567e-7, 52.520006599999995)" << false
                                           << 1.2345678901234567e-7 << 52.520006599999995;
  // The same precision is asked of the path that skips the blank.
  QTest::newRow("pixel, 17 digits") << "(512.00000000000011, 384.49999999999994)" << true << 512.00000000000011
                                    << 384.49999999999994;
}

void MapPageProtocolTest::pairRepliesKeepEveryDigit() {
  QFETCH(QString, reply);
  QFETCH(bool, skipBlank);
  QFETCH(double, first);
  QFETCH(double, second);
  const auto p = readPair(QVariant(reply), skipBlank);
  // Exact: QCOMPARE on doubles would forgive the last digits.
  QVERIFY2(p.first == first, qPrintable(QString::number(p.first, 'g', 17)));
  QVERIFY2(p.second == second, qPrintable(QString::number(p.second, 'g', 17)));
}

void MapPageProtocolTest::addressLiteralEscapesEverythingThatCouldEndIt_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("literal");
  QTest::newRow("plain") << "10 Downing Street, London" << "\"10 Downing Street, London\"";
  QTest::newRow("quote") << "The \"Old\" Inn" << "\"The \\\"Old\\\" Inn\"";
  // Each quote gets a backslash, so the literal ends only at its own closing quote and the rest
  // stays text.
  QTest::newRow("script injection") << "\"); alert(1); (\"" << "\"\\\"); alert(1); (\\\"\"";
  // The address is a, backslash, quote, b. The backslash is doubled and the quote gets one of its
  // own, which makes three backslashes before the quote.
  QTest::newRow("backslash before quote") << "a\\\"b" << "\"a\\\\\\\"b\"";
  QTest::newRow("line terminators") << QString("a\nb\rc") + QChar(0x2028) + "d" + QChar(0x2029)
                                    << "\"a\\nb\\rc\\u2028d\\u2029\"";
  QTest::newRow("non-ASCII kept") << QString::fromUtf8("Z\u00fcrich, \u65e5\u672c") << QString::fromUtf8("\"Z\u00fcrich, \u65e5\u672c\"");
  // The literal is delimited by double quotes, so a single quote cannot end it.
  QTest::newRow("single quotes kept") << "l'Isle" << "\"l'Isle\"";
}

void MapPageProtocolTest::addressLiteralEscapesEverythingThatCouldEndIt() {
  QFETCH(QString, address);
  QFETCH(QString, literal);
  QCOMPARE(stringLiteral(address), literal);
}

void MapPageProtocolTest::pageHostIsAPlainHostName() {
  // The host may carry a port, which has to reach the script's address unchanged.
  const QString page = orv::mapPageHtml("maps.example.org:8443");
  QVERIFY(page.contains("src=\"https://maps.example.org:8443/maps/api/js?sensor=false\""));
  QVERIFY(page.contains("<div id=\"map_canvas\" style=\"width:100%; height:100%\"></div>"));
  // A host that would add markup is refused in favour of the built-in provider.
  const QString hostile = orv::mapPageHtml("x\"></script><script>alert(1)</script><script src=\"y");
  QVERIFY(!hostile.contains("alert(1)"));
  // The page must still load a map script, so refusing the host may not simply leave the script
  // out.
  QVERIFY(hostile.contains("/maps/api/js?sensor=false"));
}

// No application object is created, as nothing here needs widgets or an event loop. A test that
// does would need QTEST_MAIN.
QTEST_APPLESS_MAIN(MapPageProtocolTest)
#include "MapPageProtocolTest.moc"
