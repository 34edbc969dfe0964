// Scripted starts of the entry: the firm choice confirmed or cancelled, the
// hosted start with the host import and the settings files, and the firm
// change from the menu.

#include <QPointer>

#include "AppTestSupport.h"
#include "app/AboutBox.h"
#include "app/FirmChoiceDialog.h"
#include "app/FirmEditor.h"
#include "app/NewFirmEditor.h"
#include "app/Rodiviz.h"
#include "data/DatabaseEngine.h"
#include "data/FirmTables.h"
#include "data/TableFailure.h"
#include "platform/fs/Path.h"
#include "platform/table/RawFile.h"
#include "templates/GenerateRed.h"
#include "ui/SharedColors.h"
#include "ui/XMenu.h"
#include "ui/XMenuBar.h"

using namespace apptest;
using vars::Value;

namespace {

// Window titles that Script::when and ShowWatch match on: the firm choice dialog and the main
// window.
const QString kChoice = QStringLiteral("Избор на фирма за работа");
const QString kMain = QStringLiteral("НУВ Документи");

// Counts destructions of the database engine through the engine hook for as long as the object
// lives; the destructor clears the hook so the lambda's captured this never outlives the counter.
struct EngineCount {
    int destroyed = 0;
    EngineCount() {
        setEngineDestroyedHook([this] { ++destroyed; });
    }
    ~EngineCount() { setEngineDestroyedHook({}); }
};

// The records of a firm table: its fields' trimmed texts joined by "|".
QStringList rowsOf(const QString& file, const QStringList& fields) {
    // Reads read-only in a fresh work area and restores the previously selected area afterwards,
    // so the caller's current area is the same before and after.
    QStringList rows;
    dbf::Engine& e = dbf::Engine::global();
    const int selected = e.selected();
    dbf::OpenOptions o;
    o.readOnly = true;
    dbf::WorkArea* a = e.use(file, o);
    // A table that will not open yields one row naming the file, which no expected list holds, so
    // the comparison fails and shows the path.
    if (!a) return {QStringLiteral("cannot open ") + file};
    for (a->goTop(); !a->eof(); a->skip()) {
        QStringList values;
        // Character fields come back padded to their width, so "Алфа ООД   " is compared as "Алфа
        // ООД".
        for (const QString& f : fields) values << a->value(f).toText().trimmed();
        // An empty field still leaves its separator: the currency without a code reads "Без код|".
        rows << values.join(u'|');
    }
    e.closeArea(a->number());
    e.select(selected);
    return rows;
}

// Creates the table, opens it exclusively and appends one record per row, filling fields by
// position. It returns false if creation, opening or the final commit fails.
bool makeTable(const QString& path, const QList<dbf::FieldDef>& fields, const QList<QStringList>& rows) {
    dbf::Engine& e = dbf::Engine::global();
    if (!e.createTable(path, fields)) return false;
    dbf::OpenOptions o;
    o.exclusive = true;
    dbf::WorkArea* a = e.use(path, o);
    if (!a) return false;
    for (const QStringList& row : rows) {
        a->appendBlank();
        // Field numbers are 1-based, so row[0] goes to field 1; fields past the row's length stay
        // blank.
        for (qsizetype i = 0; i < row.size(); ++i) a->putValue(int(i) + 1, Value(row[i]));
    }
    const bool ok = a->commit();
    e.closeArea(a->number());
    return ok;
}

// Lists the tables of a folder by name in either case of extension; a folder that does not exist
// gives an empty list, which the tests use to show no tables were made.
QStringList tableFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files, QDir::Name);
}

}  // namespace

// Firm choice tests with the standalone installation set up by Installation.
class Start : public Installation {};

