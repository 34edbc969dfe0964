#include "setup/InstallRun.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/os/RegistryStore.h"
#include "platform/table/Engine.h"
#include "platform/table/TemporaryName.h"
#include "setup/FailureReason.h"
#include "setup/FolderIdentity.h"
#include "setup/FolderRules.h"
#include "setup/InstallActions.h"
#include "setup/InstallLayout.h"
#include "setup/InstallLock.h"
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

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The SHA-256 of a regular file (not through a symbolic link); "" when there
// is none or it cannot be read.
QByteArray hashOfFile(const QString& path) {
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return QByteArray();
    const std::optional<QByteArray> bytes = fs::readAll(path);
    return bytes ? sha256Hex(*bytes) : QByteArray();
}

// The record that a run killed before its first record took its place left
// in the program folder: the written temporary file of the record, when it
// reads as a record of an installation into this very folder. Its bytes and
// what they say.
std::optional<std::pair<QByteArray, InstallManifest>> recordOfAKilledRun(const QString& program) {
    if (!fs::isDir(program)) return std::nullopt;
    const SafeRemover walk({program});
    const QString root = QDir::cleanPath(program);
    for (const QString& file : walk.matching(root, QStringLiteral(".*"))) {
        if (!isLeftoverOf(QFileInfo(file).fileName(), InstallManifest::fileName())) continue;
        const std::optional<InstallManifest> m = InstallManifest::load(file);
        const std::optional<QByteArray> bytes = fs::readAll(file);
        if (m && bytes && !m->earlierVersion() && QDir::cleanPath(m->program().path) == root)
            return std::pair{*bytes, *m};
    }
    return std::nullopt;
}

// The previous version's record names no link folders. Its links are in the
// folders the uninstaller takes for such a record: those of the registry key
// while its `Program` is this program folder, else those this installer
// writes its links to. Named in it, so that the record written anew names the
// folders of the links it keeps.
void nameLinkFoldersOf(InstallManifest& earlier, const QString& program) {
    const os::RegistryStore& store = os::RegistryStore::global();
    const auto value = [&](const QString& name) {
        const std::optional<os::RegValue> v = store.value(os::kHKeyLocalMachine, installationKeyPath(), name);
        return v ? v->text : QString();
    };
    const QString keyProgram = value(QStringLiteral("Program"));
    if (!keyProgram.isEmpty() && sameFolder(keyProgram, program)) {
        earlier.desktop = value(QStringLiteral("Desktop"));
        earlier.startMenu = value(QStringLiteral("StartMenu"));
    } else {
        earlier.desktop = desktopLinkFolder();
        earlier.startMenu = groupLinkFolder();
    }
}

bool firmListFailed(const QString& list, const QString& detail, QString* error) {
    toStandardError(list, detail);
    if (error)
        *error = QStringLiteral("Списъкът на фирмите \"%1\" не може да бъде създаден: %2.")
                     .arg(list, failureReason(detail));
    return false;
}

// An empty firm list made by the table engine at `work`, a name of this run's
// beside the list (a temporary name of the engine's for it, so that what a
// run killed meanwhile leaves is found as the list's leftover); its bytes.
std::optional<QByteArray> emptyFirmListAt(const QString& list, const QString& work, QString* error) {
    dbf::Engine& tables = dbf::Engine::global();
    QString detail;
    std::optional<QByteArray> bytes;
    if (!tables.createTable(work, firmListFields()))
        detail = tables.lastError();
    else
        bytes = fs::readAll(work, &detail);
    if (!bytes) {
        fs::erase(work);
        firmListFailed(list, detail, error);
    }
    return bytes;
}

