// RestructureDBF: the upgrade of older layouts of the bank, currency and
// contractor tables of a firm folder.
//
// A table that needs it is rebuilt under a temporary name ("bank_new.dbf",
// "curr_new.dbf", "contr_new.dbf") from the old one, field by field of the
// same name; only when the new table is complete is it renamed over the old
// file, so a failure at any step leaves the old table as it was and removes
// the temporary one. The old table stays open for exclusive use the whole
// time, so no other workstation can write to it meanwhile. The index files of
// a converted table are rebuilt afterwards.

#include <functional>

#include "data/DataCommands.h"
#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "data/DbfFileProperties.h"
#include "data/FirmTables.h"
#include "data/TableFailure.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/WorkArea.h"

namespace {

struct Upgrade {
    QString logicalName;
    QString file;      // as the firm folder names it
    QString tempName;  // without ".dbf"
    std::function<bool(dbf::WorkArea*)> needed;
    bool currencyDefaults = false;
};

QList<Upgrade> upgrades() {
    return {
        {QStringLiteral("BANK"), QStringLiteral("BANK.dbf"), QStringLiteral("bank_new"),
         [](dbf::WorkArea* a) { return a->fieldPos(QStringLiteral("BANK_CURR")) == 0; }, false},
        {QStringLiteral("CURRENCY"), QStringLiteral("currency.dbf"), QStringLiteral("curr_new"),
         [](dbf::WorkArea* a) { return a->fieldPos(QStringLiteral("ROD")) == 0; }, true},
        {QStringLiteral("CONTRACTOR"), QStringLiteral("contractor.dbf"), QStringLiteral("contr_new"),
         [](dbf::WorkArea* a) {
             const int id = a->fieldPos(QStringLiteral("CONTR_ID"));
             return id == 0 || a->fieldLen(id) < kContractorIdWidth;
         },
         false},
    };
}

QString withoutTrailingBlanks(QString s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ') --n;
    s.truncate(n);
    return s;
}

// Copies every record of `from` into `to`, each field from the field of the
// same name and type; delete marks are kept.
bool copyRecords(dbf::WorkArea* from, dbf::WorkArea* to) {
    QList<QPair<int, int>> map;
    for (int i = 1; i <= to->fieldCount(); ++i) {
        const int source = from->fieldPos(to->fieldName(i));
        if (source > 0 && from->fieldType(source) == to->fieldType(i)) map.append({source, i});
    }
    const qint64 count = from->recCount();
    for (qint64 r = 1; r <= count; ++r) {
        if (!from->goTo(r) || !to->appendBlank()) return false;
        for (const auto& [source, target] : map)
            if (!to->putValue(target, from->value(source))) return false;
        if (from->deleted() && !to->deleteRecord()) return false;
    }
    return to->commit() && to->recCount() == count;
}

// The first record of each default currency code gets the whole default row.
bool writeCurrencyDefaults(dbf::WorkArea* area) {
    const FirmTable* currency = firmTable(QStringLiteral("CURRENCY"));
    const int codeField = area->fieldPos(QStringLiteral("CURR_CODE"));
    for (const QList<vars::Value>& row : currency->rows) {
        const QString code = row.at(1).toText();
        const qint64 count = area->recCount();
        for (qint64 r = 1; r <= count; ++r) {
            if (!area->goTo(r)) return false;
            if (withoutTrailingBlanks(area->value(codeField).toText()) != code) continue;
            for (qsizetype i = 0; i < row.size(); ++i)
                if (!area->putValue(currency->columns.at(i).name, row.at(i))) return false;
            break;
        }
    }
    return area->commit();
}

void eraseTable(const QString& path) {
    if (fs::isFile(path)) fs::erase(path);
    const QString memo = fs::join(fs::folderOf(path), fs::baseName(path) + QStringLiteral(".fpt"));
    if (fs::isFile(memo)) fs::erase(memo);
}

class Upgrader {
  public:
    Upgrader(DatabaseEngine& engine, const QString& dir)
        : engine_(engine), tables_(engine.tables()), dir_(dir) {}

    bool run(const Upgrade& u) {
        const QString real = dbf::resolveTablePath(dir_ + u.file);
        if (!fs::isFile(real)) return true;  // nothing to upgrade

        // The layout is read from a shared read-only open: a table that needs
        // nothing is left to the workstations that have it open.
        bool needed = false;
        {
            dbf::OpenOptions o;
            o.readOnly = true;
            dbf::WorkArea* look = tables_.use(real, o);
            if (!look) return failed(real, openFailure(tables_, real, false) == TableFailure::InExclusiveUse);
            needed = u.needed(look);
            tables_.closeArea(look->number());
        }
        if (!needed) return true;

        dbf::OpenOptions exclusive;
        exclusive.exclusive = true;
        dbf::WorkArea* old = tables_.use(real, exclusive);
        if (!old) return failed(real, true);

        const FirmTable* layout = firmTable(u.logicalName);
        const QString tempPath = dir_ + u.tempName + QStringLiteral(".dbf");
        bool ok = tables_.createTable(tempPath, layout->columns);
        const QString tempReal = dbf::resolveTablePath(tempPath);
        if (ok) {
            dbf::WorkArea* temp = tables_.use(tempReal, exclusive);
            ok = temp && copyRecords(old, temp) && (!u.currencyDefaults || writeCurrencyDefaults(temp));
            if (temp) tables_.closeArea(temp->number());
        }
        // The one step that replaces the old table: a rename over it.
        ok = ok && fs::renameFile(tempReal, real);
        tables_.closeArea(old->number());
        if (!ok) {
            eraseTable(tempReal);
            return failed(real, false);
        }
        return reindex(u, real);
    }

  private:
    bool reindex(const Upgrade& u, const QString& real) {
        QString indexId = engine_.GetFileProperties(u.logicalName).IndexID;
        if (indexId.isEmpty()) indexId = u.logicalName;
        dbf::OpenOptions exclusive;
        exclusive.exclusive = true;
        dbf::WorkArea* area = tables_.use(real, exclusive);
        const bool ok = area && engine_.indexIn(indexId, dir_);
        if (area) tables_.closeArea(area->number());
        if (!ok)
            engine_.ui().message(engine_.messageOwner(), QStringLiteral("Внимание!"),
                                 QStringLiteral("Индексните файлове на таблицата \"%1\" не бяха обновени!#"
                                                "Стартирайте 'Индексиране'.")
                                     .arg(real));
        return ok;
    }

    bool failed(const QString& real, bool busy) {
        engine_.ui().message(
            engine_.messageOwner(), QStringLiteral("Внимание!"),
            busy ? QStringLiteral(
                       "Таблицата \"%1\" се използва от друг потребител и не може да бъде обновена!")
                       .arg(real)
                 : QStringLiteral("Таблицата \"%1\" не може да бъде обновена!#Тя остава непроменена.")
                       .arg(real));
        return false;
    }

    DatabaseEngine& engine_;
    dbf::Engine& tables_;
    QString dir_;
};

}  // namespace

bool RestructureDBF(const QString& folder) {
    DatabaseEngine* engine = DbEngine();
    if (!engine) return false;
    const QString dir = folder.isEmpty() ? engine->FirmDir() : folder;
    const int selected = engine->tables().selected();
    Upgrader upgrader(*engine, dir);
    bool ok = true;
    for (const Upgrade& u : upgrades()) ok = upgrader.run(u) && ok;
    engine->tables().select(selected);
    return ok;
}
