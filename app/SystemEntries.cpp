/*
 * Puts the library's named entries into an expression registry so that tables can call them by
 * name. The public function registers the subsystems in a fixed order, then the application's own
 * entries. It then installs the print preview and gives the configuration editor its
 * printer-object maker. A static set of registry addresses makes every later call on the same
 * registry return before anything is registered again.
 */
#include "app/SystemEntries.h"

#include <QSet>

#include "app/AboutBox.h"
#include "app/ChoiceFirm.h"
#include "app/DefaultPrinter.h"
#include "app/FirmEditor.h"
#include "data/DataCommands.h"
#include "editor/DocumentCommands.h"
#include "editor/EditorFunctions.h"
#include "nomenclature/NomenclatureEntries.h"
#include "nomenclature/OpenDocument.h"
#include "platform/expr/Registry.h"
#include "preview/ConfigurationEditor.h"
#include "preview/PreviewEntries.h"
#include "templates/GenerateRed.h"
#include "ui/ToolkitEntries.h"

namespace {

// Each lambda ignores its argument list, calls the entry and reports success whatever the entry
// did.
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
        QStringLiteral("Setup"),
        [](QList<expr::Value>&) {
            Setup();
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
    // Keyed by address, so a second call on one registry changes nothing.
    static QSet<const expr::Registry*> done;
    if (done.contains(&registry)) return;
    done.insert(&registry);
    registerToolkitEntries(registry);
    registerDataFunctions(registry);
    registerTemplateFunctions(registry);
    registerEditorFunctions(registry);
    registerDocumentCommands(registry);
    installNomenclature(registry);
    registerJournalCommands(registry);
    registerApplicationEntries(registry);
    // These two take no registry, so they run again for each new registry passed in.
    installPrintPreview();
    ConfigurationEditor::setPrinterObjectMaker([](xb::Part* owner) { makeDefaultPrinterObject(owner); });
}

// The form RODIVIZ calls, on the process-wide registry.
void registerSystemEntries() {
    registerSystemEntries(expr::Registry::global());
}

void PROBA() {}
