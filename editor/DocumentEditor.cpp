/*
 * Implements the editing window of a document. The constructor picks the template, either from a
 * stored record or from a type code, and sets the title. Create asks refusal and
 * computeEditorLayout whether the page can be shown, then builds the canvas, frame bars, scroll
 * bar, buttons and check box. Run loads the values, draws the page picture once and shows the
 * window. The scroll bar, fed also by the wheel, moves the drawn page inside the canvas. Printing
 * first forces every entry field's value into EditFields, then runs the type's rules before the
 * preview. Destroy is guarded by destroying_.
 */
#include "editor/DocumentEditor.h"

#include <QTimer>

#include "editor/DocumentStore.h"
#include "editor/EditorHooks.h"
#include "editor/FieldValueText.h"
#include "editor/PagePicture.h"
#include "editor/SpecialHandling.h"
#include "editor/TemplateCache.h"
#include "platform/gui/Events.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "report/ReportEngineDocument.h"
#include "templates/GenerateRed.h"
#include "ui/AppWindows.h"
#include "ui/ButtonsBox.h"
#include "ui/ColorArithmetic.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/controls/XbpGet.h"

using vars::Value;

namespace {

// A type code names a file in the folder "red": letters and digits only, so
// that a code read from a table cannot lead anywhere else.
bool plainTypeCode(const QString& code) {
    // An empty code is refused, so loadTemplate keeps the empty document made by the constructor.
    if (code.isEmpty()) return false;
    for (QChar c : code)
        if (!c.isLetterOrNumber()) return false;
    return true;
}

double numberProperty(const ReportEngineDocument& doc, const QString& name) {
    const std::optional<QString> p = doc.GetProperty(name);
    // A missing property reads as 0, which refusal and Create treat as a template without a size.
    return p ? text::val(*p) : 0;
}

}  // namespace

// ---- Init ------------------------------------------------------------------------------------

DocumentEditor::DocumentEditor(const QString& cDocID, const QString& typeCode)
    : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false),
      Document_(std::make_unique<ReportEngineDocument>()) {
    setTaskList(true);
    setMinButton(false);
    setMaxButton(false);
    setBorder(xb::Dialog::DialogFrame);
    drawingArea()->setColorBG(GetColor(QStringLiteral("Static")));
    // Keys go to the shared Controller. The wheel handler set here is later copied onto each
    // child, so the page scrolls wherever the mouse is.
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    drawingArea()->onWheel = [this](QPoint, int delta, xb::Part* self) { wheel(delta, self); };
    // Closing the window goes through Destroy, which leaves the application's window list before
    // the dialog ends.
    onClose = [this](xb::Part*) { Destroy(); };

    openedId_ = cDocID;
    if (!cDocID.isEmpty()) {
        // A stored document: its type and name come from its record, which
        // is read once (its values are loaded from it when the window is run).
        DocumentStore store;
        // find reports through tableOpened_ whether the table opened at all, so refusal can tell a
        // missing table from a missing record.
        stored_ = store.find(cDocID, &tableOpened_);
        openProblem_ = store.problem();
        if (stored_) {
            kept_ = stored_->state();
            // When the record is missing, no template is loaded and DocType_ stays empty, and
            // Create then refuses.
            loadTemplate(stored_->type);
            DocType_ = stored_->type;
            QString title = displayName();
            if (!stored_->name.isEmpty()) title += QStringLiteral(" \"") + stored_->name + u'"';
            // For example, a record named X with identifier 15 gives the template's Type property,
            // then " \"X\"", then " (15)".
            setTitle(title + QStringLiteral(" (") + cDocID + u')');
        }
    } else {
        loadTemplate(typeCode);
        DocType_ = typeCode;
        setTitle(displayName() + u'*');
    }
    EditFields_.clear();
    DocID_ = cDocID;
    // The scale is 40 pixels per centimetre until Create takes it from the computed layout.
    SCALE_FACTOR_ = 40;
    DocName_.clear();
}

DocumentEditor::~DocumentEditor() = default;

