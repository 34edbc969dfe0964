#include "uninstall/Uninstaller.h"

#include <sys/stat.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/os/RegistryStore.h"
#include "setup/FolderIdentity.h"
#include "setup/FolderRules.h"
#include "setup/InstallActions.h"
#include "setup/InstallLayout.h"
#include "ui/WindowsServices.h"
#include "uninstall/QuestionBox.h"

namespace {

using Outcome = SafeRemover::Outcome;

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

int depth(const QString& path) {
    return int(QDir::cleanPath(path).count(u'/'));
}

// Deepest first, so that a folder is emptied before the one that holds it.
QList<InstallManifest::Place> deepestFirst(QList<InstallManifest::Place> folders) {
    std::stable_sort(folders.begin(), folders.end(),
                     [](const auto& a, const auto& b) { return depth(a.path) > depth(b.path); });
    return folders;
}

bool within(const QString& path, const QString& folder) {
    const QString p = QDir::cleanPath(path), f = QDir::cleanPath(folder);
    return !f.isEmpty() && (p == f || p.startsWith(f + u'/'));
}

// Why a folder of the registry cannot be used ("" when it can, or when there
// is nothing there at all: `missing`).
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

// Whether the folder is still the one recorded.
bool isRecorded(const QString& folder, const InstallManifest::Place& recorded) {
    const std::optional<FolderIdentity> now = folderIdentity(folder);
    return QDir::cleanPath(recorded.path) == folder && now && now->sameAs(recorded.identity) &&
           now->real == recorded.identity.real;
}

bool isFirmList(const QString& path, const QString& program) {
    const QFileInfo info(path);
    return QDir::cleanPath(info.absolutePath()) == program &&
           info.fileName().compare(firmListFileName(), Qt::CaseInsensitive) == 0;
}

}  // namespace

Installation Installation::fromRegistry() {
    const QString key = installationKeyPath() + u'\\';
    auto read = [&](const char* name) {
        return QUERYREGISTRY(os::kHKeyLocalMachine, key, QLatin1String(name));
    };
    return {read("Program"), read("Data"), read("Desktop"), read("StartMenu")};
}

Installation Installation::fromManifestIn(const QString& folder) {
    const std::optional<InstallManifest> m = InstallManifest::load(InstallManifest::pathIn(folder));
    const std::optional<FolderIdentity> here = folderIdentity(folder);
    if (!m || !here || !here->sameAs(m->program().identity)) return {};
    return {m->program().path, m->data().path, m->desktop, m->startMenu};
}

Uninstaller::Uninstaller(const Installation& installation) : inst_(installation), remover_(QStringList()) {
    checkFolders();
}

void Uninstaller::checkFolders() {
    const QString program = usable(inst_.program, &refused_);
    if (program.isEmpty()) return;
    manifest_ = InstallManifest::load(InstallManifest::pathIn(program));
    if (!manifest_) {
        refused_ << QStringLiteral("В папката \"%1\" няма запис на инсталацията (\"%2\")")
                        .arg(program, InstallManifest::fileName());
        return;
    }
    if (!isRecorded(program, manifest_->program())) {
        refused_ << QStringLiteral("\"%1\" не е папката, записана при инсталацията").arg(program);
        manifest_.reset();
        return;
    }
    program_ = program;
    const QString data = usable(inst_.data, &refused_);
    if (!data.isEmpty() && !isRecorded(data, manifest_->data()))
        refused_ << QStringLiteral("\"%1\" не е папката за данни, записана при инсталацията").arg(data);
    else
        data_ = data;
    remover_ = SafeRemover({program_, data_});
    remover_.expectIdentity(program_, manifest_->program().identity);
    if (!data_.isEmpty()) remover_.expectIdentity(data_, manifest_->data().identity);
}

QStringList Uninstaller::firmFolders() const {
    if (data_.isEmpty()) return {};
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression number(QStringLiteral("^[Ff]\\d{2}$"));
    QStringList found;
    for (const QString& y : remover_.subfolders(data_)) {
        if (!year.match(QDir(y).dirName()).hasMatch()) continue;
        for (const QString& n : remover_.subfolders(y))
            if (number.match(QDir(n).dirName()).hasMatch())
                found << remover_.matching(n, QStringLiteral("VUDI"), true);
    }
    return found;
}

std::optional<InstallManifest::Entry> Uninstaller::writtenFirmList() const {
    if (!manifest_) return std::nullopt;
    for (const InstallManifest::Entry& e : manifest_->files())
        if (isFirmList(e.path, program_)) return e;
    return std::nullopt;
}

bool Uninstaller::hasFirmData() const {
    if (!firmFolders().isEmpty()) return true;
    if (program_.isEmpty()) return false;
    const std::optional<InstallManifest::Entry> written = writtenFirmList();
    for (const QString& list : remover_.matching(program_, firmListFileName())) {
        if (!written || QDir::cleanPath(written->path) != list) return true;
        QFile f(list);
        if (!f.open(QIODevice::ReadOnly) || sha256Hex(f.readAll()) != written->sha256) return true;
    }
    return false;
}

