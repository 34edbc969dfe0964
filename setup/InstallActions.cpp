/*
 * Carries out the installer's changes. Folders go through the file layer, registry values through
 * the global registry store, and links through the helper library, loaded with dlopen for each
 * call. CREATEDIRS and CREATESHORTCUTS both use makeFolderLevels, which walks a path from the root
 * and records each level it makes. CREATESHORTCUTS makes its folders, asks the optional beforeLink
 * callback, writes each link through WINSHORTCUT, and records Desktop and StartMenu even after a
 * failure, keeping the first error. Failures write the system's words to standard error and turn
 * them into a user message with failureReason.
 */
#include "setup/InstallActions.h"

#include <dlfcn.h>
#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/os/RegistryStore.h"
#include "platform/os/ShellLink.h"
#include "setup/FailureReason.h"
#include "setup/FolderRules.h"
#include "setup/InstallLayout.h"
#include "setup/StandardError.h"

namespace {

// A function-local static holding the library override; empty means the default beside the
// executable.
QString& libraryOverride() {
    static QString path;
    return path;
}

const QString kMakerKey = QStringLiteral("Software\\Tiveron Ltd");
const QString kUninstallKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\НУВ Документи");

}  // namespace

bool makeFolderLevels(const QString& folder, QStringList* made, QString* error) {
    // Empty parts are skipped, so "/a//b/" is walked as "/a", then "/a/b".
    const QStringList parts = fs::normalize(folder).split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        // A level that is already a folder, also through a link, is left as it is.
        if (fs::isDir(path)) continue;
        const QString real = fs::resolve(path);
        // Something present that is not a folder stops the walk. Levels made before it stay on
        // disk and in `made`.
        if (fs::exists(path)) {
            if (error) *error = QStringLiteral("\"%1\" съществува, но не е директория.").arg(real);
            return false;
        }
        QString detail;
        if (!fs::makeDir(path, &detail)) {
            toStandardError(real, detail);
            if (error)
                *error = QStringLiteral("Директорията \"%1\" не може да бъде създадена: %2.")
                             .arg(real, failureReason(detail));
            return false;
        }
        // Only levels this call made are added, spelled as on disk, so exactly those can be
        // removed later.
        if (made) made->append(real);
    }
    return true;
}

namespace {

// The helper library, loaded for one call and unloaded again.
template <class Fn, class Call>
bool callWinUtil(const char* name, QString* error, Call call) {
    const QByteArray file = winUtilLibrary().toLocal8Bit();
    // RTLD_NOW resolves all symbols at load, so missing dependencies fail here rather than at the
    // call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
    void* handle = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        toStandardError(winUtilLibrary(), QString::fromLocal8Bit(::dlerror()));
        // The message tells a missing file apart from a file that exists but cannot be loaded. The
        // loader's own words go to standard error.
        if (error)
            *error = QStringLiteral("Помощната библиотека \"%1\" не може да бъде заредена: %2.")
                         .arg(winUtilLibrary(), fs::isFile(winUtilLibrary())
                                                    ? QStringLiteral("файлът не е библиотека за тази система")
                                                    : QStringLiteral("файлът липсва"));
        return false;
    }
    auto fn = reinterpret_cast<Fn>(::dlsym(handle, name));
    if (!fn) {
        if (error)
            *error = QStringLiteral("Помощната библиотека \"%1\" няма функция %2.")
                         .arg(winUtilLibrary(), QLatin1String(name));
        ::dlclose(handle);
        return false;
    }
    // True only means the function was called. The caller judges its answer, as CREATESHORTCUTS
    // does with an empty path.
    call(fn);
    ::dlclose(handle);
    return true;
}

// The store's own words go to standard error; the message names the store.
bool registryFailed(const QString& detail, QString* error) {
    // Always returns false, so a caller can write `step || registryFailed(...)`.
    const QString file = os::RegistryStore::global().fileName();
    toStandardError(file, detail);
    if (error)
        *error =
            QStringLiteral("Регистърът \"%1\" не може да бъде записан: %2.").arg(file, failureReason(detail));
    return false;
}

