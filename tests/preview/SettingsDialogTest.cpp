// The settings dialog: its pages and controls where they belong, the focus,
// the four ways to close it, "ОК" and what it writes, the font notice, the
// dependent check boxes, the firm's fields and two dialogs at once.

#include <QApplication>
#include <QClipboard>
#include <cmath>
#include <limits>

#include "SettingsTestSupport.h"
#include "platform/gui/FontDialog.h"
#include "platform/gui/Geometry.h"
#include "platform/gui/KeyCodes.h"
#include "platform/text/XbaseString.h"
#include "ui/ColorArithmetic.h"

using namespace settingstest;

// Brings the shared private scheduler to exactly the wanted queues, remembering in a static list
// the queues it has made across calls. It first removes each remembered queue that is not wanted,
// then adds each wanted one not yet there. For example, remembered {A, B} and wanted {B, C}
// removes A and adds C, leaving {B, C}. It returns false at the first queue it cannot remove or
// add; the list then still matches what was actually done.
bool settingstest::useQueues(const QStringList& wanted) {
    static QStringList present;
    PrivateCups* cups = scheduler();
    // Iterates over a copy because removeAll below shrinks the remembered list during the loop.
    for (const QString& queue : QStringList(present))
        if (!wanted.contains(queue)) {
            // A queue that fails to go stays in the remembered list, so a later call tries to
            // remove it again.
            if (!cups->removeQueue(queue)) return false;
            present.removeAll(queue);
        }
    for (const QString& queue : wanted)
        if (!present.contains(queue)) {
            // The queue's kind follows its name: kPs gets a PostScript queue, kNoForms a queue
            // without forms, and any other name a PDF queue.
            const QString made = queue == kPs        ? cups->addPostScriptQueue(queue)
                                 : queue == kNoForms ? cups->addFormlessQueue(queue)
                                                     : cups->addPdfQueue(queue);
            // An empty name back from the scheduler means the queue was not made; it is not
            // remembered.
            if (made.isEmpty()) return false;
            present << queue;
        }
    return true;
}

using Settings = SettingsFixture;

// ---- the window and the controls where they belong ---------------------------------------------