UninstallReport Uninstaller::run(bool removeFirms) {
    UninstallReport report;
    report.refused = refused_;
    const bool firmData = hasFirmData();

    // 1. The firms, only when asked for.
    const QStringList firms = firmFolders();
    if (removeFirms) {
        for (const QString& firm : firms) {
            note(report, remover_.removeTree(firm));
            const QString number = QFileInfo(firm).absolutePath();
            note(report, remover_.removeEmptyFolder(number));
            note(report, remover_.removeEmptyFolder(QFileInfo(number).absolutePath()));
        }
    } else {
        for (const QString& firm : firms)
            report.kept << QStringLiteral("Данните на фирмата в \"%1\" остават").arg(firm);
    }
    // The firm list names the firms: it goes with them, or, when there are
    // none, as the installation wrote it.
    const bool firmsGone = report.failed.isEmpty() && report.refused.isEmpty();
    const std::optional<InstallManifest::Entry> firmList = writtenFirmList();
    if (firmList) {
        if (removeFirms ? !firmsGone : firmData)
            report.kept << QStringLiteral("Списъкът на фирмите \"%1\" остава").arg(firmList->path);
        else
            note(report, remover_.removeFile(firmList->path, removeFirms ? QByteArray() : firmList->sha256));
    }
    // Without the record (no program folder, or none left), nothing else is
    // known to be the installation's: only the registry key goes.
    const InstallManifest manifest = manifest_.value_or(InstallManifest());

    // 2. What the program made at run time, unless it was there before the installation.
    auto before = [&](const QString& path) {
        return manifest.runtimeBefore.contains(path.mid(program_.size() + 1), Qt::CaseInsensitive);
    };
    for (const QString& pattern : runtimeFilePatterns())
        for (const QString& file : remover_.matching(program_, pattern))
            if (!before(file)) note(report, remover_.removeFile(file));

    // 3. The files the installation wrote; the uninstaller itself goes last.
    const QString self = program_ + u'/' + uninstallerFileName();
    std::optional<InstallManifest::Entry> selfEntry;
    for (const InstallManifest::Entry& e : manifest.files()) {
        const QString path = QDir::cleanPath(e.path);
        if (firmList && path == QDir::cleanPath(firmList->path)) continue;
        if (path == self) {
            selfEntry = e;
            continue;
        }
        if (!within(path, program_) || path == program_) {
            report.refused << QStringLiteral("\"%1\" е извън папката на програмата").arg(e.path);
            continue;
        }
        note(report, remover_.removeFile(path, e.sha256));
    }

    // 4. The links, then every folder made except the program folder and the
    // folders above it (the manifest lies there until the end).
    const QStringList links = linkFiles(inst_.desktop, inst_.startMenu);
    for (const InstallManifest::Entry& e : manifest.links()) {
        if (!links.contains(QDir::cleanPath(e.path))) {
            report.refused << QStringLiteral("\"%1\" не е от връзките на инсталацията").arg(e.path);
            continue;
        }
        note(report, remover_.removeWrittenFile(e.path, e.sha256));
    }
    for (const QString& name : runtimeFolders())
        for (const QString& folder : remover_.matching(program_, name, true))
            if (!before(folder)) note(report, remover_.removeEmptyFolder(folder));
    QList<InstallManifest::Place> last;
    QList<InstallManifest::Place> folders;
    for (const InstallManifest::Place& f : manifest.folders())
        (within(program_, f.path) ? last : folders) << f;
    for (const InstallManifest::Place& f : deepestFirst(folders)) note(report, remover_.removeMadeFolder(f));

    // 5. The record of the installation, once everything else is gone.
    if (!report.failed.isEmpty() || !report.refused.isEmpty()) return report;
    if (!REMOVEREGS()) {
        report.failed << QStringLiteral("Записът в регистъра \"%1\" не може да бъде изтрит")
                             .arg(os::RegistryStore::global().fileName());
        return report;
    }
    if (manifest_) {
        const SafeRemover::Result record = remover_.removeFile(InstallManifest::pathIn(program_));
        note(report, record);
        if (record.outcome == Outcome::Failed || record.outcome == Outcome::Refused) return report;
    }
    if (selfEntry) note(report, remover_.removeFile(self, selfEntry->sha256));
    for (const InstallManifest::Place& f : deepestFirst(last)) note(report, remover_.removeMadeFolder(f));
    report.finished = true;
    return report;
}

QString removalQuestion() {
    return QStringLiteral(
        "Желаете ли програмният продукт 'НУВ Документи' да бъде премахат от Ващия компютър?");
}

QString firmsQuestion(const QString& data) {
    return QStringLiteral(
               "Да бъдат ли изтрити и данните на фирмите: списъкът на фирмите и папките на фирмите в "
               "\"%1\"?#Ако изберете \"Не\", те остават на диска.")
        .arg(data);
}

void UNINSTALL() {
    Installation inst = Installation::fromRegistry();
    // A removal that ended after the registry key: the uninstaller in the
    // program folder finds the installation by the manifest beside it.
    if (inst.isEmpty()) inst = Installation::fromManifestIn(QCoreApplication::applicationDirPath());
    if (QuestionBox::ask(QStringLiteral("Потвърждение"), removalQuestion(),
                         {QStringLiteral("ОК"), QStringLiteral("Отказ")}, 2) != 1)
        return;
    Uninstaller uninstaller(inst);
    bool removeFirms = false;
    if (uninstaller.hasFirmData())
        removeFirms = QuestionBox::ask(QStringLiteral("Данни на фирмите"), firmsQuestion(inst.data),
                                       {QStringLiteral("Да"), QStringLiteral("Не")}, 2) == 1;
    const UninstallReport report = uninstaller.run(removeFirms);
    QStringList problems = report.failed + report.refused;
    if (problems.isEmpty()) return;
    if (problems.size() > 8) {
        const qsizetype more = problems.size() - 8;
        problems = problems.mid(0, 8);
        problems << QStringLiteral("... и още %1").arg(more);
    }
    QuestionBox::ask(QStringLiteral("Внимание!"),
                     QStringLiteral("Премахването не е завършено. Остана:#") + problems.join(u'#') +
                         (report.finished ? QString()
                                          : QStringLiteral("#Записът на инсталацията е запазен: отстранете "
                                                           "причината и стартирайте програмата за премахване "
                                                           "отново.")),
                     {QStringLiteral("ОК")}, 1);
}