TEST_F(Start, OneFirmIsConfirmedWithEnterAndEscEndsTheEntry) {
    // One firm in year 2024 with number 1.
    const QString dir = firmDir(QStringLiteral("2024"), 1);
    addFirms({{QStringLiteral("Алфа ООД"), dir, QStringLiteral("2024"), 1}});
    // Made before RODIVIZ so the engine's destruction at the end of the entry is counted.
    EngineCount engines;
    Script script;
    // Handed to Script::when and checked after RODIVIZ returns, so a window that never appeared
    // fails the test.
    bool chose = false;
    bool ran = false;
    QString status;
    QStringList titles;
    script.when(
        kChoice,
        [](xb::Dialog* d) {
            // With one year and one firm both lists start on item 1, and the focus is already on
            // the Choose button, so Enter (13) confirms at once.
            auto* dialog = static_cast<FirmChoiceDialog*>(d);
            EXPECT_EQ(dialog->YearList->getData(), QList<int>{1});
            EXPECT_EQ(dialog->FirmList->getData(), QList<int>{1});
            EXPECT_EQ(xb::focusPart(), dialog->ChooseButton.data());
            pressKey(d, 13);
        },
        &chose);
    script.when(
        kMain,
        [&](xb::Dialog* d) {
            // The status text and menu titles are read while the main window is up; after RODIVIZ
            // the entry's variables are released.
            RodIvizApplication* app = RodIvizApplication::current();
            status = app->statusPane(1)->caption();
            for (int i = 1; i <= app->menuBar()->numItems(); ++i) titles << app->menuBar()->getItem(i)->Title;
            EXPECT_TRUE(vars::Store::global().get(QStringLiteral("D_StandAlone")).toLogical());
            EXPECT_EQ(app->GetValue(QStringLiteral("InternalChoice")), Value(false));
            // Esc (27) in the main window ends the entry.
            pressKey(d, 27);
        },
        &ran);
    RODIVIZ();
    EXPECT_TRUE(chose);
    EXPECT_TRUE(ran);
    EXPECT_EQ(status, QStringLiteral("Фирма: Алфа ООД, година: 2024"));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Системни"), QStringLiteral("Документи"),
                                   QStringLiteral("Номенклатури"), QStringLiteral("Помощ")}));
    // The entry ends with its engine destroyed once, every variable it declared released, no work
    // area left open, and the firm's nine tables and seven templates in place.
    EXPECT_EQ(engines.destroyed, 1);
    EXPECT_EQ(vars::Store::global().names(), QStringList());
    EXPECT_EQ(tableFiles(dir).size(), 9);
    EXPECT_EQ(QDir(program + QStringLiteral("/red")).entryList({QStringLiteral("*.red")}, QDir::Files).size(),
              7);
    EXPECT_EQ(dbf::Engine::global().usedAreas(), QList<int>());
}

