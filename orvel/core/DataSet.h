#pragma once
// Named values of a few types, kept in insertion order; views save their state in one.
//
// Values are int, bool, double, std::string, Color or a nested DataSet. get() is strict about
// types: it answers false, and leaves its output alone, when the key is missing or holds a
// value of another type. The JSON form keeps order and types, so a round trip is lossless.

#include <QJsonValue>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orvel/core/Color.h"

namespace orv {

class DataSet {
 public:
  using Value = std::variant<int, bool, double, std::string, Color, DataSet>;

  bool exist(const std::string& key) const { return find(key) != nullptr; }

  template <typename T>
  bool get(const std::string& key, T& value) const {
    const Value* v = find(key);
    if (!v) return false;
    if (const T* t = std::get_if<T>(v)) {
      value = *t;
      return true;
    }
    return false;
  }

  // Sets the value; an existing key keeps its place in the order.
  template <typename T>
  void set(const std::string& key, const T& value) {
    setValue(key, Value(normalise(value)));
  }
  void setValue(const std::string& key, Value value);
  bool remove(const std::string& key);

  std::vector<std::string> keys() const;
  std::size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  const std::vector<std::pair<std::string, Value>>& items() const { return entries; }

  // Type name of a key's value: "int", "bool", "double", "string", "color", "dataset", or "".
  std::string typeName(const std::string& key) const;

  QJsonValue toJson() const;
  // Replaces the contents with the JSON form; false, with the data set unchanged, on bad input.
  bool fromJson(const QJsonValue& json);
  std::string toJsonText() const;
  bool fromJsonText(const std::string& text);

  friend bool operator==(const DataSet& a, const DataSet& b) { return a.entries == b.entries; }
  friend bool operator!=(const DataSet& a, const DataSet& b) { return !(a == b); }

 private:
  const Value* find(const std::string& key) const;
  // String literals and other narrow forms become one of the stored types.
  static std::string normalise(const char* s) { return std::string(s); }
  template <typename T>
  static const T& normalise(const T& v) {
    return v;
  }
  std::vector<std::pair<std::string, Value>> entries;
};

}  // namespace orv
