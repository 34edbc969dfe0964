#pragma once
// ConfigurationEditor: the settings dialog "Настройки", in which the user
// changes the program-wide settings (the N_* variables) and the firm's name
// and БУЛСТАТ (F_FirmName, F_BULSTAT) on four tab pages: printer, paper,
// margins and orientation with a preview of the empty page; user options;
// document options; the firm.
//
// The dialog is modeless and joins the application's window queue; Setup()
// opens a new one every time, so two may be open at once (each writes its
// own values when its "ОК" is pressed, the last one wins). It reads the
// settings when its controls are made and writes them only on "ОК"
// (ChangeConfiguration): every value is taken from its control, the status
// line shows the firm again, the program-wide printer object is made anew,
// a new font of the documents is announced (it reaches the forms at the next
// start) and both settings files are written. "Изход", Esc and the close box
// change nothing.
//
// Calling order: construction, Create(), Run() (which runs PreRun, that is
// PrepareControls); SelectPage() while the user works; Destroy() once.
//
// Where the settings would go wrong the dialog keeps them sound:
//   - "ОК" refuses margins that leave no room for the form on the chosen
//     paper in the chosen orientation (A4 when no printer is chosen), says
//     which are too large and keeps the dialog open;
//   - a stored printer that the list does not hold (not installed now, or
//     spelt in another case or with trailing blanks) is kept, with its paper,
//     unless the user chooses a printer or a paper here;
//   - a printer chosen here, or the stored printer when no paper is stored
//     yet, shows the printer's own default paper, not the first form of its
//     list;
//   - a stored paper position beyond the printer's forms selects the first
//     form, and the user is told once when the dialog opens; a printer that
//     reports no forms is said to do so once in a run;
//   - the page size measured for the preview is remembered for the run under
//     the printer's and the form's names, so a printer added or removed never
//     shows another printer's page;
//   - the page preview is sized and placed when a choice changes; painting it
//     only draws.

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/gui/CheckBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/EntryField.h"
#include "platform/gui/PushButton.h"
#include "platform/gui/Static.h"
#include "platform/gui/TabPage.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineRender.h"
#include "ui/XbpModComboBox.h"
#include "ui/controls/XbpGet.h"

class ConfigurationEditor : public xb::Dialog {
    Q_OBJECT
  public:
    // Init: the window's settings, Result, Document and Render; no window yet.
    ConfigurationEditor();
    ~ConfigurationEditor() override;

    // Makes the (invisible) window, joins the window queue, makes the two
    // push buttons, the four tab pages and the drawing surface of Render.
    ConfigurationEditor* Create();
    // PreRun, the input focus in the printer list, the dialog shown, the page
    // preview placed; returns at once.
    void Run();
    void PreRun();
    // Shows that page and hides the other three.
    void SelectPage(xb::TabPage* page);
    // ChangeConfiguration, out of the window queue, the window destroyed.
    void Destroy();
    void destroy() override { Destroy(); }

    // ---- printer, paper, positions, page preview, font
    // The chosen printer's own setup dialog, modal over the disabled settings
    // dialog; nothing set there is read back. Nothing when no printer is chosen.
    void PrinterProperties();
    // Fills the paper list with the forms of the chosen printer and selects
    // the printer's own default paper (the first form when it names none);
    // nothing when no printer is chosen.
    void SetPossiblePages();
    // Sizes and places the page preview for the chosen printer, paper,
    // orientation, margins and gutter, and has it drawn at the next paint.
    void SetPreviewPage();
    // The font dialog, offering families only; the family chosen becomes the
    // caption of FontChoice (N_FontName follows on "ОК").
    void SelectFont();
    // Fills the position list for the chosen scaling and selects the first.
    void SetPositionChoices();