// Esc in the firm choice must end the entry before any template is generated, any table made or
// the main window shown.
TEST_F(Start, CancellingTheChoiceEndsAtOnceWithoutTheMainWindow) {
    addFirms({{QStringLiteral("Алфа"), firmDir(QStringLiteral("2024"), 1), QStringLiteral("2024"), 1}});
    int generated = 0;
    // GENERATERED is replaced by a counter to see whether the entry generates templates.
    expr::Registry::global().add(QStringLiteral("GENERATERED"), [&generated](QList<Value>&) {
        ++generated;
        return expr::Result::success();
    });
    // A preview backup file left over from an earlier run goes at the start.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/red")));
    // The leftover file must be gone even though the choice is cancelled, so the clean-up runs
    // before the choice dialog.
    QFile leftover(program + QStringLiteral("/red/TEMP0123456789.red"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    EngineCount engines;
    ShowWatch watch(kMain);
    Script script;
    script.when(kChoice, [](xb::Dialog* d) { pressKey(d, 27); });
    RODIVIZ();
    // Puts the template functions back in the global registry so the counter does not reach later
    // tests.
    registerTemplateFunctions(expr::Registry::global());
    EXPECT_FALSE(watch.shown);
    EXPECT_EQ(generated, 0);
    EXPECT_EQ(engines.destroyed, 1);
    EXPECT_EQ(vars::Store::global().names(), QStringList());
    EXPECT_TRUE(tableFiles(data + QStringLiteral("/2024/F01/VUDI")).isEmpty());
    EXPECT_FALSE(leftover.exists());
}

// Writes of VB.red and NR.red are made to fail; the entry gathers both paths into one "Грешка!"
// message with its lines split by '#', leaves the other templates out of it, and still opens the
// main window and makes the tables.
TEST_F(Start, TemplatesThatCannotBeWrittenAreNamedInOneMessageAndTheStartGoesOn) {
    addFirms({{QStringLiteral("Алфа"), firmDir(QStringLiteral("2024"), 1), QStringLiteral("2024"), 1}});
    Messages messages;
    fs::ScopedFault fault([](fs::Op op, const QString& path) {
        return op == fs::Op::Write &&
               (path.endsWith(QStringLiteral("/VB.red")) || path.endsWith(QStringLiteral("/NR.red")));
    });
    Script script;
    script.when(kChoice, [](xb::Dialog* d) { pressKey(d, 13); });
    bool shown = false;
    script.when(
        kMain, [](xb::Dialog* d) { pressKey(d, 27); }, &shown);
    RODIVIZ();
    EXPECT_TRUE(shown);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Грешка!"));
    const QStringList lines = messages.shown[0].text.split(u'#');
    EXPECT_TRUE(lines.contains(program + QStringLiteral("/red/VB.red"))) << messages.shown[0].text;
    EXPECT_TRUE(lines.contains(program + QStringLiteral("/red/NR.red"))) << messages.shown[0].text;
    EXPECT_FALSE(messages.shown[0].text.contains(QStringLiteral("SDD")));
    EXPECT_EQ(tableFiles(data + QStringLiteral("/2024/F01/VUDI")).size(), 9);
}

// Each later step is added from inside the step before it, so the sequence choice, main, choice,
// main is built as the windows appear: Бета first, then Алфа chosen again from the menu.
TEST_F(Start, AFirmChangeFromTheMenuRunsANewApplicationInsideTheOld) {
    addFirms({{QStringLiteral("Алфа"), firmDir(QStringLiteral("2024"), 1), QStringLiteral("2024"), 1},
              {QStringLiteral("Бета"), firmDir(QStringLiteral("2025"), 2), QStringLiteral("2025"), 2}});
    EngineCount engines;
    Script script;
    QStringList statuses;
    QStringList firmDirs;
    QPointer<xb::Part> aboutBox;
    RodIvizApplication* first = nullptr;
    int engineDuringChange = 0;
    script.when(kChoice, [&](xb::Dialog* d) {
        auto* dialog = static_cast<FirmChoiceDialog*>(d);
        // Years are listed latest first, so item 1 is 2025 and item 2 is 2024.
        EXPECT_EQ(dialog->YearList->getItem(1), QStringLiteral("2025"));  // latest first
        dialog->FirmList->setData({1});
        // The Choose button is pressed by an Activate event rather than a key.
        xb::sendAppEvent(xb::event::Activate, {}, {}, dialog->ChooseButton);
        script.when(kMain, [&](xb::Dialog*) {
            first = RodIvizApplication::current();
            statuses << first->statusPane(1)->caption();
            // The data store works in the firm of the application object and
            // shows its messages in windows.
            firmDirs << DbEngine()->FirmDir();
            EXPECT_EQ(DbEngine()->appContext(), static_cast<AppContext*>(first));
            EXPECT_EQ(&DbEngine()->ui(), &windowedDataStoreUi());
            About();
            // Kept in a QPointer so its deletion along with the first application can be checked
            // later.
            aboutBox = first->windowQueue().last();
            script.when(kChoice, [&](xb::Dialog* d2) {
                auto* again = static_cast<FirmChoiceDialog*>(d2);
                // While the new choice is open the first application's window is disabled.
                EXPECT_FALSE(first->AppDialog()->isEnabled());
                again->YearList->setData({2});
                // Setting the year's item does not refill the firm list here, so fillFirms is
                // called with the year's text before firm 1 is picked.
                again->fillFirms(again->YearList->getItem(2));
                again->FirmList->setData({1});
                xb::sendAppEvent(xb::event::Activate, {}, {}, again->ChooseButton);
                script.when(kMain, [&](xb::Dialog* d3) {
                    RodIvizApplication* second = RodIvizApplication::current();
                    EXPECT_NE(second, first);
                    EXPECT_TRUE(first->isDestroyed());
                    EXPECT_TRUE(!aboutBox || aboutBox->isDestroyed());
                    EXPECT_EQ(second->GetValue(QStringLiteral("InternalChoice")), Value(false));
                    // Read here, inside the second application; a zero shows that the firm change
                    // did not destroy the engine.
                    engineDuringChange = engines.destroyed;
                    statuses << second->statusPane(1)->caption();
                    firmDirs << DbEngine()->FirmDir();
                    EXPECT_EQ(DbEngine()->appContext(), static_cast<AppContext*>(second));
                    pressKey(d3, 27);
                });
            });
            // The firm change is queued with a zero timer so it runs from the event loop after
            // this step returns, not from inside the step.
            QTimer::singleShot(0, [] { expr::Registry::global().call(QStringLiteral("ChoiceFirm")); });
        });
    });
    RODIVIZ();
    // Statuses in order of opening: Бета 2025 first, then Алфа 2024 after the change.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("Фирма: Бета, година: 2025"),
                                     QStringLiteral("Фирма: Алфа, година: 2024")}));
    EXPECT_EQ(firmDirs, (QStringList{firmDir(QStringLiteral("2025"), 2, false),
                                     firmDir(QStringLiteral("2024"), 1, false)}));
    EXPECT_EQ(engineDuringChange, 0);
    // Over the whole run, old and new application together, the engine is destroyed once.
    EXPECT_EQ(engines.destroyed, 1);
    EXPECT_EQ(vars::Store::global().names(), QStringList());
}