TEST_F(Settings, ThePagesAndEveryControlStandWhereTheyBelong) {
    // Made centred in the work area of 1024 x 738 above a 30-pixel panel.
    auto* made = new ConfigurationEditor();
    // Create alone builds the dialog without showing it, so its size, place and window-queue entry
    // can be checked before it runs.
    made->Create();
    const QSize frame = made->frameSize();
    EXPECT_EQ(made->drawingArea()->currentSize(), QSize(600, 456));
    EXPECT_EQ(made->currentSize(), QSize(600, 456) + frame);
    // The drawing area of 600 x 456 plus the frame is centred in the work area, which starts 30
    // pixels down. Without a frame this gives x = (1024 - 600) / 2 = 212 and y = 30 + (738 - 456)
    // / 2 = 171; halves are rounded away from zero.
    EXPECT_EQ(made->currentPos(), QPoint(xb::roundHalfAway((1024 - 600 - frame.width()) / 2.0),
                                         xb::roundHalfAway(30 + (738 - 456 - frame.height()) / 2.0)));
    EXPECT_FALSE(made->isVisible());
    // The created dialog is the only window in the queue until Destroy takes it out again.
    EXPECT_EQ(world.app->windowQueue(), QList<xb::Part*>{made});
    made->Destroy();
    EXPECT_TRUE(world.app->windowQueue().isEmpty());

    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), QStringLiteral("Настройки"));

    // One child's expected place, size and caption, listed in the order of the parent's child
    // list.
    struct Box {
        QPoint pos;
        QSize size;
        QString caption;  // of a static, a check box or a push button; "" to skip
    };
    // Reads every child in child-list order. Only statics, checkable buttons and push buttons give
    // a caption; every other part gets an empty one.
    const auto boxesOf = [](xb::Part* parent) {
        QList<Box> all;
        for (xb::Part* p : parent->childList()) {
            QString caption;
            if (auto* s = qobject_cast<xb::Static*>(p))
                caption = s->caption();
            else if (auto* c = qobject_cast<xb::CheckableButton*>(p))
                caption = c->caption();
            else if (auto* b = qobject_cast<xb::PushButton*>(p))
                caption = b->caption();
            all.append({p->currentPos(), p->currentSize(), caption});
        }
        return all;
    };
    // Compares the counts first, so the indexed checks never run past either list. Position and
    // size are checked for each child, the caption only where the expected one is not empty. The
    // ASSERT leaves only this lambda, not the test.
    const auto expectBoxes = [&](xb::Part* parent, const QList<Box>& expected, const char* what) {
        const QList<Box> actual = boxesOf(parent);
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].pos, expected[i].pos) << what << " child " << i;
            EXPECT_EQ(actual[i].size, expected[i].size) << what << " child " << i;
            if (!expected[i].caption.isEmpty())
                EXPECT_EQ(actual[i].caption, expected[i].caption) << what << " " << i;
        }
    };

    // The buttons under the pages, then the four pages in one rectangle.
    EXPECT_EQ(dialog->acceptButton()->currentPos(), QPoint(212, 16));
    // The two 80-pixel buttons sit 16 pixels apart and are centred under the 600-pixel area: 212 +
    // 80 + 16 = 308, and (600 - 176) / 2 = 212.
    EXPECT_EQ(dialog->cancelButton()->currentPos(), QPoint(308, 16));
    EXPECT_EQ(dialog->acceptButton()->currentSize(), QSize(80, 24));
    EXPECT_EQ(dialog->acceptButton()->caption(), QStringLiteral("ОК"));
    EXPECT_EQ(dialog->cancelButton()->caption(), QStringLiteral("Изход"));
    // Only "ОК" carries a cargo (true); "Изход" carries none.
    EXPECT_EQ(dialog->acceptButton()->cargo, Value(true));
    EXPECT_TRUE(dialog->cancelButton()->cargo.isNil());
    xb::TabPage* pages[] = {dialog->printTab(), dialog->userTab(), dialog->vudiTab(), dialog->miscTab()};
    // For every page the pre and post offsets add up to 75, and each page steps 25 further along
    // than the one before.
    const double offsets[][2] = {{0, 75}, {25, 50}, {50, 25}, {75, 0}};
    // Each page's colour is the static background raised per channel by these amounts. For
    // example, the second page adds 16 to red and 8 to green.
    const int added[][3] = {{8, 8, 8}, {16, 8, 0}, {0, 0, 8}, {0, 8, 0}};
    const gfx::Rgb background = *gfx::splitRgb(GetColor(QStringLiteral("Static")));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i]->currentPos(), QPoint(8, 56)) << i;
        EXPECT_EQ(pages[i]->currentSize(), QSize(584, 384)) << i;
        EXPECT_EQ(pages[i]->tabHeight(), 40) << i;
        EXPECT_EQ(pages[i]->preOffset(), offsets[i][0]) << i;
        EXPECT_EQ(pages[i]->postOffset(), offsets[i][1]) << i;
        EXPECT_EQ(pages[i]->picture().size(), QSize(32, 32)) << i;
        EXPECT_EQ(pages[i]->colorBG(), RGB(background.red + added[i][0], background.green + added[i][1],
                                           background.blue + added[i][2]))
            << i;
        // Only the first page starts shown; the other three start minimized.
        EXPECT_EQ(pages[i]->isMinimized(), i != 0) << i;
    }

    // The page is 584 wide; 8 pixels of border on each side leave 568 for a heading.
    const QSize heading(568, 32);
    // Positions are counted from the bottom of the 384-pixel page. A list's box reaches 120 pixels
    // down from the top of its label's row, for example 176 + 120 = 296 = 276 + 20. A line, a
    // label and a line together form each titled divider.
    expectBoxes(
        dialog->printTab(),
        {{{8, 304}, heading, QStringLiteral("Настройка на принтер, страница и полета по подразбиране")},
         {{8, 276}, {65, 20}, QStringLiteral("Принтер: ")},
         {{73, 176}, {191, 120}, {}},
         {{264, 276}, {20, 20}, {}},
         {{8, 240}, {65, 20}, QStringLiteral("Страница: ")},
         {{73, 140}, {211, 120}, {}},
         {{8, 213}, {50, 2}, {}},
         {{0, 204}, {292, 20}, QStringLiteral("Непечатируеми полета (в mm): ")},
         {{234, 213}, {50, 2}, {}},
         {{0, 168}, {73, 20}, QStringLiteral("Ляво: ")},
         {{73, 168}, {73, 20}, {}},
         {{146, 168}, {65, 20}, QStringLiteral("Дясно: ")},
         {{211, 168}, {73, 20}, {}},
         {{0, 132}, {73, 20}, QStringLiteral("Горно: ")},
         {{73, 132}, {73, 20}, {}},
         {{146, 132}, {65, 20}, QStringLiteral("Долно: ")},
         {{211, 132}, {73, 20}, {}},
         {{0, 96}, {211, 20}, QStringLiteral("Поле за подвързване: ")},
         {{211, 96}, {73, 20}, {}},
         {{8, 69}, {50, 2}, {}},
         {{0, 60}, {292, 20}, QStringLiteral("Ориентация на страницата: ")},
         {{234, 69}, {50, 2}, {}},
         {{8, -76}, {276, 120}, {}},
         {{292, 8}, {284, 288}, {}}},
        "printing page");
    // The indexes below follow the order given in expectBoxes above.
    const QList<xb::Part*> print = dialog->printTab()->childList();
    EXPECT_EQ(print[2], dialog->PrinterChoice.data());
    EXPECT_EQ(print[5], dialog->PaperChoice.data());
    EXPECT_EQ(print[10], dialog->MarginLeft.data());
    EXPECT_EQ(print[12], dialog->MarginRight.data());
    EXPECT_EQ(print[14], dialog->MarginTop.data());
    EXPECT_EQ(print[16], dialog->MarginBottom.data());
    EXPECT_EQ(print[18], dialog->Gutter.data());
    EXPECT_EQ(print[22], dialog->OrientationChoice.data());
    // The frame holds the panel, the panel the page preview.
    expectBoxes(print[23], {{{1, 1}, {282, 286}, {}}}, "frame");
    EXPECT_EQ(print[23]->childList()[0]->childList(), QList<xb::Part*>{dialog->PrintPreview.data()});
    // The closed box of a list stands in the row of its label.
    const QRect closed = dialog->PrinterChoice->widget()->geometry();
    EXPECT_EQ(closed.top(), 384 - 276 - 20);
    EXPECT_EQ(closed.height(), 20);

    // The 16 x 36 part indents the dependent box below it: 8 + 16 = 24 and 568 - 16 = 552.
    expectBoxes(dialog->userTab(),
                {{{8, 304}, heading, QStringLiteral("Настройки на потребителска функционалност")},
                 {{8, 276},
                  {568, 20},
                  QStringLiteral("Копиране на номенклатури \"Контрагенти\" и \"Валути\" от НУВ")},
                 {{8, 240}, {568, 20}, QStringLiteral("Режим на работа с бързо потвърждаване")},
                 {{8, 204}, {568, 20}, QStringLiteral("Смяна на езика при стартиране на програмата")},
                 {{8, 168}, {568, 20}, QStringLiteral("Проверки за коректност на данните")},
                 {{8, 132}, {16, 36}, {}},
                 {{24, 132}, {552, 20}, QStringLiteral("Забрана за запис/печат на некоректни данни")}},
                "user page");

    expectBoxes(dialog->vudiTab(),
                {{{8, 304}, heading, QStringLiteral("Настройки на документи")},
                 {{8, 276}, {284, 20}, QStringLiteral("Промяна на размера на документа при печат: ")},
                 {{292, 176}, {284, 120}, {}},
                 {{8, 240}, {284, 20}, QStringLiteral("Разположение на документа при печат: ")},
                 {{292, 140}, {284, 120}, {}},
                 {{8, 204}, {568, 20}, QStringLiteral("Печат на два екземпляра")},
                 {{8, 168}, {16, 36}, {}},
                 {{24, 168}, {552, 20}, QStringLiteral("Уникална номерация на екземплярите")},
                 {{8, 132}, {568, 20}, QStringLiteral("Преглед на попълнения документ преди печат")},
                 {{8, 96}, {284, 20}, QStringLiteral("Качество/размер на графичния експорт: ")},
                 {{292, -4}, {284, 120}, {}},
                 {{8, 60}, {284, 20}, QStringLiteral("Шрифт на документите: ")},
                 {{292, 58}, {284, 24}, QStringLiteral("Arial")}},
                "documents page");
    // `entries` and `selected` read a list's texts and its selected position, counting from 1.
    EXPECT_EQ(entries(dialog->ScalingChoice),
              (QStringList{QStringLiteral("Нормален размер"), QStringLiteral("Разтягане до полетата"),
                           QStringLiteral("Разтягане до ръба на листа")}));
    EXPECT_EQ(
        entries(dialog->QualityChoice),
        (QStringList{QStringLiteral("Много ниско качество - 25dpi"), QStringLiteral("Ниско качество - 50dpi"),
                     QStringLiteral("Средно качество - 75dpi"), QStringLiteral("Високо качество - 100dpi"),
                     QStringLiteral("Много високо качество - 125dpi")}));
    // With no quality set in the fixture, the third of the five entries is selected.
    EXPECT_EQ(selected(dialog->QualityChoice), 3);
    EXPECT_EQ(entries(dialog->OrientationChoice),
              (QStringList{QStringLiteral("Портрет / Portrait"), QStringLiteral("Пейзаж / Landscape")}));

    expectBoxes(dialog->miscTab(),
                {{{8, 304}, heading, QStringLiteral("Други настройки на програмата")},
                 {{8, 276}, {284, 20}, QStringLiteral("Име на фирмата: ")},
                 {{292, 276}, {284, 20}, {}},
                 {{8, 240}, {284, 20}, QStringLiteral("БУЛСТАТ на фирмата: ")},
                 {{292, 240}, {284, 20}, {}}},
                "page of other settings");

    // Every heading: the system font's family at 12 points, bold.
    for (xb::TabPage* page : pages) {
        // The heading is the first child of every page, as the box lists above show.
        const QFont font = page->childList().first()->font();
        EXPECT_EQ(font.pointSizeF(), 12);
        EXPECT_TRUE(font.bold());
    }
}