// Why the helper library could not write a link (it says only that it could
// not): something that is not a file in its place, or a folder that takes no
// new file.
QString linkFailure(const QString& folder, const QString& name) {
    const QString file = fs::join(folder, name + QStringLiteral(".desktop"));
    // WinShortCut gives no reason, so one is looked for: a folder in the link's place, then a
    // write probe of the folder. When neither fails, the reason is unknown.
    if (fs::isDir(file)) return failureReason(EISDIR);
    const QString why = folderWriteFailure(folder);
    return why.isEmpty() ? QStringLiteral("неизвестна причина") : why;
}

bool setValue(const QString& name, const QString& value, QString* error) {
    QString detail;
    return os::RegistryStore::global().setString(os::kHKeyLocalMachine, installationKeyPath(), name, value,
                                                 &detail) ||
           registryFailed(detail, error);
}

}  // namespace

QString installationKeyPath() {
    return QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");
}

QString winUtilLibrary() {
    if (!libraryOverride().isEmpty()) return libraryOverride();
    // /proc/self/exe links to the running executable, so the library is looked up in the
    // executable's folder.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(self).absolutePath() + QStringLiteral("/libwinutil.so");
}

void setWinUtilLibrary(const QString& path) {
    libraryOverride() = path;
}

QString startMenuGroup() {
    return QStringLiteral("Tiveron Ltd/НУВ Документи");
}

QString programLinkName() {
    return QStringLiteral("НУВ Документи");
}

QString helpLinkName() {
    return QStringLiteral("Помощна информация");
}

QString removeLinkName() {
    return QStringLiteral("Премахване");
}

QStringList helpArguments(const QString& program) {
    // For program "/opt/p" this gives "--help-file" and the help file joined to "/opt/p".
    return {QStringLiteral("--help-file"), fs::join(program, helpFileName())};
}

bool CREATEDIRS(const QString& program, const QString& data, QStringList* made, QString* error) {
    // The data folder is tried only once the program folder is fully made, and both calls append
    // to the same `made`.
    return makeFolderLevels(program, made, error) && makeFolderLevels(data, made, error);
}

bool CREATEREGS(const QString& program, const QString& data, QString* error) {
    os::RegistryStore& store = os::RegistryStore::global();
    QString detail;
    // The parent key is made before the installation key below it, and the first failure's detail
    // is reported.
    if (!store.createKey(os::kHKeyLocalMachine, kMakerKey, &detail) ||
        !store.createKey(os::kHKeyLocalMachine, installationKeyPath(), &detail))
        return registryFailed(detail, error);
    // Data is written before Program, and a failure stops before the second value.
    return setValue(QStringLiteral("Data"), data, error) &&
           setValue(QStringLiteral("Program"), program, error);
}

// The same names and folders CREATESHORTCUTS writes to, so these files can be found again from the
// recorded folders.
QStringList linkFiles(const QString& desktopFolder, const QString& groupFolder) {
    QStringList files;
    auto file = [](const QString& folder, const QString& name) {
        return fs::join(folder, name + QStringLiteral(".desktop"));
    };
    if (!desktopFolder.isEmpty()) files << file(desktopFolder, programLinkName());
    if (!groupFolder.isEmpty())
        files << file(groupFolder, programLinkName()) << file(groupFolder, helpLinkName())
              << file(groupFolder, removeLinkName());
    return files;
}

