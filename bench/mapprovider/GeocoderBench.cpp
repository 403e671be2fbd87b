// The offline geocoder: how often it places an address right, and how fast it answers.
//
//   accuracy  over addresses with known positions that the gazetteer was not built from
//             (accuracy/places.tsv: place names with their regions and countries, from Debian's
//             libgeonames; accuracy/addresses-fr.tsv: French postal addresses of La Poste's
//             codes and communes; data/provider/make-accuracy-sets.js writes both): the share
//             of those found that lie within 10 km, the share placed wrongly (more than 50 km
//             off, of all) and the share not found.
//   speed     a lookup of every place of the gazetteer by its own name, beside the floor: the
//             same names normalised and looked up in a hash of the normalised names.
//   cache     1,000 addresses asked of the provider twice: the first run fills the answer cache
//             (a temporary folder), the second is answered from it, request and reply included.
// Usage: mapprovider_geocoder_bench [accuracy folder]

#include "mapprovider/Gazetteer.h"
#include "mapprovider/NetworkAccessManager.h"
#include "mapprovider/Settings.h"
#include "mapprovider/normalization.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <cmath>

using mapprovider::Gazetteer;

namespace {

QTextStream out(stdout);

double distanceKm(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180;
  const double a = std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
  return 12742 * std::asin(std::sqrt(std::min(1.0, a)));
}

bool accuracy(const Gazetteer& g, const QString& path, const QString& title) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    out << "  " << path << ": cannot be read\n";
    return false;
  }
  int total = 0, found = 0, near = 0, wrong = 0;
  QStringList wrongOnes;
  while (!file.atEnd()) {
    const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
    if (f.size() != 3)
      continue;
    ++total;
    const auto r = g.geocode(f[0]);
    if (r.status != QLatin1String("OK") || r.results.isEmpty())
      continue;
    ++found;
    const double km = distanceKm(r.results[0].latitude, r.results[0].longitude, f[1].toDouble(), f[2].toDouble());
    near += km <= 10 ? 1 : 0;
    if (km > 50) {
      ++wrong;
      if (wrongOnes.size() < 25)
        wrongOnes << QStringLiteral("%1 -> %2 (%3 km)").arg(f[0], r.results[0].formattedAddress).arg(km, 0, 'f', 0);
    }
  }
  const double pWrong = 100.0 * wrong / qMax(1, total), pNear = 100.0 * near / qMax(1, found),
               pFound = 100.0 * found / qMax(1, total);
  out << "  " << title.leftJustified(24) << total << " addresses: within 10 km " << QString::number(pNear, 'f', 1)
      << " % of those found, wrong (over 50 km) " << QString::number(pWrong, 'f', 2) << " %, found "
      << QString::number(pFound, 'f', 1) << " %, not found " << QString::number(100 - pFound, 'f', 1) << " %\n";
  for (const QString& w : wrongOnes)
    out << "      wrong: " << w << "\n";
  return pWrong < 2 && pNear > 90 && pFound > 90;
}

void speed(const Gazetteer& g) {
  QStringList names;
  for (const auto& r : g.records())
    names << r.name;
  QHash<QString, int> index;
  for (int i = 0; i < names.size(); ++i)
    index.insert(mapprovider::normalizeForLookup(names[i]), i);
  double floorUs = 1e9, oursUs = 1e9;
  int hits = 0, found = 0;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    for (const QString& n : names)
      hits += index.contains(mapprovider::normalizeForLookup(n)) ? 1 : 0;
    floorUs = std::min(floorUs, t.nsecsElapsed() / 1e3 / names.size());
    t.restart();
    for (const QString& n : names)
      found += g.geocode(n).status == QLatin1String("OK") ? 1 : 0;
    oursUs = std::min(oursUs, t.nsecsElapsed() / 1e3 / names.size());
  }
  out << "  lookup by own name     " << names.size() << " names: " << QString::number(oursUs, 'f', 2)
      << " us, floor (normalise + hash lookup) " << QString::number(floorUs, 'f', 2) << " us, ratio "
      << QString::number(oursUs / floorUs, 'f', 2) << " (target: under 2)\n";
  Q_UNUSED(hits)
  Q_UNUSED(found)
}

// Asks the provider for every address, keeping at most 64 requests open; the seconds taken.
double askAll(mapprovider::NetworkAccessManager& manager, const QStringList& addresses) {
  QElapsedTimer t;
  t.start();
  int next = 0, open = 0;
  QEventLoop loop;
  std::function<void()> send = [&] {
    while (open < 64 && next < addresses.size()) {
      QUrl url(QStringLiteral("https://%1/maps/api/geocode/json").arg(manager.settings().providerHost()));
      QUrlQuery query;
      query.addQueryItem(QStringLiteral("address"), QString::fromLatin1(QUrl::toPercentEncoding(addresses[next++])));
      url.setQuery(query);
      QNetworkReply* reply = manager.get(QNetworkRequest(url));
      ++open;
      QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
        reply->readAll();
        reply->deleteLater();
        --open;
        if (next < addresses.size())
          send();
        else if (open == 0)
          loop.quit();
      });
    }
  };
  send();
  loop.exec();
  return t.nsecsElapsed() / 1e9;
}

void cacheRun(const Gazetteer& g) {
  QTemporaryDir folder;
  mapprovider::Settings settings;
  settings.setGeocodingCacheFolder(folder.path());
  mapprovider::NetworkAccessManager manager(&settings);
  QStringList addresses;
  for (int i = 0; addresses.size() < 1000 && i < g.records().size(); i += 17)
    addresses << g.formattedAddress(i);
  const double first = askAll(manager, addresses);
  const double second = askAll(manager, addresses);
  out << "  1,000 addresses        first run " << QString::number(addresses.size() / first, 'f', 0)
      << " addresses/s, second run from the cache " << QString::number(addresses.size() / second, 'f', 0)
      << " addresses/s (target: over 20,000)\n";
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(GEOCODER_ACCURACY_DIR);
  const Gazetteer& g = Gazetteer::shared();
  out << "Geocoder accuracy (targets: within 10 km over 90 % of those found, wrong under 2 %, found over 90 %)\n";
  const bool places = accuracy(g, folder + QStringLiteral("/places.tsv"), QStringLiteral("place names"));
  const bool addresses = accuracy(g, folder + QStringLiteral("/addresses-fr.tsv"), QStringLiteral("French postal addresses"));
  out << "  targets " << (places && addresses ? "met" : "NOT met") << "\n";
  out << "Geocoder speed\n";
  speed(g);
  out << "Geocoding answer cache\n";
  cacheRun(g);
  out.flush();
  return 0;
}
