#pragma once
// NomEditor: the window over one nomenclature table of the current firm
// (banks, contractors, currencies, reasons, authorised persons, budget
// contractors, budget payment kinds, document kinds), shown in the data grid
// SuperBrowse. One class in two modes, fixed at construction:
//
// - The stand-alone table editor (no document editor given): NomEdit fills
//   `Fields` and switches the four edit flags on between construction and
//   Create. The window covers the desktop work area, has a task-list entry,
//   edits cells in place, appends and marks records deleted, and blocks
//   nothing else.
// - The picker of a document field (a DocumentEditor given): the table is the
//   nomenclature of the field (its template options); the columns are those
//   that the document-field table names for the document type and the table;
//   the grid is a read-only row grid; the window opens directly below or
//   above the field (PickerPlacement.h) and moves along when the editor's
//   window moves. The editor is disabled from the
//   construction until the picker is destroyed, and then gets back the focus
//   (in the field where F1 was pressed, else in the field itself) and the
//   number of the chosen record, or 0, through LoadRecordFromTable.
//
// Whenever the window becomes active, the grid gets the focus (unless it has
// it already, a cell being edited included).
//
// Calling order: construction, Create(), Run(), then the main event loop
// until Destroy() ("ОК", a chosen row in a picker, the close box, Esc).
// Create() opens the table under an alias of its own; Destroy() closes it.
// A table that does not open, or whose count is damaged (it would show
// short), is reported, and Create() then releases the window and returns
// nullptr (a picker hands 0 back to its editor).
//
// The record number handed back is the table's physical record number (the
// editor opens the table again to read it), whatever index order or filter
// the grid shows.
//
// The picker holds its editor weakly: when the editor is gone first (the
// application ending), the picker closes without loading anything into it.

#include <QPointer>
#include <QString>

#include "platform/gui/Dialog.h"
#include "platform/gui/PushButton.h"
#include "platform/vars/Value.h"
#include "ui/controls/SuperBrowse.h"
#include "ui/controls/XbpCol.h"

class DocumentEditor;
class XbpGet;

class NomEditor : public xb::Dialog {
    Q_OBJECT
  public:
    // Init. `oEditor`: the document editor for a picker, nullptr for the
    // stand-alone editor; `cTable`: the logical table name (stand-alone only);
    // `cDocField`: the document field served (picker); `oFocus`: the control
    // that gets the focus back when the picker closes (nullptr: the field).
    NomEditor(DocumentEditor* oEditor, const QString& cTable, const QString& cDocField = QString(),
              xb::Part* oFocus = nullptr);
    ~NomEditor() override;

    bool Editable = false;
    bool Appendable = false;
    bool DownAppendable = false;
    bool Deleteable = false;
    QString Nomenclature;
    QList<ColumnDescriptor> Fields;
    QStringList UniqueFields;
    QPointer<SuperBrowse> Browser;
    QString DocField;
    vars::Value Result;

    NomEditor* Create();
    void Run();
    void Destroy();
    void destroy() override { Destroy(); }

    bool isPicker() const { return picker_; }
    // The alias of the open table ("" before Create and after Destroy).
    const QString& alias() const { return Alias; }
    // The push buttons in caption order.
    QList<xb::PushButton*> buttons() const;
    // The window's place as CalcPosAndSize computed it (the window system may
    // add its frame around it).
    QPointF placedPos() const { return Pos; }
    QSizeF placedSize() const { return Size; }

  private:
    void CalcPosAndSize();
    void PreRun() {}
    // The picker's columns: each column that the document-field table names
    // for the editor's type and the table, once, at its first row.
    QList<ColumnDescriptor> pickerColumns() const;
    // Picker only: in a budget order the payment kinds are those of the IBAN
    // typed in its field "IBAN".
    void filterPayments();
    void makeButtons(const QStringList& captions);
    void buttonPressed(const QString& caption);
    // The physical record number of the table's current record.
    qint64 currentRecord() const;
    // Says that the table does not open (and why: `reason`, else what the
    // data store knows), and releases the window.
    void refuse(const QString& reason = QString());
    void handBack();

    QPointer<XbpGet> DocGet;
    QPointF Pos;
    QSizeF Size;
    QPointer<DocumentEditor> Editor;
    QString Alias;
    QPointer<xb::Part> OptionalFocus;

    bool picker_ = false;
    bool editorGone_ = false;
    bool destroying_ = false;
    QList<QPointer<xb::PushButton>> buttons_;
};
