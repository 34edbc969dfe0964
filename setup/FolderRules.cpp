/*
 * Checks the installation folders before anything is written, and supplies the default folder
 * names. checkInstallationFolders runs problemOf on the program folder and then on the data
 * folder. After that come the data-only checks: code page 1251, the length limit, and a real write
 * probe through folderWriteFailure for an existing folder. It stops at the first problem, and
 * programFolder in the result tells which folder's field the message is about.
 */
#include "setup/FolderRules.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/text/Cp1251.h"
#include "setup/FailureReason.h"
#include "setup/FolderIdentity.h"

namespace {

// Other_Control is the Cc category: tab, newline and the other C0 and C1 control codes.
bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// The reason one folder cannot be used, or "".
QString problemOf(const QString& folder, bool data) {
    // The checks run in a fixed order and the first that fails gives the reason. `data` only
    // chooses the wording for "%".
    if (hasControlCharacter(folder)) return QStringLiteral("съдържа непозволени (управляващи) знаци.");
    if (folder.contains(u'\\'))
        return QStringLiteral("\"%1\" съдържа \"\\\", който програмата чете като разделител на директории.")
            .arg(folder);
    // A link's command line would carry the program folder, and the desktop
    // reads "%" there as the start of a field code. The data folder keeps the
    // rule it has always had.
    if (folder.contains(u'%'))
        return (data ? QStringLiteral(
                           "\"%1\" съдържа \"%\", който не се допуска в директорията за данни (в нея "
                           "програмата създава папките на фирмите).")
                     : QStringLiteral(
                           "\"%1\" съдържа \"%\", с който иконите на работния плот и в менюто не могат да "
                           "стартират програмата."))
            .arg(folder);
    if (!isFullPath(folder))
        return QStringLiteral("\"%1\" трябва да бъде пълен път, започващ с \"/\", без \".\" и \"..\".")
            .arg(folder);
    if (isProtectedFolder(folder))
        return QStringLiteral("\"%1\" е основната или домашната директория; изберете директория под нея.")
            .arg(folder);
    return QString();
}

}  // namespace

bool isFullPath(const QString& path) {
    return path.startsWith(u'/') && fs::isCleanAbsolute(path);
}

bool isProtectedFolder(const QString& path) {
    // Both sides are cleaned, so with home "/home/u", the path "/home/u/" also matches. sameFolder
    // catches a path that reaches the root or home through a link, but only for a folder that
    // exists; a missing path is caught by spelling alone.
    const QString clean = QDir::cleanPath(path);
    const QString home = QDir::cleanPath(QDir::homePath());
    return clean == u"/" || clean == home || sameFolder(clean, QStringLiteral("/")) ||
           sameFolder(clean, home);
}

FolderCheck checkInstallationFolders(const QString& program, const QString& data, bool ownData) {
    FolderCheck check;
    if (const QString p = problemOf(program, false); !p.isEmpty()) {
        check.message = QStringLiteral("Програмната директория ") + p;
        return check;
    }
    // From here on the messages concern the data folder. When that folder follows the program
    // folder (ownData false), the flag still points at the program folder field.
    check.programFolder = !ownData;
    if (const QString p = problemOf(data, true); !p.isEmpty()) {
        check.message = QStringLiteral("Директорията за данни ") + p;
        return check;
    }
    // The firm list keeps the firm folders below it in code page 1251.
    for (const QChar c : data) {
        bool ok = false;
        // toCp1251 clears ok for a character with no code in 1251, and the first such character is
        // named in the message.
        text::toCp1251(c, &ok);
        if (!ok) {
            check.message = QStringLiteral(
                                "Директорията за данни \"%1\" съдържа знака \"%2\", който списъкът на "
                                "фирмите не може да запише.")
                                .arg(data, QString(c));
            return check;
        }
    }
    // size() counts UTF-16 units. Every character that passed the 1251 check is one unit, so this
    // is the character count: 85 plus the 15 of the firm part gives the column's 100.
    if (data.size() > kMaxDataFolderLength) {
        check.message = QStringLiteral(
                            "Пътят на директорията за данни \"%1\" е по-дълъг от %2 знака:#"
                            "папките на фирмите под нея не биха се побрали в списъка на фирмите.")
                            .arg(data, QString::number(kMaxDataFolderLength));
        return check;
    }
    // An existing data folder must take the firm folders the program makes.
    if (fs::isDir(data)) {
        if (const QString why = folderWriteFailure(data); !why.isEmpty()) {
            check.message =
                QStringLiteral(
                    "Директорията за данни \"%1\" не позволява запис (%2): програмата не би могла "
                    "да създаде в нея папките на фирмите.")
                    .arg(fs::resolve(data), why);
            return check;
        }
    }
    check.programFolder = true;
    return check;
}

QString folderWriteFailure(const QString& folder) {
    const QString real = fs::resolve(folder);
    // The probe name carries the process id and the attempt number. O_EXCL makes a taken name fail
    // with EEXIST, so the next number is tried, and O_NOFOLLOW refuses a symbolic link at that
    // name. After 100 taken names the reason given is that of EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString probe =
            real + QStringLiteral("/.vudi-write-test.%1-%2.tmp").arg(::getpid()).arg(attempt);
        QString injected;
        // The fault hook is asked before the real open, and its message supplies the reason.
        if (fs::injectedFault(fs::Op::Write, probe, &injected)) return failureReason(injected);
        const QByteArray name = QFile::encodeName(probe);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return failureReason(errno);
        }
        ::close(fd);
        ::unlink(name.constData());
        return QString();
    }
    return failureReason(EEXIST);
}

// Plain append with no cleaning: "/opt/x/" gives "/opt/x//data".
QString dataDirOf(const QString& programDir) {
    return programDir + QStringLiteral("/data");
}

// GenericDataLocation is the user's shared data folder, for example ~/.local/share on Linux.
QString defaultProgramFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tiveron Ltd/НУВ Документи");
}
