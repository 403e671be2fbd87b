/*
 * Gives the file readers one pointer and length whether the bytes are mapped or copied into the
 * buffer, and parses whole numbers strictly.
 */
#include "geoview/polygons/textScan.h"

#include <charconv>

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

bool parseInteger(const char* b, const char* e, long long& out) {
  trim(b, e);
  // from_chars takes no leading plus sign, so it is stepped over first.
  if (b < e && *b == '+') ++b;
  const char* body = b < e && *b == '-' ? b + 1 : b;
  if (body >= e || !isDigit(*body)) return false;
  long long value = 0;
  const auto r = std::from_chars(b, e, value);
  // The whole text must be used up: "12.5" stops at the point and fails, leaving out untouched.
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = value;
  return true;
}

}  // namespace detail
}  // namespace orv
