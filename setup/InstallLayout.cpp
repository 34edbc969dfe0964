/*
 * Names what an installed program folder holds and sorts out temporary files found beside those
 * names. runtimeNamesIn walks a folder with a SafeRemover, first for each run-time file pattern
 * and then for each run-time folder, and keeps each match relative to the folder. temporaryFileOf
 * and temporaryFileMatching first ask the file layer whether a name is its temporary name for the
 * target. Failing that, they follow the table engine's chain of temporary targets. A temporary
 * counts as being written when the writer named at any link of that chain still runs.
 */
#include "setup/InstallLayout.h"

#include <QDir>

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/os/HelpFile.h"
#include "platform/os/ProcessRunning.h"
#include "platform/table/TemporaryName.h"
#include "setup/InstallManifest.h"
#include "setup/SafeRemover.h"

QString launcherFileName() {
    return QStringLiteral("vudi");
}

QString uninstallerFileName() {
    return QStringLiteral("uninstall");
}

QString helpFileName() {
    return QLatin1String(os::kHelpFileName);
}

QString firmListFileName() {
    return QStringLiteral("FIRMS.DBF");
}

const QList<dbf::FieldDef>& firmListFields() {
    static const QList<dbf::FieldDef> fields = {
        {QStringLiteral("F_NAME"), 'C', 50, 0, 0},
        {QStringLiteral("F_DIR"), 'C', 100, 0, 0},
        {QStringLiteral("F_YEAR"), 'C', 4, 0, 0},
        {QStringLiteral("F_NO"), 'N', 2, 0, 0},
    };
    return fields;
}

QStringList runtimeFilePatterns() {
    QStringList patterns{QStringLiteral("config.xpf"), QStringLiteral("dbf/Menus.cdx"),
                         QStringLiteral("red/temp??????????.red")};
    // The seven form templates expand to "red/vb.red" through "red/pndd.red", so the list ends
    // with ten patterns after the three fixed ones.
    for (const char* type : {"vb", "nr", "sdd", "pnvb", "pnvbm", "pnkp", "pndd"})
        patterns << QStringLiteral("red/%1.red").arg(QLatin1String(type));
    return patterns;
}

QStringList runtimeFolders() {
    return {QStringLiteral("red")};
}

QStringList runtimeNamesIn(const QString& folder) {
    const SafeRemover walk({folder});
    const QString root = QDir::cleanPath(folder);
    QStringList names;
    for (const QString& pattern : runtimeFilePatterns())
        for (const QString& file : walk.matching(root, pattern)) names << file.mid(root.size() + 1);
    for (const QString& name : runtimeFolders())
        for (const QString& found : walk.matching(root, name, true)) names << found.mid(root.size() + 1);
    return names;
}

QStringList installerFileNames() {
    return {InstallManifest::fileName(), firmListFileName(), firmListFileName() + QStringLiteral(".new")};
}

namespace {

TemporaryFile written(bool writerRuns) {
    return writerRuns ? TemporaryFile::BeingWritten : TemporaryFile::Leftover;
}

// The table engine's temporary file of a file whose name `isTarget` takes,
// also its temporary file of such a file: that carries the id of each writer
// on the way, and none of them may still run.
template <class IsTarget>
TemporaryFile engineTemporary(const QString& name, IsTarget isTarget) {
    // Here `at` is the current name and `of` is the file that `at` is a temporary of. The walk
    // stops when the engine names no target. For a name T2 made for T1, which was made for the
    // target, the first step checks T2's writer and finds T1, which is not the target. The second
    // step checks T1's writer and reaches the target.
    bool writerRuns = false;
    for (QString at = name, of = dbf::temporaryTarget(at); !of.isEmpty();
         at = of, of = dbf::temporaryTarget(of)) {
        // The flag only accumulates, so a running writer at any earlier link keeps the result
        // BeingWritten.
        writerRuns = writerRuns || os::processRunning(dbf::temporaryWriter(at));
        if (isTarget(of)) return written(writerRuns);
    }
    // No link of the chain led to a name that `isTarget` accepts.
    return TemporaryFile::None;
}

}  // namespace

TemporaryFile temporaryFileOf(const QString& name, const QString& target) {
    // The file layer's temporary names its target directly, so only its own writer is checked and
    // no chain is followed.
    if (fs::isTemporaryFor(name, target)) return written(os::processRunning(fs::temporaryWriter(name)));
    return engineTemporary(name, [&](const QString& of) { return of == target; });
}

TemporaryFile temporaryFileMatching(const QString& name, const QString& pattern) {
    // The file layer's temporary name carries the target's name (a run-time
    // name is short enough to be kept whole in it).
    if (const QString target = fs::temporaryTarget(name);
        !target.isEmpty() && fs::wildcardMatch(pattern, target) && fs::isTemporaryFor(name, target))
        return written(os::processRunning(fs::temporaryWriter(name)));
    // Otherwise each link of the engine's chain is tested against the pattern instead of one exact
    // name.
    return engineTemporary(name, [&](const QString& of) { return fs::wildcardMatch(pattern, of); });
}

bool isLeftoverOf(const QString& name, const QString& target) {
    // Both None and BeingWritten give false.
    return temporaryFileOf(name, target) == TemporaryFile::Leftover;
}
