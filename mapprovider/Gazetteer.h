#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

namespace mapprovider {

// One answer of the geocoder: the display text of a place and its position in degrees.
struct GeocodedPlace {
  QString formattedAddress;  // "Paris, France", "Paris, TX, United States", "France"
  double latitude = 0;
  double longitude = 0;
  QString type;              // "locality" or "country"
};

// A geocoding answer: one of the service's status names and, for "OK", the places found in
// the service's order.
struct GeocodeResult {
  QString status;
  QVector<GeocodedPlace> results;
};

// The offline geocoder: GeoNames places of 1,000 inhabitants or more and the world's
// countries, read from the embedded gazetteer file.
//
// An address is read as parts separated by commas (or semicolons or line breaks), compared in
// normalised form (normalizeForLookup). The most specific part that names a known place wins:
// the leftmost part that is a place name as a whole (tokens holding digits, such as postal
// codes and house numbers, are dropped when the part as it stands is no name), else the
// longest, leftmost run of words inside a part that is one. A name ending in "City" is also
// found without it ("New York" finds New York City), a name holding a comma by what comes
// before it ("Washington" finds Washington, D.C.).
//
// The other parts, and the words around such a run, narrow the places of that name down: one
// that names a country (name, native name, alias, ISO code), a region code (the GeoNames
// first-level code: TX, ENG, 11) or a state of the United States by name keeps the places that
// match it; others (streets, postal codes, unknown words) are ignored, but a country name that
// no place of that name matches leaves no result ("Paris, Germany"). An address that is a
// country's name alone gives the country. Several places are returned in the order of their
// population, most populous first, at most maxResults.
//
// Statuses: "OK", "ZERO_RESULTS", and "INVALID_REQUEST" for an address that is empty or blank.
// Thread-safe once constructed (all lookups are const).
class Gazetteer {
public:
  // A place of the gazetteer. The file holds positions in 1e-4 degrees; latitude and longitude
  // are the nearest doubles of those four-decimal texts (404165 -> 40.4165), so that a position
  // written out with the shortest round-trip text reads as the published decimals.
  struct Record {
    QString name;
    double latitude = 0;
    double longitude = 0;
    quint32 population = 0;
    quint16 country = 0;  // index into countries
    quint16 region = 0;   // index into regions
  };
  struct Country {
    QString code;  // ISO 3166 alpha-2
    QString name;  // English name, as used in formatted addresses
    QStringList names;  // every name it is known by: name, native name, aliases, alpha-3
    double latitude = 0;
    double longitude = 0;
    bool hasPosition = false;
  };

  // An empty gazetteer: every lookup gives ZERO_RESULTS (or INVALID_REQUEST).
  Gazetteer() = default;
  // Reads a gazetteer file; an unreadable or malformed file gives an empty gazetteer.
  explicit Gazetteer(const QByteArray& file);
  // The embedded gazetteer, read on first use.
  static const Gazetteer& shared();

  bool isEmpty() const { return places.isEmpty(); }
  GeocodeResult geocode(const QString& address, int maxResults = 10) const;

  // The places, most populous first.
  const QVector<Record>& records() const { return places; }
  const QVector<Country>& countryList() const { return countries; }
  const QStringList& regionCodes() const { return regions; }
  // "Name, Country" or "Name, REGION, Country" (see formattedAddress of results).
  QString formattedAddress(int record) const;

  // The JSON a geocoding request is answered with: {"status": ..., "results": [{
  // "formatted_address", "geometry": {"location": {"lat", "lng"}, "location_type"}, "types"}]}.
  static QByteArray toJson(const GeocodeResult& result);
  // Whether a body has the shape of that JSON (a status text and, if any, a results array).
  static bool isGeocodeJson(const QByteArray& body);

private:
  bool read(const QByteArray& payload);
  void buildIndex();
  // Places (record indices, most populous first) whose normalised name is `key`.
  QVector<int> placesNamed(const QString& key) const;
  // The candidates that the other parts of the address allow.
  QVector<int> narrowed(const QVector<int>& candidates, const QStringList& parts, bool* contradicted) const;
  GeocodedPlace placeResult(int record) const;

  QVector<Record> places;
  QVector<Country> countries;
  QStringList regions;
  QVector<bool> ambiguousInCountry;        // per record: its name occurs twice in its country
  QHash<QString, int> firstNamed;          // normalised name -> its most populous record
  QVector<int> nextNamed;                  // per record: the next record of its name, or -1
  QHash<QString, QVector<int>> aliasNamed; // "new york" -> New York City, ...
  QHash<QString, int> countryByName;       // normalised name or alpha-3 -> country
  QHash<QString, int> countryByCode;       // normalised alpha-2 -> country
  QVector<QString> normalizedRegion;       // per region index
};

} // namespace mapprovider
