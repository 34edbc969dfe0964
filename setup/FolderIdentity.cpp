/*
 * Reads folder identities with stat calls. folderIdentity follows links and records the canonical
 * path. sameFolder compares two identities by device and inode only. recordedFolderNow uses lstat,
 * so a symbolic link at the path itself is refused, and it accepts the folder only when its
 * canonical path matches a non-empty recorded one.
 */
#include "setup/FolderIdentity.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>

std::optional<FolderIdentity> folderIdentity(const QString& path) {
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino), QFileInfo(path).canonicalFilePath()};
}

bool sameFolder(const QString& a, const QString& b) {
    const std::optional<FolderIdentity> x = folderIdentity(a), y = folderIdentity(b);
    return x && y && x->sameAs(*y);
}

std::optional<FolderIdentity> recordedFolderNow(const QString& path, const QString& recordedReal) {
    struct stat st;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!recordedReal.isEmpty() && real != recordedReal) return std::nullopt;
    return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino), real};
}
