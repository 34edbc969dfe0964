/*
 * Removes files and folders through open descriptors rather than path strings. A path below a root
 * is reached by opening the root, checked against its recorded device, inode and canonical path
 * when one is expected, and then each level with openat and O_NOFOLLOW, so the final unlinkat acts
 * on the folder actually walked. openRoot, openBelow and openEntry hand the open parent and entry
 * name to removeFile, removeEmptyFolder and removeTree; openParent serves paths outside the roots
 * and follows links on the way. Every helper reports success as Outcome::Removed, and each caller
 * stops at the first other outcome and passes it back unchanged.
 */
#include "setup/SafeRemover.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "setup/FailureReason.h"
#include "setup/FolderRules.h"
#include "setup/InstallLayout.h"
#include "setup/StandardError.h"

namespace {

using Outcome = SafeRemover::Outcome;
using Result = SafeRemover::Result;

QByteArray native(const QString& s) {
    return QFile::encodeName(s);
}

// The system's text for the code goes to standard error unless an injected detail replaces it,
// while the returned reason comes from failureReason, worded for a folder or for a file.
Result failed(const QString& path, bool folder, int code, const QString& detail = QString()) {
    toStandardError(path, detail.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : detail);
    return {Outcome::Failed, (folder ? QStringLiteral("Папката \"%1\" не може да бъде изтрита: %2")
                                     : QStringLiteral("\"%1\" не може да бъде изтрит: %2"))
                                 .arg(path, failureReason(code))};
}

Result refused(const QString& text, const QString& path) {
    return {Outcome::Refused, text.arg(path)};
}

Result symbolicLink(const QString& path) {
    return refused(QStringLiteral("\"%1\" е символна връзка"), path);
}

// A folder on the way that cannot be opened: a link, not a folder, or another
// failure.
Result unopenable(const QString& path, int code) {
    // O_NOFOLLOW makes a link fail with ELOOP and O_DIRECTORY makes a non-folder fail with
    // ENOTDIR. Every other error is also reported as Refused, with the system's text on standard
    // error.
    if (code == ELOOP) return symbolicLink(path);
    if (code == ENOTDIR) return refused(QStringLiteral("\"%1\" не е папка"), path);
    toStandardError(path, QString::fromLocal8Bit(std::strerror(code)));
    return {Outcome::Refused,
            QStringLiteral("Папката \"%1\" не може да бъде отворена: %2").arg(path, failureReason(code))};
}

}  // namespace

// A descriptor closed when it goes.
struct SafeRemover::Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    // The source is left at -1, so only one Fd ever closes a given descriptor.
    Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
    Fd& operator=(Fd&& o) noexcept {
        // Without this check a self-move would close the descriptor it then keeps.
        if (this != &o) {
            reset();
            fd = o.fd;
            o.fd = -1;
        }
        return *this;
    }
    ~Fd() { reset(); }
    // Marking -1 after closing makes a second reset, or the destructor after a reset, do nothing.
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    bool ok() const { return fd >= 0; }
};