void DocumentEditor::loadTemplate(const QString& typeCode) {
    if (!plainTypeCode(typeCode)) return;
    // The copy comes from the template cache. Its key names the content and is passed to
    // pagePicture in Run.
    TemplateCopy copy = templateCopy(TemplatePath(typeCode));
    Document_ = std::move(copy.document);
    templateKey_ = copy.key;
}

QString DocumentEditor::displayName() const {
    return Document_->GetProperty(QStringLiteral("Type")).value_or(QString());
}

QString DocumentEditor::savedTitle() const {
    QString title = displayName();
    if (!DocName_.isEmpty()) title += QStringLiteral(" \"") + DocName_ + u'"';
    // For example, the name Тест and the identifier 7 give the display name, then " \"Тест\"",
    // then " (7)".
    return title + QStringLiteral(" (") + DocID_ + u')';
}

QString DocumentEditor::refusal() const {
    const double W = numberProperty(*Document_, QStringLiteral("Width"));
    const double H = numberProperty(*Document_, QStringLiteral("Height"));
    const bool shown = W > 0 && H > 0;
    // A new document is refused only when its template has no positive width and height. A stored
    // one is refused first for a table that did not open, then for a missing record, then for the
    // template.
    if (openedId_.isEmpty()) {
        if (shown) return QString();
        return QStringLiteral(
                   "Документ от вид \"%1\" не може да бъде отворен:#"
                   "шаблонът му \"red\\%1.red\" липсва или няма размери.")
            .arg(DocType_);
    }
    const QString head =
        QStringLiteral("Документ с идентификатор %1 не може да бъде отворен:#").arg(openedId_);
    if (!tableOpened_)
        return head + QStringLiteral("таблицата с документи не може да бъде отворена.") +
               (openProblem_.isEmpty() ? QString() : u'#' + openProblem_);
    if (!stored_) return head + QStringLiteral("в таблицата с документи няма такъв запис.");
    if (!shown) return head + QStringLiteral("шаблонът на вид \"%1\" липсва или няма размери.").arg(DocType_);
    return QString();
}

// ---- Create ----------------------------------------------------------------------------------

