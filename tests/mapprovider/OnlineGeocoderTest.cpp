// The online geocoders against a small HTTP server on the loopback address that this test
// starts: the Nominatim form and the map API's own JSON, slow, failing and rate-limited
// answers, the spacing of requests, the User-Agent, and the answer cache that asks a service
// once per address.

#include "LoopbackServer.h"
#include "mapprovider/Gazetteer.h"
#include "mapprovider/NetworkAccessManager.h"
#include "mapprovider/Settings.h"
#include "mapprovider/online/AnswerCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using mapprovider::NetworkAccessManager;
using mapprovider::Settings;
using testing::HttpRequest;
using testing::HttpResponse;
using testing::LoopbackServer;

namespace {

// The provider's geocoding answer for an address: {status, results}.
QJsonObject geocode(NetworkAccessManager& manager, const QString& address) {
  QUrl url(QStringLiteral("https://%1/maps/api/geocode/json").arg(manager.settings().providerHost()));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("address"), QString::fromLatin1(QUrl::toPercentEncoding(address)));
  url.setQuery(query);
  QNetworkReply* reply = manager.get(QNetworkRequest(url));
  QSignalSpy finished(reply, &QNetworkReply::finished);
  if (!reply->isFinished()) finished.wait(20000);
  const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
  reply->deleteLater();
  return answer;
}

QString firstAddress(const QJsonObject& answer) {
  return answer.value("results").toArray().first().toObject().value("formatted_address").toString();
}

// The Nominatim form: one place for "Nowhere Special", none for anything else.
HttpResponse nominatimPlaces(const HttpRequest& request) {
  HttpResponse r;
  const QString q = QUrlQuery(request.url).queryItemValue("q", QUrl::FullyDecoded);
  r.body = q == QLatin1String("Nowhere Special")
               ? R"([{"display_name":"Nowhere Special, Somewhere","lat":"12.5","lon":"-3.25","type":"village"},)"
                 R"({"display_name":"bad position","lat":"north","lon":"0"}])"
               : "[]";
  return r;
}

}  // namespace

class OnlineGeocoderTest : public QObject {
  Q_OBJECT
private slots:
  void nominatimAnswersAndIsAskedOncePerAddress() {
    LoopbackServer server(nominatimPlaces);
    QTemporaryDir cacheDir;
    Settings settings;
    QVERIFY(settings.setOnlineGeocoderUrl(server.base() + "/search?countrycodes=fr"));
    QVERIFY(settings.setOnlineGeocoderFormat("nominatim"));
    QVERIFY(settings.setOnlineRequestIntervalMs(200));
    settings.setGeocodingCacheFolder(cacheDir.path());
    {
      NetworkAccessManager manager(&settings);
      const QJsonObject found = geocode(manager, "Nowhere Special");
      QCOMPARE(found.value("status").toString(), QString("OK"));
      QCOMPARE(found.value("results").toArray().size(), 1);  // the place whose position reads
      QCOMPARE(firstAddress(found), QString("Nowhere Special, Somewhere"));
      const QJsonObject location = found.value("results").toArray().first().toObject().value("geometry").toObject().value("location").toObject();
      QCOMPARE(location.value("lat").toDouble(), 12.5);
      QCOMPARE(location.value("lng").toDouble(), -3.25);
      QCOMPARE(geocode(manager, "Qq Zz").value("status").toString(), QString("ZERO_RESULTS"));
      QCOMPARE(server.requests.size(), 2);
      // the form's query, the service's own items kept, an identifying User-Agent
      const QUrlQuery sent(server.requests[0].url);
      QCOMPARE(server.requests[0].url.path(), QString("/search"));
      QCOMPARE(sent.queryItemValue("q", QUrl::FullyDecoded), QString("Nowhere Special"));
      QCOMPARE(sent.queryItemValue("format"), QString("json"));
      QCOMPARE(sent.queryItemValue("countrycodes"), QString("fr"));
      QVERIFY2(server.requests[0].headers.value("user-agent").startsWith("GeoView/"),
               server.requests[0].headers.value("user-agent").constData());
      // spaced by the interval: the first slot is no earlier than the server's start, so the
      // second is sent at least 200 ms after it, however late a busy machine reads the first
      QVERIFY2(server.requests[1].arrivedMs >= 200, qPrintable(QString::number(server.requests[1].arrivedMs)));
      // asked again: answered from the cache, nothing sent
      QCOMPARE(firstAddress(geocode(manager, "Nowhere Special")), QString("Nowhere Special, Somewhere"));
      QCOMPARE(geocode(manager, "Qq Zz").value("status").toString(), QString("ZERO_RESULTS"));
      QCOMPARE(server.requests.size(), 2);
    }
    // a new session (another settings object, the same folder) asks nobody either
    Settings next;
    next.setOnlineGeocoderUrl(server.base() + "/search?countrycodes=fr");
    next.setOnlineGeocoderFormat("nominatim");
    next.setGeocodingCacheFolder(cacheDir.path());
    NetworkAccessManager manager(&next);
    QCOMPARE(firstAddress(geocode(manager, "Nowhere Special")), QString("Nowhere Special, Somewhere"));
    QCOMPARE(server.requests.size(), 2);
    // cleared: asked again
    QVERIFY(next.clearGeocodingCache());
    QCOMPARE(firstAddress(geocode(manager, "Nowhere Special")), QString("Nowhere Special, Somewhere"));
    QCOMPARE(server.requests.size(), 3);
  }