    // The members of the dialog, in their order; the controls exist from
    // PreRun until Destroy.
    bool Result = false;
    QPointer<xb::Static> PrintPreview;
    std::unique_ptr<ReportEngineDocument> Document;
    std::unique_ptr<ReportEngineRender> Render;
    QPointer<XbpModComboBox> PrinterChoice;
    QPointer<XbpModComboBox> PaperChoice;
    QPointer<XbpModComboBox> OrientationChoice;
    QPointer<XbpGet> MarginLeft;
    QPointer<XbpGet> MarginRight;
    QPointer<XbpGet> MarginTop;
    QPointer<XbpGet> MarginBottom;
    QPointer<XbpGet> Gutter;
    QPointer<xb::CheckBox> ImportChoice;
    QPointer<xb::CheckBox> FastWorkChoice;
    QPointer<xb::CheckBox> LanguageChoice;
    QPointer<xb::CheckBox> ValidationChoice;
    QPointer<xb::CheckBox> CorrectionChoice;
    QPointer<XbpModComboBox> PositionChoice;
    QPointer<XbpModComboBox> ScalingChoice;
    QPointer<xb::CheckBox> DoubleChoice;
    QPointer<xb::CheckBox> EnumerationChoice;
    QPointer<xb::CheckBox> PreviewChoice;
    QPointer<XbpModComboBox> QualityChoice;
    QPointer<xb::PushButton> FontChoice;

    // ---- what tests and the application read
    xb::PushButton* acceptButton() const { return AcceptButton; }
    xb::PushButton* cancelButton() const { return CancelButton; }
    xb::TabPage* printTab() const { return oPrintTab; }
    xb::TabPage* userTab() const { return oUserTab; }
    xb::TabPage* vudiTab() const { return oVudiTab; }
    xb::TabPage* miscTab() const { return oMiscTab; }
    // A printer is chosen: the printer list is enabled and has a selected
    // entry (the notice of a machine without printers names none).
    bool printerChosen() const;
    // The page of the chosen printer, paper and orientation in cm, as the
    // preview shows it; A4 upright when no printer is chosen.
    std::pair<double, double> pageSize();
    // How often a page size was asked of a printer in this run (the preview
    // asks only when printer, form or orientation differ from the last time).
    static int pageMeasurements();
    // The selected entry of a list, 0 when none is.
    static int selectedIndex(const xb::ComboBox* list);

    // How "ОК" makes the program-wide printer object `D_DefaultPrinterObject`
    // anew from N_DefaultPrinter, N_DefaultPaper and N_DefaultOrientation:
    // the application's own maker, installed with the menu command. Its
    // messages belong to `owner`.
    using PrinterObjectMaker = std::function<void(xb::Part* owner)>;
    static void setPrinterObjectMaker(PrinterObjectMaker maker);

  private:
    void ChangeConfiguration();
    void PrepareControls();

    // The stages of PrepareControls.
    void makeHeadings();
    void makePrintPage();
    void makeUserPage();
    void makeDocumentsPage();
    void makeFirmPage();
    // "ОК": the margins checked, then Result and Destroy.
    void accept();
    // The margins that leave no room on the page, said in a message; false
    // when there are such.
    bool marginsFit();
    // The message about a stored paper position the printer does not have.
    void tellPaperFallback();
    // The margin fields' current values in mm.
    double marginValue(const XbpGet* field) const;

    QPointer<xb::PushButton> AcceptButton;
    QPointer<xb::PushButton> CancelButton;
    QPointer<xb::TabPage> oPrintTab;
    QPointer<xb::TabPage> oUserTab;
    QPointer<xb::TabPage> oVudiTab;
    QPointer<xb::TabPage> oMiscTab;

    // The stored printer is not in the list and the user has chosen no
    // printer and no paper: "ОК" keeps N_DefaultPrinter and N_DefaultPaper.
    bool keepStoredPrinter_ = false;
    // The message about the stored paper position, when it has to be said.
    QString paperFallback_;
    // The page preview has its place and is drawn when painted.
    bool previewPlaced_ = false;
    bool destroying_ = false;
};

// The menu command "Setup()": opens a new settings dialog and returns while
// it stays open.
void Setup();