// A stored setting that is no whole number among a list's entries selects the
// entry its absence would: normal size, the first position, the middle
// quality; orientation 1 alone is portrait.
TEST_F(Settings, StoredValuesThatAreNoWholeNumberOfTheChoicesSelectTheDefaults) {
    // Each stored value is a number but not a whole number between 1 and the list's length: a
    // fraction, an overflowing size, minus infinity and NaN.
    const double inf = std::numeric_limits<double>::infinity();
    for (const double stored : {2.5, 1e300, -inf, std::nan("")}) {
        SCOPED_TRACE(stored);
        for (const char* name :
             {"N_ScaleDocument", "N_PositionDocument", "N_ExportQuality", "N_DefaultOrientation"})
            world.setVariable(name, Value(stored, 0));
        ConfigurationEditor* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(selected(dialog->ScalingChoice), 1);
        EXPECT_EQ(selected(dialog->PositionChoice), 1);
        EXPECT_EQ(selected(dialog->QualityChoice), 3);
        // Every orientation other than 1 selects the second entry.
        EXPECT_EQ(selected(dialog->OrientationChoice), 2);
        // Closing with "Изход" stores nothing, so the next round starts from the values it sets
        // itself.
        press(dialog->cancelButton());
    }
}

// A margin or the gutter stored out of the fields' range (0 to 999 mm; a
// settings file may bring in anything a number holds) shows as 0, as the
// preview reads it, and "ОК" stores 0; 999 shows as it is.
TEST_F(Settings, StoredMarginsOutOfTheFieldsRangeShowAndAreStoredAsZero) {
    // Every value stored here lies outside 0 to 999 except 999 itself: 1000 lies one past the top
    // of the range, and 2147483648 one past the largest 32-bit int.
    const char* names[] = {"N_DefaultLeftMargin", "N_DefaultRightMargin", "N_DefaultTopMargin",
                           "N_DefaultBottomMargin", "N_DefaultGutter"};
    for (const double stored : {1e300, -1e300, 2147483648.0, 1000.0, 999.0}) {
        SCOPED_TRACE(stored);
        for (const char* name : names) world.setVariable(name, Value(stored, 0));
        const QPointer<ConfigurationEditor> dialog = open();
        ASSERT_TRUE(dialog);
        // Only 999 is shown as stored; every value out of range shows as 0.
        const double shown = stored == 999 ? 999 : 0;
        for (XbpGet* field : {dialog->MarginLeft.data(), dialog->MarginRight.data(), dialog->MarginTop.data(),
                              dialog->MarginBottom.data(), dialog->Gutter.data()})
            EXPECT_EQ(field->value.toNumber(), shown);
        if (stored == 999) {  // margins wider than the sheet: "ОК" would refuse them
            press(dialog->cancelButton());
            continue;
        }
        // Any message box shown while `boxes` lives would end up in boxes.boxes; here none may
        // appear.
        BoxAnswers boxes;  // none expected: the margins fit
        press(dialog->acceptButton());
        EXPECT_TRUE(boxes.boxes.isEmpty());
        // The guarded pointer is null once the dialog is deleted, so either a null pointer or a
        // destroyed dialog counts as closed.
        EXPECT_TRUE(!dialog || dialog->isDestroyed());  // closed, its window gone
        // If the check above failed, the dialog is closed anyway so that the next round does not
        // meet it.
        if (dialog && !dialog->isDestroyed()) press(dialog->cancelButton());
        for (const char* name : names) EXPECT_EQ(setting(name).toNumber(), 0) << name;
    }
}

