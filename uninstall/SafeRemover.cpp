/*
 * Removes files and folders through descriptors: each path is split at its longest root, the
 * folders below that root are opened one level after the other with openat and O_NOFOLLOW, and the
 * final entry is examined, hashed or unlinked relative to the folder that holds it. The
 * constructor fixes the roots; rootOf, openEntry and openBelow turn a path into an open parent and
 * an entry name, which the public removals then act on. Each Result carries an Outcome and a
 * detail, the cleaned path on success and a message otherwise. matching walks a pattern level by
 * level in the same way, keeping each level's folders open.
 */
#include "uninstall/SafeRemover.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "setup/FolderRules.h"

namespace {

using Outcome = SafeRemover::Outcome;
using Result = SafeRemover::Result;

QByteArray native(const QString& s) {
    return QFile::encodeName(s);
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace

// A descriptor closed when it goes.
struct SafeRemover::Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
    // Taking another descriptor closes the one held first; moving onto itself keeps it.
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            fd = o.fd;
            o.fd = -1;
        }
        return *this;
    }
    ~Fd() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    bool ok() const { return fd >= 0; }
};

namespace {

using Fd = SafeRemover::Fd;

// With O_NOFOLLOW and O_DIRECTORY the open fails when `name` is a symbolic link or not a folder,
// so nothing below is reached through a link.
Fd openFolderAt(int at, const QString& name) {
    return Fd(::openat(at, native(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Opens the folder `relative` below the root one level after the other.
// Missing when a level is not there, Refused when a level is a link or not a
// folder.
Result openBelow(const QString& root, const QStringList& relative, Fd* out) {
    // The root itself is opened without following a link too; ENOENT makes it Missing, any other
    // error Refused with the system's text.
    Fd fd(::open(native(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) {
        if (errno == ENOENT) return {Outcome::Missing, root};
        return {Outcome::Refused, QStringLiteral("\"%1\": %2").arg(root, systemError(errno))};
    }
    QString walked = root;
    for (const QString& part : relative) {
        walked += u'/' + part;
        // Any error but ENOENT at a level is reported as a link or not a folder.
        Fd next = openFolderAt(fd.fd, part);
        if (!next.ok()) {
            if (errno == ENOENT) return {Outcome::Missing, walked};
            return {Outcome::Refused, QStringLiteral("\"%1\" is a link or not a folder").arg(walked)};
        }
        // Assigning closes the folder one level up, so only the deepest stays open.
        fd = std::move(next);
    }
    *out = std::move(fd);
    // Removed here only means every level opened; `out` then holds the deepest folder.
    return {Outcome::Removed, QString()};
}

QStringList entriesOf(int folderFd) {
    QStringList names;
    // closedir closes the descriptor fdopendir took, so a duplicate is handed over and the
    // caller's stays open; if either step fails the folder reads as empty.
    const int copy = ::dup(folderFd);
    if (copy < 0) return names;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    while (dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name != u"." && name != u"..") names << name;
    }
    ::closedir(dir);
    // Sorted so that walks and removals go in the same order on each run.
    std::sort(names.begin(), names.end());
    return names;
}

enum class Kind { None, File, Folder, Link, Other };

Kind kindAt(int at, const QString& name) {
    struct stat st;
    // The entry itself is examined, never a link's target; a failed stat of any kind reads as
    // None.
    if (::fstatat(at, native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::None;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    if (S_ISREG(st.st_mode)) return Kind::File;
    return Kind::Other;
}

QByteArray hashAt(int at, const QString& name) {
    Fd fd(::openat(at, native(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) return QByteArray();
    QFile file;
    // The Fd closes the descriptor, so QFile must not; an empty result on any failure never equals
    // a given hash.
    if (!file.open(fd.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return QByteArray();
    // toHex gives lower-case hex and removeFile compares exactly, so a recorded hash must be lower
    // case to match.
    return hash.result().toHex();
}

Result unlinkAt(int at, const QString& name, const QString& path, bool folder) {
    QString injected;
    // The fault hook is asked before the system call, so an injected failure leaves the entry in
    // place.
    if (fs::injectedFault(fs::Op::Erase, path, &injected)) return {Outcome::Failed, injected};
    if (::unlinkat(at, native(name).constData(), folder ? AT_REMOVEDIR : 0) == 0)
        return {Outcome::Removed, path};
    const int code = errno;
    if (code == ENOENT) return {Outcome::Missing, path};
    // AT_REMOVEDIR refuses a folder with anything in it; that is reported as ENOTEMPTY or EEXIST,
    // and the folder is then Kept.
    if (folder && (code == ENOTEMPTY || code == EEXIST)) return {Outcome::Kept, path};
    return {Outcome::Failed, QStringLiteral("\"%1\": %2").arg(path, systemError(code))};
}

// Everything in the folder, then the folder itself; links go as links.
Result removeContents(int parent, const QString& name, const QString& path) {
    // `name` is opened without following links; if that fails, the whole removal is Refused.
    Fd fd = openFolderAt(parent, name);
    if (!fd.ok()) return {Outcome::Refused, QStringLiteral("\"%1\" is a link or not a folder").arg(path)};
    for (const QString& entry : entriesOf(fd.fd)) {
        const QString full = path + u'/' + entry;
        // An entry whose stat fails goes to unlinkAt as a file; if it vanished meanwhile, that
        // gives Missing and the walk goes on.
        const Result r = kindAt(fd.fd, entry) == Kind::Folder ? removeContents(fd.fd, entry, full)
                                                              : unlinkAt(fd.fd, entry, full, false);
        // The first entry neither removed nor missing ends the walk with its result; what went
        // before is already gone, and the folder stays.
        if (r.outcome != Outcome::Removed && r.outcome != Outcome::Missing) return r;
    }
    fd.reset();
    // The folder is removed by name through its parent's descriptor, after its own descriptor was
    // closed.
    return unlinkAt(parent, name, path, true);
}

}  // namespace

SafeRemover::SafeRemover(const QStringList& roots) {
    for (const QString& r : roots) {
        // Empty entries are dropped without being counted as refused; others are kept cleaned, or
        // listed in refused_ as given.
        if (r.isEmpty()) continue;
        if (isFullPath(r) && !isProtectedFolder(r))
            roots_ << QDir::cleanPath(r);
        else
            refused_ << r;
    }
}

bool SafeRemover::isRoot(const QString& path) const {
    return roots_.contains(QDir::cleanPath(path));
}

QString SafeRemover::rootOf(const QString& path) const {
    if (!isFullPath(path)) return QString();
    const QString clean = QDir::cleanPath(path);
    QString best;
    for (const QString& r : roots_)
        if ((clean == r || clean.startsWith(r + u'/')) && r.size() > best.size()) best = r;
    return best;
}

// Opens the folder that holds `path` (below a root) and finds the entry in it,
// which must be of the kind wanted; `Removed` means it is there.
Result SafeRemover::openEntry(const QString& path, bool folder, Fd* parent, QString* name) const {
    const QString root = rootOf(path);
    const QString clean = QDir::cleanPath(path);
    // A root itself is never the entry removed here, as it has no parent below a root to open.
    if (root.isEmpty() || clean == root)
        return {Outcome::Refused, QStringLiteral("\"%1\" is outside the installation").arg(path)};
    // With root /opt/p and path /opt/p/dbf/x.dbf, parts is [dbf] and name x.dbf; for a path right
    // below the root, only the root is opened.
    QStringList parts = clean.mid(root.size() + 1).split(u'/');
    *name = parts.takeLast();
    if (const Result r = openBelow(root, parts, parent); r.outcome != Outcome::Removed) return r;
    const Kind kind = kindAt(parent->fd, *name);
    if (kind == Kind::None) return {Outcome::Missing, clean};
    if (kind == Kind::Link) return {Outcome::Refused, QStringLiteral("\"%1\" is a symbolic link").arg(clean)};
    if (kind != (folder ? Kind::Folder : Kind::File))
        return {Outcome::Refused,
                QStringLiteral("\"%1\" is not a %2").arg(clean, folder ? "folder" : "file")};
    // Removed here means found with the kind wanted; the detail is the cleaned path for the
    // removal to report.
    return {Outcome::Removed, clean};
}

Result SafeRemover::removeFile(const QString& path, const QByteArray& sha256) {
    Fd folder;
    QString name;
    const Result found = openEntry(path, false, &folder, &name);
    if (found.outcome != Outcome::Removed) return found;
    // An empty hash skips the check; otherwise a file whose contents hash differently, or cannot
    // be read, is Kept.
    if (!sha256.isEmpty() && hashAt(folder.fd, name) != sha256)
        return {Outcome::Kept, QStringLiteral("\"%1\" was changed after the installation").arg(found.detail)};
    return unlinkAt(folder.fd, name, found.detail, false);
}

Result SafeRemover::removeEmptyFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (!isFullPath(path) || isProtectedFolder(clean))
        return {Outcome::Refused, QStringLiteral("\"%1\" is never removed").arg(path)};
    const QString root = rootOf(clean);
    // A root, or a path outside every root, takes the path-based branch below instead of the
    // descriptor walk.
    if (root.isEmpty() || root == clean) {
        // A root, or a folder above one: only when it is a real, empty folder.
        bool above = root == clean;
        // With root /opt/p/data, /opt/p counts as above one; any other folder outside the roots is
        // refused.
        for (const QString& r : roots_) above = above || r.startsWith(clean + u'/');
        if (!above) return {Outcome::Refused, QStringLiteral("\"%1\" is outside the installation").arg(path)};
        struct stat st;
        // lstat keeps a link from being taken for its target; any failure reads as Missing.
        if (::lstat(native(clean).constData(), &st) != 0) return {Outcome::Missing, clean};
        if (!S_ISDIR(st.st_mode))
            return {Outcome::Refused, QStringLiteral("\"%1\" is not a folder").arg(clean)};
        const QString parent = QFileInfo(clean).absolutePath();
        Fd fd(::open(native(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd.ok()) return {Outcome::Failed, QStringLiteral("\"%1\": %2").arg(parent, systemError(errno))};
        // Only an empty folder goes; one with entries comes back Kept from unlinkAt.
        return unlinkAt(fd.fd, QFileInfo(clean).fileName(), clean, true);
    }
    Fd folder;
    QString name;
    const Result found = openEntry(clean, true, &folder, &name);
    if (found.outcome != Outcome::Removed) return found;
    return unlinkAt(folder.fd, name, found.detail, true);
}

Result SafeRemover::removeTree(const QString& path) {
    Fd folder;
    QString name;
    const Result found = openEntry(path, true, &folder, &name);
    if (found.outcome != Outcome::Removed) return found;
    // The tree is entered through the parent openEntry opened, so the folder and everything below
    // it are reached without following a link.
    return removeContents(folder.fd, name, found.detail);
}

QStringList SafeRemover::matching(const QString& root, const QString& pattern, bool folders) const {
    const QString start = QDir::cleanPath(root);
    // The start must be a root or lie below one; otherwise nothing matches.
    if (rootOf(start).isEmpty()) return {};
    // An empty pattern has no parts, so the loop never runs and nothing is found.
    const QStringList parts = pattern.split(u'/', Qt::SkipEmptyParts);
    // The paths reached so far, each with its open folder.
    QList<QPair<QString, std::shared_ptr<Fd>>> level;
    {
        Fd fd;
        // The part of start below its root, empty when start is the root, is opened level by
        // level; any failure yields no matches.
        if (openBelow(rootOf(start), start.mid(rootOf(start).size()).split(u'/', Qt::SkipEmptyParts), &fd)
                .outcome != Outcome::Removed)
            return {};
        // Fd cannot be copied while QList copies its pairs, so each descriptor is shared and
        // closes when the last level holding it is dropped.
        level.append({start, std::make_shared<Fd>(std::move(fd))});
    }
    QStringList found;
    // For "red/temp*.red", the first pass opens each folder matching red under start, and the
    // second collects the files in them matching temp*.red.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        QList<QPair<QString, std::shared_ptr<Fd>>> next;
        for (const auto& [path, fd] : level) {
            for (const QString& entry : entriesOf(fd->fd)) {
                if (!fs::wildcardMatch(parts.at(i), entry)) continue;
                const Kind kind = kindAt(fd->fd, entry);
                if (last) {
                    // At the last component only entries of exactly the wanted kind count, so
                    // links and other kinds are left out.
                    if (kind == (folders ? Kind::Folder : Kind::File)) found << path + u'/' + entry;
                } else if (kind == Kind::Folder) {
                    // A folder that fails to open without following links is skipped, not
                    // reported.
                    Fd sub = openFolderAt(fd->fd, entry);
                    if (sub.ok()) next.append({path + u'/' + entry, std::make_shared<Fd>(std::move(sub))});
                }
            }
        }
        // Replacing the level releases the folders of the one before.
        level = next;
    }
    return found;
}

QStringList SafeRemover::subfolders(const QString& folder) const {
    QStringList out;
    // The folder must be at or below a root, as matching requires.
    for (const QString& f : matching(folder, QStringLiteral("*"), true)) out << f;
    return out;
}
