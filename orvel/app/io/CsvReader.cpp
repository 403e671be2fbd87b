/*
 * Turns CSV bytes into records in one forward pass, after a separate pass has checked that the
 * bytes are UTF-8. read() first clears what an earlier call left and steps over a byte order mark,
 * then builds a record from every line that is not empty, moving the index and the line number
 * together across line ends and quoted fields. Refusals go through fail(), which stores the
 * sentence and its line and drops the records gathered so far, so the caller gets the whole table
 * or nothing.
 */
#include "orvel/app/io/CsvReader.h"

namespace orv {

namespace {

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence, or the size.
std::size_t firstInvalidUtf8(const unsigned char* s, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c >= 0xC2 && c <= 0xDF) extra = 1, min = 0x80, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) extra = 2, min = 0x800, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) extra = 3, min = 0x10000, cp = c & 0x07;
    else return i;
    for (std::size_t k = 1; k <= extra; ++k) {
      if (i + k >= n || (s[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // The shape of the bytes is not enough: E0 80 80 has two proper continuation bytes but decodes
    // to 0, below the 0x800 a three-byte form must reach, so it is refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += extra + 1;
  }
  return n;
}

}  // namespace

bool CsvReader::fail(const QString& what, unsigned line) {
  problem_ = what;
  problemLine_ = line;
  records_.clear();
  return false;
}

bool CsvReader::read(const QByteArray& bytes) {
  records_.clear();
  problem_.clear();
  problemLine_ = 0;
  const char* s = bytes.constData();
  const std::size_t n = static_cast<std::size_t>(bytes.size());
  std::size_t i = 0;
  if (n >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
      static_cast<unsigned char>(s[2]) == 0xBF)
    i = 3;

  const std::size_t bad = firstInvalidUtf8(reinterpret_cast<const unsigned char*>(s), n);
  if (bad < n) {
    unsigned line = 1;
    for (std::size_t k = 0; k < bad; ++k) line += s[k] == '\n';
    return fail("the text is not UTF-8 (save the file as UTF-8)", line);
  }

  unsigned line = 1;
  auto atLineEnd = [&](std::size_t k) { return k < n && (s[k] == '\n' || s[k] == '\r'); };
  auto skipLineEnd = [&]() {
    if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
    ++i;
    ++line;
  };
  std::string field;
  while (i < n) {
    if (atLineEnd(i)) {  // an empty line
      skipLineEnd();
      continue;
    }
    CsvRecord record{line, {}};
    const std::size_t recordStart = i;
    while (true) {
      field.clear();
      if (i < n && s[i] == '"') {
        const unsigned startLine = line;
        ++i;
        while (true) {
          if (i >= n) return fail("the quoted field that starts here is not closed", startLine);
          const char c = s[i];
          if (c == '"') {
            if (i + 1 < n && s[i + 1] == '"') {
              // A doubled quote stands for one, so "a""b" gives a"b; a single quote ends the
              // field.
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // A CRLF inside quotes counts as one line, through its LF.
          if (c == '\n') ++line;
          field += c;
          ++i;
        }
        if (i < n && s[i] != ',' && !atLineEnd(i))
          return fail(QString("text follows the closing quote of field %1").arg(record.fields.size() + 1), line);
      } else {
        // A quote further inside an unquoted field is plain text: ab"c stays as it is.
        const std::size_t start = i;
        while (i < n && s[i] != ',' && !atLineEnd(i)) ++i;
        field.assign(s + start, i - start);
      }
      if (i - recordStart > maxCsvRecordBytes)
        return fail(QString("the row is longer than %1 MiB, the most a row may take").arg(maxCsvRecordBytes >> 20), record.line);
      record.fields.push_back(std::move(field));
      if (i < n && s[i] == ',') {
        ++i;
        if (record.fields.size() == maxCsvFields)  // a comma starts one more
          return fail(QString("the row has more than %1 fields, the most a row may have").arg(maxCsvFields), record.line);
        // Without this the loop would end at the comma, and "a," would give one field instead of
        // two.
        if (i >= n || atLineEnd(i)) {  // a trailing comma ends with an empty field
          record.fields.emplace_back();
          break;
        }
        continue;
      }
      break;
    }
    if (i < n) skipLineEnd();
    records_.push_back(std::move(record));
  }
  return true;
}

}  // namespace orv
