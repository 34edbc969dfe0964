#pragma once
// The configuration tables that ship with the program (the table registry,
// the index registry and the menu table) are kept in the source tree as text
// and turned into their DBF files when the program is built.
//
// Source format (UTF-8, one line each, cells separated by a tab):
//   # comment
//   @language<TAB>n        code page byte of the header (decimal)
//   @date<TAB>yyyy-mm-dd   last-update date of the header
//   NAME:T:LEN[:DEC]...    the field list, in field order (the first line
//                          that is neither a comment nor an option)
//   value<TAB>value...     one record per line, one cell per field; an empty
//                          cell leaves the field blank (also a numeric one)
// A value longer than its field, a cell count that differs from the field
// count or a number that does not fit is an error: shipped data is never cut.

#include <QByteArray>
#include <QString>
#include <optional>

// The complete bytes of the table described by `source` (named `sourceName`
// in messages), or std::nullopt with a message.
std::optional<QByteArray> buildDeliveredTable(const QByteArray& source, const QString& sourceName,
                                              QString* error);

// Reads a source file and writes its table (through a temporary file and a
// rename).
bool writeDeliveredTable(const QString& sourcePath, const QString& tablePath, QString* error);
