#pragma once
// OpenDocument: the journal of saved documents, the window "Отваряне на
// документ" over the firm's VUDI table. It lists the stored documents (newest
// first), narrows the list by document type and by the day, month and year of
// the document date, shows the marked document in a preview beside the list,
// toggles the delete mark of a document and reopens a document in the editor.
//
// Calling order: construction (Init), Create() (controls, the type list, the
// window queue), Run() (the list, the window shown; returns at once), the
// user's events, Destroy().
//
// Only "Отваряне" and the choice of a list item (double click, Enter) open
// the chosen document in the editor, after the journal has gone (OpenChosen).
// Every other way out - the close box, Esc, "Изход", the application's end -
// opens nothing.
//
// The VUDI table is open only inside a rebuild of the list, a marking of an
// item and a toggle of the delete mark; never while the journal waits.
//
// Window hierarchy: the dialog, and in its drawing area, in the order of
// creation (the focus order of those that take it): the label "Тип:", oType,
// the label "Дата:", oDay, oMonth, oYear, the group box "Открити документи:"
// holding oList, the preview frame holding oPreview, a separator, and the
// buttons "Отваряне", "Изтриване", "Изход".

#include <QPointer>
#include <QString>
#include <memory>

#include "nomenclature/DocFiles.h"
#include "nomenclature/JournalList.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/EntryField.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Static.h"

class ReportEngineDocument;
class ReportEngineRender;
class XbpModComboBox;
namespace expr {
class Registry;
}

class OpenDocument : public xb::Dialog {
    Q_OBJECT
  public:
    // Init: the dialog, invisible; nothing is read yet.
    OpenDocument();
    ~OpenDocument() override;

    // Builds the controls, reads the type list, fills the type chooser and
    // joins the application's window queue.
    OpenDocument* Create();
    // Fills the list (PreRun), shows the window, gives the focus to the day
    // field and returns at once. When the documents cannot be read at all,
    // the user is told why and the journal ends without showing itself.
    void Run();
    // Leaves the window queue and ends the window. Opens nothing.
    void Destroy();
    void destroy() override { Destroy(); }
    // The identifier of the document last marked ("" after a closing that
    // opens nothing).
    const QString& Result() const { return cReturnID; }

    // The preview: the marked document's form, loaded (SetPreview), laid out
    // and filled once and drawn (Preview), zoomed by a tenth (ZoomIn, ZoomOut).
    void SetPreview();
    void Preview();
    void ZoomIn();
    void ZoomOut();

    // The key handler of the date fields, after the field has taken the key.
    void DateControl(xb::EntryField* field, int key);
    // Rebuilds the list from the type chooser and the date fields.
    void SetFilter();
    // Toggles the delete mark of the selected document.
    void DeleteDoc();
    // "Отваряне" and the choice of a list item: with a document selected, the
    // journal closes and the editor opens on that document.
    void OpenChosen();

    QPointer<XbpModComboBox> oType;
    QPointer<xb::EntryField> oDay;
    QPointer<xb::EntryField> oMonth;
    QPointer<xb::EntryField> oYear;
    QPointer<xb::ListBox> oList;
    bool lRun = false;
    QString cReturnID;

    // ---- what tests and other windows read
    const QList<DocFile>& DocFiles() const { return DocFiles_; }
    // The listed documents, item p (1-based) at position p - 1.
    const JournalList& Listed() const { return listed_; }
    xb::Static* PreviewArea() const { return oPreview; }
    xb::Static* PreviewFrame() const { return frame_; }
    ReportEngineDocument* ShownDocument() const { return oDocument.get(); }
    // The zoom factor (nZoom) and in tenths.
    double nZoom() const { return zoom_ / 10.0; }
    int zoomTenths() const { return zoom_; }
    xb::PushButton* OKButton() const { return oOK; }
    xb::PushButton* DeleteButton() const { return oDelete; }
    xb::PushButton* CancelButton() const { return oCancel; }

  private:
    void PreRun();
    void makeControls();
    // The entry of the type list that the type chooser names (-1: every type).
    int chosenType() const;
    // The size and place of the preview area for the document on show.
    void placePreview();
    // The paint handler of the preview area.
    void paintPreview();

    QPointer<xb::Static> frame_;
    QPointer<xb::Static> oPreview;
    QPointer<xb::PushButton> oOK;
    QPointer<xb::PushButton> oDelete;
    QPointer<xb::PushButton> oCancel;
    std::unique_ptr<ReportEngineRender> oRender;
    std::unique_ptr<ReportEngineDocument> oDocument;
    const ReportEngineDocument* oLastDoc = nullptr;
    int zoom_ = 10;  // tenths
    QList<DocFile> DocFiles_;

    JournalList listed_;
    bool listRead_ = true;  // the last rebuild read the whole table (the user is told when not)
    int rebuilds_ = 0;      // rebuilds of the list begun, so that only the newest one is shown
    QString savedData_;     // DOC_DATA of the document loaded, until it is filled in
    // The texts of the day, month and year fields as last accepted, and the
    // marked range of the field before the key it is handling.
    QString acceptedDate_[3];
    QPoint markedBefore_;
    bool keying_ = false;
    bool destroying_ = false;
};

// The menu command: the journal made, created and run; returns at once.
void OpenDoc();

// Registers OpenDoc (no arguments, NIL result).
void registerJournalCommands(expr::Registry& registry);
