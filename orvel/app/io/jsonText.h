#pragma once
// JSON text written by hand, so that files keep a chosen key order and a readable layout:
// short arrays and objects on one line, long ones one element per line.

#include <QJsonValue>
#include <string>

namespace orv::detail {

// A JSON string literal; text is UTF-8 (bytes that are not UTF-8 become U+FFFD, so that the
// file always reads back).
void appendJsonString(std::string& out, const std::string& text);
// A finite double in its shortest form that reads back to the same value.
void appendJsonNumber(std::string& out, double value);
// Any JSON value; indent is the indentation of the line the value starts on.
void appendJson(std::string& out, const QJsonValue& value, int indent);

}  // namespace orv::detail
