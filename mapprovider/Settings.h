#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <map>
#include <memory>

class QCommandLineParser;

namespace mapprovider {

class AnswerCache;
class TileCache;

// The settings of the offline map provider, in one place: the host it answers for, the online
// services it may pass requests on to, and the geocoder's refusals and delays for demonstrations
// and tests.
// Set by code or by the host application's command line (addCommandLineOptions /
// applyCommandLine); never read from environment variables or files.
//
// It also keeps the provider-side state these settings govern (forced statuses and delays still
// to give, the requests the rate limit has counted), so every network access manager that shares one
// Settings shares one quota, as the pages of one service would.
//
// Setters validate their input: a rejected value leaves the setting unchanged and the setter
// returns false. GUI thread only.
class Settings {
public:
  Settings();
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The process-wide instance used by managers constructed without their own.
  static Settings& global();

  // A name under the reserved .invalid top-level domain: it never resolves on any network.
  static QString defaultProviderHost();

  // The host whose requests are answered in process. A DNS host name (letters, digits, '-',
  // '.'), compared without regard to case.
  QString providerHost() const { return host; }
  bool setProviderHost(const QString& hostName);

  // https://HOST/maps/api/js?sensor=false, where a page loads the map scripting API from.
  QUrl apiScriptUrl() const;

  // Online tiles: an http(s) URL template holding {z}, {x} and {y} (and optionally {type}, the
  // map type id). Empty (the default) means offline tiles only.
  QString onlineTileUrlTemplate() const { return tileTemplate; }
  bool setOnlineTileUrlTemplate(const QString& urlTemplate);

  // Online geocoder: an http(s) URL answering the usual geocoding JSON ({status, results:
  // [{formatted_address, geometry: {location: {lat, lng}}}]}); the address is put in place of
  // "{address}" when the URL holds it, else appended as the query item "address". Empty (the
  // default) means the offline gazetteer only.
  QString onlineGeocoderUrl() const { return geocoderUrl; }
  bool setOnlineGeocoderUrl(const QString& url);
  // The form the online geocoder answers in: "json" (the default, the form above) or
  // "nominatim" (NominatimAnswer.h: the URL is the service's search URL, the address its q).
  QString onlineGeocoderFormat() const { return geocoderFormat; }
  bool setOnlineGeocoderFormat(const QString& format);
  // Requests to one online host are spaced by at least this many milliseconds; by default 1000
  // for a Nominatim geocoder (its usage rules: one request per second), else 0.
  int onlineRequestIntervalMs() const;
  bool setOnlineRequestIntervalMs(int ms);  // negative: back to the default
  // The User-Agent of every request to an online service; services ask for one that names the
  // application (default "GeoView/1.0 (Qt network access; offline map provider)").
  QString userAgent() const { return agent; }
  bool setUserAgent(const QString& text);  // printable ASCII, 1 to 200 characters
  // When a request to the host may go out, given the spacing: nowMs or later. Reserves that
  // moment for the request; a later call gets the next one.
  qint64 reserveOnlineSlot(const QString& host, qint64 nowMs);
  // After a rate-limit answer: nothing goes to the host before untilMs.
  void holdOnlineHost(const QString& host, qint64 untilMs);
  // How far a hold reaches past the host's next slot by spacing alone, in milliseconds (0:
  // not held).
  qint64 onlineHostHoldMs(const QString& host) const;

  // The hosts of the configured online services, the only other hosts requests may reach.
  QStringList passThroughHosts() const;

  // At most this many geocoding requests are answered in any one-second window; the others get
  // OVER_QUERY_LIMIT. 0 (the default) means no limit; negative values are rejected.
  int rateLimitPerSecond() const { return rateLimit; }
  bool setRateLimitPerSecond(int requestsPerSecond);

  // The next `count` geocoding requests get `status` with no results. The status is a name of
  // capitals and underscores other than "OK" (the seven service names, or any other name to
  // show how a page copes with a status it does not know). A count of 0 clears it.
  bool forceStatus(const QString& status, int count);
  QString forcedStatus() const { return forced; }
  int forcedStatusCount() const { return forcedCount; }

  // Called by the provider once per geocoding request, at its arrival: the refusal status
  // the request gets (a forced status, then OVER_QUERY_LIMIT beyond the rate limit), or the
  // empty text when the request is admitted. `nowMs` is a monotonic clock in milliseconds.
  QString admitGeocodeRequest(qint64 nowMs);

