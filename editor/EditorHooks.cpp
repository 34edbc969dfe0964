/*
 * Holds one picker hook and one preview hook in function-local statics that the setters replace.
 * openPicker and openPreview call the current hook only when one is set.
 */
#include "editor/EditorHooks.h"

namespace {

PickerHook& pickerHook() {
    static PickerHook hook;
    return hook;
}

PreviewHook& previewHook() {
    static PreviewHook hook;
    return hook;
}

}  // namespace

void setPickerHook(PickerHook hook) {
    pickerHook() = std::move(hook);
}

void setPreviewHook(PreviewHook hook) {
    previewHook() = std::move(hook);
}

void openPicker(DocumentEditor& editor, const QString& table, const QString& fieldName, XbpGet* focus) {
    if (pickerHook()) pickerHook()(editor, table, fieldName, focus);
}

void openPreview(DocumentEditor& editor, bool printOnly) {
    if (previewHook()) previewHook()(editor, printOnly);
}
