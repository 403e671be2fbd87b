#pragma once
// The shape of the messages that file readers and writers give: the file, the place, the problem.

#include <QString>

namespace orv::detail {

// "name, line L, column C: problem." with the file's name (not its folder); line and column 0
// leave them out. The problem is a sentence without its final period.
QString fileMessage(const QString& path, const QString& problem, unsigned line = 0, unsigned column = 0);

// A file value quoted for a message: "\"abc\"", cut short with an ellipsis when long.
QString quoted(const QString& text);
QString quoted(const std::string& text);

}  // namespace orv::detail
