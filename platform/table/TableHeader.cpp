/*
 * Decodes, checks, builds and writes the header of a .dbf table. parse() reads the 32-byte
 * prologue and then walks the 32-byte field descriptors up to the 0x0D terminator. It runs each
 * field through checkField() and adds up the record offsets, then holds the header length, the
 * record count and the first delete mark against the bytes and the file size it was given.
 * forFields() builds the header of a new table from a field list, normalising names and filling
 * default widths. serialize() writes a header back out, and putDate() stamps today() when the date
 * is not valid.
 */
#include "platform/table/TableHeader.h"

#include <QSet>
#include <chrono>
#include <cstring>

#include "platform/table/ByteOrder.h"

namespace dbf {

namespace {

using bytes::le16;
using bytes::le32;
using bytes::putLe16;
using bytes::putLe32;

// Sets *error only when a pointer is given and always returns false, so boolean callers can return
// it directly; the optional-returning callers call it and then return std::nullopt themselves.
bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

// Checks type, width and decimals of one field; `where` names it in messages.
bool checkField(const FieldDef& f, const QString& where, QString* error) {
    // Width rules per type; for N a width of 5 allows at most 3 decimals (length - 2), and zero
    // decimals are always allowed.
    switch (f.type) {
        case 'C':
            if (f.length < 1 || f.length > 254)
                return fail(error, where + QStringLiteral(": width must be 1 to 254"));
            break;
        case 'N':
        case 'F':
            if (f.length < 1 || f.length > 20)
                return fail(error, where + QStringLiteral(": width must be 1 to 20"));
            if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2))
                return fail(error, where + QStringLiteral(": decimals do not fit the width"));
            break;
        case 'D':
            if (f.length != 8) return fail(error, where + QStringLiteral(": a date field is 8 bytes wide"));
            break;
        case 'L':
            if (f.length != 1) return fail(error, where + QStringLiteral(": a logical field is 1 byte wide"));
            break;
        case 'M':
            // Both 10 and 4 pass here, so parse() accepts 4-byte memo fields while forFields()
            // rejects them before calling this.
            if (f.length != 10 && f.length != 4)
                return fail(error, where + QStringLiteral(": a memo field is 10 bytes wide"));
            break;
        default:
            return fail(
                error,
                where + QStringLiteral(": unsupported field type '%1'").arg(QChar::fromLatin1(f.type)));
    }
    return true;
}

// Whether bytes from..to-1 are all NUL.
bool nulPadded(const QByteArray& bytes, int from, int to) {
    for (int i = from; i < to; ++i)
        if (bytes.at(i) != '\0') return false;
    return true;
}

// Whether a record can begin at `at`: its delete mark, blank or "*".
bool startsRecord(const QByteArray& bytes, int at) {
    // The bounds test makes a buffer that ends at `at` count as no record start rather than read
    // past its end.
    return at < bytes.size() && (bytes.at(at) == ' ' || bytes.at(at) == '*');
}

}  // namespace

bool TableHeader::hasMemo() const {
    for (const auto& f : fields)
        if (f.type == 'M') return true;
    return false;
}

