#include "mapprovider/Gazetteer.h"

#include "mapprovider/ByteReader.h"
#include "mapprovider/normalization.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>

namespace mapprovider {

namespace {

const char* const resourcePath = ":/mapprovider/resources/gazetteer.bin";

bool hasDigit(const QString& token) {
  for (QChar c : token)
    if (c.isDigit())
      return true;
  return false;
}

// The part without its tokens that hold digits ("75008 paris" -> "paris").
QString withoutNumbers(const QString& part) {
  QStringList kept;
  for (const QString& token : part.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (!hasDigit(token))
      kept << token;
  return kept.join(QLatin1Char(' '));
}

// The states of the United States by name, for addresses that spell them out ("Paris,
// Texas"); the places carry their two-letter codes.
const char* const usStates[][2] = {
    {"alabama", "al"}, {"alaska", "ak"}, {"arizona", "az"}, {"arkansas", "ar"}, {"california", "ca"},
    {"colorado", "co"}, {"connecticut", "ct"}, {"delaware", "de"}, {"district of columbia", "dc"},
    {"florida", "fl"}, {"georgia", "ga"}, {"hawaii", "hi"}, {"idaho", "id"}, {"illinois", "il"},
    {"indiana", "in"}, {"iowa", "ia"}, {"kansas", "ks"}, {"kentucky", "ky"}, {"louisiana", "la"},
    {"maine", "me"}, {"maryland", "md"}, {"massachusetts", "ma"}, {"michigan", "mi"}, {"minnesota", "mn"},
    {"mississippi", "ms"}, {"missouri", "mo"}, {"montana", "mt"}, {"nebraska", "ne"}, {"nevada", "nv"},
    {"new hampshire", "nh"}, {"new jersey", "nj"}, {"new mexico", "nm"}, {"new york", "ny"},
    {"north carolina", "nc"}, {"north dakota", "nd"}, {"ohio", "oh"}, {"oklahoma", "ok"}, {"oregon", "or"},
    {"pennsylvania", "pa"}, {"rhode island", "ri"}, {"south carolina", "sc"}, {"south dakota", "sd"},
    {"tennessee", "tn"}, {"texas", "tx"}, {"utah", "ut"}, {"vermont", "vt"}, {"virginia", "va"},
    {"washington", "wa"}, {"west virginia", "wv"}, {"wisconsin", "wi"}, {"wyoming", "wy"}};

// The state code a part names, or the empty text.
QString usStateCode(const QString& part) {
  for (const auto& state : usStates)
    if (part == QLatin1String(state[0]))
      return QLatin1String(state[1]);
  return QString();
}

} // namespace

Gazetteer::Gazetteer(const QByteArray& file) {
  const QByteArray payload = qUncompress(file);
  if (payload.isEmpty() || !read(payload)) {
    places.clear();
    countries.clear();
    regions.clear();
    return;
  }
  buildIndex();
}

const Gazetteer& Gazetteer::shared() {
  static const Gazetteer instance = [] {
    QFile file(QString::fromLatin1(resourcePath));
    return file.open(QIODevice::ReadOnly) ? Gazetteer(file.readAll()) : Gazetteer();
  }();
  return instance;
}

bool Gazetteer::read(const QByteArray& payload) {
  detail::ByteReader in(payload);
  if (!in.expect("GVGZ") || in.u8() != 1)
    return false;
  const quint64 countryCount = in.varint();
  if (countryCount > 0xffff)
    return false;
  for (quint64 i = 0; i < countryCount && !in.failed(); ++i) {
    Country c;
    c.code = in.str();
    const QString alpha3 = in.str();
    c.name = in.str();
    const QString native = in.str();
    c.names << c.name << native << alpha3;
    const quint64 aliases = in.varint();
    for (quint64 a = 0; a < aliases && !in.failed(); ++a)
      c.names << in.str();
    c.names.removeAll(QString());
    c.latitude = double(in.svarint()) / 1e4;
    c.longitude = double(in.svarint()) / 1e4;
    c.hasPosition = c.latitude != 0 || c.longitude != 0;
    countries << c;
  }
  const quint64 regionCount = in.varint();
  if (regionCount > 0xffff)
    return false;
  for (quint64 i = 0; i < regionCount && !in.failed(); ++i)
    regions << in.str();
  const quint64 count = in.varint();
  if (in.failed() || count > quint64(payload.size()))
    return false;
  places.resize(int(count));
  for (Record& r : places)
    r.name = in.str();
  for (Record& r : places) {
    const quint64 c = in.varint();
    if (c >= countryCount)
      return false;
    r.country = quint16(c);
  }
  for (Record& r : places) {
    const quint64 g = in.varint();
    if (g >= regionCount)
      return false;
    r.region = quint16(g);
  }
  for (Record& r : places)
    r.population = quint32(qMin<quint64>(in.varint(), 0xffffffffu));
  // An integer divided by 1e4 is correctly rounded: the nearest double of the decimal text.
  qint64 last = 0;
  for (Record& r : places) {
    last += in.svarint();
    r.latitude = double(last) / 1e4;
  }
  last = 0;
  for (Record& r : places) {
    last += in.svarint();
    r.longitude = double(last) / 1e4;
  }
  if (in.failed())
    return false;
  std::stable_sort(places.begin(), places.end(),
                   [](const Record& a, const Record& b) { return a.population > b.population; });
  return true;
}

void Gazetteer::buildIndex() {
  // Records are in population order: chaining each name's records in index order keeps them
  // most populous first.
  firstNamed.reserve(places.size());
  nextNamed.fill(-1, places.size());
  QVector<int> lastNamed(places.size(), -1);  // per chain head: its last record so far
  for (int i = 0; i < places.size(); ++i) {
    const QString key = normalizeForLookup(places[i].name);
    if (key.isEmpty())
      continue;
    auto it = firstNamed.find(key);
    if (it == firstNamed.end()) {
      firstNamed.insert(key, i);
      lastNamed[i] = i;
    } else {
      nextNamed[lastNamed[*it]] = i;
      lastNamed[*it] = i;
    }
    // "New York City" is also found as "New York", "Washington, D.C." as "Washington"
    const int comma = places[i].name.indexOf(QLatin1Char(','));
    const QString alias = comma > 0 ? normalizeForLookup(places[i].name.left(comma))
                          : key.endsWith(QLatin1String(" city")) && key.size() >= 8 ? key.chopped(5)
                                                                                 : QString();
    if (!alias.isEmpty() && alias != key)
      aliasNamed[alias].append(i);
  }
  ambiguousInCountry.fill(false, places.size());
  for (int head : qAsConst(firstNamed)) {
    for (int i = head; i >= 0; i = nextNamed[i])
      for (int j = nextNamed[i]; j >= 0; j = nextNamed[j])
        if (places[i].country == places[j].country)
          ambiguousInCountry[i] = ambiguousInCountry[j] = true;
  }
  for (int i = 0; i < countries.size(); ++i) {
    countryByCode.insert(countries[i].code.toLower(), i);
    for (const QString& name : countries[i].names) {
      const QString key = normalizeForLookup(name);
      if (!key.isEmpty() && !countryByName.contains(key))
        countryByName.insert(key, i);
    }
  }
  for (const QString& r : regions)
    normalizedRegion << normalizeForLookup(r);
}

QVector<int> Gazetteer::placesNamed(const QString& key) const {
  QVector<int> found;
  const auto it = firstNamed.constFind(key);
  if (it != firstNamed.constEnd())
    for (int i = *it; i >= 0; i = nextNamed[i])
      found.append(i);
  const auto alias = aliasNamed.constFind(key);
  if (alias != aliasNamed.constEnd()) {
    found += *alias;
    std::sort(found.begin(), found.end());
  }
  return found;
}

QString Gazetteer::formattedAddress(int record) const {
  const Record& r = places.at(record);
  const Country& c = countries.at(r.country);
  const QString& region = regions.at(r.region);
  // States are part of every address in the United States; elsewhere the region only tells
  // apart places of one name in one country.
  if (!region.isEmpty() && (c.code == QLatin1String("US") || ambiguousInCountry.at(record)))
    return r.name + QStringLiteral(", ") + region + QStringLiteral(", ") + c.name;
  return r.name + QStringLiteral(", ") + c.name;
}

GeocodedPlace Gazetteer::placeResult(int record) const {
  GeocodedPlace p;
  p.formattedAddress = formattedAddress(record);
  p.latitude = places[record].latitude;
  p.longitude = places[record].longitude;
  p.type = QStringLiteral("locality");
  return p;
}

QVector<int> Gazetteer::narrowed(const QVector<int>& candidates, const QStringList& parts, bool* contradicted) const {
  QVector<int> kept = candidates;
  *contradicted = false;
  for (const QString& given : parts) {
    // "DC 20500": the region with its postal code
    const QString bare = withoutNumbers(given);
    const QString& part = bare.isEmpty() ? given : bare;
    const int byNameIndex = countryByName.value(part, -1);
    const int byCodeIndex = countryByCode.value(part, -1);
    const QString state = usStateCode(part);
    QVector<int> matching;
    for (int record : kept) {
      const Record& r = places[record];
      const QString& region = normalizedRegion.at(r.region);
      if (r.country == byNameIndex || r.country == byCodeIndex || region == part ||
          (!state.isEmpty() && region == state && countries[r.country].code == QLatin1String("US")))
        matching << record;
    }
    if (!matching.isEmpty())
      kept = matching;
    else if (byNameIndex >= 0)
      *contradicted = true;  // "Paris, Germany": a country that no Paris lies in
  }
  return kept;
}

GeocodeResult Gazetteer::geocode(const QString& address, int maxResults) const {
  GeocodeResult result;
  if (address.trimmed().isEmpty()) {
    result.status = QStringLiteral("INVALID_REQUEST");
    return result;
  }
  result.status = QStringLiteral("ZERO_RESULTS");
  static const QRegularExpression separators(QStringLiteral("[,;\\n\\r\\x{2028}\\x{2029}]"));
  QStringList parts;
  for (const QString& raw : address.split(separators)) {
    const QString part = normalizeForLookup(raw);
    if (!part.isEmpty())
      parts << part;
  }
  if (parts.isEmpty())
    return result;

  if (parts.size() == 1) {
    const int country = countryByName.value(parts[0], -1);
    if (country >= 0 && countries[country].hasPosition) {
      const Country& c = countries[country];
      result.status = QStringLiteral("OK");
      result.results << GeocodedPlace{c.name, c.latitude, c.longitude, QStringLiteral("country")};
      return result;
    }
  }

  // Where the place name may be: each part as a whole, left to right, then runs of words
  // inside the parts, longest first.
  // The words of a part around a run of words narrow the places down like other parts do
  // ("Paris TX", "Rio de Janeiro Brazil"): each of them, and the words before and after the
  // run taken together ("United States").
  struct Guess {
    int part;
    QString key;
    QStringList around;
  };
  QVector<Guess> guesses;
  for (int i = 0; i < parts.size(); ++i) {
    guesses.append({i, parts[i], {}});
    const QString bare = withoutNumbers(parts[i]);
    if (!bare.isEmpty() && bare != parts[i])
      guesses.append({i, bare, {}});
  }
  for (int i = 0; i < parts.size(); ++i) {
    const QStringList words = withoutNumbers(parts[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int length = words.size() - 1; length >= 1; --length)
      for (int start = 0; start + length <= words.size(); ++start) {
        const QStringList before = words.mid(0, start), after = words.mid(start + length);
        QStringList around = before + after;
        if (before.size() > 1)
          around << before.join(QLatin1Char(' '));
        if (after.size() > 1)
          around << after.join(QLatin1Char(' '));
        guesses.append({i, words.mid(start, length).join(QLatin1Char(' ')), around});
      }
  }

  bool anyContradiction = false;
  for (int g = 0; g < guesses.size(); ++g) {
    const QVector<int> named = placesNamed(guesses[g].key);
    if (named.isEmpty())
      continue;
    bool contradicted = false;
    QStringList others = parts;
    others.removeAt(guesses[g].part);
    others += guesses[g].around;
    const QVector<int> found = narrowed(named, others, &contradicted);
    if (contradicted) {
      anyContradiction = true;
      continue;
    }
    for (int k = 0; k < found.size() && k < maxResults; ++k)
      result.results << placeResult(found[k]);
    result.status = QStringLiteral("OK");
    return result;
  }

  // No place: an address naming a country among other words ("Somewhere, France").
  for (int i = parts.size() - 1; i >= 0 && !anyContradiction; --i) {
    const int country = countryByName.value(parts[i], -1);
    if (country >= 0 && countries[country].hasPosition) {
      const Country& c = countries[country];
      result.status = QStringLiteral("OK");
      result.results << GeocodedPlace{c.name, c.latitude, c.longitude, QStringLiteral("country")};
      return result;
    }
  }
  return result;
}

QByteArray Gazetteer::toJson(const GeocodeResult& result) {
  QJsonArray list;
  for (const GeocodedPlace& p : result.results) {
    QJsonObject location{{QStringLiteral("lat"), p.latitude}, {QStringLiteral("lng"), p.longitude}};
    QJsonObject geometry{{QStringLiteral("location"), location},
                         {QStringLiteral("location_type"), QStringLiteral("APPROXIMATE")}};
    list.append(QJsonObject{{QStringLiteral("formatted_address"), p.formattedAddress},
                            {QStringLiteral("geometry"), geometry},
                            {QStringLiteral("types"), QJsonArray{p.type, QStringLiteral("political")}}});
  }
  QJsonObject root{{QStringLiteral("status"), result.status}, {QStringLiteral("results"), list}};
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool Gazetteer::isGeocodeJson(const QByteArray& body) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    return false;
  const QJsonObject root = doc.object();
  if (!root.value(QStringLiteral("status")).isString())
    return false;
  const QJsonValue results = root.value(QStringLiteral("results"));
  return results.isUndefined() || results.isArray();
}

} // namespace mapprovider
