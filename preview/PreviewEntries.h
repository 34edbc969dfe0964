#pragma once
// The print preview as the document editor opens it (editor/EditorHooks.h):
// installed once at start-up.

class DocumentEditor;

// Makes the preview of the editor's filled document and shows it, or prints
// it at once (printOnly). When the working copy cannot be made, a message
// says why and no preview opens.
void openPrintPreview(DocumentEditor& editor, bool printOnly);
// Makes openPrintPreview the editor's preview.
void installPrintPreview();
