// Hosted mode: a host program of the same family has declared its own
// variables (oMain, S_DIR, S_FNAME_50, S_YEAR, the presentation arrays and the
// system font) before it called the entry. The firm and the year come from
// them, and the host's contractors and currencies can be imported.

#include <algorithm>
#include <optional>

#include "app/AppMessage.h"
#include "app/FirmFolders.h"
#include "app/RodIvizApplication.h"
#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "data/TableFailure.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"
#include "platform/table/Engine.h"
#include "platform/table/WorkArea.h"
#include "platform/text/Cp1251.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"

using vars::Value;

xb::Part* RodIvizApplication::hostWindow() {
    const Value v = vars::Store::global().get(QStringLiteral("oMain"));
    if (auto* d = v.objectAs<xb::Dialog>()) return d;
    return v.objectAs<xb::Part>();
}

bool RodIvizApplication::hostedFirm() {
    const vars::Store& store = vars::Store::global();
    const QString firmDir = hostFirmFolder(text::rTrim(store.get(QStringLiteral("S_DIR")).toText()));
    if (!isValidFirmFolder(firmDir)) {
        appMessage(nullptr, QStringLiteral("Грешка!"),
                   QStringLiteral("Папката на фирмата \"%1\" не може да бъде използвана:#"
                                  "тя трябва да е пълен път без \".\" и \"..\", завършващ с папка \"VUDI\".")
                       .arg(fs::displayPath(firmDir)));
        return false;
    }
    SetValue(QStringLiteral("%FIRM_DIR%"), Value(withTrailingSeparator(firmDir)));
    SetValue(QStringLiteral("Firm"), Value(text::rTrim(store.get(QStringLiteral("S_FNAME_50")).toText())));
    SetValue(QStringLiteral("Year"), store.get(QStringLiteral("S_YEAR")));
    // The host's firm list beside the program folder; nothing in hosted mode
    // reads the copy. A copy that holds the same bytes already stays.
    if (fs::isFile(QStringLiteral("..\\FIRMS.DBF")))
        fs::copyFileIfChanged(QStringLiteral("..\\FIRMS.DBF"), QStringLiteral("FIRMS.DBF"));
    return true;
}

namespace {

struct ImportPlan {
    QString what;  // the nomenclature, as the user calls it
    QString hostFile;
    QString target;
    QString hostName;
    QString hostNumber;
    QString targetName;
    QString targetNumber;
    bool skipWithoutNumber;
};

// A host text as a column of `width` characters stores it: in code page 1251,
// cut to the width. The import compares this form, so that a value too long
// for its column finds its own row again at the next start.
QString storedForm(const QString& value, int width) {
    return text::fromCp1251(text::toCp1251(value).left(std::max(0, width)));
}

// Appends every host row whose trimmed name and number the target table does
// not hold yet. The append and the lock are the table engine's own, once.
// Returns why the host table or the firm's table could not be opened or read
// through, as a line for the user; nothing when both were. A search that
// stops short ends the import of the table (a row it did not find may be
// there).
std::optional<QString> importRows(DatabaseEngine& engine, const QString& firmDir, const ImportPlan& plan) {
    dbf::Engine& tables = engine.tables();
    const QString hostPath = hostTablePath(firmDir, plan.hostFile);
    const QString hostAlias = engine.Use(hostPath);
    const QString alias = hostAlias.isEmpty() ? QString() : engine.UseConf(plan.target);
    std::optional<QString> problem;
    if (hostAlias.isEmpty() || alias.isEmpty())
        problem = plan.what + QStringLiteral(": ") +
                  (engine.lastOpenProblem() ? engine.lastOpenProblem()->text()
                                            : tableFailureText(TableFailure::Missing,
                                                               hostAlias.isEmpty() ? hostPath : plan.target));
    dbf::WorkArea* host = hostAlias.isEmpty() ? nullptr : tables.area(hostAlias);
    dbf::WorkArea* target = alias.isEmpty() ? nullptr : tables.area(alias);
    if (host && target) {
        const int nameWidth = target->fieldLen(target->fieldPos(plan.targetName));
        const int numberWidth = target->fieldLen(target->fieldPos(plan.targetNumber));
        const auto stoppedShort = [&](const dbf::WorkArea& area) {
            if (const std::optional<TableProblem> p = moveProblem(area))
                problem = plan.what + ": " + p->text();
            return problem.has_value();
        };
        for (host->goTop(); !host->eof(); host->skip()) {
            const QString name = storedForm(text::allTrim(host->value(plan.hostName).toText()), nameWidth);
            const QString number =
                storedForm(text::allTrim(host->value(plan.hostNumber).toText()), numberWidth);
            if (plan.skipWithoutNumber && number.isEmpty()) continue;
            bool found = false;
            for (target->goTop(); !target->eof() && !found; target->skip())
                found = text::allTrim(target->value(plan.targetName).toText()) == text::allTrim(name) &&
                        text::allTrim(target->value(plan.targetNumber).toText()) == text::allTrim(number);
            if (found) continue;
            if (stoppedShort(*target)) break;
            target->appendBlank();
            target->rlock();
            target->putValue(plan.targetName, Value(name));
            target->putValue(plan.targetNumber, Value(number));
            // A row that cannot be written ends the import (closing says so).
            if (!target->flushRecord()) break;
        }
        if (!problem) stoppedShort(*host);
    }
    if (!alias.isEmpty()) engine.Close(alias);
    if (!hostAlias.isEmpty()) engine.Close(hostAlias);
    return problem;
}

}  // namespace

void RodIvizApplication::ImportNom() {
    DatabaseEngine* engine = DbEngine();
    if (!engine) return;
    dbf::Engine& tables = engine->tables();
    const int selected = tables.selected();
    const vars::Store& store = vars::Store::global();
    const bool standAlone = store.get(QStringLiteral("D_StandAlone")).toLogical();
    if (standAlone || !store.get(QStringLiteral("N_ImportNom")).toLogical()) return;
    const QString firmDir = GetValue(QStringLiteral("%FIRM_DIR%")).toText();
    // On the first start of a firm its tables are made later in the start-up;
    // there is nothing to import into yet, so the import waits for the next start.
    if (!firmFolderHoldsTables(firmDir)) return;
    const ImportPlan plans[] = {
        {QStringLiteral("Контрагенти"), QStringLiteral("P_KONTR.DBF"), QStringLiteral("CONTRACTOR"),
         QStringLiteral("N_TEXT"), QStringLiteral("N_BULSTAT"), QStringLiteral("CONTR_NAME"),
         QStringLiteral("CONTR_ID"), true},
        {QStringLiteral("Валути"), QStringLiteral("P_NVAL.DBF"), QStringLiteral("CURRENCY"),
         QStringLiteral("NV_TEXT"), QStringLiteral("NV_KOD"), QStringLiteral("CURR_NAME"),
         QStringLiteral("CURR_CODE"), false},
    };
    // A table that cannot be opened is named once, and the start goes on.
    QStringList problems;
    for (const ImportPlan& plan : plans)
        if (const std::optional<QString> problem = importRows(*engine, firmDir, plan)) problems << *problem;
    tables.select(selected);
    if (!problems.isEmpty())
        engine->ui().message(engine->messageOwner(), QStringLiteral("Внимание!"),
                             QStringLiteral("Номенклатурите на основната програма не бяха внесени изцяло:#") +
                                 problems.join(u'#'));
}
