#include "mapprovider/Settings.h"

#include "mapprovider/online/AnswerCache.h"
#include "mapprovider/online/TileCache.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

namespace mapprovider {

namespace {

bool isHostName(const QString& name) {
  // Labels of letters, digits and '-', separated by dots: nothing that could change what a URL
  // or the page built around it means.
  static const QRegularExpression re(
      QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                     "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
  return re.match(name).hasMatch();
}

bool isOnlineUrl(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
         && isHostName(url.host());
}

bool isStatusName(const QString& status) {
  static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z_]*$"));
  return re.match(status).hasMatch() && status != QLatin1String("OK");
}

const char* const hostOption = "map-host";
const char* const tilesOption = "map-tiles";
const char* const geocoderOption = "map-geocoder";
const char* const rateOption = "geocoder-rate-limit";
const char* const forceOption = "geocoder-force-status";
const char* const delayOption = "geocoder-delay";
const char* const cacheOption = "geocoding-cache";
const char* const formatOption = "map-geocoder-format";
const char* const tileCacheOption = "tile-cache";
const char* const attributionOption = "map-tiles-attribution";
const char* const agentOption = "map-user-agent";
const char* const tileDelayOption = "map-tile-delay";

} // namespace

Settings::Settings() : host(defaultProviderHost()) {}

Settings::~Settings() = default;

bool Settings::setGeocodingCacheFolder(const QString& folder) {
  const QString absolute = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
  if (absolute != cacheFolder)
    caches.clear();
  cacheFolder = absolute;
  return true;
}

bool Settings::setOnlineGeocoderFormat(const QString& format) {
  if (format != QLatin1String("json") && format != QLatin1String("nominatim"))
    return false;
  geocoderFormat = format;
  return true;
}

int Settings::onlineRequestIntervalMs() const {
  if (requestInterval >= 0)
    return requestInterval;
  return geocoderFormat == QLatin1String("nominatim") ? 1000 : 0;
}

bool Settings::setOnlineRequestIntervalMs(int ms) {
  requestInterval = ms < 0 ? -1 : ms;
  return true;
}

bool Settings::setUserAgent(const QString& text) {
  if (text.isEmpty() || text.size() > 200)
    return false;
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e)
      return false;  // a line break would add headers to the request
  agent = text;
  return true;
}

qint64 Settings::reserveOnlineSlot(const QString& onlineHost, qint64 nowMs) {
  qint64& next = nextSlot[onlineHost];
  const auto held = heldUntil.find(onlineHost);
  const qint64 slot = qMax(qMax(nowMs, next), held == heldUntil.end() ? nowMs : held->second);
  next = slot + onlineRequestIntervalMs();
  return slot;
}

void Settings::holdOnlineHost(const QString& onlineHost, qint64 untilMs) {
  qint64& held = heldUntil[onlineHost];
  held = qMax(held, untilMs);
}

qint64 Settings::onlineHostHoldMs(const QString& onlineHost) const {
  const auto held = heldUntil.find(onlineHost);
  const auto next = nextSlot.find(onlineHost);
  if (held == heldUntil.end())
    return 0;
  return qMax<qint64>(0, held->second - (next == nextSlot.end() ? 0 : next->second));
}

bool Settings::setTileCacheFolder(const QString& folder) {
  const QString absolute = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
  if (absolute != tilesFolder)
    tiles.reset();
  tilesFolder = absolute;
  return true;
}

QString Settings::defaultTileCacheFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("tiles"));
}

bool Settings::setTileCacheLimit(qint64 bytes) {
  if (bytes < 65536)
    return false;
  tilesLimit = bytes;
  tiles.reset();
  return true;
}

TileCache* Settings::tileCache() {
  if (tilesFolder.isEmpty() || tileTemplate.isEmpty())
    return nullptr;
  if (!tiles || tilesFor != tileTemplate) {
    tiles = std::make_unique<TileCache>(tilesFolder, tileTemplate, tilesLimit);
    tilesFor = tileTemplate;
  }
  return tiles.get();
}

