/*
 * Takes an exclusive open-file-description write lock on the lock file in the constructor and
 * gives it back in the destructor. The constructor retries when the file it locked is no longer
 * the one at the path, because a holder unlinks the file as it finishes.
 */
#include "setup/InstallLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/os/RegistryStore.h"
#include "setup/FailureReason.h"

QString InstallLock::fileName() {
    return os::RegistryStore::global().fileName() + QStringLiteral(".install-lock");
}

InstallLock::InstallLock() : file_(fileName()) {
    const QByteArray name = QFile::encodeName(file_);
    // The registry store's folder may not exist yet, and open with O_CREAT does not make missing
    // parent folders.
    QDir().mkpath(QFileInfo(file_).absolutePath());
    // The holder removes the file when it is done; a run that opened it just
    // before and then takes the lock on the removed file must open it anew.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // With O_NOFOLLOW, the open fails when the path is a symbolic link.
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error_ = QStringLiteral(
                         "Файлът \"%1\", с който се пази, че тече една инсталация, не може да бъде "
                         "създаден: %2.")
                         .arg(file_, failureReason(errno));
            return;
        }
        // A zeroed flock has l_start 0 and l_len 0, which locks the whole file.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // F_OFD_SETLK does not wait. A lock held by another run fails at once with EAGAIN or
        // EACCES, which gets the "another installation is running" message rather than a file
        // error.
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            const int code = errno;
            ::close(fd);
            error_ = code == EAGAIN || code == EACCES
                         ? QStringLiteral(
                               "В момента тече друга инсталация или премахване на НУВ Документи. "
                               "Изчакайте да завърши и опитайте отново.")
                         : QStringLiteral("Файлът \"%1\" не може да бъде заключен: %2.")
                               .arg(file_, failureReason(code));
            return;
        }
        struct stat held, named;
        // Matching device and inode show that the locked descriptor is still the file at the path.
        // A mismatch, or a path that is gone, means the holder unlinked it in between, so the loop
        // opens the file anew.
        if (::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
    // The loop gives up after 100 attempts in which the locked file never matched the path.
    error_ = QStringLiteral("Файлът \"%1\" не може да бъде заключен.").arg(file_);
}

InstallLock::~InstallLock() {
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(file_).constData());
    ::close(fd_);
}
