// The firm list, the firm folders, the new firm and the next accounting year.

#include "AppTestSupport.h"
#include "app/ChoiceFirm.h"
#include "app/FirmChoiceDialog.h"
#include "app/FirmEditor.h"
#include "app/NewFirmEditor.h"
#include "app/RodIvizApplication.h"
#include "platform/table/RawFile.h"

using namespace apptest;

namespace {

QString sep(QString path) {
    return path.replace(u'\\', u'/');
}

// Replaces the firm list at that path with one whose year and number columns
// are 20 wide, as a hand-made or damaged list in a shared folder may be.
void makeWideFirmList(const QString& path) {
    // The list must already exist at the path, since the remove is asserted. A failed ASSERT in
    // this void helper returns only from the helper, so the calling test carries on unless it
    // checks for a fatal failure itself.
    ASSERT_TRUE(QFile::remove(path));
    // Starts from the normal firm list columns, so the new table differs from a regular list only
    // in the widths of F_YEAR and F_NO.
    QList<dbf::FieldDef> columns = firmListColumns();
    for (dbf::FieldDef& c : columns)
        if (c.name == QStringLiteral("F_YEAR") || c.name == QStringLiteral("F_NO")) c.length = 20;
    // The engine's own error text is streamed into the failure message, so a failed create shows
    // why.
    ASSERT_TRUE(dbf::Engine::global().createTable(path, columns)) << dbf::Engine::global().lastError();
}

// Appends a row to the current folder's firm list as a number, whatever it is.
void appendFirmRow(const QString& name, const QString& year, double number) {
    // Uses the process-wide engine, the same one the code under test reads through, so the new row
    // is seen by firmRows and by the dialogs.
    dbf::Engine& engine = dbf::Engine::global();
    dbf::OpenOptions exclusive;
    exclusive.exclusive = true;
    // Opens the list by its alias in the current folder with exclusive access, so no other opener
    // can write to it while the row is added.
    dbf::WorkArea* area = engine.use(QStringLiteral("FIRMS"), exclusive);
    ASSERT_NE(area, nullptr) << engine.lastError();
    // The && chain stops at the first step that fails, and commit is reached only when the blank
    // row and all three values were stored. The number is put as a double, so values outside the
    // int range reach the table unchanged.
    const bool ok = area->appendBlank() && area->putValue(QStringLiteral("F_NAME"), vars::Value(name)) &&
                    area->putValue(QStringLiteral("F_YEAR"), vars::Value(year)) &&
                    area->putValue(QStringLiteral("F_NO"), vars::Value(number)) && area->commit();
    // The error is read while the area is still open, and the area is closed before the assert, so
    // a failure never leaves the list open for the following steps.
    const QString error = area->lastError();
    engine.closeArea(area->number());
    ASSERT_TRUE(ok) << error;
}

}  // namespace

// Absolute folders in drive, root and UNC form are accepted, with or without a trailing separator,
// and the last segment is matched without case ("vudi"). Any "." or ".." segment, a relative path,
// another last segment, a longer name such as VUDIX, an empty value and a blank value are all
// refused.
TEST(FirmFolders, AFirmFolderIsUsedOnlyWhenAbsoluteCleanAndEndingInVudi) {
    struct Case {
        const char16_t* dir;
        bool valid;
    } cases[] = {
        {u"C:\\Data\\2024\\F07\\VUDI\\", true},
        {u"/srv/data/2024/F07/VUDI/", true},
        {u"/srv/data/2024/F07/vudi", true},
        {u"\\\\server\\share\\2024\\F01\\VUDI\\", true},
        {u"data\\2024\\F07\\VUDI\\", false},
        {u"/srv/data/../etc/VUDI/", false},
        {u"/srv/./VUDI/", false},
        {u"/srv/data/2024/F07/SYSTEM/", false},
        {u"/srv/data/VUDIX/", false},
        {u"", false},
        {u"   ", false},
    };
    // Each failing case streams its folder, so the report names the row of the table that broke.
    for (const Case& c : cases)
        EXPECT_EQ(isValidFirmFolder(QString::fromUtf16(c.dir)), c.valid) << QString::fromUtf16(c.dir);
}

// The SYSTEM segment is swapped for VUDI in the same separator style. Tables go into the Dbf
// folder beside VUDI. Number folders are padded to two digits (5 gives F05). firmFolderPath always
// joins with backslashes. withTrailingSeparator adds a backslash only when the path has no
// trailing separator of either kind.
TEST(FirmFolders, HostFoldersAndNames) {
    EXPECT_EQ(hostFirmFolder(QStringLiteral("C:\\ACC\\F01\\SYSTEM\\")),
              QStringLiteral("C:\\ACC\\F01\\VUDI\\"));
    EXPECT_EQ(hostFirmFolder(QStringLiteral("/acc/F01/SYSTEM/")), QStringLiteral("/acc/F01/VUDI/"));
    EXPECT_EQ(hostTablePath(QStringLiteral("C:\\ACC\\F01\\VUDI\\"), QStringLiteral("P_KONTR.DBF")),
              QStringLiteral("C:\\ACC\\F01\\Dbf\\P_KONTR.DBF"));
    EXPECT_EQ(hostTablePath(QStringLiteral("/acc/F01/VUDI/"), QStringLiteral("P_NVAL.DBF")),
              QStringLiteral("/acc/F01/Dbf/P_NVAL.DBF"));
    EXPECT_EQ(numberFolderName(5), QStringLiteral("F05"));
    EXPECT_EQ(numberFolderName(12), QStringLiteral("F12"));
    EXPECT_EQ(firmFolderPath(QStringLiteral("C:\\Data\\"), QStringLiteral("2024"), QStringLiteral("F07")),
              QStringLiteral("C:\\Data\\2024\\F07\\VUDI\\"));
    EXPECT_EQ(withTrailingSeparator(QStringLiteral("/a/VUDI")), QStringLiteral("/a/VUDI\\"));
    EXPECT_EQ(withTrailingSeparator(QStringLiteral("/a/VUDI/")), QStringLiteral("/a/VUDI/"));
}

