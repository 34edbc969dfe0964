#include "setup/InstallActions.h"

#include <dlfcn.h>
#include <QDir>
#include <QFileInfo>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/os/RegistryStore.h"
#include "platform/os/ShellLink.h"
#include "setup/InstallLayout.h"

namespace {

QString& libraryOverride() {
    static QString path;
    return path;
}

const QString kMakerKey = QStringLiteral("Software\\Tiveron Ltd");
const QString kUninstallKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\НУВ Документи");

}  // namespace

bool makeFolderLevels(const QString& folder, QStringList* made, QString* error) {
    const QStringList parts = fs::normalize(folder).split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += u'/' + part;
        if (fs::isDir(path)) continue;
        if (fs::exists(path)) {
            if (error) *error = QStringLiteral("\"%1\" съществува, но не е директория.").arg(path);
            return false;
        }
        if (!fs::makeDir(path, error)) return false;
        if (made) made->append(fs::resolve(path));
    }
    return true;
}

namespace {

// The helper library, loaded for one call and unloaded again.
template <class Fn, class Call>
bool callWinUtil(const char* name, QString* error, Call call) {
    const QByteArray file = winUtilLibrary().toLocal8Bit();
    void* handle = ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = QStringLiteral("Помощната библиотека не може да бъде заредена: %1")
                         .arg(QString::fromLocal8Bit(::dlerror()));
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
    call(fn);
    ::dlclose(handle);
    return true;
}

bool setValue(const QString& name, const QString& value, QString* error) {
    return os::RegistryStore::global().setString(os::kHKeyLocalMachine, installationKeyPath(), name, value,
                                                 error);
}

}  // namespace

QString installationKeyPath() {
    return QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");
}

QString winUtilLibrary() {
    if (!libraryOverride().isEmpty()) return libraryOverride();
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
    return {QStringLiteral("--help-file"), fs::join(program, helpFileName())};
}

bool CREATEDIRS(const QString& program, const QString& data, QStringList* made, QString* error) {
    return makeFolderLevels(program, made, error) && makeFolderLevels(data, made, error);
}

bool CREATEREGS(const QString& program, const QString& data, QString* error) {
    os::RegistryStore& store = os::RegistryStore::global();
    return store.createKey(os::kHKeyLocalMachine, kMakerKey, error) &&
           store.createKey(os::kHKeyLocalMachine, installationKeyPath(), error) &&
           setValue(QStringLiteral("Data"), data, error) &&
           setValue(QStringLiteral("Program"), program, error);
}

Shortcuts CREATESHORTCUTS(const QString& program, bool desktop, bool startMenu) {
    Shortcuts s;
    const QString launcher = fs::join(program, launcherFileName());
    auto link = [&](const QString& target, const QString& folder, const QStringList& args,
                    const QString& name) {
        if (!s.ok) return;
        const QString made =
            WINSHORTCUT(target, folder, os::joinExecArguments(args), program, name, &s.error);
        if (made.isEmpty()) {
            s.ok = false;
            if (s.error.isEmpty())
                s.error =
                    QStringLiteral("Връзката \"%1\" не може да бъде записана в \"%2\".").arg(name, folder);
        } else {
            s.links << made;
        }
    };
    if (desktop) {
        const QString folder = os::desktopFolder();
        s.ok = makeFolderLevels(folder, &s.madeFolders, &s.error);
        link(launcher, folder, {}, programLinkName());
        if (s.ok) s.desktopFolder = fs::resolve(folder);
    }
    if (startMenu && s.ok) {
        const QString group = os::startMenuFolder(startMenuGroup());
        s.ok = makeFolderLevels(group, &s.madeFolders, &s.error);
        link(launcher, group, {}, programLinkName());
        link(launcher, group, helpArguments(program), helpLinkName());
        link(fs::join(program, uninstallerFileName()), group, {}, removeLinkName());
        if (s.ok) s.groupFolder = fs::resolve(group);
    }
    if (s.ok)
        s.ok = setValue(QStringLiteral("Desktop"), s.desktopFolder, &s.error) &&
               setValue(QStringLiteral("StartMenu"), s.groupFolder, &s.error);
    return s;
}

QString WINSHORTCUT(const QString& target, const QString& linkFolder, const QString& arguments,
                    const QString& workingFolder, const QString& linkName, QString* error) {
    using Fn = const char* (*)(const char*, const char*, const char*, const char*, const char*);
    QString result;
    const QByteArray a = target.toUtf8(), b = linkFolder.toUtf8(), c = arguments.toUtf8(),
                     d = workingFolder.toUtf8(), e = linkName.toUtf8();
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
    if (!store.keyExists(root, keyPath)) return 2;
    return store.deleteKey(root, keyPath) ? 0 : 5;
}

bool REMOVEREGS() {
    bool ok = true;
    for (const QString& key : {installationKeyPath(), kUninstallKey})
        ok = REGDELETEKEYA(os::kHKeyLocalMachine, key) != 5 && ok;
    return ok;
}
