/*
 * Turns Qt JSON values into text by recursion, in two layouts. The appendCompact functions write a
 * value on one line, while appendJson tries that form first and breaks an array or object over
 * several lines only when it is too long, deciding anew for each element. Both layouts end in
 * appendJsonString and appendJsonNumber, so strings and numbers look the same in either.
 */
#include "orvel/app/io/jsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <charconv>
#include <cmath>

namespace orv::detail {

namespace {

// Arrays and objects whose one-line form is at most this long stay on one line.
constexpr std::size_t lineWidth = 100;

// Declared ahead because the array and object writers below call back into it for their elements.
void appendCompact(std::string& out, const QJsonValue& v);

void appendCompactArray(std::string& out, const QJsonArray& a) {
  out += '[';
  for (int i = 0; i < a.size(); ++i) {
    if (i) out += ", ";
    appendCompact(out, a[i]);
  }
  out += ']';
}

void appendCompactObject(std::string& out, const QJsonObject& o) {
  out += '{';
  bool first = true;
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    appendJsonString(out, it.key().toStdString());
    out += ": ";
    appendCompact(out, it.value());
  }
  out += '}';
}

void appendCompact(std::string& out, const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Bool: out += v.toBool() ? "true" : "false"; break;
    case QJsonValue::Double: appendJsonNumber(out, v.toDouble()); break;
    case QJsonValue::String: appendJsonString(out, v.toString().toStdString()); break;
    case QJsonValue::Array: appendCompactArray(out, v.toArray()); break;
    case QJsonValue::Object: appendCompactObject(out, v.toObject()); break;
    // Null and undefined values both end up here.
    default: out += "null"; break;
  }
}

}  // namespace

void appendJsonString(std::string& out, const std::string& text) {
  const std::string* s = &text;
  std::string clean;
  for (unsigned char c : text)
    if (c >= 0x80) {
      // Decoding and encoding again replaces invalid bytes with U+FFFD. Pure ASCII text cannot
      // hold any, so it skips the copy.
      clean = QString::fromUtf8(text.data(), static_cast<int>(text.size())).toUtf8().toStdString();
      s = &clean;
      break;
    }
  out += '"';
  for (char ch : *s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          static const char hex[] = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void appendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // JSON readers drop the sign of zero; writing "0" keeps a second save equal to the first.
  if (value == 0) value = 0;
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // the buffer suffices. to_chars writes no terminating zero, hence the append up to res.ptr.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

void appendJson(std::string& out, const QJsonValue& value, int indent) {
  std::string compact;
  appendCompact(compact, value);
  // With an indent of 10, a compact form of 90 characters stays on one line and one of 91 is
  // broken up. Strings, numbers and other scalars cannot be split, so they are written whole at
  // any length.
  if (compact.size() + static_cast<std::size_t>(indent) <= lineWidth || !(value.isArray() || value.isObject())) {
    out += compact;
    return;
  }
  const std::string inner(static_cast<std::size_t>(indent) + 2, ' ');
  if (value.isArray()) {
    const QJsonArray a = value.toArray();
    out += "[\n";
    for (int i = 0; i < a.size(); ++i) {
      out += inner;
      appendJson(out, a[i], indent + 2);
      // JSON allows no comma after the last element.
      out += i + 1 < a.size() ? ",\n" : "\n";
    }
    out.append(static_cast<std::size_t>(indent), ' ');
    out += ']';
    return;
  }
  const QJsonObject o = value.toObject();
  out += "{\n";
  int i = 0;
  for (auto it = o.begin(); it != o.end(); ++it, ++i) {
    out += inner;
    appendJsonString(out, it.key().toStdString());
    out += ": ";
    appendJson(out, it.value(), indent + 2);
    out += i + 1 < o.size() ? ",\n" : "\n";
  }
  out.append(static_cast<std::size_t>(indent), ' ');
  out += '}';
}

}  // namespace orv::detail