// An empty value is refused, and so is one of 86 characters; 85 is the longest accepted. The
// prefix always gets a backslash appended, even after a value that already ends in one, so
// "C:\Data\" becomes "C:\Data\\".
TEST(FirmFolders, AnUnreadableOrTooLongDataValueIsRefused) {
    EXPECT_FALSE(dataPrefix(QString()).ok());
    EXPECT_FALSE(dataPrefix(QString(86, u'a')).ok());
    EXPECT_EQ(dataPrefix(QString(85, u'a')).prefix, QString(85, u'a') + u'\\');
    EXPECT_EQ(dataPrefix(QStringLiteral("C:\\Data\\")).prefix, QStringLiteral("C:\\Data\\\\"));
    // The message shows the folder as this system writes it.
    const QString tooLong = dataPrefix(QStringLiteral("\\srv\\data\\") + QString(80, u'a')).error;
    EXPECT_TRUE(tooLong.contains(QStringLiteral("\"/srv/data/aaaa"))) << tooLong;
    EXPECT_FALSE(tooLong.contains(u'\\')) << tooLong;
    // A "%" in the folder is shown as it is.
    const QString odd = dataPrefix(QStringLiteral("/srv/50%1/") + QString(80, u'a')).error;
    EXPECT_TRUE(odd.contains(QStringLiteral("\"/srv/50%1/aaaa"))) << odd;
    EXPECT_TRUE(odd.contains(QStringLiteral("по-дълъг от 85 знака"))) << odd;
}

// The fixture only reuses the installation set up by Installation: folders, registry values and an
// empty firm list.
class FirmList : public Installation {};

// The rows are added out of order. The years come out distinct and latest first. The names of 2024
// are sorted with the repeat kept. distinctFirmNames keeps the order of first appearance, so Бета,
// which is in the first row, leads.
TEST_F(FirmList, YearsLatestFirstAndFirmsOfAYearAscendingWithRepeats) {
    addFirms({{QStringLiteral("Бета"), QStringLiteral("/d/2023/F02/VUDI/"), QStringLiteral("2023"), 2},
              {QStringLiteral("Алфа"), QStringLiteral("/d/2025/F01/VUDI/"), QStringLiteral("2025"), 1},
              {QStringLiteral("Гама"), QStringLiteral("/d/2024/F03/VUDI/"), QStringLiteral("2024"), 3},
              {QStringLiteral("Алфа"), QStringLiteral("/d/2024/F01/VUDI/"), QStringLiteral("2024"), 1},
              {QStringLiteral("Алфа"), QStringLiteral("/d/2024/F04/VUDI/"), QStringLiteral("2024"), 4}});
    const QList<FirmRow> rows = firmRows();
    EXPECT_EQ(firmYears(rows),
              (QStringList{QStringLiteral("2025"), QStringLiteral("2024"), QStringLiteral("2023")}));
    EXPECT_EQ(firmNamesOfYear(rows, QStringLiteral("2024")),
              (QStringList{QStringLiteral("Алфа"), QStringLiteral("Алфа"), QStringLiteral("Гама")}));
    EXPECT_EQ(distinctFirmNames(rows),
              (QStringList{QStringLiteral("Бета"), QStringLiteral("Алфа"), QStringLiteral("Гама")}));
    // The second entry "Алфа" of 2024 is the second such row, not the first.
    EXPECT_EQ(findFirmRow(rows, QStringLiteral("2024"), QStringLiteral("Алфа"), 1)->number, 1);
    EXPECT_EQ(findFirmRow(rows, QStringLiteral("2024"), QStringLiteral("Алфа"), 2)->number, 4);
    EXPECT_FALSE(findFirmRow(rows, QStringLiteral("2024"), QStringLiteral("Алфа"), 3));
}

