/*
 * Each menu command opens a new document editor of one fixed type code, and the commands are
 * registered with the expression registry as commands that take no arguments and report success.
 * Opening goes through openEditor, which runs the editor only when Create accepts it.
 */
#include "editor/DocumentCommands.h"

#include "editor/DocumentEditor.h"
#include "platform/expr/Registry.h"

namespace {

DocumentEditor* openEditor(DocumentEditor* editor) {
    // On refusal, Create releases the editor itself and returns nullptr, so the pointer is not
    // used again here.
    if (!editor->Create()) return nullptr;
    editor->Run();
    return editor;
}

}  // namespace

DocumentEditor* OpenNewDocument(const QString& typeCode) {
    return openEditor(new DocumentEditor(QString(), typeCode));
}

DocumentEditor* OpenStoredDocument(const QString& docId) {
    return openEditor(new DocumentEditor(docId));
}

void VB() {
    OpenNewDocument(QStringLiteral("vb"));
}
void NR() {
    OpenNewDocument(QStringLiteral("nr"));
}
void PNKP() {
    OpenNewDocument(QStringLiteral("pnkp"));
}
void PNDD() {
    OpenNewDocument(QStringLiteral("pndd"));
}
void SDD() {
    OpenNewDocument(QStringLiteral("sdd"));
}
void PNVB() {
    OpenNewDocument(QStringLiteral("pnvb"));
}
void PNVBM() {
    OpenNewDocument(QStringLiteral("pnvbm"));
}

void registerDocumentCommands(expr::Registry& registry) {
    const std::pair<const char*, void (*)()> commands[] = {
        {"VB", &VB},   {"NR", &NR},     {"PNKP", &PNKP},   {"PNDD", &PNDD},
        {"SDD", &SDD}, {"PNVB", &PNVB}, {"PNVBM", &PNVBM},
    };
    for (const auto& entry : commands) {
        // A named copy: a lambda may not capture a structured binding (clang 14).
        void (*const command)() = entry.second;
        registry.add(
            QString::fromLatin1(entry.first),
            [command](QList<vars::Value>&) {
                command();
                // The command reports success even when the document could not be opened, because
                // Create has already shown why.
                return expr::Result::success();
            },
            0, 0);
    }
}
