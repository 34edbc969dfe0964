// GENERATEDBF: the nine tables of a new firm folder with their default rows.

#include <optional>

#include "data/DataCommands.h"
#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "data/FirmTables.h"
#include "data/TableFailure.h"
#include "platform/fs/FileSystem.h"
#include "platform/table/WorkArea.h"

namespace {

// Creates one table from its structure and appends its rows (value n into
// field n). The table is open for exclusive use, so no lock is taken. Nothing
// when it is made, else why not (the engine's own text stays in its error).
std::optional<TableFailure> createFilled(dbf::Engine& tables, const QString& path, const DbfStructure& s) {
    tables.setNetErr(false);
    if (!tables.createTable(path, s.Columns)) return createFailure(tables);
    dbf::OpenOptions o;
    o.exclusive = true;
    dbf::WorkArea* area = tables.use(path, o);
    if (!area) return openFailure(tables, path, true);
    bool ok = true;
    for (const QList<vars::Value>& row : s.Values) {
        ok = area->appendBlank();
        for (qsizetype i = 0; ok && i < row.size() && i < area->fieldCount(); ++i)
            ok = area->putValue(int(i) + 1, row[i]);
        if (!ok) break;
    }
    ok = area->commit() && ok;
    tables.closeArea(area->number());
    if (!ok) return TableFailure::CannotWrite;
    return std::nullopt;
}

}  // namespace

bool GENERATEDBF(const QString& folder) {
    DatabaseEngine* engine = DbEngine();
    if (!engine) return false;
    dbf::Engine& tables = engine->tables();
    const int selected = tables.selected();

    QString dir = folder.isEmpty() ? engine->FirmDir() : folder;
    QList<DbfStructure> structures;
    for (const FirmTable& t : firmTables()) structures.append(t.structure());
    if (dir.endsWith(u'\\') || dir.endsWith(u'/')) dir.chop(1);
    if (!fs::isDir(dir)) fs::makeDir(dir);
    dir += u'\\';

    bool ok = true;
    while (ok && !structures.isEmpty()) {
        DbfStructure s = structures.takeFirst();
        const QString path = dir + s.Name + QStringLiteral(".dbf");
        if (const std::optional<TableFailure> failure = createFilled(tables, path, s)) {
            engine->ui().message(engine->messageOwner(), QStringLiteral("Грешка!"),
                                 QStringLiteral("Таблиците на фирмата не могат да бъдат създадени!#") +
                                     tableFailureText(*failure, path));
            ok = false;
        }
        s.Destroy();
    }
    tables.select(selected);
    if (!ok) return false;
    Indx(true);
    return true;
}