// Nine names numbered 1 to 9 in a mixed order. The expected order puts Cyrillic before Latin,
// compares without case with the lower-case form first on a tie (алфа before Алфа), and keeps Ъ, Ю
// and Я in alphabet order.
TEST_F(FirmList, TheFirmsOfAYearFollowTheBulgarianAlphabetNotTheCodePage) {
    const QStringList stored = {QStringLiteral("бета"), QStringLiteral("Алфа"),   QStringLiteral("Beta"),
                                QStringLiteral("алфа"), QStringLiteral("Ябълка"), QStringLiteral("Юта"),
                                QStringLiteral("Ъгъл"), QStringLiteral("Гама"),   QStringLiteral("alpha")};
    QList<FirmRow> rows;
    int number = 0;
    for (const QString& name : stored) {
        ++number;
        // firmDir from the support code gives each row its own folder for its number.
        rows.append({name, firmDir(QStringLiteral("2024"), number), QStringLiteral("2024"), number});
    }
    addFirms(rows);
    const QStringList expected = {QStringLiteral("алфа"),   QStringLiteral("Алфа"),  QStringLiteral("бета"),
                                  QStringLiteral("Гама"),   QStringLiteral("Ъгъл"),  QStringLiteral("Юта"),
                                  QStringLiteral("Ябълка"), QStringLiteral("alpha"), QStringLiteral("Beta")};
    EXPECT_EQ(firmNamesOfYear(firmRows(), QStringLiteral("2024")), expected);

    // The dialog lists them so.
    EntryVariables entry;
    MadeApp app;
    Script script;
    QStringList listed;
    // The handler reads the list items 1-based while the dialog is open, then closes it with key
    // 27 (Esc). ChoiceFirm therefore returns false, and only the listed order is checked.
    script.when(QStringLiteral("Избор на фирма за работа"), [&listed](xb::Dialog* d) {
        auto* dialog = static_cast<FirmChoiceDialog*>(d);
        for (int i = 1; i <= dialog->FirmList->numItems(); ++i) listed << dialog->FirmList->getItem(i);
        pressKey(d, 27);
    });
    EXPECT_FALSE(app->ChoiceFirm());
    EXPECT_EQ(listed, expected);
}

// Two 2024 rows share a name. Picking the second list entry must open folder F04, not the first
// matching row.
TEST_F(FirmList, TheChoiceDialogOpensTheSecondFirmOfARepeatedName) {
    const QString first = firmDir(QStringLiteral("2024"), 1);
    const QString second = firmDir(QStringLiteral("2024"), 4);
    addFirms({{QStringLiteral("Алфа"), first, QStringLiteral("2024"), 1},
              {QStringLiteral("Алфа"), second, QStringLiteral("2024"), 4}});
    EntryVariables entry;
    MadeApp app;
    Script script;
    bool ran = false;
    // The trailing &ran lets the test confirm that the handler actually ran, since a dialog that
    // never opened would otherwise pass silently.
    script.when(
        QStringLiteral("Избор на фирма за работа"),
        [](xb::Dialog* d) {
            auto* dialog = static_cast<FirmChoiceDialog*>(d);
            // Two firms: nothing is selected until the user picks one.
            EXPECT_TRUE(dialog->FirmList->getData().isEmpty());
            EXPECT_EQ(xb::focusPart(), dialog->YearList.data());
            // List data holds 1-based item positions, so {2} selects the second "Алфа". Activating
            // ChooseButton confirms in the same way a click would.
            dialog->FirmList->setData({2});
            xb::sendAppEvent(xb::event::Activate, {}, {}, dialog->ChooseButton);
        },
        &ran);
    ASSERT_TRUE(app->ChoiceFirm());
    EXPECT_TRUE(ran);
    // The choice sets the folder, the firm name and the year as application values, and all three
    // are checked.
    EXPECT_EQ(app->GetValue(QStringLiteral("%FIRM_DIR%")).toText(), second);
    EXPECT_EQ(app->GetValue(QStringLiteral("Firm")).toText(), QStringLiteral("Алфа"));
    EXPECT_EQ(app->GetValue(QStringLiteral("Year")).toText(), QStringLiteral("2024"));
}

// The only row has a relative folder, which isValidFirmFolder refuses. Choosing it must fail, show
// one message naming that folder, and leave %FIRM_DIR% unset.
TEST_F(FirmList, AChosenRowWithAnUnusableFolderIsRefused) {
    addFirms({{QStringLiteral("Алфа"), QStringLiteral("../elsewhere/VUDI/"), QStringLiteral("2024"), 1}});
    EntryVariables entry;
    MadeApp app;
    Messages messages;
    Script script;
    script.when(QStringLiteral("Избор на фирма за работа"), [](xb::Dialog* d) {
        auto* dialog = static_cast<FirmChoiceDialog*>(d);
        EXPECT_EQ(xb::focusPart(), dialog->ChooseButton.data());  // one firm: Enter confirms
        // Key 13 is Enter, which confirms because the focus is on ChooseButton.
        pressKey(dialog, 13);
    });
    EXPECT_FALSE(app->ChoiceFirm());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("../elsewhere/VUDI/")));
    EXPECT_TRUE(app->GetValue(QStringLiteral("%FIRM_DIR%")).isNil());
}

// SaveValues being empty shows that Esc changed no application value.
TEST_F(FirmList, EscCancelsTheChoiceAndChangesNoValue) {
    addFirms({{QStringLiteral("Алфа"), firmDir(QStringLiteral("2024"), 1), QStringLiteral("2024"), 1}});
    EntryVariables entry;
    MadeApp app;
    Script script;
    script.when(QStringLiteral("Избор на фирма за работа"), [](xb::Dialog* d) { pressKey(d, 27); });
    EXPECT_FALSE(app->ChoiceFirm());
    EXPECT_TRUE(app->SaveValues().isEmpty());
}

