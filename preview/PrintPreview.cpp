/*
 * Runs the preview window's life. The constructor saves the editor's document to a backup file
 * named by the time of day, then reloads it as a private working copy placed on the sheet. Create
 * builds the page surface and its mouse handlers, the screen renderer and the menu bar. Run shifts
 * and pads the copy's elements, sizes the surface and either shows the window or prints and
 * destroys it. Destroy undoes these steps once; zoom, drag and the outputs share Document_,
 * Render, the page size in millimetres and the surface with them.
 */
#include "preview/PrintPreview.h"

#include <QPainter>
#include <QTime>

#include "editor/DocumentEditor.h"
#include "editor/FieldValueText.h"
#include "platform/fs/FileSystem.h"
#include "platform/gfx/Printer.h"
#include "platform/gui/Desktop.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "preview/SheetPlacement.h"
#include "ui/AppWindows.h"
#include "ui/ButtonsBox.h"
#include "ui/ColorArithmetic.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"
#include "ui/XMenu.h"
#include "ui/XMenuBar.h"

// ---- Init ------------------------------------------------------------------------------------

PrintPreview::PrintPreview(ReportEngineDocument& document, DocumentEditor* editor)
    : xb::Dialog(nullptr, nullptr, DESKTOPPOS(), DESKTOPSIZE(), xb::PresParams(), false),
      Document_(std::make_unique<ReportEngineDocument>()) {
    Editor_ = editor;
    lastEditorTitle_ = editor ? editor->title() : QString();
    setTaskList(true);
    // The percentage matches the zoom of 1 set below.
    setTitle(editorTitle() + QStringLiteral(" - 100%"));
    setBorder(xb::Dialog::DialogFrame);
    setMaxButton(false);
    setMinButton(false);
    drawingArea()->setColorBG(DISABLEDCOLOR(GetColor(QStringLiteral("Static"))));
    drawingArea()->onKeyboard = [this](int key, xb::Part* area) { KeyHandler(key, area); };
    // Closing the window goes through Destroy, so the backup file is erased and the editor enabled
    // again.
    onClose = [this](xb::Part*) { Destroy(); };

    // Milliseconds over ten give hundredths. Example: 12:00:00.005 is 43200005 ms, which gives
    // 4320000 and the name red\temp0004320000.red.
    DocumentBackup_ = backupFileName(QTime::currentTime().msecsSinceStartOfDay() / 10);
    // The working copy is read back from the backup file, so the file must
    // have been written whole (the template writer writes it atomically).
    backupWritten_ = document.SaveFile(DocumentBackup_) == ReportEngineDocument::SaveResult::Written;
    // A failed write sets problem_, so ready() turns false and PositionAndScale is skipped below.
    if (!backupWritten_)
        problem_ = QStringLiteral(
                       "Документът не може да бъде подготвен за печат:#"
                       "файлът \"%1\" не може да бъде записан.")
                       .arg(DocumentBackup_);

    Zoom_ = 1;
    if (const gfx::Printer* printer = chosenPrinter()) {
        // Example: a paper size of 2100 by 2970 becomes 210 by 297, the same values as the
        // fallback below.
        PageWidth_ = printer->paperSize().width / 10.0;
        PageHeight_ = printer->paperSize().height / 10.0;
    } else {
        PageWidth_ = 210;
        PageHeight_ = 297;
    }
    DoublePrint_ = false;
    PrintOnly = false;
    // Only when the backup was written, since reading it back could not succeed otherwise.
    if (ready()) PositionAndScale();
}

PrintPreview::~PrintPreview() {
    // A preview deleted during a drag still ends the drag here.
    endDrag();
}

QString PrintPreview::backupFileName(int hundredthsSinceMidnight) {
    return QStringLiteral("red\\temp") + text::strZero(hundredthsSinceMidnight, 10) + QStringLiteral(".red");
}

void PrintPreview::PositionAndScale() {
    // Replaces the empty document made in the member initializer with one read from the backup.
    Document_ = std::make_unique<ReportEngineDocument>();
    // Any result other than 0 sets problem_, so ready() turns false and the caller shows the
    // message.
    if (Document_->LoadFile(DocumentBackup_) != 0) {
        problem_ = QStringLiteral(
                       "Документът не може да бъде подготвен за печат:#"
                       "файлът \"%1\" не може да бъде прочетен.")
                       .arg(DocumentBackup_);
        return;
    }
    // PlaceOnSheet's result tells whether the page is printed twice; Print reads it through
    // DoublePrint_.
    DoublePrint_ = PlaceOnSheet(*Document_, SheetSettings::fromSettings(PageWidth_, PageHeight_));
}

