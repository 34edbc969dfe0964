#include "platform/table/TableFile.h"

#include <cstring>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/ByteOrder.h"
#include "platform/table/FieldCodec.h"
#include "platform/table/LockLayout.h"
#include "platform/table/TemporaryName.h"
#include "platform/text/Cp1251.h"

namespace dbf {

namespace {

QString tableWhere(const QString& path) {
    return QStringLiteral("table file \"%1\"").arg(path);
}

// Whether the header's record count in `head` is above what a file of
// `size` bytes can hold.
bool countBeyond(const QByteArray& head, qint64 size) {
    if (head.size() < 12) return false;
    const qint64 recordLength = bytes::le16(head.constData() + 10);
    return recordLength > 0 && qint64(bytes::le16(head.constData() + 8)) +
                                       qint64(bytes::le32(head.constData() + 4)) * recordLength >
                                   size;
}

}  // namespace

QString memoPathFor(const QString& tablePath) {
    const QString folder = fs::folderOf(tablePath);
    const QString name = fs::baseName(tablePath) + QStringLiteral(".fpt");
    return fs::resolve(folder.isEmpty() ? name : fs::join(folder, name));
}

bool TableFile::open(const QString& path, bool exclusive, bool readOnly, QString* error, bool* busy) {
    close();
    if (busy) *busy = false;
    exclusive_ = exclusive;
    readOnly_ = readOnly;
    // An exclusive lock needs a file open for writing, even for a read-only use.
    const auto mode = readOnly && !exclusive ? RawFile::Mode::Read : RawFile::Mode::ReadWrite;
    QString why;
    switch (openLocked(file_, path, mode,
                       exclusive ? RawFile::LockKind::Exclusive : RawFile::LockKind::Shared, &why)) {
        case OpenLock::Held:
            break;
        case OpenLock::Failed:
            if (error) *error = why;
            return false;
        case OpenLock::Busy:
            if (error)
                *error = exclusive
                             ? tableWhere(path) + QStringLiteral(" is in use by another user")
                             : tableWhere(path) + QStringLiteral(" is in exclusive use by another user");
            if (busy) *busy = true;
            return false;
    }
    QByteArray head;
    qint64 size = -1;
    if (!readHead(&head, &size)) {
        if (error) *error = tableWhere(path) + QStringLiteral(": cannot read the header");
        file_.close();
        return false;
    }
    auto parsed = TableHeader::parse(head, size, path, error);
    if (!parsed && !exclusive && countBeyond(head, size)) {
        // A count read while another opener wrote it may be torn: it is read
        // again while no append is half-way before the table is refused.
        const bool locked = file_.lockWithin(LockLayout::kAppendLock, 1, RawFile::LockKind::Shared,
                                             LockLayout::kSectionWaitMs);
        const bool read = readHead(&head, &size);
        if (locked) file_.unlock(LockLayout::kAppendLock, 1);
        if (read) parsed = TableHeader::parse(head, size, path, error);
    }
    if (!parsed) {
        file_.close();
        return false;
    }
    header_ = *parsed;
    soundCount_ = 0;
    damage_.reset();
    judgeCount(header_.recordCount, heldBy(size));
    if (header_.hasMemo()) {
        const QString memoPath = memoPathFor(path);
        if (!fs::isFile(memoPath)) {
            if (error)
                *error = tableWhere(path) + QStringLiteral(": its memo file \"%1\" is missing").arg(memoPath);
            file_.close();
            return false;
        }
        if (!memo_.open(memoPath, !readOnly, error, exclusive)) {
            file_.close();
            return false;
        }
    }
    return true;
}

TableFile::OpenLock TableFile::openLocked(RawFile& file, const QString& path, RawFile::Mode mode,
                                          RawFile::LockKind kind, QString* error) {
    // A table is replaced by renaming a new file over its path (a pack, a
    // table made anew, an upgrade) while the replacer holds the old file's
    // exclusive open lock, which goes when it closes the old file. An opener
    // that opened the path before the rename and takes its lock after it
    // would hold the old, unlinked file: what it appends there nobody else
    // ever reads. So the path must still name the file once its lock is
    // held; from then on no replacer can take the exclusive lock it needs.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (!file.open(path, mode, error)) return OpenLock::Failed;
        if (!file.tryLock(LockLayout::kOpenLock, 1, kind)) {
            file.close();
            return OpenLock::Busy;
        }
        if (file.isNamedBy(path)) return OpenLock::Held;
        file.close();  // replaced meanwhile: the file that has the name now
    }
    return OpenLock::Busy;
}

