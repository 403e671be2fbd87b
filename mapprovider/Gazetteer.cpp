#include "mapprovider/Gazetteer.h"

#include "mapprovider/ByteReader.h"
#include "mapprovider/addressParts.h"
#include "mapprovider/normalization.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace mapprovider {

namespace {

const char* const resourcePath = ":/mapprovider/resources/gazetteer.bin";

// Two records of one formatted address this close are one place told twice.
const double samePlaceKm = 25;
// Another place that an address names must lie this close to the candidate.
const double nearbyKm = 50;

double distanceKm(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180;
  const double a = std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
  return 12742 * std::asin(std::sqrt(std::min(1.0, a)));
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

Gazetteer::Gazetteer(const QByteArray& file)
    : fileHash(QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex())) {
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
  if (!in.expect("GVGZ"))
    return false;
  const int version = in.u8();
  if (version != 1 && version != 2)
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
  // Most populous first; fileOrder[i] is the record that the file's i-th place became.
  QVector<int> order(places.size());
  for (int i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return places[a].population > places[b].population; });
  QVector<Record> sorted;
  sorted.reserve(places.size());
  QVector<int> fileOrder(places.size());
  for (int i = 0; i < order.size(); ++i) {
    fileOrder[order[i]] = i;
    sorted.append(std::move(places[order[i]]));
  }
  places = std::move(sorted);
  if (version < 2)
    return true;
  auto placeAt = [&in, &fileOrder]() {
    const quint64 i = in.varint();
    return i < quint64(fileOrder.size()) ? fileOrder[int(i)] : -1;
  };
  const quint64 named = in.varint();
  for (quint64 i = 0; i < named && !in.failed(); ++i) {
    const quint64 c = in.varint(), g = in.varint();
    const QString name = in.str();
    if (c >= countryCount || g >= regionCount)
      return false;
    regionNames.insert(regionKey(int(c), int(g)), name);
  }
  const quint64 aliases = in.varint();
  for (quint64 i = 0; i < aliases && !in.failed(); ++i) {
    const int record = placeAt();
    const QString name = normalizeForLookup(in.str());
    if (record < 0)
      return false;
    if (!name.isEmpty())
      aliasNamed[name].append(record);
  }
  const quint64 codes = in.varint();
  if (codes > quint64(payload.size()))
    return false;
  for (quint64 i = 0; i < codes && !in.failed(); ++i) {
    in.varint();  // the country: French codes only, for now
    const QString code = in.str();
    const quint64 n = in.varint();
    if (n > quint64(places.size()))
      return false;
    QVector<int>& list = postalPlaces[code];
    for (quint64 k = 0; k < n && !in.failed(); ++k) {
      const int record = placeAt();
      if (record < 0)
        return false;
      list.append(record);
    }
    std::sort(list.begin(), list.end());
  }
  const quint64 districtCount = in.varint();
  for (quint64 i = 0; i < districtCount && !in.failed(); ++i) {
    const int record = placeAt();
    const QString district = in.str().toLower();
    if (record < 0)
      return false;
    districts.insert(record, district);
  }
  return !in.failed();
}