  void theDefaultSpacingIsOneSecond() {
    Settings settings;
    QCOMPARE(settings.onlineRequestIntervalMs(), 0);
    QVERIFY(settings.setOnlineGeocoderFormat("nominatim"));
    QCOMPARE(settings.onlineRequestIntervalMs(), 1000);
    QCOMPARE(settings.reserveOnlineSlot("a.example", 5000), qint64(5000));
    QCOMPARE(settings.reserveOnlineSlot("a.example", 5010), qint64(6000));
    QCOMPARE(settings.reserveOnlineSlot("b.example", 5010), qint64(5010));  // per host
    QVERIFY(!settings.setOnlineGeocoderFormat("xml"));
    QVERIFY(!settings.setUserAgent("GeoView\r\nX-Injected: 1"));
  }

  void troubledServices_data() {
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("status");     // what the page gets
    QTest::addColumn<QString>("first");      // its first place ("" for none)
    QTest::addColumn<bool>("holdsTheHost");  // the next request waits for Retry-After
    // a failing service gives the offline answer
    QTest::newRow("server error") << 500 << QByteArray("oops") << 0 << "OK" << "Paris, France" << false;
    QTest::newRow("not the form") << 200 << QByteArray("<html>") << 0 << "OK" << "Paris, France" << false;
    QTest::newRow("slow but in time") << 200 << QByteArray(R"([{"display_name":"Slow Paris","lat":"1","lon":"2"}])")
                                      << 600 << "OK" << "Slow Paris" << false;
    // a service that says it is asked too often: the page pauses and asks again
    QTest::newRow("rate limited") << 429 << QByteArray() << 0 << "OVER_QUERY_LIMIT" << "" << true;
    QTest::newRow("unavailable") << 503 << QByteArray() << 0 << "OVER_QUERY_LIMIT" << "" << true;
  }
  void troubledServices() {
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, body);
    QFETCH(int, delayMs);
    QFETCH(QString, status);
    QFETCH(QString, first);
    QFETCH(bool, holdsTheHost);
    LoopbackServer server([&](const HttpRequest&) {
      HttpResponse r;
      r.status = httpStatus;
      r.body = body;
      r.delayMs = delayMs;
      if (httpStatus == 429 || httpStatus == 503) r.headers << qMakePair(QByteArray("Retry-After"), QByteArray("7"));
      return r;
    });
    Settings settings;
    QVERIFY(settings.setOnlineGeocoderUrl(server.base() + "/search"));
    QVERIFY(settings.setOnlineGeocoderFormat("nominatim"));
    QVERIFY(settings.setOnlineRequestIntervalMs(0));
    NetworkAccessManager manager(&settings);
    const QJsonObject answer = geocode(manager, "Paris, France");
    QCOMPARE(answer.value("status").toString(), status);
    QCOMPARE(firstAddress(answer), first);
    QCOMPARE(server.requests.size(), 1);
    // Retry-After: 7 keeps the host's next request 7 s away (6 s at least, whatever the machine)
    if (holdsTheHost)
      QVERIFY(settings.onlineHostHoldMs("127.0.0.1") >= 6000);
    else
      QCOMPARE(settings.onlineHostHoldMs("127.0.0.1"), qint64(0));
  }

  void theMapApisOwnJson() {
    LoopbackServer server([](const HttpRequest& request) {
      HttpResponse r;
      const QString address = QUrlQuery(request.url).queryItemValue("address", QUrl::FullyDecoded);
      r.body = QJsonDocument(QJsonObject{{"status", "OK"},
                                         {"results", QJsonArray{QJsonObject{
                                                         {"formatted_address", "Online " + address},
                                                         {"geometry", QJsonObject{{"location", QJsonObject{{"lat", 1.5}, {"lng", 2.5}}}}}}}}})
                   .toJson(QJsonDocument::Compact);
      return r;
    });
    QTemporaryDir cacheDir;
    Settings settings;
    QVERIFY(settings.setOnlineGeocoderUrl(server.base() + "/json?key=k&address={address}"));
    settings.setGeocodingCacheFolder(cacheDir.path());
    NetworkAccessManager manager(&settings);
    QCOMPARE(firstAddress(geocode(manager, "Rue & Co")), QString("Online Rue & Co"));
    QCOMPARE(firstAddress(geocode(manager, "Rue & Co")), QString("Online Rue & Co"));
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(QUrlQuery(server.requests[0].url).queryItemValue("key"), QString("k"));
  }

  void refusalsComeBeforeTheCache() {
    // the provider's forced statuses still apply to an address it has cached, so that the
    // pauses and retries stay demonstrable
    QTemporaryDir cacheDir;
    Settings settings;
    settings.setGeocodingCacheFolder(cacheDir.path());
    NetworkAccessManager manager(&settings);
    QCOMPARE(firstAddress(geocode(manager, "Paris, France")), QString("Paris, France"));
    QVERIFY(settings.forceStatus("OVER_QUERY_LIMIT", 1));
    QCOMPARE(geocode(manager, "Paris, France").value("status").toString(), QString("OVER_QUERY_LIMIT"));
    QCOMPARE(firstAddress(geocode(manager, "Paris, France")), QString("Paris, France"));
    QCOMPARE(settings.geocodingCache("offline " + mapprovider::Gazetteer::shared().fingerprint())->size(), 1);
  }
};

QTEST_GUILESS_MAIN(OnlineGeocoderTest)
#include "OnlineGeocoderTest.moc"
