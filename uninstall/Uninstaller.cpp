#include "uninstall/Uninstaller.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

#include "platform/os/RegistryStore.h"
#include "setup/InstallActions.h"
#include "setup/InstallLayout.h"
#include "setup/InstallManifest.h"
#include "ui/WindowsServices.h"
#include "uninstall/QuestionBox.h"
#include "uninstall/SafeRemover.h"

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
QStringList deepestFirst(QStringList folders) {
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QString& a, const QString& b) { return depth(a) > depth(b); });
    return folders;
}

bool within(const QString& path, const QString& folder) {
    const QString p = QDir::cleanPath(path), f = QDir::cleanPath(folder);
    return !f.isEmpty() && (p == f || p.startsWith(f + u'/'));
}

}  // namespace

Installation Installation::fromRegistry() {
    const QString key = installationKeyPath() + u'\\';
    auto read = [&](const char* name) {
        return QUERYREGISTRY(os::kHKeyLocalMachine, key, QLatin1String(name));
    };
    return {read("Program"), read("Data"), read("Desktop"), read("StartMenu")};
}

Uninstaller::Uninstaller(const Installation& installation) : inst_(installation) {}

QStringList Uninstaller::firmFolders() const {
    const SafeRemover remover({inst_.data});
    if (!remover.isRoot(inst_.data)) return {};
    static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
    static const QRegularExpression number(QStringLiteral("^[Ff]\\d{2}$"));
    QStringList found;
    for (const QString& y : remover.subfolders(inst_.data)) {
        if (!year.match(QDir(y).dirName()).hasMatch()) continue;
        for (const QString& n : remover.subfolders(y))
            if (number.match(QDir(n).dirName()).hasMatch())
                found << remover.matching(n, QStringLiteral("VUDI"), true);
    }
    return found;
}

UninstallReport Uninstaller::run(bool removeFirms) {
    UninstallReport report;
    SafeRemover remover({inst_.program, inst_.data, inst_.desktop, inst_.startMenu});
    for (const QString& r : remover.refusedRoots())
        report.refused << QStringLiteral("\"%1\" is not a folder an installation may be removed from").arg(r);
    const bool program = remover.isRoot(inst_.program);
    const QString manifestFile =
        program ? InstallManifest::pathIn(QDir::cleanPath(inst_.program)) : QString();
    const InstallManifest manifest =
        program ? InstallManifest::load(manifestFile).value_or(InstallManifest()) : InstallManifest();

    // 1. The firms, only when asked for; the firm list names them and goes with them.
    const QStringList firms = firmFolders();
    const bool firmsGo = removeFirms || firms.isEmpty();
    if (removeFirms) {
        for (const QString& firm : firms) {
            note(report, remover.removeTree(firm));
            const QString number = QFileInfo(firm).absolutePath();
            note(report, remover.removeEmptyFolder(number));
            note(report, remover.removeEmptyFolder(QFileInfo(number).absolutePath()));
        }
    } else {
        for (const QString& firm : firms) report.kept << firm;
    }

    // 2. What the program makes at run time.
    QStringList firmList;
    if (program) {
        firmList = remover.matching(inst_.program, firmListFileName());
        QStringList runtime;
        for (const QString& pattern : runtimeFilePatterns())
            runtime << remover.matching(inst_.program, pattern);
        if (firmsGo) runtime << firmList;
        for (const QString& file : runtime) note(report, remover.removeFile(file));
    }

    // 3. The files the installation wrote, the uninstaller itself last.
    const QString self = QDir::cleanPath(inst_.program + u'/' + uninstallerFileName());
    QList<InstallManifest::Entry> files = manifest.files();
    std::stable_partition(files.begin(), files.end(),
                          [&](const InstallManifest::Entry& e) { return QDir::cleanPath(e.path) != self; });
    for (const InstallManifest::Entry& e : files) {
        if (firmList.contains(QDir::cleanPath(e.path))) {
            if (!firmsGo) report.kept << e.path;
            continue;
        }
        if (!within(e.path, inst_.program)) {
            report.refused << QStringLiteral("\"%1\" is outside the program folder").arg(e.path);
            continue;
        }
        note(report, remover.removeFile(e.path, e.sha256));
    }

    // 4. The links, then every folder made, except the program folder and the
    // folders above it (the manifest lies there until the end).
    for (const InstallManifest::Entry& e : manifest.links()) {
        if (!within(e.path, inst_.desktop) && !within(e.path, inst_.startMenu)) {
            report.refused << QStringLiteral("\"%1\" is outside the link folders").arg(e.path);
            continue;
        }
        note(report, remover.removeFile(e.path, e.sha256));
    }
    // The program and data folders the registry records go when they are
    // empty, also when an earlier installation made them.
    QStringList folders = manifest.folders();
    if (remover.isRoot(inst_.data)) folders << QDir::cleanPath(inst_.data);
    QStringList last;
    if (program) {
        for (const QString& f : runtimeFolders()) folders << remover.matching(inst_.program, f, true);
        last << QDir::cleanPath(inst_.program);
        for (const QString& f : manifest.folders())
            if (within(inst_.program, f) && !last.contains(QDir::cleanPath(f))) last << QDir::cleanPath(f);
        folders.removeIf([&](const QString& f) { return last.contains(QDir::cleanPath(f)); });
    }
    folders.removeDuplicates();
    for (const QString& f : deepestFirst(folders)) note(report, remover.removeEmptyFolder(f));

    // 5. The record of the installation, once everything else is gone.
    if (!report.failed.isEmpty()) return report;
    if (!REMOVEREGS()) {
        report.failed << QStringLiteral("the registry key of the installation");
        return report;
    }
    if (program) {
        const SafeRemover::Result r = remover.removeFile(manifestFile);
        note(report, r);
        if (r.outcome == Outcome::Failed) return report;
        for (const QString& f : deepestFirst(last)) note(report, remover.removeEmptyFolder(f));
    }
    report.finished = true;
    return report;
}

QString removalQuestion() {
    return QStringLiteral(
        "Желаете ли програмният продукт 'НУВ Документи' да бъде премахат от Ващия компютър?");
}

QString firmsQuestion(const QString& data) {
    return QStringLiteral(
               "Да бъдат ли изтрити и данните на всички фирми в \"%1\"?#"
               "Ако изберете \"Не\", те остават на диска заедно със списъка на фирмите.")
        .arg(data);
}

void UNINSTALL() {
    const Installation inst = Installation::fromRegistry();
    if (QuestionBox::ask(QStringLiteral("Потвърждение"), removalQuestion(),
                         {QStringLiteral("ОК"), QStringLiteral("Отказ")}, 2) != 1)
        return;
    Uninstaller uninstaller(inst);
    bool removeFirms = false;
    if (!uninstaller.firmFolders().isEmpty())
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
    QuestionBox::ask(
        QStringLiteral("Внимание!"),
        QStringLiteral("Премахването не е завършено. Не бяха премахнати:#") + problems.join(u'#') +
            (report.finished ? QString()
                             : QStringLiteral("#Отстранете причината и стартирайте програмата за "
                                              "премахване отново.")),
        {QStringLiteral("ОК")}, 1);
}