// ---- Create ----------------------------------------------------------------------------------

PrintPreview* PrintPreview::Create() {
    xb::Dialog::create();

    // The surface starts with no size; placeSurface gives it its size and place in Run.
    Surface_ = new xb::Static(drawingArea(), nullptr, QPointF(0, 0), QSizeF(0, 0));
    Surface_->create();

    // The page's own mouse events stay with it (they do not reach the area
    // around it as well).
    drawingArea()->onLbClick = [this](QPoint, xb::Part*) { ZoomIn(); };
    drawingArea()->onRbUp = [this](QPoint, xb::Part*) { ZoomOut(); };
    Surface_->onLbDown = [this](QPoint pos, xb::Part* self) {
        self->consumeEvent();
        Drag(pos);
    };
    Surface_->onMotion = [this](QPoint pos, xb::Part* self) {
        self->consumeEvent();
        dragTo(pos);
    };
    Surface_->onLbUp = [this](QPoint, xb::Part* self) {
        self->consumeEvent();
        endDrag();
    };
    Surface_->onLbClick = [this](QPoint, xb::Part* self) {
        self->consumeEvent();
        clicked();
    };
    // The right press is consumed and nothing else is done, so that it does not reach the area.
    Surface_->onRbDown = [](QPoint, xb::Part* self) { self->consumeEvent(); };
    Surface_->onRbUp = [this](QPoint, xb::Part* self) {
        self->consumeEvent();
        ZoomOut();
    };
    Surface_->onWheel = [this](QPoint, int delta, xb::Part* self) {
        self->consumeEvent();
        // Any positive delta zooms in; zero or a negative one zooms out.
        if (delta > 0)
            ZoomIn();
        else
            ZoomOut();
    };

    // The page size and the margins below are passed divided by ten, e.g. A4 as 21 by 29.7.
    Render = std::make_unique<ReportEngineRender>(Document_.get(), PageWidth_ / 10, PageHeight_ / 10, 10, 10);
    Render->Create();
    Render->MarginLeft = marginSetting("N_DefaultLeftMargin") / 10;
    Render->MarginRight = marginSetting("N_DefaultRightMargin") / 10;
    Render->MarginTop = marginSetting("N_DefaultTopMargin") / 10;
    Render->MarginBottom = marginSetting("N_DefaultBottomMargin") / 10;
    Render->Gutter = marginSetting("N_DefaultGutter") / 10;
    // The surface is the device until Print switches it to the printer and back again.
    Render->SetDevice(Surface_->widget());
    // The static has painted its background; the renderer draws the page
    // with a painter of its own (replaying its recorded page when nothing
    // has changed).
    Surface_->onPaint = [this](QPainter& painter, xb::Part*) {
        // The static's painter is ended before the renderer opens its own, since a widget takes
        // one active painter at a time.
        painter.end();
        // Render is checked because a paint may arrive before it exists or after Destroy.
        if (Render) Render->Render(false);
    };

    MenuBar_ = new XMenuBar(this, std::nullopt, std::nullopt, true);
    CreateMenu();
    MenuBar_->SetMenuPresParam();

    // The window joins the application's window list; Destroy removes it.
    if (AppWindows* app = TheApp()) app->AddWindow(this);
    return this;
}

void PrintPreview::CreateMenu() {
    struct Item {
        QString caption;  // empty: a separator
        std::function<void()> action;
        int bitmap;
    };
    const QList<Item> view = {
        {QStringLiteral("Увеличаване\t+"), [this] { ZoomIn(); }, 101},
        {QStringLiteral("Намаляване\t-"), [this] { ZoomOut(); }, 102},
        {QStringLiteral("Произволен размер \t*"), [this] { ZoomFree(0); }, 103},
        {QString(), {}, 0},
        {QStringLiteral("Нормален размер\tF2"), [this] { ZoomFree(1); }, 104},
        {QStringLiteral("Цяла ширина\tF3"), [this] { ZoomFree(-1); }, 105},
        {QStringLiteral("Цял документ\tF4"), [this] { ZoomFree(-2); }, 106},
    };
    const QList<Item> print = {
        {QStringLiteral("Печат\tCtrl-P"), [this] { Print(); }, 107},
        {QString(), {}, 0},
        {QStringLiteral("Експорт в графичен формат \tCtrl-E"), [this] { ImageExport(); }, 108},
    };
    // The menus are added in this order, so "Изглед" comes before "Печат" on the bar.
    for (const auto& [title, items] :
         {std::pair{QStringLiteral("Изглед"), view}, std::pair{QStringLiteral("Печат"), print}}) {
        auto* menu = new XMenu(this);
        menu->Title = title;
        menu->Create();
        for (const Item& item : items) {
            // An empty caption adds a separator.
            if (item.caption.isEmpty())
                menu->AddItem({});
            else
                menu->AddItem({item.caption, item.action, item.bitmap});
        }
        MenuBar_->addItem(menu);
    }
}

