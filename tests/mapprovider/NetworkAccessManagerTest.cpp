// The provider's request handler: what it answers in process, what it refuses, and that every
// reply finishes from the event loop.

#include "mapprovider/NetworkAccessManager.h"
#include "mapprovider/Settings.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

using mapprovider::NetworkAccessManager;
using mapprovider::Settings;

namespace {

// Holds copies of what a reply said, so a test can compare them after the reply is gone. The
// status stays 0 when a reply has no HTTP status attribute, since toInt() of an absent attribute
// is 0 too.
struct Answer {
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  int status = 0;
  QByteArray contentType;
  QByteArray body;
};

// Sends one request and blocks until its reply finishes, running the event loop meanwhile. An
// operation other than HEAD or POST goes out as a GET. Running into the 15 s limit is not
// reported: the fields are then read from a reply that is still open.
Answer fetch(QNetworkAccessManager& manager, const QUrl& url,
             QNetworkAccessManager::Operation op = QNetworkAccessManager::GetOperation) {
  QNetworkRequest request(url);
  QNetworkReply* reply = nullptr;
  QBuffer empty;
  switch (op) {
  case QNetworkAccessManager::HeadOperation: reply = manager.head(request); break;
  case QNetworkAccessManager::PostOperation: reply = manager.post(request, QByteArray("x=1")); break;
  default: reply = manager.get(request); break;
  }
  Answer a;
  // The spy sees only signals sent after it is attached. For a reply that had already finished,
  // wait() would sit out the whole 15 s.
  if (!reply->isFinished()) {
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(15000);
  }
  a.error = reply->error();
  a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
  a.body = reply->readAll();
  reply->deleteLater();
  return a;
}

// The argument is appended as it stands, so it must begin with a slash and be percent-encoded
// already. The host is the one an untouched Settings is expected to serve.
QUrl provider(const QString& pathAndQuery) {
  return QUrl(QStringLiteral("https://maps.geoview.invalid") + pathAndQuery);
}

} // namespace

