#include "data/TableFailure.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/Engine.h"
#include "platform/table/WorkArea.h"

TableFailure openFailure(const dbf::Engine& tables, const QString& path, bool exclusive) {
    if (tables.netErr()) return exclusive ? TableFailure::InUse : TableFailure::InExclusiveUse;
    return fs::isFile(dbf::resolveTablePath(path)) ? TableFailure::Damaged : TableFailure::Missing;
}

TableFailure createFailure(const dbf::Engine& tables) {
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
    return TableProblem{TableFailure::Damaged, area.path()};
}

QString tableFailureText(TableFailure failure, const QString& path) {
    const QString file =
        QStringLiteral("Таблицата \"%1\" ").arg(fs::displayPath(dbf::resolveTablePath(path)));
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
    }
    return file;
}