// ---- Run -------------------------------------------------------------------------------------

void PrintPreview::finishWorkingCopy() {
    // The document's offsets, read as text and converted to numbers, are added to every element.
    const double offsetX = text::val(Document_->GetProperty(QStringLiteral("OffsetX")).value_or(QString()));
    const double offsetY = text::val(Document_->GetProperty(QStringLiteral("OffsetY")).value_or(QString()));
    ReportEngineDocument::ElementList& elements = Document_->GetElements();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const auto& [name, element] = elements[i];
        // Null entries are skipped and get no offset.
        if (!element) continue;
        element->OffsetX += offsetX;
        element->OffsetY += offsetY;
        if (!name.contains(QStringLiteral("FIELD"))) continue;
        // The field name is taken as at most ten characters from index 7 of the element name.
        const FieldProperties props = Document_->GetFieldProperties(name.mid(7, 10));
        // Missing properties pass empty texts and length 0 to the padding.
        element->Text = paddedFieldText(element->Text, props.Type.value_or(QString()),
                                        props.Align.value_or(QString()), props.Length.value_or(0));
    }
}

void PrintPreview::Run() {
    // The offsets are added rather than set, so this must happen once per preview and before
    // measuring, showing or printing.
    finishWorkingCopy();
    MeasureProperties();
    placeSurface();
    // The editor stays disabled until Destroy enables it.
    if (Editor_) disableWindow(Editor_);
    if (!PrintOnly) {
        shown_ = true;
        show();
        setFocus();
    } else {
        // The window is never shown here, so shown_ stays false and tell gives any message box to
        // the editor.
        Print();
        Destroy();
    }
}

void PrintPreview::MeasureProperties() {
    // Example: 1920 px over 508 mm gives about 3.78 px/mm, so a 210 mm wide page is about 794 px
    // wide.
    const double perMm =
        pixelsPerMillimetre(xb::screenSize().width(), xb::screenSizeMm().width(), xb::screenLogicalDpi());
    SurfaceWidth_ = perMm * PageWidth_;
    SurfaceHeight_ = perMm * PageHeight_;
}

double PrintPreview::pixelsPerMillimetre(double screenWidthPixels, double screenWidthMillimetres,
                                         double logicalDpi) {
    if (screenWidthMillimetres > 0 && screenWidthPixels > 0)
        return screenWidthPixels / screenWidthMillimetres;
    // With no physical width, the logical dpi is used, or 96 when that is not positive: 96 / 25.4
    // ≈ 3.78.
    return (logicalDpi > 0 ? logicalDpi : 96) / 25.4;
}

// ---- Destroy ---------------------------------------------------------------------------------

void PrintPreview::Destroy() {
    // destroying_ stops re-entry, for example through onClose or the destroy() override, while
    // this call runs; isDestroyed stops calls after it.
    if (destroying_ || isDestroyed()) return;
    destroying_ = true;
    endDrag();
    Document_->Destroy();
    // Erased only when this preview wrote it, so a failed write never erases a file of the same
    // name.
    if (backupWritten_) fs::erase(DocumentBackup_);
    if (AppWindows* app = TheApp()) app->RemoveWindow(this);
    // Editor_ becomes null when the editor object is deleted; isDestroyed covers an editor whose
    // window is already gone.
    if (Editor_ && !Editor_->isDestroyed()) {
        Editor_->setFocus();
        Editor_->enable();
    }
    if (Render) Render->Destroy();
    xb::Dialog::destroy();
}

// ---- helpers ---------------------------------------------------------------------------------

gfx::Printer* PrintPreview::chosenPrinter() {
    // nullptr also when no printer object has been stored.
    return vars::Store::global().get(QStringLiteral("D_DefaultPrinterObject")).objectAs<gfx::Printer>();
}

QString PrintPreview::editorTitle() const {
    return Editor_ && !Editor_->isDestroyed() ? Editor_->title() : lastEditorTitle_;
}

void PrintPreview::tell(const QString& title, const QString& text) {
    xb::Part* owner = this;
    // Before the window is shown, the box belongs to the editor, or to no window when the editor
    // is gone.
    if (!shown_)
        owner = Editor_ && !Editor_->isDestroyed() ? static_cast<xb::Part*>(Editor_.data()) : nullptr;
    (new ButtonsBox(owner, title, text))->Create()->Run();
}