bool Settings::setTileAttribution(const QString& text) {
  if (text.size() > 300)
    return false;
  for (QChar c : text)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
      return false;
  attribution = text;
  return true;
}

bool Settings::setMaxRequestsPerHost(int n) {
  if (n < 1 || n > 16)
    return false;
  perHost = n;
  return true;
}

QString Settings::defaultGeocodingCacheFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("geocoding"));
}

bool Settings::setGeocodingCacheLimit(qint64 bytes) {
  if (bytes < 4096)
    return false;
  cacheLimit = bytes;
  caches.clear();
  return true;
}

AnswerCache* Settings::geocodingCache(const QString& service) {
  if (cacheFolder.isEmpty())
    return nullptr;
  std::unique_ptr<AnswerCache>& cache = caches[service];
  if (!cache)
    cache = std::make_unique<AnswerCache>(cacheFolder, service, cacheLimit);
  return cache.get();
}

bool Settings::clearGeocodingCache() {
  caches.clear();
  return cacheFolder.isEmpty() || AnswerCache::clearFolder(cacheFolder);
}

Settings& Settings::global() {
  static Settings instance;
  return instance;
}

QString Settings::defaultProviderHost() { return QStringLiteral("maps.geoview.invalid"); }

bool Settings::setProviderHost(const QString& hostName) {
  if (!isHostName(hostName))
    return false;
  host = hostName.toLower();
  return true;
}

QUrl Settings::apiScriptUrl() const {
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(host);
  url.setPath(QStringLiteral("/maps/api/js"));
  url.setQuery(QStringLiteral("sensor=false"));
  return url;
}

bool Settings::setOnlineTileUrlTemplate(const QString& urlTemplate) {
  if (urlTemplate.isEmpty()) {
    tileTemplate.clear();
    return true;
  }
  for (const char* key : {"{z}", "{x}", "{y}"})
    if (!urlTemplate.contains(QLatin1String(key)))
      return false;
  QString probe = urlTemplate;
  probe.replace(QLatin1String("{z}"), QLatin1String("0")).replace(QLatin1String("{x}"), QLatin1String("0"))
      .replace(QLatin1String("{y}"), QLatin1String("0")).replace(QLatin1String("{type}"), QLatin1String("roadmap"));
  if (!isOnlineUrl(probe))
    return false;
  tileTemplate = urlTemplate;
  return true;
}

bool Settings::setOnlineGeocoderUrl(const QString& url) {
  if (url.isEmpty()) {
    geocoderUrl.clear();
    return true;
  }
  QString probe = url;
  probe.replace(QLatin1String("{address}"), QLatin1String("a"));
  if (!isOnlineUrl(probe))
    return false;
  geocoderUrl = url;
  return true;
}

QStringList Settings::passThroughHosts() const {
  QStringList hosts;
  if (!tileTemplate.isEmpty()) {
    QString probe = tileTemplate;
    probe.replace(QRegularExpression(QStringLiteral("\\{[a-z]+\\}")), QStringLiteral("0"));
    hosts << QUrl(probe).host().toLower();
  }
  if (!geocoderUrl.isEmpty()) {
    QString probe = geocoderUrl;
    probe.replace(QLatin1String("{address}"), QLatin1String("a"));
    const QString h = QUrl(probe).host().toLower();
    if (!hosts.contains(h))
      hosts << h;
  }
  return hosts;
}

bool Settings::setRateLimitPerSecond(int requestsPerSecond) {
  if (requestsPerSecond < 0)
    return false;
  rateLimit = requestsPerSecond;
  admittedAt.clear();
  return true;
}

bool Settings::forceStatus(const QString& status, int count) {
  if (count < 0)
    return false;
  if (count == 0) {
    forced.clear();
    forcedCount = 0;
    return true;
  }
  if (!isStatusName(status))
    return false;
  forced = status;
  forcedCount = count;
  return true;
}

