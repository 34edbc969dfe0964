/*
 * Runs the settings dialog from construction to close, writing the chosen settings into the global
 * variable store only after "ОК" passes the margin check. The constructor sets the window options
 * and an empty report document with a renderer. Create lays out the two buttons and four tinted
 * tab pages, and Run prepares the controls, shows the dialog and places the page preview. Every
 * way out ends in Destroy, whose ChangeConfiguration writes nothing unless accept set Result. A
 * function-local printer-object maker is shared by every dialog, so setPrinterObjectMaker affects
 * them all.
 */
#include "preview/ConfigurationEditor.h"

#include <QTimer>
#include <cmath>

#include "platform/gfx/Color.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "templates/FieldMaker.h"
#include "ui/AppWindows.h"
#include "ui/Bitmaps.h"
#include "ui/ButtonsBox.h"
#include "ui/ColorArithmetic.h"
#include "ui/Controller.h"
#include "ui/DesktopGeometry.h"
#include "ui/SharedColors.h"

namespace {

// One maker for every dialog in the run; it stays empty until setPrinterObjectMaker fills it, and
// ChangeConfiguration calls it only when it is non-empty.
ConfigurationEditor::PrinterObjectMaker& printerObjectMaker() {
    static ConfigurationEditor::PrinterObjectMaker maker;
    return maker;
}

vars::Store& store() {
    return vars::Store::global();
}

// A length in millimetres as the user reads it: whole, or with its tenth.
QString millimetres(double mm) {
    // Rounding to tenths first decides the format: 12.34 gives 123 tenths and "12.3", while 9.96
    // gives 100 tenths and "10", not "10.0".
    const double tenths = std::round(mm * 10);
    return std::fmod(tenths, 10) == 0 ? QString::number(tenths / 10, 'f', 0)
                                      : QString::number(tenths / 10, 'f', 1);
}

}  // namespace

// ---- Init ------------------------------------------------------------------------------------

ConfigurationEditor::ConfigurationEditor()
    : xb::Dialog(nullptr, nullptr, QPointF(0, 0), QSizeF(0, 0), xb::PresParams(), false) {
    setTaskList(true);
    setMinButton(false);
    setMaxButton(false);
    setBorder(xb::Dialog::DialogFrame);
    setTitle(QStringLiteral("Настройки"));
    drawingArea()->setColorBG(GetColor(QStringLiteral("Static")));
    drawingArea()->onKeyboard = [](int key, xb::Part* area) { Controller(key, area); };
    // The close box goes straight to Destroy with Result still false, so nothing is written.
    onClose = [this](xb::Part*) { Destroy(); };
    Result = false;
    Document = GENERATEEMPTYDOCUMENT(0, 0);
    // Render keeps a raw pointer into Document; the header declares Document before Render, so
    // Render is destroyed first.
    Render = std::make_unique<ReportEngineRender>(Document.get(), 21, 29.7, 10, 10);
}

ConfigurationEditor::~ConfigurationEditor() = default;

void ConfigurationEditor::setPrinterObjectMaker(PrinterObjectMaker maker) {
    printerObjectMaker() = std::move(maker);
}

// ---- Create ----------------------------------------------------------------------------------

ConfigurationEditor* ConfigurationEditor::Create() {
    const QSize button = ButtonSize();
    const double bw = button.width();
    const double bh = button.height();
    QPointF pos;
    QSizeF size(600, 432 + bh);
    // A missing background colour is split as 0, and a failed split gives a default-constructed
    // Rgb.
    const gfx::Rgb background = gfx::splitRgb(drawingArea()->colorBG().value_or(0)).value_or(gfx::Rgb{});
    CENTERCOORDS(pos, size);
    setPosAndSize(pos, size);
    xb::Dialog::create();
    if (AppWindows* app = TheApp()) app->AddWindow(this);

    const QSize area = drawingArea()->currentSize();
    const double w = area.width();
    const double h = area.height();

    // The two buttons sit 8 px either side of the centre: with w = 592 and bw = 80, "ОК" starts at
    // 208 and "Изход" at 304.
    AcceptButton = new xb::PushButton(drawingArea(), nullptr, QPointF(w / 2 - bw - 8, 16), QSizeF(bw, bh));
    AcceptButton->setCaption(QStringLiteral("ОК"));
    AcceptButton->setTabStop(true);
    AcceptButton->cargo = vars::Value(true);
    AcceptButton->create();
    AcceptButton->onActivate = [this](xb::Part*) { accept(); };

    CancelButton = new xb::PushButton(drawingArea(), nullptr, QPointF(w / 2 + 8, 16), QSizeF(bw, bh));
    CancelButton->setCaption(QStringLiteral("Изход"));
    CancelButton->setTabStop(true);
    CancelButton->create();
    CancelButton->onActivate = [this](xb::Part*) { Destroy(); };

    struct Page {
        QPointer<xb::TabPage>* member;
        double pre, post;
        int picture;
        int red, green, blue;  // added to the dialog's background
    };
    // Each row's pre and post offsets add up to 75, and the tab tint is added channel by channel
    // to the dialog background.
    const Page pages[] = {
        {&oPrintTab, 0, 75, 201, 8, 8, 8},
        {&oUserTab, 25, 50, 202, 16, 8, 0},
        {&oVudiTab, 50, 25, 203, 0, 0, 8},
        {&oMiscTab, 75, 0, 204, 0, 8, 0},
    };
    for (const Page& p : pages) {
        auto* page = new xb::TabPage(drawingArea(), this, QPointF(8, 32 + bh), QSizeF(w - 16, h - 48 - bh),
                                     PresArray(QStringLiteral("aStaticPP")));
        page->setPreOffset(p.pre);
        page->setPostOffset(p.post);
        page->setCaption(Bitmap(p.picture, RGB(255, 0, 255)));
        page->setColorBG(RGB(background.red + p.red, background.green + p.green, background.blue + p.blue));
        page->setTabHeight(40);
        // Only the print page starts open; SelectPage keeps this one-open-page rule afterwards.
        page->setMinimized(p.member != &oPrintTab);
        page->create();
        page->onTabActivate = [this](xb::Part* self) { SelectPage(static_cast<xb::TabPage*>(self)); };
        *p.member = page;
    }

    Render->Create();
    return this;
}

