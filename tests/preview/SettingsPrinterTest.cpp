// The settings dialog's printing page on real CUPS queues: the printer and
// paper lists, the printer's own dialog, the page preview, the position list,
// a machine without printers, and what the dialog keeps sound: margins that
// leave no room, a stored printer that is not in the list, a paper position
// beyond the forms, the page size remembered by names, and a preview that
// only draws when it is painted.

#include <QImage>
#include <QPageSetupDialog>

#include "SettingsTestSupport.h"
#include "preview/PaperPosition.h"

using namespace settingstest;

namespace {

using SettingsPrinter = SettingsFixture;

// The preview's place and size in its panel: lower-left corner and size.
QRectF previewRect(const ConfigurationEditor* dialog) {
    return QRectF(dialog->PrintPreview->currentPos(), dialog->PrintPreview->currentSize());
}

// The preview as it is drawn on screen.
QImage previewPicture(const ConfigurationEditor* dialog) {
    return dialog->PrintPreview->widget()->grab().toImage();
}

int entryOf(const xb::ComboBox* list, const QString& text) {
    return int(entries(list).indexOf(text)) + 1;
}

}  // namespace

// ---- printer and paper lists, the page preview ---------------------------------------------------

TEST_F(SettingsPrinter, TheListsShowTheStoredPrinterAndPaperAndThePreviewTheirPage) {
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(entries(dialog->PrinterChoice), (QStringList{kPdf, kPs}));
    EXPECT_EQ(selected(dialog->PrinterChoice), 1);
    QStringList forms;
    for (const gfx::PaperForm& f : gfx::Printer::open(kPdf).forms()) forms << f.name;
    EXPECT_EQ(entries(dialog->PaperChoice), forms);
    EXPECT_EQ(selected(dialog->PaperChoice), a4);  // not the first form that the filling selected
    EXPECT_GT(a4, 1);
    // A4 at 6 pixels a centimetre, centred in the panel of 282 x 286.
    EXPECT_EQ(previewRect(dialog), QRectF(78, 54, 126, 178));
    EXPECT_EQ(dialog->Document->GetProperty(QStringLiteral("Width")), QStringLiteral("21"));
    EXPECT_EQ(dialog->Document->GetProperty(QStringLiteral("Height")), QStringLiteral("29.7"));
}

TEST_F(SettingsPrinter, ChoosingAnotherPrinterRefillsThePaperListAndSelectsThePrintersOwnPaper) {
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    choose(dialog->PrinterChoice, entryOf(dialog->PrinterChoice, kPs));
    QStringList forms;
    for (const gfx::PaperForm& f : gfx::Printer::open(kPs).forms()) forms << f.name;
    ASSERT_EQ(forms.value(0), QStringLiteral("US Letter"));
    EXPECT_EQ(entries(dialog->PaperChoice), forms);
    EXPECT_EQ(selected(dialog->PaperChoice), 1);  // the PostScript printer's own: US Letter
    // US Letter, 215.9 x 279.4 mm: 129.54 x 167.64 pixels.
    EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(130, 168));
    EXPECT_EQ(dialog->Render->SetPageSize(), (std::pair<double, double>(21.59, 27.94)));

    // The PDF queue lists 11x14 first; its own paper is A4, and that is shown.
    choose(dialog->PrinterChoice, entryOf(dialog->PrinterChoice, kPdf));
    EXPECT_EQ(entries(dialog->PaperChoice).value(0), QStringLiteral("11x14"));
    EXPECT_EQ(selected(dialog->PaperChoice), a4);
    EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(126, 178));
    press(dialog->acceptButton());
    EXPECT_EQ(setting("N_DefaultPaper"), Value(a4));
    ASSERT_TRUE(defaultPrinterObject());
    EXPECT_EQ(defaultPrinterObject()->paperSize().width, 2100);
}

