#include "setup/InstallRun.h"

#include <QFile>
#include <QMap>
#include <algorithm>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/os/RegistryStore.h"
#include "platform/table/Engine.h"
#include "setup/FolderRules.h"
#include "setup/InstallActions.h"
#include "setup/InstallLayout.h"
#include "setup/SafeRemover.h"
#include "setup/StandardError.h"

namespace {

const QStringList kRegistryValues{QStringLiteral("Data"), QStringLiteral("Program"),
                                  QStringLiteral("Desktop"), QStringLiteral("StartMenu")};

template <class List>
auto reversed(const List& list) {
    List out = list;
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

// The installation's registry values before this run wrote them.
struct InstallRun::RegistryValues {
    bool keyExisted = false;
    QMap<QString, std::optional<QString>> values;
};

int installStepCount(int files, bool links) {
    return 2 + files + (links ? 1 : 0) + 1;
}

InstallRun::InstallRun(const InstallChoices& choices, QList<PayloadFile> files, PayloadReader read)
    : choices_(choices),
      files_(std::move(files)),
      read_(std::move(read)),
      program_(choices.program),
      data_(choices.data) {}

void InstallRun::status(const QString& text) {
    step_ = text;
    if (onStatus) onStatus(text);
}

void InstallRun::step() {
    if (onStep) onStep();
}

bool InstallRun::fail(const QString& why) {
    failedStep_ = step_;
    failure_ = why;
    takeBack();
    return false;
}

bool InstallRun::record() {
    QString detail;
    if (manifest_.save(manifestFile_, &detail)) {
        manifestWritten_ = true;
        return true;
    }
    toStandardError(manifestFile_, detail);
    return fail(QStringLiteral("Записът на инсталацията \"%1\" не може да бъде записан.").arg(manifestFile_));
}

bool InstallRun::run() {
    status(QStringLiteral("Създаване на директории..."));
    const FolderCheck check = checkInstallationFolders(choices_.program, choices_.data, choices_.ownData);
    if (!check.ok()) return fail(check.message);
    if (files_.isEmpty())
        return fail(QStringLiteral("Инсталационната програма не носи файловете на програмата."));
    if (!makeFolders()) return false;
    step();

    status(QStringLiteral("Създаване на Windows Registry записи..."));
    os::RegistryStore& store = os::RegistryStore::global();
    registryBefore_ = std::make_shared<RegistryValues>();
    registryBefore_->keyExisted = store.keyExists(os::kHKeyLocalMachine, installationKeyPath());
    for (const QString& name : kRegistryValues) {
        const std::optional<os::RegValue> v = store.value(os::kHKeyLocalMachine, installationKeyPath(), name);
        registryBefore_->values.insert(name, v ? std::optional<QString>(v->text) : std::nullopt);
    }
    QString error;
    if (!CREATEREGS(program_, data_, &error)) return fail(error);
    step();

    status(QStringLiteral("Копиране на файлове..."));
    for (const PayloadFile& file : files_) {
        status(QStringLiteral("Копиране на файл ") + file.name);
        if (!writePayloadFile(file)) return false;
        step();
    }
    const bool hadFirmList = fs::exists(fs::join(program_, firmListFileName()));
    if (!createFirmList(program_, &manifest_, &error)) return fail(error);
    if (!hadFirmList) writtenFiles_ << fs::resolve(fs::join(program_, firmListFileName()));
    if (!record()) return false;

    if (choices_.desktop || choices_.startMenu) {
        status(QStringLiteral("Създаване на икони и/или програмна група..."));
        if (!makeLinks()) return false;
        step();
    }
    step();
    return true;
}

bool InstallRun::makeFolders() {
    // What was there before: the names the program makes at run time that were
    // in the folder already, and the record of an earlier installation.
    const QString existing = fs::resolve(choices_.program);
    const QStringList before = runtimeNamesIn(existing);
    earlier_ = InstallManifest::load(InstallManifest::pathIn(existing));

    QString error;
    const bool made = CREATEDIRS(choices_.program, choices_.data, &madeFolders_, &error);
    for (const QString& f : madeFolders_) manifest_.addFolder(f);
    if (!made) return fail(error);
    program_ = fs::resolve(choices_.program);
    data_ = fs::resolve(choices_.data);
    if (!manifest_.setProgram(program_) || !manifest_.setData(data_))
        return fail(QStringLiteral("Директорията \"%1\" не може да бъде отворена.")
                        .arg(manifest_.program().path.isEmpty() ? program_ : data_));
    manifest_.runtimeBefore = before;
    if (earlier_) manifest_.merge(*earlier_);
    manifestFile_ = InstallManifest::pathIn(program_);
    return record();
}

bool InstallRun::writePayloadFile(const PayloadFile& file) {
    const std::optional<QByteArray> bytes = read_(file.name);
    if (!bytes)
        return fail(QStringLiteral("Файлът \"%1\" липсва в инсталационната програма.").arg(file.name));
    const QString target = fs::join(program_, file.name);
    QStringList made;
    QString error;
    const bool folder = makeFolderLevels(fs::folderOf(target), &made, &error);
    for (const QString& f : made) {
        manifest_.addFolder(f);
        madeFolders_ << f;
    }
    if (!folder) return fail(error);
    if (!fs::writeAtomic(target, *bytes, &error)) {
        toStandardError(target, error);
        return fail(QStringLiteral("Файлът \"%1\" не може да бъде записан.").arg(fs::resolve(target)));
    }
    const QString real = fs::resolve(target);
    const QFile::Permissions read =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions run = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(real, file.executable ? read | run : read);
    manifest_.addFile(real, *bytes);
    writtenFiles_ << real;
    return record();
}

bool InstallRun::makeLinks() {
    const Shortcuts made = CREATESHORTCUTS(program_, choices_.desktop, choices_.startMenu);
    for (const QString& f : made.madeFolders) {
        manifest_.addFolder(f);
        madeFolders_ << f;
    }
    for (const QString& l : made.links) {
        manifest_.addLink(l, fs::readAll(l).value_or(QByteArray()));
        writtenLinks_ << l;
    }
    manifest_.desktop = made.desktopFolder;
    manifest_.startMenu = made.groupFolder;
    if (!record()) return false;
    if (!made.ok) return fail(made.error);
    return true;
}

bool InstallRun::createFirmList(const QString& program, InstallManifest* manifest, QString* error) {
    const QString list = fs::join(program, firmListFileName());
    if (fs::exists(list)) return true;
    auto failed = [&](const QString& detail) {
        toStandardError(list, detail);
        if (error) *error = QStringLiteral("Списъкът на фирмите \"%1\" не може да бъде създаден.").arg(list);
        return false;
    };
    // Made under a temporary name, then renamed into place.
    const QString temporary = list + QStringLiteral(".new");
    if (fs::exists(temporary)) fs::erase(temporary);
    dbf::Engine& tables = dbf::Engine::global();
    if (!tables.createTable(temporary, firmListFields())) return failed(tables.lastError());
    QString detail;
    if (!fs::renameFile(temporary, list, &detail)) {
        fs::erase(temporary);
        return failed(detail);
    }
    const std::optional<QByteArray> bytes = fs::readAll(list, &detail);
    if (!bytes) return failed(detail);
    manifest->addFile(fs::resolve(list), *bytes);
    return true;
}

void InstallRun::takeBack() {
    SafeRemover remover({program_});
    if (!manifest_.program().path.isEmpty()) remover.expectIdentity(program_, manifest_.program().identity);
    // True when the thing stays; its reason is kept.
    auto stays = [&](const SafeRemover::Result& r) {
        if (r.outcome == SafeRemover::Outcome::Removed || r.outcome == SafeRemover::Outcome::Missing)
            return false;
        leftBehind_ << r.detail;
        return true;
    };
    // The files and links this run wrote, the last first; one an earlier
    // installation recorded stays recorded, with what this run wrote.
    for (const QString& path : reversed(writtenFiles_)) {
        if (earlier_ && earlier_->file(path)) continue;
        if (const auto e = manifest_.file(path); e && !stays(remover.removeFile(path, e->sha256)))
            manifest_.forget(path);
    }
    for (const QString& path : reversed(writtenLinks_)) {
        if (earlier_ && earlier_->link(path)) continue;
        if (const auto e = manifest_.link(path); e && !stays(remover.removeWrittenFile(path, e->sha256)))
            manifest_.forget(path);
    }
    // The record goes when it holds nothing, so that the folder it lies in can go.
    const bool keepRecord = earlier_ || !leftBehind_.isEmpty();
    if (manifestWritten_ && !keepRecord) stays(remover.removeFile(manifestFile_));
    for (const QString& path : reversed(madeFolders_))
        if (const auto f = manifest_.folder(path); f && !stays(remover.removeMadeFolder(*f)))
            manifest_.forget(path);
    restoreRegistry();
    // What stays recorded: the earlier installation's record with what this
    // run wrote again, and what could not be taken back.
    if (earlier_) manifest_.takePlacesOf(*earlier_);
    if ((earlier_ || !leftBehind_.isEmpty()) && manifestWritten_ && fs::isDir(program_)) {
        QString detail;
        if (!manifest_.save(manifestFile_, &detail)) {
            toStandardError(manifestFile_, detail);
            leftBehind_ << QStringLiteral("Записът на инсталацията \"%1\" не може да бъде записан.")
                               .arg(manifestFile_);
        }
    }
}

void InstallRun::restoreRegistry() {
    if (!registryBefore_) return;
    os::RegistryStore& store = os::RegistryStore::global();
    const QString key = installationKeyPath();
    bool ok = true;
    if (!registryBefore_->keyExisted) {
        ok = REGDELETEKEYA(os::kHKeyLocalMachine, key) != 5;
    } else {
        for (const QString& name : kRegistryValues) {
            const std::optional<QString> old = registryBefore_->values.value(name);
            if (old)
                ok = store.setString(os::kHKeyLocalMachine, key, name, *old) && ok;
            else if (store.value(os::kHKeyLocalMachine, key, name))
                ok = store.deleteValue(os::kHKeyLocalMachine, key, name) && ok;
        }
    }
    if (!ok)
        leftBehind_
            << QStringLiteral("Записите в регистъра \"%1\" не могат да бъдат върнати.").arg(store.fileName());
}
