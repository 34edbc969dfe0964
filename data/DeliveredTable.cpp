/*
 * Turns the tab-separated text of a shipped table into the complete DBF bytes in two passes. The
 * first pass collects the options, the field list and the raw record cells, along with each
 * record's source line. TableHeader then lays out the fields, and the second pass encodes each
 * cell through FieldCodec at its field's offset. Every error passes through the bad lambda, which
 * adds the source name and the current line number.
 */
#include "data/DeliveredTable.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include "platform/fs/FileSystem.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/TableHeader.h"
#include "platform/text/Cp1251.h"

namespace {

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

// Splits on colons: "PAY_CODE:C:6" gives name PAY_CODE, type C and length 6, and decimals are set
// only from a fourth part. A type of more than one character, or a length or decimals that is not
// an integer, rejects the cell.
std::optional<dbf::FieldDef> parseField(const QString& cell) {
    const QStringList parts = cell.split(u':');
    if (parts.size() < 3 || parts.size() > 4 || parts[1].size() != 1) return std::nullopt;
    dbf::FieldDef f;
    f.name = parts[0];
    f.type = parts[1].at(0).toLatin1();
    bool ok = false;
    f.length = parts[2].toInt(&ok);
    if (!ok) return std::nullopt;
    if (parts.size() == 4) {
        f.decimals = parts[3].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    return f;
}

}  // namespace

std::optional<QByteArray> buildDeliveredTable(const QByteArray& source, const QString& sourceName,
                                              QString* error) {
    QList<dbf::FieldDef> fields;
    int language = dbf::kLanguage1251;
    QDate date;
    QList<QStringList> rows;
    QList<int> rowLines;
    int lineNo = 0;
    // Each `return bad(...)` leaves the enclosing function with nullopt. lineNo is captured by
    // reference, so during the second pass it reports each record's own source line.
    auto bad = [&](const QString& what) {
        fail(error, QStringLiteral("%1, line %2: %3").arg(sourceName, QString::number(lineNo), what));
        return std::nullopt;
    };
    for (const QByteArray& raw : source.split('\n')) {
        ++lineNo;
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList cells = line.split(u'\t');
        // Options may appear anywhere, also after the field list or records; a repeated one
        // overwrites the earlier value.
        if (line.startsWith(u'@')) {
            if (cells.size() != 2) return bad(QStringLiteral("an option takes one value"));
            if (cells[0] == u"@language") {
                bool ok = false;
                language = cells[1].toInt(&ok);
                if (!ok || language < 0 || language > 255) return bad(QStringLiteral("bad code page byte"));
            } else if (cells[0] == u"@date") {
                date = QDate::fromString(cells[1], Qt::ISODate);
                if (!date.isValid()) return bad(QStringLiteral("bad date"));
            } else {
                return bad(QStringLiteral("unknown option ") + cells[0]);
            }
            continue;
        }
        if (fields.isEmpty()) {
            for (const QString& cell : cells) {
                const auto f = parseField(cell);
                if (!f) return bad(QStringLiteral("bad field \"%1\"").arg(cell));
                fields.append(*f);
            }
            continue;
        }
        // A trailing tab adds an empty cell, so "a<TAB>b<TAB>" counts three cells and fails
        // against two fields.
        if (cells.size() != fields.size())
            return bad(QStringLiteral("%1 cells for %2 fields").arg(cells.size()).arg(fields.size()));
        rows.append(cells);
        rowLines.append(lineNo);
    }
    // An empty input, or one with only comments and options, is rejected here; lineNo then names
    // the last line read.
    if (fields.isEmpty()) return bad(QStringLiteral("no field list"));

    QString why;
    auto header = dbf::TableHeader::forFields(fields, &why);
    if (!header) return bad(why);
    if (header->hasMemo()) return bad(QStringLiteral("a shipped table has no memo fields"));
    header->language = quint8(language);
    header->lastUpdate = date.isValid() ? date : QDate(2000, 1, 1);
    header->recordCount = quint32(rows.size());

    QByteArray out = header->serialize();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        lineNo = rowLines[r];
        // Records start filled with spaces, so a skipped empty cell stays blank, numeric fields
        // included.
        QByteArray record(header->recordLength, ' ');
        for (qsizetype i = 0; i < header->fields.size(); ++i) {
            const dbf::FieldDef& f = header->fields[i];
            const QString& cell = rows[r][i];
            if (cell.isEmpty()) continue;
            vars::Value value;
            if (f.type == 'C') {
                // The length is checked in Windows-1251 bytes, not QString characters, because
                // bytes are what the field holds. The record number in the message counts from 1.
                if (text::toCp1251(cell).size() > f.length)
                    return bad(QStringLiteral("record %1: \"%2\" is longer than the %3 bytes of %4")
                                   .arg(QString::number(r + 1), cell, QString::number(f.length), f.name));
                value = vars::Value(cell);
            } else if (f.type == 'N') {
                bool ok = false;
                const double n = cell.toDouble(&ok);
                if (!ok) return bad(QStringLiteral("record %1: \"%2\" is not a number").arg(r + 1).arg(cell));
                // The field's decimal count travels with the number so the codec can format it. A
                // number that does not fit is reported by encode through why.
                value = vars::Value(n, f.decimals);
            } else {
                return bad(
                    QStringLiteral("field %1: only character and numeric fields are supported").arg(f.name));
            }
            if (!dbf::FieldCodec::encode(f, value, record.data() + f.offset, &why))
                return bad(QStringLiteral("record %1: %2").arg(r + 1).arg(why));
        }
        out.append(record);
    }
    out.append(dbf::kEofMarker);
    return out;
}

bool writeDeliveredTable(const QString& sourcePath, const QString& tablePath, QString* error) {
    const auto source = fs::readAll(sourcePath, error);
    if (!source) return false;
    const auto table = buildDeliveredTable(*source, sourcePath, error);
    if (!table) return false;
    return fs::writeAtomic(tablePath, *table, error);
}