// A firm made by the editor for 2024 and given a next year gets its tables only in the year that
// is chosen at start.
TEST_F(Start, ANewFirmAndItsNextYearGetTheirNineTablesWhenChosen) {
    {
        EntryVariables entry;
        Messages messages;
        auto* editor = new FirmEditor();
        editor->Create();
        auto* dialog = new NewFirmEditor(editor);
        dialog->Create();
        ASSERT_TRUE(dialog->MakeNewFirm(QStringLiteral("2024"), QStringLiteral("Алфа")));
        dialog->Destroy();
        editor->Run();
        ASSERT_TRUE(editor->NewYear());
        editor->Destroy();
        // Information after the new firm, a confirmation for the new year, then information.
        EXPECT_EQ(messages.titles(),
                  (QStringList{QStringLiteral("Информация"), QStringLiteral("Потвърждение"),
                               QStringLiteral("Информация")}));
    }
    const QList<FirmRow> rows = firmRows();
    ASSERT_EQ(rows.size(), 2);
    // The new year's row stores its folder with backslashes and a trailing one, and keeps firm
    // number 1.
    EXPECT_EQ(rows[1].dir.trimmed(), data + QStringLiteral("\\2025\\F01\\VUDI\\"));
    EXPECT_EQ(rows[1].number, 1);

    Script script;
    script.when(kChoice, [](xb::Dialog* d) {
        auto* dialog = static_cast<FirmChoiceDialog*>(d);
        dialog->FirmList->setData({1});  // 2025, the latest year, is selected
        // The focus starts on the year list, so Enter only moves the focus on; the Activate event
        // then confirms the choice.
        pressKey(dialog, 13);            // the focus is on the year list: Enter moves on
        xb::sendAppEvent(xb::event::Activate, {}, {}, dialog->ChooseButton);
    });
    QString status;
    script.when(kMain, [&status](xb::Dialog* d) {
        status = RodIvizApplication::current()->statusPane(1)->caption();
        pressKey(d, 27);
    });
    RODIVIZ();
    EXPECT_EQ(status, QStringLiteral("Фирма: Алфа, година: 2025"));
    EXPECT_EQ(tableFiles(data + QStringLiteral("/2025/F01/VUDI")).size(), 9);
    // The 2024 folder stays without tables because that year was never chosen.
    EXPECT_TRUE(tableFiles(data + QStringLiteral("/2024/F01/VUDI")).isEmpty());
}

// ---- hosted mode -----------------------------------------------------------------------------

