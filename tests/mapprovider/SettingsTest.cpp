// The provider's settings: validation, the geocoder's refusals and the command line.

#include "mapprovider/Settings.h"

#include <QCommandLineParser>
#include <QtTest>

using mapprovider::Settings;

// Drives a fresh Settings object in each test row, so no quota, forced status or delay carries
// over to the next. Setters are judged by their boolean result and by what the getters give
// afterwards, which shows that a refused value leaves the earlier one in place. Geocoder times are
// passed in as millisecond arguments, so no test has to sleep. The command-line tests register the
// options on a real QCommandLineParser, parse a list, apply it, and read the result through the
// same getters. Qt Test pairs a slot with the _data slot of the same name, and QFETCH names must
// match its columns.
class SettingsTest : public QObject {
  Q_OBJECT

private slots:
  void defaults() {
    Settings s;
    QCOMPARE(s.providerHost(), QStringLiteral("maps.geoview.invalid"));
    // The .invalid top-level domain is reserved and never resolves, so an unconfigured provider
    // names no real server.
    QVERIFY(s.providerHost().endsWith(QLatin1String(".invalid")));
    QCOMPARE(s.apiScriptUrl().toString(), QStringLiteral("https://maps.geoview.invalid/maps/api/js?sensor=false"));
    // An empty template or URL means that online service is off, and with both off there are no
    // pass-through hosts.
    QVERIFY(s.onlineTileUrlTemplate().isEmpty());
    QVERIFY(s.onlineGeocoderUrl().isEmpty());
    QVERIFY(s.passThroughHosts().isEmpty());
    QCOMPARE(s.rateLimitPerSecond(), 0);
    QCOMPARE(s.forcedStatusCount(), 0);
    // Compares addresses, not values: both calls must return a reference to the same object.
    QCOMPARE(&Settings::global(), &Settings::global());
  }

  void providerHosts_data() {
    // Only a bare host name is accepted. A port, a path, a blank or markup makes the whole value
    // refused; nothing is trimmed off to rescue it.
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("name") << "tiles.example.org" << true;
    QTest::newRow("capitals folded") << "Maps.Example.ORG" << true;
    QTest::newRow("single label") << "localhost" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("with a path") << "example.org/maps" << false;
    QTest::newRow("with a port") << "example.org:8080" << false;
    QTest::newRow("markup") << "a\"><script>x</script>" << false;
    QTest::newRow("blank") << "exa mple.org" << false;
    QTest::newRow("label ending in a hyphen") << "bad-.example.org" << false;
  }
  void providerHosts() {
    QFETCH(QString, host);
    QFETCH(bool, accepted);
    Settings s;
    QCOMPARE(s.setProviderHost(host), accepted);
    // An accepted host is stored in lower case, so "Maps.Example.ORG" reads back as
    // "maps.example.org". After a refusal the default host must still be there.
    QCOMPARE(s.providerHost(), accepted ? host.toLower() : Settings::defaultProviderHost());
  }

