#pragma once
// Removal of what an installation wrote, used by the uninstaller and by the
// installer when it takes back a failed installation. It never leaves the
// folders it is given (the roots: the program and data folders) and never
// follows a symbolic link below them: every folder below a root is opened
// without following links, one level after the other, and a link met on the
// way or as the thing to remove is refused (a link inside a folder that is
// removed whole goes as a link). A root must still be the folder the
// installation recorded (its device and inode), and the root folder and the
// home folder are never roots and never removed.
//
// Outside the roots it removes only single things the installation recorded
// with their identity: a file (a link) while it holds exactly the bytes that
// were written, and an empty folder while it is the very folder that was made;
// and beside such a file, the temporary files a killed write of it left.
//
// Every outcome other than a removal carries its reason in Bulgarian, naming
// the file; the system's own words for a failure go to standard error.
//
// Every removal asks the file layer's fault hook first (Op::Erase), so tests
// can make it fail.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "setup/FolderIdentity.h"
#include "setup/InstallManifest.h"

class SafeRemover {
  public:
    enum class Outcome {
        Removed,
        Missing,  // nothing there (already removed)
        Kept,     // left on purpose: changed since it was written, or a folder that is not empty
        Refused,  // outside the roots, a link, or not what it should be
        Failed,   // could not be removed
    };
    struct Result {
        Outcome outcome = Outcome::Missing;
        QString detail;  // the path when removed or missing, otherwise the reason
    };

    // Roots that are not full clean paths, or are the root or home folder, are
    // left out (see refusedRoots()).
    explicit SafeRemover(const QStringList& roots);
    // A root that must be the folder of this identity whenever it is opened.
    void expectIdentity(const QString& root, const FolderIdentity& identity);
    const QStringList& roots() const { return roots_; }
    const QStringList& refusedRoots() const { return refused_; }
    bool isRoot(const QString& path) const;

    // A regular file below a root; with a hash (SHA-256 in hex) only while its
    // contents still have that hash.
    Result removeFile(const QString& path, const QByteArray& sha256 = QByteArray());
    // An empty folder below a root.
    Result removeEmptyFolder(const QString& path);
    // A folder below a root with everything in it.
    Result removeTree(const QString& path);
    // A file written outside the roots (a link): only while it is a regular
    // file that holds exactly the bytes of the hash.
    Result removeWrittenFile(const QString& path, const QByteArray& sha256);
    // A folder the installation made, anywhere: only while it is empty and
    // still the folder of the recorded identity (anything else there is kept).
    Result removeMadeFolder(const InstallManifest::Place& folder);
    // The regular files beside `file` (below a root, or a link outside them)
    // that a write of it killed before its rename left (temporaryFileOf() of
    // InstallLayout.h), each with its outcome; none when its folder cannot be
    // opened. The temporary files that a writer that runs still works on stay,
    // and are added to `beingWritten` when it is given.
    QList<Result> removeLeftoversOf(const QString& file, QStringList* beingWritten = nullptr);
    // The same beside the files of a folder below a root whose names match a
    // pattern (temporaryFileMatching()), whether they are there or not: the
    // files the program writes at run time.
    QList<Result> removeLeftoversMatching(const QString& folder, const QString& pattern,
                                          QStringList* beingWritten = nullptr);
    // The regular files (or, with `folders`, the folders) below a root that
    // match a relative pattern ("dbf/Menus.cdx", "red/temp*.red"), each
    // component matched without regard to case; links are not followed.
    QStringList matching(const QString& root, const QString& pattern, bool folders = false) const;
    // The folders directly in a folder below (or at) a root, links left out.
    QStringList subfolders(const QString& folder) const;

    struct Fd;  // an open folder (the implementation's)

  private:
    QString rootOf(const QString& path) const;
    Result openRoot(const QString& root, Fd* out) const;
    Result openBelow(const QString& root, const QStringList& relative, Fd* out) const;
    Result openEntry(const QString& path, bool folder, Fd* parent, QString* name) const;
    // The temporary files beside `file` (its name is not looked at), as
    // `kindOf` tells each name in its folder.
    template <class KindOf>
    QList<Result> removeTemporariesBeside(const QString& file, KindOf kindOf, QStringList* beingWritten);

    QStringList roots_;
    QStringList refused_;
    QMap<QString, FolderIdentity> identities_;
};
