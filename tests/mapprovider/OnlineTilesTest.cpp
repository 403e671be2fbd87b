// Online tiles against a small tile server on the loopback address that this test starts: the
// tile cache and the server's cache headers, at most a few requests at once, the User-Agent,
// the offline tile for a tile the server fails to give, and the attribution in the page.

#include "LoopbackServer.h"
#include "MapPage.h"
#include "mapprovider/NetworkAccessManager.h"
#include "mapprovider/Settings.h"
#include "mapprovider/online/TileCache.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using mapprovider::NetworkAccessManager;
using mapprovider::Settings;
using mapprovider::TileCache;
using testing::HttpRequest;
using testing::HttpResponse;
using testing::LoopbackServer;

namespace {

// PNG is lossless, so a pixel of the decoded tile equals the fill colour exactly. The tests use
// this to tell the server's tiles from offline ones.
QByteArray png(QColor colour) {
  QImage image(256, 256, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The provider's tile z/x/y of the roadmap, as an image.
QImage tile(NetworkAccessManager& manager, int z, int x, int y) {
  // The host is read from the settings and not fixed, so the request matches whatever provider
  // host the manager serves.
  const QUrl url(QStringLiteral("https://%1/maps/vt/roadmap/%2/%3/%4.png")
                     .arg(manager.settings().providerHost()).arg(z).arg(x).arg(y));
  QNetworkReply* reply = manager.get(QNetworkRequest(url));
  QSignalSpy finished(reply, &QNetworkReply::finished);
  if (!reply->isFinished()) finished.wait(20000);
  QImage image;
  // If the body does not decode, the image stays null, its pixelColor() is an invalid colour, and
  // the callers' comparisons fail.
  image.loadFromData(reply->readAll());
  reply->deleteLater();
  return image;
}

}  // namespace

// State that a server's handler captures by reference is declared before the server, so it
// outlives the handler that uses it.
class OnlineTilesTest : public QObject {
  Q_OBJECT
private slots:
  void cacheHeadersDecideWhatIsFetchedAgain_data() {
    QTest::addColumn<QByteArray>("cacheControl");
    // 1 means that the first ask filled the cache and the other two were answered from it; 3 means
    // that each ask reached the server.
    QTest::addColumn<int>("fetches");  // for three asks of the same tile
    QTest::newRow("kept for a day") << QByteArray("public, max-age=86400") << 1;
    QTest::newRow("no cache headers: a day") << QByteArray() << 1;
    QTest::newRow("no-store") << QByteArray("no-store") << 3;
    QTest::newRow("already old") << QByteArray("max-age=0") << 3;
  }
  void cacheHeadersDecideWhatIsFetchedAgain() {
    QFETCH(QByteArray, cacheControl);
    QFETCH(int, fetches);
    LoopbackServer server([&](const HttpRequest&) {
      HttpResponse r;
      r.contentType = "image/png";
      r.body = png(Qt::red);
      // The row without a value sends no Cache-Control header at all, which is a different case
      // from sending an empty one.
      if (!cacheControl.isEmpty()) r.headers << qMakePair(QByteArray("Cache-Control"), cacheControl);
      return r;
    });
    QTemporaryDir folder;
    Settings settings;
    QVERIFY(settings.setOnlineTileUrlTemplate(server.base() + "/{z}/{x}/{y}.png"));
    settings.setTileCacheFolder(folder.path());
    NetworkAccessManager manager(&settings);
    // tile() waits for each reply, so the asks follow one another and a later one can find what an
    // earlier one stored.
    for (int i = 0; i < 3; ++i) QCOMPARE(tile(manager, 3, 4, 2).pixelColor(128, 128), QColor(Qt::red));
    QCOMPARE(server.requests.size(), fetches);
    QCOMPARE(server.requests[0].url.path(), QString("/3/4/2.png"));
    QVERIFY(server.requests[0].headers.value("user-agent").startsWith("GeoView/"));
  }

  void aNewSessionUsesTheKeptTiles() {
    LoopbackServer server([](const HttpRequest&) {
      HttpResponse r;
      r.contentType = "image/png";
      r.body = png(Qt::blue);
      return r;
    });
    QTemporaryDir folder;
    const QString tiles = server.base() + "/{z}/{x}/{y}.png";
    {
      // This scope ends the first session before the second begins. Only the folder and the
      // address template are common to both, so the second tile can come only from disk or from
      // the server, and the request count rules out the server.
      Settings settings;
      settings.setOnlineTileUrlTemplate(tiles);
      settings.setTileCacheFolder(folder.path());
      NetworkAccessManager manager(&settings);
      QCOMPARE(tile(manager, 2, 1, 1).pixelColor(5, 5), QColor(Qt::blue));
    }
    Settings again;
    again.setOnlineTileUrlTemplate(tiles);
    again.setTileCacheFolder(folder.path());
    NetworkAccessManager manager(&again);
    QCOMPARE(tile(manager, 2, 1, 1).pixelColor(5, 5), QColor(Qt::blue));
    QCOMPARE(server.requests.size(), 1);
  }

  void aFailingServerGivesTheOfflineTileOrTheKeptOne() {
    bool failing = false;
    // The flag is captured by reference and read at each request, so setting it below changes the
    // next answer of the same server.
    LoopbackServer server([&failing](const HttpRequest&) {
      HttpResponse r;
      r.status = failing ? 500 : 200;
      r.contentType = failing ? "text/plain" : "image/png";
      r.body = failing ? QByteArray("down") : png(Qt::green);
      // The tile is stale as soon as it is stored. Otherwise the second ask would be answered from
      // the cache and never meet the failure.
      r.headers << qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=0"));
      return r;
    });
    QTemporaryDir folder;
    Settings settings;
    settings.setOnlineTileUrlTemplate(server.base() + "/{z}/{x}/{y}.png");
    settings.setTileCacheFolder(folder.path());
    NetworkAccessManager manager(&settings);
    QCOMPARE(tile(manager, 1, 0, 0).pixelColor(9, 9), QColor(Qt::green));
    failing = true;
    // a stale tile is better than none
    QCOMPARE(tile(manager, 1, 0, 0).pixelColor(9, 9), QColor(Qt::green));
    // a tile never given: the offline one, not a blank square
    const QImage offline = tile(manager, 1, 1, 0);
    QCOMPARE(offline.size(), QSize(256, 256));
    QVERIFY(offline.pixelColor(9, 9) != QColor(Qt::green));
    // One request for the green tile, one failed refresh of it and one failed ask for the other
    // tile; a failure is not retried.
    QCOMPARE(server.requests.size(), 3);
  }

  void atMostAFewRequestsAtOnce() {
    int open = 0, most = 0;
    // The handler needs the server as its timer's context, but is written before the server
    // exists. It captures this pointer by reference, and the pointer is set before the first
    // request is made.
    LoopbackServer* serverPointer = nullptr;
    LoopbackServer server([&](const HttpRequest&) {
      ++open;
      most = qMax(most, open);
      HttpResponse r;
      r.contentType = "image/png";
      r.body = png(Qt::white);
      r.delayMs = 150;
      // Counts the request as open for the same 150 ms by which its answer is delayed, so
      // overlapping requests add up in `open`.
      QTimer::singleShot(150, serverPointer, [&open] { --open; });
      return r;
    });
    serverPointer = &server;
    Settings settings;
    settings.setOnlineTileUrlTemplate(server.base() + "/{z}/{x}/{y}.png");
    NetworkAccessManager manager(&settings);
    QList<QNetworkReply*> replies;
    // Zoom 4 has 16 columns, so these are twelve different valid tiles. They are all asked for
    // before the event loop runs, which puts them in competition.
    for (int x = 0; x < 12; ++x)
      replies << manager.get(QNetworkRequest(QUrl(QStringLiteral("https://%1/maps/vt/roadmap/4/%2/3.png")
                                                      .arg(settings.providerHost()).arg(x))));
    for (QNetworkReply* reply : replies) {
      // The temporary spy lives until the end of the whole statement, wait() included. Other
      // replies progress during that wait, hence the check for ones that have already finished.
      if (!reply->isFinished()) QSignalSpy(reply, &QNetworkReply::finished).wait(20000);
      QVERIFY(reply->isFinished());
      reply->deleteLater();
    }
    QCOMPARE(server.requests.size(), 12);
    QVERIFY2(most <= settings.maxRequestsPerHost(), qPrintable(QString::number(most)));
  }

  void expiryFromTheHeaders_data() {
    QTest::addColumn<QByteArray>("cacheControl");
    QTest::addColumn<QByteArray>("expires");
    QTest::addColumn<qint64>("seconds");  // -1: not kept
    QTest::newRow("max-age") << QByteArray("max-age=600") << QByteArray() << qint64(600);
    QTest::newRow("max-age wins over Expires") << QByteArray("public,max-age=60")
                                               << QByteArray("Wed, 21 Oct 2099 07:28:00 GMT") << qint64(60);
    // Ten minutes after the fixed `now` of midnight: 600 s.
    QTest::newRow("Expires") << QByteArray() << QByteArray("Tue, 01 Jan 2030 00:10:00 GMT") << qint64(600);
    // An unreadable date counts as expired at once, not as a ban on keeping the tile: 0 and not
    // -1.
    QTest::newRow("Expires that does not read") << QByteArray() << QByteArray("soon") << qint64(0);
    // private overrules the max-age beside it.
    QTest::newRow("private") << QByteArray("private, max-age=600") << QByteArray() << qint64(-1);
    QTest::newRow("no-cache") << QByteArray("no-cache") << QByteArray() << qint64(-1);
  }
  void expiryFromTheHeaders() {
    QFETCH(QByteArray, cacheControl);
    QFETCH(QByteArray, expires);
    QFETCH(qint64, seconds);
    // A fixed time in place of the clock keeps the expected seconds exact on any day.
    const QDateTime now(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime expiry = TileCache::expiryOf(cacheControl, expires, now);
    // An invalid date is how expiryOf() says that a tile must not be kept.
    QCOMPARE(expiry.isValid(), seconds >= 0);
    if (seconds >= 0) QCOMPARE(now.secsTo(expiry), seconds);
  }

  void theSizeLimitDropsTheOldestTiles() {
    QTemporaryDir folder;
    TileCache cache(folder.path(), "http://127.0.0.1/{z}/{x}/{y}.png", 65536);
    const QByteArray body(4000, 'x');
    // 64 bodies of 4000 bytes make 256000 bytes, nearly four times the limit. At most 16 of them
    // fit in 65536 (16 x 4000 = 64000), so tiles must be dropped along the way.
    for (int x = 0; x < 64; ++x) cache.store("roadmap", 6, x, 0, body, "image/png", "max-age=600", QByteArray());
    qint64 total = 0;
    QDirIterator it(folder.path(), {"*.tile"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) total += QFileInfo(it.next()).size();
    QVERIFY2(total <= 65536, qPrintable(QString::number(total)));
    TileCache::Tile kept;
    // Column 63 was stored last, so it must have survived the dropping.
    QVERIFY(cache.lookup("roadmap", 6, 63, 0, &kept));
  }

  void theAttributionIsShownAtTheLowerRightAsText() {
    LoopbackServer server([](const HttpRequest&) {
      HttpResponse r;
      r.contentType = "image/png";
      r.body = png(Qt::gray);
      return r;
    });
    Settings settings;
    settings.setOnlineTileUrlTemplate(server.base() + "/{z}/{x}/{y}.png");
    // The tags and the ampersand are the point. Inserted as markup, the tags would vanish from
    // textContent and a b element would appear; as text, the string comes back unchanged.
    const QString credit = QStringLiteral("© Tiles <b>of</b> Example & contributors");
    QVERIFY(settings.setTileAttribution(credit));
    // The rejected value must leave the earlier credit in place, which the comparison with the
    // page's text confirms.
    QVERIFY(!settings.setTileAttribution("two\nlines"));
    MapPage page(&settings);
    QVERIFY(page.open());
    QCOMPARE(page.eval("document.querySelector('.gm-attribution').textContent").toString(), credit);
    QCOMPARE(page.eval("document.querySelectorAll('.gm-attribution b').length").toInt(), 0);  // no markup
    // at the lower right of the map
    const QPointF corner = page.pair("(function () { var r = document.querySelector('.gm-attribution')"
                                     ".getBoundingClientRect(), m = document.getElementById('map_canvas')"
                                     ".getBoundingClientRect(); return '(' + (m.right - r.right) + ', ' +"
                                     " (m.bottom - r.bottom) + ')'; })()");
    // These are the gaps from the credit's right and bottom edges to the map's. With edges at 795
    // and 800 the gap is 5; a negative one would mean that the credit sticks out of the map.
    QVERIFY2(corner.x() >= 0 && corner.x() < 20 && corner.y() >= 0 && corner.y() < 20,
             qPrintable(QString("%1, %2").arg(corner.x()).arg(corner.y())));
  }
};

QTEST_MAIN(OnlineTilesTest)
#include "OnlineTilesTest.moc"
