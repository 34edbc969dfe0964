/*
 * Wraps a POSIX file descriptor for positioned reads and writes, size and identity queries,
 * truncation, data sync, renames and OFD byte-range locks. A failing system call records its kind
 * and path in a thread-local note that takeIoFailure hands out once, and its text in lastError_. A
 * hook set with setIoFaultHook can make an operation fail before any system call; that failure
 * then reports the given error number or a generic injected text. Moving a RawFile hands the
 * descriptor over, and the moved-from object's descriptor becomes -1, so its close does nothing.
 */
#include "platform/table/RawFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace dbf {

namespace {

// A function-local static is constructed on first use.
IoFaultHook& faultHook() {
    static IoFaultHook hook;
    return hook;
}
// Lets injected skip the hook entirely while none is set.
bool faultHookSet = false;
int faultError = 0;

// Thread-local: each thread sees only its own last failure.
thread_local IoFailureNote lastFailure;

// For example, EROFS counts as NoRights, EDQUOT as NoSpace, EIO as Other.
IoFailure kindOf(int e) {
    switch (e) {
        case EACCES:
        case EPERM:
        case EROFS:
            return IoFailure::NoRights;
        case ENOSPC:
        case EDQUOT:
            return IoFailure::NoSpace;
        default:
            return IoFailure::Other;
    }
}

// Notes a failed call on `path` with its error number; gives its text.
QString noteFailure(int e, const QString& path) {
    lastFailure = {kindOf(e), path};
    return QString::fromLocal8Bit(std::strerror(e));
}

bool injected(IoOp op, const QString& path) {
    if (!faultHookSet || !faultHook() || !faultHook()(op, path)) return false;
    // Lock failures are never noted as I/O failures, injected or real (tryLock uses errnoText, not
    // noteFailure).
    if (op != IoOp::Lock) noteFailure(faultError ? faultError : EIO, path);
    return true;
}

// The text of an injected failure: the error it stands for, when one was given.
QString injectedText(const char* what) {
    return faultError ? QString::fromLocal8Bit(std::strerror(faultError))
                      : QStringLiteral("injected %1 fault").arg(QLatin1String(what));
}

QString errnoText(int e) {
    return QString::fromLocal8Bit(std::strerror(e));
}

}  // namespace

void setIoFaultHook(IoFaultHook hook, int systemError) {
    faultHook() = std::move(hook);
    // Setting an empty hook turns injection off.
    faultHookSet = bool(faultHook());
    faultError = systemError;
}

IoFailureNote takeIoFailure() {
    // The note is reset as it is taken, so each failure is reported once.
    return std::exchange(lastFailure, IoFailureNote());
}

RawFile::~RawFile() {
    close();
}

