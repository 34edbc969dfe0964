/*
 * Registers the one-argument NomEdit command and installs the document editor's picker hook. The
 * hook builds a NomEditor for the named field and runs it only when Create succeeds.
 */
#include "nomenclature/NomenclatureEntries.h"

#include "editor/EditorHooks.h"
#include "nomenclature/NomEdit.h"
#include "nomenclature/NomEditor.h"
#include "platform/expr/Registry.h"
#include "ui/controls/XbpGet.h"

void installNomenclature(expr::Registry& registry) {
    registry.add(
        QStringLiteral("NomEdit"),
        [](QList<expr::Value>& args) {
            // Only the text of the first argument reaches NomEdit. Any other argument is not read.
            NomEdit(args.value(0).toText());
            return expr::Result::success();
        },
        1, 1);
    // The hook ignores its second string argument and gives the NomEditor an empty string in its
    // place.
    setPickerHook([](DocumentEditor& editor, const QString&, const QString& fieldName, XbpGet* focus) {
        auto* picker = new NomEditor(&editor, QString(), fieldName, focus);
        if (picker->Create()) picker->Run();
    });
}
