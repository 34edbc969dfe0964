#pragma once
// DocumentEditor: the editing window of one payment document. Each open
// document has a window of its own; any number may be open at once, and they
// are modeless. A window is opened from one of the seven menu commands (a new
// document of a type: DocumentCommands.h) or by the identifier of a stored
// document (the journal).
//
// The window shows the template of the type ("red\" + type code + ".red") drawn
// to scale by the report renderer (PagePicture.h), an entry field over every field element of
// the template (the field icons of a nomenclature field at its right end), the
// buttons "Печат", "Запис", "Изход" and the check box "Преглед преди печат".
//
// Window hierarchy (an entry field or icon reaches the editor four parents up):
//   the dialog, and in its drawing area:
//     ScrollCanvas, and in it DrawArea, and in that the entry fields and icons;
//     four frame bars around ScrollCanvas; Scroller; the three buttons; the
//     check box.
//
// Calling order: construction, Create(), Run() (which lays the entry fields),
// the user's events, Destroy() (the close box, Esc, "Изход", or the
// application's end). Closing never asks: values not saved with "Запис" are
// lost. The object releases itself after Destroy.
//
// Values live in the entry fields; saving (and printing) first take every
// entry field's value into its EditFields entry. The nomenclature picker and
// the print preview (opened through EditorHooks.h) read Document(), DocType(),
// EditFields(), DrawArea() and ScrollCanvas(), disable the window while they
// are open, and the picker hands its record back through LoadRecordFromTable.

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

#include "editor/DocumentFields.h"
#include "editor/DocumentPage.h"
#include "editor/DocumentStore.h"
#include "editor/EditorLayout.h"
#include "editor/FieldValueText.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/Static.h"
#include "platform/vars/Value.h"

class ReportEngineDocument;
class ReportEngineElement;
class FieldProperties;
class XbpGet;

class DocumentEditor : public xb::Dialog, public DocumentFields {
    Q_OBJECT
  public:
    // One entry of EditFields, one per field element of the template, in
    // element order.
    struct EditField {
        QString name;          // the field name, blank-filled to 10 characters
        vars::Value value;     // the current value, typed by the field's type letter
        QPointer<XbpGet> get;  // the entry field; its cargo is this entry's 1-based position
        int length = 0;        // the field length (the number at the end of the field key)
    };

    // Init: `cDocID` is the identifier of a stored document, or empty for a new
    // document of `typeCode`. The template is read here; the window exists only
    // after Create.
    explicit DocumentEditor(const QString& cDocID = QString(), const QString& typeCode = QString());
    ~DocumentEditor() override;

    // Builds the window (hidden) with every control but the entry fields and
    // joins the application's window queue. When the document cannot be shown
    // (its template has no positive width and height: missing, unreadable, or
    // the stored record is gone), a message names the document, the object
    // releases itself and the result is nullptr.
    DocumentEditor* Create();
    // Lays the entry fields (PreRun), gives the focus to the first one (or to
    // the window when the form has none), shows the window and returns at once.
    void Run();
    // Leaves the window queue and ends the window; asks nothing, saves nothing.
    void Destroy();
    void destroy() override { Destroy(); }

    // "Запис": stores the document in the firm's VUDI table.
    void SaveDocument();
    // "Печат": writes the entry values into the template's field elements, has
    // the rules of the type check and complete them, and hands the template to
    // the print preview (shown when the check box is ticked, printed at once
    // when not).
    void PrintDocument();
    // The data link of an entry field: a value (not NIL) or `force` stores
    // `value` into the field's EditFields entry; otherwise `value` receives the
    // entry's value. Returns the entry's value.
    vars::Value DataDispatcher(XbpGet* field, vars::Value& value, bool force = false);
    // Opens the nomenclature picker of a field's table under the field; `focus`
    // gets the input focus back when the picker closes (nullptr: the field).
    void LoadFromTable(const QString& fieldName, XbpGet* focus = nullptr);
    // Copies record `recNo` of a field's nomenclature table into the fields of
    // the field's group (each field only where the record's column is not
    // blank). A record number of 0 or NIL does nothing.
    void LoadRecordFromTable(const QString& fieldName, const vars::Value& recNo);
    // Stores the values of a field's group as a new record of its nomenclature
    // table, after the validators that the document-field table names: with
    // N_Validation their messages are shown in one box, and with N_Correction
    // as well nothing is stored then. A table that does not open, or an append
    // that another user keeps from the table until the data store gives up, is
    // reported and nothing is written. Success shows nothing.
    void SaveToTable(const QString& fieldName);
    // The keyboard and focus handler of every entry field: F1 opens the picker
    // of the field's group under its key field, Ctrl+F1 stores the group, and
    // the navigation keys (and 13 when the field gains the focus) bring the
    // field into view. It moves no focus and consumes no key.
    void EditFieldHandler(int key, const QString& fieldName, XbpGet* field);

    // The pause between two steps of the page gliding into view, in
    // milliseconds (50); tests shorten it.
    static void setGlidePause(int milliseconds);

    // ---- the document as the rules of its type see it
    ReportEngineDocument& Document() override;
    QString DocType() const override;
    QString TypedText(const QString& fieldName) const override;
    void SetEntryValue(const QString& fieldName, const vars::Value& value) override;
    bool HoldsUnshownValue(const QString& fieldName) const override;

