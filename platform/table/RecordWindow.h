#pragma once
// The read-ahead window of a table file: a run of neighbouring records read
// from the file in one go and handed out one at a time, so a walk through the
// table costs one read per window instead of one per record.
//
// Exclusive use (nobody else can change the file): a window of about 256 KB
// around a record that a walk reaches (ahead of it, or behind it when the walk
// goes backwards), kept until the walk leaves it; a random access reads the
// record alone.
//
// Shared use: only a reader walking forward record by record gets a window
// (of about 64 KB, no further than the records known to be in the table). It
// lives at most kSharedMs, and the table drops it at every lock boundary, on
// every write and whenever the header is read again; any other move reads
// from the file.
//
// The buffer stays allocated when the window is dropped, for the next one.

#include <QByteArray>
#include <QtGlobal>
#include <cstring>

namespace dbf {

class RecordWindow {
  public:
    // How long a shared window may be used, in milliseconds.
    static constexpr int kSharedMs = 50;

    // Forgets the records it holds (the buffer stays for the next window).
    void drop() { first_ = count_ = 0; }
    // Forgets the records and releases the buffer.
    void clear() {
        buffer_.clear();
        first_ = count_ = 0;
    }
    // A record written to the file: the window's copy follows it.
    void written(qint64 recno, const char* data, int length) {
        if (recno >= first_ && recno < first_ + count_)
            std::memcpy(buffer_.data() + (recno - first_) * length, data, size_t(length));
    }

    // Reads record `recno` (`length` bytes) into `out` for a shared opener;
    // `known` is the number of records known to be in the table.
    // read(first, n, buffer) reads n records from the file; its failure (with
    // its error) is the result. dropAll() is called wherever the window is
    // dropped, so the table can drop what reads ahead with it (its memos).
    template <class Read, class DropAll>
    bool readShared(qint64 recno, int length, qint64 known, char* out, Read read, DropAll dropAll);
    // The same for an exclusive opener; `written` is the last record that is
    // in the file (an appended record may still be on its way).
    template <class Read>
    bool readExclusive(qint64 recno, int length, qint64 written, char* out, Read read);

  private:
    bool holds(qint64 recno) const { return recno >= first_ && recno < first_ + count_; }
    void copy(qint64 recno, int length, char* out) const {
        std::memcpy(out, buffer_.constData() + (recno - first_) * length, size_t(length));
    }
    // A monotonic clock in milliseconds that is cheap enough to read for every
    // record, and how far it may lag behind the exact time.
    static qint64 coarseMs();
    static qint64 coarseLagMs();

    QByteArray buffer_;
    qint64 first_ = 0;  // records [first_, first_ + count_) are in buffer_
    qint64 count_ = 0;
    qint64 lastRead_ = 0;
    qint64 deadline_ = 0;  // shared use: the coarse clock's time after which the window is dropped
};

template <class Read, class DropAll>
bool RecordWindow::readShared(qint64 recno, int length, qint64 known, char* out, Read read, DropAll dropAll) {
    const qint64 now = coarseMs();
    if (count_ > 0 && now > deadline_) dropAll();
    const bool sequential = recno == lastRead_ + 1;
    lastRead_ = recno;
    if (!sequential) {
        // A jump reads from the file, as every move did before.
        dropAll();
        return read(recno, 1, out);
    }
    if (holds(recno)) {
        copy(recno, length, out);
        return true;
    }
    // Only a forward walk reads ahead, and only as far as the records known
    // to be in the table.
    const qint64 span = qMin<qint64>(qMax<qint64>(1, 65536 / length), known - recno + 1);
    if (span < 2) return read(recno, 1, out);
    dropAll();  // what reads ahead with the window starts fresh too
    buffer_.resize(span * length);
    if (!read(recno, span, buffer_.data())) return false;
    first_ = recno;
    count_ = span;
    // Used no longer than kSharedMs by the exact clock.
    deadline_ = now + kSharedMs - coarseLagMs();
    copy(recno, length, out);
    return true;
}

template <class Read>
bool RecordWindow::readExclusive(qint64 recno, int length, qint64 written, char* out, Read read) {
    const bool sequential = recno == lastRead_ + 1 || recno + 1 == lastRead_;
    lastRead_ = recno;
    if (!holds(recno)) {
        if (!sequential) return read(recno, 1, out);  // random access reads no window
        // Fill a window around the record, ahead of it by default.
        const qint64 span = qMax<qint64>(1, 262144 / length);
        qint64 first = recno;
        if (recno + 1 == first_) first = qMax<qint64>(1, recno - span + 1);  // walking backwards
        const qint64 count = qMin(span, written - first + 1);
        if (count < 1 || recno >= first + count) return read(recno, 1, out);
        buffer_.resize(count * length);
        drop();
        if (!read(first, count, buffer_.data())) return false;
        first_ = first;
        count_ = count;
    }
    copy(recno, length, out);
    return true;
}

}  // namespace dbf
