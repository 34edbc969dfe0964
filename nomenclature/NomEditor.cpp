#include "nomenclature/NomEditor.h"

#include "data/DatabaseEngine.h"
#include "data/DbfFileProperties.h"
#include "data/TableFailure.h"
#include "editor/DocumentEditor.h"
#include "editor/FieldGroups.h"
#include "nomenclature/PickerPlacement.h"
#include "platform/gui/KeyCodes.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseString.h"
#include "report/ReportEngineDocument.h"
#include "ui/AppWindows.h"
#include "ui/ButtonsBox.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/controls/XbpGet.h"

using vars::Value;

namespace {

const QString kOk = QStringLiteral("ОК");
const QString kOrder = QStringLiteral("Подредба");
const QString kAppend = QStringLiteral("Добавяне");
const QString kDelete = QStringLiteral("Изтриване");

// A column the window makes itself: field, not editable, not required, heading.
ColumnDescriptor ownColumn(const QString& field, const QString& heading) {
    return ColumnDescriptor(field, false, false, heading);
}

bool hasColumn(const QList<ColumnDescriptor>& fields, const QString& field) {
    for (const ColumnDescriptor& d : fields)
        if (d.field == field) return true;
    return false;
}

}  // namespace

// ---- Init ------------------------------------------------------------------------------------

NomEditor::NomEditor(DocumentEditor* oEditor, const QString& cTable, const QString& cDocField,
                     xb::Part* oFocus)
    : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false) {
    setTaskList(oEditor == nullptr);
    setMinButton(false);
    setMaxButton(false);
    setBorder(xb::Dialog::DialogFrame);
    setMoveWithOwner(true);
    drawingArea()->setColorBG(GetColor(QStringLiteral("Static")));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    onClose = [this](xb::Part*) {
        Result = Value(0);
        Destroy();
    };

    Fields.clear();
    DocField = cDocField;
    if (oEditor) {
        picker_ = true;
        Editor = oEditor;
        const FieldProperties props = oEditor->Document().GetFieldProperties(DocField);
        Nomenclature = text::allTrim(props.Options.value_or(QString()));
        disableWindow(oEditor);
        // The editor going first (the application ending) closes the picker;
        // nothing is handed back to it then.
        connect(oEditor, &QObject::destroyed, this, [this] {
            editorGone_ = true;
            Result = Value(0);
            Destroy();
        });
    } else {
        Nomenclature = cTable;
    }
    OptionalFocus = oFocus;
}

NomEditor::~NomEditor() = default;

// ---- Create ----------------------------------------------------------------------------------

NomEditor* NomEditor::Create() {
    QStringList captions{kOk, kOrder};
    if (Appendable) captions << kAppend;
    if (Deleteable) captions << kDelete;

    if (picker_) Fields = pickerColumns();

    // The table is opened first, so that a table that does not open leaves no
    // window behind.
    DatabaseEngine* store = DbEngine();
    Alias = store ? store->UseConf(Nomenclature) : QString();
    dbf::WorkArea* area = Alias.isEmpty() ? nullptr : store->tables().area(Alias);
    if (!area) {
        refuse();
        return nullptr;
    }
    // A table whose header counts fewer records than its file holds reads
    // only what its count says and takes no record: shown, it would look
    // short or empty.
    if (const std::optional<TableProblem> damaged = countProblem(*area)) {
        store->Close(Alias);
        refuse(damaged->text());
        return nullptr;
    }
    // A column that the table does not have is left out.
    QList<ColumnDescriptor> present;
    for (const ColumnDescriptor& d : Fields)
        if (area->fieldPos(d.field) > 0) present.append(d);
    Fields = present;

    CalcPosAndSize();
    setTitle(store->GetFileProperties(Nomenclature).Description);
    setOwner(Editor ? static_cast<xb::Part*>(Editor.data()) : nullptr);
    setPosAndSize(Pos, Size);
    xb::Dialog::create();
    makeButtons(captions);

    store->tables().select(Alias);
    filterPayments();
    if (Nomenclature == u"BANK" && area->fieldPos(QStringLiteral("BANK_TYPE")) > 0 &&
        !hasColumn(Fields, QStringLiteral("BANK_TYPE")))
        Fields.append(ownColumn(QStringLiteral("BANK_TYPE"), QStringLiteral("Вид")));

    const QSize client = drawingArea()->currentSize();
    const QSize button = ButtonSize();
    SuperBrowse::Options options;
    options.type = picker_ || !Editable ? SuperBrowse::RowGrid : SuperBrowse::CellGrid;
    options.appendable = Appendable;
    options.markable = Deleteable;
    options.appendDown = DownAppendable;
    Browser = SuperBrowser(drawingArea(), QPointF(8, 32 + button.height()),
                           QSizeF(client.width() - 16, client.height() - 40 - button.height()), Fields, {},
                           options);
    if (picker_)
        Browser->onItemSelected = [this](xb::Part*) {
            Result = Value(double(currentRecord()));
            Destroy();
        };
    // Whenever the window becomes active it passes the focus on to the grid,
    // unless the grid has it already (a cell being edited keeps it).
    onSetDisplayFocus = [this](xb::Part*) {
        if (!Browser || !Browser->widget()) return;
        QWidget* grid = Browser->widget();
        QWidget* last = widget() ? widget()->focusWidget() : nullptr;
        if (!last || (last != grid && !grid->isAncestorOf(last))) Browser->setFocus();
    };
    if (picker_ || Fields.size() < 5) Browser->AutoFit();

    if (AppWindows* app = TheApp()) app->AddWindow(this);
    return this;
}