TEST_F(Settings, RunShowsTheDialogWithTheFocusInThePrinterListAndSetupReturnsAtOnce) {
    // An open document editor checks that the settings dialog neither disables other windows nor
    // replaces them in the queue.
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->PrinterChoice->hasInputFocus());
    // The focused list is the third child of the printing page.
    EXPECT_EQ(dialog->printTab()->childList().value(2), dialog->PrinterChoice.data());
    // Nothing else is disabled while it is open.
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(world.app->AppDialog()->isEnabled());
    // The dialog is queued after the editor that was open before it.
    EXPECT_EQ(world.app->windowQueue(), (QList<xb::Part*>{editor, dialog}));
}

TEST_F(Settings, EachTabShowsItsPageAndTheShownOneStays) {
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    xb::TabPage* pages[] = {dialog->printTab(), dialog->userTab(), dialog->vudiTab(), dialog->miscTab()};
    // Choosing page 3 twice in a row checks that activating the page already shown leaves it
    // shown.
    for (int chosen : {2, 3, 3, 0, 1}) {
        pages[chosen]->tabActivate();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pages[i]->isMinimized(), i != chosen) << chosen << " " << i;
    }
}

// ---- closing -----------------------------------------------------------------------------------

TEST_F(Settings, ExitEscAndTheCloseBoxChangeNoVariableNoFileNoStatusAndNoPrinterObject) {
    // Both files, the printer object and the status line are set up first, so that any change a
    // closing path made to them would show.
    saveFiles();
    makeDefaultPrinterObject();
    gfx::Printer* printer = defaultPrinterObject();
    ASSERT_TRUE(printer);
    world.app->SetStatus(QStringLiteral("до сега"));
    // Byte snapshots of both files and of all variables, compared after each way of closing.
    const QByteArray config = bytes(configFile()), firm = bytes(firmFile()), before = variables();
    ASSERT_FALSE(config.isEmpty());
    ASSERT_FALSE(firm.isEmpty());

    enum Way { Exit, Esc, CloseBox };
    for (Way way : {Exit, Esc, CloseBox}) {
        QPointer<ConfigurationEditor> dialog = open();
        ASSERT_TRUE(dialog);
        // Every kind of control changed.
        choose(dialog->PrinterChoice, dialog->PrinterChoice->numItems());
        choose(dialog->PaperChoice, 2);
        choose(dialog->OrientationChoice, 2);
        typeInto(dialog->MarginLeft, QStringLiteral("12"));
        typeInto(dialog->Gutter, QStringLiteral("7"));
        for (xb::CheckBox* box :
             {dialog->FastWorkChoice.data(), dialog->LanguageChoice.data(), dialog->ValidationChoice.data(),
              dialog->DoubleChoice.data(), dialog->PreviewChoice.data()})
            click(box);
        choose(dialog->ScalingChoice, 3);
        choose(dialog->PositionChoice, 2);
        choose(dialog->QualityChoice, 5);
        dialog->FontChoice->setCaption(QStringLiteral("DejaVu Sans"));
        // Both firm fields on the last page get new text as well.
        for (xb::Part* p : dialog->miscTab()->childList())
            if (auto* field = qobject_cast<xb::EntryField*>(p)) field->setEditBuffer(QStringLiteral("Друга"));

        BoxAnswers boxes;
        if (way == Exit) {
            press(dialog->cancelButton());
        } else if (way == Esc) {
            // Esc where the user typed last: the field hands it on to the dialog.
            pressIn(dialog->Gutter, xb::key::Esc);
        } else {
            // A close event sent to the dialog stands for the window's close box.
            xb::sendAppEvent(xb::event::Close, {}, {}, dialog);
        }
        // Settling first lets the close run its course; flushing then carries out the deferred
        // deletion before the guarded pointer is checked.
        editortest::settle();
        guitest::flushDeletes();
        EXPECT_FALSE(dialog) << way;  // closed and deleted
        EXPECT_TRUE(world.app->windowQueue().isEmpty()) << way;
        EXPECT_TRUE(boxes.boxes.isEmpty()) << way;
        EXPECT_EQ(variables(), before) << way;
        EXPECT_EQ(bytes(configFile()), config) << way;
        EXPECT_EQ(bytes(firmFile()), firm) << way;
        EXPECT_EQ(statusLine(), QStringLiteral("до сега")) << way;
        // The same printer object, not merely an equal one, is still in place.
        EXPECT_EQ(defaultPrinterObject(), printer) << way;
    }
}

