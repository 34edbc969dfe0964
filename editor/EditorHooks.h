#pragma once
// The two windows that a document editor opens but that live in folders above
// it: the nomenclature picker (nomenclature/) and the print preview
// (preview/). Both reach back into the editor through DocumentEditor.h, so the
// editor opens them through hooks that the application installs at start-up,
// and the folders stay free of a circle. A hook that is not installed does
// nothing.

#include <QString>
#include <functional>

class DocumentEditor;
class XbpGet;

// Opens the picker of a nomenclature table under the entry field of a
// document field and returns at once. The picker disables the editor while it
// is open; when it closes it enables the editor, gives the input focus to
// `focus` (or, when that is nullptr, to the field's own entry field) and hands
// the chosen record number, or 0, to editor.LoadRecordFromTable(fieldName, ...).
using PickerHook = std::function<void(DocumentEditor& editor, const QString& table, const QString& fieldName,
                                      XbpGet* focus)>;

// Shows the editor's filled template in the print preview (printOnly false), or
// prints it at once (printOnly true), and returns at once. The preview disables
// the editor while it is open and enables it again when it closes.
using PreviewHook = std::function<void(DocumentEditor& editor, bool printOnly)>;

void setPickerHook(PickerHook hook);
void setPreviewHook(PreviewHook hook);

// Run the installed hook; nothing happens when none is installed.
void openPicker(DocumentEditor& editor, const QString& table, const QString& fieldName, XbpGet* focus);
void openPreview(DocumentEditor& editor, bool printOnly);
