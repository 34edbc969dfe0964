// Rebuilding and packing: the menu commands with their check and
// confirmation, the progress window, the index files that come out (read by
// Perl's XBase), "INDEX.IT", STATUS, and a table that cannot be had.

#include <QFileInfo>

#include "DataTestSupport.h"
#include "data/DataCommands.h"
#include "platform/expr/Expression.h"
#include "platform/expr/Registry.h"

using namespace datatest;

namespace {

// The eleven index files a full rebuild leaves in the firm folder, listed in the name order that
// cdxFiles returns so that a folder listing compares equal directly. BUDGET has none, while
// CONTRACTOR and CURRENCY have several each.
const QStringList kIndexFiles = {"bank1.cdx",     "contractor1.cdx", "contractor2.cdx", "contractor3.cdx",
                                 "currency1.cdx", "currency2.cdx",   "payment.cdx",     "people1.cdx",
                                 "reason1.cdx",   "tdoc.cdx",        "vudi1.cdx"};
// The nine registered tables in the order the rebuild visits them. The progress captions must
// follow this sequence, and its size is the expected progress maximum and step count of 9.
const QStringList kRegistryOrder = {"BANK",       "CURRENCY", "REASON",  "PEOPLE", "VUDI",
                                    "CONTRACTOR", "BUDGET",   "PAYMENT", "TDOC"};

// Only plain files matching *.cdx, sorted by name, so the comparison does not depend on the order
// the file system lists them in. A folder with no index files gives an empty list.
QStringList cdxFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.cdx")}, QDir::Files, QDir::Name);
}

}  // namespace

// Each test starts from freshly generated tables whose records are stored in a different order
// from their keys. That way an index's sequence can be told apart from plain record order.
class Reindex : public DataStoreTest {
  protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        ASSERT_TRUE(GENERATEDBF(firm));
        // Progress windows opened by generating the tables are dropped, so each test counts only
        // the windows its own commands open.
        ui.progresses.clear();
        // Contractors out of name order, one journal entry per date.
        ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
        // These become records 1 to 4 in this order, so name order is 2, 3, 1, 4.
        for (const char* name : {"Гама", "Алфа", "Бета", "Делта"})
            ASSERT_TRUE(
                engine.Replace(QStringLiteral("CONTR_NAME"), vars::Value(QString::fromUtf8(name)), true));
        // Closed so no work area stays open: Indx and Pack refuse to run while any table is in
        // use.
        engine.Close(QStringLiteral("CONTRACTOR"));
        ASSERT_EQ(engine.UseConf(QStringLiteral("VUDI")), QStringLiteral("VUDI"));
        // March, May and January become records 1, 2 and 3, so ascending date order is 3, 1, 2 and
        // newest first is 2, 1, 3.
        for (const QDate d : {QDate(2024, 3, 1), QDate(2024, 5, 1), QDate(2024, 1, 1)})
            ASSERT_TRUE(engine.Replace(QStringLiteral("DOC_DATE"), vars::Value(d), true));
        engine.Close(QStringLiteral("VUDI"));
    }
};

TEST_F(Reindex, EveryIndexFileIsBuiltAfreshWithProgress) {
    // Erasing every index file first shows that Indx(true) creates the files, not only refreshes
    // existing ones.
    for (const QString& f : cdxFiles(firm)) ASSERT_TRUE(fs::erase(firm + f));
    Indx(true);
    EXPECT_EQ(cdxFiles(firm), kIndexFiles);
    EXPECT_TRUE(ui.messages.isEmpty());

    ASSERT_EQ(ui.progresses.size(), 1);
    const TestUi::Progress& p = ui.progresses[0];
    EXPECT_EQ(p.title, QStringLiteral("Индексиране"));
    // One step per registered table, BUDGET included even though it builds no file. That gives 9
    // steps, not one per index file.
    EXPECT_EQ(p.maximum, 9);
    EXPECT_EQ(p.steps, 9);
    QStringList expected;
    for (const QString& id : kRegistryOrder) expected.append(QStringLiteral("Индексиране на ") + id);
    EXPECT_EQ(p.captions, expected);
    EXPECT_TRUE(p.closed);
    EXPECT_FALSE(engine.IsUsedArea());
    EXPECT_TRUE(tables().usedAreas().isEmpty());
}

