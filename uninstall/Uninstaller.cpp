#include "uninstall/Uninstaller.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/os/RegistryStore.h"
#include "setup/FailureReason.h"
#include "setup/FolderIdentity.h"
#include "setup/FolderRules.h"
#include "setup/InstallActions.h"
#include "setup/InstallLayout.h"
#include "setup/InstallLock.h"
#include "setup/SetupResources.h"
#include "setup/StandardError.h"
#include "ui/WindowsServices.h"
#include "uninstall/FirmListFolders.h"
#include "uninstall/QuestionBox.h"

namespace {

using Outcome = SafeRemover::Outcome;
using Place = InstallManifest::Place;

void note(UninstallReport& report, const SafeRemover::Result& r) {
    switch (r.outcome) {
        case Outcome::Removed:
            report.removed << r.detail;
            break;
        case Outcome::Kept:
            report.kept << r.detail;
            break;
        case Outcome::Refused:
            report.refused << r.detail;
            break;
        case Outcome::Failed:
            report.failed << r.detail;
            break;
        case Outcome::Missing:
            break;
    }
}

// Kept on purpose, and told.
void keepAndTell(UninstallReport& report, const QString& why) {
    report.kept << why;
    report.notices << why;
}

bool gone(const SafeRemover::Result& r) {
    return r.outcome == Outcome::Removed || r.outcome == Outcome::Missing;
}

int depth(const QString& path) {
    return int(QDir::cleanPath(path).count(u'/'));
}

// Deepest first, so that a folder is emptied before the one that holds it.
QList<Place> deepestFirst(QList<Place> folders) {
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return depth(a.path) > depth(b.path); });
    return folders;
}

bool within(const QString& path, const QString& folder) {
    const QString p = QDir::cleanPath(path), f = QDir::cleanPath(folder);
    return !f.isEmpty() && (p == f || p.startsWith(f + u'/'));
}

