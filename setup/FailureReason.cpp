/*
 * Turns an error into the short reason shown to the user. A system error number goes through a
 * switch to a fixed phrase, and several numbers share one phrase. A message text is matched by its
 * ending against the local system's words for each listed error number, then against a few endings
 * used by the registry store. The text overload always ends in the number overload or a fixed
 * phrase, so one error gets one wording either way.
 */
#include "setup/FailureReason.h"

#include <cerrno>
#include <cstring>

// Numbers not listed fall to the default, which shows the number itself: code 22 gives the generic
// phrase with "22" appended.
QString failureReason(int code) {
    switch (code) {
        case EACCES:
        case EPERM:
            return QStringLiteral("достъпът е отказан");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("няма достатъчно място на диска");
        case EROFS:
            return QStringLiteral("дискът е само за четене");
        case EIO:
            return QStringLiteral("грешка при четене или запис на диска");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("използва се от друга програма");
        case ENAMETOOLONG:
            return QStringLiteral("пътят е твърде дълъг");
        case ENOENT:
            return QStringLiteral("папката, в която трябва да бъде, липсва");
        case ENOTDIR:
            return QStringLiteral("част от пътя не е папка");
        case EISDIR:
            return QStringLiteral("на това място има папка");
        case ELOOP:
            return QStringLiteral("пътят минава през символна връзка");
        default:
            return QStringLiteral("системна грешка %1").arg(code);
    }
}

QString failureReason(const QString& detail) {
    // The fault marker carries no system words, so it is checked first and reported as a refusal.
    if (detail.contains(QLatin1String("(injected fault)"))) return failureReason(EACCES);
    // The first listed number whose strerror text ends the message wins. strerror follows the
    // current locale, so it is converted with fromLocal8Bit to match text produced in the same
    // locale.
    for (int code : {EACCES, EPERM, ENOSPC, EDQUOT, EROFS, EIO, EBUSY, ETXTBSY, ENAMETOOLONG, ENOENT, ENOTDIR,
                     EISDIR, ELOOP})
        if (detail.endsWith(QString::fromLocal8Bit(std::strerror(code)))) return failureReason(code);
    if (detail.endsWith(QLatin1String("is a folder"))) return failureReason(EISDIR);
    // The registry store's file (or its folder) cannot be written or read.
    if (detail.endsWith(QLatin1String("cannot be written"))) return failureReason(EACCES);
    // An unreadable store is reported as a damaged file rather than by an error number.
    if (detail.endsWith(QLatin1String("cannot be read"))) return QStringLiteral("файлът е повреден");
    return QStringLiteral("неизвестна причина");
}