int TableHeader::fieldIndex(const QString& name) const {
    // Only the looked-up name needs trimming: parse() and forFields() store names already trimmed
    // and upper-cased.
    QString n = name;
    while (n.endsWith(u' ')) n.chop(1);
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::optional<TableHeader> TableHeader::parse(const QByteArray& bytes, qint64 fileSize,
                                              const QString& fileName, QString* error) {
    const QString file = QStringLiteral("table file \"%1\"").arg(fileName);
    // The prologue alone is 32 bytes; both the buffer and the file must hold it before any offset
    // below is read.
    if (bytes.size() < 32 || fileSize < 32) {
        fail(error, file + QStringLiteral(": the header is truncated"));
        return std::nullopt;
    }
    const char* p = bytes.constData();
    TableHeader h;
    h.version = quint8(p[0]);
    const int yy = quint8(p[1]), mm = quint8(p[2]), dd = quint8(p[3]);
    // Two-digit years pivot at 80: 24 gives 2024, 95 gives 1995; an impossible month or day gives
    // an invalid QDate, not an error.
    h.lastUpdate = QDate(yy < 80 ? 2000 + yy : 1900 + yy, mm, dd);
    h.recordCount = le32(p + 4);
    h.headerLength = le16(p + 8);
    h.recordLength = le16(p + 10);
    h.flags = quint8(p[28]);
    h.language = quint8(p[29]);

    // The smallest header is the prologue plus the terminator byte.
    if (h.headerLength < 32 + 1) {
        fail(error, file + QStringLiteral(": header length %1 is too small").arg(h.headerLength));
        return std::nullopt;
    }
    // Holding the length within `bytes` keeps every descriptor read below inside the buffer.
    if (h.headerLength > fileSize || h.headerLength > bytes.size()) {
        fail(error, file + QStringLiteral(": the header (%1 bytes) is truncated").arg(h.headerLength));
        return std::nullopt;
    }
    if (h.recordLength < 1) {
        fail(error, file + QStringLiteral(": record length is 0"));
        return std::nullopt;
    }

    // Field descriptors up to the 0x0D terminator, all inside the header.
    int pos = 32;
    // Byte 0 of each record is its delete mark, so the first field starts at offset 1.
    int offset = 1;
    bool terminated = false;
    while (pos < h.headerLength) {
        if (p[pos] == 0x0D) {
            terminated = true;
            break;
        }
        // A descriptor that would cross the header length ends the walk with `terminated` still
        // false, which is reported below.
        if (pos + 32 > h.headerLength) break;
        FieldDef f;
        int nameLen = 0;
        while (nameLen < 11 && p[pos + nameLen] != 0) ++nameLen;
        f.name = QString::fromLatin1(p + pos, nameLen).trimmed().toUpper();
        f.type = p[pos + 11];
        // F is folded into N here, so checkField() sees only N; decimals are kept only for N
        // fields.
        if (f.type == 'F') f.type = 'N';
        f.length = quint8(p[pos + 16]);
        f.decimals = quint8(p[pos + 17]);
        if (f.type != 'N') f.decimals = 0;
        f.offset = offset;
        // Fields are numbered from 1 in messages.
        const QString where = file + QStringLiteral(", field %1 \"%2\"").arg(h.fields.size() + 1).arg(f.name);
        if (f.name.isEmpty()) {
            fail(error, where + QStringLiteral(": the field has no name"));
            return std::nullopt;
        }
        if (!checkField(f, where, error)) return std::nullopt;
        offset += f.length;
        // Checked per field so the error names the field that first runs past the record.
        if (offset > h.recordLength) {
            fail(error,
                 where + QStringLiteral(": the fields overrun the record length %1").arg(h.recordLength));
            return std::nullopt;
        }
        h.fields.append(f);
        pos += 32;
    }
    if (!terminated) {
        fail(error, file + QStringLiteral(": the field descriptors overrun the header"));
        return std::nullopt;
    }
    if (h.fields.isEmpty()) {
        fail(error, file + QStringLiteral(": the table has no fields"));
        return std::nullopt;
    }
    // A record is its delete mark and its fields: a field list that ends
    // early (a terminator in place of a descriptor) would drop fields.
    if (offset != h.recordLength) {
        fail(error, file + QStringLiteral(": the fields fill only %1 of the record's %2 bytes (is the field "
                                          "list cut short?)")
                               .arg(offset)
                               .arg(h.recordLength));
        return std::nullopt;
    }
    // The records follow the terminator, or the back-link block after it
    // (whatever that holds). Some writers pad the header with NUL bytes after
    // the terminator instead: such a length is taken when every byte up to it
    // is NUL. Any other length does not say where the records begin (one byte
    // off over real record bytes would read, and index, every record shifted).
    if (h.headerLength != pos + 1 && h.headerLength != pos + 1 + kBackLinkSize &&
        !nulPadded(bytes, pos + 1, h.headerLength)) {
        fail(error, file + QStringLiteral(": header length %1 fits the %2 fields neither as %3 nor, with the "
                                          "back-link block, as %4 bytes, and is not padded with NUL bytes "
                                          "up to a record")
                               .arg(h.headerLength)
                               .arg(h.fields.size())
                               .arg(pos + 1)
                               .arg(pos + 1 + kBackLinkSize));
        return std::nullopt;
    }
    // Computed in 64 bits: a 32-bit count times the record length can exceed 32 bits.
    const qint64 needed = qint64(h.headerLength) + qint64(h.recordCount) * h.recordLength;
    if (needed > fileSize) {
        fail(error, file + QStringLiteral(": the header counts %1 records, but the file holds only %2")
                               .arg(h.recordCount)
                               .arg((fileSize - h.headerLength) / h.recordLength));
        return std::nullopt;
    }
    // Whatever the layout, the first record begins with its delete mark: a
    // length that fits the field list but points one byte before the records
    // (a NUL after the terminator that the length does not count) would read
    // every record shifted, and an append would overwrite the last one's end.
    if (h.recordCount > 0 && !startsRecord(bytes, h.headerLength)) {
        fail(error, file + QStringLiteral(": the records do not begin where header length %1 says: byte %1 "
                                          "is not a delete mark (a blank or \"*\")")
                               .arg(h.headerLength));
        return std::nullopt;
    }
    return h;
}

std::optional<TableHeader> TableHeader::forFields(const QList<FieldDef>& fields, QString* error) {
    if (fields.isEmpty()) {
        fail(error, QStringLiteral("a table needs at least one field"));
        return std::nullopt;
    }
    if (fields.size() > 1000) {
        fail(error, QStringLiteral("too many fields"));
        return std::nullopt;
    }
    TableHeader h;
    int offset = 1;
    QSet<QString> seen;
    // Each field is taken by value, so normalising it leaves the caller's list as it was.
    for (FieldDef f : fields) {
        f.name = f.name.trimmed().toUpper();
        const QString where = QStringLiteral("field \"%1\"").arg(f.name);
        if (f.name.isEmpty() || f.name.size() > 10) {
            fail(error, where + QStringLiteral(": a field name has 1 to 10 characters"));
            return std::nullopt;
        }
        for (QChar c : f.name) {
            // isLetterOrNumber() also accepts non-Latin letters and digits; the code-point test
            // limits names to ASCII.
            if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 0x7F) {
                fail(error,
                     where + QStringLiteral(": a field name holds only Latin letters, digits and \"_\""));
                return std::nullopt;
            }
        }
        // Duplicates are found after upper-casing, so "a" and "A" collide.
        if (seen.contains(f.name)) {
            fail(error, where + QStringLiteral(": the name is used twice"));
            return std::nullopt;
        }
        seen.insert(f.name);
        if (f.type == 'F') f.type = 'N';
        // A width of 0 stands for the type's fixed width; other widths are left for checkField()
        // to judge.
        if (f.type == 'D' && f.length == 0) f.length = 8;
        if (f.type == 'L' && f.length == 0) f.length = 1;
        if (f.type == 'M' && f.length == 0) f.length = 10;
        if (f.type != 'N') f.decimals = 0;
        if (f.type == 'M' && f.length != 10) {
            fail(error, where + QStringLiteral(": a memo field is 10 bytes wide"));
            return std::nullopt;
        }
        if (!checkField(f, where, error)) return std::nullopt;
        f.offset = offset;
        offset += f.length;
        h.fields.append(f);
    }
    // The record length is stored in 16 bits.
    if (offset > 0xFFFF) {
        fail(error, QStringLiteral("the record is longer than 65535 bytes"));
        return std::nullopt;
    }
    h.version = h.hasMemo() ? kVersionWithMemo : kVersionPlain;
    h.recordLength = quint16(offset);
    // Prologue, one descriptor per field and the terminator, with no back-link block: 2 fields
    // give 97. Even 1000 fields give 32033, which fits 16 bits.
    h.headerLength = quint16(32 + 32 * fields.size() + 1);
    h.lastUpdate = QDate::currentDate();
    return h;
}