DocumentEditor* DocumentEditor::Create() {
    const double W = numberProperty(*Document_, QStringLiteral("Width"));
    const double H = numberProperty(*Document_, QStringLiteral("Height"));
    const QSize button = ButtonSize();
    QString why = refusal();
    // The layout is computed only when refusal found nothing, and its failure is reported as a
    // screen that is too small.
    if (why.isEmpty() && !computeEditorLayout(DESKTOPSIZE(), VSCROLLBARSIZE().width(), button, W, H, layout_))
        why = QStringLiteral("Документ от вид \"%1\" не може да бъде отворен:#екранът е твърде малък.")
                  .arg(DocType_);
    if (!why.isEmpty()) {
        // The document cannot be shown: say which, and let the program go on.
        AppWindows* app = TheApp();
        // The box is owned by the application's main dialog when there is one, since this dialog
        // has not been created yet.
        xb::Part* owner = app && app->AppDialog() ? app->AppDialog()->drawingArea() : nullptr;
        (new ButtonsBox(owner, QStringLiteral("Грешка!"), why))->Create()->Run();
        // The template document and the dialog are ended here without Destroy, because the window
        // has not joined the window list.
        Document_->Destroy();
        xb::Dialog::destroy();
        return nullptr;
    }

    SCALE_FACTOR_ = layout_.scale;
    const double bw = button.width();
    const double bh = button.height();
    const int sb = layout_.scrollBarWidth;

    QPointF pos;
    QSizeF size = layout_.client;
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    xb::Dialog::create();

    xb::DrawingArea* area = drawingArea();
    const xb::PresParams staticPP = PresArray(QStringLiteral("aStaticPP"));
    // The canvas starts 16 pixels from the left and 32 plus a button height from the top, leaving
    // a 16-pixel gap below the button row placed at y 16.
    const double cx = 16, cy = 32 + bh;
    const double cw = layout_.canvas.width(), ch = layout_.canvas.height();
    const double dw = area->currentSize().width();

    ScrollCanvas_ = new xb::Static(area, nullptr, QPointF(cx, cy), layout_.canvas, staticPP);
    ScrollCanvas_->create();

    const int bar = DISABLEDCOLOR(GetColor(QStringLiteral("Static")));
    // Four 2-pixel bars frame the canvas: left, top, right and bottom. Each one reaches 2 pixels
    // past the corners.
    const QRectF bars[] = {{cx - 2, cy - 2, 2, ch + 4},
                           {cx - 2, cy - 2, cw + 4, 2},
                           {cx + cw, cy - 2, 2, ch + 4},
                           {cx - 2, cy + ch, cw + 4, 2}};
    for (const QRectF& r : bars) {
        auto* b = new xb::Static(area, nullptr, r.topLeft(), r.size());
        b->setColorBG(bar);
        b->create();
    }

    // The page sits inside the canvas and moves only vertically. pageY(0) is its position at
    // scroll value 0.
    DrawArea_ = new DocumentPage(ScrollCanvas_, QPointF(0, layout_.pageY(0)), layout_.page);
    DrawArea_->setColorBG(0);
    DrawArea_->create();

    // The scroll bar stands just right of the right frame bar and spans the framed height.
    Scroller_ = new xb::ScrollBar(area, nullptr, QPointF(cx + cw + 2, cy - 2), QSizeF(sb, ch + 4), staticPP);
    Scroller_->setOrientation(xb::ScrollBar::Vertical);
    Scroller_->setRange(0, layout_.scrollMax);
    Scroller_->setScrollBoxSize(layout_.scrollBox);
    Scroller_->onScroll = [this](int, int, xb::Part*) { placePage(); };
    Scroller_->create();
    // A page that fits needs no scrolling, and wheel ignores the wheel in that case.
    if (layout_.fits) Scroller_->disable();

    // The three buttons are centred on the drawing area: each is bw wide with 10-pixel gaps, so
    // Печат starts 1.5 bw plus 10 left of the centre.
    PrintBtn_ = new xb::PushButton(area, nullptr, QPointF(dw / 2 - 1.5 * bw - 10, 16), QSizeF(bw, bh));
    PrintBtn_->setCaption(QStringLiteral("Печат"));
    PrintBtn_->setTabStop(true);
    PrintBtn_->create();
    PrintBtn_->onActivate = [this](xb::Part*) { PrintDocument(); };

    SaveBtn_ = new xb::PushButton(area, nullptr, QPointF(dw / 2 - 0.5 * bw, 16), QSizeF(bw, bh));
    SaveBtn_->setCaption(QStringLiteral("Запис"));
    SaveBtn_->setTabStop(true);
    SaveBtn_->create();
    SaveBtn_->onActivate = [this](xb::Part*) { SaveDocument(); };

    CancelBtn_ = new xb::PushButton(area, nullptr, QPointF(dw / 2 + 0.5 * bw + 10, 16), QSizeF(bw, bh));
    CancelBtn_->setCaption(QStringLiteral("Изход"));
    CancelBtn_->setTabStop(true);
    CancelBtn_->create();
    CancelBtn_->onActivate = [this](xb::Part*) { close(); };

    PreviewCB_ = new xb::CheckBox(area, nullptr, QPointF(8, 6 + bh / 2), QSizeF(140, 20), staticPP);
    PreviewCB_->setCaption(QStringLiteral("Преглед преди печат"));
    PreviewCB_->create();
    // A caption wider than the box in the font at hand is not cut off.
    if (const int wanted = PreviewCB_->preferredSize().width(); wanted > 140)
        PreviewCB_->setSize(QSizeF(wanted, 20));
    // The check box starts from the global N_PrintPreview setting.
    PreviewCB_->setData(vars::Store::global().get(QStringLiteral("N_PrintPreview")).toLogical());

    // The wheel scrolls the page wherever the mouse is.
    for (xb::Part* child : area->childList()) child->onWheel = area->onWheel;

    // The window joins the window list last, so a refused editor never enters it.
    if (AppWindows* app = TheApp()) app->AddWindow(this);
    return this;
}

// ---- Run, Destroy ----------------------------------------------------------------------------

