/*
 * Routes the page's requests: those for the provider host are answered in process, those for
 * pass-through hosts go to the network, and the rest are refused. Each in-process answer is a
 * ProviderReply, handed back at once and filled in at once or later by a worker thread, a cache or
 * an online service. Online fetches pass two gates, a time slot from the settings and a count of
 * running requests per host, before fetchNow sends them. Callbacks hold the reply through a
 * QPointer, because the page may delete it at any time. The per-host counts and queues are used on
 * the manager's thread only, so they need no lock.
 */
#include "mapprovider/NetworkAccessManager.h"

#include "mapprovider/ApiScript.h"
#include "mapprovider/Gazetteer.h"
#include "mapprovider/MapType.h"
#include "mapprovider/ProviderReply.h"
#include "mapprovider/Settings.h"
#include "mapprovider/TileRenderer.h"
#include "mapprovider/TileVectors.h"
#include "mapprovider/online/AnswerCache.h"
#include "mapprovider/online/NominatimAnswer.h"
#include "mapprovider/online/TileCache.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

namespace mapprovider {

namespace {

// An online service that has not answered within this time is given up for the offline one.
const int onlineTimeoutMs = 10000;

// Milliseconds since the first call. The rate limit, the online slots and the host holds are all
// given times from this one clock, so they can be compared, and a change of the system time does
// not disturb them.
qint64 monotonicMs() {
  static QElapsedTimer clock;
  if (!clock.isValid())
    clock.start();
  return clock.elapsed();
}

bool isWebScheme(const QString& scheme) {
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

NetworkAccessManager::NetworkAccessManager(Settings* settings, QObject* parent)
    : QNetworkAccessManager(parent), config(settings ? settings : &Settings::global()) {
  // At least one thread and at most four: 16 cores still give 4.
  workers.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), 4));
  // Read the embedded data while the page loads, so the first tiles and the first geocoding
  // request do not wait for it on the page's thread.
  workers.start([] {
    TileVectors::shared();
    Gazetteer::shared();
  });
}

NetworkAccessManager::NetworkAccessManager(QObject* parent) : NetworkAccessManager(nullptr, parent) {}

NetworkAccessManager::~NetworkAccessManager() {
  // The replies go now, while the counts of requests under way that their online requests end
  // a turn in are still there, rather than with the other children after them.
  waitingPerHost.clear();
  // Deleting a reply deletes its online request too, whose destroyed() signal runs endTurn on this
  // object. With the queues already emptied, that starts no new request.
  qDeleteAll(findChildren<ProviderReply*>(QString(), Qt::FindDirectChildrenOnly));
  // Jobs not yet started are dropped, and running ones are waited for because they still use this
  // object to post their result.
  workers.clear();
  workers.waitForDone();
}

QNetworkReply* NetworkAccessManager::createRequest(Operation op, const QNetworkRequest& request,
                                                   QIODevice* outgoingData) {
  const QUrl url = request.url();
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("data"))
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
  const QString host = url.host().toLower();
  if (isWebScheme(scheme) && !host.isEmpty()) {
    // The provider host is tested before the pass-through hosts, so a host that is both is still
    // answered in process.
    if (host == config->providerHost())
      return answer(op, request);
    if (config->passThroughHosts().contains(host))
      return QNetworkAccessManager::createRequest(op, request, outgoingData);
  }
  auto* reply = new ProviderReply(op, request, this);
  // fail() only schedules its signals, so the caller has time to connect to the reply. refused()
  // is emitted at once, before the caller has the reply, and carries the whole URL, while the
  // message leaves out the query and user info.
  reply->fail(QNetworkReply::ConnectionRefusedError,
              QStringLiteral("The offline map provider lets no request reach %1")
                  .arg(url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)));
  emit refused(url);
  return reply;
}

QNetworkReply* NetworkAccessManager::answer(Operation op, const QNetworkRequest& request) {
  auto* reply = new ProviderReply(op, request, this);
  // HEAD takes the same path as GET; ProviderReply drops the body.
  if (op != GetOperation && op != HeadOperation) {
    reply->respond(405, "text/plain", "Method not allowed\n");
    return reply;
  }
  const QString path = request.url().path();
  if (path == QLatin1String("/maps/api/js")) {
    const QByteArray script = ApiScript::text(*config);
    if (script.isEmpty())
      reply->respond(500, "text/plain", "The map scripting API is missing from this build\n");
    else
      reply->respond(200, "application/javascript; charset=utf-8", script);
  } else if (path.startsWith(QLatin1String("/maps/vt/"))) {
    answerTile(reply, path);
  } else if (path == QLatin1String("/maps/api/geocode/json")) {
    answerGeocode(reply);
  } else {
    reply->respond(404, "text/plain", "Not found\n");
  }
  return reply;
}

