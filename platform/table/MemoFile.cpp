/*
 * Reads and writes the memo blocks of a memo file through a RawFile. open takes the block size
 * from the header, and a memo sits at block number × block size, its length in the block's 8-byte
 * header. read and readText fetch a memo through peek, which refills a read window only when
 * offsets move forward in small steps. write lays a new memo over the old memo's blocks or at the
 * next free block, and drops the window when it may overlap the written block. With `cache` the
 * next free block stays in nextFree_ until flushHeader; otherwise the header is rewritten after
 * each append.
 */
#include "platform/table/MemoFile.h"

#include <cstring>

#include "platform/table/ByteOrder.h"
#include "platform/table/FieldCodec.h"

namespace dbf {

namespace {

using bytes::be32;
using bytes::putBe32;

QString where(const QString& path) {
    return QStringLiteral("memo file \"%1\"").arg(path);
}

}  // namespace

bool MemoFile::createEmpty(const QString& path, QString* error) {
    RawFile f;
    if (!f.open(path, RawFile::Mode::CreateNew, error)) return false;
    QByteArray header(kHeaderSize, '\0');
    // The next free block starts right after the header: 512 / 64 = 8, so block 8 at offset 512 is
    // the first memo block.
    putBe32(header.data(), kHeaderSize / kDefaultBlockSize);
    // The block size goes at byte 6, where open reads it back.
    bytes::putBe16(header.data() + 6, kDefaultBlockSize);
    if (!f.writeAt(0, header)) {
        if (error) *error = where(path) + QStringLiteral(": cannot write: ") + f.lastErrorText();
        return false;
    }
    return true;
}

bool MemoFile::open(const QString& path, bool writable, QString* error, bool cache) {
    // Every field of the window is reset, so a reopened object never serves bytes of the file it
    // had before.
    cache_ = cache;
    nextFree_ = 0;
    headerDirty_ = false;
    window_.clear();
    windowStart_ = windowLength_ = 0;
    if (!file_.open(path, writable ? RawFile::Mode::ReadWrite : RawFile::Mode::Read, error)) return false;
    char h[8];
    if (!file_.readAt(0, h, 8) || file_.size() < kHeaderSize) {
        if (error) *error = where(path) + QStringLiteral(": the header is truncated");
        file_.close();
        return false;
    }
    blockSize_ = bytes::be16(h + 6);
    // A block size of 0 would put every block at offset 0 and divide by zero in readNextFree.
    if (blockSize_ == 0) {
        if (error) *error = where(path) + QStringLiteral(": block size 0");
        file_.close();
        return false;
    }
    return true;
}

const char* MemoFile::peek(qint64 offset, qint64 length) const {
    // A request longer than the window (256 KiB when caching, 64 KiB otherwise) is never served
    // from it.
    const qint64 kWindow = cache_ ? 256 * 1024 : 64 * 1024;
    if (length > kWindow || offset < 0) return nullptr;
    if (offset < windowStart_ || offset + length > windowStart_ + windowLength_) {
        // Only a reader walking forward through the file gets a window.
        const bool sequential = offset > lastOffset_ && offset - lastOffset_ < 16384;
        // For example, last offset 1000 and offset 1500 count as forward: the window is refilled
        // from 1500; a jump back or of 16384 bytes or more returns nullptr.
        lastOffset_ = offset;
        if (!sequential) return nullptr;
        if (window_.size() != kWindow) window_.resize(kWindow);
        const qint64 n = file_.readSomeAt(offset, window_.data(), kWindow);
        windowLength_ = qMax<qint64>(n, 0);
        windowStart_ = offset;
        // At the end of the file the short read is kept as the window, but this request is not
        // served from it.
        if (n < length) return nullptr;
    }
    // Updated on a hit as well, so the next call is measured from here.
    lastOffset_ = offset;
    return window_.constData() + (offset - windowStart_);
}

qint64 MemoFile::readSome(qint64 offset, char* out, qint64 length) const {
    if (const char* p = peek(offset, length)) {
        std::memcpy(out, p, size_t(length));
        return length;
    }
    return file_.readSomeAt(offset, out, length);
}

bool MemoFile::readText(quint32 block, QString& out, QString* error) const {
    const qint64 offset = qint64(block) * blockSize_;
    // The fast path decodes straight from the window; a memo longer than the window, or any bad
    // block, falls through to read, which also reports the error.
    if (block != 0 && offset >= kHeaderSize) {
        if (const char* h = peek(offset, 8)) {
            const quint32 length = be32(h + 4);
            if (const char* d = peek(offset + 8, length)) {
                FieldCodec::decodeTextInto(out, d, length);
                return true;
            }
        }
    }
    auto data = read(block, error);
    if (!data) return false;
    FieldCodec::decodeTextInto(out, data->constData(), data->size());
    return true;
}

std::optional<QByteArray> MemoFile::read(quint32 block, QString* error) const {
    // Block 0 means no memo: an empty result, not an error.
    if (block == 0) return QByteArray();
    const qint64 offset = qint64(block) * blockSize_;
    auto outside = [&]() -> std::optional<QByteArray> {
        if (error)
            *error = where(file_.path()) + QStringLiteral(": memo block %1 lies outside the file").arg(block);
        return std::nullopt;
    };
    if (offset < kHeaderSize) return outside();
    // The block header and a short memo in one read.
    char first[512];
    // One read of 512 bytes covers the block header and any memo of up to 504 bytes.
    const qint64 got = readSome(offset, first, sizeof first);
    if (got < 0) {
        if (error) *error = where(file_.path()) + QStringLiteral(": cannot read block %1").arg(block);
        return std::nullopt;
    }
    // Fewer than 8 bytes means the block header itself is not all in the file.
    if (got < 8) return outside();
    const quint32 length = be32(first + 4);
    auto pastEnd = [&]() -> std::optional<QByteArray> {
        if (error)
            *error = where(file_.path()) +
                     QStringLiteral(": the memo of block %1 (%2 bytes) runs past the end of the file")
                         .arg(block)
                         .arg(length);
        return std::nullopt;
    };
    // For example, length 100 with 512 bytes got: 100 <= 504, so the memo is copied from `first`.
    if (qint64(length) <= got - 8) return QByteArray(first + 8, qsizetype(length));
    // A longer memo: check it against the file before making room for it.
    if (offset + 8 + qint64(length) > file_.size()) return pastEnd();
    QByteArray data(qsizetype(length), Qt::Uninitialized);
    if (readSome(offset + 8, data.data(), length) != qint64(length)) return pastEnd();
    return data;
}

std::optional<quint32> MemoFile::readNextFree(QString* error) const {
    // nextFree_ is 0 after open and after a failed write, so the header is read again then.
    if (cache_ && nextFree_ != 0) return nextFree_;  // exclusive use: kept here
    char h[4];
    if (!file_.readAt(0, h, 4)) {
        if (error) *error = where(file_.path()) + QStringLiteral(": cannot read the header");
        return std::nullopt;
    }
    quint32 next = be32(h);
    // Never hand out blocks inside the header or before the end of the file.
    const quint32 first = quint32((kHeaderSize + blockSize_ - 1) / blockSize_);
    const qint64 size = file_.size();
    // For example, size 1000 with 64-byte blocks gives 16 (offset 1024); taking the largest of the
    // three keeps new blocks past whatever the file holds.
    const quint32 atEnd = quint32((size + blockSize_ - 1) / blockSize_);
    if (next < first) next = first;
    if (next < atEnd) next = atEnd;
    return next;
}

std::optional<quint32> MemoFile::write(const QByteArray& data, quint32 reuseBlock, bool inPlace,
                                       QString* error) {
    // Nothing is stored and the old memo's blocks are left as they are.
    if (data.isEmpty()) return quint32(0);
    if (!file_.writable()) {
        if (error) *error = where(file_.path()) + QStringLiteral(": opened read-only");
        return std::nullopt;
    }
    const qint64 needBytes = 8 + qint64(data.size());
    // For example, 100 bytes with 64-byte blocks: 108 bytes need 2 blocks.
    const qint64 needBlocks = (needBytes + blockSize_ - 1) / blockSize_;
    if (qint64(data.size()) > 0x7FFFFFF0) {
        if (error) *error = where(file_.path()) + QStringLiteral(": the memo is too long");
        return std::nullopt;
    }
    quint32 block = 0;
    bool append = true;
    if (inPlace && reuseBlock != 0) {
        // The old memo's length tells how many blocks it owns.
        const qint64 offset = qint64(reuseBlock) * blockSize_;
        char h[8];
        // An old block inside the header or past the end of the file falls back to appending.
        if (offset >= kHeaderSize && offset + 8 <= file_.size() && file_.readAt(offset, h, 8)) {
            // For example, an old length of 100 owns 2 blocks; a new 120 bytes (128 with the
            // header) fits, a new 130 (138) needs 3 and is appended.
            const qint64 oldBlocks = (8 + qint64(be32(h + 4)) + blockSize_ - 1) / blockSize_;
            if (needBlocks <= oldBlocks) {
                block = reuseBlock;
                append = false;
            }
        }
    }
    if (append) {
        const auto next = readNextFree(error);
        if (!next) return std::nullopt;
        // Block numbers are 32-bit: the memo's last block must still have one.
        if (qint64(*next) + needBlocks > 0xFFFFFFFFLL) {
            if (error) *error = where(file_.path()) + QStringLiteral(": the memo file is full");
            return std::nullopt;
        }
        block = *next;
    }
    QByteArray& out = block_;
    out.resize(qsizetype(needBlocks * blockSize_));
    // block_ is reused between writes; zeroing it pads the last block with zeros.
    std::memset(out.data(), 0, size_t(out.size()));
    // Type 1 marks a text memo.
    putBe32(out.data(), 1);
    putBe32(out.data() + 4, quint32(data.size()));
    std::memcpy(out.data() + 8, data.constData(), data.size());
    if (windowStart_ + windowLength_ > qint64(block) * blockSize_)  // what it held may change now
        windowStart_ = windowLength_ = 0;
    const bool written = file_.writeAt(qint64(block) * blockSize_, out);
    if (out.size() > 65536) out = QByteArray();  // a long memo's buffer is not kept
    if (!written) {
        // The kept next-free block is forgotten, so the next append recomputes it from the header
        // and the file's size.
        nextFree_ = 0;
        if (error) *error = where(file_.path()) + QStringLiteral(": cannot write: ") + file_.lastErrorText();
        return std::nullopt;
    }
    if (append && cache_) {
        // Exclusive use: the header follows at close or commit. The file's end
        // protects these blocks meanwhile (new blocks never start before it).
        nextFree_ = quint32(block + needBlocks);
        headerDirty_ = true;
    } else if (append) {
        // Shared use: the header is updated right after each append, so other openers start their
        // next memo after this one.
        char h[4];
        putBe32(h, quint32(block + needBlocks));
        if (!file_.writeAt(0, h, 4)) {
            if (error) *error = where(file_.path()) + QStringLiteral(": cannot write the header");
            return std::nullopt;
        }
    }
    return block;
}

bool MemoFile::flushHeader() {
    if (!headerDirty_) return true;
    char h[4];
    putBe32(h, nextFree_);
    if (!file_.writeAt(0, h, 4)) return false;
    // After a failed write the header stays dirty, so a later call tries again.
    headerDirty_ = false;
    return true;
}

}  // namespace dbf
