#pragma once
// One work area of the engine: an open table with its attached index files,
// the record pointer, the record buffer, a record filter and the FOUND flag.
// It is also the expression field source of its current record, so key
// expressions and filters such as "10*CLAS+NUMBER", "PAY_IBAN+PAY_TEXT" or
// "Year(DOC_DATE)=2024" read its fields.
//
// Field positions are 1-based as in xBase (0 = no such field). Writes go to
// the record buffer and reach the file (and every attached index) when the
// record pointer moves, on unlock, commit and close, and at once for the
// delete mark. A change that cannot be written (another opener holds the
// append section too long, a write error) is never lost behind a success: the
// move or unlock fails and the change and the record's lock stay. Failures
// return false (or an empty value) and leave a message in lastError(); failed
// appends, locks and opens (and writes that waited for another opener in
// vain) also set the engine's network-error flag.
//
// A move that fails (moveFailure()) ends at the end of the table (at its
// beginning, going backwards), so a walk that waits for eof() ends too.
//
// Walks in index order go on from their place in the index, and every entry
// they reach is checked against its record (the record they read anyway): an
// entry that does not match is reported as damage and marks the index for
// rebuilding, so a stale index is never read as data and a walk never takes
// more steps than the index has entries. So does a seek that the index's inner
// pages send past the entries it looks for. An opener that may not write
// cannot rebuild an index marked so (or left half-changed by another user):
// it reads the table in natural order instead, and lastError() says so.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/expr/Expression.h"
#include "platform/table/IndexOrders.h"
#include "platform/table/OrderWalker.h"
#include "platform/table/RecordBuffer.h"
#include "platform/table/TableFile.h"

namespace dbf {

class Engine;
using vars::Value;

class WorkArea : public expr::FieldSource {
  public:
    WorkArea(Engine* engine, int number);
    ~WorkArea() override;
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    // ---- opening (normally through Engine::use)
    bool open(const QString& path, const QString& alias, bool exclusive, bool readOnly, bool* busy = nullptr);
    // Closes the table; false (the area closed all the same) when a change of
    // the current record could not be written.
    bool close();
    bool isOpen() const { return table_.isOpen(); }

    int number() const { return number_; }
    const QString& alias() const { return alias_; }
    QString path() const { return table_.path(); }
    bool isExclusive() const { return table_.exclusive(); }
    bool isReadOnly() const { return table_.readOnly(); }
    // Whether the table may be written: not when it is open read-only, nor
    // when its header counts fewer records than its file holds (see
    // TableFile::checkWritable). False with lastError() saying why.
    bool writable();
    std::optional<TableFile::CountDamage> countDamage() const { return table_.countDamage(); }
    const TableHeader& header() const { return table_.header(); }

    // ---- structure
    int fieldCount() const { return int(table_.header().fields.size()); }
    QString fieldName(int pos) const;
    QChar fieldType(int pos) const;
    int fieldLen(int pos) const;
    int fieldDec(int pos) const;
    int fieldPos(const QString& name) const;  // without regard to case; 0 when absent
    const QList<FieldDef>& fields() const { return table_.header().fields; }