bool exists(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Why a folder of the installation cannot be used ("" when it can, or when
// there is nothing there at all: `missing`).
QString problemOf(const QString& folder, bool* missing) {
    *missing = false;
    if (!isFullPath(folder)) return QStringLiteral("\"%1\" не е пълен път").arg(folder);
    if (isProtectedFolder(folder))
        return QStringLiteral("\"%1\" е основната или домашната папка").arg(folder);
    struct stat st;
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        // Found by the path layer in another letter case: not the folder the
        // registry names.
        if (errno == ENOENT && fs::isDir(folder))
            return QStringLiteral("\"%1\" е изписана на диска като \"%2\"").arg(folder, fs::resolve(folder));
        *missing = errno == ENOENT;
        return *missing ? QString() : QStringLiteral("\"%1\" не може да бъде отворена").arg(folder);
    }
    if (S_ISLNK(st.st_mode)) return QStringLiteral("\"%1\" е символна връзка").arg(folder);
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("\"%1\" не е папка").arg(folder);
    return QString();
}

// The clean folder when it is there and can be used; "" otherwise, the reason
// added to `refused` (none when nothing is there).
QString usable(const QString& folder, QStringList* refused) {
    if (folder.isEmpty()) return QString();
    bool missing = false;
    if (const QString p = problemOf(folder, &missing); !p.isEmpty()) {
        *refused << p;
        return QString();
    }
    return missing ? QString() : QDir::cleanPath(folder);
}

// The program folder the installation recorded is not there any more.
QString movedAway(const QString& recorded) {
    return QStringLiteral(
               "Папката на програмата \"%1\", записана при инсталацията, не съществува. Ако сте я преместили "
               "или преименували, върнете я там и стартирайте програмата за премахване отново")
        .arg(recorded);
}

// Two paths of one existing folder, as the system resolves them now.
bool namesSameFolder(const QString& a, const QString& b) {
    const QString x = QFileInfo(a).canonicalFilePath();
    return !x.isEmpty() && x == QFileInfo(b).canonicalFilePath();
}

// The folder a row of the firm list names, with "/" between its parts and no
// "/" at its end.
QString rowFolder(const QString& row) {
    QString folder = row;
    folder.replace(u'\\', u'/');
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    return folder;
}

// What stays of the firm list's rows is told with this.
QString firmStays(const QString& row, const QString& why) {
    return QStringLiteral("Папката на фирмата \"%1\" остава: %2").arg(row, why);
}

// A temporary file that a writer that runs still works on: it stays, and
// holds the removal back until that writer has ended.
QString beingWrittenBy(const QString& file, const QString& program) {
    if (within(file, program))
        return QStringLiteral(
                   "Програмата работи от папката \"%1\" и записва \"%2\": затворете я и стартирайте "
                   "програмата за премахване отново")
            .arg(program, file);
    return QStringLiteral(
               "\"%1\" се записва от програма, която работи: затворете я и стартирайте програмата за "
               "премахване отново")
        .arg(file);
}

// A firm folder below the data folder: <year>/F<nn>/VUDI.
bool isFirmFolderShape(const QStringList& parts) {
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression number(QStringLiteral("^[Ff]\\d{2}$"));
    return parts.size() == 3 && year.match(parts.at(0)).hasMatch() && number.match(parts.at(1)).hasMatch() &&
           parts.at(2).compare(QStringLiteral("VUDI"), Qt::CaseInsensitive) == 0;
}

// The symbolic link on the way from a folder down the parts (each found
// without regard to case), or "" when there is none.
QString linkOnTheWay(const QString& from, const QStringList& parts) {
    QString at = from;
    for (const QString& part : parts) {
        QString next;
        for (const QString& e :
             QDir(at).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            if (e.compare(part, Qt::CaseInsensitive) == 0) next = at + u'/' + e;
        const QFileInfo info(next);
        if (next.isEmpty() || (!info.isSymLink() && !info.isDir())) return QString();
        if (info.isSymLink()) return next;
        at = next;
    }
    return QString();
}

QString capped(QStringList lines) {
    if (lines.size() > 8) {
        const qsizetype more = lines.size() - 8;
        lines = lines.mid(0, 8);
        lines << QStringLiteral("... и още %1").arg(more);
    }
    return lines.join(u'#');
}

}  // namespace

Installation Installation::fromRegistry() {
    const QString key = installationKeyPath() + u'\\';
    auto read = [&](const char* name) {
        return QUERYREGISTRY(os::kHKeyLocalMachine, key, QLatin1String(name));
    };
    return {read("Program"), read("Data"), read("Desktop"), read("StartMenu"), true};
}

Installation Installation::fromManifestIn(const QString& folder) {
    const QString program = QDir::cleanPath(folder);
    const QString file = InstallManifest::pathIn(program);
    if (folder.isEmpty() || !exists(file)) return {};
    Installation here{program, QString(), QString(), QString(), false};
    const Installation registry = fromRegistry();
    here.ownsKey = !registry.program.isEmpty() && namesSameFolder(registry.program, program);
    const std::optional<InstallManifest> m = InstallManifest::load(file);
    // The folder by the name the installation knows it (the uninstaller's own
    // path has every symbolic link on the way resolved).
    const QString known = m && !m->earlierVersion() ? m->program().path : registry.program;
    if (!known.isEmpty() && namesSameFolder(known, program)) here.program = QDir::cleanPath(known);
    if (m && !m->earlierVersion()) {
        here.data = m->data().path;
        here.desktop = m->desktop;
        here.startMenu = m->startMenu;
    } else if (here.ownsKey) {
        // The previous version recorded none of them: the key names them.
        here.data = registry.data;
        here.desktop = registry.desktop;
        here.startMenu = registry.startMenu;
    } else if (m) {
        // Nor does a key: its links are where the installer writes them.
        here.desktop = desktopLinkFolder();
        here.startMenu = groupLinkFolder();
    }
    return here;
}

Installation Installation::of(const QString& uninstallerFolder) {
    const Installation here = fromManifestIn(uninstallerFolder);
    if (!here.isEmpty()) return here;
    // Without a record beside it, the uninstaller takes the registry's
    // installation only when that is its own folder; another installation is
    // never its to remove (its own folder, with no record, is then refused).
    const Installation registry = fromRegistry();
    if (registry.program.isEmpty() || namesSameFolder(registry.program, uninstallerFolder)) return registry;
    return {QDir::cleanPath(uninstallerFolder), QString(), QString(), QString(), false};
}

Uninstaller::Uninstaller(const Installation& installation) : inst_(installation), remover_(QStringList()) {
    checkFolders();
    readFirmList();
}

void Uninstaller::checkFolders() {
    if (inst_.program.isEmpty()) return;
    bool missing = false;
    if (const QString p = problemOf(inst_.program, &missing); !p.isEmpty() || missing) {
        refused_ << (missing ? movedAway(inst_.program) : p);
        return;
    }
    const QString program = QDir::cleanPath(inst_.program);
    const QString file = InstallManifest::pathIn(program);
    manifest_ = InstallManifest::load(file);
    if (!manifest_) {
        refused_ << (exists(file)
                         ? QStringLiteral("Записът на инсталацията \"%1\" е повреден и програмата не може да "
                                          "разбере какво да премахне. Инсталирайте програмата отново в "
                                          "същата папка и след това я премахнете")
                               .arg(file)
                         : QStringLiteral("В папката \"%1\" няма запис на инсталацията (\"%2\")")
                               .arg(program, InstallManifest::fileName()));
        return;
    }
    // The previous version recorded no folder: its record's folder is its own.
    const Place& recorded = manifest_->program();
    std::optional<FolderIdentity> programNow;
    if (recorded.path.isEmpty() || QDir::cleanPath(recorded.path) == program)
        programNow = recordedFolderNow(program, recorded.identity.real);
    if (!programNow) {
        bool gone = false;
        problemOf(recorded.path, &gone);
        refused_ << (gone ? movedAway(recorded.path)
                          : QStringLiteral("\"%1\" не е папката, записана при инсталацията").arg(program));
        manifest_.reset();
        return;
    }
    program_ = program;
    const qsizetype refusedBefore = refused_.size();
    const QString data = usable(inst_.data, &refused_);
    std::optional<FolderIdentity> dataNow;
    if (!data.isEmpty()) {
        const Place& recordedData = manifest_->data();
        if (recordedData.path.isEmpty() || QDir::cleanPath(recordedData.path) == data)
            dataNow = recordedFolderNow(data, recordedData.identity.real);
        if (dataNow)
            data_ = data;
        else
            refused_ << QStringLiteral("\"%1\" не е папката за данни, записана при инсталацията").arg(data);
    }
    dataRefused_ = refused_.size() > refusedBefore;
    remover_ = SafeRemover({program_, data_});
    remover_.expectIdentity(program_, *programNow);
    if (dataNow) remover_.expectIdentity(data_, *dataNow);
    // Each folder made, with its identity now while it is still the one
    // recorded; one that is not keeps no identity, and so stays.
    for (const Place& f : manifest_->folders())
        made_ << Place{f.path, recordedFolderNow(f.path, f.identity.real).value_or(FolderIdentity())};
}

void Uninstaller::readFirmList() {
    firmList_.clear();
    firmRows_.reset();
    firmListError_.clear();
    firms_.clear();
    firmsKept_.clear();
    firmsStay_.clear();
    if (program_.isEmpty()) return;
    const QStringList lists = remover_.matching(program_, firmListFileName());
    if (lists.isEmpty()) return;
    firmList_ = lists.first();
    QString why;
    firmRows_ = firmListFolders(firmList_, &why);
    if (!firmRows_) {
        firmListError_ = QStringLiteral(
                             "Списъкът на фирмите \"%1\" не може да бъде прочетен (%2): папките на фирмите в "
                             "него остават")
                             .arg(firmList_, why);
        return;
    }
    if (data_.isEmpty() || !exists(data_)) {
        // Without the data folder no firm folder is known to be this
        // installation's: every firm of the list stays, whatever the answer.
        // So it does when the recorded data folder is not there (moved away,
        // or on a disk that is not mounted, also since it was first looked
        // at): its firms are somewhere else.
        const QString why =
            inst_.data.isEmpty() ? QStringLiteral("директорията за данни на тази инсталация не е известна")
            : dataRefused_
                ? QStringLiteral("директорията за данни \"%1\" не може да бъде използвана").arg(inst_.data)
                : QStringLiteral("директорията за данни \"%1\" не съществува").arg(inst_.data);
        // A firm folder that an earlier removal deleted is not elsewhere.
        const QString recorded = inst_.data.isEmpty() ? QString() : QDir::cleanPath(inst_.data);
        for (const QString& row : *firmRows_)
            if (!removedBefore(row, recorded)) firmsStay_ << firmStays(row, why);
        return;
    }
    for (const QString& row : *firmRows_) {
        const QString folder = rowFolder(row);
        const auto stays = [&](const QString& why) { firmsKept_ << firmStays(row, why); };
        if (!isFullPath(folder) || !within(folder, data_) || folder == data_) {
            stays(QStringLiteral("тя не е в директорията за данни \"%1\"").arg(data_));
            continue;
        }
        const QStringList parts = folder.mid(data_.size() + 1).split(u'/');
        if (!isFirmFolderShape(parts)) {
            stays(QStringLiteral("тя не е папка на фирма (<година>/F<номер>/VUDI)"));
            continue;
        }
        const QStringList found = remover_.matching(data_, parts.join(u'/'), true);
        for (const QString& f : found)
            if (!firms_.contains(f)) firms_ << f;
        if (!found.isEmpty()) continue;
        // Not there, nor deleted by an earlier removal: elsewhere (on a share
        // that is not mounted, in a data folder moved away), so the firm and
        // the list that names it stay.
        if (const QString link = linkOnTheWay(data_, parts); !link.isEmpty())
            stays(QStringLiteral("\"%1\" е символна връзка").arg(link));
        else if (!removedBefore(row, data_))
            stays(QStringLiteral("тя не е намерена в директорията за данни \"%1\"").arg(data_));
    }
}

bool Uninstaller::removedBefore(const QString& row, const QString& data) const {
    if (!manifest_ || data.isEmpty()) return false;
    const QString folder = QDir::cleanPath(rowFolder(row));
    if (!isFullPath(folder) || !within(folder, data) || folder == data) return false;
    const QString relative = folder.mid(data.size() + 1);
    return std::any_of(manifest_->firmsRemoved.begin(), manifest_->firmsRemoved.end(), [&](const QString& f) {
        const QString removed = QDir::cleanPath(f);
        return within(removed, data) && removed != data &&
               removed.mid(data.size() + 1).compare(relative, Qt::CaseInsensitive) == 0;
    });
}

QStringList Uninstaller::firmFoldersOnDisk() const {
    if (data_.isEmpty()) return {};
    QStringList found;
    for (const QString& y : remover_.subfolders(data_))
        for (const QString& n : remover_.subfolders(y))
            for (const QString& f : remover_.matching(n, QStringLiteral("VUDI"), true))
                if (isFirmFolderShape(f.mid(data_.size() + 1).split(u'/'))) found << f;
    return found;
}

std::optional<InstallManifest::Entry> Uninstaller::writtenFirmList() const {
    if (!manifest_ || firmList_.isEmpty()) return std::nullopt;
    for (const InstallManifest::Entry& e : manifest_->files())
        if (QDir::cleanPath(e.path) == firmList_) return e;
    return std::nullopt;
}

bool Uninstaller::hasFirmData() const {
    return !firms_.isEmpty();
}

UninstallReport Uninstaller::run(bool removeFirms) {
    UninstallReport report;
    report.refused = refused_;
    // What is there is looked at again: the data folder or a firm folder may
    // have gone (a share unmounted) while the question was shown.
    readFirmList();
    // The temporary files that writers that run still work on.
    QStringList beingWritten;
    // The firm folders this run deletes.
    QStringList firmsRemoved;

    // 1. The firms this installation's firm list names, only when asked for.
    // A firm list that cannot be read names none; firm folders it does not
    // name are another installation's.
    if (!firmListError_.isEmpty()) keepAndTell(report, firmListError_);
    if (firmRows_)
        for (const QString& f : firmFoldersOnDisk())
            if (!firms_.contains(f))
                keepAndTell(report, QStringLiteral("Папката на фирмата \"%1\" остава: тя не е в списъка на "
                                                   "фирмите на тази инсталация")
                                        .arg(f));
    for (const QString& why : firmsStay_) keepAndTell(report, why);
    // The firms that stay although they were to go, or without a question
    // (there was no firm to ask about), are told.
    if (removeFirms || firms_.isEmpty())
        for (const QString& why : firmsKept_) keepAndTell(report, why);
    bool firmsGone = firmListError_.isEmpty() && firmsStay_.isEmpty() && firmsKept_.isEmpty();
    if (removeFirms) {
        for (const QString& firm : firms_) {
            const SafeRemover::Result r = remover_.removeTree(firm);
            note(report, r);
            if (r.outcome == Outcome::Removed) firmsRemoved << firm;
            firmsGone = firmsGone && gone(r);
            const QString number = QFileInfo(firm).absolutePath();
            note(report, remover_.removeEmptyFolder(number));
            note(report, remover_.removeEmptyFolder(QFileInfo(number).absolutePath()));
        }
    } else {
        for (const QString& firm : firms_)
            report.kept << QStringLiteral("Данните на фирмата в \"%1\" остават").arg(firm);
        firmsGone = firmsGone && firms_.isEmpty();
    }
    // The firm list names the firms: it goes once every firm in it is gone
    // (one that names none, without a question, only as the installation
    // wrote it). One the installation did not write is the user's.
    const std::optional<InstallManifest::Entry> firmList = writtenFirmList();
    if (!firmList_.isEmpty() && firmListError_.isEmpty()) {
        if (!firmList) {
            if (removeFirms)
                keepAndTell(report, QStringLiteral("Списъкът на фирмите \"%1\" остава: той не е записан от "
                                                   "инсталацията")
                                        .arg(firmList_));
        } else if (!firmsGone) {
            if (removeFirms || firms_.isEmpty())
                keepAndTell(report,
                            QStringLiteral("Списъкът на фирмите \"%1\" остава: в него има фирми, чиито "
                                           "папки остават")
                                .arg(firmList_));
            else
                report.kept << QStringLiteral("Списъкът на фирмите \"%1\" остава").arg(firmList_);
        } else if (removeFirms || !firmRows_->isEmpty()) {
            note(report, remover_.removeFile(firmList_));
        } else {
            const SafeRemover::Result r = remover_.removeFile(firmList_, firmList->sha256);
            note(report, r);
            if (r.outcome == Outcome::Kept) report.notices << r.detail;
        }
    }
    // Without the record (no program folder, or none left), nothing else is
    // known to be the installation's.
    const InstallManifest manifest = manifest_.value_or(InstallManifest());

    // 2. What the program made at run time, unless it was there before the installation.
    auto before = [&](const QString& path) {
        return manifest.runtimeBefore.contains(path.mid(program_.size() + 1), Qt::CaseInsensitive);
    };
    for (const QString& pattern : runtimeFilePatterns())
        for (const QString& file : remover_.matching(program_, pattern))
            if (!before(file)) note(report, remover_.removeFile(file));
    // What a killed write of one of them left beside it (the program's
    // temporary files); those of a program that runs stay.
    for (const QString& pattern : runtimeFilePatterns()) {
        const qsizetype slash = pattern.lastIndexOf(u'/');
        const QStringList folders =
            slash < 0 ? QStringList{program_} : remover_.matching(program_, pattern.left(slash), true);
        for (const QString& folder : folders)
            for (const SafeRemover::Result& r :
                 remover_.removeLeftoversMatching(folder, pattern.mid(slash + 1), &beingWritten))
                note(report, r);
    }

    // 3. The files the installation wrote, with what a killed write of one of
    // them left beside it; the uninstaller itself goes last.
    const QString self = program_ + u'/' + uninstallerFileName();
    std::optional<InstallManifest::Entry> selfEntry;
    QStringList changed;
    if (manifest_)
        for (const QString& name : installerFileNames())
            for (const SafeRemover::Result& r :
                 remover_.removeLeftoversOf(program_ + u'/' + name, &beingWritten))
                note(report, r);
    for (const InstallManifest::Entry& e : manifest.files()) {
        const QString path = QDir::cleanPath(e.path);
        if (path == firmList_) continue;
        if (!within(path, program_) || path == program_) {
            report.refused << QStringLiteral("\"%1\" е извън папката на програмата").arg(e.path);
            continue;
        }
        for (const SafeRemover::Result& r : remover_.removeLeftoversOf(path, &beingWritten)) note(report, r);
        if (path == self) {
            selfEntry = e;
            continue;
        }
        const SafeRemover::Result r = remover_.removeFile(path, e.sha256);
        note(report, r);
        if (r.outcome == Outcome::Kept) {
            report.notices << r.detail;
            changed << path;
        }
    }

    // 4. The links, then every folder made except the program folder and the
    // folders above it (the record lies there until the end).
    const QStringList links = linkFiles(inst_.desktop, inst_.startMenu);
    if (manifest_)
        for (const QString& link : links)
            for (const SafeRemover::Result& r : remover_.removeLeftoversOf(link, &beingWritten))
                note(report, r);
    for (const InstallManifest::Entry& e : manifest.links()) {
        if (!links.contains(QDir::cleanPath(e.path))) {
            report.refused << QStringLiteral("\"%1\" не е от връзките на инсталацията").arg(e.path);
            continue;
        }
        const SafeRemover::Result r = remover_.removeWrittenFile(e.path, e.sha256);
        note(report, r);
        if (r.outcome == Outcome::Kept) report.notices << r.detail;
    }
    for (const QString& name : runtimeFolders())
        for (const QString& folder : remover_.matching(program_, name, true))
            if (!before(folder)) note(report, remover_.removeEmptyFolder(folder));
    QList<Place> last;
    QList<Place> folders;
    for (const Place& f : made_) (within(program_, f.path) ? last : folders) << f;
    for (const Place& f : deepestFirst(folders)) {
        const SafeRemover::Result r = remover_.removeMadeFolder(f);
        note(report, r);
        if (r.outcome == Outcome::Kept &&
            std::any_of(changed.begin(), changed.end(), [&](const QString& c) { return within(c, f.path); }))
            report.notices << QStringLiteral("Папката \"%1\" остава с променените файлове в нея").arg(f.path);
    }

    // A program that writes in the folders of the installation would put its
    // file in place after the removal: the removal waits for it to end.
    beingWritten.removeDuplicates();
    for (const QString& file : beingWritten) report.failed << beingWrittenBy(file, program_);

    // 5. The record of the installation, once everything else is gone; the
    // registry key only when it names this installation. A removal that
    // cannot finish keeps the record for the next run, with the firm folders
    // it deleted: the firm list may still name them, and they are not
    // somewhere else.
    const auto unfinished = [&] {
        keepRecordWith(firmsRemoved, report);
        return report;
    };
    if (!report.failed.isEmpty() || !report.refused.isEmpty()) return unfinished();
    if (inst_.ownsKey && !REMOVEREGS()) {
        report.failed << QStringLiteral("Записът в регистъра \"%1\" не може да бъде изтрит")
                             .arg(os::RegistryStore::global().fileName());
        return unfinished();
    }
    if (manifest_) {
        const SafeRemover::Result record = remover_.removeFile(InstallManifest::pathIn(program_));
        note(report, record);
        if (record.outcome == Outcome::Failed || record.outcome == Outcome::Refused) return unfinished();
    }
    if (selfEntry) note(report, remover_.removeFile(self, selfEntry->sha256));
    for (const Place& f : deepestFirst(last)) note(report, remover_.removeMadeFolder(f));
    report.finished = true;
    return report;
}

void Uninstaller::keepRecordWith(const QStringList& firmsRemoved, UninstallReport& report) const {
    // The previous version's record names no folders to write it anew with.
    if (!manifest_ || manifest_->earlierVersion() || firmsRemoved.isEmpty()) return;
    InstallManifest record = *manifest_;
    for (const QString& firm : firmsRemoved)
        if (!record.firmsRemoved.contains(firm)) record.firmsRemoved << firm;
    const QString file = InstallManifest::pathIn(program_);
    QString detail;
    if (record.save(file, &detail)) return;
    toStandardError(file, detail);
    report.failed << QStringLiteral("Записът на инсталацията \"%1\" не може да бъде записан: %2")
                         .arg(file, failureReason(detail));
}

QString removalQuestion() {
    return QStringLiteral(
        "Желаете ли програмният продукт 'НУВ Документи' да бъде премахат от Ващия компютър?");
}

QString firmsQuestion(const QString& data) {
    return QStringLiteral(
               "Да бъдат ли изтрити и данните на фирмите: списъкът на фирмите и папките на фирмите от него в "
               "\"%1\"?#Ако изберете \"Не\", те остават на диска.")
        .arg(data);
}

QString removalNotice(const UninstallReport& report) {
    const QStringList problems = report.failed + report.refused;
    QString text;
    if (!problems.isEmpty()) {
        text = QStringLiteral("Премахването не е завършено. Остана:#") + capped(problems);
        if (!report.finished)
            text += QStringLiteral(
                "#Записът на инсталацията е запазен: отстранете причината и стартирайте програмата за "
                "премахване отново.");
    }
    if (!report.notices.isEmpty())
        text += (text.isEmpty() ? QStringLiteral("Програмата е премахната. Остава нарочно:#")
                                : QStringLiteral("##Остава нарочно:#")) +
                capped(report.notices);
    return text;
}

void UNINSTALL(const QString& uninstallerFolder) {
    const InstallLock lock;
    if (!lock.held()) {
        QuestionBox::ask(QStringLiteral("Внимание!"), lock.error(), {QStringLiteral("ОК")}, 1,
                         SetupPicture::Warning);
        return;
    }
    const Installation inst = Installation::of(
        uninstallerFolder.isEmpty() ? QCoreApplication::applicationDirPath() : uninstallerFolder);
    if (QuestionBox::ask(QStringLiteral("Потвърждение"), removalQuestion(),
                         {QStringLiteral("ОК"), QStringLiteral("Отказ")}, 2) != 1)
        return;
    Uninstaller uninstaller(inst);
    bool removeFirms = false;
    if (uninstaller.hasFirmData())
        removeFirms = QuestionBox::ask(QStringLiteral("Данни на фирмите"), firmsQuestion(inst.data),
                                       {QStringLiteral("Да"), QStringLiteral("Не")}, 2) == 1;
    const QString notice = removalNotice(uninstaller.run(removeFirms));
    if (!notice.isEmpty())
        QuestionBox::ask(QStringLiteral("Внимание!"), notice, {QStringLiteral("ОК")}, 1,
                         SetupPicture::Warning);
}
