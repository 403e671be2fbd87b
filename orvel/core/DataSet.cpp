/*
 * Keeps typed values under text keys and turns them into JSON and back. Lookups scan the entries
 * from the front, and the order of entries is kept in the JSON form. Writing labels each value
 * with its type name, and reading uses that label to decide which JSON kind and range to accept;
 * nested sets go through the same two methods recursively. A new value type needs a name in
 * typeName and a case in both toJson and fromJson.
 */
#include "orvel/core/DataSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "orvel/core/TypeText.h"

namespace orv {

namespace {

// JSON has no NaN or infinities, and readers drop the sign of -0, so those doubles travel as
// text.
QJsonValue doubleToJson(double d) {
  if (std::isfinite(d) && !(d == 0.0 && std::signbit(d))) return QJsonValue(d);
  return QJsonValue(QString::fromStdString(typetext::toText(d)));
}

// Accepts both forms that doubleToJson writes, a number or a text; another JSON kind, or text that
// does not parse, gives false.
bool doubleFromJson(const QJsonValue& v, double& d) {
  if (v.isDouble()) {
    d = v.toDouble();
    return true;
  }
  return v.isString() && typetext::fromText(v.toString().toStdString(), d);
}

}  // namespace

// The pointer leads into entries, so a later setValue or remove may invalidate it.
const DataSet::Value* DataSet::find(const std::string& key) const {
  for (const auto& e : entries)
    if (e.first == key) return &e.second;
  return nullptr;
}

void DataSet::setValue(const std::string& key, Value value) {
  for (auto& e : entries)
    if (e.first == key) {
      // An existing key keeps its place in the order and may change its type; only a new key goes
      // to the end.
      e.second = std::move(value);
      return;
    }
  entries.emplace_back(key, std::move(value));
}

bool DataSet::remove(const std::string& key) {
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (it->first == key) {
      // The erase invalidates the iterator, so the loop must end here.
      entries.erase(it);
      return true;
    }
  return false;
}

std::vector<std::string> DataSet::keys() const {
  std::vector<std::string> k;
  k.reserve(entries.size());
  for (const auto& e : entries) k.push_back(e.first);
  return k;
}

std::string DataSet::typeName(const std::string& key) const {
  // Indexed by the variant's index, so the order must match the alternatives of Value and the case
  // numbers in toJson.
  static const char* names[] = {"int", "bool", "double", "string", "color", "dataset"};
  const Value* v = find(key);
  return v ? names[v->index()] : "";
}

// The JSON form is an array of [key, type, value] triples, in order.
QJsonValue DataSet::toJson() const {
  QJsonArray array;
  for (const auto& [key, value] : entries) {
    QJsonValue v;
    switch (value.index()) {
      case 0: v = std::get<int>(value); break;
      case 1: v = std::get<bool>(value); break;
      case 2: v = doubleToJson(std::get<double>(value)); break;
      case 3: v = QString::fromStdString(std::get<std::string>(value)); break;
      case 4: {
        const Color& c = std::get<Color>(value);
        v = QJsonArray{c.r, c.g, c.b, c.a};
        break;
      }
      default: v = std::get<DataSet>(value).toJson(); break;
    }
    array.append(QJsonArray{QString::fromStdString(key), QString::fromStdString(typeName(key)), v});
  }
  return array;
}

bool DataSet::fromJson(const QJsonValue& json) {
  if (!json.isArray()) return false;
  // Filled apart from this object, which is replaced only after the last triple has passed, so a
  // failure midway leaves the old contents whole.
  DataSet result;
  for (const QJsonValue& item : json.toArray()) {
    // An item that is not an array becomes an empty one here and fails the size check.
    const QJsonArray triple = item.toArray();
    if (triple.size() != 3 || !triple[0].isString() || !triple[1].isString()) return false;
    const std::string key = triple[0].toString().toStdString();
    const QString type = triple[1].toString();
    const QJsonValue v = triple[2];
    if (type == "int") {
      if (!v.isDouble()) return false;
      const double d = v.toDouble();
      // Refuses fractions such as 2.5, and tests the range before the cast, because converting an
      // out-of-range double to int is undefined: 2147483648 is refused, 2147483647 passes.
      if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) return false;
      result.set(key, static_cast<int>(d));
    } else if (type == "bool") {
      if (!v.isBool()) return false;
      result.set(key, v.toBool());
    } else if (type == "double") {
      double d = 0;
      if (!doubleFromJson(v, d)) return false;
      result.set(key, d);
    } else if (type == "string") {
      if (!v.isString()) return false;
      result.set(key, v.toString().toStdString());
    } else if (type == "color") {
      const QJsonArray c = v.toArray();
      if (c.size() != 4) return false;
      int b[4];
      for (int i = 0; i < 4; ++i) {
        if (!c[i].isDouble()) return false;
        // A fractional channel such as 12.5 is no int, so toInt gives the fallback -1 and the
        // range check refuses it. Without that check the Color constructor would silently clamp
        // bad values.
        b[i] = c[i].toInt(-1);
        if (b[i] < 0 || b[i] > 255) return false;
      }
      result.set(key, Color(b[0], b[1], b[2], b[3]));
    } else if (type == "dataset") {
      DataSet nested;
      if (!nested.fromJson(v)) return false;
      result.set(key, nested);
    } else {
      return false;
    }
  }
  *this = std::move(result);
  return true;
}

std::string DataSet::toJsonText() const {
  return QJsonDocument(toJson().toArray()).toJson(QJsonDocument::Compact).toStdString();
}

bool DataSet::fromJsonText(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  // Valid JSON with an object at the top is refused as well, since the stored form is an array.
  if (error.error != QJsonParseError::NoError || !doc.isArray()) return false;
  return fromJson(doc.array());
}

}  // namespace orv
