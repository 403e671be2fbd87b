/*
 * Builds the wording shared by file errors: fileMessage joins file name, place and problem, and
 * quoted prepares a file's text for use inside that problem.
 */
#include "orvel/app/io/fileMessages.h"

#include <QFileInfo>

namespace orv::detail {

QString fileMessage(const QString& path, const QString& problem, unsigned line, unsigned column) {
  QString where = QFileInfo(path).fileName();
  if (where.isEmpty()) where = path;
  if (line > 0) where += QString(", line %1").arg(line);
  if (line > 0 && column > 0) where += QString(", column %1").arg(column);
  QString text = where + ": " + problem;
  if (!text.endsWith('.')) text += '.';
  return text;
}

QString quoted(const QString& text) {
  // Long values (a whole paragraph in a cell) would drown the message.
  constexpr int longest = 60;
  QString shown = text.size() > longest ? text.left(longest) + QChar(0x2026) : text;
  shown.replace('\n', "\\n");
  shown.replace('\r', "\\r");
  return '"' + shown + '"';
}

QString quoted(const std::string& text) { return quoted(QString::fromStdString(text)); }

}  // namespace orv::detail