// A user who has chosen no printer yet: the printer chosen comes with its own
// paper; so does a stored printer whose paper is not stored (0).
TEST_F(SettingsPrinter, WithoutAStoredPaperThePrintersOwnPaperIsSelected) {
    world.setVariable("N_DefaultPrinter", Value(QString()));
    world.setVariable("N_DefaultPaper", Value(0));
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->printerChosen());
    choose(dialog->PrinterChoice, entryOf(dialog->PrinterChoice, kPdf));
    EXPECT_EQ(selected(dialog->PaperChoice), a4);
    press(dialog->acceptButton());
    EXPECT_EQ(setting("N_DefaultPrinter"), Value(kPdf));
    EXPECT_EQ(setting("N_DefaultPaper"), Value(a4));

    world.setVariable("N_DefaultPaper", Value(0));
    BoxAnswers boxes;
    dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(selected(dialog->PaperChoice), a4);
    EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(126, 178));
    editortest::settle(20);
    EXPECT_TRUE(boxes.boxes.isEmpty());  // nothing stored, nothing to fall back from
    press(dialog->cancelButton());

    // A stored paper stays, the first form included.
    world.setVariable("N_DefaultPaper", Value(1));
    dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(selected(dialog->PaperChoice), 1);
    EXPECT_EQ(dialog->PaperChoice->getItem(1), QStringLiteral("11x14"));
}

TEST_F(SettingsPrinter, LandscapeSwapsThePreviewsSizesAndTheMarginsAndGutterShowOnIt) {
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    choose(dialog->OrientationChoice, 2);
    EXPECT_EQ(previewRect(dialog), QRectF(52, 80, 178, 126));
    choose(dialog->OrientationChoice, 1);
    EXPECT_EQ(previewRect(dialog), QRectF(78, 54, 126, 178));

    // Each key redraws the page with the margins typed; the settings wait for "ОК".
    const QRgb band = qRgb(255, 224, 224), gutter = qRgb(224, 192, 192);
    const auto count = [dialog](QRgb colour, int fromX, int toX) {
        editortest::settle();
        const QImage picture = previewPicture(dialog);
        int n = 0;
        for (int y = 40; y < 140; ++y)
            for (int x = fromX; x <= toX; ++x) n += picture.pixel(x, y) == colour;
        return n;
    };
    EXPECT_EQ(count(band, 1, 60), 0);
    typeInto(dialog->MarginLeft, QStringLiteral("25"));
    EXPECT_EQ(dialog->Render->MarginLeft, 2.5);
    EXPECT_EQ(setting("N_DefaultLeftMargin"), Value(0));
    EXPECT_GT(count(band, 1, 13), 0);  // 25 mm: 15 pixels
    EXPECT_EQ(count(band, 17, 60), 0);
    EXPECT_EQ(count(gutter, 0, 60), 0);
    typeInto(dialog->Gutter, QStringLiteral("10"));
    EXPECT_EQ(dialog->Render->Gutter, 1.0);
    EXPECT_GT(count(gutter, 0, 5), 0);  // the gutter along the left edge: 6 pixels
    EXPECT_EQ(count(gutter, 7, 60), 0);
    EXPECT_GT(count(band, 7, 19), 0);  // the left band grows by the gutter: 21 pixels
    EXPECT_EQ(count(band, 23, 60), 0);
    dialog->MarginLeft->setFocus();  // typing into a field anew replaces its number
    typeInto(dialog->Gutter, QStringLiteral("0"));
    EXPECT_EQ(count(gutter, 0, 60), 0);
    EXPECT_EQ(setting("N_DefaultGutter"), Value(0));
}

TEST_F(SettingsPrinter, ThePrintersOwnDialogOpensOverTheDisabledSettingsAndChangesNothing) {
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    auto* button = qobject_cast<xb::PushButton*>(dialog->printTab()->childList().value(3));
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->tabStop());
    EXPECT_FALSE(button->pointerFocus());
    const QByteArray before = variables();
    bool disabledMeanwhile = false;
    QWidget* parent = nullptr;
    ModalAnswer setup([&](QDialog* d) {
        disabledMeanwhile = !dialog->isEnabled();
        parent = d->parentWidget();
        EXPECT_TRUE(qobject_cast<QPageSetupDialog*>(d));
        d->reject();
    });
    editortest::press(button);
    editortest::settle();
    EXPECT_TRUE(setup.ran);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_EQ(parent, dialog->widget());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(variables(), before);
    EXPECT_EQ(selected(dialog->PrinterChoice), 1);
    EXPECT_EQ(selected(dialog->PaperChoice), a4);
}

// ---- positions ----------------------------------------------------------------------------------

