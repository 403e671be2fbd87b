#include "geoview/polygons/textScan.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace orv {
namespace detail {

FileBytes::~FileBytes() {
  if (mapped) file.unmap(mapped);
}

bool FileBytes::open(const QString& path) {
  file.setFileName(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 fileSize = file.size();
  if (!file.isSequential() && fileSize > 0) {
    mapped = file.map(0, fileSize);
    if (mapped) {
      bytes = reinterpret_cast<const char*>(mapped);
      length = static_cast<std::size_t>(fileSize);
      return true;
    }
  }
  // Resources stored compressed, pipes and other devices that cannot be mapped.
  buffer = file.readAll();
  bytes = buffer.constData();
  length = static_cast<std::size_t>(buffer.size());
  return true;
}

namespace {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parseDouble(const char* b, const char* e, double& out) {
  trim(b, e);
  if (b < e && *b == '+') ++b;
  const char* body = b < e && *b == '-' ? b + 1 : b;
  // from_chars alone would also take "inf", "nan" and a second sign.
  if (body >= e || !(isDigit(*body) || (*body == '.' && body + 1 < e && isDigit(body[1])))) return false;
  double value = 0;
  const auto r = std::from_chars(b, e, value, std::chars_format::general);
  if (r.ptr != e) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Either an overflow (not a number) or an underflow (zero); strtod tells them apart.
    const std::string copy(b, e);
    errno = 0;
    const double v = std::strtod(copy.c_str(), nullptr);
    if (std::isinf(v)) return false;
    value = v;
  } else if (r.ec != std::errc()) {
    return false;
  }
  out = value;
  return true;
}

bool parseFloat(const char* b, const char* e, float& out) {
  double value = 0;
  if (!parseDouble(b, e, value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

bool parseInteger(const char* b, const char* e, long long& out) {
  trim(b, e);
  if (b < e && *b == '+') ++b;
  const char* body = b < e && *b == '-' ? b + 1 : b;
  if (body >= e || !isDigit(*body)) return false;
  long long value = 0;
  const auto r = std::from_chars(b, e, value);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = value;
  return true;
}

bool isUnsignedInteger(const char* b, const char* e) {
  trim(b, e);
  if (b == e) return false;
  for (const char* p = b; p < e; ++p)
    if (!isDigit(*p)) return false;
  return true;
}

}  // namespace detail
}  // namespace orv