bool TableFile::readHead(QByteArray* head, qint64* size) {
    // The header first, the size after it: another opener appends the record
    // before it counts it, so a size taken after the count covers every
    // record the count includes.
    // One read for the usual header and the first record's delete mark; a
    // longer one (up to 64 KB) is read on.
    head->resize(4096);
    qint64 got = file_.readSomeAt(0, head->data(), head->size());
    if (got == head->size() && bytes::le16(head->constData() + 8) >= got) {
        head->resize(65536);
        const qint64 more = file_.readSomeAt(got, head->data() + got, head->size() - got);
        got = more < 0 ? more : got + more;
    }
    if (got < 0) return false;
    head->resize(got);
    *size = file_.size();
    return true;
}

void TableFile::close() {
    unwrittenTail_ = 0;
    window_.clear();
    locks_.clear();
    sectionDepth_ = 0;
    if (memo_.isOpen()) memo_.flushHeader();
    memo_.close();
    file_.close();
    count_ = 0;
    soundCount_ = 0;
    damage_.reset();
}

bool TableFile::readCount(qint64* counted, qint64* held, QString* error) {
    char c[4];
    if (!file_.readAt(4, c, 4)) {
        if (error) *error = tableWhere(path()) + QStringLiteral(": cannot read the record count");
        return false;
    }
    const qint64 size = file_.size();
    if (size < 0) {
        if (error) *error = tableWhere(path()) + QStringLiteral(": cannot read its size");
        return false;
    }
    *counted = bytes::le32(c);
    *held = heldBy(size);
    return true;
}

qint64 TableFile::judgeCount(qint64 counted, qint64 held) {
    if (looksDamaged(counted, held) && !exclusive_ && sectionDepth_ == 0) {
        const bool locked = file_.lockWithin(LockLayout::kAppendLock, 1, RawFile::LockKind::Shared,
                                             LockLayout::kSectionWaitMs);
        qint64 again = 0, heldAgain = 0;
        const bool read = readCount(&again, &heldAgain, nullptr);
        if (locked) file_.unlock(LockLayout::kAppendLock, 1);
        if (read) {
            counted = again;
            held = heldAgain;
        }
    }
    if (looksDamaged(counted, held))
        damage_ = CountDamage{counted, held};
    else
        damage_.reset();
    // A count the file cannot hold (damage after opening) is not believed.
    count_ = qBound<qint64>(0, counted, held);
    if (!damage_) soundCount_ = count_;
    return counted;
}

bool TableFile::checkWritable(QString* error) {
    if (readOnly_) {
        if (error) *error = tableWhere(path()) + QStringLiteral(" is open read-only");
        return false;
    }
    // Shared, another user may have put the count right since it was read.
    if (damage_ && !exclusive_) freshCount(nullptr);
    if (damage_) {
        if (error)
            *error = tableWhere(path()) +
                     QStringLiteral(
                         ": the header counts %1 records, but the file holds %2; the table is "
                         "damaged and nothing is written to it")
                         .arg(damage_->counted)
                         .arg(damage_->held);
        return false;
    }
    return true;
}

std::optional<qint64> TableFile::freshCount(QString* error) {
    if (exclusive_) return count_;
    dropWindow();
    char c[4];
    if (!file_.readAt(4, c, 4)) {
        if (error) *error = tableWhere(path()) + QStringLiteral(": cannot read the record count");
        return std::nullopt;
    }
    const qint64 n = bytes::le32(c);
    // The usual case: the count as it was, and sound.
    if (n == count_ && !damage_) return count_;
    // Judged afresh from the header and the file as they are now.
    const qint64 size = file_.size();
    if (size < 0) {
        if (error) *error = tableWhere(path()) + QStringLiteral(": cannot read its size");
        return std::nullopt;
    }
    if (judgeCount(n, heldBy(size)) > count_ && error)
        *error = tableWhere(path()) + QStringLiteral(": the header counts more records than the file holds");
    return count_;
}

void TableFile::dropWindow() {
    if (exclusive_) return;
    window_.drop();
    if (memo_.isOpen()) memo_.dropWindow();
}