TEST_F(SettingsPrinter, TheScalingChangesThePositionListAndBringsItBackToItsFirstEntry) {
    const QStringList normal = {QStringLiteral("Горе ляво"),  QStringLiteral("Горе център"),
                                QStringLiteral("Горе дясно"), QStringLiteral("Център на страницата"),
                                QStringLiteral("Долу ляво"),  QStringLiteral("Долу център"),
                                QStringLiteral("Долу дясно")};
    const QStringList stretched = {QStringLiteral("Горе"), QStringLiteral("Център"), QStringLiteral("Долу")};
    world.setVariable("N_PositionDocument", Value(5));
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(entries(dialog->PositionChoice), normal);
    EXPECT_EQ(selected(dialog->PositionChoice), 5);
    choose(dialog->ScalingChoice, 2);
    EXPECT_EQ(entries(dialog->PositionChoice), stretched);
    EXPECT_EQ(selected(dialog->PositionChoice), 1);
    choose(dialog->PositionChoice, 2);
    choose(dialog->ScalingChoice, 3);
    EXPECT_EQ(entries(dialog->PositionChoice), stretched);
    EXPECT_EQ(selected(dialog->PositionChoice), 1);
    choose(dialog->ScalingChoice, 1);
    EXPECT_EQ(entries(dialog->PositionChoice), normal);
    EXPECT_EQ(selected(dialog->PositionChoice), 1);
    press(dialog->cancelButton());

    // Stored stretched at the third position.
    world.setVariable("N_ScaleDocument", Value(2));
    world.setVariable("N_PositionDocument", Value(3));
    dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(selected(dialog->ScalingChoice), 2);
    EXPECT_EQ(entries(dialog->PositionChoice), stretched);
    EXPECT_EQ(selected(dialog->PositionChoice), 3);
}

// ---- no printers -----------------------------------------------------------------------------

TEST_F(SettingsPrinter, WithoutPrintersTheNoticeIsDisabledNoPreviewIsDrawnAndOkStoresNoPrinter) {
    ASSERT_TRUE(useQueues({})) << scheduler()->error().toStdString();
    world.setVariable("N_DefaultPrinter", Value(QString()));
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(entries(dialog->PrinterChoice), QStringList{QStringLiteral("Няма инсталирани принтери!")});
    EXPECT_EQ(selected(dialog->PrinterChoice), 1);
    EXPECT_FALSE(dialog->PrinterChoice->isEnabled());
    EXPECT_FALSE(dialog->printerChosen());
    EXPECT_EQ(dialog->PaperChoice->numItems(), 0);
    EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(0, 0));
    EXPECT_EQ(dialog->Render->Segment, 0);  // nothing drawn
    // The printer's button stays enabled and opens nothing.
    auto* button = qobject_cast<xb::PushButton*>(dialog->printTab()->childList().value(3));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    ModalAnswer none([](QDialog* d) { d->reject(); });
    editortest::press(button);
    editortest::settle();
    EXPECT_FALSE(none.ran);

    press(dialog->acceptButton());
    EXPECT_EQ(setting("N_DefaultPrinter"), Value(QString()));
    EXPECT_EQ(setting("N_DefaultPaper"), Value(0));
    EXPECT_FALSE(defaultPrinterObject());
}

// ---- margins that leave no room --------------------------------------------------------------

TEST_F(SettingsPrinter, OkRefusesMarginsThatLeaveNoRoomOnThePaperSaysWhichAndStaysOpen) {
    struct Case {
        bool printer;  // the PDF queue on A4; otherwise no printer chosen (A4 upright all the same)
        int orientation;
        int left, right, gutter, top, bottom;
        bool across, down;  // too large across, down
    };
    const Case cases[] = {
        {true, 1, 100, 100, 10, 0, 0, true, false},  // 210 of 210 mm
        {true, 1, 100, 100, 9, 148, 148, false, false},
        {true, 1, 0, 0, 0, 150, 147, false, true},       // 297 of 297 mm
        {true, 2, 100, 100, 90, 110, 100, false, true},  // landscape: 297 wide, 210 high
        {true, 2, 150, 150, 0, 0, 0, true, false},
        {false, 2, 0, 0, 0, 200, 100, false, true},  // no printer: A4 upright
        {false, 1, 999, 0, 0, 999, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "+" << c.right << "+" << c.gutter << " / " << c.top
                                        << "+" << c.bottom << " orientation " << c.orientation);
        world.setVariable("N_DefaultPrinter", Value(c.printer ? kPdf : QString()));
        QPointer<ConfigurationEditor> dialog = open();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->printerChosen(), c.printer);
        choose(dialog->OrientationChoice, c.orientation);
        dialog->SelectPage(dialog->miscTab());
        for (const auto& [field, value] :
             {std::pair{dialog->MarginLeft.data(), c.left}, std::pair{dialog->MarginRight.data(), c.right},
              std::pair{dialog->Gutter.data(), c.gutter}, std::pair{dialog->MarginTop.data(), c.top},
              std::pair{dialog->MarginBottom.data(), c.bottom}})
            typeInto(field, QString::number(value));
        const QByteArray before = variables();

        BoxAnswers boxes;
        press(dialog->acceptButton());
        editortest::settle();
        if (!c.across && !c.down) {
            EXPECT_FALSE(dialog);  // closed and deleted
            EXPECT_TRUE(boxes.boxes.isEmpty());
            EXPECT_EQ(setting("N_DefaultGutter"), Value(c.gutter));
            continue;
        }
        ASSERT_TRUE(dialog);
        ASSERT_FALSE(dialog->isDestroyed());
        EXPECT_EQ(variables(), before);
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Грешка!"));
        const QString text = boxes.boxes[0].text;
        EXPECT_EQ(text.contains(QStringLiteral("лявото и дясното поле и полето за подвързване")), c.across)
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("горното и долното поле")), c.down) << text.toStdString();
        // The margins are shown for mending, the first too large one in focus.
        EXPECT_FALSE(dialog->printTab()->isMinimized());
        EXPECT_TRUE((c.across ? dialog->MarginLeft : dialog->MarginTop)->hasInputFocus());
        press(dialog->cancelButton());
    }
}