// ---- Run -------------------------------------------------------------------------------------

void ConfigurationEditor::PreRun() {
    PrepareControls();
}

void ConfigurationEditor::Run() {
    PreRun();
    const QList<xb::Part*> children = oPrintTab->childList();
    // The third child of the print page gets the focus; with fewer than three children the focus
    // is left where it is.
    if (children.size() > 2) children.at(2)->setFocus();
    show();
    SetPreviewPage();
    // Said once the dialog is on screen, without holding up the caller.
    if (!paperFallback_.isEmpty()) QTimer::singleShot(0, this, [this] { tellPaperFallback(); });
}

void ConfigurationEditor::tellPaperFallback() {
    // The deferred call can arrive after the dialog has closed. Clearing the text before showing
    // it means the message is shown once at most.
    if (isDestroyed() || paperFallback_.isEmpty()) return;
    const QString text = paperFallback_;
    paperFallback_.clear();
    (new ButtonsBox(this, QStringLiteral("Внимание!"), text))->Create()->Run();
}

// Minimizes every page that is open, then opens the requested one; a null page leaves all four
// closed.
void ConfigurationEditor::SelectPage(xb::TabPage* page) {
    for (xb::TabPage* each : {oPrintTab.data(), oUserTab.data(), oVudiTab.data(), oMiscTab.data()})
        if (each && !each->isMinimized()) each->minimize();
    if (page) page->maximize();
}

// ---- Destroy ---------------------------------------------------------------------------------

void ConfigurationEditor::accept() {
    // marginsFit has already shown its message; the dialog stays open and Result stays false.
    if (!marginsFit()) return;
    Result = true;
    Destroy();
}

void ConfigurationEditor::Destroy() {
    // Destroy can be reached again through the destroy() override and onClose. Setting the flag
    // before ChangeConfiguration stops the messages shown there from starting a second teardown.
    if (destroying_ || isDestroyed()) return;
    destroying_ = true;
    ChangeConfiguration();
    if (AppWindows* app = TheApp()) app->RemoveWindow(this);
    if (Render) Render->Destroy();
    // The base-class call is qualified so it bypasses the override, which would call Destroy
    // again.
    xb::Dialog::destroy();
}

// ---- the margins against the page ------------------------------------------------------------

double ConfigurationEditor::marginValue(const XbpGet* field) const {
    // A field that no longer exists counts as 0 mm.
    return field ? field->value.toNumber() : 0;
}

