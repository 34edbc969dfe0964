#pragma once
// One open table file (.dbf) with its memo file: the header, record I/O, the
// append of a record, the open lock, record locks and the append lock
// (LockLayout), and the shared-use refresh rule.
//
// Refresh rule: opened shared, the record count is the one thing cached, and
// only as a lower bound (records are never removed while others may have the
// table open: packing needs exclusive use). Everything that depends on the end
// of the table reads the count afresh from the header. Records and memos are
// read from the file when they are asked for, except that a reader walking
// forward record by record without locks gets a short read-ahead window
// (records and memos, RecordWindow; any other move reads from the file). The
// window lives at most kSharedWindowMs and is dropped at every lock boundary
// (record locks, the append section), on every write and whenever the header
// is read again, so whatever follows a lock is read from the file.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <optional>

#include "platform/table/MemoFile.h"
#include "platform/table/RawFile.h"
#include "platform/table/RecordWindow.h"
#include "platform/table/TableHeader.h"

namespace dbf {

class TableFile {
  public:
    TableFile() = default;
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // Opens an existing table. `busy` tells that the failure is another
    // opener's lock (the network error case).
    bool open(const QString& path, bool exclusive, bool readOnly, QString* error, bool* busy);

    // Opens the table file at `path` into `file` and takes its open lock of
    // `kind`, on the file that the path still names once the lock is held (a
    // file that another opener replaced by a rename meanwhile is let go and
    // the path opened again, a few times). Busy: another opener's lock is in
    // the way, or the table was replaced at every try; Failed: the file
    // cannot be opened (*error tells).
    enum class OpenLock { Held, Busy, Failed };
    static OpenLock openLocked(RawFile& file, const QString& path, RawFile::Mode mode, RawFile::LockKind kind,
                               QString* error);
    void close();
    bool isOpen() const { return file_.isOpen(); }

    const QString& path() const { return file_.path(); }
    const TableHeader& header() const { return header_; }
    bool exclusive() const { return exclusive_; }
    bool readOnly() const { return readOnly_; }
    bool shared() const { return !exclusive_; }
    MemoFile* memo() { return memo_.isOpen() ? &memo_ : nullptr; }
    RawFile& raw() { return file_; }

    // The record count: cachedCount() as last read, freshCount() from the
    // header (the same when exclusive).
    qint64 cachedCount() const { return count_; }
    std::optional<qint64> freshCount(QString* error);
    // Exclusive use: the appended record not yet in the file (0 for none).
    qint64 pendingAppend() const { return unwrittenTail_; }

    // Whether the table may be written: not when it is open read-only, nor
    // when its count is damaged. An interrupted append leaves at most one
    // record beyond the count; more (or a count that went down while the
    // table was shared, with the records it no longer counts still in the
    // file) means the count cannot be trusted: the table reads what its
    // count says, and an append or a write would overwrite or hide the
    // records beyond it. The damage is judged from the header and the file
    // as they are at each read of the count (shared, a damaged count is read
    // again here): a table put right, or replaced by a sound copy, is
    // written to again.
    bool checkWritable(QString* error);
    // The damaged count (see checkWritable) as last read: the records the
    // header counts and the records the file holds. Nothing while the count
    // is sound.
    struct CountDamage {
        qint64 counted = 0;
        qint64 held = 0;
    };
    const std::optional<CountDamage>& countDamage() const { return damage_; }

    qint64 recordOffset(qint64 recno) const {
        return qint64(header_.headerLength) + (recno - 1) * header_.recordLength;
    }
    // Reads one record. Opened exclusively, records come from a read-ahead
    // window of the file (nobody else can change them); shared, from the file
    // or from the short window of a forward walk (see the refresh rule).
    bool readRecord(qint64 recno, char* out, QString* error);
    // Reads `n` records from `first` on into `out` (n * record length bytes).
    bool readRecords(qint64 first, qint64 n, char* out, QString* error);
    // Reads records 1..count in large chunks and hands each to
    // visit(recno, bytes), which returns false to stop. False when a read
    // failed (*error tells) or the visitor stopped.
    template <class Visit>
    bool scanRecords(qint64 count, Visit visit, QString* error);
    bool writeRecord(qint64 recno, const char* data, QString* error);
    // Appends one record: the record (and the end marker) first, then the
    // count in the header, so a process killed in between leaves the table
    // as it was. The caller holds the append section. Shared, the new
    // record is locked before it is written (no other opener can take its
    // lock first): a lock held there fails the append. Returns the new
    // record number.
    // Opened exclusively, the new record is only counted: it is written with
    // its values by the next writeRecord() of it.
    std::optional<qint64> appendRecord(const char* data, QString* error);