bool TableFile::readRecord(qint64 recno, char* out, QString* error) {
    const int len = header_.recordLength;
    const auto read = [&](qint64 first, qint64 n, char* into) { return readRecords(first, n, into, error); };
    if (!exclusive_) return window_.readShared(recno, len, count_, out, read, [this] { dropWindow(); });
    if (recno == unwrittenTail_) {  // appended, not written yet: blank
        std::memset(out, ' ', len);
        return true;
    }
    return window_.readExclusive(recno, len, unwrittenTail_ ? unwrittenTail_ - 1 : count_, out, read);
}

bool TableFile::readRecords(qint64 first, qint64 n, char* out, QString* error) {
    if (!file_.readAt(recordOffset(first), out, n * header_.recordLength)) {
        if (error)
            *error = tableWhere(path()) +
                     QStringLiteral(": cannot read record %1: %2").arg(first).arg(file_.lastErrorText());
        return false;
    }
    return true;
}

bool TableFile::writeRecord(qint64 recno, const char* data, QString* error) {
    if (!checkWritable(error)) return false;
    dropWindow();
    window_.written(recno, data, header_.recordLength);
    if (recno == unwrittenTail_) {
        if (!writeTail(recno, data, error)) {
            count_ = recno - 1;  // the append did not happen
            unwrittenTail_ = 0;
            return false;
        }
        unwrittenTail_ = 0;
        return true;
    }
    if (!file_.writeAt(recordOffset(recno), data, header_.recordLength)) {
        window_.drop();
        if (error)
            *error = tableWhere(path()) +
                     QStringLiteral(": cannot write record %1: %2").arg(recno).arg(file_.lastErrorText());
        return false;
    }
    return true;
}

std::optional<qint64> TableFile::appendRecord(const char* data, QString* error) {
    const auto count = freshCount(error);
    if (!count) return std::nullopt;
    if (!checkWritable(error)) return std::nullopt;
    if (*count + 1 > LockLayout::kMaxRecords) {
        if (error) *error = tableWhere(path()) + QStringLiteral(" is full");
        return std::nullopt;
    }
    const qint64 recno = *count + 1;
    if (exclusive_) {
        // Nobody else can see the table: the record reaches the file (and the
        // header's count) when its values are written.
        if (unwrittenTail_ != 0) {
            if (error)
                *error = tableWhere(path()) + QStringLiteral(": the previous record is not written yet");
            return std::nullopt;
        }
        count_ = recno;
        unwrittenTail_ = recno;
        return recno;
    }
    if (!lockRecord(recno)) {
        if (error)
            *error = tableWhere(path()) + QStringLiteral(": record %1 is locked by another user").arg(recno);
        return std::nullopt;
    }
    if (!writeTail(recno, data, error)) {
        unlockRecord(recno);
        return std::nullopt;
    }
    return recno;
}

bool TableFile::writeTail(qint64 recno, const char* data, QString* error) {
    dropWindow();
    QByteArray rec(data, header_.recordLength);
    rec.append(kEofMarker);
    if (!file_.writeAt(recordOffset(recno), rec)) {
        if (error) *error = tableWhere(path()) + QStringLiteral(": cannot append: ") + file_.lastErrorText();
        return false;
    }
    char h[7];
    TableHeader::putDate(h, TableHeader::today());
    bytes::putLe32(h + 3, quint32(recno));
    if (!file_.writeAt(1, h, 7)) {
        if (error)
            *error =
                tableWhere(path()) + QStringLiteral(": cannot update the header: ") + file_.lastErrorText();
        return false;
    }
    count_ = recno;
    soundCount_ = recno;
    header_.recordCount = quint32(recno);
    return true;
}

bool TableFile::beginSection(bool exclusiveSection, QString* error) {
    if (exclusive_) return true;
    if (sectionDepth_ > 0) {
        if (exclusiveSection && !sectionExclusive_) {
            if (error) *error = tableWhere(path()) + QStringLiteral(": internal lock order error");
            return false;
        }
        ++sectionDepth_;
        return true;
    }
    if (readOnly_ && exclusiveSection) {
        if (error) *error = tableWhere(path()) + QStringLiteral(" is open read-only");
        return false;
    }
    // A shared section works on a read-only file too: readers of an index wait
    // for a writer to finish its pages.
    dropWindow();
    if (!file_.lockWithin(LockLayout::kAppendLock, 1,
                          exclusiveSection ? RawFile::LockKind::Exclusive : RawFile::LockKind::Shared,
                          LockLayout::kSectionWaitMs)) {
        if (error) *error = tableWhere(path()) + QStringLiteral(" is locked by another user");
        return false;
    }
    sectionDepth_ = 1;
    sectionExclusive_ = exclusiveSection;
    return true;
}

