#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace mapprovider {

// How the offline geocoder reads an address, before it looks anything up. All texts are in
// normalised form (normalizeForLookup): lower case, no accents, words separated by one blank.
//
// An address is parts separated by commas, semicolons or line breaks. Inside a part:
// - a postal code is a word of four or five digits ("75002", "1010"), or a British postcode
//   ("sw1a 2aa": a word of letters then digits, and a word of a digit then two letters);
//   the words before it and after it are read apart ("12 rue de la paix 75002 paris" is the
//   street "12 rue de la paix" and the place "paris");
// - a street is words that start with a house number and go on with a word ("12 rue de la
//   paix", "1600 pennsylvania avenue nw"), that start with a street word of the European
//   forms ("rue", "via", "piazza", "calle", "avenida", "ulica", ...), that hold a word ending
//   in a street word of the Germanic forms ("hauptstrasse", "kalverstraat", "storgatan"), or
//   that end in an English street word, maybe followed by a direction or a number ("main
//   street", "baker st", "pennsylvania avenue nw"). A street is never read as a place. In a
//   street without a postal code, the words after a house number that does not start it
//   are the place ("hauptstrasse 5 berlin").
// A part that is as a whole a known place name ("bradley gardens", "little grove") is a place,
// whatever words it ends in. What is left are the place texts, in the address's order.
struct AddressReading {
  QStringList places;       // "paris", "tx", "united states"
  QStringList postalCodes;  // "75002", "sw1a 2aa"
  bool hadStreet = false;
};

AddressReading readAddress(const QString& address, const std::function<bool(const QString&)>& isPlaceName);

// The parts of an address split at commas, semicolons and line breaks, normalised, empty
// ones dropped.
QStringList addressParts(const QString& address);

// Whether a place name, alone, is a word too common to place an address by ("university",
// "saint", "port", "rue", "centre") or a name of one or two letters, which is a code more
// often than a place ("LU", "SE"): such a name matches only when another part of the address
// agrees with it.
bool isGenericName(const QString& key);

} // namespace mapprovider