QList<ColumnDescriptor> NomEditor::pickerColumns() const {
    QList<ColumnDescriptor> columns;
    if (!Editor) return columns;
    const std::optional<QList<DocumentFieldRow>> rows = readDocumentFieldTable();
    if (!rows) return columns;
    const QString type = text::rTrim(Editor->DocType());
    const QString table = text::rTrim(Nomenclature);
    for (const DocumentFieldRow& row : *rows) {
        if (row.docType != type || row.table != table || row.column.isEmpty()) continue;
        if (!hasColumn(columns, row.column)) columns.append(ownColumn(row.column, row.title));
    }
    return columns;
}

void NomEditor::CalcPosAndSize() {
    const QPoint workPos = DESKTOPPOS();
    const QSize workSize = DESKTOPSIZE();
    if (!picker_) {
        Pos = workPos;
        Size = workSize;
        return;
    }
    const DocumentEditor::EditField* entry = nullptr;
    if (Editor)
        for (const DocumentEditor::EditField& e : Editor->EditFields())
            if (text::allTrim(e.name) == text::allTrim(DocField)) {
                entry = &e;
                break;
            }
    DocGet = entry ? entry->get : nullptr;
    QPointF at(workPos);
    QSizeF size(0, 0);
    if (DocGet) {
        // The entry field's position made absolute through its parents: the
        // page, the canvas, the editor's drawing area and the editor.
        at = QPointF(DocGet->currentPos());
        for (const xb::Part* p : {static_cast<const xb::Part*>(Editor->DrawArea()),
                                  static_cast<const xb::Part*>(Editor->ScrollCanvas()),
                                  static_cast<const xb::Part*>(Editor->drawingArea()),
                                  static_cast<const xb::Part*>(Editor.data())})
            if (p) at += QPointF(p->currentPos());
        at.rx() += 3;
        size = QSizeF(DocGet->currentSize());
    }
    const PickerPlacement p =
        pickerPlacement(at, size, int(Fields.size()), workPos, workSize, ButtonSize().width());
    Pos = p.pos;
    Size = p.size;
}

void NomEditor::filterPayments() {
    // Decided by the logical name of the table: the alias that the data store
    // gives it depends on what else has the table open.
    if (!picker_ || !Editor || Nomenclature != u"PAYMENT") return;
    if (Editor->DocType().left(4) != u"pnvb") return;
    const QString ibanName = text::padR(QStringLiteral("IBAN"), 10);
    const DocumentEditor::EditField* iban = nullptr;
    for (const DocumentEditor::EditField& e : Editor->EditFields())
        if (e.name == ibanName) {
            iban = &e;
            break;
        }
    if (!iban || !iban->get) return;
    const QString typed = iban->get->value.toText();
    if (text::isBlank(typed)) return;
    DatabaseEngine* store = DbEngine();
    dbf::WorkArea* area = store ? store->tables().area(Alias) : nullptr;
    const int column = area ? area->fieldPos(QStringLiteral("PAY_IBAN")) : 0;
    if (!column) return;
    // A predicate over the typed text: nothing typed is ever read as an
    // expression. Blanks at the right end do not count (the column is filled
    // with them).
    const QString wanted = text::rTrim(typed);
    area->setFilter([area, column, wanted] { return text::rTrim(area->value(column).toText()) == wanted; });
    area->goTop();
}

// ---- buttons ---------------------------------------------------------------------------------