// The firm choice opened from the menu disables the main window and the queued
// windows: a window manager keeps it above the main window, and activating a
// window it disables brings it back to the front. The firm editor opened from
// it is kept above it, and the new-firm dialog above the firm editor.
TEST_F(FirmList, TheFirmWindowsStandAboveTheWindowsTheyDisable) {
    // The main window is shown and an extra window is added to the queue before the choice opens.
    // settle lets both be mapped, so their stacking and enabled state are real when the script
    // checks them.
    addFirms({{QStringLiteral("Алфа"), firmDir(QStringLiteral("2024"), 1), QStringLiteral("2024"), 1}});
    EntryVariables entry;
    MadeApp app;
    app->AppDialog()->show();
    auto* queued = new xb::Dialog(nullptr, nullptr, QPointF(10, 10), QSizeF(200, 100));
    queued->create();
    app->AddWindow(queued);
    settle();
    // For each dialog the test records where it is stacked and where it should be, namely directly
    // above the window it stands over. The comparison is made after ::ChoiceFirm returns.
    struct Seen {
        QString stacking, wanted;
        bool activeAgain = false;
    } choice, editor, newFirm;
    Script script;
    // The dialogs are nested: the choice opens the editor through EditButton, and the editor opens
    // the new-firm dialog through NewFirmButton. Each handler records its data before opening the
    // next one or pressing Esc, while the dialog below is still visible.
    script.when(QStringLiteral("Откриване на нова фирма"), [&newFirm](xb::Dialog* d) {
        newFirm.stacking = guitest::stackingOf(d->widget());
        if (xb::Dialog* firmEditor = visibleDialog(QStringLiteral("Редакция на фирми/отчетни години")))
            newFirm.wanted = guitest::dialogAbove(firmEditor->widget());
        pressKey(d, 27);
    });
    script.when(QStringLiteral("Редакция на фирми/отчетни години"), [&editor](xb::Dialog* d) {
        editor.stacking = guitest::stackingOf(d->widget());
        if (xb::Dialog* choiceDialog = visibleDialog(QStringLiteral("Избор на фирма за работа")))
            editor.wanted = guitest::dialogAbove(choiceDialog->widget());
        xb::sendAppEvent(xb::event::Activate, {}, {}, static_cast<FirmEditor*>(d)->NewFirmButton);
        pressKey(d, 27);
    });
    script.when(QStringLiteral("Избор на фирма за работа"), [&](xb::Dialog* d) {
        choice.stacking = guitest::stackingOf(d->widget());
        choice.wanted = guitest::dialogAbove(app->AppDialog()->widget());
        EXPECT_FALSE(app->AppDialog()->isEnabled());
        EXPECT_FALSE(queued->isEnabled());
        // Each disabled window is activated in turn, and the choice dialog must become active
        // again. The loop stops at the first failure, so activeAgain stays false.
        for (xb::Dialog* disabled : {app->AppDialog(), queued}) {
            guitest::activateWindow(disabled->widget());
            choice.activeAgain = guitest::waitActive(d->widget());
            if (!choice.activeAgain) break;
        }
        xb::sendAppEvent(xb::event::Activate, {}, {}, static_cast<FirmChoiceDialog*>(d)->EditButton);
        pressKey(d, 27);
    });
    ::ChoiceFirm();
    EXPECT_EQ(choice.stacking, choice.wanted);
    EXPECT_TRUE(choice.activeAgain);
    EXPECT_EQ(editor.stacking, editor.wanted);
    // A non-empty wanted value proves that the lower dialog was still visible when the upper one
    // opened, so the stacking comparison is not between two empty strings.
    EXPECT_FALSE(editor.wanted.isEmpty());
    EXPECT_FALSE(newFirm.wanted.isEmpty());
    EXPECT_EQ(newFirm.stacking, newFirm.wanted);
    EXPECT_TRUE(app->AppDialog()->isEnabled());
    EXPECT_TRUE(queued->isEnabled());
    // The queued window was created by this test, so it is destroyed here.
    queued->destroy();
}

// ---- new firm ----------------------------------------------------------------------------

class NewFirm : public Installation {
  protected:
    // Calls MakeNewFirm directly on a dialog without a parent, so the year and name skip the
    // dialog's own checks. The dialog is destroyed whatever the result.
    bool make(const QString& year, const QString& name) {
        auto* dialog = new NewFirmEditor();
        dialog->Create();
        const bool made = dialog->MakeNewFirm(year, name);
        dialog->Destroy();
        return made;
    }
};

// With an empty list the firm gets number 1 and folder 2024/F01/VUDI under the data folder.
TEST_F(NewFirm, TheFirstFirmGetsNumberOneItsFoldersAndItsRow) {
    EntryVariables entry;
    Messages messages;
    ASSERT_TRUE(make(QStringLiteral("2024"), QStringLiteral("Алфа ООД")));
    EXPECT_TRUE(QDir(data + QStringLiteral("/2024/F01/VUDI")).exists());
    const QList<FirmRow> rows = firmRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name.trimmed(), QStringLiteral("Алфа ООД"));
    // The stored folder is joined with backslashes even on this system. The fields are compared
    // trimmed, as the stored values may be padded.
    EXPECT_EQ(rows[0].dir.trimmed(), data + QStringLiteral("\\2024\\F01\\VUDI\\"));
    EXPECT_EQ(rows[0].year, QStringLiteral("2024"));
    EXPECT_EQ(rows[0].number, 1);
    ASSERT_EQ(messages.titles(), QStringList{QStringLiteral("Информация")});
    // The information message shows the folder with forward slashes and without the VUDI segment.
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Новата база данни за фирма: Алфа ООД #беше успешно създадена в: ") + data +
                  QStringLiteral("/2024/F01#За да е достъпна тя, е необходимо "
                                 "рестартиране на програмата."));
}