void Gazetteer::buildIndex() {
  // Records are in population order: chaining each name's records in index order keeps them
  // most populous first.
  firstNamed.reserve(places.size());
  nextNamed.fill(-1, places.size());
  QVector<int> lastNamed(places.size(), -1);  // per chain head: its last record so far
  QVector<QString> keys(places.size());
  for (int i = 0; i < places.size(); ++i) {
    const QString key = keys[i] = normalizeForLookup(places[i].name);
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
  for (auto it = regionNames.cbegin(); it != regionNames.cend(); ++it) {
    const QString key = normalizeForLookup(*it);
    normalizedRegionNames.insert(it.key(), key);
    regionNameCount[key] += 1;
  }
  // Another name of a place counts only for places ten times as populous as every place that
  // bears it as its own name, and none of those in its country: "Roma" finds Rome before Roma,
  // Texas, but "Paris" never finds Parys, nor "Rajpur" Raipur, nor "Columbia City" Vancouver.
  for (auto it = aliasNamed.begin(); it != aliasNamed.end();) {
    const int own = firstNamed.value(it.key(), -1);
    if (own >= 0) {
      const quint64 bar = quint64(places[own].population) * 10;
      const QString key = it.key();
      it->erase(std::remove_if(it->begin(), it->end(),
                               [this, bar, own, &key, &keys](int record) {
                                 // the name itself less "City" or what follows a comma
                                 // ("Washington, D.C.") always counts
                                 if (keys[record].startsWith(key))
                                   return false;
                                 if (places[record].population < bar)
                                   return true;
                                 // in its own country, a place's own name wins ("Columbia City")
                                 for (int i = own; i >= 0; i = nextNamed[i])
                                   if (places[i].country == places[record].country)
                                     return true;
                                 return false;
                               }),
                it->end());
    }
    std::sort(it->begin(), it->end());
    it->erase(std::unique(it->begin(), it->end()), it->end());
    it = it->isEmpty() ? aliasNamed.erase(it) : std::next(it);
  }
  // Every answer names its place by this text: made once, shared by every answer.
  formatted.reserve(places.size());
  for (int i = 0; i < places.size(); ++i)
    formatted.append(formatAddress(i));
  // The names an address of one name alone is answered by straight away (see geocode).
  // Made in population order, so that the names asked most often sit close in memory.
  shortcuts.reserve(firstNamed.size() + aliasNamed.size());
  for (int i = 0; i < places.size(); ++i)
    if (!keys[i].isEmpty() && firstNamed.value(keys[i]) == i && !countryByName.contains(keys[i]) &&
        !isGenericName(keys[i])) {
      Shortcut entry{i, aliasNamed.contains(keys[i]), {}};
      if (!entry.others) {
        int chain = 0;
        for (int r = i; r >= 0; r = nextNamed[r]) ++chain;
        GeocodeResult all;
        appendChain(&all, i, chain);
        entry.answers = all.results;
        entry.answers.squeeze();
      }
      shortcuts.insert(keys[i], entry);
    }
  for (auto it = aliasNamed.cbegin(); it != aliasNamed.cend(); ++it)
    if (!shortcuts.contains(it.key()) && !countryByName.contains(it.key()) && !isGenericName(it.key()))
      shortcuts.insert(it.key(), {-1, true, {}});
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
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }
  return found;
}

QString Gazetteer::regionName(int record) const {
  const Record& r = places.at(record);
  return regionNames.value(regionKey(r.country, r.region));
}

QString Gazetteer::formattedAddress(int record) const { return formatted.at(record); }

QString Gazetteer::formatAddress(int record) const {
  const Record& r = places.at(record);
  const Country& c = countries.at(r.country);
  // States are part of every address in the United States; elsewhere the region only tells
  // apart places of one name in one country.
  const bool withRegion = ambiguousInCountry.at(record) || c.code == QLatin1String("US");
  const QString region = withRegion ? regionName(record) : QString();
  QString text;
  text.reserve(r.name.size() + region.size() + c.name.size() + 4);
  text += r.name;
  text += QLatin1String(", ");
  if (!region.isEmpty()) {
    text += region;
    text += QLatin1String(", ");
  }
  text += c.name;
  return text;
}

GeocodedPlace Gazetteer::placeResult(int record) const {
  GeocodedPlace p;
  p.formattedAddress = formattedAddress(record);
  p.latitude = places[record].latitude;
  p.longitude = places[record].longitude;
  p.type = QStringLiteral("locality");
  return p;
}

bool Gazetteer::isQualifier(const QString& text) const {
  return countryByName.contains(text) || countryByCode.contains(text) || regionNameCount.contains(text) ||
         !usStateCode(text).isEmpty() || normalizedRegion.contains(text);
}

bool Gazetteer::qualifies(int record, const QString& text) const {
  const Record& r = places[record];
  if (r.country == countryByName.value(text, -1) || r.country == countryByCode.value(text, -1))
    return true;
  if (normalizedRegion.at(r.region) == text || normalizedRegionNames.value(regionKey(r.country, r.region)) == text)
    return true;
  const QString state = usStateCode(text);
  return !state.isEmpty() && normalizedRegion.at(r.region) == state && countries[r.country].code == QLatin1String("US");
}