QDate TableHeader::today() {
    using Clock = std::chrono::steady_clock;
    // The cached date is shared by every call and renewed once more than a second has passed on
    // the steady clock, so changes to the wall clock do not affect the interval.
    static QDate cached;
    static Clock::time_point taken;
    const auto now = Clock::now();
    if (!cached.isValid() || now - taken > std::chrono::seconds(1)) {
        cached = QDate::currentDate();
        taken = now;
    }
    return cached;
}

void TableHeader::putDate(char* out, const QDate& date) {
    const QDate d = date.isValid() ? date : today();
    // Only the year within its century is stored: 2024 becomes 24, which parse() reads back as
    // 2024 because it is below 80.
    out[0] = char(quint8(d.year() % 100));
    out[1] = char(d.month());
    out[2] = char(d.day());
}

QByteArray TableHeader::serialize() const {
    // The buffer starts as headerLength NUL bytes, so reserved bytes, padding and any back-link
    // area after the terminator are written as zeros.
    QByteArray out(headerLength, '\0');
    char* p = out.data();
    p[0] = char(version);
    putDate(p + 1, lastUpdate);
    putLe32(p + 4, recordCount);
    putLe16(p + 8, headerLength);
    putLe16(p + 10, recordLength);
    p[28] = char(flags);
    p[29] = char(language);
    int pos = 32;
    for (const auto& f : fields) {
        // Names are cut to 10 Latin-1 bytes, leaving byte 10 of the descriptor NUL to end the name
        // for parse().
        const QByteArray name = f.name.toLatin1().left(10);
        std::memcpy(p + pos, name.constData(), name.size());
        p[pos + 11] = f.type;
        // The field's record offset goes into bytes 12 to 15; parse() does not read it and
        // recomputes offsets from the widths.
        putLe32(p + pos + 12, quint32(f.offset));
        p[pos + 16] = char(quint8(f.length));
        p[pos + 17] = char(quint8(f.decimals));
        pos += 32;
    }
    // With a header from forFields(), pos equals headerLength - 1, so the terminator is the last
    // byte.
    p[pos] = 0x0D;
    return out;
}

}  // namespace dbf