TEST_F(Settings, OkWithoutChangesRewritesBothFilesWithTheSameValuesAndMakesANewPrinterObject) {
    // Values other than the defaults, so that "ОК" writing back defaults instead of what was
    // loaded would show in the comparison below.
    world.setVariable("N_DefaultOrientation", Value(2));
    world.setVariable("N_DefaultLeftMargin", Value(5));
    saveFiles();
    makeDefaultPrinterObject();
    gfx::Printer* old = defaultPrinterObject();
    ASSERT_TRUE(old);
    const gfx::Printer kept = *old;  // a handle: the old printer stays alive for the comparison
    const QByteArray config = bytes(configFile()), firm = bytes(firmFile()), before = variables();
    // With both files removed, finding them byte-equal after "ОК" shows that "ОК" wrote both anew.
    QFile::remove(configFile());
    QFile::remove(firmFile());

    QPointer<ConfigurationEditor> dialog = open();
    ASSERT_TRUE(dialog);
    BoxAnswers boxes;
    press(dialog->acceptButton());
    EXPECT_FALSE(dialog);  // closed and deleted
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_TRUE(world.app->windowQueue().isEmpty());
    EXPECT_EQ(variables(), before);
    EXPECT_EQ(bytes(configFile()), config);
    EXPECT_EQ(bytes(firmFile()), firm);
    // The status line is rebuilt from the fixture's firm and year.
    EXPECT_EQ(statusLine(), QStringLiteral("Фирма: Тест ООД, година: 2024"));
    gfx::Printer* made = defaultPrinterObject();
    ASSERT_TRUE(made);
    EXPECT_NE(made, old);
    // "ОК" makes a fresh printer object even when nothing changed: a new pointer, not equal to the
    // kept handle.
    EXPECT_FALSE(made->sameAs(kept));
    EXPECT_EQ(made->name(), kPdf);
    EXPECT_EQ(made->form(), a4);
    // Orientation 2, set above, gives landscape.
    EXPECT_EQ(made->orientation(), gfx::Orientation::Landscape);
}