// Each test builds its own Settings and manager, so forced statuses, limits and hosts do not leak
// from one to the next. The Settings is declared first because the manager is given a pointer to
// it, and locals are destroyed in reverse order.
class NetworkAccessManagerTest : public QObject {
  Q_OBJECT

private slots:
  void answersInProcess_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("contentType");
    QTest::newRow("the API") << provider("/maps/api/js?sensor=false") << 200 << "application/javascript";
    QTest::newRow("the API over http") << QUrl("http://maps.geoview.invalid/maps/api/js") << 200 << "application/javascript";
    // QUrl lower-cases the host as it parses, so the handler is given the same host as in the rows
    // above.
    QTest::newRow("host in capitals") << QUrl("https://MAPS.GeoView.invalid/maps/api/js") << 200 << "application/javascript";
    QTest::newRow("a tile") << provider("/maps/vt/roadmap/0/0/0.png") << 200 << "image/png";
    // Zoom 3 has 2^3 = 8 columns and rows, numbered 0 to 7, so this is the last tile of the world
    // at that zoom.
    QTest::newRow("a satellite tile") << provider("/maps/vt/satellite/3/7/7.png") << 200 << "image/png";
    QTest::newRow("geocoding") << provider("/maps/api/geocode/json?address=Paris%2C%20France") << 200 << "application/json";
    // Column 8 is the first one past the edge at zoom 3; the row is valid, so the column alone
    // causes the 404.
    QTest::newRow("tile outside the world") << provider("/maps/vt/roadmap/3/8/0.png") << 404 << "text/plain";
    // Tile 0/0 exists at every zoom, which leaves the zoom as the only ground for the 404. The
    // next row does the same for the map type, with a position that is valid at zoom 1.
    QTest::newRow("tile beyond zoom 20") << provider("/maps/vt/roadmap/21/0/0.png") << 404 << "text/plain";
    QTest::newRow("unknown map type") << provider("/maps/vt/moon/1/0/0.png") << 404 << "text/plain";
    QTest::newRow("malformed tile") << provider("/maps/vt/roadmap/1/0/x.png") << 404 << "text/plain";
    QTest::newRow("unknown path") << provider("/maps/api/directions") << 404 << "text/plain";
    QTest::newRow("root") << provider("/") << 404 << "text/plain";
  }
  void answersInProcess() {
    QFETCH(QUrl, url);
    QFETCH(int, status);
    QFETCH(QString, contentType);
    Settings settings;
    NetworkAccessManager manager(&settings);
    QSignalSpy refused(&manager, &NetworkAccessManager::refused);
    const Answer a = fetch(manager, url);
    QCOMPARE(a.status, status);
    // Ties the two ways of reporting together: a 404 must also set a network error, and a 200 must
    // not.
    QCOMPARE(a.error == QNetworkReply::NoError, status == 200);
    // Only the start is compared, so a parameter such as a charset may follow the type.
    QVERIFY2(a.contentType.startsWith(contentType.toLatin1()), a.contentType.constData());
    // A 404 is still an answer from the provider. The refused signal is kept for requests that it
    // does not take at all.
    QCOMPARE(refused.count(), 0);
    if (contentType == QLatin1String("image/png")) {
      QImage tile;
      QVERIFY(tile.loadFromData(a.body, "PNG"));
      QCOMPARE(tile.size(), QSize(256, 256));
    }
    if (contentType == QLatin1String("application/javascript")) {
      QVERIFY(a.body.contains("google.maps"));
      QVERIFY(a.body.contains("Leaflet"));
      // The braces are literal: the script carries a template for tile addresses. It names https
      // in every API row, the one asked over http included.
      QVERIFY(a.body.contains("https://maps.geoview.invalid/maps/vt/{type}/{z}/{x}/{y}.png"));
    }
    if (contentType == QLatin1String("application/json"))
      QCOMPARE(QJsonDocument::fromJson(a.body).object().value("status").toString(), QStringLiteral("OK"));
  }

  // HEAD must give the status of a GET but no body. POST goes to the same path, so its 405 can
  // come only from the method.
  void methods() {
    Settings settings;
    NetworkAccessManager manager(&settings);
    const Answer head = fetch(manager, provider("/maps/api/js"), QNetworkAccessManager::HeadOperation);
    QCOMPARE(head.status, 200);
    QVERIFY(head.body.isEmpty());
    const Answer post = fetch(manager, provider("/maps/api/js"), QNetworkAccessManager::PostOperation);
    QCOMPARE(post.status, 405);
  }

  void othersRefused_data() {
    QTest::addColumn<QUrl>("url");
    QTest::newRow("another host") << QUrl("https://example.com/maps/api/js");
    // The provider's host name stands in the middle of this one, so a mere substring match would
    // let it through.
    QTest::newRow("a host that ends like ours") << QUrl("https://evil.maps.geoview.invalid.example.com/maps/api/js");
    // Here the provider's host name is a prefix, which a startsWith() comparison would accept. The
    // host has to match as a whole.
    QTest::newRow("a host that starts like ours") << QUrl("https://maps.geoview.invalid.example.com/x");
    QTest::newRow("a file") << QUrl("file:///etc/passwd");
    // Host and path are the provider's own, so the scheme alone must lead to the refusal.
    QTest::newRow("ftp") << QUrl("ftp://maps.geoview.invalid/maps/api/js");
  }
  void othersRefused() {
    QFETCH(QUrl, url);
    Settings settings;
    NetworkAccessManager manager(&settings);
    QSignalSpy refused(&manager, &NetworkAccessManager::refused);
    const Answer a = fetch(manager, url);
    QCOMPARE(a.error, QNetworkReply::ConnectionRefusedError);
    QVERIFY(a.body.isEmpty());
    QCOMPARE(refused.count(), 1);
    // The signal's first argument is the URL as it was requested, which tells a listener what was
    // turned away.
    QCOMPARE(refused.at(0).at(0).toUrl(), url);
  }

  // A data URL carries its content in itself, here the text after the comma, so it is read
  // although it names no provider host.
  void dataUrlsAreRead() {
    Settings settings;
    NetworkAccessManager manager(&settings);
    const Answer a = fetch(manager, QUrl("data:text/plain,hello"));
    QCOMPARE(a.error, QNetworkReply::NoError);
    QCOMPARE(a.body, QByteArray("hello"));
  }

  // A caller can connect to a reply only after get() returns. If the reply finished inside get(),
  // the signal would be gone before anyone listened. The URLs cover a script, a 404, a refusal and
  // a geocoding answer, as each could break this on its own.
  void repliesFinishFromTheEventLoop() {
    Settings settings;
    NetworkAccessManager manager(&settings);
    for (const QUrl& url : {provider("/maps/api/js"), provider("/nothing"), QUrl("https://example.com/"),
                            provider("/maps/api/geocode/json?address=Rome")}) {
      QNetworkReply* reply = manager.get(QNetworkRequest(url));
      QSignalSpy finished(reply, &QNetworkReply::finished);
      QVERIFY2(!reply->isFinished(), qPrintable(url.toString()));
      QCOMPARE(finished.count(), 0);
      QVERIFY(finished.wait(5000));
      QVERIFY(reply->isFinished());
      delete reply;
    }
  }

  // The replies are deleted before the event loop has run. Columns 0 to 7 and row 20 are valid at
  // zoom 6, which has 64 of each, so these are real tiles and not quick 404s.
  void deletedWhileATileIsDrawn() {
    Settings settings;
    NetworkAccessManager manager(&settings);
    for (int i = 0; i < 8; ++i)
      delete manager.get(QNetworkRequest(provider(QStringLiteral("/maps/vt/terrain/6/%1/20.png").arg(i))));
    // the drawings finish for replies that are gone; nothing is answered to them
    QTest::qWait(300);
    // Asks again for the first of the deleted tiles, to show that the manager still serves after
    // losing its replies.
    QCOMPARE(fetch(manager, provider("/maps/vt/terrain/6/0/20.png")).status, 200);
  }

  // The addresses inside the script must follow the configured host, or the page would ask a host
  // that is now refused. The default host becomes a stranger like any other, as the last check
  // shows.
  void anotherProviderHost() {
    Settings settings;
    QVERIFY(settings.setProviderHost(QStringLiteral("tiles.example.test")));
    NetworkAccessManager manager(&settings);
    const Answer script = fetch(manager, QUrl("https://tiles.example.test/maps/api/js?sensor=false"));
    QCOMPARE(script.status, 200);
    QVERIFY(script.body.contains("https://tiles.example.test/maps/vt/{type}/{z}/{x}/{y}.png"));
    QVERIFY(script.body.contains("https://tiles.example.test/maps/api/geocode/json"));
    QCOMPARE(fetch(manager, provider("/maps/api/js")).error, QNetworkReply::ConnectionRefusedError);
  }

  void geocodingRefusals() {
    Settings settings;
    NetworkAccessManager manager(&settings);
    // Folds an answer into "status/number of results", so one comparison also shows that a refusal
    // brings no results.
    auto status = [&](const QString& address) {
      QUrl url = provider("/maps/api/geocode/json");
      // Encoding keeps the address one query value: "a+b & c=d" is sent as a%2Bb%20%26%20c%3Dd.
      // Left bare, the & would end the value early.
      url.setQuery(QStringLiteral("address=") + QString::fromLatin1(QUrl::toPercentEncoding(address)));
      const Answer a = fetch(manager, url);
      const QJsonObject root = QJsonDocument::fromJson(a.body).object();
      return root.value("status").toString() + QLatin1Char('/') + QString::number(root.value("results").toArray().size());
    };
    QCOMPARE(status(QStringLiteral("Lyon, France")), QStringLiteral("OK/1"));
    QCOMPARE(status(QString()), QStringLiteral("INVALID_REQUEST/0"));
    QCOMPARE(status(QStringLiteral("a+b & c=d")), QStringLiteral("ZERO_RESULTS/0"));
    // The count of 1 is used up by the next request, so the same address is answered OK again two
    // checks later.
    QVERIFY(settings.forceStatus(QStringLiteral("UNKNOWN_ERROR"), 1));
    QCOMPARE(status(QStringLiteral("Lyon, France")), QStringLiteral("UNKNOWN_ERROR/0"));
    // With one answer allowed per second, the first request below uses it up and the second, sent
    // at once, is over the limit.
    QVERIFY(settings.setRateLimitPerSecond(1));
    QCOMPARE(status(QStringLiteral("Lyon, France")), QStringLiteral("OK/1"));
    QCOMPARE(status(QStringLiteral("Lyon, France")), QStringLiteral("OVER_QUERY_LIMIT/0"));
  }

  // A delayed answer is held back whatever it is; only the next `count` answers are.
  void geocodingDelays() {
    Settings settings;
    NetworkAccessManager manager(&settings);
    QVERIFY(settings.delayGeocodeAnswers(2000, 1));
    QStringList finished;
    auto request = [&](const QString& address) {
      QUrl url = provider("/maps/api/geocode/json");
      url.setQuery(QStringLiteral("address=") + address);
      QNetworkReply* reply = manager.get(QNetworkRequest(url));
      // The reply is also the connection's context object, so the connection goes when the reply
      // does. The list records the order in which replies finish.
      connect(reply, &QNetworkReply::finished, reply, [&finished, reply, address] {
        const QJsonObject root = QJsonDocument::fromJson(reply->readAll()).object();
        finished << address + QLatin1Char('/') + root.value("status").toString();
      });
      return reply;
    };
    QNetworkReply* late = request(QStringLiteral("Lyon"));
    QNetworkReply* prompt = request(QStringLiteral("Qwxzv"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 15000);
    // Lyon was asked first but took the single 2 s delay, so the undelayed request overtakes it.
    QCOMPARE(finished, (QStringList{"Qwxzv/ZERO_RESULTS", "Lyon/OK"}));
    QCOMPARE(settings.delayedGeocodeAnswerCount(), 0);
    // A request aborted while held back ends once, as aborted.
    QVERIFY(settings.delayGeocodeAnswers(60000, 1));
    // This one is held for 60 s, so the abort surely comes before the answer.
    QNetworkReply* aborted = request(QStringLiteral("Lyon"));
    QSignalSpy ended(aborted, &QNetworkReply::finished);
    aborted->abort();
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(aborted->error(), QNetworkReply::OperationCanceledError);
    // Lets the event loop run on, so that a second finished signal would have a chance to show.
    QTest::qWait(50);
    QCOMPARE(ended.count(), 1);
    for (QNetworkReply* r : {late, prompt, aborted})
      r->deleteLater();
  }

  // Online services that cannot be reached: the offline answers stand in.
  void unreachableOnlineServices() {
    Settings settings;
    // Names under .invalid are reserved and never resolve, so the failure does not depend on any
    // outside server.
    QVERIFY(settings.setOnlineTileUrlTemplate(QStringLiteral("https://tiles.unreachable.invalid/{z}/{x}/{y}.png")));
    QVERIFY(settings.setOnlineGeocoderUrl(QStringLiteral("https://geo.unreachable.invalid/json")));
    NetworkAccessManager manager(&settings);
    QSignalSpy refused(&manager, &NetworkAccessManager::refused);
    const Answer tile = fetch(manager, provider("/maps/vt/roadmap/2/1/1.png"));
    QCOMPARE(tile.status, 200);
    QImage image;
    QVERIFY(image.loadFromData(tile.body, "PNG"));
    const Answer geo = fetch(manager, provider("/maps/api/geocode/json?address=Lyon"));
    QCOMPARE(QJsonDocument::fromJson(geo.body).object().value("status").toString(), QStringLiteral("OK"));
    // the online hosts may be asked; nothing else
    const Answer direct = fetch(manager, QUrl("https://tiles.unreachable.invalid/2/1/1.png"));
    // The online tile host may be contacted, so this request fails as a network error without
    // raising the refused signal. A host that is neither the provider's nor configured is still
    // refused.
    QVERIFY(direct.error != QNetworkReply::NoError);
    QCOMPARE(refused.count(), 0);
    QCOMPARE(fetch(manager, QUrl("https://example.com/")).error, QNetworkReply::ConnectionRefusedError);
    QCOMPARE(refused.count(), 1);
  }
};

QTEST_MAIN(NetworkAccessManagerTest)
#include "NetworkAccessManagerTest.moc"
