#pragma once
// Splits comma-separated text into records of fields.
//
// Fields may be quoted; a quoted field holds commas, line breaks and doubled quotes ("" for ").
// Lines end in LF or CRLF (a lone CR also ends a line); a UTF-8 byte order mark is skipped and
// empty lines are skipped. The text must be UTF-8.
//
// Limits, each refused with a sentence of its own naming the line: a record (a row, line breaks
// of its quoted fields included) of at most maxCsvRecordBytes bytes and maxCsvFields fields.
// Memory: a record keeps each field as a string of its own, about 32 bytes beside its text, so
// a text of many short fields takes up to about 16 times its size; the caller bounds the size.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

namespace orv {

constexpr std::size_t maxCsvRecordBytes = std::size_t(16) << 20;  // 16 MiB
// A table of 100,000 columns reads in linear time and is kept readable; twice that is the bound.
constexpr std::size_t maxCsvFields = 200000;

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