namespace {

using Fd = SafeRemover::Fd;

Fd openFolderAt(int at, const QString& name) {
    // A link in place of the folder fails with ELOOP and a file fails with ENOTDIR; unopenable
    // turns both into refusals.
    return Fd(::openat(at, native(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

QStringList entriesOf(int folderFd) {
    QStringList names;
    // The listing works on a duplicate because closedir closes the descriptor that fdopendir took
    // over, and the caller's descriptor must stay open.
    const int copy = ::dup(folderFd);
    // A failed dup or fdopendir gives an empty list, so removeContents goes straight to removing
    // the folder, which is then kept as not empty.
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
    // Sorting fixes the order, so removals and matches come out in the same order whatever order
    // the folder lists them in.
    std::sort(names.begin(), names.end());
    return names;
}

enum class Kind { None, File, Folder, Link, Other };

Kind kindAt(int at, const QString& name, struct stat* out = nullptr) {
    struct stat st;
    // AT_SYMLINK_NOFOLLOW looks at a link itself, never at its target; a stat that fails for any
    // reason counts as None.
    if (::fstatat(at, native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::None;
    if (out) *out = st;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    if (S_ISREG(st.st_mode)) return Kind::File;
    return Kind::Other;
}

QByteArray hashAt(int at, const QString& name) {
    // O_NOFOLLOW makes a link give an empty hash, as a file that cannot be opened or read does; an
    // empty result never equals a non-empty expected hash, so such a file is kept.
    Fd fd(::openat(at, native(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) return QByteArray();
    QFile file;
    // DontCloseHandle leaves closing the descriptor to Fd.
    if (!file.open(fd.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return QByteArray();
    // toHex gives lowercase hex, so an expected hash must also be lowercase to match.
    return hash.result().toHex();
}

Result unlinkAt(int at, const QString& name, const QString& path, bool folder) {
    // An injected fault stands for the failure tests cannot make as root: a
    // removal the system does not allow.
    QString injected;
    // The fault hook is asked before the system call, so a matching fault reports EACCES with its
    // own text and nothing is removed.
    if (fs::injectedFault(fs::Op::Erase, path, &injected)) return failed(path, folder, EACCES, injected);
    if (::unlinkat(at, native(name).constData(), folder ? AT_REMOVEDIR : 0) == 0)
        return {Outcome::Removed, path};
    const int code = errno;
    // ENOENT means the entry went away between the check and the unlink, which counts as Missing,
    // not as a failure.
    if (code == ENOENT) return {Outcome::Missing, path};
    // POSIX allows either ENOTEMPTY or EEXIST for a folder that is not empty; both keep the
    // folder.
    if (folder && (code == ENOTEMPTY || code == EEXIST))
        return {Outcome::Kept, QStringLiteral("Папката \"%1\" не е празна").arg(path)};
    return failed(path, folder, code);
}

// Everything in the folder, then the folder itself; links go as links.
Result removeContents(int parent, const QString& name, const QString& path) {
    Fd fd = openFolderAt(parent, name);
    if (!fd.ok()) return unopenable(path, errno);
    for (const QString& entry : entriesOf(fd.fd)) {
        const QString full = path + u'/' + entry;
        // kindAt does not follow links, so a link to a folder is unlinked as an entry and its
        // target is left alone; a folder swapped for a link after this check fails to open with
        // ELOOP and is refused.
        const Result r = kindAt(fd.fd, entry) == Kind::Folder ? removeContents(fd.fd, entry, full)
                                                              : unlinkAt(fd.fd, entry, full, false);
        // The first outcome other than Removed or Missing stops the walk: with entries a, b, c and
        // b failing, a is gone, b's result comes back and c stays.
        if (r.outcome != Outcome::Removed && r.outcome != Outcome::Missing) return r;
    }
    // The folder's descriptor is closed before the folder itself is removed from its parent.
    fd.reset();
    return unlinkAt(parent, name, path, true);
}

// The folder that holds a full path, opened (links on the way followed), and
// the entry's name in it.
Result openParent(const QString& path, Fd* parent, QString* name) {
    const QString clean = QDir::cleanPath(path);
    // isFullPath looks at the path as given; "/" is rejected because it has no parent and no name.
    if (!isFullPath(path) || clean == u"/") return refused(QStringLiteral("\"%1\" не е пълен път"), path);
    const QFileInfo info(clean);
    *parent = Fd(::open(native(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent->ok()) {
        // A parent that is not there means the entry is not there either.
        if (errno == ENOENT) return {Outcome::Missing, clean};
        return unopenable(info.absolutePath(), errno);
    }
    *name = info.fileName();
    // Removed only signals that the parent is open; detail holds the cleaned path for the caller's
    // messages.
    return {Outcome::Removed, clean};
}

}  // namespace

SafeRemover::SafeRemover(const QStringList& roots) {
    for (const QString& r : roots) {
        // Empty strings are dropped silently and are not listed among the refused roots.
        if (r.isEmpty()) continue;
        if (isFullPath(r) && !isProtectedFolder(r))
            roots_ << QDir::cleanPath(r);
        else
            refused_ << r;
    }
}

void SafeRemover::expectIdentity(const QString& root, const FolderIdentity& identity) {
    // Keyed by the cleaned path, so the key matches the cleaned root that rootOf hands to
    // openRoot.
    identities_.insert(QDir::cleanPath(root), identity);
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

// Opens a root (not through a link as its last step) and checks that it is
// still the folder of its recorded identity.
Result SafeRemover::openRoot(const QString& root, Fd* out) const {
    // O_NOFOLLOW covers only the last step, so a root replaced by a link is refused while links
    // earlier in its path are followed.
    Fd fd(::open(native(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) {
        if (errno == ENOENT) return {Outcome::Missing, root};
        return unopenable(root, errno);
    }
    // A root with no recorded identity is opened without this check; one with an identity must
    // match device, inode and canonical path all three.
    if (const auto expected = identities_.constFind(root); expected != identities_.constEnd()) {
        struct stat st;
        if (::fstat(fd.fd, &st) != 0 || quint64(st.st_dev) != expected->device ||
            quint64(st.st_ino) != expected->inode || QFileInfo(root).canonicalFilePath() != expected->real)
            return refused(QStringLiteral("\"%1\" не е папката, записана при инсталацията"), root);
    }
    *out = std::move(fd);
    return {Outcome::Removed, root};
}

// Opens the folder `relative` below the root one level after the other.
// Missing when a level is not there, Refused when a level is a link or not a
// folder.
Result SafeRemover::openBelow(const QString& root, const QStringList& relative, Fd* out) const {
    Fd fd;
    if (const Result r = openRoot(root, &fd); r.outcome != Outcome::Removed) return r;
    QString walked = root;
    // Each level is opened relative to the previous descriptor, so a level renamed or swapped for
    // a link during the walk cannot redirect it; walked names the level that failed.
    for (const QString& part : relative) {
        walked += u'/' + part;
        Fd next = openFolderAt(fd.fd, part);
        if (!next.ok()) {
            if (errno == ENOENT) return {Outcome::Missing, walked};
            return unopenable(walked, errno);
        }
        fd = std::move(next);
    }
    *out = std::move(fd);
    return {Outcome::Removed, QString()};
}

// Opens the folder that holds `path` (below a root) and finds the entry in it,
// which must be of the kind wanted; `Removed` means it is there.
Result SafeRemover::openEntry(const QString& path, bool folder, Fd* parent, QString* name) const {
    const QString root = rootOf(path);
    const QString clean = QDir::cleanPath(path);
    // The root itself never counts as an entry, so none of these methods removes a root.
    if (root.isEmpty() || clean == root)
        return refused(QStringLiteral("\"%1\" е извън папките на инсталацията"), path);
    // With root "/opt/app" and path "/opt/app/dbf/a.dbf", parts is ["dbf"] once the name "a.dbf"
    // is taken off, and the parent opened is /opt/app/dbf.
    QStringList parts = clean.mid(root.size() + 1).split(u'/');
    *name = parts.takeLast();
    if (const Result r = openBelow(root, parts, parent); r.outcome != Outcome::Removed) return r;
    const Kind kind = kindAt(parent->fd, *name);
    if (kind == Kind::None) return {Outcome::Missing, clean};
    if (kind == Kind::Link) return symbolicLink(clean);
    if (kind != (folder ? Kind::Folder : Kind::File))
        return refused(folder ? QStringLiteral("\"%1\" не е папка") : QStringLiteral("\"%1\" не е файл"),
                       clean);
    return {Outcome::Removed, clean};
}

Result SafeRemover::removeFile(const QString& path, const QByteArray& sha256) {
    Fd folder;
    QString name;
    const Result found = openEntry(path, false, &folder, &name);
    if (found.outcome != Outcome::Removed) return found;
    // An empty hash skips the check; otherwise a file whose bytes changed is kept, with the
    // cleaned path in the reason.
    if (!sha256.isEmpty() && hashAt(folder.fd, name) != sha256)
        return {Outcome::Kept, QStringLiteral("\"%1\" е променен след инсталацията").arg(found.detail)};
    return unlinkAt(folder.fd, name, found.detail, false);
}

Result SafeRemover::removeEmptyFolder(const QString& path) {
    Fd folder;
    QString name;
    const Result found = openEntry(path, true, &folder, &name);
    if (found.outcome != Outcome::Removed) return found;
    return unlinkAt(folder.fd, name, found.detail, true);
}

Result SafeRemover::removeTree(const QString& path) {
    Fd folder;
    QString name;
    const Result found = openEntry(path, true, &folder, &name);
    if (found.outcome != Outcome::Removed) return found;
    // removeContents opens the folder again from its parent with O_NOFOLLOW before emptying it.
    return removeContents(folder.fd, name, found.detail);
}

Result SafeRemover::removeWrittenFile(const QString& path, const QByteArray& sha256) {
    Fd folder;
    QString name;
    const Result found = openParent(path, &folder, &name);
    if (found.outcome != Outcome::Removed) return found;
    const Kind kind = kindAt(folder.fd, name);
    if (kind == Kind::None) return {Outcome::Missing, found.detail};
    if (kind == Kind::Link) return symbolicLink(found.detail);
    if (kind != Kind::File) return refused(QStringLiteral("\"%1\" не е файл"), found.detail);
    // Unlike removeFile, an empty hash keeps the file: outside the roots only a file that still
    // matches its hash is removed.
    if (sha256.isEmpty() || hashAt(folder.fd, name) != sha256)
        return {Outcome::Kept, QStringLiteral("\"%1\" е променен след инсталацията").arg(found.detail)};
    return unlinkAt(folder.fd, name, found.detail, false);
}

Result SafeRemover::removeMadeFolder(const InstallManifest::Place& made) {
    // Checked first, before anything is opened, whatever the manifest recorded.
    if (isProtectedFolder(made.path))
        return refused(QStringLiteral("\"%1\" е основната или домашната папка"), made.path);
    Fd folder;
    QString name;
    const Result found = openParent(made.path, &folder, &name);
    if (found.outcome != Outcome::Removed) return found;
    // Something else in its place (the folder was removed and made again, or
    // replaced by a link) stays: no later run could remove it either.
    struct stat st;
    const Kind kind = kindAt(folder.fd, name, &st);
    if (kind == Kind::None) return {Outcome::Missing, found.detail};
    if (kind != Kind::Folder || quint64(st.st_dev) != made.identity.device ||
        quint64(st.st_ino) != made.identity.inode)
        return {Outcome::Kept,
                QStringLiteral("\"%1\" не е папката, направена от инсталацията").arg(found.detail)};
    // AT_REMOVEDIR fails on a folder that is not empty, which unlinkAt reports as Kept.
    return unlinkAt(folder.fd, name, found.detail, true);
}

template <class KindOf>
QList<Result> SafeRemover::removeTemporariesBeside(const QString& file, KindOf kindOf,
                                                   QStringList* beingWritten) {
    const QString clean = QDir::cleanPath(file);
    const QString root = rootOf(clean);
    const QFileInfo info(clean);
    Fd folder;
    Result opened;
    // Outside every root the folder is opened following links; below a root it is opened level by
    // level. When the file is a root itself nothing is opened, and the empty list comes back.
    if (root.isEmpty()) {
        QString name;
        opened = openParent(clean, &folder, &name);
    } else if (clean != root) {
        QStringList parts = clean.mid(root.size() + 1).split(u'/');
        parts.removeLast();
        opened = openBelow(root, parts, &folder);
    }
    if (!folder.ok() || opened.outcome != Outcome::Removed) return {};
    QList<Result> results;
    for (const QString& entry : entriesOf(folder.fd)) {
        const TemporaryFile kind = kindOf(entry);
        // Only regular files count, so a link or a folder that has a temporary file's name is left
        // alone.
        if (kind == TemporaryFile::None || kindAt(folder.fd, entry) != Kind::File) continue;
        const QString path = info.absolutePath() + u'/' + entry;
        switch (kind) {
            case TemporaryFile::Leftover:
                // Leftovers are removed one by one, and each outcome, failures included, is
                // collected.
                results << unlinkAt(folder.fd, entry, path, false);
                break;
            case TemporaryFile::BeingWritten:
                // A file another writer still works on is only reported, never removed.
                if (beingWritten) *beingWritten << path;
                break;
            case TemporaryFile::None:
                break;
        }
    }
    return results;
}

QList<Result> SafeRemover::removeLeftoversOf(const QString& file, QStringList* beingWritten) {
    // The file's own name is what temporaryFileOf compares each name in its folder with.
    const QString target = QFileInfo(QDir::cleanPath(file)).fileName();
    return removeTemporariesBeside(
        file, [&](const QString& name) { return temporaryFileOf(name, target); }, beingWritten);
}

QList<Result> SafeRemover::removeLeftoversMatching(const QString& folder, const QString& pattern,
                                                   QStringList* beingWritten) {
    return removeTemporariesBeside(
        folder + u'/' + pattern, [&](const QString& name) { return temporaryFileMatching(name, pattern); },
        beingWritten);
}

QStringList SafeRemover::matching(const QString& root, const QString& pattern, bool folders) const {
    const QString start = QDir::cleanPath(root);
    const QString top = rootOf(start);
    if (top.isEmpty()) return {};
    // Each pattern component is one level: for "red/temp*.red" the first pass keeps the folders
    // matching "red" and the second collects the files matching "temp*.red" in them; an empty
    // pattern finds nothing.
    const QStringList parts = pattern.split(u'/', Qt::SkipEmptyParts);
    // The paths reached so far, each with its open folder.
    QList<QPair<QString, std::shared_ptr<Fd>>> level;
    {
        Fd fd;
        if (openBelow(top, start.mid(top.size()).split(u'/', Qt::SkipEmptyParts), &fd).outcome !=
            Outcome::Removed)
            return {};
        level.append({start, std::make_shared<Fd>(std::move(fd))});
    }
    QStringList found;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        QList<QPair<QString, std::shared_ptr<Fd>>> next;
        for (const auto& [path, fd] : level) {
            for (const QString& entry : entriesOf(fd->fd)) {
                if (!fs::wildcardMatch(parts.at(i), entry)) continue;
                const Kind kind = kindAt(fd->fd, entry);
                // At the last component only the wanted kind is kept; before it only real folders
                // go on, since kindAt reports links as links.
                if (last) {
                    if (kind == (folders ? Kind::Folder : Kind::File)) found << path + u'/' + entry;
                } else if (kind == Kind::Folder) {
                    Fd sub = openFolderAt(fd->fd, entry);
                    // A folder that cannot be opened is skipped without any report.
                    if (sub.ok()) next.append({path + u'/' + entry, std::make_shared<Fd>(std::move(sub))});
                }
            }
        }
        // Replacing the list closes the previous level's descriptors.
        level = next;
    }
    return found;
}

QStringList SafeRemover::subfolders(const QString& folder) const {
    // A single "*" component with folders set gives the folders one level down.
    return matching(folder, QStringLiteral("*"), true);
}
