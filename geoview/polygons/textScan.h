#pragma once
// Byte-level helpers shared by the polygon file readers: whole-file access, line splitting and
// number parsing, without an allocation per line.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>

#include <fast_float/fast_float.h>

namespace orv {
namespace detail {

// The bytes of a file or of a Qt resource (":/..."), mapped into memory when the file allows it
// and read whole otherwise.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  // False when the file cannot be opened for reading.
  bool open(const QString& path);
  const char* data() const { return bytes; }
  std::size_t size() const { return length; }

 private:
  QFile file;
  QByteArray buffer;
  uchar* mapped = nullptr;
  const char* bytes = "";
  std::size_t length = 0;
};

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Narrows [b, e) by removing blanks at both ends.
inline void trim(const char*& b, const char*& e) {
  while (b < e && isBlank(*b)) ++b;
  while (e > b && isBlank(e[-1])) --e;
}

// Calls f(begin, end) for every line of the text; a line ends after its line feed (kept), the
// last one may have none. When the text holds NUL bytes, a line's content ends at its first NUL
// (the bytes after it, up to the line feed, are dropped together with the line feed). An f that
// returns bool stops the lines with false.
template <typename F>
void forEachLine(const char* text, std::size_t size, F&& f) {
  const char* p = text;
  const char* end = text + size;
  const bool hasNul = size && std::memchr(text, '\0', size) != nullptr;
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* next = lf ? lf + 1 : end;
    const char* lineEnd = next;
    if (hasNul) {
      if (const void* nul = std::memchr(p, '\0', static_cast<std::size_t>(next - p))) lineEnd = static_cast<const char*>(nul);
    }
    if constexpr (std::is_same_v<decltype(f(p, lineEnd)), bool>) {
      if (!f(p, lineEnd)) return;
    } else {
      f(p, lineEnd);
    }
    p = next;
  }
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal floating-point text (optional sign, digits with an optional point, optional exponent),
// blanks around it allowed. Infinities, NaNs, hexadecimal and out-of-range values (beyond the
// double range) are not numbers; values too small for a double read as zero. Parsed in place,
// correctly rounded.
inline bool parseDouble(const char* b, const char* e, double& out) {
  trim(b, e);
  if (b < e && *b == '+') ++b;
  const char* body = b < e && *b == '-' ? b + 1 : b;
  // The parser alone would also take "inf", "nan" and a second sign.
  if (body >= e || !(isDigit(*body) || (*body == '.' && body + 1 < e && isDigit(body[1])))) return false;
  double value = 0;
  const auto r = fast_float::from_chars(b, e, value, fast_float::chars_format::general);
  // Past the double range the value is infinite (whether or not the parser also says so); below
  // it, zero or the nearest subnormal, as wanted.
  if (r.ptr != e || r.ec == std::errc::invalid_argument || std::isinf(value)) return false;
  out = value;
  return true;
}

// As parseDouble, and the value must also fit a float (Qt's toFloat rule); out is narrowed.
inline bool parseFloat(const char* b, const char* e, float& out) {
  double value = 0;
  if (!parseDouble(b, e, value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

// A decimal integer with an optional sign, blanks around it allowed, within 64 bits.
bool parseInteger(const char* b, const char* e, long long& out);

// Digits only (at least one), blanks around them allowed.
inline bool isUnsignedInteger(const char* b, const char* e) {
  trim(b, e);
  if (b == e) return false;
  for (const char* p = b; p < e; ++p)
    if (!isDigit(*p)) return false;
  return true;
}

}  // namespace detail
}  // namespace orv
