#pragma once
// Reads a graph from a nodes table and an optional edges table in CSV files.
//
// The nodes table starts with a header row naming its columns; each further row is a node. A
// column named "id" (in any case) holds the node ids and becomes a string property of that name;
// every other column becomes a property: "double" when all its non-empty cells are decimal
// numbers (1, -2.5, 3e8), "string" otherwise. Empty cells leave the property's default, so
// hasNonDefaultNodeValue tells them apart.
//
// The edges table, when given, has a header with columns "source" and "target" (in any case)
// naming node ids; its other columns become edge properties typed the same way. A column named
// like a nodes column shares its property; when their types differ it is a "string" property.
//
// Refused, with a message naming the file, the line and the problem: unreadable files, text that
// is not UTF-8, an unclosed quote, an empty file, header columns without a name or named twice,
// a row with another number of fields than the header, a node without an id or with an id used
// twice, an edges table without a source or target column or whose nodes table has no id column,
// an edge naming an unknown node, and tables too large for the memory available.
//
// Limits, each refused with a sentence of its own: a table file of at most maxCsvFileBytes
// (the records of a table of short fields take up to about 16 times its size, see CsvReader.h),
// rows of at most maxCsvRecordBytes and maxCsvFields fields (so at most that many columns and
// properties), and memory that cannot be had while reading. Line numbers count from 1 and fit
// their 32 bits, as a table this size has fewer lines than that.

#include <QByteArray>
#include <QString>

#include "orvel/app/io/ImportResult.h"

namespace orv {

constexpr qint64 maxCsvFileBytes = qint64(1) << 30;  // 1 GiB

ImportResult importCsv(const QString& nodesPath, const QString& edgesPath = QString());
// The same from bytes in memory; the names are the ones the messages give, and a null edgesData
// means no edges table.
ImportResult importCsvData(const QByteArray& nodesData, const QString& nodesName, const QByteArray* edgesData = nullptr,
                           const QString& edgesName = QString());

}  // namespace orv