    // The append section (see LockLayout): exclusive for changes, shared for
    // index reads. Re-entrant; nothing to do when the table is exclusive.
    bool beginSection(bool exclusiveSection, QString* error);
    void endSection();
    bool inSection() const { return sectionDepth_ > 0; }
    // Holds the append section for changes (always true under exclusive use).
    bool inExclusiveSection() const { return exclusive_ || (sectionDepth_ > 0 && sectionExclusive_); }

    // Record locks. Exclusive and read-only opens need none (always true).
    bool lockRecord(qint64 recno);
    void unlockRecord(qint64 recno);
    bool isLocked(qint64 recno) const { return locks_.contains(recno); }
    QList<qint64> lockedRecords() const;
    void unlockAll();

    // The text of a memo field's bytes (code page 1251 decoded) into `out`,
    // its buffer reused when nobody else holds it; a field without a memo
    // gives a null text. False (with *error) when the field or the memo
    // file is damaged.
    bool readMemo(const FieldDef& field, const char* bytes, QString& out, QString* error);

    bool sync();

    // Shared use: forgets the read-ahead windows of the table and its memos.
    void dropWindow();
    // How long a shared read-ahead window may be used, in milliseconds.
    static constexpr int kSharedWindowMs = RecordWindow::kSharedMs;

    // Pack: writes the kept records (in order) to a new file that replaces
    // this one; the open file and its exclusive lock move to the new file.
    // Refused, as every write, when the count is damaged: the records beyond
    // it would be lost with the old file.
    bool replaceRecords(const QByteArray& records, qint64 count, QString* error);

  private:
    bool writeTail(qint64 recno, const char* data, QString* error);
    // Reads the header (with the first record's delete mark) and then the
    // file's size.
    bool readHead(QByteArray* head, qint64* size);
    // The records that a file of `size` bytes holds.
    qint64 heldBy(qint64 size) const {
        return size <= header_.headerLength ? 0 : (size - header_.headerLength) / header_.recordLength;
    }
    // The header's record count and the records that the file's size holds,
    // read now (the count first: an append writes its record before it
    // counts it, so the size covers every record counted).
    bool readCount(qint64* counted, qint64* held, QString* error);
    // Takes `counted` and `held` as the table's count (bounded by what the
    // file holds) and judges whether it is damaged. Shared, a count that
    // looks damaged is read again under the append section first: an append
    // between the two reads, or a count read while another opener wrote it,
    // can look like damage. Gives the count as finally read.
    qint64 judgeCount(qint64 counted, qint64 held);
    bool looksDamaged(qint64 counted, qint64 held) const {
        return held > counted + 1 || (counted < soundCount_ && held > counted);
    }

    RawFile file_;
    MemoFile memo_;
    TableHeader header_;
    bool exclusive_ = false;
    bool readOnly_ = false;
    qint64 count_ = 0;
    int sectionDepth_ = 0;
    RecordWindow window_;
    qint64 unwrittenTail_ = 0;  // exclusive use: appended record not yet in the file
    bool sectionExclusive_ = false;
    // The count last judged sound: records are never removed while the table
    // is shared, so a count below it is damage while the file still holds
    // the records beyond it.
    qint64 soundCount_ = 0;
    std::optional<CountDamage> damage_;
    QSet<qint64> locks_;
};

template <class Visit>
bool TableFile::scanRecords(qint64 count, Visit visit, QString* error) {
    const int len = header_.recordLength;
    QByteArray chunk;
    for (qint64 r = 1; r <= count; r += 4096) {
        const qint64 n = qMin<qint64>(4096, count - r + 1);
        chunk.resize(n * len);
        if (!readRecords(r, n, chunk.data(), error)) return false;
        for (qint64 i = 0; i < n; ++i)
            if (!visit(r + i, chunk.constData() + i * len)) return false;
    }
    return true;
}

// Holds a table's append section (TableFile::beginSection) for its lifetime.
class TableSection {
  public:
    TableSection(TableFile& table, bool exclusive, QString* error) : table_(table) {
        ok_ = table_.beginSection(exclusive, error);
    }
    ~TableSection() {
        if (ok_) table_.endSection();
    }
    TableSection(const TableSection&) = delete;
    TableSection& operator=(const TableSection&) = delete;
    bool ok() const { return ok_; }

  private:
    TableFile& table_;
    bool ok_;
};

// The .fpt file that belongs to a table path (found without regard to case;
// when none exists, the name it would get).
QString memoPathFor(const QString& tablePath);

}  // namespace dbf
