// The journal's preview: the marked document's form, read from its template,
// laid out and filled with its saved values once, then drawn at every paint
// from the renderer's retained drawing, also after a zoom step.

#include "editor/DocumentStore.h"
#include "editor/PageOrigin.h"
#include "editor/TemplateCache.h"
#include "nomenclature/JournalPreview.h"
#include "nomenclature/OpenDocument.h"
#include "platform/text/XbaseString.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineRender.h"
#include "templates/GenerateRed.h"

namespace {

double numberProperty(const ReportEngineDocument& doc, const QString& name) {
    return text::val(doc.GetProperty(name).value_or(QString()));
}

}  // namespace

void OpenDocument::SetPreview() {
    if (!oList) return;
    const QList<int> marked = oList->getData();
    if (marked.isEmpty() || marked.first() > listed_.size()) return;
    const JournalEntry entry = listed_.at(marked.first() - 1);
    cReturnID = entry.id;
    DocumentStore store;
    const std::optional<StoredDocument> stored = store.find(cReturnID, nullptr, entry.recNo);
    // A record that is gone (packed away) leaves the preview as it was.
    if (!stored) return;
    // Only a type of the type list names a template file.
    const int type = docFileOf(DocFiles_, stored->type);
    if (type < 0) return;
    oDocument = templateCopy(TemplatePath(DocFiles_.at(type).code)).document;
    savedData_ = stored->data;
    oLastDoc = nullptr;
    zoom_ = kZoomFirst;
    Preview();
}

void OpenDocument::Preview() {
    if (!oPreview || !oDocument || !oRender) return;
    if (oLastDoc != oDocument.get()) {
        oLastDoc = oDocument.get();
        placePreview();
        moveToPageOrigin(*oDocument);
        fillJournalPreview(*oDocument, savedData_);
        savedData_.clear();
        oRender->SetDocument(oDocument.get());
        oRender->SetPageSize(numberProperty(*oDocument, QStringLiteral("Width")),
                             numberProperty(*oDocument, QStringLiteral("Height")));
    }
    oPreview->invalidate();
}

void OpenDocument::placePreview() {
    const PreviewPlace place =
        previewPlace(numberProperty(*oDocument, QStringLiteral("Width")),
                     numberProperty(*oDocument, QStringLiteral("Height")), zoom_, frame_->currentSize());
    oPreview->hide();
    oPreview->setPosAndSize(place.pos, place.size);
    oPreview->show();
}

void OpenDocument::paintPreview() {
    if (oRender) oRender->Render(false);
}

void OpenDocument::ZoomIn() {
    if (!oDocument) return;
    zoom_ = zoomedIn(zoom_);
    placePreview();
}

void OpenDocument::ZoomOut() {
    if (!oDocument) return;
    zoom_ = zoomedOut(zoom_);
    placePreview();
}
