#pragma once

#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QThreadPool>

#include <functional>

namespace mapprovider {

class AnswerCache;
class ProviderReply;
class Settings;

// The network access manager to give a QWebPage (QWebPage::setNetworkAccessManager) so that
// its map page works offline. Requests for the provider host (http or https, any port) are
// answered in process:
//   /maps/api/js                          the map scripting API (any query, e.g. sensor=false)
//   /maps/vt/TYPE/Z/X/Y.png               a 256-pixel tile of map type TYPE (roadmap,
//                                         satellite, hybrid, terrain), 0 <= Z <= 20
//   /maps/api/geocode/json?address=TEXT   geocoding JSON {status, results}
// Any other path answers 404, and methods other than GET and HEAD 405. data: URLs are read
// as usual. Requests for the hosts of the configured online services go to the network; every
// other request is refused with ConnectionRefusedError and reported by refused(), so nothing
// reaches the network by accident.
//
// With an online tile template, tiles are fetched from it (at most a few at once per host,
// kept in the tile cache as their cache headers allow) and, when that fails, given from the
// cache though stale, else rendered offline; with an online geocoder (the map API's JSON or the Nominatim form), addresses are
// passed to it, and the gazetteer answers when it fails; a service that answers 429 or 503
// gives OVER_QUERY_LIMIT and is left alone for its Retry-After. The geocoder's forced statuses
// and rate limit apply before either; a delay set in the settings holds back whatever answer
// the request gets. With a cache folder set, OK and ZERO_RESULTS answers are kept per
// geocoder (AnswerCache) and a cached address is answered without asking anyone.
//
// Tiles are rendered on the manager's own worker threads; every reply finishes from the event
// loop of the manager's thread.
class NetworkAccessManager : public QNetworkAccessManager {
  Q_OBJECT
public:
  // settings: not owned, must outlive the manager; null means Settings::global().
  explicit NetworkAccessManager(Settings* settings = nullptr, QObject* parent = nullptr);
  explicit NetworkAccessManager(QObject* parent);
  ~NetworkAccessManager() override;

  Settings& settings() const { return *config; }

signals:
  // A request for a host that may not be reached was refused.
  void refused(const QUrl& url);

protected:
  QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
  QNetworkReply* answer(Operation op, const QNetworkRequest& request);
  void answerTile(ProviderReply* reply, const QString& path);
  void answerGeocode(ProviderReply* reply);
  void renderTile(ProviderReply* reply, int type, int z, int x, int y);
  // The gazetteer's answer, kept in cache (when given) if it is OK or ZERO_RESULTS.
  void answerOffline(ProviderReply* reply, const QString& address, AnswerCache* cache);
  void respondGeocode(ProviderReply* reply, const QString& status);
  // Fetches url, in the host's next slot (Settings::reserveOnlineSlot) and turn (at most
  // Settings::maxRequestsPerHost at once), with the settings' User-Agent; onSuccess gets the
  // body and headers of a 200 reply, onFailure the HTTP
  // status (0 without one) of anything else (an error, another status, no answer within the
  // time limit). A 429 or 503 answer holds the host back for its Retry-After.
  struct OnlineAnswer {
    QByteArray body, contentType, cacheControl, expires;
  };
  void fetchOnline(ProviderReply* reply, const QUrl& url, std::function<void(const OnlineAnswer&)> onSuccess,
                   std::function<void(int)> onFailure);
  void fetchNow(ProviderReply* reply, const QUrl& url, std::function<void(const OnlineAnswer&)> onSuccess,
                std::function<void(int)> onFailure);
  void startNextRequest(const QString& host);

  Settings* config;
  QThreadPool workers;
  QHash<QString, int> activePerHost;
  QHash<QString, QList<std::function<void()>>> waitingPerHost;
};

} // namespace mapprovider
