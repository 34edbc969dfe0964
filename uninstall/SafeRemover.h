#pragma once
// Removal of files and folders that never leaves the folders it is given (the
// roots: the folders an installation recorded) and never follows a symbolic
// link: every folder below a root is opened without following links, one
// level after the other, and a link met on the way or as the thing to remove
// is refused (a link inside a folder that is removed whole goes as a link).
// The root folder and the home folder are refused as roots and are never
// removed.
//
// Every removal asks the file layer's fault hook first (Op::Erase), so tests
// can make it fail.

#include <QByteArray>
#include <QString>
#include <QStringList>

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
        QString detail;
    };

    // Roots that are not full clean paths, or are the root or home folder, are
    // left out (see refusedRoots()).
    explicit SafeRemover(const QStringList& roots);
    const QStringList& roots() const { return roots_; }
    const QStringList& refusedRoots() const { return refused_; }
    bool isRoot(const QString& path) const;

    // A regular file below a root; with a hash (SHA-256 in hex) only while its
    // contents still have that hash.
    Result removeFile(const QString& path, const QByteArray& sha256 = QByteArray());
    // An empty folder that is a root, lies below one or above one.
    Result removeEmptyFolder(const QString& path);
    // A folder below a root with everything in it.
    Result removeTree(const QString& path);
    // The regular files (or, with `folders`, the folders) below a root that
    // match a relative pattern ("dbf/Menus.cdx", "red/temp*.red"), each
    // component matched without regard to case; links are not followed.
    QStringList matching(const QString& root, const QString& pattern, bool folders = false) const;
    // The folders directly in a folder below (or at) a root, links left out.
    QStringList subfolders(const QString& folder) const;

    struct Fd;  // an open folder (the implementation's)

  private:
    QString rootOf(const QString& path) const;
    Result openEntry(const QString& path, bool folder, Fd* parent, QString* name) const;

    QStringList roots_;
    QStringList refused_;
};