void NomEditor::makeButtons(const QStringList& captions) {
    const QSize button = ButtonSize();
    const double bw = button.width();
    const double W = drawingArea()->currentSize().width();
    const int n = int(captions.size());
    for (int i = 1; i <= n; ++i) {
        const double x = W / 2 - n * (bw + 10) / 2 - 5 + (i - 1) * (bw + 10);
        auto* b = new xb::PushButton(drawingArea(), nullptr, QPointF(x, 16), QSizeF(button));
        b->setCaption(captions.at(i - 1));
        b->setTabStop(true);
        b->create();
        const QString caption = captions.at(i - 1);
        b->onActivate = [this, caption](xb::Part*) { buttonPressed(caption); };
        buttons_.append(b);
    }
}

QList<xb::PushButton*> NomEditor::buttons() const {
    QList<xb::PushButton*> list;
    for (const QPointer<xb::PushButton>& b : buttons_)
        if (b) list.append(b);
    return list;
}

void NomEditor::buttonPressed(const QString& caption) {
    if (caption == kOk) {
        Result = Value(double(currentRecord()));
        Destroy();
        return;
    }
    if (!Browser) return;
    // The grid's keys act on the current work area: this window's table.
    if (DatabaseEngine* store = DbEngine()) store->tables().select(Alias);
    if (caption == kOrder)
        Browser->SuperBrowserKey(xb::key::F2);
    else if (caption == kAppend)
        Browser->SuperBrowserKey(xb::key::F6);
    else if (caption == kDelete)
        Browser->SuperBrowserKey(xb::key::AltF9);
    // The grid's messages run loops of their own, in which the window may
    // have been closed (the application ending).
    if (Browser && !isDestroyed()) Browser->setFocus();
}

qint64 NomEditor::currentRecord() const {
    DatabaseEngine* store = DbEngine();
    dbf::WorkArea* area = store && !Alias.isEmpty() ? store->tables().area(Alias) : nullptr;
    return area ? area->recNo() : 0;
}

// ---- Run, Destroy ----------------------------------------------------------------------------

void NomEditor::Run() {
    if (isDestroyed()) return;
    PreRun();
    show();
    if (Browser) Browser->setFocus();
}

void NomEditor::refuse(const QString& reason) {
    QString text = QStringLiteral("Номенклатурата \"%1\" не може да бъде отворена!").arg(Nomenclature);
    DatabaseEngine* store = DbEngine();
    if (!reason.isEmpty())
        text += u'#' + reason;
    else if (store && store->lastOpenProblem())
        text += u'#' + store->lastOpenProblem()->text();
    else if (store)
        text += QStringLiteral("#Таблицата не е описана в \"dbf\\dconf.dbf\".");
    xb::Part* owner = nullptr;
    if (Editor && !Editor->isDestroyed())
        owner = Editor;
    else if (AppWindows* app = TheApp(); app && app->AppDialog())
        owner = app->AppDialog()->drawingArea();
    Alias.clear();
    if (picker_) {
        // The editor is enabled again first: the box disables its owner while it runs.
        Result = Value(0);
        handBack();
    }
    (new ButtonsBox(owner, QStringLiteral("Внимание!"), text))->Create()->Run();
    destroying_ = true;
    xb::Dialog::destroy();
}

void NomEditor::Destroy() {
    if (destroying_ || isDestroyed()) return;
    destroying_ = true;
    if (AppWindows* app = TheApp()) app->RemoveWindow(this);
    Fields.clear();
    UniqueFields.clear();
    if (!Alias.isEmpty())
        if (DatabaseEngine* store = DbEngine()) store->Close(Alias);
    Alias.clear();
    if (picker_) handBack();
    xb::Dialog::destroy();
    Editor = nullptr;
    DocGet = nullptr;
    DocField.clear();
    OptionalFocus = nullptr;
}

void NomEditor::handBack() {
    if (editorGone_ || !Editor || Editor->isDestroyed()) return;
    DocumentEditor* editor = Editor;
    editor->enable();
    if (!DocGet)
        if (const DocumentEditor::EditField* e = editor->editField(DocField)) DocGet = e->get;
    QPointer<xb::Part> back = OptionalFocus ? OptionalFocus.data() : static_cast<xb::Part*>(DocGet.data());
    if (back) back->setFocus();
    editor->LoadRecordFromTable(DocField, Result);
    // The editor's window asked to become active while the picker still
    // stood; once the picker is gone it asks again and the field takes the
    // focus, so that a window manager which let that request go leaves the
    // keyboard with the editor all the same.
    QMetaObject::invokeMethod(
        editor,
        [editor, back] {
            if (!editor->isDestroyed() && editor->isEnabled() && back && !back->isDestroyed())
                back->setFocus();
        },
        Qt::QueuedConnection);
}
