#pragma once
// A file opened through POSIX calls, with positioned reads and writes and
// open-file-description byte-range locks (F_OFD_SETLK). OFD locks belong to
// the open file, not to the process: two work areas, two processes or two
// machines on a shared network folder that open the same table each get their
// own locks, and they honour each other's. (A forked child would share its
// parent's open files and therefore its locks; other processes open the file
// themselves.)
//
// Tests make I/O fail through setIoFaultHook(); as root, permissions cannot.
//
// Every failed open, read, write, sync, truncate or rename is noted for the
// thread with its kind and its file (takeIoFailure()), so that the user can be
// told why a table could not be opened or written: no right to the file or
// its folder, or no room left on its disk. Lock conflicts are not failures of
// this kind and are not noted.

#include <QByteArray>
#include <QString>
#include <functional>

namespace dbf {

enum class IoOp { Open, Read, Write, Sync, Truncate, Rename, Lock };
// Returns true to make the operation on `path` fail. Empty = no faults.
// `systemError`: the error number the failure stands for (0: an input/output
// error of unknown kind).
using IoFaultHook = std::function<bool(IoOp op, const QString& path)>;
void setIoFaultHook(IoFaultHook hook, int systemError = 0);

class ScopedIoFault {
  public:
    explicit ScopedIoFault(IoFaultHook hook, int systemError = 0) {
        setIoFaultHook(std::move(hook), systemError);
    }
    ~ScopedIoFault() { setIoFaultHook({}); }
    ScopedIoFault(const ScopedIoFault&) = delete;
    ScopedIoFault& operator=(const ScopedIoFault&) = delete;
};

// What a failed file call met, as far as a user is to be told: no right to
// the file or its folder (or a file system mounted read-only), no room left
// on the disk (or over the user's quota), or anything else.
enum class IoFailure { None, NoRights, NoSpace, Other };
struct IoFailureNote {
    IoFailure kind = IoFailure::None;
    QString path;  // the file the call was made on
};
// The last failure noted in this thread since the last call, which forgets it.
IoFailureNote takeIoFailure();

class RawFile {
  public:
    enum class Mode { Read, ReadWrite, CreateNew };
    enum class LockKind { Shared, Exclusive };

    RawFile() = default;
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    RawFile(RawFile&& other) noexcept;
    RawFile& operator=(RawFile&& other) noexcept;

    // CreateNew fails when the file exists.
    bool open(const QString& path, Mode mode, QString* error = nullptr);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    bool writable() const { return writable_; }
    const QString& path() const { return path_; }
    // After the open file was renamed to another name.
    void setPath(const QString& path) { path_ = path; }
    // Whether `path` names this open file now (the same device and inode, as
    // the file server has them): false once another file was renamed over
    // it, or it was removed.
    bool isNamedBy(const QString& path) const;

    // The size as the file server has it now (never a cached size, so another
    // machine's appends are seen); -1 on error.
    qint64 size() const;
    // Reads exactly `length` bytes; false on a short read or an error.
    bool readAt(qint64 offset, char* buffer, qint64 length) const;
    // Reads up to `length` bytes; the number read, -1 on error.
    qint64 readSomeAt(qint64 offset, char* buffer, qint64 length) const;
    bool writeAt(qint64 offset, const char* data, qint64 length);
    bool writeAt(qint64 offset, const QByteArray& data) {
        return writeAt(offset, data.constData(), data.size());
    }
    bool truncate(qint64 length);
    bool sync();

    // Non-blocking lock of [offset, offset+length); false when another open
    // file holds a conflicting lock.
    bool tryLock(qint64 offset, qint64 length, LockKind kind);
    // Tries for up to `timeoutMs` milliseconds, polling with short sleeps. For
    // the short internal sections that other openers hold for microseconds.
    bool lockWithin(qint64 offset, qint64 length, LockKind kind, int timeoutMs);
    void unlock(qint64 offset, qint64 length);

    // The last system error as text.
    QString lastErrorText() const { return lastError_; }

    // Renames a file over another, atomically.
    static bool rename(const QString& from, const QString& to, QString* error = nullptr);
    static bool remove(const QString& path);

  private:
    int fd_ = -1;
    bool writable_ = false;
    QString path_;
    mutable QString lastError_;
};

}  // namespace dbf