// ---- a stored printer that the list does not hold -------------------------------------------------

TEST_F(SettingsPrinter, AStoredPrinterNotInTheListIsKeptWithItsPaperUnlessAnotherIsChosen) {
    const QString absent = QStringLiteral("ИЗЧЕЗНАЛ_ПРИНТЕР");
    for (const QString& stored : {absent, kPdf.toLower(), kPdf + QStringLiteral("  ")}) {
        SCOPED_TRACE(stored.toStdString());
        world.setVariable("N_DefaultPrinter", Value(stored));
        world.setVariable("N_DefaultPaper", Value(4));
        ConfigurationEditor* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->printerChosen());  // the list selects only a name equal to the stored one
        EXPECT_EQ(dialog->PaperChoice->numItems(), 0);
        EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(0, 0));
        choose(dialog->QualityChoice, 2);  // an "ОК" made for something else
        press(dialog->acceptButton());
        EXPECT_EQ(setting("N_DefaultPrinter"), Value(stored));
        EXPECT_EQ(setting("N_DefaultPaper"), Value(4));
        EXPECT_EQ(setting("N_ExportQuality"), Value(2));
        // Printing says no printer is chosen: the printer object, too, is made
        // only for a printer of exactly that name, as the list selects it.
        EXPECT_FALSE(defaultPrinterObject());
    }

    // Choosing a printer here replaces it.
    world.setVariable("N_DefaultPrinter", Value(absent));
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    choose(dialog->PrinterChoice, entryOf(dialog->PrinterChoice, kPs));
    press(dialog->acceptButton());
    EXPECT_EQ(setting("N_DefaultPrinter"), Value(kPs));
    EXPECT_EQ(setting("N_DefaultPaper"), Value(1));
    ASSERT_TRUE(defaultPrinterObject());
    EXPECT_EQ(defaultPrinterObject()->name(), kPs);

    // No printer installed at all: the stored one is kept as well.
    ASSERT_TRUE(useQueues({})) << scheduler()->error().toStdString();
    dialog = open();
    ASSERT_TRUE(dialog);
    press(dialog->acceptButton());
    EXPECT_EQ(setting("N_DefaultPrinter"), Value(kPs));
    EXPECT_EQ(setting("N_DefaultPaper"), Value(1));
    EXPECT_FALSE(defaultPrinterObject());
}

// ---- a paper position beyond the printer's forms -----------------------------------------------

TEST_F(SettingsPrinter, APaperPositionBeyondTheFormsSelectsTheFirstFormAndSaysSoOnce) {
    world.setVariable("N_DefaultPrinter", Value(kPs));
    for (int stored : {99, -3}) {
        SCOPED_TRACE(stored);
        world.setVariable("N_DefaultPaper", Value(stored));
        BoxAnswers boxes;
        ConfigurationEditor* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(selected(dialog->PaperChoice), 1);
        EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(130, 168));  // US Letter
        editortest::settle(20);
        ASSERT_EQ(boxes.titles(), QStringList{QStringLiteral("Внимание!")});
        EXPECT_EQ(boxes.boxes[0].text, paperFallbackText(kPs, stored, QStringLiteral("US Letter")));
        // Painted again and closed with "ОК": nothing more is said.
        dialog->PrintPreview->widget()->repaint();
        press(dialog->acceptButton());
        editortest::settle(20);
        EXPECT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(setting("N_DefaultPaper"), Value(1));
        ASSERT_TRUE(defaultPrinterObject());
        EXPECT_EQ(defaultPrinterObject()->form(), 1);
    }
}

