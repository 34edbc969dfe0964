#include "app/FirmFolders.h"

#include <QRegularExpression>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/os/RegistryStore.h"
#include "platform/text/XbaseString.h"
#include "ui/WindowsServices.h"

QString installationKey() {
    return QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");
}

QString installationDataFolder() {
    return QUERYREGISTRY(os::kHKeyLocalMachine, installationKey() + u'\\', QStringLiteral("Data"));
}

DataPrefix dataPrefix(const QString& dataValue) {
    DataPrefix p;
    if (text::isBlank(dataValue)) {
        p.error = QStringLiteral(
            "Папката за данни на програмата не може да бъде прочетена от регистъра!#"
            "Папка на нова фирма или отчетна година не може да бъде създадена.#"
            "Моля, инсталирайте програмата отново.");
        return p;
    }
    // Each failure leaves prefix empty and fills error, using "#" line breaks as appMessage()
    // expects.
    if (dataValue.size() > kMaxDataFolderLength) {
        p.error = QStringLiteral(
                      "Пътят на папката за данни \"%1\" е по-дълъг от %2 знака!#"
                      "Папка на нова фирма или отчетна година не може да бъде създадена.")
                      .arg(fs::displayPath(dataValue), QString::number(kMaxDataFolderLength));
        return p;
    }
    p.prefix = dataValue + u'\\';
    return p;
}

QString numberFolderName(int number) {
    QString t = QString::number(number);
    // For example, 3 gives "F03" and 12 gives "F12"; only one-digit numbers are padded.
    if (t.size() == 1) t.prepend(u'0');
    return u'F' + t;
}

QString firmFolderPath(const QString& prefix, const QString& year, const QString& numberFolder) {
    return prefix + year + u'\\' + numberFolder + QStringLiteral("\\VUDI\\");
}

bool makeFirmFolders(const QString& prefix, const QString& year, const QString& numberFolder,
                     QStringList* made) {
    const auto make = [made](const QString& folder) {
        if (!fs::makeDir(folder)) return false;
        if (made) made->append(folder);
        return true;
    };
    const QString yearFolder = prefix + year;
    // An existing year folder is reused and not recorded, so an undo removes only what this call
    // made; the number folder must be new.
    if (!fs::isDir(yearFolder) && !make(yearFolder)) return false;
    const QString number = yearFolder + u'\\' + numberFolder;
    return make(number) && make(number + QStringLiteral("\\VUDI"));
}

void removeFolders(const QStringList& folders) {
    // Reverse order removes VUDI before its number folder, and the number folder before a new year
    // folder.
    for (qsizetype i = folders.size() - 1; i >= 0; --i) fs::removeDir(folders.at(i));
}

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

}  // namespace

bool isValidFirmFolder(const QString& dir) {
    if (text::isBlank(dir) || !fs::isCleanAbsolute(dir)) return false;
    QString d = dir;
    while (!d.isEmpty() && isSeparator(d.back())) d.chop(1);
    qsizetype cut = d.size() - 1;
    while (cut >= 0 && !isSeparator(d.at(cut))) --cut;
    if (cut < 0) return false;
    return d.mid(cut + 1).compare(QStringLiteral("VUDI"), Qt::CaseInsensitive) == 0;
}

QString withTrailingSeparator(const QString& dir) {
    if (!dir.isEmpty() && isSeparator(dir.back())) return dir;
    return dir + u'\\';
}

QString hostFirmFolder(const QString& hostDir) {
    QString d = hostDir;
    // Every occurrence is replaced, so "C:\A\SYSTEM" becomes "C:\A\VUDI".
    d.replace(QStringLiteral("\\SYSTEM"), QStringLiteral("\\VUDI"));
    d.replace(QStringLiteral("/SYSTEM"), QStringLiteral("/VUDI"));
    return d;
}

QString hostTablePath(const QString& firmDir, const QString& file) {
    static const QRegularExpression vudi(QStringLiteral("([\\\\/])VUDI[\\\\/]"));
    QString d = firmDir;
    // The captured separator is reused, so "C:\D\F03\VUDI\" with "X.DBF" becomes
    // "C:\D\F03\Dbf\X.DBF".
    d.replace(vudi, QStringLiteral("\\1Dbf\\1") + file);
    return d;
}

bool firmFolderHoldsTables(const QString& firmDir) {
    QString dir = firmDir;
    // Only one trailing separator is removed before the folder is tested and searched for .dbf
    // files.
    if (!dir.isEmpty() && isSeparator(dir.back())) dir.chop(1);
    if (dir.isEmpty() || !fs::isDir(dir)) return false;
    return !fs::list(dir + QStringLiteral("\\*.dbf")).isEmpty();
}