  void onlineServices_data() {
    QTest::addColumn<QString>("tiles");
    QTest::addColumn<QString>("geocoder");
    QTest::addColumn<QStringList>("hosts");  // the hosts requests may reach: the accepted ones
    QTest::newRow("usual forms") << "https://tile.example.org/{z}/{x}/{y}.png" << "https://geo.example.org/json"
                                 << QStringList{"tile.example.org", "geo.example.org"};
    QTest::newRow("type and address placeholders") << "http://t.example.org/{type}/{z}/{x}/{y}"
                                                   << "https://geo.example.org/q/{address}"
                                                   << QStringList{"t.example.org", "geo.example.org"};
    // Both services sit on one host, which must be listed once, not twice.
    QTest::newRow("one service for both") << "https://maps.example.org/{z}/{x}/{y}.png" << "https://maps.example.org/geo"
                                          << QStringList{"maps.example.org"};
    // Both values are refused here: the template has no {y}, and the geocoder's scheme is ftp
    // rather than http or https.
    QTest::newRow("missing {y}, not the web") << "https://tile.example.org/{z}/{x}.png" << "ftp://geo.example.org/"
                                              << QStringList();
    QTest::newRow("files") << "file:///tmp/{z}/{x}/{y}.png" << "file:///etc/passwd" << QStringList();
    // The three slashes leave the tile URL with an empty host. The geocoder value has no scheme,
    // so a URL parser reads it as a relative path, not as a host.
    QTest::newRow("no host") << "https:///{z}/{x}/{y}" << "geo.example.org" << QStringList();
  }
  void onlineServices() {
    QFETCH(QString, tiles);
    QFETCH(QString, geocoder);
    QFETCH(QStringList, hosts);
    Settings s;
    const bool tilesAccepted = s.setOnlineTileUrlTemplate(tiles);
    const bool geocoderAccepted = s.setOnlineGeocoderUrl(geocoder);
    QCOMPARE(s.onlineTileUrlTemplate(), tilesAccepted ? tiles : QString());
    QCOMPARE(s.onlineGeocoderUrl(), geocoderAccepted ? geocoder : QString());
    QCOMPARE(s.passThroughHosts(), hosts);
    // The rows carry no accepted column; the expected host list stands in for it. If either setter
    // accepts its value the list must have an entry, and if both refuse it must be empty.
    QCOMPARE(tilesAccepted || geocoderAccepted, !hosts.isEmpty());
    // empty turns them off again
    QVERIFY(s.setOnlineTileUrlTemplate(QString()));
    // The host list is derived from both services, so it is empty only once the second one is
    // cleared too.
    QVERIFY(s.setOnlineGeocoderUrl(QString()));
    QVERIFY(s.passThroughHosts().isEmpty());
  }

  // The limit is a sliding one-second window over admitted requests. An empty string means
  // admitted; otherwise the returned text is the status to answer with.
  void rateLimitWindow() {
    Settings s;
    QVERIFY(!s.setRateLimitPerSecond(-1));
    QVERIFY(s.setRateLimitPerSecond(2));
    // answered requests at 0 and 100 ms fill the second; the next one waits until 1000 ms
    QCOMPARE(s.admitGeocodeRequest(0), QString());
    QCOMPARE(s.admitGeocodeRequest(100), QString());
    // Refused requests must not count. If those at 500 and 999 did, the window would still be full
    // at 1000 and the next request would be refused as well.
    QCOMPARE(s.admitGeocodeRequest(500), QStringLiteral("OVER_QUERY_LIMIT"));
    QCOMPARE(s.admitGeocodeRequest(999), QStringLiteral("OVER_QUERY_LIMIT"));
    // At 1000 the request of 0 is exactly one second old and has left the window, which then holds
    // 100 and 1000. So 1050 is refused, and 1100 is admitted because the request of 100 has left
    // in its turn.
    QCOMPARE(s.admitGeocodeRequest(1000), QString());
    QCOMPARE(s.admitGeocodeRequest(1050), QStringLiteral("OVER_QUERY_LIMIT"));
    QCOMPARE(s.admitGeocodeRequest(1100), QString());
    // Zero lifts the limit: a hundred requests at the same instant are all admitted.
    QVERIFY(s.setRateLimitPerSecond(0));
    for (int i = 0; i < 100; ++i)
      QCOMPARE(s.admitGeocodeRequest(2000), QString());
  }

