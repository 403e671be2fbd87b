/*
 * Converts property values to text and back, with one overload per type. Numbers go through
 * to_chars and from_chars, which ignore the locale and let a reader check that the whole text was
 * used. Colours, coordinates and coordinate lists are parenthesised tuples: splitTuple cuts them
 * into pieces, and each piece goes to the overload of its element type. Readers build their result
 * in a local and assign it on success, so a failed read leaves the caller's value as it was.
 */
#include "orvel/core/TypeText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orv::typetext {

namespace {

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Without a precision, to_chars writes the shortest text that reads back to the same F. The type
// matters: 0.1f gives "0.1" as a float but a much longer text once widened to double.
template <typename F>
std::string floatText(F v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  // The buffer is not null-terminated; res.ptr marks the end of the text.
  return std::string(buf, res.ptr);
}

template <typename F>
bool floatFromText(const std::string& text, F& v) {
  const std::string s = trim(text);
  if (s.empty()) return false;
  const char* b = s.c_str();
  // from_chars does not accept a leading plus, so it is stepped over.
  if (*b == '+') ++b;
  F out{};
  auto res = std::from_chars(b, s.c_str() + s.size(), out);
  if (res.ec == std::errc::result_out_of_range && res.ptr == s.c_str() + s.size()) {
    // Values beyond the type's range read as the closest infinity (or zero), like strtod.
    const double d = std::strtod(s.c_str(), nullptr);
    v = static_cast<F>(d);
    return true;
  }
  // Trailing characters make the text malformed: for "1.5x" parsing stops at the x, short of the
  // end.
  if (res.ec != std::errc() || res.ptr != s.c_str() + s.size()) return false;
  v = out;
  return true;
}

// Splits "(a,b,c)" into its top-level pieces; false when the parentheses do not match.
bool splitTuple(const std::string& text, std::vector<std::string>& parts) {
  const std::string s = trim(text);
  if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
  parts.clear();
  int depth = 0;
  std::string cur;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    const char c = s[i];
    if (c == '(') ++depth;
    // A closing parenthesis without a partner ends the read. In "(a)(b)" the outer pair is
    // stripped first, leaving "a)(b", where the depth falls to -1.
    if (c == ')' && --depth < 0) return false;
    // Only commas outside nested parentheses split, so "((1,2),(3,4))" gives "(1,2)" and "(3,4)".
    if (c == ',' && depth == 0) {
      parts.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (depth != 0) return false;
  // "()" gives no pieces, but "(1,)" gives "1" and an empty piece, so a trailing comma is not
  // silently dropped.
  if (!trim(cur).empty() || !parts.empty()) parts.push_back(trim(cur));
  return true;
}

}  // namespace

std::string toText(double v) { return floatText(v); }
std::string toText(float v) { return floatText(v); }
std::string toText(int v) { return std::to_string(v); }
std::string toText(bool v) { return v ? "true" : "false"; }
std::string toText(const std::string& v) { return v; }
std::string toText(const Color& c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}
std::string toText(const Coord& c) { return "(" + toText(c[0]) + "," + toText(c[1]) + "," + toText(c[2]) + ")"; }
std::string toText(const std::vector<Coord>& v) {
  std::string s = "(";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) s += ",";
    s += toText(v[i]);
  }
  return s + ")";
}

bool fromText(const std::string& s, double& v) { return floatFromText(s, v); }
bool fromText(const std::string& s, float& v) { return floatFromText(s, v); }

bool fromText(const std::string& text, int& v) {
  const std::string s = trim(text);
  if (s.empty()) return false;
  const char* b = s.c_str();
  if (*b == '+') ++b;
  int out = 0;
  auto res = std::from_chars(b, s.c_str() + s.size(), out);
  // Unlike the float reader, this one refuses values out of range; "3.0" fails too, since parsing
  // stops at the dot.
  if (res.ec != std::errc() || res.ptr != s.c_str() + s.size()) return false;
  v = out;
  return true;
}

bool fromText(const std::string& text, bool& v) {
  std::string s = trim(text);
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "true" || s == "1" || s == "yes") {
    v = true;
    return true;
  }
  if (s == "false" || s == "0" || s == "no") {
    v = false;
    return true;
  }
  return false;
}

// Not trimmed: spaces around a text are part of the value.
bool fromText(const std::string& s, std::string& v) {
  v = s;
  return true;
}

bool fromText(const std::string& s, Color& v) {
  std::vector<std::string> parts;
  if (!splitTuple(s, parts) || (parts.size() != 3 && parts.size() != 4)) return false;
  // Alpha starts opaque, so "(10,20,30)" reads as (10,20,30,255).
  int c[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!fromText(parts[i], c[i]) || c[i] < 0 || c[i] > 255) return false;
  v = Color(c[0], c[1], c[2], c[3]);
  return true;
}

bool fromText(const std::string& s, Coord& v) {
  std::vector<std::string> parts;
  if (!splitTuple(s, parts) || (parts.size() != 2 && parts.size() != 3)) return false;
  // A missing third component stays 0: "(1,2)" reads as (1,2,0).
  Coord out(0.f, 0.f, 0.f);
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!fromText(parts[i], out[i])) return false;
  v = out;
  return true;
}

bool fromText(const std::string& s, std::vector<Coord>& v) {
  std::vector<std::string> parts;
  // "()" passes with no pieces and yields an empty list, while one bad coordinate rejects the
  // whole list.
  if (!splitTuple(s, parts)) return false;
  std::vector<Coord> out;
  out.reserve(parts.size());
  for (const auto& p : parts) {
    Coord c;
    if (!fromText(p, c)) return false;
    out.push_back(c);
  }
  v = std::move(out);
  return true;
}

}  // namespace orv::typetext