TEST_F(Settings, OkTakesEveryControlIntoItsVariableAndBuildsThePrinterObjectFromThem) {
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    // Positions in a list count from 1, so the index found is raised by one.
    const int ps = int(entries(dialog->PrinterChoice).indexOf(kPs)) + 1;
    choose(dialog->PrinterChoice, ps);
    // `formPosition` gives the position of A4 among that printer's forms.
    const int a4OfPs = formPosition(kPs, QStringLiteral("A4"));
    choose(dialog->PaperChoice, a4OfPs);
    choose(dialog->OrientationChoice, 2);
    typeInto(dialog->MarginLeft, QStringLiteral("10"));
    typeInto(dialog->MarginRight, QStringLiteral("11"));
    typeInto(dialog->MarginTop, QStringLiteral("12"));
    typeInto(dialog->MarginBottom, QStringLiteral("13"));
    typeInto(dialog->Gutter, QStringLiteral("7"));
    click(dialog->FastWorkChoice);
    click(dialog->LanguageChoice);
    click(dialog->PreviewChoice);
    click(dialog->DoubleChoice);
    click(dialog->EnumerationChoice);
    choose(dialog->ScalingChoice, 2);
    choose(dialog->PositionChoice, 3);
    choose(dialog->QualityChoice, 1);
    QList<xb::EntryField*> firmFields;
    for (xb::Part* p : dialog->miscTab()->childList())
        if (auto* field = qobject_cast<xb::EntryField*>(p)) firmFields << field;
    ASSERT_EQ(firmFields.size(), 2);
    // Blanks at both ends are typed on purpose: only the trailing ones are dropped before padding,
    // as the expected value shows.
    firmFields[0]->setEditBuffer(QStringLiteral("  Алфа ЕООД  "));
    firmFields[1]->setEditBuffer(QStringLiteral("121212121"));
    // Typed but not yet taken: the variables stay until "ОК".
    EXPECT_EQ(setting("N_DefaultLeftMargin"), Value(0));
    EXPECT_EQ(setting("N_DefaultPrinter"), Value(kPdf));

    press(dialog->acceptButton());
    const struct {
        const char* name;
        Value value;
    } expected[] = {
        {"N_DefaultPrinter", Value(kPs)},
        {"N_DefaultPaper", Value(a4OfPs)},
        {"N_DefaultOrientation", Value(2)},
        {"N_DefaultLeftMargin", Value(10)},
        {"N_DefaultRightMargin", Value(11)},
        {"N_DefaultTopMargin", Value(12)},
        {"N_DefaultBottomMargin", Value(13)},
        {"N_DefaultGutter", Value(7)},
        {"N_FastWork", Value(true)},
        {"N_ChangeLanguage", Value(true)},
        {"N_PrintPreview", Value(false)},
        {"N_DoublePrinting", Value(true)},
        {"N_Enumeration", Value(true)},
        {"N_ScaleDocument", Value(2)},
        {"N_PositionDocument", Value(3)},
        {"N_ExportQuality", Value(1)},
        // The firm's values blank-filled to their width.
        {"F_FirmName", Value(QStringLiteral("  Алфа ЕООД               "))},
        {"F_BULSTAT", Value(QStringLiteral("121212121    "))},
    };
    // Comparing the display forms puts numbers, logicals and texts on one footing.
    for (const auto& e : expected) EXPECT_EQ(setting(e.name).display(), e.value.display()) << e.name;
    // The status line shows the firm just typed, without its blanks.
    EXPECT_EQ(statusLine(), QStringLiteral("Фирма: Алфа ЕООД, година: 2024"));
    // The third status pane stays empty after "ОК".
    EXPECT_EQ(world.app->statusPane(2)->caption(), QString());
    gfx::Printer* made = defaultPrinterObject();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), kPs);
    EXPECT_EQ(made->form(), a4OfPs);
    EXPECT_EQ(made->orientation(), gfx::Orientation::Landscape);
    // And both files hold the new values.
    vars::Store::global().set(QStringLiteral("N_DefaultGutter"), Value(0));
    vars::Store::global().set(QStringLiteral("F_BULSTAT"), Value(QString()));
    // Each file is restored only for its own prefix: N_ from the configuration file, F_ from the
    // firm's file.
    ASSERT_TRUE(vars::Store::global().restore(configFile(), QStringLiteral("N_*")));
    ASSERT_TRUE(vars::Store::global().restore(firmFile(), QStringLiteral("F_*")));
    EXPECT_EQ(setting("N_DefaultGutter").toNumber(), 7);
    EXPECT_EQ(setting("F_BULSTAT").toText(), QStringLiteral("121212121    "));
}

TEST_F(Settings, ABlankFirmNameShowsTheFirmListsNameInTheStatusLine) {
    // A name of 26 blanks counts as blank, so the status line falls back to the application's
    // "Firm" value.
    world.setVariable("F_FirmName", Value(QString(26, u' ')));
    world.app->SetValue(QStringLiteral("Firm"), Value(QStringLiteral("Тест ООД от списъка")));
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    press(dialog->acceptButton());
    EXPECT_EQ(statusLine(), QStringLiteral("Фирма: Тест ООД от списъка, година: 2024"));
}

TEST_F(Settings, TwoDialogsAtOnceEachCloseOnItsOwnAndTheLastOkDecides) {
    QPointer<ConfigurationEditor> first = open();
    QPointer<ConfigurationEditor> second = open();
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    // The two dialogs hold different qualities, so the stored value shows which "ОК" ran last.
    choose(first->QualityChoice, 1);
    choose(second->QualityChoice, 5);
    press(second->acceptButton());
    EXPECT_FALSE(second);
    // The second dialog's "ОК" closes only itself; the first stays open and untouched.
    EXPECT_EQ(setting("N_ExportQuality"), Value(5));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isDestroyed());
    press(first->acceptButton());
    EXPECT_FALSE(first);
    // The first dialog's later "ОК" overwrites the value the second one stored.
    EXPECT_EQ(setting("N_ExportQuality"), Value(1));
    EXPECT_TRUE(world.app->windowQueue().isEmpty());
}

TEST_F(Settings, TheApplicationTakesAnOpenDialogDownWithoutApplyingIt) {
    saveFiles();
    const QByteArray before = variables(), config = bytes(configFile());
    QPointer<ConfigurationEditor> dialog = open();
    ASSERT_TRUE(dialog);
    choose(dialog->QualityChoice, 1);
    // Destroying the application closes the open dialog without taking its changed quality into
    // the variables or the file.
    world.app->Destroy();
    editortest::settle();
    guitest::flushDeletes();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(variables(), before);
    EXPECT_EQ(bytes(configFile()), config);
}

