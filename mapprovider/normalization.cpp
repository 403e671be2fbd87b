#include "mapprovider/normalization.h"

#include <QVector>

namespace mapprovider {

namespace {

// Letters that do not decompose into a base letter and marks.
const char* spellingOf(char16_t c) {
  switch (c) {
  case u'ß': return "ss";
  case u'æ': return "ae";
  case u'œ': return "oe";
  case u'ø': return "o";
  case u'đ': return "d";
  case u'ð': return "d";
  case u'þ': return "th";
  case u'ł': return "l";
  case u'ı': return "i";
  case u'ħ': return "h";
  case u'ŀ': return "l";
  case u'ŧ': return "t";
  default: return nullptr;
  }
}

// The normalised text of one character (its compatibility decomposition without marks, case
// folded, spelled out where needed), with ' ' standing for a separator.
QString foldedChar(uint code) {
  const QString decomposed = QString::fromUcs4(&code, 1).normalized(QString::NormalizationForm_KD);
  QString out;
  for (int i = 0; i < decomposed.size(); ++i) {
    const QChar c = decomposed.at(i);
    if (c.isMark())
      continue;
    if (c.isHighSurrogate() && i + 1 < decomposed.size()) {
      const uint u = QChar::surrogateToUcs4(c, decomposed.at(++i));
      if (QChar::isLetterOrNumber(u)) {
        const uint lower = QChar::toCaseFolded(u);
        out += QChar(QChar::highSurrogate(lower));
        out += QChar(QChar::lowSurrogate(lower));
      } else {
        out += QLatin1Char(' ');
      }
      continue;
    }
    if (!c.isLetterOrNumber()) {
      out += QLatin1Char(' ');
      continue;
    }
    const QChar lower = c.toCaseFolded();
    if (const char* spelling = spellingOf(lower.unicode()))
      out += QLatin1String(spelling);
    else
      out += lower;
  }
  return out;
}

// Folded forms of the characters below U+3000 (Latin, Greek, Cyrillic, ... scripts), made once:
// decomposing character by character is what makes names fast to normalise.
const int tableEnd = 0x3000;
const QVector<QString>& foldTable() {
  static const QVector<QString> table = [] {
    QVector<QString> t(tableEnd);
    for (int u = 0x80; u < tableEnd; ++u)
      if (!QChar::isSurrogate(uint(u)))
        t[u] = foldedChar(uint(u));
    return t;
  }();
  return table;
}

} // namespace

QString normalizeForLookup(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool blank = false;
  auto put = [&out, &blank](const QString& folded) {
    for (QChar c : folded) {
      if (c == QLatin1Char(' ')) {
        blank = true;
        continue;
      }
      if (blank && !out.isEmpty())
        out += QLatin1Char(' ');
      blank = false;
      out += c;
    }
  };
  for (int i = 0; i < text.size(); ++i) {
    const ushort u = text.at(i).unicode();
    if (u < 0x80) {
      if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z')) {
        if (blank && !out.isEmpty())
          out += QLatin1Char(' ');
        blank = false;
        out += QChar(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
      } else {
        blank = true;
      }
    } else if (u < tableEnd) {
      put(foldTable().at(u));
    } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      put(foldedChar(QChar::surrogateToUcs4(u, text.at(i + 1).unicode())));
      ++i;
    } else if (QChar::isSurrogate(u)) {
      blank = true;  // a lone surrogate is no character
    } else {
      put(foldedChar(u));
    }
  }
  return out;
}

} // namespace mapprovider
