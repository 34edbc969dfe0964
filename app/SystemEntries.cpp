#include "app/SystemEntries.h"

#include <QSet>

#include "app/AboutBox.h"
#include "app/AppMessage.h"
#include "app/ChoiceFirm.h"
#include "app/FirmEditor.h"
#include "app/RodIvizApplication.h"
#include "data/DataCommands.h"
#include "editor/DocumentCommands.h"
#include "editor/EditorFunctions.h"
#include "nomenclature/NomenclatureEntries.h"
#include "nomenclature/OpenDocument.h"
#include "platform/expr/Registry.h"
#include "preview/PreviewEntries.h"
#include "templates/GenerateRed.h"
#include "ui/ToolkitEntries.h"

namespace {

// Commands of the settings dialog (Setup).
struct Pending {
    const char* name;
    int minArgs;
    int maxArgs;
};
const Pending kPending[] = {
    {"Setup", 0, 0},
};

void registerPendingCommands(expr::Registry& registry) {
    for (const Pending& p : kPending) {
        const QString name = QString::fromLatin1(p.name);
        registry.add(
            name,
            [name](QList<expr::Value>&) {
                RodIvizApplication* app = RodIvizApplication::current();
                xb::Part* owner = app && app->AppDialog() ? app->AppDialog()->drawingArea() : nullptr;
                appMessage(owner, QStringLiteral("Информация"), pendingCommandMessage(name));
                return expr::Result::success();
            },
            p.minArgs, p.maxArgs);
    }
}

void registerApplicationEntries(expr::Registry& registry) {
    registry.add(
        QStringLiteral("About"),
        [](QList<expr::Value>&) {
            About();
            return expr::Result::success();
        },
        0, 0);
    registry.add(
        QStringLiteral("ChoiceFirm"),
        [](QList<expr::Value>&) {
            ChoiceFirm();
            return expr::Result::success();
        },
        0, 0);
    registry.add(
        QStringLiteral("EditFirm"),
        [](QList<expr::Value>&) {
            EditFirm();
            return expr::Result::success();
        },
        0, 0);
    registry.add(
        QStringLiteral("PROBA"),
        [](QList<expr::Value>&) {
            PROBA();
            return expr::Result::success();
        },
        0, 0);
}

}  // namespace

void registerSystemEntries(expr::Registry& registry) {
    static QSet<const expr::Registry*> done;
    if (done.contains(&registry)) return;
    done.insert(&registry);
    registerPendingCommands(registry);
    registerToolkitEntries(registry);
    registerDataFunctions(registry);
    registerTemplateFunctions(registry);
    registerEditorFunctions(registry);
    registerDocumentCommands(registry);
    installNomenclature(registry);
    registerJournalCommands(registry);
    registerApplicationEntries(registry);
    installPrintPreview();
}

void registerSystemEntries() {
    registerSystemEntries(expr::Registry::global());
}

QStringList pendingCommandNames() {
    QStringList names;
    for (const Pending& p : kPending) names.append(QString::fromLatin1(p.name));
    return names;
}

QString pendingCommandMessage(const QString& command) {
    return QStringLiteral(
               "Функцията \"%1\" все още не е включена в тази версия на програмата.#"
               "Командата не е изпълнена.")
        .arg(command);
}

void PROBA() {}