QVector<int> Gazetteer::agreeing(const QVector<int>& candidates, const QStringList& others,
                                 const QStringList& postalCodes, bool* confirmed) const {
  QVector<int> kept = candidates;
  *confirmed = false;
  for (const QString& text : others) {
    QVector<int> matching;
    for (int record : kept)
      if (qualifies(record, text))
        matching << record;
    if (!matching.isEmpty()) {
      kept = matching;
      *confirmed = true;
      continue;
    }
    if (isQualifier(text))
      return {};  // "Paris, Germany": a country, region or state that no candidate lies in
    const QVector<int> named = placesNamed(text);
    if (named.isEmpty())
      continue;  // words that name nothing known: a district, a building
    // another place: the candidates near one of its first places ("Brooklyn, New York")
    for (int record : kept) {
      for (int k = 0; k < named.size() && k < 50; ++k)
        if (named[k] == record || distanceKm(places[record].latitude, places[record].longitude,
                                             places[named[k]].latitude, places[named[k]].longitude) <= nearbyKm) {
          matching << record;
          break;
        }
    }
    if (matching.isEmpty())
      return {};  // "12 rue de la Paix, Paris" is no address in Rue
    kept = matching;
    *confirmed = true;
  }
  for (const QString& code : postalCodes) {
    const auto known = postalPlaces.constFind(code);
    const bool french = known != postalPlaces.constEnd() || (code.size() == 5 && code.at(0).isDigit());
    if (!french)
      continue;
    QVector<int> matching, unknownToPostalData;
    for (int record : kept) {
      const auto district = districts.constFind(record);
      if (district == districts.constEnd()) {
        unknownToPostalData << record;  // a place outside France, or one the postal data does not know
        continue;
      }
      const bool listed = known != postalPlaces.constEnd() && std::binary_search(known->begin(), known->end(), record);
      // Corsica's departements 2A and 2B have postal codes starting with 20
      QString prefix = *district;
      if (prefix == QLatin1String("2a") || prefix == QLatin1String("2b"))
        prefix = QStringLiteral("20");
      if (listed || code.startsWith(prefix))
        matching << record;
    }
    if (!matching.isEmpty()) {
      kept = matching;
      *confirmed = true;
    } else {
      kept = unknownToPostalData;
      if (kept.isEmpty())
        return {};
    }
  }
  return kept;
}

void Gazetteer::appendPlaces(GeocodeResult* result, const QVector<int>& found, int maxResults) const {
  result->status = QStringLiteral("OK");
  QVector<int> shown;
  for (int record : found) {
    if (shown.size() >= maxResults)
      break;
    const QString& text = formatted[record];
    bool twice = false;
    for (int k = 0; k < shown.size() && !twice; ++k)
      twice = std::fabs(places[record].latitude - places[shown[k]].latitude) < samePlaceKm / 111.0 &&
              result->results[k].formattedAddress == text &&
              distanceKm(places[record].latitude, places[record].longitude, places[shown[k]].latitude,
                         places[shown[k]].longitude) <= samePlaceKm;
    if (!twice) {
      shown << record;
      result->results << GeocodedPlace{text, places[record].latitude, places[record].longitude,
                                       QStringLiteral("locality")};
    }
  }
}

void Gazetteer::appendChain(GeocodeResult* result, int head, int maxResults) const {
  result->status = QStringLiteral("OK");
  // one allocation for the answers: a name has few places, mostly one
  result->results.reserve(nextNamed[head] < 0 ? 1 : maxResults);
  QVarLengthArray<int, 16> shown;
  for (int record = head; record >= 0 && shown.size() < maxResults; record = nextNamed[record]) {
    const QString& text = formatted[record];
    bool twice = false;
    for (int k = 0; k < shown.size() && !twice; ++k)
      twice = std::fabs(places[record].latitude - places[shown[k]].latitude) < samePlaceKm / 111.0 &&
              result->results[k].formattedAddress == text &&
              distanceKm(places[record].latitude, places[record].longitude, places[shown[k]].latitude,
                         places[shown[k]].longitude) <= samePlaceKm;
    if (!twice) {
      shown.append(record);
      result->results << GeocodedPlace{text, places[record].latitude, places[record].longitude,
                                       QStringLiteral("locality")};
    }
  }
}

