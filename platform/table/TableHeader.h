#pragma once
// The header of a table file (.dbf): the 32-byte prologue, the 32-byte field
// descriptors and the 0x0D terminator. Parsing checks everything the engine
// relies on, so a damaged file is reported (with its name) instead of read
// beyond its end.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "platform/table/FieldDef.h"

namespace dbf {

inline constexpr quint8 kVersionPlain = 0x03;     // dBASE III, no memo
inline constexpr quint8 kVersionWithMemo = 0xF5;  // FoxPro 2.x with a .fpt memo file
inline constexpr quint8 kLanguage1251 = 0xC9;     // code page mark of Windows Cyrillic
inline constexpr char kEofMarker = 0x1A;
// The back-link block that some tables carry between the field list's
// terminator and the first record.
inline constexpr int kBackLinkSize = 263;

struct TableHeader {
    quint8 version = kVersionPlain;
    QDate lastUpdate;
    quint32 recordCount = 0;
    quint16 headerLength = 0;
    quint16 recordLength = 0;
    quint8 flags = 0;
    quint8 language = kLanguage1251;
    QList<FieldDef> fields;

    bool hasMemo() const;
    // Position (0-based) of a field by name, without regard to case and
    // trailing blanks; -1 when there is none.
    int fieldIndex(const QString& name) const;

    // Parses the first `bytes` of a file of `fileSize` bytes (the header and,
    // when the file has one, the first byte of the first record). A truncated
    // header, descriptors that overrun it, fields that do not fill the record,
    // an unknown field type, a header length that fits no layout of the field
    // list (the records right after its terminator, after the back-link
    // block, or after NUL padding), a first record that does not begin with
    // its delete mark where that length says, or a record count that the
    // file cannot hold give std::nullopt and an error naming `fileName`.
    static std::optional<TableHeader> parse(const QByteArray& bytes, qint64 fileSize, const QString& fileName,
                                            QString* error);

    // A header for a new table with these fields (names upper-cased, offsets
    // set). Checks names, types and widths.
    static std::optional<TableHeader> forFields(const QList<FieldDef>& fields, QString* error);

    QByteArray serialize() const;

    // Today's date, looked up at most once a second (asking the clock for the
    // local date reads the time zone file each time).
    static QDate today();
    // Bytes 1..3 of the prologue for a date (year within its century, month, day).
    static void putDate(char* out, const QDate& date);
};

}  // namespace dbf