void NetworkAccessManager::answerTile(ProviderReply* reply, const QString& path) {
  // Set before anything can answer, so the delay runs from the request and holds back the 404
  // below as well.
  reply->holdAnswer(config->tileAnswerDelayMs());
  // /maps/vt/TYPE/Z/X/Y.png
  const QStringList parts = path.mid(9).split(QLatin1Char('/'));
  MapType type = MapType::RoadMap;
  bool okZ = false, okX = false, okY = false;
  int z = 0, x = 0, y = 0;
  // "/maps/vt/roadmap/3/4/2.png" gives the parts "roadmap", "3", "4" and "2.png", and cutting the
  // last four characters leaves y = 2. For a path of another shape the three flags stay false, so
  // the single test below catches a bad shape, a bad number and a tile out of range.
  if (parts.size() == 4 && parts[3].endsWith(QLatin1String(".png")) && mapTypeFromId(parts[0], &type)) {
    z = parts[1].toInt(&okZ);
    x = parts[2].toInt(&okX);
    y = parts[3].chopped(4).toInt(&okY);
  }
  if (!okZ || !okX || !okY || !TileRenderer::isValidTile(z, x, y)) {
    reply->respond(404, "text/plain", "No such tile\n");
    return;
  }
  const QString urlTemplate = config->onlineTileUrlTemplate();
  if (urlTemplate.isEmpty()) {
    renderTile(reply, int(type), z, x, y);
    return;
  }
  QString online = urlTemplate;
  // A template part "{type}/{z}/{x}/{y}" becomes "roadmap/3/4/2" for that tile. A placeholder the
  // template does not have is simply skipped.
  online.replace(QLatin1String("{z}"), QString::number(z))
      .replace(QLatin1String("{x}"), QString::number(x))
      .replace(QLatin1String("{y}"), QString::number(y))
      .replace(QLatin1String("{type}"), parts[0]);
  // A kept tile within its expiry is given at once; a stale one only when the server fails.
  TileCache* cache = config->tileCache();
  // Shared, because the failure callback may need the stale tile long after this method has
  // returned.
  auto kept = std::make_shared<TileCache::Tile>();
  const bool have = cache && cache->lookup(parts[0], z, x, y, kept.get());
  if (have && kept->fresh) {
    reply->respond(200, kept->contentType.isEmpty() ? QByteArray("image/png") : kept->contentType, kept->body);
    return;
  }
  QPointer<ProviderReply> guard(reply);
  const QString typeId = parts[0];
  fetchOnline(
      reply, QUrl(online),
      [this, guard, typeId, z, x, y](const OnlineAnswer& answer) {
        // The cache is asked for again here instead of being captured, so the tile goes to the one
        // the settings give when it arrives. It is stored before the reply is looked at.
        if (TileCache* tiles = config->tileCache())
          tiles->store(typeId, z, x, y, answer.body, answer.contentType, answer.cacheControl, answer.expires);
        if (guard)
          guard->respond(200, answer.contentType.isEmpty() ? QByteArray("image/png") : answer.contentType, answer.body);
      },
      [this, guard, type, z, x, y, have, kept](int) {
        if (!guard)
          return;
        // the server failed: the tile it gave before, else the offline one
        if (have)
          guard->respond(200, kept->contentType.isEmpty() ? QByteArray("image/png") : kept->contentType, kept->body);
        else
          renderTile(guard, int(type), z, x, y);
      });
}

// Renders on a worker thread and answers on the manager's thread. The worker only carries the
// guard along; it is tested and used in the queued call, on the thread where the reply can be
// deleted.
void NetworkAccessManager::renderTile(ProviderReply* reply, int type, int z, int x, int y) {
  QPointer<ProviderReply> guard(reply);
  workers.start([this, guard, type, z, x, y] {
    const QByteArray png = TileRenderer::shared().renderPng(MapType(type), z, x, y);
    // Back on the manager's thread, where the reply lives and may have been deleted meanwhile.
    QMetaObject::invokeMethod(this, [guard, png] {
      if (!guard)
        return;
      if (png.isEmpty())
        guard->respond(500, "text/plain", "The tile could not be rendered\n");
      else
        guard->respond(200, "image/png", png);
    }, Qt::QueuedConnection);
  });
}