// The next number is the highest of all years plus one, whichever year it is. Here the highest is
// 9 (in 2020), so the 2024 firm gets 10 and folder F10.
TEST_F(NewFirm, TheNumberFollowsTheHighestOfAllYearsAndPast99IsRefused) {
    EntryVariables entry;
    Messages messages;
    addFirms({{QStringLiteral("А"), QStringLiteral("/x/2020/F09/VUDI/"), QStringLiteral("2020"), 9},
              {QStringLiteral("Б"), QStringLiteral("/x/2021/F03/VUDI/"), QStringLiteral("2021"), 3}});
    ASSERT_TRUE(make(QStringLiteral("2024"), QStringLiteral("В")));
    EXPECT_TRUE(QDir(data + QStringLiteral("/2024/F10/VUDI")).exists());
    EXPECT_EQ(firmRows().last().number, 10);

    // Once 99 is present, the next number would be 100. That is refused: no row is added (the
    // count stays 2 + 1 + 1 = 4), no 2025 folder appears, and the message mentions 99.
    addFirms({{QStringLiteral("Г"), QStringLiteral("/x/2021/F99/VUDI/"), QStringLiteral("2021"), 99}});
    messages.shown.clear();
    EXPECT_FALSE(make(QStringLiteral("2025"), QStringLiteral("Д")));
    EXPECT_EQ(firmRows().size(), 4);
    EXPECT_FALSE(QDir(data + QStringLiteral("/2025")).exists());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("99")));
}

// 9e19 is above the int range and -9e18 below it, so both rows read as number 0. The highest
// counted number is then 5, and the new firm gets 6 (F06).
TEST_F(NewFirm, AFirmNumberNoIntHoldsReadsAsZeroAndDoesNotCount) {
    EntryVariables entry;
    Messages messages;
    makeWideFirmList(program + QStringLiteral("/FIRMS.DBF"));
    appendFirmRow(QStringLiteral("А"), QStringLiteral("2020"), 9e19);
    appendFirmRow(QStringLiteral("Б"), QStringLiteral("2020"), -9e18);
    appendFirmRow(QStringLiteral("В"), QStringLiteral("2020"), 5);
    QList<int> numbers;
    for (const FirmRow& row : firmRows()) numbers.append(row.number);
    EXPECT_EQ(numbers, (QList<int>{0, 0, 5}));
    ASSERT_TRUE(make(QStringLiteral("2024"), QStringLiteral("Г")));
    EXPECT_TRUE(QDir(data + QStringLiteral("/2024/F06/VUDI")).exists());
}

// If the number folder already exists the firm is not made. One error is shown and no row is
// written.
TEST_F(NewFirm, AnExistingNumberFolderGivesTheErrorAndNoRow) {
    EntryVariables entry;
    Messages messages;
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/2024/F01")));
    EXPECT_FALSE(make(QStringLiteral("2024"), QStringLiteral("Алфа")));
    EXPECT_TRUE(firmRows().isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Грешка!"));
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Не може да бъде създадена нова фирма")));
}

// With the registry Data value deleted, dataPrefix gets an empty value, which it refuses, so no
// folder is made from the root and the message mentions the registry.
TEST_F(NewFirm, AnUnreadableDataValueIsRefusedInsteadOfUsingTheDriveRoot) {
    EntryVariables entry;
    Messages messages;
    os::RegistryStore::global().deleteValue(os::kHKeyLocalMachine, installationKey(), QStringLiteral("Data"));
    EXPECT_FALSE(make(QStringLiteral("2024"), QStringLiteral("Алфа")));
    EXPECT_FALSE(QDir(QStringLiteral("/2024/F01")).exists());
    EXPECT_TRUE(firmRows().isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("регистъра")));
}

// A second, separate engine stands for another workstation holding the list with exclusive access.
// The new firm must be refused before any folder is made.
TEST_F(NewFirm, AFirmListHeldByAnotherOpenerIsNotNumbered) {
    EntryVariables entry;
    Messages messages;
    dbf::Engine other;  // another workstation's opening of the list
    dbf::OpenOptions exclusive;
    exclusive.exclusive = true;
    ASSERT_TRUE(other.use(program + QStringLiteral("/FIRMS.DBF"), exclusive));
    EXPECT_FALSE(make(QStringLiteral("2024"), QStringLiteral("Алфа")));
    EXPECT_FALSE(QDir(data + QStringLiteral("/2024")).exists());
    ASSERT_EQ(messages.shown.size(), 1);
    const QString list = QStringLiteral("Таблицата \"") + program + QStringLiteral("/FIRMS.DBF\" ");
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Списъкът на фирмите не може да бъде отворен за запис.#") + list +
                  QStringLiteral("се използва в момента от друг потребител.#Опитайте "
                                 "отново по-късно."));
    // The firm editor cannot even read the names.
    auto* editor = new FirmEditor();
    editor->Create();
    editor->Run();
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("Списъкът на фирмите не може да бъде отворен.#") + list +
                                          QStringLiteral("е заета изцяло от друг потребител (изключителен "
                                                         "достъп)."));
    editor->Destroy();
    // After the other opener closes the list, the same firm can be made, so the failed attempt
    // left nothing behind that blocks it.
    other.closeAll();
    EXPECT_TRUE(make(QStringLiteral("2024"), QStringLiteral("Алфа")));
}

