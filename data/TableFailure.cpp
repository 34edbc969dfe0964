/*
 * Turns a table engine's failure state into a TableFailure kind, and a kind into a Bulgarian
 * sentence for the user. openFailure and createFailure read the engine's network-error flag and
 * its last file failure. countProblem, writeProblem and moveProblem read a work area's state and
 * pair the kind with a path in a TableProblem. tableFailureText and TableProblem::text then build
 * the sentence, naming the file as fs::displayPath shows it. These functions read the engine's
 * last failure, so they must be asked right after the failed call.
 */
#include "data/TableFailure.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/Engine.h"
#include "platform/table/TemporaryName.h"
#include "platform/table/WorkArea.h"

namespace {

// What the user can do about a damaged count: nothing in the program
// repairs it.
const QString kRestoreFromCopy = QStringLiteral(" Възстановете я от резервно копие.");

QString quoted(const QString& path) {
    // The path is resolved as a table path first, so the sentence names the file as it was
    // actually opened.
    return u'"' + fs::displayPath(dbf::resolveTablePath(path)) + u'"';
}

// The file that a failed call was made on; of a temporary file (a new table,
// memo or index written before it takes the old one's name), the file it was for.
QString failedFile(const dbf::IoFailureNote& note) {
    const QString target = dbf::temporaryTarget(fs::fileName(note.path));
    // An empty target means the name is not a temporary one, so the path itself is the failed
    // file.
    if (target.isEmpty()) return note.path;
    const QString folder = fs::folderOf(note.path);
    // The real file is taken to sit in the temporary file's folder; with no folder, only its bare
    // name is given.
    return folder.isEmpty() ? target : fs::join(folder, target);
}

}  // namespace

TableFailure openFailure(const dbf::Engine& tables, const QString& path, bool exclusive) {
    // The network error is checked first, before any file test. An exclusive request was refused
    // because someone uses the table at all; a shared request was refused because someone holds it
    // exclusively.
    if (tables.netErr()) return exclusive ? TableFailure::InUse : TableFailure::InExclusiveUse;
    // A missing file is reported as missing, whatever file failure the engine noted.
    if (!fs::isFile(dbf::resolveTablePath(path))) return TableFailure::Missing;
    // Any other failure kind, including none noted, is reported as damage.
    switch (tables.lastIoFailure().kind) {
        case dbf::IoFailure::NoRights:
            return TableFailure::NoRights;
        case dbf::IoFailure::NoSpace:
            return TableFailure::DiskFull;
        default:
            return TableFailure::Damaged;
    }
}

std::optional<TableProblem> countProblem(const dbf::WorkArea& area) {
    const auto damage = area.countDamage();
    if (!damage) return std::nullopt;
    return TableProblem{TableFailure::CountDamaged, area.path(), damage->counted, damage->held};
}

std::optional<TableProblem> writeProblem(const dbf::Engine& tables, const dbf::WorkArea& area) {
    // A damaged count comes before any file failure, because nothing is written to such a table.
    if (std::optional<TableProblem> damaged = countProblem(area)) return damaged;
    const dbf::IoFailureNote& note = tables.lastIoFailure();
    switch (note.kind) {
        case dbf::IoFailure::NoRights:
            return TableProblem{TableFailure::NoRights, failedFile(note)};
        case dbf::IoFailure::NoSpace:
            return TableProblem{TableFailure::DiskFull, failedFile(note)};
        default:
            return std::nullopt;
    }
}

TableFailure createFailure(const dbf::Engine& tables) {
    // Correct only if the caller cleared the network-error flag before the attempt; otherwise a
    // stale flag reads as in use.
    return tables.netErr() ? TableFailure::InUse : TableFailure::CannotCreate;
}

std::optional<TableProblem> moveProblem(const dbf::WorkArea& area) {
    switch (area.moveFailure()) {
        case dbf::WorkArea::MoveFailure::None:
            return std::nullopt;
        case dbf::WorkArea::MoveFailure::Busy:
            return TableProblem{TableFailure::InUse, area.path()};
        case dbf::WorkArea::MoveFailure::Error:
            break;
    }
    // Error ends here, as does any value outside the listed cases.
    return TableProblem{TableFailure::Damaged, area.path()};
}

QString tableFailureText(TableFailure failure, const QString& path) {
    const QString file =
        QStringLiteral("Таблицата \"%1\" ").arg(fs::displayPath(dbf::resolveTablePath(path)));
    // DiskFull names the failed file (the table, its memo or its index), so its sentence starts
    // with "Файлът" and not "Таблицата".
    switch (failure) {
        case TableFailure::InUse:
            return file + QStringLiteral("се използва в момента от друг потребител.");
        case TableFailure::InExclusiveUse:
            return file + QStringLiteral("е заета изцяло от друг потребител (изключителен достъп).");
        case TableFailure::Missing:
            return file + QStringLiteral("не съществува.");
        case TableFailure::Damaged:
            return file + QStringLiteral("е повредена или не може да бъде прочетена.");
        case TableFailure::CannotCreate:
            return file + QStringLiteral("не може да бъде създадена.");
        case TableFailure::CannotWrite:
            return file + QStringLiteral("не може да бъде записана.");
        case TableFailure::NoRights:
            return file + QStringLiteral("не може да бъде записана: нямате права за запис в нея.");
        case TableFailure::DiskFull:
            return QStringLiteral("Файлът ") + quoted(path) +
                   QStringLiteral(" не може да нарасне: няма свободно място на диска.");
        case TableFailure::CountDamaged:
            return file +
                   QStringLiteral(
                       "е повредена: заглавието ѝ отчита по-малко записи, отколкото съдържа файлът.") +
                   kRestoreFromCopy;
    }
    // Reached only with a value outside the enumeration, giving just the table's name.
    return file;
}

QString TableProblem::text() const {
    // A count below zero means the count is unknown, so the general sentence without numbers is
    // used.
    if (failure != TableFailure::CountDamaged || counted < 0 || held < 0)
        return tableFailureText(failure, path);
    // For example, counted 1 gives "1 запис" and counted 5 gives "5 записа"; held is always given
    // as a bare number.
    const QString records =
        counted == 1 ? QStringLiteral("1 запис") : QString::number(counted) + QStringLiteral(" записа");
    return QStringLiteral("Таблицата ") + quoted(path) +
           QStringLiteral(" е повредена: заглавието ѝ отчита ") + records +
           QStringLiteral(", а файлът съдържа ") + QString::number(held) + u'.' + kRestoreFromCopy;
}