Shortcuts CREATESHORTCUTS(const QString& program, bool desktop, bool startMenu,
                          const BeforeLink& beforeLink) {
    Shortcuts s;
    const QString launcher = fs::join(program, launcherFileName());
    auto fail = [&](const QString& error) {
        // Only the first error is kept; later failures just keep ok false.
        if (s.ok) s.error = error;
        s.ok = false;
    };
    auto link = [&](const QString& target, const QString& folder, const QStringList& args,
                    const QString& name) {
        // After any failure the remaining links are skipped.
        if (!s.ok) return;
        if (beforeLink) {
            // The desktop entry WinShortCut writes for these arguments.
            const os::ShellLink entry{name, target, args, program};
            const QByteArray bytes = os::desktopEntryText(entry).toUtf8();
            if (const QString why = beforeLink(fs::join(folder, name + QStringLiteral(".desktop")), bytes, s);
                !why.isEmpty())
                return fail(why);
        }
        QString error;
        // The argument list is joined into one Exec string for the library.
        const QString made = WINSHORTCUT(target, folder, os::joinExecArguments(args), program, name, &error);
        if (made.isEmpty())
            fail(error.isEmpty() ? QStringLiteral("Връзката \"%1\" не може да бъде записана в \"%2\": %3.")
                                       .arg(name, folder, linkFailure(folder, name))
                                 : error);
        else
            s.links << made;
    };
    // Each folder is recorded once it is there, so that the links made in it
    // are found again also when a later link fails.
    auto folderFor = [&](const QString& folder, QString* recorded) {
        QString error;
        // On failure the recorded folder stays empty, and every later link returns at once because
        // ok is false.
        if (!makeFolderLevels(folder, &s.madeFolders, &error)) return fail(error);
        *recorded = fs::resolve(folder);
    };
    if (desktop) {
        folderFor(os::desktopFolder(), &s.desktopFolder);
        link(launcher, s.desktopFolder, {}, programLinkName());
    }
    // The start-menu group is not tried after a desktop failure.
    if (startMenu && s.ok) {
        folderFor(os::startMenuFolder(startMenuGroup()), &s.groupFolder);
        link(launcher, s.groupFolder, {}, programLinkName());
        link(launcher, s.groupFolder, helpArguments(program), helpLinkName());
        link(fs::join(program, uninstallerFileName()), s.groupFolder, {}, removeLinkName());
    }
    // Both values, always, with what was made.
    QString error;
    // Written even after a failure, as "" for a folder not asked for or not made. StartMenu is
    // skipped when writing Desktop fails.
    if (!setValue(QStringLiteral("Desktop"), s.desktopFolder, &error) ||
        !setValue(QStringLiteral("StartMenu"), s.groupFolder, &error))
        fail(error);
    return s;
}

QString WINSHORTCUT(const QString& target, const QString& linkFolder, const QString& arguments,
                    const QString& workingFolder, const QString& linkName, QString* error) {
    using Fn = const char* (*)(const char*, const char*, const char*, const char*, const char*);
    QString result;
    const QByteArray a = target.toUtf8(), b = linkFolder.toUtf8(), c = arguments.toUtf8(),
                     d = workingFolder.toUtf8(), e = linkName.toUtf8();
    // The answer is copied into a QString inside the callback, so the copy is made before the
    // library is unloaded.
    callWinUtil<Fn>("WinShortCut", error, [&](Fn fn) {
        result =
            QString::fromUtf8(fn(a.constData(), b.constData(), c.constData(), d.constData(), e.constData()));
    });
    return result;
}

QString WINFOLDERS(const QString& name, QString* error) {
    using Fn = const char* (*)(const char*);
    QString result;
    const QByteArray n = name.toUtf8();
    callWinUtil<Fn>("WinFolders", error, [&](Fn fn) { result = QString::fromUtf8(fn(n.constData())); });
    return result;
}

int REGDELETEKEYA(unsigned root, const QString& keyPath) {
    os::RegistryStore& store = os::RegistryStore::global();
    // A missing key gives 2, which REMOVEREGS does not count as a failure.
    if (!store.keyExists(root, keyPath)) return 2;
    return store.deleteKey(root, keyPath) ? 0 : 5;
}

bool REMOVEREGS() {
    bool ok = true;
    for (const QString& key : {installationKeyPath(), kUninstallKey})
        ok = REGDELETEKEYA(os::kHKeyLocalMachine, key) != 5 && ok;
    return ok;
}
