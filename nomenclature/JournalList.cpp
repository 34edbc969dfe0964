/*
 * rebuild walks the store's records through a callback. On the first record it finds the four
 * fields, and for each record it maps the stored type code to a list entry and applies the filter.
 * Each kept record becomes a compact entry, and its raw id and name bytes are appended to one
 * shared buffer. The entries are then ordered newest first. at() decodes one entry on demand,
 * using the field lengths saved by rebuild, so rebuild must run first.
 */
#include "nomenclature/JournalList.h"

#include <algorithm>

#include "editor/DocumentStore.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseDate.h"

// For example, a deleted entry reads "(ИЗТРИТ) " plus the type name, then the quoted name if it
// has one, then " от ", the date and "г.".
QString journalItemText(const JournalEntry& entry, const QString& typeName) {
    QString item;
    if (entry.deleted) item += QStringLiteral("(ИЗТРИТ) ");
    item += typeName;
    if (!entry.name.isEmpty()) item += QStringLiteral(" \"") + entry.name + u'"';
    return item + QStringLiteral(" от ") + text::dtoc(entry.date) + QStringLiteral("г.");
}

bool JournalList::rebuild(DocumentStore& store, const JournalFilter& filter, const QList<DocFile>& files) {
    kept_.clear();
    bytes_.clear();
    int idPos = 0, datePos = 0, typePos = 0, namePos = 0;
    // The type column holds a few codes over and over: the entry of each
    // stored code is looked up once.
    QList<std::pair<QByteArray, int>> typesSeen;
    // Cached codes are compared byte for byte. The cache holds at most 64 codes, and codes past
    // that are looked up again each time.
    const auto entryOf = [&](QByteArrayView stored) {
        for (const auto& [code, entry] : typesSeen)
            if (code == stored) return entry;
        const int entry = docFileOf(files, dbf::FieldCodec::decodeText(stored.data(), stored.size()));
        if (typesSeen.size() < 64) typesSeen.append({stored.toByteArray(), entry});
        return entry;
    };
    const bool opened = store.walk([&](dbf::WorkArea& area) {
        // An idPos of 0 means no record has been seen yet. A value of -1 marks a layout without
        // the four fields of the right types, so every later record is skipped, nothing is listed,
        // and the result still reports whether the store opened.
        if (idPos == 0) {
            idPos = area.fieldPos(QStringLiteral("DOC_ID"));
            datePos = area.fieldPos(QStringLiteral("DOC_DATE"));
            typePos = area.fieldPos(QStringLiteral("DOC_TYPE"));
            namePos = area.fieldPos(QStringLiteral("DOC_NAME"));
            if (!idPos || !datePos || !typePos || !namePos || area.fieldType(datePos) != u'D' ||
                area.fieldType(idPos) != u'C' || area.fieldType(typePos) != u'C' ||
                area.fieldType(namePos) != u'C') {
                idPos = -1;
                return;
            }
            idField_ = area.fields().at(idPos - 1);
            nameField_ = area.fields().at(namePos - 1);
            const qint64 records = area.recCount();
            kept_.reserve(size_t(qMax<qint64>(0, records)));
            // at() expects the id and the name back to back at their field lengths, so each kept
            // record needs id length plus name length bytes.
            bytes_.reserve(qsizetype(qMax<qint64>(0, records)) * (idField_.length + nameField_.length));
        }
        if (idPos < 0) return;
        const int type = entryOf(area.rawValue(typePos));
        // A record whose code is not in the type list (-1) is never listed.
        if (type < 0) return;
        int y = 0, m = 0, d = 0;
        // A date is decoded only from exactly 8 bytes. Any other date stays 0, 0, 0, which the
        // filter treats as undated.
        if (const QByteArrayView date = area.rawValue(datePos); date.size() == 8)
            dbf::FieldCodec::decodeDate(date.data(), &y, &m, &d);
        if (!filter.passes(y, m, d, type)) return;
        // The date is packed as yyyymmdd, for example 2024-02-29 gives 20240229. The current
        // buffer size, taken before the append, becomes this entry's offset.
        kept_.push_back({area.recNo(), y * 10000 + m * 100 + d, bytes_.size(), type, area.deleted()});
        bytes_.append(area.rawValue(idPos));
        bytes_.append(area.rawValue(namePos));
    });
    // The date index runs from the newest date to the oldest and, within a
    // date, from the record appended last. Documents are mostly saved in the
    // order of their dates, so the records read backwards are mostly in order.
    std::reverse(kept_.begin(), kept_.end());
    const auto newer = [](const Kept& a, const Kept& b) { return a.date > b.date; };
    // The sort runs only when the reversed order is not already newest first. A stable sort keeps
    // later records first within a date.
    if (!std::is_sorted(kept_.begin(), kept_.end(), newer))
        std::stable_sort(kept_.begin(), kept_.end(), newer);
    return opened;
}

JournalEntry JournalList::at(int position) const {
    const Kept& k = kept_.at(size_t(position));
    const char* id = bytes_.constData() + k.bytes;
    const char* name = id + idField_.length;
    JournalEntry e;
    e.id = dbf::FieldCodec::decodeText(id, idField_.length);
    while (e.id.endsWith(u' ')) e.id.chop(1);
    e.name = dbf::FieldCodec::decodeText(name, nameField_.length).trimmed();
    // Unpacks yyyymmdd, for example 20240229 gives 2024, 2, 29; 0 gives a null date.
    e.date = k.date ? QDate(k.date / 10000, k.date / 100 % 100, k.date % 100) : QDate();
    e.recNo = k.recNo;
    e.type = k.type;
    e.deleted = k.deleted;
    return e;
}