TEST_F(NewFirm, ARowThatCannotBeWrittenTakesAwayTheFoldersItMade) {
    EntryVariables entry;
    Messages messages;
    {
        // While the fault object is in scope, any write to FIRMS.DBF fails. The folders are made
        // but the row cannot be saved, so they must be removed again.
        dbf::ScopedIoFault fault([](dbf::IoOp op, const QString& path) {
            return op == dbf::IoOp::Write && path.endsWith(QStringLiteral("FIRMS.DBF"));
        });
        EXPECT_FALSE(make(QStringLiteral("2024"), QStringLiteral("Алфа")));
    }
    EXPECT_FALSE(QDir(data + QStringLiteral("/2024")).exists());
    EXPECT_TRUE(firmRows().isEmpty());
    ASSERT_EQ(messages.titles(), QStringList{QStringLiteral("Грешка!")});
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Новата фирма не може да бъде записана в списъка на фирмите.#"
                             "Таблицата \"") +
                  program + QStringLiteral("/FIRMS.DBF\" не може да бъде записана."));
    // Once the fault is gone, the retry gets F01 again, which shows that the failed attempt used
    // up no number.
    EXPECT_TRUE(make(QStringLiteral("2024"), QStringLiteral("Алфа")));
    EXPECT_TRUE(QDir(data + QStringLiteral("/2024/F01/VUDI")).exists());
}

// EntryVariables(false) selects hosted mode. Making a firm then returns true but writes no row and
// shows no message.
TEST_F(NewFirm, HostedModeMakesNothing) {
    EntryVariables entry(false);
    Messages messages;
    EXPECT_TRUE(make(QStringLiteral("2024"), QStringLiteral("Алфа")));
    EXPECT_TRUE(firmRows().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The dialog is opened inside an editor. The year starts at the current year within 2000 to 2100.
// A blank name is refused with a message and the dialog stays open.
TEST_F(NewFirm, TheDialogChecksYearAndNameAndStoresTheNameTrimmed) {
    EntryVariables entry;
    Messages messages;
    auto* editor = new FirmEditor();
    editor->Create();
    // A QPointer becomes null when the dialog is deleted, so the test can tell that a confirmed
    // dialog closed itself.
    QPointer<NewFirmEditor> dialog = new NewFirmEditor(editor);
    dialog->Create();
    EXPECT_EQ(dialog->ChoiceYear->value(), QDate::currentDate().year());
    EXPECT_EQ(dialog->ChoiceYear->minimum(), 2000);
    EXPECT_EQ(dialog->ChoiceYear->maximum(), 2100);
    dialog->Confirm();  // the name is blank
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Не сте задали име на фирмата!"));
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isDestroyed());
    // The name has padding on both sides. It is stored trimmed, together with the chosen year
    // 2030.
    dialog->ChoiceName->SetData(vars::Value(QStringLiteral("  Бета  ")));
    dialog->ChoiceYear->setData(2030);
    dialog->Confirm();
    settle();
    // The pending deletes are flushed so that the deleted dialog is reflected in the QPointer
    // before the check.
    guitest::flushDeletes();
    EXPECT_FALSE(dialog);  // closed and deleted
    ASSERT_EQ(firmRows().size(), 1);
    EXPECT_EQ(firmRows()[0].name.trimmed(), QStringLiteral("Бета"));
    EXPECT_EQ(firmRows()[0].year, QStringLiteral("2030"));
    editor->Destroy();
}

// ---- new year ----------------------------------------------------------------------------

class NewYear : public Installation {
  protected:
    // Runs NewYear for the name at that 1-based list position.
    bool newYear(int position = 1) {
        // Run fills the editor's name list. position is a 1-based index into it, and it must be
        // set before NewYear reads the selection.
        auto* editor = new FirmEditor();
        editor->Create();
        editor->Run();
        editor->FirmChoice->setData({position});
        const bool result = editor->NewYear();
        editor->Destroy();
        return result;
    }
};

// Алфа's latest year is 2024, so the new year is 2025, and the firm keeps number 3. The 2025
// folder already exists for firm F04, so only F03 and VUDI are added inside it.
TEST_F(NewYear, TheYearAfterTheLatestKeepsTheFirmNumber) {
    EntryVariables entry;
    Messages messages;
    addFirms({{QStringLiteral("Алфа"), QStringLiteral("/x/2023/F03/VUDI/"), QStringLiteral("2023"), 3},
              {QStringLiteral("Бета"), QStringLiteral("/x/2025/F04/VUDI/"), QStringLiteral("2025"), 4},
              {QStringLiteral("Алфа"), QStringLiteral("/x/2024/F03/VUDI/"), QStringLiteral("2024"), 3}});
    // Another firm has the year 2025 already: only F03 and VUDI are made in it.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/2025/F04/VUDI")));
    EXPECT_TRUE(newYear(1));
    EXPECT_TRUE(QDir(data + QStringLiteral("/2025/F03/VUDI")).exists());
    const FirmRow row = firmRows().last();
    EXPECT_EQ(row.name.trimmed(), QStringLiteral("Алфа"));
    EXPECT_EQ(row.dir.trimmed(), data + QStringLiteral("\\2025\\F03\\VUDI\\"));
    EXPECT_EQ(row.year, QStringLiteral("2025"));
    EXPECT_EQ(row.number, 3);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Желаете ли да създадете нова отчетна година 2025 #за фирма: Алфа #"));
    // The first message is the confirmation, which offers two buttons. The second message is the
    // information that follows success.
    EXPECT_EQ(messages.shown[0].buttons, (QStringList{QStringLiteral("ОК"), QStringLiteral("Отказ")}));
    EXPECT_EQ(messages.shown[1].title, QStringLiteral("Информация"));
}

TEST_F(NewYear, DecliningOrAnExistingNumberFolderWritesNoRow) {
    EntryVariables entry;
    Messages messages;
    addFirms({{QStringLiteral("Алфа"), QStringLiteral("/x/2024/F01/VUDI/"), QStringLiteral("2024"), 1}});
    // Answer 2 picks the second button, Cancel. NewYear then returns true and makes nothing.
    messages.answers = {2};
    EXPECT_TRUE(newYear());
    EXPECT_FALSE(QDir(data + QStringLiteral("/2025")).exists());
    // An existing F01 folder for 2025 makes the year fail after confirmation, with the error as
    // the second message and no new row.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/2025/F01")));
    messages.shown.clear();
    EXPECT_FALSE(newYear());
    EXPECT_EQ(firmRows().size(), 1);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].text.startsWith(
        QStringLiteral("Не може да бъде създадена нова отчетна година за фирмата поради")));
}