class Hosted : public Installation {
  protected:
    // Builds a host around the entry: a firm root with SYSTEM and Dbf folders, host nomenclature
    // tables, a firm list beside the program folder and a host window, with the host's variables
    // declared.
    void SetUp() override {
        Installation::SetUp();
        // The firm folder is derived from S_DIR: ".../acc/F01/SYSTEM/" gives ".../acc/F01/VUDI/".
        firmRoot = root + QStringLiteral("/acc/F01");
        ASSERT_TRUE(QDir().mkpath(firmRoot + QStringLiteral("/SYSTEM")));
        ASSERT_TRUE(QDir().mkpath(firmRoot + QStringLiteral("/Dbf")));
        firm = firmRoot + QStringLiteral("/VUDI/");
        // Host contractors include a padded name, a row with no number, a number with a leading
        // space and a 13-digit number, to test trimming and which rows are imported.
        ASSERT_TRUE(makeTable(
            firmRoot + QStringLiteral("/Dbf/P_KONTR.DBF"),
            {{QStringLiteral("N_TEXT"), 'C', 40, 0, 0}, {QStringLiteral("N_BULSTAT"), 'C', 13, 0, 0}},
            {{QStringLiteral("Алфа ООД   "), QStringLiteral("123456789")},
             {QStringLiteral("Без номер"), QString()},
             {QStringLiteral("Алфа ООД"), QStringLiteral(" 987654321")},
             {QStringLiteral("Гама ЕООД"), QStringLiteral("1234567890123")}}));
        ASSERT_TRUE(makeTable(
            firmRoot + QStringLiteral("/Dbf/P_NVAL.DBF"),
            {{QStringLiteral("NV_TEXT"), 'C', 30, 0, 0}, {QStringLiteral("NV_KOD"), 'C', 3, 0, 0}},
            {{QStringLiteral("Паунд"), QStringLiteral("GBP")}, {QStringLiteral("Без код"), QString()}}));
        // The host's firm list beside the program folder, with a row of its own.
        ASSERT_TRUE(createFirmList(root + QStringLiteral("/FIRMS.DBF")));
        ASSERT_TRUE(
            makeTable(root + QStringLiteral("/hostmark.dbf"), {{QStringLiteral("X"), 'C', 1, 0, 0}}, {}));

        host = new xb::Dialog(nullptr, nullptr, QPointF(20, 20), QSizeF(300, 200));
        host->setTitle(QStringLiteral("Хост"));
        host->create();
        vars::Store& s = vars::Store::global();
        s.declare(QStringLiteral("D_StandAlone"), Value(true));
        // D_StandAlone is declared only for LOADCOLORS and released at once, so the entry does not
        // start with it.
        LOADCOLORS();  // the host's own colours and font, made the same way
        s.release(QStringLiteral("D_StandAlone"));
        s.declare(QStringLiteral("oMain"), Value::object<xb::Dialog>(host, QStringLiteral("Dialog")));
        s.declare(QStringLiteral("S_DIR"), Value(firmRoot + QStringLiteral("/SYSTEM/")));
        // The host's firm name is padded to 50 characters; the status shows it trimmed.
        s.declare(QStringLiteral("S_FNAME_50"), Value(QStringLiteral("Хост фирма").leftJustified(50)));
        s.declare(QStringLiteral("S_YEAR"), Value(2024));
    }
    void TearDown() override {
        // Destroys the host window before the installation is torn down.
        host->destroy();
        Installation::TearDown();
    }

    // One hosted start that ends with Esc in the main window.
    QString start() {
        Script script;
        QString status;
        bool ran = false;
        script.when(
            kMain,
            [&](xb::Dialog* d) {
                RodIvizApplication* app = RodIvizApplication::current();
                status = app->statusPane(1)->caption();
                EXPECT_FALSE(host->isEnabled());
                EXPECT_EQ(app->menuBar()->getItem(1)->Elements.first().text(), QStringLiteral("Индексиране"));
                pressKey(d, 27);
            },
            &ran);
        RODIVIZ();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(host->isEnabled());
        return status;
    }

    // Saves the given variables to a settings file through a private store, so the global store is
    // not touched.
    void writeConfig(const QString& file, const QList<QPair<QString, Value>>& values) {
        vars::Store temp;
        for (const auto& [name, value] : values) temp.declare(name, value);
        QString error;
        ASSERT_TRUE(temp.save(file, QStringLiteral("*"), &error)) << error;
    }

    // The firm's table names come from firmTable, so these read whatever file the entry made for
    // contractors and currencies.
    QStringList contractors() {
        return rowsOf(firm + firmTable(QStringLiteral("CONTRACTOR"))->name + QStringLiteral(".dbf"),
                      {QStringLiteral("CONTR_NAME"), QStringLiteral("CONTR_ID")});
    }
    QStringList currencies() {
        return rowsOf(firm + firmTable(QStringLiteral("CURRENCY"))->name + QStringLiteral(".dbf"),
                      {QStringLiteral("CURR_NAME"), QStringLiteral("CURR_CODE")});
    }

    QString firmRoot;
    QString firm;
    xb::Dialog* host = nullptr;
};