void DocumentEditor::Run() {
    // PreRun loads the values and lays the entry fields before the page is drawn and shown.
    PreRun();
    // The page is drawn once (after the loading has placed its elements); the
    // window shows that picture at every paint and moves it when it scrolls.
    if (DrawArea_)
        DrawArea_->setPicture(
            pagePicture(*Document_, templateKey_, numberProperty(*Document_, QStringLiteral("Width")),
                        numberProperty(*Document_, QStringLiteral("Height")), SCALE_FACTOR_));
    show();
    // The focus goes to the first entry field while it still exists, and otherwise to the window
    // itself.
    if (!EditFields_.isEmpty() && EditFields_.first().get)
        EditFields_.first().get->setFocus();
    else
        setFocus();
    // Run returns at once; the box comes once the window is up.
    if (!unshown_.isEmpty()) QTimer::singleShot(0, this, [this] { tellUnshownFields(); });
}

void DocumentEditor::tellUnshownFields() {
    // The timer may fire after the window has closed, and then nothing is shown.
    if (destroying_ || isDestroyed()) return;
    QStringList names;
    // Names are trimmed, blank ones are skipped and duplicates are listed once, so two stored
    // lines of one field give a single name.
    for (const StoredField& f : unshown_)
        if (const QString name = text::allTrim(f.name); !name.isEmpty() && !names.contains(name))
            names.append(name);
    if (names.isEmpty()) return;
    ask(QStringLiteral("Внимание!"),
        QStringLiteral("Шаблонът \"red\\%1.red\" на документите от вид \"%1\" няма полетата:#%2#"
                       "Стойностите им в документа не се показват, но се пазят при запис.")
            .arg(DocType_, names.join(QStringLiteral(", "))),
        {QStringLiteral("ОК")});
}

xb::Part* DocumentEditor::focusReceiver() {
    // The field that had the focus last comes first, then the first living entry field. The window
    // itself is returned only when no entry field remains.
    if (lastField_ && !lastField_->isDestroyed()) return lastField_;
    for (const EditField& e : EditFields_)
        if (e.get && !e.get->isDestroyed()) return e.get;
    return this;
}

void DocumentEditor::PreRun() {
    LoadDocument();
    // Entry fields exist only after LoadDocument, so their wheel handler is copied here and not in
    // Create.
    for (EditField& e : EditFields_)
        if (e.get) e.get->onWheel = drawingArea()->onWheel;
}

void DocumentEditor::Destroy() {
    // A second call, from any of the closing paths, does nothing.
    if (destroying_ || isDestroyed()) return;
    destroying_ = true;
    // The window first leaves the window list, then the template document ends, then the dialog,
    // and last the field entries are dropped.
    if (AppWindows* app = TheApp()) app->RemoveWindow(this);
    Document_->Destroy();
    xb::Dialog::destroy();
    EditFields_.clear();
}

// ---- scrolling -------------------------------------------------------------------------------

void DocumentEditor::placePage() {
    if (!DrawArea_ || !Scroller_) return;
    DrawArea_->setPos(QPointF(0, layout_.pageY(Scroller_->getData())));
}

void DocumentEditor::scrollTo(int value) {
    if (!Scroller_) return;
    Scroller_->setData(value);
    // The scroll event lets the scroll bar's handler place the page, as a user's scroll would.
    xb::sendAppEvent(xb::event::Scroll, Value(), Value(), Scroller_);
}

void DocumentEditor::wheel(int delta, xb::Part* self) {
    // The wheel is this window's alone: no control scrolls by it on its own.
    if (self) self->consumeEvent();
    if (layout_.fits || !Scroller_) return;
    // One notch of 120 is one unit; finer wheels add up to whole units.
    wheelRest_ += delta;
    // For example, deltas of 40, 40 and 40 give 0, 0 and then 1 unit, with the rest back at 0, and
    // a delta of -240 gives -2 units. Division truncates toward zero, so a negative rest carries
    // over as well.
    const int units = wheelRest_ / 120;
    wheelRest_ -= units * 120;
    // A positive delta lowers the scroll value by its units.
    if (units) scrollTo(Scroller_->getData() - units);
}