// ---- the font ----------------------------------------------------------------------------------

TEST_F(Settings, ANewFontFamilyGivesOneNoticeOnOkAndTheSameOneOrACancelNone) {
    // Both families must be installed, since the cases below pick each of them.
    const QStringList families = xb::FontDialog::families();
    ASSERT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    ASSERT_TRUE(families.contains(QStringLiteral("Liberation Sans")));
    world.setVariable("N_FontName", Value(QStringLiteral("Liberation Sans")));
    // Each case gives the family picked in the font dialog, the caption then expected, and how
    // many notices "ОК" brings. Nullopt stands for leaving the font dialog without a choice.
    const struct {
        std::optional<QString> chosen;
        QString caption;
        int notices;
    } cases[] = {
        {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans"), 1},
        {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Sans"), 0},
        {std::nullopt, QStringLiteral("Liberation Sans"), 0},
    };
    for (const auto& c : cases) {
        // Reset in every round, because the previous round's "ОК" stored its family.
        world.setVariable("N_FontName", Value(QStringLiteral("Liberation Sans")));
        ConfigurationEditor* dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->FontChoice->caption(), QStringLiteral("Liberation Sans"));
        QString title;
        QString marked;
        // The callback records the font dialog's title and marked family before pickFamily answers
        // it.
        ModalAnswer fontDialog([&](QDialog* d) {
            title = d->windowTitle();
            if (auto* list = d->findChild<QListWidget*>(QStringLiteral("families"));
                list && list->currentItem())
                marked = list->currentItem()->text();
            pickFamily(d, c.chosen);
        });
        editortest::press(dialog->FontChoice);
        editortest::settle();
        EXPECT_TRUE(fontDialog.ran);
        EXPECT_EQ(title, QStringLiteral("Моля, изберете шрифт за документите:"));
        EXPECT_EQ(marked, QStringLiteral("Liberation Sans"));  // the family in force is marked
        EXPECT_EQ(dialog->FontChoice->caption(), c.caption);
        // Picking a family changes only the button's caption; the variable changes on "ОК".
        EXPECT_EQ(setting("N_FontName").toText(), QStringLiteral("Liberation Sans"));  // until "ОК"

        BoxAnswers boxes;
        press(dialog->acceptButton());
        editortest::settle();
        // ASSERT, so that boxes[0] is never read when the count is wrong.
        ASSERT_EQ(boxes.boxes.size(), c.notices) << c.caption.toStdString();
        if (c.notices) {
            EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Внимание!"));
            EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("За да влязат в сила направените промени#"
                                                          "е необходимо да рестартирате НУВ Документи!"));
        }
        EXPECT_EQ(setting("N_FontName").toText(), c.caption);
        // The configuration file is rewritten with the family in force, whether or not it changed.
        EXPECT_TRUE(bytes(configFile()).contains(c.caption.toUtf8()));
    }
}

// ---- check boxes -------------------------------------------------------------------------------

TEST_F(Settings, ADependentBoxFollowsItsGoverningBoxKeepsItsStateAndIsStoredWhileDisabled) {
    // Member pointers let one loop read the governing and dependent box of each pair from every
    // dialog it opens.
    struct Pair {
        const char* governing;
        const char* dependent;
        QPointer<xb::CheckBox> ConfigurationEditor::*governingBox;
        QPointer<xb::CheckBox> ConfigurationEditor::*dependentBox;
    };
    const Pair pairs[] = {
        {"N_Validation", "N_Correction", &ConfigurationEditor::ValidationChoice,
         &ConfigurationEditor::CorrectionChoice},
        {"N_DoublePrinting", "N_Enumeration", &ConfigurationEditor::DoubleChoice,
         &ConfigurationEditor::EnumerationChoice},
    };
    for (const Pair& p : pairs) {
        // Governing off and dependent on: the dependent box is shown disabled yet keeps its tick.
        world.setVariable(p.governing, Value(false));
        world.setVariable(p.dependent, Value(true));
        ConfigurationEditor* dialog = open();
        ASSERT_TRUE(dialog);
        xb::CheckBox* governing = dialog->*p.governingBox;
        xb::CheckBox* dependent = dialog->*p.dependentBox;
        EXPECT_FALSE(governing->selection()) << p.governing;
        EXPECT_FALSE(dependent->isEnabled()) << p.dependent;
        EXPECT_TRUE(dependent->selection()) << p.dependent;
        click(governing);
        EXPECT_TRUE(dependent->isEnabled()) << p.dependent;
        EXPECT_TRUE(dependent->selection()) << p.dependent;
        // The dependent box is cleared while it is enabled, then the governing one is cleared
        // again. The dependent box keeps its cleared state while disabled.
        click(dependent);
        click(governing);
        EXPECT_FALSE(dependent->isEnabled()) << p.dependent;
        EXPECT_FALSE(dependent->selection()) << p.dependent;
        press(dialog->acceptButton());
        EXPECT_EQ(setting(p.governing), Value(false)) << p.governing;
        EXPECT_EQ(setting(p.dependent), Value(false)) << p.dependent;  // stored though disabled
    }
}