// ---- a printer without paper forms ------------------------------------------------------------

// Nothing chosen in the settings changes what the printer reports, so it is
// said once in the run: not again at every opening of the dialog, every "ОК"
// and every making of the printer object.
TEST_F(SettingsPrinter, APrinterWithoutPaperFormsIsSaidToBeSoOnceInTheRun) {
    ASSERT_TRUE(useQueues({kPdf, kPs, kNoForms})) << scheduler()->error().toStdString();
    ASSERT_TRUE(gfx::Printer::open(kNoForms).isValid());
    ASSERT_TRUE(gfx::Printer::open(kNoForms).forms().empty());
    world.setVariable("N_DefaultPrinter", Value(kNoForms));
    world.setVariable("N_DefaultPaper", Value(0));
    BoxAnswers boxes;
    makeDefaultPrinterObject();  // as the start makes it
    editortest::settle(20);
    ASSERT_TRUE(defaultPrinterObject());
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, paperFallbackText(kNoForms, 0, QString()));
    for (int i = 0; i < 2; ++i) {
        ConfigurationEditor* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->printerChosen());
        EXPECT_EQ(dialog->PaperChoice->numItems(), 0);
        editortest::settle(20);
        press(dialog->acceptButton());
        editortest::settle(20);
        EXPECT_EQ(setting("N_DefaultPrinter"), Value(kNoForms));
        EXPECT_EQ(setting("N_DefaultPaper"), Value(0));
        EXPECT_TRUE(defaultPrinterObject());
    }
    makeDefaultPrinterObject();
    editortest::settle(20);
    EXPECT_EQ(boxes.boxes.size(), 1);
}

// ---- the page size remembered by names ------------------------------------------------------------

TEST_F(SettingsPrinter, ThePageSizeIsRememberedByPrinterAndFormNamesNotByPositionsInTheLists) {
    // The PostScript printer, second in the list, on its first form (US Letter).
    world.setVariable("N_DefaultPrinter", Value(kPs));
    world.setVariable("N_DefaultPaper", Value(1));
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(selected(dialog->PrinterChoice), 2);
    EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(130, 168));
    press(dialog->cancelButton());

    // The same choice again: the page is not asked of the printer again.
    int measured = ConfigurationEditor::pageMeasurements();
    dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(130, 168));
    EXPECT_EQ(ConfigurationEditor::pageMeasurements(), measured);
    press(dialog->cancelButton());

    // A printer added in front moves the PDF queue to the second place: its
    // first form (11x14) must not be shown at the size of the other printer's.
    ASSERT_TRUE(useQueues({QStringLiteral("VUDI_A"), kPdf, kPs})) << scheduler()->error().toStdString();
    world.setVariable("N_DefaultPrinter", Value(kPdf));
    dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(selected(dialog->PrinterChoice), 2);
    ASSERT_EQ(selected(dialog->PaperChoice), 1);
    EXPECT_EQ(dialog->PrintPreview->currentSize(), QSize(168, 213));  // 279.4 x 355.6 mm
    EXPECT_EQ(ConfigurationEditor::pageMeasurements(), measured + 1);
}

// ---- the preview only draws when it is painted ---------------------------------------------------

TEST_F(SettingsPrinter, ThePreviewIsPlacedWhenAChoiceChangesAndPaintingOnlyDrawsIt) {
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    editortest::settle();
    const QRectF placed = previewRect(dialog);
    const gfx::PresentationSpace* space = dialog->Render->PS.get();
    const int measured = ConfigurationEditor::pageMeasurements();
    const int segment = dialog->Render->Segment;
    ASSERT_NE(segment, 0);  // drawn once
    for (int i = 0; i < 5; ++i) dialog->PrintPreview->widget()->repaint();
    // The same place, the same drawing surface, the recorded page replayed.
    EXPECT_EQ(previewRect(dialog), placed);
    EXPECT_EQ(dialog->Render->PS.get(), space);
    EXPECT_EQ(dialog->Render->Segment, segment);
    EXPECT_EQ(ConfigurationEditor::pageMeasurements(), measured);

    // A choice places the page at once, before anything is painted.
    choose(dialog->OrientationChoice, 2);
    EXPECT_EQ(previewRect(dialog), QRectF(52, 80, 178, 126));
}