  // The next `count` geocoding answers, whatever they are, are given `ms` milliseconds after
  // their request arrived, as a slow service would give them. A count of 0 clears it; a
  // negative count or delay is rejected.
  bool delayGeocodeAnswers(int ms, int count);
  int geocodeAnswerDelayMs() const { return answerDelay; }
  int delayedGeocodeAnswerCount() const { return delayedCount; }

  // Called by the provider once per geocoding request, at its arrival: how many milliseconds
  // its answer is held back (0: none).
  int takeGeocodeAnswerDelay();

  // Every tile is answered `ms` milliseconds after its request arrived, as over a slow
  // network; 0 (the default) answers at once. A negative delay is rejected.
  bool delayTileAnswers(int ms);
  int tileAnswerDelayMs() const { return tileDelay; }

  // The folder of the persistent geocoding caches (AnswerCache): one file per geocoder, the
  // offline one and each online service. Empty (the default) means no cache; the host
  // application's command line turns it on in the user's cache folder unless told otherwise.
  QString geocodingCacheFolder() const { return cacheFolder; }
  bool setGeocodingCacheFolder(const QString& folder);
  // The user's cache folder for geocoding answers: <cache location>/geocoding.
  static QString defaultGeocodingCacheFolder();
  // The most bytes a geocoder's cache file may hold (default 16 MiB; at least 4096).
  qint64 geocodingCacheLimit() const { return cacheLimit; }
  bool setGeocodingCacheLimit(qint64 bytes);
  // The cache of one geocoder in the cache folder, read on first use; null when caching is off.
  AnswerCache* geocodingCache(const QString& service);
  // Forgets every cached answer and removes the cache files of the folder; false when a file
  // could not be removed.
  bool clearGeocodingCache();

  // The folder of the online tile cache (TileCache), one subfolder per tile URL template.
  // Empty (the default) means none; the host application's command line turns it on in the
  // user's cache folder unless told otherwise.
  QString tileCacheFolder() const { return tilesFolder; }
  bool setTileCacheFolder(const QString& folder);
  static QString defaultTileCacheFolder();  // <cache location>/tiles
  // The most bytes the tile cache folder may hold (default 256 MiB; at least 65536).
  qint64 tileCacheLimit() const { return tilesLimit; }
  bool setTileCacheLimit(qint64 bytes);
  // The cache of the current tile template; null when there is none or caching is off.
  TileCache* tileCache();
  // The text that credits the online tiles' source ("© OpenStreetMap contributors"), shown at
  // the map's lower right while online tiles are used: plain text (no markup), printable, at
  // most 300 characters. Empty by default.
  QString tileAttribution() const { return attribution; }
  bool setTileAttribution(const QString& text);
  // At most this many requests to one online host are under way at once (default 4).
  int maxRequestsPerHost() const { return perHost; }
  bool setMaxRequestsPerHost(int n);  // 1 to 16

  // Command-line options: --map-host, --map-tiles, --map-geocoder, --geocoder-rate-limit,
  // --geocoder-force-status STATUS[:COUNT], --geocoder-delay MS[:COUNT], --map-tile-delay MS,
  // --map-geocoder-format json|nominatim, --map-user-agent TEXT and --geocoding-cache
  // FOLDER|off (the user's cache folder when absent), --tile-cache FOLDER|off (likewise) and
  // --map-tiles-attribution TEXT.
  static void addCommandLineOptions(QCommandLineParser& parser);
  // Applies the options present; on a bad value changes nothing and returns false with a
  // message naming the option.
  bool applyCommandLine(const QCommandLineParser& parser, QString* errorMessage = nullptr);

private:
  QString host;
  QString tileTemplate;
  QString geocoderUrl;
  int rateLimit = 0;
  QString forced;
  int forcedCount = 0;
  int answerDelay = 0;
  int delayedCount = 0;
  int tileDelay = 0;
  std::deque<qint64> admittedAt;
  QString geocoderFormat = QStringLiteral("json");
  int requestInterval = -1;
  QString agent = QStringLiteral("GeoView/1.0 (Qt network access; offline map provider)");
  std::map<QString, qint64> nextSlot;
  std::map<QString, qint64> heldUntil;
  QString tilesFolder;
  qint64 tilesLimit = qint64(256) << 20;
  std::unique_ptr<TileCache> tiles;
  QString tilesFor;  // the template `tiles` was made for
  QString attribution;
  int perHost = 4;
  QString cacheFolder;
  qint64 cacheLimit = 16 << 20;
  std::map<QString, std::unique_ptr<AnswerCache>> caches;
};

} // namespace mapprovider