// The import of host nomenclatures needs the firm's tables, so it can only run from the second
// hosted start onward.
TEST_F(Hosted, TheFirmComesFromTheHostAndTheImportRunsFromTheSecondStartOn) {
    writeConfig(program + QStringLiteral("/config.xpf"),
                {{QStringLiteral("N_ImportNom"), Value(true)}, {QStringLiteral("N_FastWork"), Value(true)}});
    EngineCount engines;

    // First start: the firm folder has no tables yet, so nothing is imported;
    // the tables are made later in the same start.
    EXPECT_EQ(start(), QStringLiteral("Фирма: Хост фирма, година: 2024"));
    // Each start destroys its own engine; three starts give three.
    EXPECT_EQ(engines.destroyed, 1);
    EXPECT_EQ(tableFiles(firm).size(), 9);
    // The defaults written when the tables are made; the import's rows are counted on top of them.
    const QStringList defaultContractors = contractors();
    const QStringList defaultCurrencies = currencies();
    EXPECT_FALSE(defaultContractors.join(u'\n').contains(QStringLiteral("Алфа")));
    // The host's variables stay; the entry's are gone.
    const vars::Store& s = vars::Store::global();
    // The host's variables survive the entry; none of the entry's N_ or D_ variables remain.
    EXPECT_TRUE(s.exists(QStringLiteral("oMain")) && s.exists(QStringLiteral("aStaticPP")));
    EXPECT_TRUE(s.names(QStringLiteral("N_*")).isEmpty() && s.names(QStringLiteral("D_*")).isEmpty());
    // "..\FIRMS.DBF" was copied over the program folder's list.
    EXPECT_EQ(QFileInfo(program + QStringLiteral("/FIRMS.DBF")).size(),
              QFileInfo(root + QStringLiteral("/FIRMS.DBF")).size());

    // Second start: the firm settings file names the firm; the import appends.
    // What else the firm's file holds sets nothing: neither the data store's
    // object nor a program setting (the import stays on, as config.xpf says).
    writeConfig(firm + QStringLiteral("firm.xpf"),
                {{QStringLiteral("F_FirmName"), Value(QStringLiteral("Фирма от файла"))},
                 {QStringLiteral("D_DbEngine"), Value(1)},
                 {QStringLiteral("N_ImportNom"), Value(false)}});
    EXPECT_EQ(start(), QStringLiteral("Фирма: Фирма от файла, година: 2024"));
    // The import adds three contractors: both "Алфа ООД" rows, which differ in number, with
    // padding and the leading space trimmed, and "Гама ЕООД". "Без номер" has no number and is not
    // added.
    QStringList expected = defaultContractors;
    expected << QStringLiteral("Алфа ООД|123456789") << QStringLiteral("Алфа ООД|987654321")
             << QStringLiteral("Гама ЕООД|1234567890123");
    QStringList got = contractors();
    // Sorted because the order of appended rows is not part of what is tested.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    QStringList expectedCurrencies = defaultCurrencies;
    // Unlike contractors, a currency with an empty code is imported.
    expectedCurrencies << QStringLiteral("Паунд|GBP") << QStringLiteral("Без код|");
    QStringList gotCurrencies = currencies();
    std::sort(expectedCurrencies.begin(), expectedCurrencies.end());
    std::sort(gotCurrencies.begin(), gotCurrencies.end());
    EXPECT_EQ(gotCurrencies, expectedCurrencies);

    // Third start: everything is there already.
    start();
    // A third start finds every host row already there and adds none.
    EXPECT_EQ(contractors().size(), expected.size());
    EXPECT_EQ(currencies().size(), expectedCurrencies.size());
    EXPECT_EQ(engines.destroyed, 3);
}

TEST_F(Hosted, HostValuesTooLongForTheirColumnsAreAppendedOnce) {
    writeConfig(program + QStringLiteral("/config.xpf"), {{QStringLiteral("N_ImportNom"), Value(true)}});
    // Host columns wider than the firm's: a 50-character name (CONTR_NAME has
    // 35), a 36-character currency name (CURR_NAME 30), a 4-letter code
    // (CURR_CODE 3), and a letter that code page 1251 lacks.
    const QString longName = QStringLiteral("Търговско дружество за внос и износ Алфа-Бета ЕООД");
    const QString longCurrency = QStringLiteral("Специални права на тираж на фонда ИО");
    for (const char* file : {"P_KONTR.DBF", "P_NVAL.DBF"})
        QFile::remove(firmRoot + QStringLiteral("/Dbf/") + QLatin1String(file));
    ASSERT_TRUE(
        makeTable(firmRoot + QStringLiteral("/Dbf/P_KONTR.DBF"),
                  {{QStringLiteral("N_TEXT"), 'C', 60, 0, 0}, {QStringLiteral("N_BULSTAT"), 'C', 13, 0, 0}},
                  {{longName, QStringLiteral("123456789")},
                   {QStringLiteral("Омега Ω ООД"), QStringLiteral("987654321")}}));
    ASSERT_TRUE(
        makeTable(firmRoot + QStringLiteral("/Dbf/P_NVAL.DBF"),
                  {{QStringLiteral("NV_TEXT"), 'C', 40, 0, 0}, {QStringLiteral("NV_KOD"), 'C', 5, 0, 0}},
                  {{longCurrency, QStringLiteral("XDR")}, {QStringLiteral("Евро"), QStringLiteral("EURO")}}));
    start();  // makes the firm's tables
    start();  // imports
    const QStringList contractorsOnce = contractors();
    const QStringList currenciesOnce = currencies();
    // Values are cut to the firm's widths: 35 characters of the name, trimmed.
    EXPECT_TRUE(contractorsOnce.contains(longName.left(35).trimmed() + QStringLiteral("|123456789")))
        << contractorsOnce.join(u'\n');
    // Ω cannot be written in the firm's code page and is stored as "?".
    EXPECT_TRUE(contractorsOnce.contains(QStringLiteral("Омега ? ООД|987654321")))
        << contractorsOnce.join(u'\n');
    EXPECT_TRUE(currenciesOnce.contains(longCurrency.left(30).trimmed() + QStringLiteral("|XDR")));
    // The 4-letter code is cut to the column's 3 letters: EURO becomes EUR.
    EXPECT_TRUE(currenciesOnce.contains(QStringLiteral("Евро|EUR")));
    // The cut and converted rows are recognised on the next start, so nothing is appended twice.
    start();  // the same host tables again: nothing new
    EXPECT_EQ(contractors(), contractorsOnce);
    EXPECT_EQ(currencies(), currenciesOnce);
}