// The list made at `work` put in its place.
bool placeFirmList(const QString& work, const QString& list, QString* error) {
    QString detail;
    if (fs::renameFile(work, list, &detail)) return true;
    fs::erase(work);
    return firmListFailed(list, detail, error);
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

QString InstallRun::saveRecord() {
    QString detail;
    if (manifest_.save(manifestFile_, &detail)) {
        manifestWritten_ = true;
        return QString();
    }
    toStandardError(manifestFile_, detail);
    return QStringLiteral("Записът на инсталацията \"%1\" не може да бъде записан: %2.")
        .arg(manifestFile_, failureReason(detail));
}

bool InstallRun::record() {
    const QString why = saveRecord();
    return why.isEmpty() || fail(why);
}

void InstallRun::madeFolder(const QString& folder) {
    if (madeFolders_.contains(folder)) return;
    manifest_.addFolder(folder);
    madeFolders_ << folder;
}

bool InstallRun::run() {
    status(QStringLiteral("Създаване на директории..."));
    const InstallLock lock;
    if (!lock.held()) return fail(lock.error());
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
    const QString firmList = fs::resolve(fs::join(program_, firmListFileName()));
    if (!fs::exists(firmList)) {
        status(QStringLiteral("Създаване на списъка на фирмите..."));
        if (!makeFirmList(firmList)) return false;
    }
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
    const QString earlierRecord = InstallManifest::pathIn(existing);
    InstallManifest::Before earlierKnows = InstallManifest::Before::Known;
    if (fs::isFile(earlierRecord)) {
        QString detail;
        recordBefore_ = fs::readAll(earlierRecord, &detail);
        if (!recordBefore_) {
            toStandardError(earlierRecord, detail);
            return fail(QStringLiteral("Записът на инсталацията \"%1\" не може да бъде прочетен: %2.")
                            .arg(earlierRecord, failureReason(detail)));
        }
        earlier_ = InstallManifest::load(earlierRecord);
        if (earlier_ && earlier_->earlierVersion()) nameLinkFoldersOf(*earlier_, existing);
    } else if (const auto killed = recordOfAKilledRun(existing)) {
        // A run killed before its first record took its place: what it made
        // is this folder's earlier installation.
        recordBefore_ = killed->first;
        earlier_ = killed->second;
        earlierKnows = InstallManifest::Before::Partial;
    }

    QString error;
    QStringList made;
    const bool ok = CREATEDIRS(choices_.program, choices_.data, &made, &error);
    for (const QString& f : made) madeFolder(f);
    if (!ok) return fail(error);
    program_ = fs::resolve(choices_.program);
    data_ = fs::resolve(choices_.data);
    if (!manifest_.setProgram(program_) || !manifest_.setData(data_))
        return fail(QStringLiteral("Директорията \"%1\" не може да бъде отворена.")
                        .arg(manifest_.program().path.isEmpty() ? program_ : data_));
    // What was there before the first installation: as the earlier record
    // has it, or (without one that knows) what is there now besides.
    manifest_.runtimeBefore = before;
    if (earlier_) manifest_.merge(*earlier_, earlierKnows);
    manifest_.renewFolders();
    manifestFile_ = InstallManifest::pathIn(program_);
    removeLeftovers();
    return record();
}

void InstallRun::removeLeftovers() {
    SafeRemover remover({program_});
    remover.expectIdentity(program_, manifest_.program().identity);
    QStringList files;
    for (const QString& name : installerFileNames()) files << fs::join(program_, name);
    for (const PayloadFile& f : files_) files << fs::join(program_, f.name);
    // The links, in the folders this installer writes them to and in those of
    // the earlier record.
    files << linkFiles(desktopLinkFolder(), groupLinkFolder())
          << linkFiles(manifest_.desktop, manifest_.startMenu);
    files.removeDuplicates();
    for (const QString& file : files)
        for (const SafeRemover::Result& r : remover.removeLeftoversOf(file))
            if (r.outcome == SafeRemover::Outcome::Failed) toStandardError(file, r.detail);
}

QString InstallRun::keep(const QString& path, bool link) {
    if (before_.contains(path)) return QString();
    Before before;
    before.link = link;
    struct stat st;
    if (::lstat(native(path).constData(), &st) != 0) {
        if (errno != ENOENT)
            return QStringLiteral("\"%1\" не може да бъде прочетен: %2.").arg(path, failureReason(errno));
    } else if (S_ISLNK(st.st_mode)) {
        before.kind = Before::Kind::Link;
        QByteArray raw(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native(path).constData(), raw.data(), raw.size());
        if (n < 0) return QStringLiteral("Символната връзка \"%1\" не може да бъде прочетена.").arg(path);
        before.bytes = raw.left(n);
    } else if (S_ISREG(st.st_mode)) {
        QString detail;
        const std::optional<QByteArray> bytes = fs::readAll(path, &detail);
        if (!bytes) {
            toStandardError(path, detail);
            return QStringLiteral("Файлът \"%1\" не може да бъде прочетен, за да бъде запазен: %2.")
                .arg(path, failureReason(detail));
        }
        before.kind = Before::Kind::File;
        before.bytes = *bytes;
        before.mode = int(st.st_mode & 07777);
    } else {
        // Nothing that is not a file is written over.
        const QString reason = S_ISDIR(st.st_mode)
                                   ? failureReason(EISDIR)
                                   : QStringLiteral("на това място има нещо, което не е файл");
        if (link)
            return QStringLiteral("Връзката \"%1\" не може да бъде записана в \"%2\": %3.")
                .arg(fs::baseName(path), fs::folderOf(path), reason);
        return QStringLiteral("Файлът \"%1\" не може да бъде записан: %2.").arg(path, reason);
    }
    before_.insert(path, before);
    written_ << path;
    return QString();
}

void InstallRun::wrote(const QString& path, const QByteArray& bytes) {
    before_[path].written = sha256Hex(bytes);
}

bool InstallRun::writePayloadFile(const PayloadFile& file) {
    const std::optional<QByteArray> bytes = read_(file.name);
    if (!bytes)
        return fail(QStringLiteral("Файлът \"%1\" липсва в инсталационната програма.").arg(file.name));
    const QString target = fs::join(program_, file.name);
    QStringList made;
    QString error;
    const bool folder = makeFolderLevels(fs::folderOf(target), &made, &error);
    for (const QString& f : made) madeFolder(f);
    if (!folder) return fail(error);
    const QString real = fs::resolve(target);
    if (const QString why = keep(real, false); !why.isEmpty()) return fail(why);
    // A new file is named in the record before its copy starts, so that a
    // removal after a copy killed midway knows the temporary file it left.
    if (!manifest_.file(real) && !fs::exists(real)) {
        manifest_.addFile(real, *bytes);
        if (!record()) return false;
    }
    if (!fs::writeAtomic(real, *bytes, &error)) {
        toStandardError(real, error);
        return fail(
            QStringLiteral("Файлът \"%1\" не може да бъде записан: %2.").arg(real, failureReason(error)));
    }
    wrote(real, *bytes);
    const QFile::Permissions read =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions run = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(real, file.executable ? read | run : read);
    manifest_.addFile(real, *bytes);
    return record();
}

bool InstallRun::makeLinks() {
    const Shortcuts made =
        CREATESHORTCUTS(program_, choices_.desktop, choices_.startMenu,
                        [this](const QString& link, const QByteArray& bytes, const Shortcuts& sofar) {
                            return beforeLink(link, bytes, sofar);
                        });
    for (const QString& f : made.madeFolders) madeFolder(f);
    for (const QString& l : made.links) {
        const QByteArray bytes = fs::readAll(l).value_or(QByteArray());
        manifest_.addLink(l, bytes);
        wrote(l, bytes);
    }
    // A link folder changes only with links made in it now: the links an
    // earlier installation made in the other stay in the record, and so does
    // their folder.
    if (!made.desktopFolder.isEmpty()) manifest_.desktop = made.desktopFolder;
    if (!made.groupFolder.isEmpty()) manifest_.startMenu = made.groupFolder;
    if (!record()) return false;
    if (!made.ok) return fail(made.error);
    return true;
}

QString InstallRun::beforeLink(const QString& link, const QByteArray& bytes, const Shortcuts& sofar) {
    // The folders made for the links and the folders the links go to are in
    // the record before a link is written into them, and so is a new link:
    // a removal after a run killed while it writes finds them all.
    for (const QString& f : sofar.madeFolders) madeFolder(f);
    if (!sofar.desktopFolder.isEmpty()) manifest_.desktop = sofar.desktopFolder;
    if (!sofar.groupFolder.isEmpty()) manifest_.startMenu = sofar.groupFolder;
    if (const QString why = keep(link, true); !why.isEmpty()) return why;
    if (!manifest_.link(link) && before_.value(link).kind == Before::Kind::Nothing)
        manifest_.addLink(link, bytes);
    return saveRecord();
}

bool InstallRun::makeFirmList(const QString& list) {
    if (const QString why = keep(list, false); !why.isEmpty()) return fail(why);
    QString error;
    const QString work = dbf::temporaryNameFor(list);
    const std::optional<QByteArray> bytes = emptyFirmListAt(list, work, &error);
    if (!bytes) return fail(error);
    // Named in the record before it takes its place. A record that cannot be
    // written fails the run without it: the work file goes first, so that the
    // taking back finds the folders it made empty.
    manifest_.addFile(list, *bytes);
    if (const QString why = saveRecord(); !why.isEmpty()) {
        fs::erase(work);
        return fail(why);
    }
    if (!placeFirmList(work, list, &error)) return fail(error);
    wrote(list, *bytes);
    return true;
}

bool InstallRun::createFirmList(const QString& program, InstallManifest* manifest, QString* error) {
    const QString list = fs::resolve(fs::join(program, firmListFileName()));
    if (fs::exists(list)) return true;
    const QString work = dbf::temporaryNameFor(list);
    const std::optional<QByteArray> bytes = emptyFirmListAt(list, work, error);
    if (!bytes || !placeFirmList(work, list, error)) return false;
    manifest->addFile(list, *bytes);
    return true;
}

QString InstallRun::restore(const QString& path, const Before& before) const {
    // Only what still holds what this run wrote: anything else there now is
    // not this run's to change.
    if (hashOfFile(path) != before.written) return QString();
    const auto cannot = [&](const QString& reason) {
        return QStringLiteral("\"%1\" не може да бъде върнат в предишния си вид: %2").arg(path, reason);
    };
    if (before.kind == Before::Kind::Link) {
        if (::unlink(native(path).constData()) != 0 ||
            ::symlink(before.bytes.constData(), native(path).constData()) != 0)
            return cannot(failureReason(errno));
        return QString();
    }
    QString detail;
    if (!fs::writeAtomic(path, before.bytes, &detail)) {
        toStandardError(path, detail);
        return cannot(failureReason(detail));
    }
    ::chmod(native(path).constData(), mode_t(before.mode));
    return QString();
}

void InstallRun::takeBack() {
    SafeRemover remover({program_});
    if (!manifest_.program().path.isEmpty()) remover.expectIdentity(program_, manifest_.program().identity);
    // What stays of this run: recorded with what the run wrote or made, over
    // the earlier record (or, without one, alone).
    InstallManifest rest = earlier_.value_or(InstallManifest());
    bool stays = false;
    auto left = [&](const QString& reason) {
        leftBehind_ << reason;
        stays = true;
    };
    auto removed = [&](const SafeRemover::Result& r) {
        if (r.outcome == SafeRemover::Outcome::Removed || r.outcome == SafeRemover::Outcome::Missing)
            return true;
        left(r.detail);
        return false;
    };
    // The files and links, the last first: each made by this run goes, each
    // that was there before gets back what it held.
    for (const QString& path : reversed(written_)) {
        const Before& before = before_.value(path);
        if (before.written.isEmpty()) continue;
        const InstallManifest::Entry entry{path, before.written};
        bool gone = false;
        if (before.kind == Before::Kind::Nothing)
            gone = removed(before.link ? remover.removeWrittenFile(path, before.written)
                                       : remover.removeFile(path, before.written));
        else if (const QString why = restore(path, before); why.isEmpty())
            continue;
        else
            left(why);
        if (gone) continue;
        if (before.link)
            rest.addLink(entry);
        else
            rest.addFile(entry);
    }
    // The record goes when this run made it and nothing of the run stays, so
    // that the folder it lies in can go.
    if (manifestWritten_ && !recordBefore_ && !stays) removed(remover.removeFile(manifestFile_));
    for (const QString& path : reversed(madeFolders_))
        if (const auto f = manifest_.folder(path); f && !removed(remover.removeMadeFolder(*f)))
            rest.addFolder(*f);
    restoreRegistry();
    if (!manifestWritten_) return;
    // The record as it was, when nothing of the run stays or the earlier one
    // cannot be read; otherwise the earlier record (or none) with what stays.
    QString detail;
    bool saved = true;
    if (recordBefore_ && (!stays || !earlier_)) {
        saved = fs::writeAtomic(manifestFile_, *recordBefore_, &detail);
    } else if (stays && fs::isDir(program_)) {
        if (rest.program().path.isEmpty()) rest.takePlacesOf(manifest_);
        saved = rest.save(manifestFile_, &detail);
    }
    if (!saved) {
        toStandardError(manifestFile_, detail);
        leftBehind_ << QStringLiteral("Записът на инсталацията \"%1\" не може да бъде върнат: %2.")
                           .arg(manifestFile_, failureReason(detail));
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
