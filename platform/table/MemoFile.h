#pragma once
// The .fpt memo file of a table: a 512-byte header (next free block and block
// size, big-endian) and memo blocks, each starting with an 8-byte block header
// (type 1 = text, length, big-endian) followed by the bytes of the memo.
//
// Writes append new blocks at the end unless the caller allows rewriting in
// place (an exclusive opener): a reader in another process then never sees a
// memo change under it, since the record pointing at new blocks is written
// after them.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/table/RawFile.h"

namespace dbf {

class MemoFile {
  public:
    static constexpr int kHeaderSize = 512;
    static constexpr quint16 kDefaultBlockSize = 64;

    // Writes an empty memo file (header only) at `path`, replacing nothing:
    // the file must not exist.
    static bool createEmpty(const QString& path, QString* error);

    // `cache` keeps a read-ahead window of the file (only for exclusive use,
    // when nobody else can change it). Without it a smaller window serves a
    // forward walk until dropWindow() (the table drops it at every lock
    // boundary, write and header read, and after a short time).
    bool open(const QString& path, bool writable, QString* error, bool cache = false);
    void dropWindow() {
        if (cache_) return;
        windowStart_ = windowLength_ = 0;
    }
    void close() {
        flushHeader();
        file_.close();
    }
    // Writes the next-free block to the header when exclusive use kept it back.
    bool flushHeader();
    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return file_.path(); }
    RawFile& file() { return file_; }
    quint16 blockSize() const { return blockSize_; }

    // The memo at `block`. A block number inside the header or beyond the end
    // of the file, or a length running past it, is an error naming the file.
    std::optional<QByteArray> read(quint32 block, QString* error) const;
    // The same memo decoded from code page 1251 into `out` (its buffer
    // reused when nobody else holds it).
    bool readText(quint32 block, QString& out, QString* error) const;

    // Stores `data` as a text memo and returns its first block. When
    // `reuseBlock` is not 0 and `inPlace` is true, the old memo's blocks are
    // reused when the new text fits in them. Empty data returns 0 (no memo).
    std::optional<quint32> write(const QByteArray& data, quint32 reuseBlock, bool inPlace, QString* error);

  private:
    std::optional<quint32> readNextFree(QString* error) const;
    // Reads [offset, offset+length) through the window when caching; the
    // number of bytes read (less at the end of the file), -1 on error.
    qint64 readSome(qint64 offset, char* out, qint64 length) const;
    // The bytes at [offset, offset+length) inside the window, or nullptr.
    const char* peek(qint64 offset, qint64 length) const;
    RawFile file_;
    quint16 blockSize_ = kDefaultBlockSize;
    bool cache_ = false;
    // The window's buffer stays allocated; [windowStart_, +windowLength_) of
    // the file is in it.
    mutable QByteArray window_;
    mutable qint64 windowStart_ = 0;
    mutable qint64 windowLength_ = 0;
    QByteArray block_;  // the blocks of the memo being written
    mutable qint64 lastOffset_ = -1;
    quint32 nextFree_ = 0;  // exclusive use: next free block, ahead of the header
    bool headerDirty_ = false;
};

}  // namespace dbf