TEST_F(Reindex, DescendingOnlyWhereTheExpressionSaysSo) {
    Indx(true);
    // The file is read by the external reader rather than the engine, so the on-disk format is
    // checked on its own; the extra argument has the key read as a date.
    const CdxView vudi =
        perlCdx(firm + QStringLiteral("vudi1.cdx"), QStringLiteral("VUDI1"), QStringLiteral("date"));
    ASSERT_TRUE(vudi.error.isEmpty()) << vudi.error;
    EXPECT_EQ(vudi.expression.trimmed(), QStringLiteral("DOC_DATE"));
    EXPECT_TRUE(vudi.descending);
    // Because the file carries the descending flag, a work area walking this index gets 2, 1, 3,
    // as OrdersDecideTheRecordSequence expects.
    EXPECT_EQ(vudi.records, (QList<qint64>{3, 1, 2}));  // stored ascending, read backwards

    const CdxView contractors =
        perlCdx(firm + QStringLiteral("contractor1.cdx"), QStringLiteral("CONTRACT1"));
    ASSERT_TRUE(contractors.error.isEmpty()) << contractors.error;
    EXPECT_EQ(contractors.expression.trimmed(), QStringLiteral("CONTR_NAME"));
    EXPECT_FALSE(contractors.descending);
    EXPECT_EQ(contractors.records, (QList<qint64>{2, 3, 1, 4}));  // Алфа Бета Гама Делта
}

TEST_F(Reindex, RefusedWhileATableIsOpen) {
    // Taken before BANK is opened, so the final check proves that neither refused command rewrote
    // the index.
    const QDateTime before = QFileInfo(firm + QStringLiteral("bank1.cdx")).lastModified();
    ASSERT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK"));
    for (const bool pack : {false, true}) {
        ui.messages.clear();
        // The open-table check runs before any confirmation, so the warning is the only message
        // and no answer is used up.
        pack ? Pack() : Indx();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Внимание!"));
        EXPECT_EQ(
            ui.messages[0].text,
            QStringLiteral("Има работещи потребители!#Затворете всички отворени документи и стартирайте '%1' "
                           "отново!")
                .arg(pack ? QStringLiteral("Пакетиране") : QStringLiteral("Индексиране")));
        EXPECT_EQ(ui.messages[0].buttons, QStringList{"ОК"});
    }
    // Even the argument form, which skips confirmation, is refused. It adds a second warning and
    // opens no progress window.
    Indx(true);  // with an argument too
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.progresses.isEmpty());
    EXPECT_EQ(QFileInfo(firm + QStringLiteral("bank1.cdx")).lastModified(), before);
}

TEST_F(Reindex, TheMenuCommandsAskFirst) {
    const struct {
        bool pack;
        int answer;  // 1 the action, 2 "Отказ", 0 Esc or the close box
        int progresses;
    } cases[] = {{false, 0, 0}, {false, 2, 0}, {false, 1, 1}, {true, 0, 0}, {true, 2, 0}, {true, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pack ? "Pack" : "Indx") << " answer " << c.answer);
        ui.messages.clear();
        ui.progresses.clear();
        // The answer the test UI gives to the next confirmation it shows.
        ui.answers = {c.answer};
        c.pack ? Pack() : Indx();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Потвърждение"));
        if (c.pack) {
            EXPECT_EQ(ui.messages[0].text, QStringLiteral("Моля, потвърдете пакетиране на данните?"));
            EXPECT_EQ(ui.messages[0].buttons, (QStringList{"Пакетиране", "Отказ"}));
        } else {
            EXPECT_EQ(ui.messages[0].text, QStringLiteral("Моля, потвърдете индексиране на данните?"));
            EXPECT_EQ(ui.messages[0].buttons, (QStringList{"Индексиране", "Отказ"}));
        }
        EXPECT_EQ(ui.progresses.size(), c.progresses);
    }
}

TEST_F(Reindex, MenuCommandsAreRegisteredByName) {
    // A registry of its own, so the names registered here cannot collide with entries other tests
    // put in the global one.
    expr::Registry registry;
    registerDataFunctions(registry);
    expr::Context context;
    context.registry = &registry;

    // Answer 2 cancels the confirmation, so Indx() shows one message and builds nothing.
    ui.answers = {2};
    ASSERT_TRUE(expr::evaluate(QStringLiteral("Indx()"), context).ok());
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.progresses.isEmpty());

    // The message count is not cleared, so staying at 1 shows the argument form asked nothing.
    ASSERT_TRUE(expr::evaluate(QStringLiteral("Pack(.T.)"), context).ok());
    EXPECT_EQ(ui.messages.size(), 1);  // no confirmation with an argument
    ASSERT_EQ(ui.progresses.size(), 2);
    EXPECT_EQ(ui.progresses[0].title, QStringLiteral("Пакетиране"));
    EXPECT_EQ(ui.progresses[0].captions.first(), QStringLiteral("Пакетиране на BANK"));
    EXPECT_EQ(ui.progresses[1].title, QStringLiteral("Индексиране"));
}

