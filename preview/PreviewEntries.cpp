/*
 * Connects the print preview to the editor's preview hook. Each call builds a preview from the
 * editor's document, then either reports why it is not ready and destroys it, or creates and runs
 * it.
 */
#include "preview/PreviewEntries.h"

#include "editor/DocumentEditor.h"
#include "editor/EditorHooks.h"
#include "preview/PrintPreview.h"
#include "ui/ButtonsBox.h"

void openPrintPreview(DocumentEditor& editor, bool printOnly) {
    auto* preview = new PrintPreview(editor.Document(), &editor);
    if (!preview->ready()) {
        const QString problem = preview->problem();
        // The not-ready preview is destroyed before the message box and without Create.
        preview->Destroy();
        (new ButtonsBox(&editor, QStringLiteral("Грешка:"), problem))->Create()->Run();
        return;
    }
    // Must be set before Create and Run: Run reads it to print and destroy instead of showing the
    // window.
    preview->PrintOnly = printOnly;
    preview->Create();
    preview->Run();
}

void installPrintPreview() {
    setPreviewHook(openPrintPreview);
}