TEST_F(NewYear, AListOpenOnAnotherWorkstationLeavesNothingBehindSoALaterTryWorks) {
    EntryVariables entry;
    Messages messages;
    addFirms({{QStringLiteral("Алфа"), QStringLiteral("/x/2024/F01/VUDI/"), QStringLiteral("2024"), 1}});
    {
        // The other engine holds the list only for reading, yet that is enough to stop it being
        // opened for writing. The engine closes at the end of the block.
        dbf::Engine other;  // another workstation only reading the list
        dbf::OpenOptions readOnly;
        readOnly.readOnly = true;
        ASSERT_TRUE(other.use(program + QStringLiteral("/FIRMS.DBF"), readOnly));
        EXPECT_FALSE(newYear());
    }
    EXPECT_FALSE(QDir(data + QStringLiteral("/2025")).exists());
    EXPECT_EQ(firmRows().size(), 1);
    ASSERT_EQ(messages.titles(), (QStringList{QStringLiteral("Потвърждение"), QStringLiteral("Грешка!")}));
    // In the user's words, with the file; not the table engine's own text.
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("Списъкът на фирмите не може да бъде отворен за запис.#"
                                                     "Таблицата \"") +
                                          program +
                                          QStringLiteral("/FIRMS.DBF\" се използва в момента от друг "
                                                         "потребител.#Опитайте отново по-късно."));

    messages.shown.clear();
    // With the other opener gone, the retry makes the folders and the row, so the failed try left
    // no folder that would block it.
    EXPECT_TRUE(newYear());
    EXPECT_TRUE(QDir(data + QStringLiteral("/2025/F01/VUDI")).exists());
    EXPECT_EQ(firmRows().size(), 2);
    EXPECT_EQ(messages.titles(), (QStringList{QStringLiteral("Потвърждение"), QStringLiteral("Информация")}));
}

TEST_F(NewYear, ARowThatCannotBeWrittenTakesAwayTheFoldersItMade) {
    EntryVariables entry;
    Messages messages;
    addFirms({{QStringLiteral("Алфа"), QStringLiteral("/x/2024/F01/VUDI/"), QStringLiteral("2024"), 1}});
    // Without a year folder, and with one that another firm made before.
    for (const bool yearThere : {false, true}) {
        // SCOPED_TRACE labels every failure with the case that produced it.
        SCOPED_TRACE(yearThere);
        if (yearThere) ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/2025/F04/VUDI")));
        {
            dbf::ScopedIoFault fault([](dbf::IoOp op, const QString& path) {
                return op == dbf::IoOp::Write && path.endsWith(QStringLiteral("FIRMS.DBF"));
            });
            EXPECT_FALSE(newYear());
        }
        EXPECT_EQ(QDir(data + QStringLiteral("/2025")).exists(), yearThere);
        EXPECT_FALSE(QDir(data + QStringLiteral("/2025/F01")).exists());
        EXPECT_EQ(QDir(data + QStringLiteral("/2025/F04/VUDI")).exists(), yearThere);
        EXPECT_EQ(firmRows().size(), 1);
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_EQ(messages.shown[1].title, QStringLiteral("Грешка!"));
        messages.shown.clear();
    }
    // After both failed attempts, the same year can still be made.
    EXPECT_TRUE(newYear());
    EXPECT_TRUE(QDir(data + QStringLiteral("/2025/F01/VUDI")).exists());
}