void NetworkAccessManager::answerGeocode(ProviderReply* reply) {
  const QString address =
      QUrlQuery(reply->url()).queryItemValue(QStringLiteral("address"), QUrl::FullyDecoded);
  // The delay is set first, so it also holds back refusals and cached answers.
  reply->holdAnswer(config->takeGeocodeAnswerDelay());
  // An empty string admits the request; otherwise it is the status to answer with. This comes
  // before the cache lookup, so a cached address can be refused too.
  const QString refusal = config->admitGeocodeRequest(monotonicMs());
  if (!refusal.isEmpty()) {
    respondGeocode(reply, refusal);
    return;
  }
  const QString online = config->onlineGeocoderUrl();
  // A blank address is never sent to an online service, nor looked up or kept in a cache.
  const bool offline = online.isEmpty() || address.trimmed().isEmpty();
  // Answers are kept per geocoder: the offline one by the data it answers from, an online one
  // by its URL and form.
  AnswerCache* cache = address.trimmed().isEmpty()
                           ? nullptr
                           : config->geocodingCache(offline ? QStringLiteral("offline ") + Gazetteer::shared().fingerprint()
                                                            : config->onlineGeocoderFormat() + QLatin1Char(' ') + online);
  QByteArray cached;
  if (cache && cache->lookup(address, &cached)) {
    // The last argument makes the reply "no-store", so the page asks again and the refusal check
    // above sees every request.
    reply->respond(200, "application/json; charset=utf-8", cached, false);
    return;
  }
  if (offline) {
    answerOffline(reply, address, cache);
    return;
  }
  const bool nominatimForm = config->onlineGeocoderFormat() == QLatin1String("nominatim");
  QUrl url;
  if (nominatimForm) {
    url = nominatim::requestUrl(online, address);
  } else if (online.contains(QLatin1String("{address}"))) {
    // Encoding the address keeps its special characters from changing the URL: the & of "A & B"
    // becomes %26 and cannot begin another query item.
    QString text = online;
    text.replace(QLatin1String("{address}"), QString::fromLatin1(QUrl::toPercentEncoding(address)));
    url = QUrl(text);
  } else {
    // Without a placeholder, the address is added to whatever query the configured URL already
    // has.
    url = QUrl(online);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("address"), QString::fromLatin1(QUrl::toPercentEncoding(address)));
    url.setQuery(query);
  }
  QPointer<ProviderReply> guard(reply);
  fetchOnline(
      reply, url,
      [this, guard, address, cache, nominatimForm](const OnlineAnswer& fetched) {
        if (!guard)
          return;
        const QByteArray& body = fetched.body;
        bool ok = false;
        QByteArray answer;
        if (nominatimForm) {
          // The Nominatim form is turned into the gazetteer's JSON, so the cache and the page see
          // one form whichever service answered.
          const GeocodeResult result = nominatim::read(body, &ok);
          answer = Gazetteer::toJson(result);
        } else {
          ok = Gazetteer::isGeocodeJson(body);
          answer = body;
        }
        // The offline answer is given without a cache: this cache belongs to the online geocoder,
        // and a gazetteer answer stored there would later pass for the service's own.
        if (!ok) {
          answerOffline(guard, address, nullptr);
          return;
        }
        // Other statuses, such as OVER_QUERY_LIMIT, are passed on but not kept, so the address is
        // asked for again next time.
        const QString status = QJsonDocument::fromJson(answer).object().value(QStringLiteral("status")).toString();
        if (cache && (status == QLatin1String("OK") || status == QLatin1String("ZERO_RESULTS")))
          cache->store(address, answer);
        guard->respond(200, "application/json; charset=utf-8", answer, false);
      },
      [this, guard, address](int httpStatus) {
        if (!guard)
          return;
        // a service that says it is asked too often: the page pauses and asks again
        if (httpStatus == 429 || httpStatus == 503)
          respondGeocode(guard, QStringLiteral("OVER_QUERY_LIMIT"));
        else
          answerOffline(guard, address, nullptr);
      });
}

// The refusal travels in the JSON status; the HTTP status stays 200.
void NetworkAccessManager::respondGeocode(ProviderReply* reply, const QString& status) {
  GeocodeResult refused;
  refused.status = status;
  reply->respond(200, "application/json; charset=utf-8", Gazetteer::toJson(refused), false);
}

// Runs on the manager's thread, unlike tile rendering, so the lookup is finished when this
// returns. A null cache means the answer is not to be kept.
void NetworkAccessManager::answerOffline(ProviderReply* reply, const QString& address, AnswerCache* cache) {
  const GeocodeResult result = Gazetteer::shared().geocode(address);
  const QByteArray answer = Gazetteer::toJson(result);
  if (cache && (result.status == QLatin1String("OK") || result.status == QLatin1String("ZERO_RESULTS")))
    cache->store(address, answer);
  reply->respond(200, "application/json; charset=utf-8", answer, false);
}

