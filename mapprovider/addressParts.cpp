/*
 * Turns a free-form address into place texts, postal codes and a flag for a street, using word
 * lists and word shapes only. The address is cut at separators and normalised, then each part is
 * read by itself: a known place name is taken whole, a postal code splits the part, a street is
 * set aside, and the remainder counts as a place. The order of these tests matters, because a
 * number of four or five digits passes both as a house number and as a postal code. The word lists
 * are matched exactly, so they have to be in normalised form.
 */
#include "mapprovider/addressParts.h"

#include "mapprovider/normalization.h"

#include <QSet>

namespace mapprovider {

namespace {

QSet<QString> wordSet(std::initializer_list<const char*> words) {
  QSet<QString> set;
  for (const char* w : words)
    set.insert(QLatin1String(w));
  return set;
}

// Words a street starts with, in the forms of French, Italian, Spanish, Catalan, Portuguese,
// Romanian and Slavic addresses (and the Dutch and English ones that also start a street).
const QSet<QString>& leadingStreetWords() {
  static const QSet<QString> words = wordSet({
      "rue", "avenue", "av", "ave", "boulevard", "bd", "bld", "blvd", "place", "pl", "chemin", "impasse",
      "allee", "route", "quai", "cours", "square", "passage", "voie", "faubourg", "rte", "chaussee",
      "via", "viale", "piazza", "piazzale", "corso", "largo", "vicolo", "strada", "contrada", "lungomare",
      "calle", "avenida", "avda", "plaza", "paseo", "carrer", "carretera", "camino", "ronda", "travesia",
      "rua", "travessa", "praca", "largo", "estrada", "alameda", "strada", "bulevardul", "calea", "soseaua",
      "ulica", "ul", "ulitsa", "prospekt", "pr", "ploshchad", "namesti", "trg", "ulice", "utca", "ut",
      "rambla", "platz", "straat", "laan"});
  return words;
}

// Endings of one-word streets in German, Dutch and Nordic addresses ("hauptstrasse").
const char* const streetEndings[] = {"strasse", "str", "weg", "gasse", "platz", "allee", "damm", "ufer",
                                     "straat", "laan", "gracht", "plein", "steeg", "kade", "vej", "gade",
                                     "gatan", "vagen", "gata", "veien", "vegen", "tie", "katu", "kuja"};

// Words an English street ends with (before a direction or a number).
const QSet<QString>& trailingStreetWords() {
  static const QSet<QString> words = wordSet({
      "street", "st", "avenue", "ave", "av", "road", "rd", "boulevard", "blvd", "lane", "ln", "drive", "dr",
      "way", "court", "ct", "terrace", "highway", "hwy", "parkway", "pkwy", "square", "sq", "crescent",
      "close", "grove", "row", "mews", "gardens", "walk", "place", "pl", "circle", "cir", "trail", "pike",
      "strasse", "str"});
  return words;
}

const QSet<QString>& directions() {
  static const QSet<QString> words = wordSet({"n", "s", "e", "w", "ne", "nw", "se", "sw", "north", "south",
                                              "east", "west"});
  return words;
}

bool allDigits(const QString& word) {
  if (word.isEmpty())
    return false;
  for (QChar c : word)
    if (c.unicode() < '0' || c.unicode() > '9')
      return false;
  return true;
}

// Accepts any Unicode decimal digit, unlike allDigits, which takes only 0 to 9.
bool hasDigit(const QString& word) {
  for (QChar c : word)
    if (c.isDigit())
      return true;
  return false;
}

// "12", "12b", "12bis", "5a": a house number.
bool isHouseNumber(const QString& word) {
  // Six characters leave room for a suffix, as in "12bis", but also let "75002" through, so
  // callers look for postal codes before they rely on this.
  return !word.isEmpty() && word.at(0).isDigit() && word.size() <= 6;
}

bool isPostalCodeWord(const QString& word) {
  return allDigits(word) && (word.size() == 4 || word.size() == 5);
}

// The British postcode's two words: "sw1a" and "2aa".
bool isBritishOutward(const QString& w) {
  return w.size() >= 2 && w.size() <= 4 && w.at(0).isLetter() && hasDigit(w);
}
bool isBritishInward(const QString& w) {
  return w.size() == 3 && w.at(0).isDigit() && w.at(1).isLetter() && w.at(2).isLetter();
}

bool endsInStreetWord(const QString& word) {
  for (const char* ending : streetEndings) {
    const QLatin1String e(ending);
    // At least three characters must stand before the ending, which keeps short words from passing
    // as streets: "parkweg" is one, while "katie" has only two letters before "tie" and is not.
    if (word.size() > e.size() + 2 && word.endsWith(e))
      return true;
  }
  return false;
}

// A street by its street words alone, whatever number it starts with.
bool isStreetByWords(const QStringList& words) {
  if (words.size() >= 2 && leadingStreetWords().contains(words.first()))
    return true;
  for (const QString& w : words)
    if (endsInStreetWord(w))
      return true;
  // Directions and numbers are skipped from the end to reach the street word: "pennsylvania avenue
  // nw" steps back from "nw" to "avenue". The first word is never enough, so "street" alone, or
  // "street 5", is no street by this test.
  int last = words.size() - 1;
  while (last > 0 && (directions().contains(words.at(last)) || isHouseNumber(words.at(last))))
    --last;
  return last >= 1 && trailingStreetWords().contains(words.at(last));
}

bool isStreet(const QStringList& words) {
  if (words.size() >= 2 && isHouseNumber(words.first()) && !hasDigit(words.at(1)))
    return true;
  return isStreetByWords(words);
}

void readPart(const QString& part, const std::function<bool(const QString&)>& isPlaceName, AddressReading* reading) {
  // Tested before any street rule, so that a town whose name ends in a word such as "gardens" is
  // not lost as a street.
  if (isPlaceName(part)) {
    reading->places << part;
    return;
  }
  QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // the last postal code of the part splits it
  int code = -1, codeLength = 0;
  // Searching from the right lets a code near the end win over a house number at the start: "1600
  // main street 94043" finds 94043. A British code is found at its first word, with the second one
  // checked ahead.
  for (int i = words.size() - 1; i >= 0 && code < 0; --i) {
    if (isPostalCodeWord(words[i]))
      code = i, codeLength = 1;
    else if (i + 1 < words.size() && isBritishInward(words[i + 1]) && isBritishOutward(words[i]))
      code = i, codeLength = 2;
  }
  // "1600 pennsylvania avenue nw": a house number of four digits, not a postal code
  if (code == 0 && codeLength == 1 && isStreetByWords(words.mid(1))) {
    // "75002 paris" does not come here, since "paris" holds no street word, and goes on as a
    // postal code and a place. The test leaves out the leading number, which would make nearly any
    // text after it look like a street.
    reading->hadStreet = true;
    return;
  }
  if (code >= 0) {
    reading->postalCodes << words.mid(code, codeLength).join(QLatin1Char(' '));
    const QStringList before = words.mid(0, code), after = words.mid(code + codeLength);
    if (!before.isEmpty()) {
      // In "12 rue de la paix 75002 paris" the words before the code are a street and only "paris"
      // becomes a place. The name check is repeated because the part as a whole, with its code,
      // was not a known name.
      if (isStreet(before) && !isPlaceName(before.join(QLatin1Char(' '))))
        reading->hadStreet = true;
      else
        reading->places << before.join(QLatin1Char(' '));
    }
    if (!after.isEmpty())
      reading->places << after.join(QLatin1Char(' '));
    return;
  }
  if (isStreet(words)) {
    reading->hadStreet = true;
    // "hauptstrasse 5 berlin": a place after the house number
    for (int i = words.size() - 2; i >= 1; --i)
      if (isHouseNumber(words[i]) && !hasDigit(words[i + 1])) {
        // The search runs from the right and stops before the first word, so the number that opens
        // "12 rue de la paix" is never taken for one that ends a street, and no place is added.
        reading->places << words.mid(i + 1).join(QLatin1Char(' '));
        break;
      }
    return;
  }
  // a house number or a flat alone: nothing to place
  QStringList kept;
  // Words with digits are dropped and the others stay: "austin 4b" leaves "austin", and "4b" alone
  // leaves nothing.
  for (const QString& w : words)
    if (!hasDigit(w))
      kept << w;
  if (!kept.isEmpty())
    reading->places << (kept.size() == words.size() ? part : kept.join(QLatin1Char(' ')));
}

} // namespace

QStringList addressParts(const QString& address) {
  QStringList parts;
  int start = 0;
  const int n = address.size();
  for (int i = 0; i <= n; ++i) {
    // One step past the end acts as a comma, so the last part is closed like the others: "Paris,
    // TX" gives "paris" and "tx". An empty address gives no parts. The two last codes are the
    // Unicode line and paragraph separators.
    const ushort c = i < n ? address.at(i).unicode() : ushort(',');
    if (c == ',' || c == ';' || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
      const QString part = normalizeForLookup(address.mid(start, i - start));
      if (!part.isEmpty())
        parts << part;
      start = i + 1;
    }
  }
  return parts;
}

// The callback gets normalised text, either a whole part or the words before a postal code, and
// may be asked more than once for a part. It must be callable, as it is used without a check.
AddressReading readAddress(const QString& address, const std::function<bool(const QString&)>& isPlaceName) {
  AddressReading reading;
  for (const QString& part : addressParts(address))
    readPart(part, isPlaceName, &reading);
  return reading;
}

// The key must already be normalised, since "Saint" would not match "saint". An empty key counts
// as generic through the length test.
bool isGenericName(const QString& key) {
  static const QSet<QString> words = wordSet({
      "university", "saint", "sainte", "st", "san", "santa", "santo", "sao", "port", "rue", "city", "center",
      "centre", "central", "north", "south", "east", "west", "new", "old", "lake", "mount", "fort", "beach",
      "park", "station", "airport", "village", "town", "bay", "island", "harbour", "harbor", "valley",
      "hill", "hills", "river", "spring", "springs", "union", "liberty", "independence", "victoria",
      "la", "le", "les", "el", "los", "las", "de", "del", "da", "do", "di", "via", "plaza", "place",
      "market", "church", "school", "hospital", "college", "campus", "downtown", "main", "street",
      "avenue", "road", "square", "bridge", "castle", "garden", "gardens", "mill", "villa", "colonia",
      "barrio", "pueblo", "nuevo", "nueva", "grand", "great", "little", "upper", "lower", "middle",
      "paix", "gare", "eglise", "mairie", "republique", "nationale"});
  // a name of one or two letters is a code more often than a place ("LU", "ME", "SE")
  return key.size() <= 2 || words.contains(key);
}

} // namespace mapprovider