// ---- data link and the document as the rules see it ------------------------------------------

Value DocumentEditor::DataDispatcher(XbpGet* field, Value& value, bool force) {
    // The cargo is the field's 1-based position in EditFields. A missing field or a position out
    // of range gives NIL and changes nothing.
    const int n = field ? int(field->cargo.toNumber()) : 0;
    if (n < 1 || n > EditFields_.size()) return Value();
    EditField& entry = EditFields_[n - 1];
    // A NIL value without force is a read, and value is filled from the entry.
    if (!value.isNil() || force)
        entry.value = value;
    else
        value = entry.value;
    return entry.value;
}

ReportEngineDocument& DocumentEditor::Document() {
    return *Document_;
}

QString DocumentEditor::DocType() const {
    return DocType_;
}

QList<FieldIcon*> DocumentEditor::fieldIcons() const {
    return DrawArea_ ? DrawArea_->icons() : QList<FieldIcon*>();
}

DocumentEditor::EditField* DocumentEditor::editField(const QString& fieldName) {
    // Both sides are compared right-trimmed, so "NAME" finds the blank-filled "NAME      ".
    const QString name = text::rTrim(fieldName);
    for (EditField& e : EditFields_)
        if (text::rTrim(e.name) == name) return &e;
    return nullptr;
}

const DocumentEditor::EditField* DocumentEditor::editField(const QString& fieldName) const {
    return const_cast<DocumentEditor*>(this)->editField(fieldName);
}

QString DocumentEditor::TypedText(const QString& fieldName) const {
    const EditField* e = editField(fieldName);
    // The text as typed, read from the edit buffer. It is empty when the name is unknown or the
    // entry field is gone.
    return e && e->get ? e->get->editBuffer() : QString();
}

void DocumentEditor::SetEntryValue(const QString& fieldName, const Value& value) {
    if (EditField* e = editField(fieldName); e && e->get) e->get->SetData(value);
}

bool DocumentEditor::HoldsUnshownValue(const QString& fieldName) const {
    // Unlike in editField, fieldName itself is not trimmed, and a stored line with a blank value
    // does not count.
    for (const StoredField& f : unshown_)
        if (text::rTrim(f.name) == fieldName && !text::isBlank(f.valueText)) return true;
    return false;
}

// ---- printing and the picker -----------------------------------------------------------------

void DocumentEditor::PrintDocument() {
    // Each entry field's current value, NIL included, is forced into its entry and then written as
    // print text into the template field of the same name.
    for (EditField& e : EditFields_) {
        if (!e.get) continue;
        Value v = e.get->value;
        DataDispatcher(e.get, v, true);
        if (const ReportEngineDocument::ElementPtr element = Document_->GetField(e.name))
            element->Text = printedFieldText(e.value);
    }
    // The rules of the type check the document and complete its printed
    // texts; a refused document is not printed (they have said why). Their box
    // runs an event loop of its own, in which the window may be closed.
    const QPointer<DocumentEditor> self(this);
    // self becomes null when the window was destroyed while the rules' box was open, and nothing
    // further is touched then.
    if (!SpecialHandling(*this, this) || !self || destroying_) return;
    SpecialPrinting();
    // The preview is shown only when the check box exists and is ticked. Otherwise the document is
    // printed at once.
    openPreview(*this, !(PreviewCB_ && PreviewCB_->selection()));
}

void DocumentEditor::SpecialPrinting() {}

void DocumentEditor::LoadFromTable(const QString& fieldName, XbpGet* focus) {
    const FieldProperties props = Document_->GetFieldProperties(fieldName);
    // A field without Options has no picker. The trimmed Options text is what the picker receives.
    if (!props.Options) return;
    openPicker(*this, text::allTrim(*props.Options), fieldName, focus);
}

// ---- messages --------------------------------------------------------------------------------

int DocumentEditor::ask(const QString& title, const QString& text, const QStringList& buttons) {
    return (new ButtonsBox(this, title, text, buttons))->Create()->Run();
}