TEST_F(Hosted, ATableTheImportCannotOpenIsNamedOnceAndTheStartGoesOn) {
    writeConfig(program + QStringLiteral("/config.xpf"), {{QStringLiteral("N_ImportNom"), Value(true)}});
    // Only a start that finds the tables already made runs the import.
    start();  // makes the firm's tables
    const QStringList currenciesBefore = currencies();
    // The host's contractors are gone, and another workstation has the firm's
    // currencies for exclusive use: neither can be imported.
    ASSERT_TRUE(QFile::remove(firmRoot + QStringLiteral("/Dbf/P_KONTR.DBF")));
    const QString currencyTable = firm + firmTable(QStringLiteral("CURRENCY"))->name + QStringLiteral(".dbf");
    {
        // A second engine stands for another workstation holding the currency table exclusively.
        dbf::Engine other;
        dbf::OpenOptions exclusive;
        exclusive.exclusive = true;
        ASSERT_TRUE(other.use(currencyTable, exclusive));
        Messages messages;
        EXPECT_EQ(start(), QStringLiteral("Фирма: Хост фирма, година: 2024"));  // the start went on
        // The import's one message (the upgrade of the held table has its own).
        ASSERT_EQ(messages.shown.size(), 2);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Внимание!"));
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("Номенклатурите на основната програма не бяха внесени изцяло:#"
                                 "Контрагенти: Таблицата \"") +
                      firmRoot + QStringLiteral("/Dbf/P_KONTR.DBF\" не съществува.#Валути: Таблицата \"") +
                      QFileInfo(currencyTable).canonicalFilePath() +
                      QStringLiteral("\" е заета изцяло от друг потребител (изключителен достъп)."));
    }
    // Without the other workstation only the missing host table is named, and
    // the currencies come in.
    Messages messages;
    start();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_FALSE(messages.shown[0].text.contains(QStringLiteral("Валути")));
    // Once the currency table is free its rows come in, while the missing contractors are named
    // again.
    EXPECT_GT(currencies().size(), currenciesBefore.size());
}

// A search of the firm's contractors that stops short (here another
// workstation holds the table, appending or rebuilding an index, longer than
// a reader waits) ends the import of the contractors with a message naming
// the table and why: the row it did not find may be there, and appending it
// would make a second one. The currencies go on.
TEST_F(Hosted, AnImportWhoseSearchStopsShortSaysWhyAndAppendsNothing) {
    writeConfig(program + QStringLiteral("/config.xpf"), {{QStringLiteral("N_ImportNom"), Value(true)}});
    start();  // makes the firm's tables
    start();  // imports
    const QStringList before = contractors();
    // Three contractors after the fixture's import.
    ASSERT_EQ(before.size(), 3);
    const QString table =
        fs::resolve(firm + firmTable(QStringLiteral("CONTRACTOR"))->name + QStringLiteral(".dbf"));
    // The first index read of the table once the import has it open is
    // refused (one attempt asks twice); the append after it would not be.
    int asked = 0;
    // Refuses lock requests on the contractor table only once the engine has registered
    // CONTRACTOR.dbf, that is while the import has it open, and only the first two, which make up
    // one attempt; later locks such as the append's pass.
    dbf::ScopedIoFault held([&](dbf::IoOp op, const QString& path) {
        if (op != dbf::IoOp::Lock || fs::resolve(path) != table || !DbEngine()) return false;
        for (const DatabaseEngine::Registration& r : DbEngine()->registrations())
            if (r.key == u"CONTRACTOR.dbf") return ++asked <= 2;
        return false;
    });
    Messages messages;
    start();
    EXPECT_GE(asked, 2);
    // A search that could not finish appends nothing, so the contractors are as before.
    EXPECT_EQ(contractors(), before);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("Номенклатурите на основната програма не бяха внесени изцяло:#Контрагенти: ") +
                  tableFailureText(TableFailure::InUse, table));
}