TEST_F(Reindex, PackRemovesMarkedRecordsAndTheIndexesFollow) {
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    // Order 0 gives natural record order, so goTo addresses records by their number rather than by
    // key position.
    current()->setOrder(0);
    // Records 1 and 3 are Гама and Бета. After the pack, Алфа and Делта remain, renumbered 1 and
    // 2.
    for (const qint64 r : {1, 3}) {
        current()->goTo(r);
        ASSERT_TRUE(engine.Delete());
    }
    engine.Close(QStringLiteral("CONTRACTOR"));

    // Answer 1 confirms the pack, which then also rebuilds the index files.
    ui.answers = {1};
    Pack();
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("contractor.dbf"), {"CONTR_NAME"}),
              (QList<QStringList>{{"Алфа"}, {"Делта"}}));
    EXPECT_EQ(dbfread(firm + QStringLiteral("contractor.dbf"))[QStringLiteral("count")].toInt(), 2);
    for (int i = 1; i <= 3; ++i) {
        const CdxView v =
            perlCdx(firm + QStringLiteral("contractor%1.cdx").arg(i), QStringLiteral("CONTRACT%1").arg(i));
        EXPECT_EQ(v.records.size(), 2) << i << v.error;
    }
    // In name order Алфа, now record 1, comes before Делта, record 2.
    EXPECT_EQ(perlCdx(firm + QStringLiteral("contractor1.cdx"), QStringLiteral("CONTRACT1")).records,
              (QList<qint64>{1, 2}));
}

TEST_F(Reindex, WithoutWindowsTheMenuCommandsAreNeverConfirmed) {
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    current()->goTo(1);
    ASSERT_TRUE(engine.Delete());
    engine.Close(QStringLiteral("CONTRACTOR"));
    const QDateTime before = QFileInfo(firm + QStringLiteral("contractor1.cdx")).lastModified();

    // With no UI, the argument-free commands cannot be confirmed and do nothing. So the count
    // stays at 4 despite the deleted mark, and the index keeps its timestamp.
    engine.SetUi(nullptr);  // the headless default: no one to press a button
    Pack();
    Indx();
    EXPECT_EQ(dbfread(firm + QStringLiteral("contractor.dbf"))[QStringLiteral("count")].toInt(), 4);
    EXPECT_EQ(QFileInfo(firm + QStringLiteral("contractor1.cdx")).lastModified(), before);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Reindex, IndexItGoesWithARebuildOnly) {
    const QString marker = firm + QStringLiteral("INDEX.IT");
    ASSERT_TRUE(fs::writeAtomic(marker, "x"));
    // A pack alone leaves the marker, while the rebuild that follows removes it.
    EXPECT_TRUE(engine.PackAll());
    EXPECT_TRUE(fs::isFile(marker));
    EXPECT_TRUE(engine.IndexAll());
    EXPECT_FALSE(fs::isFile(marker));
    EXPECT_TRUE(engine.IndexAll());  // a missing marker is no error
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Reindex, StatusIsBlankedAfterEachOrder) {
    // Replaces the generated table with one whose STATUS fields are filled, so their blanking can
    // be seen.
    ASSERT_TRUE(makeTable(QStringLiteral("reason.dbf"), {"REASON_TXT:50", "STATUS:3"},
                          {{"Наем", "ABC"}, {"Заплати", "X"}}));
    ASSERT_FALSE(engine.Use(firm + QStringLiteral("reason.dbf"), true).isEmpty());
    // Builds the orders of the single table REASON in its open area and leaves its first tag
    // selected.
    EXPECT_TRUE(engine.Index(QStringLiteral("REASON")));
    EXPECT_EQ(current()->orderName(current()->order()), QStringLiteral("REASON1"));
    engine.Close(QStringLiteral("REASON"));
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("reason.dbf"), {"REASON_TXT", "STATUS"}),
              (QList<QStringList>{{"Наем", ""}, {"Заплати", ""}}));
}

