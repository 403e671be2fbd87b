#pragma once

#include <QByteArray>
#include <QString>

namespace mapprovider {
namespace detail {

// Reads the encodings of the embedded data files (unsigned LEB128 varints, zigzag svarints,
// length-prefixed UTF-8 strings). Reading past the end sets failed() and yields zeros, so a
// truncated file is noticed once, at the end, instead of at every step.
class ByteReader {
public:
  explicit ByteReader(const QByteArray& bytes) : data(bytes) {}

  bool failed() const { return bad; }
  bool atEnd() const { return pos >= data.size(); }

  quint8 u8() {
    if (pos >= data.size()) {
      bad = true;
      return 0;
    }
    return quint8(data[pos++]);
  }

  quint64 varint() {
    quint64 value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const quint8 b = u8();
      value |= quint64(b & 0x7f) << shift;
      if (!(b & 0x80) || bad)
        return value;
    }
    bad = true;
    return 0;
  }

  qint64 svarint() {
    const quint64 v = varint();
    return (v & 1) ? -qint64(v >> 1) - 1 : qint64(v >> 1);
  }

  QString str() {
    const quint64 n = varint();
    if (bad || n > quint64(data.size() - pos)) {
      bad = true;
      return QString();
    }
    const QString s = QString::fromUtf8(data.constData() + pos, int(n));
    pos += int(n);
    return s;
  }

  // Checks that the next bytes are `magic`.
  bool expect(const char* magic) {
    for (const char* m = magic; *m; ++m)
      if (u8() != quint8(*m))
        bad = true;
    return !bad;
  }

private:
  const QByteArray& data;
  int pos = 0;
  bool bad = false;
};

} // namespace detail
} // namespace mapprovider