RawFile::RawFile(RawFile&& other) noexcept
    : fd_(other.fd_), writable_(other.writable_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

RawFile& RawFile::operator=(RawFile&& other) noexcept {
    if (this != &other) {
        // The old descriptor is closed first, which releases its locks.
        close();
        fd_ = other.fd_;
        writable_ = other.writable_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

bool RawFile::open(const QString& path, Mode mode, QString* error) {
    close();
    // Set before any failure, so error texts and the path() of a failed open name the path tried.
    path_ = path;
    if (injected(IoOp::Open, path)) {
        if (error)
            *error = QStringLiteral("cannot open \"%1\": ") +
                     (faultError ? errnoText(faultError) : QStringLiteral("injected fault"));
        return false;
    }
    // O_CLOEXEC keeps the descriptor out of child processes.
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::Read:
            flags |= O_RDONLY;
            break;
        case Mode::ReadWrite:
            flags |= O_RDWR;
            break;
        case Mode::CreateNew:
            // With O_EXCL the open fails when the file already exists.
            flags |= O_RDWR | O_CREAT | O_EXCL;
            break;
    }
    const QByteArray native = path.toLocal8Bit();
    int fd;
    do {
        fd = ::open(native.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int e = errno;
        if (error) *error = QStringLiteral("cannot open \"%1\": %2").arg(path, noteFailure(e, path));
        return false;
    }
    struct stat st {};
    // A directory or device is refused and noted as EISDIR; a failing fstat lets the open stand.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        noteFailure(EISDIR, path);
        if (error) *error = QStringLiteral("\"%1\" is not a file").arg(path);
        return false;
    }
    fd_ = fd;
    writable_ = mode != Mode::Read;
    return true;
}

void RawFile::close() {
    if (fd_ >= 0) ::close(fd_);  // releases every OFD lock of this open file
    fd_ = -1;
}

qint64 RawFile::size() const {
    if (fd_ < 0) return -1;
    // Asked of the file server itself: a network client may answer fstat()
    // from attributes it cached before another machine made the file longer.
    struct statx st {};
    // AT_STATX_FORCE_SYNC makes a network file system ask the server; fstat is the fallback where
    // statx fails.
    if (::statx(fd_, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &st) == 0 &&
        (st.stx_mask & STATX_SIZE))
        return qint64(st.stx_size);
    struct stat plain {};
    if (::fstat(fd_, &plain) != 0) return -1;
    return plain.st_size;
}

bool RawFile::isNamedBy(const QString& path) const {
    if (fd_ < 0) return false;
    const QByteArray native = path.toLocal8Bit();
    // Asked of the file server itself, as the size is: a network client may
    // answer the name from what it cached before another machine renamed a
    // file over it.
    struct statx mine {};
    struct statx named {};
    // Same device and inode means the path still names this open file; a path that no longer
    // exists gives false.
    if (::statx(fd_, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_INO, &mine) == 0) {
        if (::statx(AT_FDCWD, native.constData(), AT_STATX_FORCE_SYNC, STATX_INO, &named) != 0) return false;
        return mine.stx_dev_major == named.stx_dev_major && mine.stx_dev_minor == named.stx_dev_minor &&
               mine.stx_ino == named.stx_ino;
    }
    // A system without statx: as the client has them.
    struct stat plainMine {};
    struct stat plainNamed {};
    if (::fstat(fd_, &plainMine) != 0 || ::stat(native.constData(), &plainNamed) != 0) return false;
    return plainMine.st_dev == plainNamed.st_dev && plainMine.st_ino == plainNamed.st_ino;
}

qint64 RawFile::readSomeAt(qint64 offset, char* buffer, qint64 length) const {
    if (fd_ < 0 || offset < 0 || length < 0) return -1;
    if (injected(IoOp::Read, path_)) {
        lastError_ = injectedText("read");
        return -1;
    }
    qint64 done = 0;
    while (done < length) {
        // pread may return fewer bytes than asked; the loop continues until `length` bytes are
        // read or the end of the file is reached.
        const ssize_t n = ::pread(fd_, buffer + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            lastError_ = noteFailure(errno, path_);
            return -1;
        }
        // End of file: the count so far is returned, which may be short.
        if (n == 0) break;
        done += n;
    }
    return done;
}

bool RawFile::readAt(qint64 offset, char* buffer, qint64 length) const {
    const qint64 n = readSomeAt(offset, buffer, length);
    // A short read sets a text of its own; on -1 the text from readSomeAt stays.
    if (n != length && n >= 0) lastError_ = QStringLiteral("unexpected end of file");
    return n == length;
}

bool RawFile::writeAt(qint64 offset, const char* data, qint64 length) {
    // A length of 0 writes nothing and succeeds.
    if (fd_ < 0 || offset < 0) return false;
    if (injected(IoOp::Write, path_)) {
        lastError_ = injectedText("write");
        return false;
    }
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(fd_, data + done, size_t(length - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            lastError_ = noteFailure(errno, path_);
            return false;
        }
        done += n;
    }
    return true;
}

bool RawFile::truncate(qint64 length) {
    if (fd_ < 0) return false;
    if (injected(IoOp::Truncate, path_)) {
        lastError_ = injectedText("truncate");
        return false;
    }
    if (::ftruncate(fd_, off_t(length)) != 0) {
        lastError_ = noteFailure(errno, path_);
        return false;
    }
    return true;
}

bool RawFile::sync() {
    if (fd_ < 0) return false;
    if (injected(IoOp::Sync, path_)) {
        lastError_ = injectedText("sync");
        return false;
    }
    // fdatasync flushes the data and the metadata needed to read it back, such as the size.
    if (::fdatasync(fd_) != 0) {
        lastError_ = noteFailure(errno, path_);
        return false;
    }
    return true;
}

bool RawFile::tryLock(qint64 offset, qint64 length, LockKind kind) {
    if (fd_ < 0) return false;
    if (injected(IoOp::Lock, path_)) {
        lastError_ = QStringLiteral("injected lock fault");
        return false;
    }
    struct flock fl {};
    // F_WRLCK is the exclusive lock, F_RDLCK the shared one.
    fl.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    // OFD locks require l_pid to be 0.
    fl.l_pid = 0;
    int rc;
    do {
        // F_OFD_SETLK never waits; locks belong to the open file description, so two RawFiles of
        // one process on the same file conflict with each other.
        rc = ::fcntl(fd_, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        lastError_ = errnoText(errno);
        return false;
    }
    return true;
}

bool RawFile::lockWithin(qint64 offset, qint64 length, LockKind kind, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The pause doubles from 20 µs up to 2560 µs (1280 < 2000 doubles once more) and then stays
    // there.
    auto pause = std::chrono::microseconds(20);
    for (;;) {
        if (tryLock(offset, length, kind)) return true;
        // An injected fault ends the wait at once instead of retrying until the deadline.
        if (injected(IoOp::Lock, path_)) return false;
        // A timeout of 0 or less tries the lock once.
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::microseconds(2000)) pause *= 2;
    }
}

void RawFile::unlock(qint64 offset, qint64 length) {
    if (fd_ < 0) return;
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = off_t(length);
    int rc;
    do {
        rc = ::fcntl(fd_, F_OFD_SETLK, &fl);
    } while (rc != 0 && errno == EINTR);
}

bool RawFile::rename(const QString& from, const QString& to, QString* error) {
    // The hook is asked with the destination path, which the error text names.
    if (injected(IoOp::Rename, to)) {
        if (error)
            *error = QStringLiteral("cannot replace \"%1\": ") +
                     (faultError ? errnoText(faultError) : QStringLiteral("injected fault"));
        return false;
    }
    // On one file system rename replaces `to` in a single step: openers see the old file or the
    // new one.
    if (::rename(from.toLocal8Bit().constData(), to.toLocal8Bit().constData()) != 0) {
        const int e = errno;
        if (error) *error = QStringLiteral("cannot replace \"%1\": %2").arg(to, noteFailure(e, to));
        return false;
    }
    return true;
}

bool RawFile::remove(const QString& path) {
    return ::unlink(path.toLocal8Bit().constData()) == 0;
}

}  // namespace dbf