    // ---- what other windows read
    // The identifier of the stored document; empty while it has never been saved.
    const QString& DocID() const { return DocID_; }
    // The document's name (DOC_NAME) as far as this window knows it.
    const QString& DocName() const { return DocName_; }
    // The stored values of the document that its form has no field for, in
    // their stored order: kept, and written again by every save.
    const QList<StoredField>& unshownFields() const { return unshown_; }
    QList<EditField>& EditFields() { return EditFields_; }
    const QList<EditField>& EditFields() const { return EditFields_; }
    xb::Static* DrawArea() const { return DrawArea_; }
    // The field icons on the page, in the order they were made.
    QList<FieldIcon*> fieldIcons() const;
    xb::Static* ScrollCanvas() const { return ScrollCanvas_; }
    xb::ScrollBar* Scroller() const { return Scroller_; }
    xb::CheckBox* PreviewCB() const { return PreviewCB_; }
    xb::PushButton* PrintBtn() const { return PrintBtn_; }
    xb::PushButton* SaveBtn() const { return SaveBtn_; }
    xb::PushButton* CancelBtn() const { return CancelBtn_; }
    // Screen pixels per centimetre of the template.
    double SCALE_FACTOR() const { return SCALE_FACTOR_; }
    const EditorLayout& layout() const { return layout_; }

    // The entry of a field name (compared without the blanks that fill it), or nullptr.
    EditField* editField(const QString& fieldName);
    const EditField* editField(const QString& fieldName) const;

    // Puts the page at a scroll value: the scroll bar's value, then the page.
    void scrollTo(int value);

  protected:
    // The window itself takes no keys: given the input focus (as the windows
    // that disable it give it back when they close), it passes it on to the
    // entry field that had it last, or to the first one when none has had it.
    xb::Part* focusReceiver() override;

  private:
    void PreRun();
    void LoadDocument();
    // The field value text: the lines of the fields the window shows
    // (shownFieldLines), then the stored lines that no field shows.
    QString SaveFields();
    QString shownFieldLines();
    void SpecialLoading();
    // A step of printing after the rules and before the preview; nothing for
    // the shipped types.
    void SpecialPrinting();

    // Construction helpers.
    void loadTemplate(const QString& typeCode);
    QString displayName() const;
    QString savedTitle() const;
    // Why Create cannot show the document ("" when it can).
    QString refusal() const;

    // Loading helpers.
    void applyStoredValues(const QString& data);
    // The lines of a stored field value text that no field of the form shows.
    QList<StoredField> unshownOf(const QString& data) const;
    void makeEntryField(ReportEngineElement& element, const FieldProperties& props);
    void makeFieldIcons(XbpGet* get, const QString& fieldName);
    int entryBackground(const ReportEngineElement& element) const;

    // The page follows the scroll bar's value.
    void placePage();
    // Glides the page in steps of one scroll unit until the field's bottom
    // edge is between 100 pixels above the canvas's bottom edge and 100
    // pixels below its top, or the page can move no further (its bottom
    // reached on the way up, the scroll value 1 on the way down).
    void bringIntoView(XbpGet* field);
    // The key field of the group that serves a field in this document type.
    std::optional<QString> groupKeyField(const QString& fieldName);
    // Appends a record to a nomenclature table with these column values.
    void storeGroup(const QString& table, const QList<std::pair<QString, vars::Value>>& pairs);
    void wheel(int delta, xb::Part* self);
    int ask(const QString& title, const QString& text, const QStringList& buttons);
    // Tells why a save wrote nothing; `reachedFile`: the record holds what
    // the save wrote although the write failed after it (at the flush).
    void saveFailed(int outcome, bool overwrite, const QString& problem, bool reachedFile = false);
    // The stored record as it is now, taken as what this window holds of it.
    void keepStored(const RecordState& state);
    // Writes the document over its stored record ("Не" at the copy question).
    enum class SaveOver { Done, AsCopy };
    SaveOver saveOver();
    // The question when another user has changed or deleted the record since
    // this window had it: 1 as a copy, 2 over it, 3 or 0 cancel. Over a
    // deleted record the question says that the mark goes.
    int askOverOtherChange(bool deleted);
    // Tells the user which stored fields the form lacks (the box is shown
    // once the window is up, and not when it is gone by then).
    void tellUnshownFields();

    QPointer<DocumentPage> DrawArea_;
    QPointer<xb::Static> ScrollCanvas_;
    QPointer<xb::ScrollBar> Scroller_;
    QString DocID_;
    QString DocType_;
    QString DocName_;
    std::unique_ptr<ReportEngineDocument> Document_;
    double SCALE_FACTOR_ = 40;
    QList<EditField> EditFields_;
    QPointer<xb::CheckBox> PreviewCB_;
    QPointer<xb::PushButton> PrintBtn_;
    QPointer<xb::PushButton> SaveBtn_;
    QPointer<xb::PushButton> CancelBtn_;

    EditorLayout layout_;
    QString templateKey_;                   // names the template's content (TemplateCache.h)
    QString openedId_;                      // the identifier the window was opened with
    std::optional<StoredDocument> stored_;  // the stored record, until its values are loaded
    RecordState kept_;                      // the stored record as loaded or last written here
    QList<StoredField> unshown_;            // stored values the form has no field for (of kept_)
    bool tableOpened_ = true;               // the VUDI table opened at construction
    QString openProblem_;                   // why it did not, as the data store tells it
    int wheelRest_ = 0;                     // wheel delta not yet turned into a scroll unit
    QPointer<XbpGet> lastField_;            // the entry field that had the input focus last
    bool destroying_ = false;
};