  void forcedStatuses_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("refusal") << "OVER_QUERY_LIMIT" << 2 << true;
    // The status is not checked against a list of known ones, so a page can be tested with an
    // answer it does not expect.
    QTest::newRow("status the page does not know") << "SOMETHING_ELSE" << 1 << true;
    QTest::newRow("OK has no meaning without results") << "OK" << 1 << false;
    QTest::newRow("lower case") << "denied" << 1 << false;
    QTest::newRow("negative count") << "ERROR" << -1 << false;
  }
  void forcedStatuses() {
    QFETCH(QString, status);
    QFETCH(int, count);
    QFETCH(bool, accepted);
    Settings s;
    // A quota of one makes the order visible: if a forced answer used it up, the request at 100
    // below would be refused instead of admitted.
    QVERIFY(s.setRateLimitPerSecond(1));
    QCOMPARE(s.forceStatus(status, count), accepted);
    if (!accepted) {
      QCOMPARE(s.forcedStatusCount(), 0);
      return;
    }
    // forced answers come first and do not use up the quota
    for (int i = 0; i < count; ++i)
      QCOMPARE(s.admitGeocodeRequest(10 * i), status);
    QCOMPARE(s.forcedStatusCount(), 0);
    // With two forced answers, the calls at 0 and 10 return the status. The call at 100 then takes
    // the single place in the quota, and the one at 200 finds it full.
    QCOMPARE(s.admitGeocodeRequest(100), QString());
    QCOMPARE(s.admitGeocodeRequest(200), QStringLiteral("OVER_QUERY_LIMIT"));
    QVERIFY(s.forceStatus(status, 3));
    // An empty status with a count of 0 drops the three answers still pending. The next request
    // comes at 5000, long after the one admitted at 100, so neither a forced status nor the quota
    // can refuse it.
    QVERIFY(s.forceStatus(QString(), 0));
    QCOMPARE(s.admitGeocodeRequest(5000), QString());
  }

  void delayedAnswers_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the next two") << 1500 << 2 << true;
    // A delay of zero is valid, but its answers look the same as undelayed ones; here it is the
    // count reaching 0 that shows they were used up.
    QTest::newRow("no delay") << 0 << 3 << true;
    QTest::newRow("negative delay") << -1 << 1 << false;
    QTest::newRow("negative count") << 100 << -1 << false;
  }
  void delayedAnswers() {
    QFETCH(int, ms);
    QFETCH(int, count);
    QFETCH(bool, accepted);
    Settings s;
    QCOMPARE(s.delayGeocodeAnswers(ms, count), accepted);
    if (!accepted) {
      QCOMPARE(s.delayedGeocodeAnswerCount(), 0);
      QCOMPARE(s.takeGeocodeAnswerDelay(), 0);
      return;
    }
    // Each call hands out one delay and uses it up, so taking a delay is not a plain read.
    for (int i = 0; i < count; ++i)
      QCOMPARE(s.takeGeocodeAnswerDelay(), ms);
    QCOMPARE(s.takeGeocodeAnswerDelay(), 0);  // only the next `count` answers
    QCOMPARE(s.delayedGeocodeAnswerCount(), 0);
    // A new call replaces what is pending rather than adding to it: five answers followed by zero
    // leaves none.
    QVERIFY(s.delayGeocodeAnswers(ms, 5));
    QVERIFY(s.delayGeocodeAnswers(ms, 0));  // cleared
    QCOMPARE(s.takeGeocodeAnswerDelay(), 0);
  }

  void commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("forced");
    QTest::addColumn<int>("forcedCount");
    QTest::newRow("nothing") << QStringList() << true << "maps.geoview.invalid" << 0 << "" << 0;
    // The forced status is written STATUS:COUNT, so "REQUEST_DENIED:4" gives that status for four
    // answers.
    QTest::newRow("all of them")
        << QStringList{"--map-host", "maps.example.org", "--map-tiles", "https://t.example.org/{z}/{x}/{y}.png",
                       "--map-geocoder", "https://g.example.org/json", "--geocoder-rate-limit", "3",
                       "--geocoder-force-status", "REQUEST_DENIED:4"}
        << true << "maps.example.org" << 3 << "REQUEST_DENIED" << 4;
    // Without a colon the count is 1. This row also uses the --option=value spelling.
    QTest::newRow("status once") << QStringList{"--geocoder-force-status=ZERO_RESULTS"} << true
                                 << "maps.geoview.invalid" << 0 << "ZERO_RESULTS" << 1;
    QTest::newRow("bad host") << QStringList{"--map-host", "a/b"} << false << "maps.geoview.invalid" << 0 << "" << 0;
    QTest::newRow("bad rate") << QStringList{"--geocoder-rate-limit", "many"} << false << "maps.geoview.invalid" << 0
                              << "" << 0;
    // A count of 0 is refused on the command line, although forceStatus() takes 0 with an empty
    // status to clear.
    QTest::newRow("bad count") << QStringList{"--geocoder-force-status", "ERROR:0"} << false << "maps.geoview.invalid"
                               << 0 << "" << 0;
    // The host and the rate are valid and come before the bad template, yet neither may be stored:
    // options are applied all together or not at all.
    QTest::newRow("one bad value changes nothing")
        << QStringList{"--map-host", "maps.example.org", "--geocoder-rate-limit", "5", "--map-tiles", "nonsense"}
        << false << "maps.geoview.invalid" << 0 << "" << 0;
  }
  void commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(QString, host);
    QFETCH(int, rate);
    QFETCH(QString, forced);
    QFETCH(int, forcedCount);
    QCommandLineParser parser;
    Settings::addCommandLineOptions(parser);
    // parse() reports errors by its result, whereas process() would end the test program. The
    // first entry is taken as the program's name, so "app" has to be there.
    QVERIFY(parser.parse(QStringList{"app"} + arguments));
    Settings s;
    QString message;
    QCOMPARE(s.applyCommandLine(parser, &message), accepted);
    // The message is filled exactly when the options are refused; it must stay empty on success.
    QCOMPARE(message.isEmpty(), accepted);
    if (!accepted)
      QVERIFY2(message.contains(QLatin1String("--")), qPrintable(message));
    QCOMPARE(s.providerHost(), host);
    QCOMPARE(s.rateLimitPerSecond(), rate);
    QCOMPARE(s.forcedStatus(), forced);
    QCOMPARE(s.forcedStatusCount(), forcedCount);
  }

  void delayOnTheCommandLine_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("count");
    QTest::newRow("once") << "1500" << true << 1500 << 1;
    QTest::newRow("several") << "200:3" << true << 200 << 3;
    QTest::newRow("not a number") << "soon" << false << 0 << 0;
    // The parser takes the argument after an option as its value even when it begins with a dash,
    // so "-5" passes parse() and is refused only by applyCommandLine().
    QTest::newRow("negative") << "-5" << false << 0 << 0;
    // Zero answers are refused here, although delayGeocodeAnswers() takes a count of 0 to clear.
    QTest::newRow("no answer to delay") << "200:0" << false << 0 << 0;
    QTest::newRow("bad count") << "200:x" << false << 0 << 0;
  }
  void delayOnTheCommandLine() {
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(int, ms);
    QFETCH(int, count);
    QCommandLineParser parser;
    Settings::addCommandLineOptions(parser);
    QVERIFY(parser.parse(QStringList{"app", "--geocoder-delay", value}));
    Settings s;
    QString message;
    QCOMPARE(s.applyCommandLine(parser, &message), accepted);
    if (!accepted)
      QVERIFY2(message.contains(QLatin1String("--geocoder-delay")), qPrintable(message));
    QCOMPARE(s.geocodeAnswerDelayMs(), ms);
    QCOMPARE(s.delayedGeocodeAnswerCount(), count);
  }

  void onlineGeocoderAndCacheOnTheCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("cache");  // "default": the user's cache folder
    // Applying a command line without the cache option still turns the cache on, in the default
    // folder. A Settings object that never sees a command line has none.
    QTest::newRow("nothing given: cache in the user's folder") << QStringList() << true << "json" << "default";
    QTest::newRow("Nominatim form") << QStringList{"--map-geocoder-format", "nominatim"} << true << "nominatim"
                                    << "default";
    QTest::newRow("cache off") << QStringList{"--geocoding-cache", "off"} << true << "json" << "";
    QTest::newRow("cache folder") << QStringList{"--geocoding-cache", "/var/cache/geo"} << true << "json"
                                  << "/var/cache/geo";
    // The cache stays off in the refused rows: the default folder is set only when every option is
    // accepted.
    QTest::newRow("unknown form") << QStringList{"--map-geocoder-format", "xml"} << false << "json" << "";
    // A line break would end the HTTP header line and let the rest be read as another header.
    QTest::newRow("agent with a line break")
        << QStringList{"--map-user-agent", "GeoView\nHost: other"} << false << "json" << "";
  }
  void onlineGeocoderAndCacheOnTheCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(QString, format);
    QFETCH(QString, cache);
    QCommandLineParser parser;
    Settings::addCommandLineOptions(parser);
    QVERIFY(parser.parse(QStringList{"app"} + arguments));
    Settings s;
    QCOMPARE(s.geocodingCacheFolder(), QString());  // off unless asked for
    QString message;
    QCOMPARE(s.applyCommandLine(parser, &message), accepted);
    QCOMPARE(s.onlineGeocoderFormat(), format);
    // The default folder depends on the user running the test, so the row holds the word "default"
    // and the real path is asked for here.
    QCOMPARE(s.geocodingCacheFolder(), cache == QLatin1String("default") ? Settings::defaultGeocodingCacheFolder() : cache);
  }
};

// Needs only a core application, so the tests run without a display.
QTEST_GUILESS_MAIN(SettingsTest)
#include "SettingsTest.moc"