// Settings files set only the variables they name and the program knows: N_FastWork is read,
// defaults such as N_Validation and N_FontName stay, and the unknown N_Unknown is not declared.
TEST_F(Hosted, SettingsFilesChangeOnlyWhatTheyHold) {
    writeConfig(program + QStringLiteral("/config.xpf"),
                {{QStringLiteral("N_FastWork"), Value(true)}, {QStringLiteral("N_Unknown"), Value(5)}});
    Script script;
    Value fastWork;
    Value validation;
    Value fontName;
    bool unknownThere = true;
    script.when(kMain, [&](xb::Dialog* d) {
        const vars::Store& s = vars::Store::global();
        fastWork = s.get(QStringLiteral("N_FastWork"));
        validation = s.get(QStringLiteral("N_Validation"));
        fontName = s.get(QStringLiteral("N_FontName"));
        unknownThere = s.exists(QStringLiteral("N_Unknown"));
        pressKey(d, 27);
    });
    RODIVIZ();
    EXPECT_EQ(fastWork, Value(true));
    EXPECT_EQ(validation, Value(true));
    EXPECT_EQ(fontName, Value("Arial"));
    EXPECT_FALSE(unknownThere);
}

TEST_F(Hosted, AFolderWithUpperCaseTablesIsUpgradedNeverReplaced) {
    // Before the first start the firm folder holds no tables.
    EXPECT_FALSE(firmFolderHoldsTables(firm));
    start();
    // The tables as another program may have written them: upper-case names,
    // and a row of the user's.
    const QString bank = firmTable(QStringLiteral("BANK"))->name;
    // Every file is renamed to upper case, extensions included.
    for (const QString& f : QDir(firm).entryList(QDir::Files))
        ASSERT_TRUE(QFile::rename(firm + f, firm + f.toUpper()));
    {
        dbf::Engine& e = dbf::Engine::global();
        dbf::WorkArea* a = e.use(firm + bank.toUpper() + QStringLiteral(".DBF"));
        ASSERT_TRUE(a);
        a->appendBlank();
        // A user's record in the bank table, which must survive a later start.
        a->putValue(1, Value(QStringLiteral("Банка на потребителя")));
        a->commit();
        e.closeArea(a->number());
    }
    // Upper-case names still count as the firm's tables, so the next start upgrades the folder
    // instead of making new tables.
    EXPECT_TRUE(firmFolderHoldsTables(firm));
    start();
    const QStringList rows =
        rowsOf(firm + bank.toUpper() + QStringLiteral(".DBF"),
               {dbf::Engine::global().use(firm + bank.toUpper() + QStringLiteral(".DBF"))->fieldName(1)});
    dbf::Engine::global().closeAll();
    EXPECT_TRUE(rows.contains(QStringLiteral("Банка на потребителя")));
}

TEST_F(Hosted, AHostFolderThatIsNotAFirmFolderEndsTheStart) {
    // A relative host folder is not taken as a firm folder.
    vars::Store::global().set(QStringLiteral("S_DIR"), Value(QStringLiteral("relative/SYSTEM/")));
    Messages messages;
    ShowWatch watch(kMain);
    RODIVIZ();
    EXPECT_FALSE(watch.shown);
    ASSERT_EQ(messages.shown.size(), 1);
    // The message names the firm folder derived from S_DIR: "relative/SYSTEM/" gives
    // "relative/VUDI/".
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("relative/VUDI/")));
    // Even when the start ends early the host window is enabled again.
    EXPECT_TRUE(host->isEnabled());
}