void NetworkAccessManager::fetchOnline(ProviderReply* reply, const QUrl& url,
                                       std::function<void(const OnlineAnswer&)> onSuccess,
                                       std::function<void(int)> onFailure) {
  // Requests to one host are spaced as the settings say (a Nominatim service: one a second),
  // and at most maxRequestsPerHost are under way at once; a request waits for its turn, and is
  // dropped with its reply if that goes first.
  const QString host = url.host().toLower();
  const qint64 now = monotonicMs();
  // The slot is a time on the monotonicMs() clock: a slot at 5200 reserved at 4000 gives a wait of
  // 1200 ms.
  const qint64 wait = config->reserveOnlineSlot(host, now) - now;
  QPointer<ProviderReply> guard(reply);
  auto send = [this, guard, url, host, onSuccess, onFailure] {
    if (!guard)
      return;
    // The count is tested when the slot comes, not when it is reserved, since requests may have
    // started or ended in between.
    if (activePerHost.value(host) >= config->maxRequestsPerHost()) {
      // A queued entry whose reply is gone must pass its turn on. startNextRequest starts one
      // entry per ended request, so otherwise the entries behind it could be left waiting with
      // nothing to start them.
      waitingPerHost[host].append([this, guard, url, onSuccess, onFailure] {
        if (guard)
          fetchNow(guard, url, onSuccess, onFailure);
        else
          startNextRequest(url.host().toLower());
      });
      return;
    }
    fetchNow(guard, url, onSuccess, onFailure);
  };
  // The timer has the reply as its context, so deleting the reply cancels the wait. Waits are cut
  // to an hour, which also keeps the value within an int.
  if (wait <= 0)
    send();
  else
    QTimer::singleShot(int(qMin<qint64>(wait, 3600 * 1000)), reply, send);
}

// Starts at most one waiting request, in the turn that has just been given up; it does not test
// the limit itself, so call it only when a turn is free.
void NetworkAccessManager::startNextRequest(const QString& host) {
  auto queue = waitingPerHost.find(host);
  if (queue == waitingPerHost.end() || queue->isEmpty())
    return;
  // The entry is taken out and an emptied queue erased before the call, because next() may come
  // back here and change the hash, which would leave the iterator invalid.
  const std::function<void()> next = queue->takeFirst();
  if (queue->isEmpty())
    waitingPerHost.erase(queue);
  next();
}

void NetworkAccessManager::fetchNow(ProviderReply* reply, const QUrl& url,
                                    std::function<void(const OnlineAnswer&)> onSuccess,
                                    std::function<void(int)> onFailure) {
  const QString host = url.host().toLower();
  QNetworkRequest request(url);
  // Redirects are followed, except from https to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, config->userAgent().toLatin1());
  // The base class is called directly: get() would lead back to this class's createRequest, which
  // refuses hosts that are not pass-through ones.
  QNetworkReply* upstream = QNetworkAccessManager::createRequest(GetOperation, request, nullptr);
  activePerHost[host] += 1;
  // The turn ends however the request ends, the reply to the page deleted first included.
  auto done = std::make_shared<bool>(false);
  // Runs on finished() and again on destroyed(). The shared flag lets only the first of them lower
  // the count, so a request gives up one turn, not two.
  auto endTurn = [this, host, done] {
    if (*done)
      return;
    *done = true;
    activePerHost[host] -= 1;
    startNextRequest(host);
  };
  connect(upstream, &QObject::destroyed, this, endTurn);
  // As a child of the page's reply, the online request is deleted with it, and destroyed() then
  // ends the turn.
  upstream->setParent(reply);
  // abort() makes the request finish with an error, so a timeout takes the ordinary failure path.
  // If the request is deleted earlier, the timer goes with it.
  QTimer::singleShot(onlineTimeoutMs, upstream, [upstream] { upstream->abort(); });
  connect(upstream, &QNetworkReply::finished, reply, [this, upstream, host, onSuccess, onFailure, endTurn] {
    // Deleted later, not here, because this code runs inside the request's own signal.
    upstream->deleteLater();
    // The turn ends before the answer is handled, so the next waiting request does not depend on
    // what the callbacks do.
    endTurn();
    // Without an HTTP answer the attribute is unset and this is 0.
    const int status = upstream->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (upstream->error() == QNetworkReply::NoError && status == 200) {
      OnlineAnswer answer;
      answer.body = upstream->readAll();
      answer.contentType = upstream->header(QNetworkRequest::ContentTypeHeader).toByteArray();
      answer.cacheControl = upstream->rawHeader("Cache-Control");
      answer.expires = upstream->rawHeader("Expires");
      onSuccess(answer);
      return;
    }
    if (status == 429 || status == 503) {
      // Retry-After in seconds, within reason; a minute when the service names none
      bool ok = false;
      // "120" holds the host for 120 s, "0" for 1 s and "86400" for 3600 s. A Retry-After given as
      // a date does not parse as a number and counts as a minute.
      const int seconds = upstream->rawHeader("Retry-After").trimmed().toInt(&ok);
      config->holdOnlineHost(host, monotonicMs() + 1000LL * (ok ? qBound(1, seconds, 3600) : 60));
    }
    onFailure(status);
  });
}

} // namespace mapprovider
