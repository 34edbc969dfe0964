/*
 * Wraps POSIX calls for the program's file operations. Each takes a Windows-style path, maps it to
 * a real path with resolve(), and reports failure as false, -1, an empty list or std::nullopt,
 * plus an optional message. Whole-file writes and copies go through replaceFile, which fills a
 * uniquely named temporary file beside the target, syncs it and renames it over the target, so the
 * target holds either the old or the new contents. A process-wide fault hook set with setFaultHook
 * is asked before each operation and can make it fail.
 */
#include "platform/fs/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/fs/Path.h"

namespace fs {

namespace {

// The hook lives in a shared_ptr: injected() copies it under the mutex and runs it unlocked, so a
// hook replaced meanwhile stays alive until that call ends. hookSet lets the no-hook case skip the
// mutex.
std::mutex hookMutex;
std::shared_ptr<const FaultHook> hookHolder;
std::atomic<bool> hookSet{false};

// Asks the fault hook whether the operation on `path` is to fail.
bool injected(Op op, const QString& path, QString* error) {
    if (!hookSet.load(std::memory_order_acquire)) return false;
    std::shared_ptr<const FaultHook> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        hook = hookHolder;
    }
    if (!hook || !*hook || !(*hook)(op, path)) return false;
    if (error) *error = QStringLiteral("\"%1\": operation failed (injected fault)").arg(path);
    return true;
}

bool fail(QString* error, const QString& message) {
    if (error) *error = message;
    return false;
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// code defaults to errno at the moment of the call; paths that make other system calls first pass
// the saved value, as replaceFile does.
bool failErrno(QString* error, const QString& what, const QString& path, int code = errno) {
    return fail(error, QStringLiteral("%1 \"%2\": %3").arg(what, path, systemError(code)));
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Whether a path can name a file: not empty, and no NUL (the system would cut
// the path there and reach another file).
bool usable(const QString& path) {
    return !path.isEmpty() && !path.contains(QChar(0));
}

// The real path of a usable Windows-style path; any other path is refused.
bool target(const QString& windowsPath, QString* real, QString* error) {
    if (windowsPath.isEmpty()) return fail(error, QStringLiteral("empty path"));
    if (!usable(windowsPath)) return fail(error, QStringLiteral("the path holds a NUL character"));
    *real = resolve(windowsPath);
    return true;
}

bool statPath(const QString& real, struct stat* st) {
    return ::stat(native(real).constData(), st) == 0;
}

// Loops over partial writes, at most 1 MiB per call, and retries a call interrupted by a signal
// (EINTR). Any other error returns false with errno left for the caller.
bool writeFully(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 20)));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Syncs the folder so a finished rename inside it is on disk too; a folder that cannot be opened
// is skipped.
void syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The part of a temporary file's name taken from its target's: short, so that
// the temporary name stays within the file-name limit.
QString temporaryStem(const QString& target) {
    return target.left(40);
}

// A new, empty temporary file beside `realTarget`; its descriptor and path.
int createTemp(const QString& realTarget, QString* tempPath, QString* error) {
    // The process id, a per-process counter and 32 random bits vary the name. O_EXCL ensures an
    // existing file is never reused, and EEXIST just moves on to the next name, up to 100 times.
    // Any other open error fails at once.
    static std::atomic<unsigned> counter{0};
    const QString folder = folderOf(realTarget);
    const QString stem = temporaryStem(fileName(realTarget));
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The stem is joined outside the format: a "%1" in it stays as it is.
        const QString name = u'.' + stem +
                             QStringLiteral(".%1-%2-%3.tmp")
                                 .arg(::getpid())
                                 .arg(counter.fetch_add(1))
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        *tempPath = join(folder.isEmpty() ? QStringLiteral("/") : folder, name);
        const int fd = ::open(native(*tempPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            failErrno(error, QStringLiteral("cannot create a temporary file for"), realTarget);
            return -1;
        }
    }
    fail(error, QStringLiteral("cannot create a temporary file for \"%1\"").arg(realTarget));
    return -1;
}

// Writes `data` (or, when `source` is open, the source's contents) to a temporary
// file beside `realTarget`, syncs it and renames it over the target. `op` is the
// operation the fault hook is asked about before writing.
bool replaceFile(const QString& realTarget, Op op, const QByteArray& data, QFile* source, QString* error) {
    if (injected(op, realTarget, error)) return false;
    struct stat old;
    const bool replacing = statPath(realTarget, &old);
    if (replacing && S_ISDIR(old.st_mode))
        return fail(error, QStringLiteral("\"%1\" is a folder").arg(realTarget));

    QString temp;
    // Created beside the target so that rename() stays within one file system, where it swaps the
    // target in one step.
    const int fd = createTemp(realTarget, &temp, error);
    if (fd < 0) return false;
    // Every failure after creation closes and deletes the temporary file; the target is untouched
    // until rename().
    auto abandon = [&](const QString& what, int code) {
        ::close(fd);
        ::unlink(native(temp).constData());
        return failErrno(error, what, realTarget, code);
    };

    if (source) {
        QByteArray chunk;
        while (!source->atEnd()) {
            chunk = source->read(1 << 20);
            // An empty chunk without error means the source has ended. A read error is reported as
            // EIO, as only QFile's error state is known here.
            if (chunk.isEmpty() && source->error() != QFileDevice::NoError)
                return abandon(QStringLiteral("cannot read the source of"), EIO);
            if (!writeFully(fd, chunk.constData(), chunk.size()))
                return abandon(QStringLiteral("cannot write"), errno);
        }
        if (source->error() != QFileDevice::NoError)
            return abandon(QStringLiteral("cannot read the source of"), EIO);
    } else if (!writeFully(fd, data.constData(), data.size())) {
        return abandon(QStringLiteral("cannot write"), errno);
    }
    // Keep the permissions of the file being replaced (or of the source copied).
    mode_t mode = 0;
    // With no source and no old file, or a source whose stat fails, mode stays 0 and the file
    // keeps the 0666 it was opened with, less the umask.
    if (source) {
        struct stat st;
        if (statPath(source->fileName(), &st)) mode = st.st_mode & 07777;
    } else if (replacing) {
        mode = old.st_mode & 07777;
    }
    if (mode != 0 && ::fchmod(fd, mode) != 0) return abandon(QStringLiteral("cannot write"), errno);
    // The file is synced before the rename, so after a crash the target name never points at
    // contents that were not written.
    if (::fsync(fd) != 0) return abandon(QStringLiteral("cannot write"), errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(native(temp).constData());
        return failErrno(error, QStringLiteral("cannot write"), realTarget, code);
    }
    // A fault injected for Rename fails the step after the temporary file is complete, leaving the
    // target as it was.
    if (injected(Op::Rename, realTarget, error)) {
        ::unlink(native(temp).constData());
        return false;
    }
    if (::rename(native(temp).constData(), native(realTarget).constData()) != 0) {
        const int code = errno;
        ::unlink(native(temp).constData());
        return failErrno(error, QStringLiteral("cannot replace"), realTarget, code);
    }
    syncFolder(folderOf(realTarget));
    return true;
}

// A temporary file's name (".<stem>.<pid>-<n>-<8 hex digits>.tmp"): the
// target's stem, then the writer's id.
QRegularExpressionMatch temporaryForm(const QString& name) {
    // (?s) lets the stem hold any character, line feeds included, and \z anchors at the very end.
    // The greedy stem backtracks to the last ".<digits>-" group, so a stem containing one still
    // yields the right pid.
    static const QRegularExpression form(QStringLiteral("(?s)^\\.(.+)\\.(\\d+)-\\d+-[0-9a-f]{8}\\.tmp\\z"));
    return form.match(name);
}

}  // namespace

// Compares the stem literally, so characters that are special in regular expressions need no
// escaping. For target "t.dbf", ".t.dbf.12-3-00ff00ff.tmp" matches and ".t.dbf.tmp" does not.
bool isTemporaryFor(const QString& name, const QString& target) {
    // To the very end of the name: no line feed after it.
    static const QRegularExpression rest(QStringLiteral("^\\.\\d+-\\d+-[0-9a-f]{8}\\.tmp\\z"));
    const QString stem = temporaryStem(target);
    return name.size() > stem.size() + 1 && name.at(0) == u'.' && name.mid(1, stem.size()) == stem &&
           rest.match(QStringView(name).mid(1 + stem.size())).hasMatch();
}

qint64 temporaryWriter(const QString& name) {
    const QRegularExpressionMatch m = temporaryForm(name);
    bool ok = false;
    const qint64 pid = m.hasMatch() ? m.captured(2).toLongLong(&ok) : 0;
    return ok ? pid : 0;
}

QString temporaryTarget(const QString& name) {
    const QRegularExpressionMatch m = temporaryForm(name);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool injectedFault(Op op, const QString& path, QString* error) {
    return injected(op, path, error);
}

// An empty function removes the hook. injected() also checks for a null holder, so a call racing
// with removal sees no hook.
void setFaultHook(FaultHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex);
    if (hook) {
        hookHolder = std::make_shared<const FaultHook>(std::move(hook));
        hookSet.store(true, std::memory_order_release);
    } else {
        hookHolder.reset();
        hookSet.store(false, std::memory_order_release);
    }
}

QString currentDir() {
    return QDir::currentPath();
}

bool setCurrentDir(const QString& path) {
    if (!usable(path)) return false;
    return QDir::setCurrent(resolve(path));
}

// stat() follows symbolic links, so a link to nothing counts as missing here. makeDir, erase,
// renameFile and the folder removals test the link itself with lstat().
bool exists(const QString& path) {
    struct stat st;
    return usable(path) && statPath(resolve(path), &st);
}

bool isFile(const QString& path) {
    struct stat st;
    return usable(path) && statPath(resolve(path), &st) && S_ISREG(st.st_mode);
}

bool isDir(const QString& path) {
    struct stat st;
    return usable(path) && statPath(resolve(path), &st) && S_ISDIR(st.st_mode);
}

// Fails when anything, even a dangling link, already has the name; mkdir's 0777 is reduced by the
// umask.
bool makeDir(const QString& path, QString* error) {
    QString real;
    if (!target(path, &real, error)) return false;
    if (injected(Op::MakeDir, real, error)) return false;
    struct stat st;
    if (::lstat(native(real).constData(), &st) == 0)
        return fail(error, QStringLiteral("\"%1\" already exists").arg(real));
    if (::mkdir(native(real).constData(), 0777) != 0)
        return failErrno(error, QStringLiteral("cannot make the folder"), real);
    return true;
}

// Makes missing parents first by recursion; the parent != real test stops where folderOf gives the
// path back. If makeDir fails but the folder exists afterwards, made meanwhile by another process
// for instance, it still counts as success.
bool makePath(const QString& path, QString* error) {
    QString real;
    if (!target(path, &real, error)) return false;
    if (isDir(real)) return true;
    const QString parent = folderOf(real);
    if (!parent.isEmpty() && parent != real && !isDir(parent) && !makePath(parent, error)) return false;
    if (!makeDir(real, error)) return isDir(real);
    return true;
}

// Only the last part of the pattern is a wildcard; an empty folder part means the current folder.
// Files, hidden ones included, are listed, never folders. A fault injected for List gives an empty
// list, as if nothing matched.
QStringList list(const QString& pattern) {
    const QString normalized = normalize(pattern);
    const QString namePattern = fileName(normalized);
    if (namePattern.isEmpty() || !usable(pattern)) return {};
    const QString folder = folderOf(normalized);
    const QString realFolder = resolve(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (injected(Op::List, realFolder, nullptr)) return {};

    QDir dir(realFolder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList names;
    for (const QFileInfo& info : entries)
        if (wildcardMatch(namePattern, info.fileName())) names.append(info.fileName());
    // A case-sensitive tie-break fixes the order of names that differ only in case: "A.TXT" comes
    // before "a.txt".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QStringList out;
    out.reserve(names.size());
    for (const QString& name : names) out.append(join(realFolder, name));
    return out;
}

// The hook is asked about Copy for both paths and Read for the source. The target is then replaced
// atomically by replaceFile and takes the source's permissions.
bool copyFile(const QString& from, const QString& to, QString* error) {
    QString realFrom, realTo;
    if (!target(from, &realFrom, error) || !target(to, &realTo, error)) return false;
    if (injected(Op::Copy, realFrom, error) || injected(Op::Copy, realTo, error)) return false;
    if (injected(Op::Read, realFrom, error)) return false;
    struct stat st;
    if (!statPath(realFrom, &st) || !S_ISREG(st.st_mode))
        return fail(error, QStringLiteral("\"%1\" is not a file").arg(realFrom));
    QFile source(realFrom);
    if (!source.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("cannot read \"%1\": %2").arg(realFrom, source.errorString()));
    return replaceFile(realTo, Op::Write, QByteArray(), &source, error);
}

// lstat() and unlink() act on a symbolic link itself, never on what it points to.
bool erase(const QString& path, QString* error) {
    QString real;
    if (!target(path, &real, error)) return false;
    if (injected(Op::Erase, real, error)) return false;
    struct stat st;
    if (::lstat(native(real).constData(), &st) != 0)
        return fail(error, QStringLiteral("\"%1\" does not exist").arg(real));
    if (S_ISDIR(st.st_mode)) return fail(error, QStringLiteral("\"%1\" is a folder").arg(real));
    if (::unlink(native(real).constData()) != 0)
        return failErrno(error, QStringLiteral("cannot erase"), real);
    return true;
}

bool renameFile(const QString& from, const QString& to, QString* error) {
    QString realFrom, realTo;
    if (!target(from, &realFrom, error) || !target(to, &realTo, error)) return false;
    // Equal real paths reach the same file, so the new name as written in `to` is joined to the
    // source's folder. If even its case matches the current name, there is nothing to do, and the
    // result only reports whether the file exists.
    if (realTo == realFrom) {
        // Only the letter case of the name changes: "a.txt" -> "A.TXT".
        const QString wanted = fileName(normalize(to));
        if (wanted.isEmpty() || wanted == fileName(realFrom)) return exists(realFrom);
        realTo = join(folderOf(realFrom), wanted);
    }
    if (injected(Op::Rename, realFrom, error) || injected(Op::Rename, realTo, error)) return false;
    struct stat st;
    if (::lstat(native(realFrom).constData(), &st) != 0)
        return fail(error, QStringLiteral("\"%1\" does not exist").arg(realFrom));
    if (::rename(native(realFrom).constData(), native(realTo).constData()) != 0)
        return failErrno(error, QStringLiteral("cannot rename \"%1\" to").arg(realFrom), realTo);
    return true;
}

bool eraseTree(const QString& path, QString* error) {
    QString real;
    if (!target(path, &real, error)) return false;
    // Through lstat(), a symbolic link to a folder fails as "not a folder" instead of its target
    // being erased.
    if (real == u"/") return fail(error, QStringLiteral("refusing to erase the root folder"));
    if (injected(Op::Erase, real, error)) return false;
    struct stat st;
    if (::lstat(native(real).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(error, QStringLiteral("\"%1\" is not a folder").arg(real));
    if (!QDir(real).removeRecursively())
        return fail(error, QStringLiteral("cannot erase all of \"%1\"").arg(real));
    return true;
}

bool removeDir(const QString& path, QString* error) {
    QString real;
    if (!target(path, &real, error)) return false;
    if (injected(Op::Erase, real, error)) return false;
    struct stat st;
    if (::lstat(native(real).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(error, QStringLiteral("\"%1\" is not a folder").arg(real));
    if (::rmdir(native(real).constData()) != 0)
        return failErrno(error, QStringLiteral("cannot remove the folder"), real);
    return true;
}

// The file type is checked before opening, so a folder gives a clear message; a read error after
// opening discards the partial data.
std::optional<QByteArray> readAll(const QString& path, QString* error) {
    QString real;
    if (!target(path, &real, error)) return std::nullopt;
    if (injected(Op::Read, real, error)) return std::nullopt;
    struct stat st;
    if (!statPath(real, &st)) {
        failErrno(error, QStringLiteral("cannot read"), real);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(error, QStringLiteral("\"%1\" is not a file").arg(real));
        return std::nullopt;
    }
    QFile file(real);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot read \"%1\": %2").arg(real, file.errorString()));
        return std::nullopt;
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(error, QStringLiteral("cannot read \"%1\": %2").arg(real, file.errorString()));
        return std::nullopt;
    }
    return data;
}

bool writeAtomic(const QString& path, const QByteArray& data, QString* error) {
    QString real;
    if (!target(path, &real, error)) return false;
    return replaceFile(real, Op::Write, data, nullptr, error);
}

namespace {

// True when the file at `path` holds exactly `data`.
bool holds(const QString& path, const QByteArray& data) {
    // Sizes are compared first to avoid reading a file that cannot match. A missing file has size
    // -1 and never matches, even against empty data.
    if (fileSize(path) != data.size()) return false;
    const std::optional<QByteArray> current = readAll(path);
    return current && *current == data;
}

}  // namespace

bool writeAtomicIfChanged(const QString& path, const QByteArray& data, QString* error, bool* written) {
    if (written) *written = false;
    if (holds(path, data)) return true;
    if (!writeAtomic(path, data, error)) return false;
    if (written) *written = true;
    return true;
}

// The source is read whole for the comparison; if it cannot be read, copyFile still runs and
// reports the failure.
bool copyFileIfChanged(const QString& from, const QString& to, QString* error) {
    const std::optional<QByteArray> source = readAll(from);
    if (source && holds(to, *source)) return true;
    return copyFile(from, to, error);
}

// Returns -1 also for anything that is not a regular file, so 0 always means an existing empty
// file.
qint64 fileSize(const QString& path) {
    struct stat st;
    if (!usable(path) || !statPath(resolve(path), &st) || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

}  // namespace fs
