#pragma once
// Walks the candidate records of a work area in its controlling order (an
// index order, or the natural order when there is none), one at a time, in
// either direction. Index positions are kept as an entry (exact) or a gap
// before an entry (pos) or at the physical end (invalid pos). Every step moves
// to a greater entry (a smaller one backwards), so a walk never takes more
// steps than the index has entries. The work area checks each entry against
// the record it reaches.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/table/CdxFile.h"
#include "platform/table/IndexOrders.h"
#include "platform/table/TableFile.h"

namespace dbf {

// Where a record stands in an index order, when a walk or a seek reached it
// there: its entry and its place in the index, valid while the index file's
// generation is the same. The key is one of the key expression it was made
// with (`keyText`): another user's rebuild may give the order another key.
struct OrderPlace {
    int order = 0;  // 1-based; 0: unknown
    qint64 rec = 0;
    QByteArray key;
    CdxPos pos;
    quint64 generation = 0;
    QString keyText;
};

struct OrderWalker {
    TableFile& table;
    IndexOrders& orders;
    const IndexOrders::Order* o = nullptr;  // nullptr: natural order
    CdxFile* f = nullptr;
    CdxPos pos;
    bool exact = false;
    bool missing = false;  // startCurrent(): the index holds no entry for the record
    qint64 rec = 0;
    QString readError;  // startCurrent(): the record could not be read, or keyed;
                        // step(), startBottom(): the table's record count
                        // could not be read

    // `order`: the controlling order (1-based), 0 for the natural order.
    OrderWalker(TableFile& t, IndexOrders& io, int order) : table(t), orders(io) {
        if (order > 0) {
            o = &orders.at(order - 1);
            f = &orders.file(*o);
        }
    }
    // The walk met an error: the index file's, or a record count it could not
    // read while it looked past the records it knew (error() says which).
    bool failed() const { return (f && f->failed()) || countUnread; }
    QString error() const { return f && f->failed() ? f->error() : readError; }
    bool countUnread = false;

    void startTop();
    void startBottom();
    // The entry (key, r) or the gap where it would be; false for no key.
    bool find(const std::optional<QByteArray>& key, qint64 r);
    // A record's key in the order; nothing, with readError saying why, when
    // it cannot be made.
    std::optional<QByteArray> keyOf(const char* record);
    // From the current record `recno` (its buffer `record`, in order
    // `order`): where a walk or a seek left it (`place`) while the index
    // stays as it was; else at its entry as the index held it then (or the
    // gap where that entry was, when another opener moved it), while the
    // order keeps the key expression and length of that entry; else (the
    // index file was rebuilt with another key) at the entry of the record's
    // key in the order as it is now. False on an error (readError, or the index file's),
    // or (`missing`) when the index holds no entry for the record as the file
    // has it, or the record's key cannot be made (readError).
    bool startCurrent(const OrderPlace& place, int order, qint64 recno, const char* record);
    bool step(bool forward);
};

}  // namespace dbf