bool ConfigurationEditor::marginsFit() {
    const auto [widthCm, heightCm] = pageSize();
    // pageSize returns centimetres. For A4 portrait this gives 210 × 297 mm; left 100 + right 100
    // + gutter 10 leaves 210 − 210 − 0.1 = −0.1, so the across check fails.
    const double width = widthCm * 10, height = heightCm * 10;  // mm
    const double across = marginValue(MarginLeft) + marginValue(MarginRight) + marginValue(Gutter);
    const double down = marginValue(MarginTop) + marginValue(MarginBottom);
    // The form stretched to the margins is (width - across - 0.1) / 10 cm
    // wide: it needs room across; the margins need room down as well.
    const bool acrossFits = width - across - 0.1 > 0;
    const bool downFits = height - down > 0;
    if (acrossFits && downFits) return true;
    QStringList lines{QStringLiteral("Непечатируемите полета не оставят място за документа:")};
    if (!acrossFits)
        lines << QStringLiteral(
                     "лявото и дясното поле и полето за подвързване са общо %1 mm, а листът е широк %2 mm;")
                     .arg(millimetres(across), millimetres(width));
    if (!downFits)
        lines << QStringLiteral("горното и долното поле са общо %1 mm, а листът е висок %2 mm;")
                     .arg(millimetres(down), millimetres(height));
    // Each listed line ends with ';', so the last one is changed to end with '.'; the lines are
    // joined with '#' for ButtonsBox.
    lines.last().chop(1);
    lines.last() += u'.';
    lines << QStringLiteral("Намалете полетата или изберете друга хартия или ориентация.");
    SelectPage(oPrintTab);
    (new ButtonsBox(this, QStringLiteral("Грешка!"), lines.join(u'#')))->Create()->Run();
    // Focus goes to the first field of the failing direction: the left margin if across fails,
    // otherwise the top margin, unless the dialog closed while the message ran.
    if (XbpGet* first = acrossFits ? MarginTop.data() : MarginLeft.data(); first && !isDestroyed())
        first->setFocus();
    return false;
}

// ---- ChangeConfiguration ---------------------------------------------------------------------

void ConfigurationEditor::ChangeConfiguration() {
    // Only accept sets Result, so "Изход", Esc and the close box skip every write below.
    if (!Result) return;
    vars::Store& s = store();

    // Every bound control writes its variable, disabled ones too.
    for (xb::TabPage* page : {oPrintTab.data(), oUserTab.data(), oVudiTab.data(), oMiscTab.data()}) {
        if (!page) continue;
        for (xb::Part* child : page->childList()) {
            if (auto* field = qobject_cast<xb::EntryField*>(child))
                field->getData();
            else if (auto* box = qobject_cast<xb::CheckableButton*>(child))
                box->getData();
        }
    }

    // With a chosen printer its name and paper position are stored. With none, the stored pair is
    // kept when keepStoredPrinter_ is set and otherwise reset to an empty name and 0.
    if (printerChosen()) {
        s.set(QStringLiteral("N_DefaultPrinter"),
              vars::Value(PrinterChoice->getItem(selectedIndex(PrinterChoice))));
        s.set(QStringLiteral("N_DefaultPaper"), vars::Value(selectedIndex(PaperChoice)));
    } else if (!keepStoredPrinter_) {
        s.set(QStringLiteral("N_DefaultPrinter"), vars::Value(QString()));
        s.set(QStringLiteral("N_DefaultPaper"), vars::Value(0));
    }
    s.set(QStringLiteral("N_DefaultOrientation"), vars::Value(selectedIndex(OrientationChoice)));
    s.set(QStringLiteral("N_PositionDocument"), vars::Value(selectedIndex(PositionChoice)));
    s.set(QStringLiteral("N_ScaleDocument"), vars::Value(selectedIndex(ScalingChoice)));
    s.set(QStringLiteral("N_ExportQuality"), vars::Value(selectedIndex(QualityChoice)));

    AppWindows* app = TheApp();
    if (app) {
        const QString firmName = s.get(QStringLiteral("F_FirmName")).toText();
        // A blank F_FirmName falls back to the application's "Firm" value; otherwise the name is
        // trimmed before it goes on the status line.
        const QString firm =
            text::isBlank(firmName)
                ? app->GetValue(QStringLiteral("Firm")).plainText(vars::Value::LogicalText::Dotted)
                : text::allTrim(firmName);
        const QString year =
            app->GetValue(QStringLiteral("Year")).plainText(vars::Value::LogicalText::Dotted);
        app->SetStatus(QStringLiteral("Фирма: ") + firm + QStringLiteral(", година: ") + year, QString());
    }

    // The maker runs after N_DefaultPrinter, N_DefaultPaper and N_DefaultOrientation are set, so
    // it sees the new values.
    if (printerObjectMaker()) printerObjectMaker()(this);

    const QString font = FontChoice ? FontChoice->caption() : QString();
    // The restart notice is shown before N_FontName changes. When FontChoice is gone the font text
    // is empty, and an empty name is then compared and stored.
    if (s.get(QStringLiteral("N_FontName")).toText() != font) {
        (new ButtonsBox(this, QStringLiteral("Внимание!"),
                        QStringLiteral("За да влязат в сила направените промени#"
                                       "е необходимо да рестартирате НУВ Документи!")))
            ->Create()
            ->Run();
        s.set(QStringLiteral("N_FontName"), vars::Value(font));
    }

    // Saving comes last so that the font written just above is included.
    if (app) app->SaveGlobalVariables();
}

// ---- the menu command ------------------------------------------------------------------------

void Setup() {
    // Each call makes a separate dialog, so several can be open at once.
    auto* dialog = new ConfigurationEditor();
    dialog->Create();
    dialog->Run();
}