GeocodeResult Gazetteer::geocode(const QString& address, int maxResults) const {
  // An address that is, as a whole, the name of places (no separator, not a country's name,
  // not a common word) is answered by those places, as the reading below would answer it:
  // normalised once, one lookup, and only the results given are formatted.
  bool oneName = true;
  for (const QChar *c = address.constData(), *end = c + address.size(); c != end && oneName; ++c) {
    const ushort u = c->unicode();
    oneName = u > ';' ? u != 0x2028 && u != 0x2029 : u != ',' && u != ';' && u != '\n' && u != '\r';
  }
  if (oneName) {
    const auto entry = shortcuts.constFind(normalizeForLookup(address));
    if (entry != shortcuts.constEnd()) {
      GeocodeResult result;
      if (entry->others) {
        appendPlaces(&result, placesNamed(entry.key()), maxResults);
      } else {
        result.status = QStringLiteral("OK");
        if (maxResults >= entry->answers.size())
          result.results = entry->answers;
        else if (maxResults > 0)
          result.results = entry->answers.mid(0, maxResults);
      }
      return result;
    }
  }
  return geocodeReference(address, maxResults);
}

GeocodeResult Gazetteer::geocodeReference(const QString& address, int maxResults) const {
  GeocodeResult result;
  if (address.trimmed().isEmpty()) {
    result.status = QStringLiteral("INVALID_REQUEST");
    return result;
  }
  result.status = QStringLiteral("ZERO_RESULTS");
  const AddressReading reading = readAddress(address, [this](const QString& text) {
    return firstNamed.contains(text) || aliasNamed.contains(text);
  });
  const QStringList& texts = reading.places;
  auto countryResult = [&result, this](int country) {
    const Country& c = countries[country];
    result.status = QStringLiteral("OK");
    result.results << GeocodedPlace{c.name, c.latitude, c.longitude, QStringLiteral("country")};
  };
  auto placeResults = [&result, maxResults, this](const QVector<int>& found) {
    appendPlaces(&result, found, maxResults);
  };
  if (texts.size() == 1 && reading.postalCodes.isEmpty() && !reading.hadStreet) {
    // a country's name, or its two-letter code alone ("LU", "DE")
    int country = countryByName.value(texts[0], -1);
    if (country < 0 && texts[0].size() == 2)
      country = countryByCode.value(texts[0], -1);
    if (country >= 0 && countries[country].hasPosition) {
      countryResult(country);
      return result;
    }
  }

  bool unknownBefore = false;  // an earlier place text named nothing known
  for (int i = 0; i < texts.size(); ++i) {
    // A country's name after other parts is the country, not a place named after it
    // ("Berchem, Belgium" is not in Belgium, Wisconsin; "Lebanon, New Jersey" is a place); a
    // region's name after a place we do not know is that place's region ("Xàbia, Valencia,
    // Spain" is not in Valencia).
    if ((i > 0 && countryByName.contains(texts[i])) || (unknownBefore && isQualifier(texts[i])))
      continue;
    bool namedHere = false;
    const QStringList words = texts[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // the whole text, then its first words followed by countries, regions or states only
    for (int length = words.size(); length >= 1; --length) {
      QStringList qualifiers;
      if (length < words.size()) {
        // the words after the name, each run of them a qualifier (longest first)
        int at = length;
        while (at < words.size()) {
          int end = words.size();
          while (end > at && !isQualifier(words.mid(at, end - at).join(QLatin1Char(' '))))
            --end;
          if (end == at)
            break;
          qualifiers << words.mid(at, end - at).join(QLatin1Char(' '));
          at = end;
        }
        if (at < words.size())
          continue;
      }
      const QString key = length == words.size() ? texts[i] : words.mid(0, length).join(QLatin1Char(' '));
      const QVector<int> named = placesNamed(key);
      if (named.isEmpty())
        continue;
      namedHere = true;
      QStringList others = texts;
      others.removeAt(i);
      others += qualifiers;
      bool confirmed = false;
      const QVector<int> found = agreeing(named, others, reading.postalCodes, &confirmed);
      if (found.isEmpty() || (isGenericName(key) && !confirmed))
        continue;
      placeResults(found);
      return result;
    }
    unknownBefore = unknownBefore || !namedHere;
  }

  // No place text: the places of a postal code, if the other texts agree.
  for (const QString& code : reading.postalCodes) {
    const auto known = postalPlaces.constFind(code);
    if (known == postalPlaces.constEnd())
      continue;
    bool confirmed = false;
    const QVector<int> found = agreeing(*known, texts, {}, &confirmed);
    if (!found.isEmpty()) {
      placeResults(found);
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
