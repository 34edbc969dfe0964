#pragma once
// The identity of a folder on disk: the device and inode it lies on, and its
// real path (every symbolic link on the way resolved). Two spellings name the
// same folder when their device and inode agree; a folder replaced by another,
// or reached through a symbolic link that now leads elsewhere, has another
// identity or another real path.

#include <QString>
#include <optional>

struct FolderIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    QString real;

    // The same folder: the same device and inode.
    bool sameAs(const FolderIdentity& other) const { return device == other.device && inode == other.inode; }
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// The identity of the folder a path names (links followed); nothing when there
// is no folder there.
std::optional<FolderIdentity> folderIdentity(const QString& path);

// Whether two paths name one existing folder.
bool sameFolder(const QString& a, const QString& b);

// The folder at `path` now, when it is still the folder recorded there in an
// earlier run: the path itself names a folder (not a symbolic link), spelled
// exactly as on disk, and its real path is the recorded one (when one was
// recorded). Device and inode are not compared: they change when a home is
// restored from a backup or a disk is mounted as another device. They are
// taken now instead, so that a folder swapped while this run works is found
// out (SafeRemover::expectIdentity).
std::optional<FolderIdentity> recordedFolderNow(const QString& path, const QString& recordedReal);
