#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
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

// The offline geocoder: GeoNames places of 1,000 inhabitants or more, the world's countries,
// the names of the places' first-level regions, the other names of big places ("Roma",
// "München") and French postal codes, read from the embedded gazetteer file.
//
// An address is read as readAddress (addressParts.h) reads it: streets are dropped, postal
// codes set apart, and what is left are place texts in the address's order, compared in
// normalised form (normalizeForLookup). A result must account for the address:
// - the place name is a place text as a whole, or its first words when the words after them
//   are all countries, regions or states ("paris tx", "rio de janeiro brazil"): a name is
//   never picked out of the middle of other words;
// - the leftmost place text that so names places, and that the rest of the address agrees
//   with, wins. Every other place text that names a country, a region (code or name) or a
//   United States state must be the candidate's; one that names another place must name one
//   within 50 km of it ("Brooklyn, New York"); unknown words are ignored. A French postal code
//   known to the gazetteer keeps its communes; one that is not keeps the places of its
//   departement. A name that is a lone common word ("university", "saint", "rue") needs
//   another part of the address to agree with it;
// - when no place text does, the places of a known postal code ("75002");
// - an address that is a country's name or two-letter code alone gives the country; one that holds other words
//   that name no place ("Somewhere, France") only partly matches and gets ZERO_RESULTS rather
//   than the country's middle, far from the place meant. A country's name among other parts
//   is never read as a place named after it ("Berchem, Belgium").
// Several places are returned most populous first, at most maxResults, a place never twice
// (two records of one formatted address within 25 km of each other are one place).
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
  // Tells the data apart: the MD5 of the file it was read from (hex), so that answers cached
  // from one gazetteer are never taken for another's.
  QString fingerprint() const { return fileHash; }
  GeocodeResult geocode(const QString& address, int maxResults = 10) const;
  // The same answer by the plain reading of the address alone, without the shortcut geocode
  // takes for an address that is one known name; the reference the shortcut is tested against.
  GeocodeResult geocodeReference(const QString& address, int maxResults = 10) const;

  // The places, most populous first.
  const QVector<Record>& records() const { return places; }
  const QVector<Country>& countryList() const { return countries; }
  const QStringList& regionCodes() const { return regions; }
  // "Name, Country" or "Name, Region, Country": the region's name is given in the United
  // States and wherever the name occurs twice in the country, when the region's name is known.
  QString formattedAddress(int record) const;
  // The name of a record's region, or the empty text when it is not known.
  QString regionName(int record) const;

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
  // The candidates that the other place texts and the postal codes agree with; empty when one
  // contradicts them all. `confirmed`: whether some text or code agreed positively.
  QVector<int> agreeing(const QVector<int>& candidates, const QStringList& others,
                        const QStringList& postalCodes, bool* confirmed) const;
  // Whether a text names a country, a region or a state.
  bool isQualifier(const QString& text) const;
  // Whether a record lies in the country, region or state a text names.
  bool qualifies(int record, const QString& text) const;
  GeocodedPlace placeResult(int record) const;
  QString formatAddress(int record) const;
  // Appends the places found to an OK result, most populous first, at most maxResults, one
  // place told twice (same text within samePlaceKm) once.
  void appendPlaces(GeocodeResult* result, const QVector<int>& found, int maxResults) const;
  // The same for the records of one name's chain, from its head.
  void appendChain(GeocodeResult* result, int head, int maxResults) const;
  static quint32 regionKey(int country, int region) { return quint32(country) << 16 | quint32(region); }

  QString fileHash;
  QVector<QString> formatted;  // per record: formattedAddress
  QVector<Record> places;
  QVector<Country> countries;
  QStringList regions;
  QVector<bool> ambiguousInCountry;        // per record: its name occurs twice in its country
  QHash<QString, int> firstNamed;          // normalised name -> its most populous record
  QVector<int> nextNamed;                  // per record: the next record of its name, or -1
  QHash<QString, QVector<int>> aliasNamed; // "new york" -> New York City, ...
  QHash<QString, int> countryByName;       // normalised name or alpha-3 -> country
  // Names that an address of that name alone is answered by at once: not a country's name,
  // not a common word. first: the chain's head (-1: other names only); others: other names too.
  // A name of the chain's places alone (without others) carries their answers, made once and
  // shared by every answer of that name (the answer for fewer results is their first ones).
  struct Shortcut {
    int first;
    bool others;
    QVector<GeocodedPlace> answers;
  };
  QHash<QString, Shortcut> shortcuts;
  QHash<QString, int> countryByCode;       // normalised alpha-2 -> country
  QVector<QString> normalizedRegion;       // per region index
  QHash<quint32, QString> regionNames;     // regionKey -> the region's name
  QHash<quint32, QString> normalizedRegionNames;
  QHash<QString, int> regionNameCount;     // normalised region name -> how many regions bear it
  QHash<QString, QVector<int>> postalPlaces;  // French postal code -> its communes' records
  QHash<int, QString> districts;           // record -> its French departement ("75", "2a")
};

} // namespace mapprovider