void TableFile::endSection() {
    if (exclusive_ || sectionDepth_ == 0) return;
    if (--sectionDepth_ == 0) {
        file_.unlock(LockLayout::kAppendLock, 1);
        dropWindow();
    }
}

bool TableFile::lockRecord(qint64 recno) {
    if (exclusive_ || readOnly_) return true;
    if (locks_.contains(recno)) return true;
    if (recno < 1 || recno > LockLayout::kMaxRecords) return false;
    dropWindow();
    if (!file_.tryLock(LockLayout::recordLock(recno), 1, RawFile::LockKind::Exclusive)) return false;
    locks_.insert(recno);
    return true;
}

void TableFile::unlockRecord(qint64 recno) {
    if (!locks_.remove(recno)) return;
    file_.unlock(LockLayout::recordLock(recno), 1);
    dropWindow();
}

QList<qint64> TableFile::lockedRecords() const {
    QList<qint64> out(locks_.begin(), locks_.end());
    std::sort(out.begin(), out.end());
    return out;
}

void TableFile::unlockAll() {
    for (qint64 r : std::as_const(locks_)) file_.unlock(LockLayout::recordLock(r), 1);
    locks_.clear();
    dropWindow();
}

bool TableFile::readMemo(const FieldDef& field, const char* bytes, QString& out, QString* error) {
    const auto block = FieldCodec::memoBlock(field, bytes);
    if (!block) {
        if (error)
            *error = tableWhere(path()) +
                     QStringLiteral(": field %1 holds \"%2\", which is not a memo block number")
                         .arg(field.name, QString::fromLatin1(bytes, field.length).trimmed());
        return false;
    }
    if (*block == 0 || !memo_.isOpen()) {
        out = QString();
        return true;
    }
    return memo_.readText(*block, out, error);
}

bool TableFile::sync() {
    bool ok = memo_.isOpen() ? memo_.flushHeader() : true;
    ok = file_.sync() && ok;
    if (memo_.isOpen()) ok = memo_.file().sync() && ok;
    return ok;
}

bool TableFile::replaceRecords(const QByteArray& records, qint64 count, QString* error) {
    if (!exclusive_ || readOnly_) {
        if (error) *error = tableWhere(path()) + QStringLiteral(": packing needs exclusive use");
        return false;
    }
    if (!checkWritable(error)) return false;
    TableHeader h = header_;
    h.recordCount = quint32(count);
    h.lastUpdate = QDate::currentDate();
    QByteArray out = h.serialize();
    // Keep the header bytes we do not interpret (reserved bytes, a longer header).
    QByteArray old(h.headerLength, '\0');
    if (file_.readAt(0, old.data(), old.size())) {
        old.replace(0, 12, out.left(12));
        out = old;
    }
    out.append(records);
    out.append(kEofMarker);
    const QString temp = temporaryNameFor(path());
    RawFile::remove(temp);
    RawFile fresh;
    QString why;
    if (!fresh.open(temp, RawFile::Mode::CreateNew, &why)) {
        if (error) *error = why;
        return false;
    }
    auto abandon = [&](const QString& m) {
        if (error) *error = tableWhere(path()) + QStringLiteral(": ") + m;
        fresh.close();
        RawFile::remove(temp);
        return false;
    };
    if (!fresh.writeAt(0, out) || !fresh.sync())
        return abandon(QStringLiteral("cannot write the packed table"));
    // Lock the new file before it takes the table's name, so no other opener
    // can slip in between.
    if (!fresh.tryLock(LockLayout::kOpenLock, 1, RawFile::LockKind::Exclusive))
        return abandon(QStringLiteral("cannot lock the packed table"));
    const QString target = path();
    if (!RawFile::rename(temp, target, &why)) return abandon(why);
    window_.clear();
    file_ = std::move(fresh);  // closes the old file, and with it the old locks
    file_.setPath(target);
    header_ = h;
    count_ = soundCount_ = count;
    return true;
}

}  // namespace dbf