    // ---- record pointer
    qint64 recCount();  // read afresh when shared
    qint64 recNo() const { return recno_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool found() const { return found_; }
    bool goTo(qint64 recno);  // the filter does not apply; false outside the table (then EOF)
    bool goTop();
    bool goBottom();
    // Moves n records in the controlling order (filter honoured); returns how
    // many were actually skipped (negative backwards). skip(0) rereads the record.
    qint64 skip(qint64 n = 1);
    // Position of the current record in the controlling order, 0..100 (100 on
    // the last record and at the end; 0 for an empty table).
    double relativePosition();
    bool goToRelative(double percent);
    // Logical key number (1-based) in the controlling order, or the record
    // number in natural order; 0 at the end.
    qint64 keyNo();
    qint64 keyCount();

    // ---- values (the current record)
    Value value(int pos);
    Value value(const QString& name);
    // The bytes of a field of the current record as the record holds them
    // (of a memo field: its block number), for a reader that decodes only
    // what it keeps (FieldCodec); valid until the record pointer moves.
    // Empty when there is no such field or record.
    QByteArrayView rawValue(int pos) const;
    bool putValue(int pos, const Value& value);
    bool putValue(const QString& name, const Value& value);
    bool deleted() const;
    bool deleteRecord();
    bool recall();

    // Appends a blank record, which becomes current and (when shared) locked;
    // locks already held stay.
    bool appendBlank();
    // Appends every record of another table, field by field of the same name
    // (fields missing on either side are skipped; delete marks are copied).
    // Returns the number appended, or -1.
    qint64 appendFrom(const QString& path);
    // Removes the records marked deleted (exclusive use only) and rebuilds the
    // attached indexes. Refused, leaving the file as it is, when the table may
    // not be written (writable()).
    bool pack();
    // Writes the record buffer and flushes the files to disk.
    bool commit();
    // Writes the changes of the current record (with their memos and index
    // keys) now. False when they cannot be written: they stay in the buffer,
    // with the record's lock, for another try or revert().
    bool flushRecord();
    // Forgets the current record's changes that are not written: it reads as
    // it was last loaded or written.
    void revert();

    // ---- locks
    bool rlock(qint64 recno = 0);  // 0 = the current record
    // Releases a lock; the current record's after its changes are written
    // (false, with the lock kept, when they cannot be).
    bool unlock(qint64 recno = 0);
    bool unlockAll();
    bool isLocked(qint64 recno) const { return table_.isLocked(recno); }
    QList<qint64> lockedRecords() const { return table_.lockedRecords(); }

    // ---- locate and filter
    bool locate(const std::function<bool()>& condition);
    bool locate(const QString& condition);  // false, with an error, when it does not parse
    void setFilter(std::function<bool()> condition, const QString& text = QString());
    bool setFilter(const QString& expression);
    void clearFilter();
    bool hasFilter() const { return bool(filter_); }
    const QString& filterText() const { return filterText_; }

    // ---- indexes
    // Builds a one-tag index file from a key expression (replacing the file),
    // attaches it and makes it the controlling order; the pointer goes to the
    // top. Refused when the table may not be written (writable()): an index
    // of a damaged count would leave out the records beyond it.
    bool createIndex(const QString& path, const QString& tagName, const QString& keyExpression,
                     bool descending);
    // Attaches an existing index file; the first attached controls the order.
    // With `expected`, the file must hold that one tag, also when another
    // user replaces it while it is attached (the move that meets the new file
    // fails, naming it).
    bool attachIndex(const QString& path, const std::optional<ExpectedTag>& expected = std::nullopt);
    // Detaches every index file (false, and nothing detached, while a change
    // of the current record cannot be written).
    bool closeIndexes();
    int orderCount() const { return orders_.count(); }
    int order() const { return order_; }
    bool setOrder(int n);  // 0 = natural order
    bool setOrder(const QString& tagName);
    QString orderName(int n) const;
    QString orderKey(int n) const;  // the key expression ("" for 0)
    bool orderDescending(int n) const;
    QString orderFile(int n) const;
    // Looks for a key in the controlling order (a character key may be a
    // prefix unless EXACT is on); sets FOUND. Not found: the end of the table,
    // or with `softSeek` the record that would follow the key.
    bool seek(const Value& key, bool softSeek = false);

    // How the last move (goTo, goTop, goBottom, skip, seek, goToRelative)
    // failed, when it did: Busy when another opener kept the table from it
    // (it held the append section too long), Error for anything else
    // (damage, a read error); lastError() says which file and why. A move
    // that fails leaves the area at the end (at the beginning, going
    // backwards), so every walk ends. None after a move that reached a
    // record or the end of the table.
    enum class MoveFailure { None, Busy, Error };
    MoveFailure moveFailure() const { return moveFailure_; }

    const QString& lastError() const { return error_; }
    // Checks every attached order against the table: every inner key is the
    // last key of its child page, and the leaves hold each record once, in key
    // order, with the key its expression gives. For tests and diagnostics.
    bool verifyIndexes(QString* problem);

    // ---- expr::FieldSource
    int fieldIndex(const QString& name) const override;
    Value fieldValue(int index) const override;
    const expr::FieldSource* aliasSource(const QString& alias) const override;

  private:
    using Order = IndexOrders::Order;
    // Where the current record stands in the controlling order.
    using Place = OrderPlace;
    enum class Visit { Pass, Skip, Stop };

    bool fail(const QString& message);
    bool failNet(const QString& message);
    // Ends a move that failed (see moveFailure()); false. A change of the
    // current record that could not be written stays with its record (and
    // its lock) for flushRecord(), unlock() or close(): the area only says
    // end (beginning) of table.
    bool moveFailed(bool backward);
    QByteArray blankRecord() const { return QByteArray(table_.header().recordLength, ' '); }
    bool flush();
    bool writeMemos();
    bool loadRecord(qint64 recno);
    void setEof();
    bool passes();
    // Whether the table holds record `rec` (asking the file when it lies past
    // the count known); a count that cannot be read sets lastError() and
    // `*countUnread`.
    bool usable(qint64 rec, bool* countUnread = nullptr);
    // goTop() and goBottom(): the first record that passes the filter from one end.
    bool goEnd(bool top);
    // Loads the walker's record and checks its entry against it: Pass, Skip
    // (the filter refuses it) or Stop (damage or a read error, reported).
    Visit visit(OrderWalker& w);
    // Reports an index that does not match its table and marks it for rebuilding.
    void staleIndex(OrderWalker& w, const QString& what);
    QString memoText(const FieldDef& f, const char* bytes) const;
    // The text of a memo field into `out` (see TableFile::readMemo); a
    // failure is reported and gives false.
    bool readMemo(const FieldDef& f, const char* bytes, QString& out) const;
    const Order& controlling() const { return orders_.at(order_ - 1); }
    // What a seek of `key` compares with the keys of order `o`: a character
    // value's bytes (padded to the key's length under EXACT), cut to the
    // key's length (`*tooLong` tells: then no key matches). Nothing, with
    // the error, for a value of another type than the key's.
    std::optional<QByteArray> seekBytes(const Order& o, const Value& key, bool* tooLong);
    // The controlling order's file up to date, under the table's shared
    // section (nothing to do in natural order); endIndexRead() leaves it.
    bool beginIndexRead();
    void endIndexRead();

    Engine* engine_;
    int number_;
    QString alias_;
    TableFile table_;
    IndexOrders orders_;
    int order_ = 0;
    Place place_;

    qint64 recno_ = 1;
    bool eof_ = true;
    bool bof_ = true;
    bool found_ = false;
    RecordBuffer buffer_;
    bool dirty_ = false;
    bool keysPending_ = false;

    std::function<bool()> filter_;
    QString filterText_;

    mutable QString error_;
    bool busy_ = false;  // the last failure was another opener's lock
    MoveFailure moveFailure_ = MoveFailure::None;
};

}  // namespace dbf
