#pragma once
// Splits comma-separated text into records of fields.
//
// Fields may be quoted; a quoted field holds commas, line breaks and doubled quotes ("" for ").
// Lines end in LF or CRLF (a lone CR also ends a line); a UTF-8 byte order mark is skipped and
// empty lines are skipped. The text must be UTF-8.

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

namespace orv {

struct CsvRecord {
  unsigned line;  // the line the record starts on, from 1
  std::vector<std::string> fields;  // UTF-8, quotes removed
};

class CsvReader {
 public:
  // Reads every record of data; false on malformed text, with problem() and problemLine() set.
  bool read(const QByteArray& data);
  const std::vector<CsvRecord>& records() const { return records_; }
  // Hands the records over, leaving none.
  std::vector<CsvRecord> takeRecords() { return std::move(records_); }
  // A sentence without its final period ("the quoted field that starts here is not closed").
  const QString& problem() const { return problem_; }
  unsigned problemLine() const { return problemLine_; }

 private:
  bool fail(const QString& what, unsigned line);
  std::vector<CsvRecord> records_;
  QString problem_;
  unsigned problemLine_ = 0;
};

}  // namespace orv