QString Settings::admitGeocodeRequest(qint64 nowMs) {
  if (forcedCount > 0) {
    const QString status = forced;
    if (--forcedCount == 0)
      forced.clear();
    return status;
  }
  if (rateLimit > 0) {
    while (!admittedAt.empty() && nowMs - admittedAt.front() >= 1000)
      admittedAt.pop_front();
    if (int(admittedAt.size()) >= rateLimit)
      return QStringLiteral("OVER_QUERY_LIMIT");
    admittedAt.push_back(nowMs);
  }
  return QString();
}

bool Settings::delayGeocodeAnswers(int ms, int count) {
  if (ms < 0 || count < 0)
    return false;
  answerDelay = count > 0 ? ms : 0;
  delayedCount = count;
  return true;
}

int Settings::takeGeocodeAnswerDelay() {
  if (delayedCount <= 0)
    return 0;
  const int ms = answerDelay;
  if (--delayedCount == 0)
    answerDelay = 0;
  return ms;
}

bool Settings::delayTileAnswers(int ms) {
  if (ms < 0)
    return false;
  tileDelay = ms;
  return true;
}

void Settings::addCommandLineOptions(QCommandLineParser& parser) {
  parser.addOption({QString::fromLatin1(hostOption),
                    QStringLiteral("Host name of the map provider (default %1).").arg(defaultProviderHost()),
                    QStringLiteral("host")});
  parser.addOption({QString::fromLatin1(tilesOption),
                    QStringLiteral("Online tile URL template with {z}, {x} and {y}; offline tiles when absent."),
                    QStringLiteral("url")});
  parser.addOption({QString::fromLatin1(geocoderOption),
                    QStringLiteral("Online geocoder URL; the offline gazetteer when absent."),
                    QStringLiteral("url")});
  parser.addOption({QString::fromLatin1(rateOption),
                    QStringLiteral("Answer at most this many geocoding requests per second (0: no limit)."),
                    QStringLiteral("n")});
  parser.addOption({QString::fromLatin1(forceOption),
                    QStringLiteral("Answer the next COUNT geocoding requests (default 1) with STATUS."),
                    QStringLiteral("STATUS[:COUNT]")});
  parser.addOption({QString::fromLatin1(formatOption),
                    QStringLiteral("Form of the online geocoder's answers: json (default) or nominatim."),
                    QStringLiteral("form")});
  parser.addOption({QString::fromLatin1(agentOption),
                    QStringLiteral("User-Agent of the requests to online services."), QStringLiteral("text")});
  parser.addOption({QString::fromLatin1(tileCacheOption),
                    QStringLiteral("Folder of the online tile cache, or \"off\" (default: %1).").arg(defaultTileCacheFolder()),
                    QStringLiteral("folder")});
  parser.addOption({QString::fromLatin1(attributionOption),
                    QStringLiteral("Credit for the online tiles, shown at the map's lower right."), QStringLiteral("text")});
  parser.addOption({QString::fromLatin1(cacheOption),
                    QStringLiteral("Folder of the geocoding answer cache, or \"off\" (default: %1).")
                        .arg(defaultGeocodingCacheFolder()),
                    QStringLiteral("folder")});
  parser.addOption({QString::fromLatin1(delayOption),
                    QStringLiteral("Give the next COUNT geocoding answers (default 1) MS milliseconds late."),
                    QStringLiteral("MS[:COUNT]")});
  parser.addOption({QString::fromLatin1(tileDelayOption),
                    QStringLiteral("Give every map tile MS milliseconds late, as a slow network would."),
                    QStringLiteral("MS")});
}