TEST_F(Settings, TheImportBoxIsClearedAndDisabledWithoutAHostAndOkStoresFalse) {
    // The setting starts true, so the cleared box below differs from what is stored.
    world.setVariable("N_ImportNom", Value(true));
    // Without a host: shown cleared and disabled; "Изход" keeps the setting,
    // "ОК" stores what the box shows.
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->ImportChoice->selection());
    EXPECT_FALSE(dialog->ImportChoice->isEnabled());
    press(dialog->cancelButton());
    EXPECT_EQ(setting("N_ImportNom"), Value(true));
    dialog = open();
    ASSERT_TRUE(dialog);
    press(dialog->acceptButton());
    EXPECT_EQ(setting("N_ImportNom"), Value(false));

    // Run by a host program: the box shows the setting and can be changed.
    world.setVariable("D_StandAlone", Value(false));
    world.setVariable("N_ImportNom", Value(true));
    dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->ImportChoice->selection());
    EXPECT_TRUE(dialog->ImportChoice->isEnabled());
    press(dialog->acceptButton());
    EXPECT_EQ(setting("N_ImportNom"), Value(true));
}

// ---- the firm ----------------------------------------------------------------------------------

TEST_F(Settings, TheFirmFieldsShowTheirValuesWithoutTheFillTakeKeysUpToTheirLengthAndStoreBlankFilled) {
    // The name is stored padded to its width of 26; the field shows it without the fill.
    world.setVariable("F_FirmName", Value(text::padR(QStringLiteral("Тест"), 26)));
    // A БУЛСТАТ of only blanks shows as an empty field.
    world.setVariable("F_BULSTAT", Value(QString(13, u' ')));
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->SelectPage(dialog->miscTab());
    QList<xb::EntryField*> fields;
    for (xb::Part* p : dialog->miscTab()->childList())
        if (auto* field = qobject_cast<xb::EntryField*>(p)) fields << field;
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0]->editBuffer(), QStringLiteral("Тест"));
    EXPECT_EQ(fields[1]->editBuffer(), QString());
    // Keys typed at the end of what the field shows, one more than there is room for.
    for (const auto& [field, length] : {std::pair{fields[0], 26}, std::pair{fields[1], 13}}) {
        field->setFocus();
        editortest::settle();
        // One key more than fits: "Тест" plus 22 Ж fills the 26 places, and the 23rd Ж is refused.
        // The БУЛСТАТ field likewise stops at 13.
        for (int i = 0; i < length + 1; ++i)
            guitest::pressKey(field->widget(), Qt::Key_A, Qt::NoModifier, QStringLiteral("Ж"));
        EXPECT_EQ(field->editBuffer().size(), length);
    }
    EXPECT_EQ(fields[0]->editBuffer(), QStringLiteral("Тест") + QString(22, u'Ж'));
    // The typed Ж's in the БУЛСТАТ field are replaced before "ОК", so a real number is stored.
    fields[1]->setEditBuffer(QStringLiteral("831642181"));
    press(dialog->acceptButton());
    EXPECT_EQ(setting("F_FirmName").toText(), QStringLiteral("Тест") + QString(22, u'Ж'));
    // Nine digits are blank-filled to the field's width of 13.
    EXPECT_EQ(setting("F_BULSTAT").toText(), QStringLiteral("831642181    "));
}

// A text pasted into the firm's name (Ctrl+V through the window) or dropped
// on its БУЛСТАТ comes in as typing would give it: breaks become blanks and
// what no key types is left out, so the documents that take these values
// store what the fields showed.
TEST_F(Settings, TextPastedOrDroppedIntoTheFirmFieldsComesInAsTyped) {
    world.setVariable("F_FirmName", Value(QString(26, u' ')));
    world.setVariable("F_BULSTAT", Value(QString(13, u' ')));
    ConfigurationEditor* dialog = open();
    ASSERT_TRUE(dialog);
    dialog->SelectPage(dialog->miscTab());
    QList<xb::EntryField*> fields;
    for (xb::Part* p : dialog->miscTab()->childList())
        if (auto* field = qobject_cast<xb::EntryField*>(p)) fields << field;
    ASSERT_EQ(fields.size(), 2);
    fields[0]->setFocus();
    editortest::settle();
    // The tab becomes one blank, the emoji is left out and CR LF becomes a single blank, giving
    // "Алфа ЕООД" followed by two blanks.
    QApplication::clipboard()->setText(QStringLiteral("Алфа\tЕООД 😀\r\n"));
    guitest::keyboardKey(dialog->widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(fields[0]->editBuffer(), QStringLiteral("Алфа ЕООД  "));
    // Copied from a web page: a zero-width space after the number.
    EXPECT_TRUE(guitest::dropThroughWindow(fields[1]->widget(), QStringLiteral("831642181\u200B\r\n")));
    EXPECT_EQ(fields[1]->editBuffer(), QStringLiteral("831642181 "));
    press(dialog->acceptButton());
    // The stored name is the shown text padded to 26, the same as padding "Алфа ЕООД" alone.
    EXPECT_EQ(setting("F_FirmName").toText(), text::padR(QStringLiteral("Алфа ЕООД"), 26));
    EXPECT_EQ(setting("F_BULSTAT").toText(), QStringLiteral("831642181    "));
}