TEST_F(NewYear, TheMessageShowsTheFolderWithTheSystemSeparatorsAndTheListKeepsItsOwn) {
    EntryVariables entry;
    Messages messages;
    // With a data value ending in a backslash, the stored folder has two backslashes before 2025,
    // because dataPrefix always appends one.
    setData(data + u'\\');  // a value ending in "\" doubles it in the stored folder
    addFirms({{QStringLiteral("Алфа"), QStringLiteral("/x/2024/F01/VUDI/"), QStringLiteral("2024"), 1}});
    ASSERT_TRUE(newYear());
    EXPECT_EQ(firmRows().last().dir.trimmed(), data + QStringLiteral("\\\\2025\\F01\\VUDI\\"));
    ASSERT_EQ(messages.shown.size(), 2);
    // The message shows the data folder followed by a single "/", and it contains no backslash.
    EXPECT_TRUE(messages.shown[1].text.contains(QStringLiteral("създадена в: ") + data +
                                                QStringLiteral("/2025/F01#")))
        << messages.shown[1].text;
    EXPECT_FALSE(messages.shown[1].text.contains(u'\\')) << messages.shown[1].text;
}

// The name belongs to both numbers 1 and 2, so the number to keep is unclear. The year is refused
// with a single error and no confirmation.
TEST_F(NewYear, ANameHeldByTwoFirmNumbersIsRefused) {
    EntryVariables entry;
    Messages messages;
    addFirms({{QStringLiteral("Алфа"), QStringLiteral("/x/2024/F01/VUDI/"), QStringLiteral("2024"), 1},
              {QStringLiteral("Алфа"), QStringLiteral("/x/2024/F02/VUDI/"), QStringLiteral("2024"), 2}});
    EXPECT_FALSE(newYear());
    EXPECT_EQ(firmRows().size(), 2);
    EXPECT_FALSE(QDir(data + QStringLiteral("/2025")).exists());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Грешка!"));
}

// In the wide list, Алфа's only year is 9999 and there is none after it. Бета's year is not a
// number. Of Гама's years only 2024 lies in 1 to 9999; 2147483647 and the 20-digit value are
// ignored.
TEST_F(NewYear, OnlyYearsFrom1To9999CountAndNoYearComesAfter9999) {
    EntryVariables entry;
    Messages messages;
    makeWideFirmList(program + QStringLiteral("/FIRMS.DBF"));
    appendFirmRow(QStringLiteral("Алфа"), QStringLiteral("9999"), 1);
    appendFirmRow(QStringLiteral("Бета"), QStringLiteral("абв"), 2);
    appendFirmRow(QStringLiteral("Гама"), QStringLiteral("2024"), 3);
    appendFirmRow(QStringLiteral("Гама"), QStringLiteral("2147483647"), 3);
    appendFirmRow(QStringLiteral("Гама"), QStringLiteral("99999999999999999999"), 3);

    // The editor lists each name once, in record order, so positions 1, 2 and 3 are Алфа, Бета and
    // Гама.
    EXPECT_FALSE(newYear(1));
    EXPECT_FALSE(newYear(2));
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Грешка!"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Нова отчетна година за фирма: Алфа не може да бъде "
                                                     "създадена.#Последната ѝ отчетна година е 9999."));
    EXPECT_EQ(messages.shown[1].text,
              QStringLiteral("Нова отчетна година за фирма: Бета не може да бъде създадена.#"
                             "В списъка на фирмите тя няма отчетна година от 1 до 9999."));
    EXPECT_EQ(firmRows().size(), 5);
    // Both refusals leave the data folder without any subfolder.
    EXPECT_EQ(QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

    messages.shown.clear();
    // Гама's next year is 2025, taken from 2024 alone, and it keeps number 3.
    EXPECT_TRUE(newYear(3));
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Желаете ли да създадете нова отчетна година 2025 #за фирма: Гама #"));
    EXPECT_TRUE(QDir(data + QStringLiteral("/2025/F03/VUDI")).exists());
}

// Бета appears in two rows but is listed once, at the place of its first row. The first item is
// selected after Run.
TEST_F(NewYear, TheEditorListsEveryNameOnceInRecordOrder) {
    EntryVariables entry;
    addFirms({{QStringLiteral("Бета"), QStringLiteral("/x/2024/F02/VUDI/"), QStringLiteral("2024"), 2},
              {QStringLiteral("Алфа"), QStringLiteral("/x/2024/F01/VUDI/"), QStringLiteral("2024"), 1},
              {QStringLiteral("Бета"), QStringLiteral("/x/2025/F02/VUDI/"), QStringLiteral("2025"), 2}});
    auto* editor = new FirmEditor();
    editor->Create();
    editor->Run();
    EXPECT_EQ(editor->firms(), (QStringList{QStringLiteral("Бета"), QStringLiteral("Алфа")}));
    EXPECT_EQ(editor->FirmChoice->numItems(), 2);
    EXPECT_EQ(editor->FirmChoice->getData(), QList<int>{1});
    editor->Destroy();
}
