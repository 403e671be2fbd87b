#pragma once

#include <QString>

namespace mapprovider {

// The form in which the gazetteer compares names: lower case, accents and other marks removed
// (with the usual spellings of letters that have no decomposition: ß ss, æ ae, ø o, ł l, ...),
// every run of characters other than letters and digits turned into one blank, no blank at
// either end. "  Saint-Étienne " and "SAINT ETIENNE" both give "saint etienne".
QString normalizeForLookup(const QString& text);

} // namespace mapprovider