TEST_F(Reindex, ATableHeldElsewhereIsNamedAndTheOthersAreStillBuilt) {
    for (const QString& f : cdxFiles(firm)) ASSERT_TRUE(fs::erase(firm + f));
    dbf::Engine other;
    // A second engine holding currency.dbf keeps it from the rebuild. IndexAll then reports
    // failure but still builds every other table's files.
    ASSERT_TRUE(other.use(firm + QStringLiteral("currency.dbf")));
    EXPECT_FALSE(engine.IndexAll());
    QStringList expected = kIndexFiles;
    expected.removeAll(QStringLiteral("currency1.cdx"));
    expected.removeAll(QStringLiteral("currency2.cdx"));
    EXPECT_EQ(cdxFiles(firm), expected);
    ASSERT_EQ(ui.messages.size(), 1);
    // The table is named by its file, with the reason in the user's words.
    EXPECT_EQ(
        ui.messages[0].text,
        QStringLiteral("Следните таблици не бяха индексирани:#Таблицата \"%1\" се използва в момента от "
                       "друг потребител.")
            .arg(fs::resolve(firm + QStringLiteral("currency.dbf"))));
    // The held table still counts as a step, so the progress runs to the full 9.
    EXPECT_EQ(ui.progresses[0].steps, 9);
    EXPECT_FALSE(engine.IsUsedArea());
}

// A bank table whose header counts 2 of its 6 records (a write left half done
// on another workstation, or a broken copy): neither the rebuild nor the pack
// touches it, the message names it with both counts, and the other tables
// are still treated.
TEST_F(Reindex, ATableWhoseCountIsTooLowIsNamedAndNothingIsCut) {
    ASSERT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK"));
    for (int i = 1; i <= 6; ++i)
        ASSERT_TRUE(engine.Replace(QStringLiteral("BANK_NAME"),
                                   vars::Value(QStringLiteral("Банка %1").arg(i)), true));
    current()->setOrder(0);
    current()->goTo(3);
    // Record 3 is marked deleted, and CONTRACTOR record 1 below as well, so a pack has work in
    // both tables.
    ASSERT_TRUE(engine.Delete());  // a pack would remove it, and cut the rest
    engine.Close(QStringLiteral("BANK"));
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    current()->setOrder(0);
    current()->goTo(1);
    ASSERT_TRUE(engine.Delete());
    engine.Close(QStringLiteral("CONTRACTOR"));
    const QString bank = firm + QStringLiteral("bank.dbf");
    {
        QFile f(bank);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4));
        // Bytes 4 to 7 of a dBASE header hold the record count, little-endian. Writing 2 there
        // leaves the header counting 2 of the 6 records on disk.
        ASSERT_EQ(f.write(QByteArray("\x02\x00\x00\x00", 4)), 4);
    }
    // Byte copies of the table and its index, compared after each run to show that neither was
    // rewritten.
    const QByteArray damaged = readFile(bank);
    const QByteArray index = readFile(firm + QStringLiteral("bank1.cdx"));
    const QString told = QStringLiteral("Таблицата \"") + fs::resolve(bank) +
                         QStringLiteral(
                             "\" е повредена: заглавието ѝ отчита 2 записа, а файлът съдържа 6. "
                             "Възстановете я от резервно копие.");
    const struct {
        const char* name;
        bool pack;
        const char16_t* heading;
    } runs[] = {{"Индексиране", false, u"Следните таблици не бяха индексирани:#"},
                {"Пакетиране", true, u"Следните таблици не бяха пакетирани:#"}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        ui.messages.clear();
        // Each whole-firm command returns false when any table was skipped.
        EXPECT_FALSE(r.pack ? engine.PackAll() : engine.IndexAll());
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf16(r.heading) + told);
        EXPECT_TRUE(readFile(bank) == damaged);
        EXPECT_TRUE(readFile(firm + QStringLiteral("bank1.cdx")) == index);
        // The damaged table still takes its step, so the last progress window runs to 9.
        EXPECT_EQ(ui.progresses.last().steps, 9);
        EXPECT_FALSE(engine.IsUsedArea());
    }
    // The other tables were treated: the contractor marked deleted is packed away.
    EXPECT_EQ(dbfread(firm + QStringLiteral("contractor.dbf"))[QStringLiteral("count")].toInt(), 3);
}