bool Settings::applyCommandLine(const QCommandLineParser& parser, QString* errorMessage) {
  // Every value is checked on a scratch copy first, so that a bad one changes nothing.
  Settings checked;
  checked.host = host;
  checked.tileTemplate = tileTemplate;
  checked.geocoderUrl = geocoderUrl;
  checked.rateLimit = rateLimit;
  checked.forced = forced;
  checked.forcedCount = forcedCount;
  checked.answerDelay = answerDelay;
  checked.delayedCount = delayedCount;
  checked.tileDelay = tileDelay;
  checked.geocoderFormat = geocoderFormat;
  checked.agent = agent;
  checked.attribution = attribution;
  QString cache = defaultGeocodingCacheFolder();
  QString tileFolder = defaultTileCacheFolder();
  auto fail = [errorMessage](const char* option, const QString& value) {
    if (errorMessage)
      *errorMessage = QStringLiteral("Invalid value for --%1: \"%2\"").arg(QLatin1String(option), value);
    return false;
  };
  auto given = [&parser](const char* option, QString* value) {
    if (!parser.isSet(QString::fromLatin1(option)))
      return false;
    *value = parser.value(QString::fromLatin1(option));
    return true;
  };
  QString v;
  if (given(hostOption, &v) && !checked.setProviderHost(v))
    return fail(hostOption, v);
  if (given(tilesOption, &v) && !checked.setOnlineTileUrlTemplate(v))
    return fail(tilesOption, v);
  if (given(geocoderOption, &v) && !checked.setOnlineGeocoderUrl(v))
    return fail(geocoderOption, v);
  if (given(rateOption, &v)) {
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || !checked.setRateLimitPerSecond(n))
      return fail(rateOption, v);
  }
  if (given(forceOption, &v)) {
    const int colon = v.indexOf(QLatin1Char(':'));
    int count = 1;
    bool ok = true;
    if (colon >= 0)
      count = v.mid(colon + 1).toInt(&ok);
    if (!ok || count < 1 || !checked.forceStatus(v.left(colon < 0 ? v.size() : colon), count))
      return fail(forceOption, v);
  }
  if (given(delayOption, &v)) {
    const int colon = v.indexOf(QLatin1Char(':'));
    bool okMs = false, okCount = true;
    const int ms = v.left(colon < 0 ? v.size() : colon).toInt(&okMs);
    const int count = colon >= 0 ? v.mid(colon + 1).toInt(&okCount) : 1;
    if (!okMs || !okCount || count < 1 || !checked.delayGeocodeAnswers(ms, count))
      return fail(delayOption, v);
  }
  if (given(tileDelayOption, &v)) {
    bool ok = false;
    const int ms = v.toInt(&ok);
    if (!ok || !checked.delayTileAnswers(ms))
      return fail(tileDelayOption, v);
  }
  if (given(formatOption, &v) && !checked.setOnlineGeocoderFormat(v))
    return fail(formatOption, v);
  if (given(agentOption, &v) && !checked.setUserAgent(v))
    return fail(agentOption, v);
  if (given(attributionOption, &v) && !checked.setTileAttribution(v))
    return fail(attributionOption, v);
  if (given(tileCacheOption, &v)) {
    if (v.isEmpty())
      return fail(tileCacheOption, v);
    tileFolder = v == QLatin1String("off") ? QString() : v;
  }
  if (given(cacheOption, &v)) {
    if (v.isEmpty())
      return fail(cacheOption, v);
    cache = v == QLatin1String("off") ? QString() : v;
  }
  if (rateLimit != checked.rateLimit)
    admittedAt.clear();
  setGeocodingCacheFolder(cache);
  setTileCacheFolder(tileFolder);
  host = checked.host;
  tileTemplate = checked.tileTemplate;
  geocoderUrl = checked.geocoderUrl;
  rateLimit = checked.rateLimit;
  forced = checked.forced;
  forcedCount = checked.forcedCount;
  answerDelay = checked.answerDelay;
  delayedCount = checked.delayedCount;
  tileDelay = checked.tileDelay;
  geocoderFormat = checked.geocoderFormat;
  agent = checked.agent;
  attribution = checked.attribution;
  return true;
}

} // namespace mapprovider
