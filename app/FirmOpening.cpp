/*
 * Carries out the shared last step of a new firm or a new year. It runs
 * ExclusiveFirmList::openFirmFolder, then turns its outcome into one Bulgarian message box.
 */
#include "app/FirmOpening.h"

#include "app/AppMessage.h"
#include "app/FirmFolders.h"
#include "platform/fs/Path.h"
#include "platform/text/XbaseString.h"

QString firmListUnavailableText(const QString& why) {
    return QStringLiteral("Списъкът на фирмите не може да бъде отворен за запис.#") + why +
           QStringLiteral("#Опитайте отново по-късно.");
}

bool openFirmFolderAndTell(xb::Part* owner, FirmOpening what, ExclusiveFirmList& list, const QString& prefix,
                           const FirmRow& row) {
    // `year` only picks the wording of the messages; the folder work is the same for both.
    const bool year = what == FirmOpening::NewYear;
    const ExclusiveFirmList::Opened opened = list.openFirmFolder(prefix, row);
    // The reason is read and the list closed before any message is shown, so the exclusive hold
    // ends first.
    const QString why = list.error();
    list.close();
    switch (opened) {
        case ExclusiveFirmList::Opened::Yes:
            break;
        // makeFirmFolders gives only false, not a cause, so the message offers both likely causes.
        case ExclusiveFirmList::Opened::FoldersFailed:
            appMessage(
                owner, QStringLiteral("Грешка!"),
                QStringLiteral("Не може да бъде създадена ") +
                    (year ? QStringLiteral("нова отчетна година за фирмата") : QStringLiteral("нова фирма")) +
                    QStringLiteral(" поради една от следните причини: ##"
                                   "1. Възможно е да нямате права за създаване на нови директории. # "
                                   "За този проблем трябва да се обърнете към вашия системен "
                                   "администратор! ## "
                                   "2. Вече е създадена фирма с този номер от друг потребител на "
                                   "системата."));
            return false;
        case ExclusiveFirmList::Opened::RowFailed:
            // `why` holds the write-failure text that append() set.
            appMessage(owner, QStringLiteral("Грешка!"),
                       (year ? QStringLiteral("Новата отчетна година") : QStringLiteral("Новата фирма")) +
                           QStringLiteral(" не може да бъде записана в списъка на фирмите.#") + why);
            return false;
    }
    // The path shown stops at the number folder, without "\VUDI\". For prefix "D:\Data\", year
    // "2024" and number 5 it is "D:\Data\2024\F05".
    appMessage(owner, QStringLiteral("Информация"),
               (year ? QStringLiteral("Новата отчетна година за фирма: ")
                     : QStringLiteral("Новата база данни за фирма: ")) +
                   text::allTrim(row.name) + QStringLiteral(" #") +
                   QStringLiteral("беше успешно създадена в: ") +
                   fs::displayPath(prefix + row.year + u'\\' + numberFolderName(row.number)) +
                   QStringLiteral("#За да е достъпна тя, е необходимо рестартиране на програмата."));
    return true;
}
