// The upgrade of older bank, currency and contractor tables: what is
// converted and what is left alone, the records kept, the default currency
// rows, the rebuilt index files, and failures at every step of the
// replacement, none of which may lose a table or leave a temporary one.

#include <QFileInfo>

#include "DataTestSupport.h"
#include "common/HelperProcess.h"
#include "data/DataCommands.h"
#include "platform/table/RawFile.h"

using namespace datatest;

namespace {

// Older bank layout as "name:width" specs for makeTable: the first six columns of the current
// table, without BANK_CURR and BANK_TYPE.
const QStringList kOldBank = {"BANK_IBAN:22",  "BANK_NAME:35",  "BANK_TOWN:20",
                              "BANK_BRNCH:20", "BANK_ADDRS:50", "BANK_BIC:8"};
// Column order expected after conversion: the old six keep their places and BANK_CURR and
// BANK_TYPE are appended. The byte offsets worked out in OldTablesAreConvertedKeepingEveryRecord
// rely on this order.
const QStringList kBankFields = {"BANK_IBAN",  "BANK_NAME", "BANK_TOWN", "BANK_BRNCH",
                                 "BANK_ADDRS", "BANK_BIC",  "BANK_CURR", "BANK_TYPE"};
// Older currency layout; conversion appends CENT1, CENTN and ROD, as kCurrencyFields lists.
const QStringList kOldCurrency = {"CURR_NAME:30", "CURR_CODE:3", "WORD1:10", "WORDN:10"};
const QStringList kCurrencyFields = {"CURR_NAME", "CURR_CODE", "WORD1", "WORDN", "CENT1", "CENTN", "ROD"};
// Older contractor layout. It has the same column names as kContractorFields, so what conversion
// changes here is a width, checked on CONTR_ID (8 here, 13 after).
const QStringList kOldContractor = {"CONTR_NAME:35", "CONTR_ID:8",    "CONTR_IBAN:22", "CONTR_BIC:8",
                                    "CONTR_BANK:35", "CONTR_ADDR:35", "CONTR_LAND:35"};
const QStringList kContractorFields = {"CONTR_NAME", "CONTR_ID",   "CONTR_IBAN", "CONTR_BIC",
                                       "CONTR_BANK", "CONTR_ADDR", "CONTR_LAND"};

// Whole rows, in kCurrencyFields order, that the first BGN and first EUR rows must hold after
// conversion. The old name and words are replaced too: an old "лев" with "лв" becomes exactly
// kBgn.
const QStringList kBgn = {"Български лев", "BGN", "лев", "лева", "ст", "ст", "мъжки"};
const QStringList kEur = {"Евро", "EUR", "евро", "евро", "евроцент", "евроцента", "среден"};

// Column names in header order, taken from the first element of each entry of the "fields" array
// that dbfread returns.
QStringList fieldNames(const QString& table) {
    QStringList names;
    for (const auto& f : dbfread(table)[QStringLiteral("fields")].toArray())
        names.append(f.toArray()[0].toString());
    return names;
}

QList<bool> deleteMarks(const QString& table) {
    // read_dbf.py lists live records first, then deleted ones; count them.
    QList<bool> marks;
    for (const auto& r : dbfread(table)[QStringLiteral("records")].toArray())
        marks.append(r.toObject()[QStringLiteral("deleted")].toBool());
    return marks;
}

}  // namespace

// Each test starts from the firm's current tables made by GENERATEDBF; makeOldTables swaps in the
// older layouts where a test needs something to convert.
class Restructure : public DataStoreTest {
  protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        ASSERT_TRUE(GENERATEDBF(firm));
        // Drops progress entries left by GENERATEDBF so they do not mix with those of the run
        // under test.
        ui.progresses.clear();
        bank = firm + QStringLiteral("bank.dbf");
        currency = firm + QStringLiteral("currency.dbf");
        contractor = firm + QStringLiteral("contractor.dbf");
    }

    // The three tables in their older layouts.
    void makeOldTables(const QList<QStringList>& currencyRows = {{"Български лев", "BGN", "лв", "лв"},
                                                                 {"Евро", "EUR", "", ""}}) {
        // Three bank records; the second is marked deleted below, so the conversion must carry a
        // deleted record and its mark.
        ASSERT_TRUE(
            makeTable(QStringLiteral("bank.dbf"), kOldBank,
                      {{"BG80BNBG96611020345678", "БНБ", "София", "Център", "пл. Батенберг 1", "BNBGBGSD"},
                       {"BG18RZBB91550123456789", "Райфайзенбанк", "Пловдив", "", "", "RZBBBGSF"},
                       {"BG27UBBS80021012345678", "ОББ", "Варна", "", "", "UBBSBGSF"}}));
        markDeleted(bank, 2);
        // The default rows hold old words ("лв") that the default currency rows must overwrite.
        ASSERT_TRUE(makeTable(QStringLiteral("currency.dbf"), kOldCurrency, currencyRows));
        ASSERT_TRUE(
            makeTable(QStringLiteral("contractor.dbf"), kOldContractor,
                      {{"Алфа ООД", "83164218", "BG80BNBG96611020345678", "BNBGBGSD", "БНБ", "София", "BG"},
                       {"Бета ЕООД", "12345678", "", "", "", "", ""}}));
    }

    // Opens the table for exclusive use, marks one record deleted and closes the area again, so no
    // area is left open for the usedAreas checks.
    void markDeleted(const QString& path, qint64 record) {
        dbf::OpenOptions o;
        o.exclusive = true;
        dbf::WorkArea* a = tables().use(path, o);
        ASSERT_TRUE(a);
        a->goTo(record);
        a->deleteRecord();
        tables().closeArea(a->number());
    }

    // Temporary files the upgrade may create: names with "_new" and names with ".~". Every
    // outcome, success or failure, must leave none.
    QStringList leftovers() const {
        return QDir(firm).entryList({QStringLiteral("*_new*"), QStringLiteral("*.~*")}, QDir::Files);
    }

    QString bank, currency, contractor;
};

// A table already in the current layout is not rewritten: its bytes stay equal, and the unchanged
// timestamp shows currency2.cdx was not rebuilt either.
TEST_F(Restructure, CurrentTablesAreLeftAsTheyAre) {
    const QByteArray before[] = {readFile(bank), readFile(currency), readFile(contractor)};
    const QDateTime index = QFileInfo(firm + QStringLiteral("currency2.cdx")).lastModified();
    EXPECT_TRUE(RestructureDBF(firm));
    EXPECT_EQ(readFile(bank), before[0]);
    EXPECT_EQ(readFile(currency), before[1]);
    EXPECT_EQ(readFile(contractor), before[2]);
    EXPECT_EQ(QFileInfo(firm + QStringLiteral("currency2.cdx")).lastModified(), index);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(tables().usedAreas().isEmpty());
}

// Only BANK_NAME and BANK_CURR are present, yet the bank is left alone, while the old layout,
// which also has BANK_NAME, is converted; so BANK_CURR alone marks a current bank. Likewise
// CURR_CODE is in both currency layouts, so ROD alone marks a current currency table.
TEST_F(Restructure, EachTestLooksAtOneColumnOnly) {
    // A bank table with BANK_CURR but no BANK_TYPE, a currency table with ROD but no WORD1.
    ASSERT_TRUE(makeTable(QStringLiteral("bank.dbf"), {"BANK_NAME:35", "BANK_CURR:3"}, {{"БНБ", "BGN"}}));
    ASSERT_TRUE(makeTable(QStringLiteral("currency.dbf"), {"CURR_CODE:3", "ROD:6"}, {{"BGN", ""}}));
    const QByteArray bankBefore = readFile(bank);
    const QByteArray currencyBefore = readFile(currency);
    EXPECT_TRUE(RestructureDBF(firm));
    EXPECT_EQ(readFile(bank), bankBefore);
    EXPECT_EQ(readFile(currency), currencyBefore);
}

TEST_F(Restructure, OldTablesAreConvertedKeepingEveryRecord) {
    makeOldTables();
    EXPECT_TRUE(RestructureDBF(firm));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ');
    EXPECT_TRUE(tables().usedAreas().isEmpty());
    // The file keeps its name on disk.
    EXPECT_TRUE(QFileInfo::exists(bank));

    EXPECT_EQ(fieldNames(bank), kBankFields);
    // Rows come back live first, so record 3 precedes the deleted record 2 here; the two new
    // columns are empty.
    const auto banks = dbfreadRows(bank, kBankFields);
    EXPECT_EQ(banks,
              (QList<QStringList>{
                  {"BG80BNBG96611020345678", "БНБ", "София", "Център", "пл. Батенберг 1", "BNBGBGSD", "", ""},
                  {"BG27UBBS80021012345678", "ОББ", "Варна", "", "", "UBBSBGSF", "", ""},
                  {"BG18RZBB91550123456789", "Райфайзенбанк", "Пловдив", "", "", "RZBBBGSF", "", ""},
              }));  // live records first, then the deleted one
    EXPECT_EQ(deleteMarks(bank), (QList<bool>{false, false, true}));
    // Record order is kept: the deleted record is still record 2.
    const QByteArray raw = readFile(bank);
    // dBase header: 32 bytes, then one 32-byte descriptor for each of the 8 fields, then a 1-byte
    // terminator, 289 in all.
    const int header = 32 + 8 * 32 + 1;
    // One deletion-flag byte plus the field widths, with BANK_CURR 3 and BANK_TYPE 5 wide: 164
    // bytes per record.
    const int record = 1 + 22 + 35 + 20 + 20 + 50 + 8 + 3 + 5;
    // Byte 289 + 164 = 453 is the deletion flag of physical record 2. A '*' there shows the
    // deleted record kept its place and was not moved to the end.
    EXPECT_EQ(raw[header + record], '*');

    EXPECT_EQ(fieldNames(contractor), kContractorFields);
    const auto contractors = dbfreadRows(contractor, {"CONTR_NAME", "CONTR_ID", "CONTR_LAND"});
    EXPECT_EQ(contractors,
              (QList<QStringList>{{"Алфа ООД", "83164218", "BG"}, {"Бета ЕООД", "12345678", ""}}));
    // Element 2 of the second field's entry is CONTR_ID's width: 8 in the old layout, 13 after
    // conversion.
    EXPECT_EQ(dbfread(contractor)[QStringLiteral("fields")].toArray()[1].toArray()[2].toInt(), 13);
}

TEST_F(Restructure, DefaultCurrencyRows) {
    // Each case rewrites only currency.dbf in the old layout; bank and contractor are current from
    // SetUp, so each run converts currency alone. The cases show that defaults go only to the
    // first row of each known code and that a code must match in full (a padded "EU" is not EUR).
    // They also show that an empty table gets no rows added.
    const struct {
        const char* name;
        QList<QStringList> oldRows;  // CURR_NAME, CURR_CODE, WORD1, WORDN
        QList<QStringList> expected;
    } cases[] = {
        {"BGN and EUR, no USD", {{"лев", "BGN", "лв", "лв"}, {"евро", "EUR", "", ""}}, {kBgn, kEur}},
        {"two BGN: only the first gets the defaults",
         {{"лев", "BGN", "лв", "лв"}, {"лев 2", "BGN", "x", "y"}},
         {kBgn, {"лев 2", "BGN", "x", "y", "", "", ""}}},
        {"another code keeps what it had",
         {{"Британска лира", "GBP", "лира", "лири"}, {"", "USD", "", ""}},
         {{"Британска лира", "GBP", "лира", "лири", "", "", ""},
          {"Щатски долар", "USD", "долар", QStringLiteral("долар\u0061"), "цент", "цента", "мъжки"}}},
        {"a code with a blank after it is not that code",
         {{"x", "EU", "", ""}},
         {{"x", "EU", "", "", "", "", ""}}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeTable(QStringLiteral("currency.dbf"), kOldCurrency, c.oldRows));
        EXPECT_TRUE(RestructureDBF(firm));
        EXPECT_EQ(fieldNames(currency), kCurrencyFields);
        EXPECT_EQ(dbfreadRows(currency, kCurrencyFields), c.expected);
        // Checked per case, since each run replaces the table again.
        EXPECT_TRUE(leftovers().isEmpty());
    }
    // Messages accumulate over all cases and are checked once.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Restructure, IndexFilesOfAConvertedTableAreRebuilt) {
    // The old names "Zloty", "x" and "y" would sort 1, 2, 3. After the defaults rename EUR and
    // BGN, the name order is 1, 3, 2, so currency2.cdx must be built from the converted rows.
    makeOldTables({{"Zloty", "PLN", "", ""}, {"x", "EUR", "", ""}, {"y", "BGN", "", ""}});
    ASSERT_TRUE(RestructureDBF(firm));
    // By name: Zloty, Български лев, Евро (Latin before Cyrillic).
    EXPECT_EQ(perlCdx(firm + QStringLiteral("currency2.cdx"), QStringLiteral("CURRENCY2")).records,
              (QList<qint64>{1, 3, 2}));
    // 3, 2, 1 is BGN, EUR, PLN, which is ascending code order.
    EXPECT_EQ(perlCdx(firm + QStringLiteral("currency1.cdx"), QStringLiteral("CURRENCY1")).records,
              (QList<qint64>{3, 2, 1}));
    // Three keys even though one bank record is deleted: the index covers deleted records too.
    EXPECT_EQ(perlCdx(firm + QStringLiteral("bank1.cdx"), QStringLiteral("BANK1")).records.size(), 3);
    EXPECT_EQ(perlCdx(firm + QStringLiteral("contractor1.cdx"), QStringLiteral("CONTRACT1")).records,
              (QList<qint64>{1, 2}));
    // The engine agrees with what it opens.
    ASSERT_EQ(engine.UseConf(QStringLiteral("CURRENCY")), QStringLiteral("CURRENCY"));
    QString problem;
    // Checks through the engine itself, not only the external reader, that the rebuilt indexes
    // match the table.
    EXPECT_TRUE(current()->verifyIndexes(&problem)) << problem;
}

// Each fault hits the temporary "_new" table at a different step. The originals must stay byte for
// byte, nothing temporary may remain, and a later run without the fault must still convert.
TEST_F(Restructure, AFailureAtAnyStepLosesNoTableAndLeavesNoTemporaryOne) {
    const struct {
        const char* step;
        std::function<bool(fs::Op, const QString&)> fsFault;
        std::function<bool(dbf::IoOp, const QString&)> ioFault;
    } cases[] = {
        {"rename over the old table",
         [](fs::Op op, const QString& p) {
             // Fails the rename that would put the temporary table over the old one, the last
             // step.
             return op == fs::Op::Rename && p.contains(QStringLiteral("_new"));
         },
         nullptr},
        {"create the temporary table", nullptr,
         [](dbf::IoOp op, const QString& p) {
             return op == dbf::IoOp::Open && p.contains(QStringLiteral("_new"));
         }},
        {"copy the records", nullptr,
         [](dbf::IoOp op, const QString& p) {
             // Fails writes to the temporary table file, but not writes to names containing '~'.
             return op == dbf::IoOp::Write && p.contains(QStringLiteral("_new.dbf")) && !p.contains(u'~');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Rebuilt every iteration, because the previous iteration's recovery run converted the
        // tables.
        makeOldTables();
        const QByteArray before[] = {readFile(bank), readFile(currency), readFile(contractor)};
        ui.messages.clear();
        {
            // An empty hook installs no fault. Both hooks are scoped, so the faults end before the
            // recovery run below.
            fs::ScopedFault fsFault(c.fsFault ? fs::FaultHook(c.fsFault) : fs::FaultHook());
            dbf::ScopedIoFault ioFault(c.ioFault ? dbf::IoFaultHook(c.ioFault) : dbf::IoFaultHook());
            EXPECT_FALSE(RestructureDBF(firm));
        }
        EXPECT_EQ(readFile(bank), before[0]);
        EXPECT_EQ(readFile(currency), before[1]);
        EXPECT_EQ(readFile(contractor), before[2]);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ');
        EXPECT_TRUE(tables().usedAreas().isEmpty());
        // One message per table, since each fault matches all three temporary tables; the first is
        // about the bank, which is handled first.
        ASSERT_EQ(ui.messages.size(), 3);
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("Таблицата \"%1\" не може да бъде обновена!#Тя остава непроменена.")
                      .arg(fs::resolve(bank)));

        // Once the fault is gone the next start upgrades.
        EXPECT_TRUE(RestructureDBF(firm));
        // Three records, the deleted one included.
        EXPECT_EQ(fieldNames(bank), kBankFields);
        EXPECT_EQ(dbfreadRows(bank, {"BANK_NAME"}).size(), 3);
    }
}

// A table another engine holds, shared or exclusive, blocks only its own conversion: there is one
// message about it, and the other tables still convert.
TEST_F(Restructure, ATableInUseElsewhere) {
    makeOldTables();
    dbf::Engine other;
    // Held shared by another workstation: an old layout cannot be converted now.
    ASSERT_TRUE(other.use(bank));
    const QByteArray before = readFile(bank);
    EXPECT_FALSE(RestructureDBF(firm));
    EXPECT_EQ(readFile(bank), before);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Таблицата \"%1\" се използва от друг потребител и не може да бъде обновена!")
                  .arg(fs::resolve(bank)));
    EXPECT_EQ(fieldNames(currency), kCurrencyFields);  // the others went on
    other.closeAll();

    // Held for exclusive use, it cannot even be looked at: the same message.
    makeOldTables();
    dbf::OpenOptions exclusive;
    exclusive.exclusive = true;
    ASSERT_TRUE(other.use(bank, exclusive));
    ui.messages.clear();
    EXPECT_FALSE(RestructureDBF(firm));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Таблицата \"%1\" се използва от друг потребител и не може да бъде обновена!")
                  .arg(fs::resolve(bank)));
    other.closeAll();

    // A current table that others have open needs nothing and is not disturbed.
    ASSERT_TRUE(RestructureDBF(firm));
    ui.messages.clear();
    ASSERT_TRUE(other.use(bank));
    ASSERT_TRUE(other.use(currency));
    EXPECT_TRUE(RestructureDBF(firm));
    EXPECT_TRUE(ui.messages.isEmpty());
}

// The upgrade renames the new table over the old one while it holds the old
// one for exclusive use. Another workstation (the table engine's helper) that
// opened the bank table before the rename and takes its open lock only after
// the upgrade let the old file go works on the new table, not on the old,
// unlinked file: what it appends is in the bank table that the next open
// finds, with a whole index (or its open fails). Control: a current table,
// which the upgrade does not replace.
TEST_F(Restructure, AnOpenWhoseLockComesAfterTheUpgradeWorksOnTheNewTable) {
    // First the current tables from SetUp, where nothing is replaced, then the older ones, where
    // bank.dbf is replaced while the helper waits.
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "upgraded" : "current");
        if (older) makeOldTables();
        const int before = dbfread(bank)[QStringLiteral("count")].toInt();
        int appended = 0;
        {
            HelperProcess other(QStringLiteral(TABLE_HELPER));
            // Makes the helper pause before its first lock on bank.dbf, so its open stops after
            // opening the file but before locking it.
            ASSERT_EQ(other.ask(QStringLiteral("fault pausefirstlock ") + bank), QStringLiteral("ok"));
            ASSERT_EQ(other.ask(QStringLiteral("open %1 shared").arg(bank)), QStringLiteral("paused"));
            // Runs while the helper is paused with the file opened but unlocked.
            EXPECT_TRUE(RestructureDBF(firm));
            const QString opened = other.ask(QStringLiteral("resume"));
            // On success the helper appends three records, NEW0 to NEW2, through bank1.cdx. The
            // checks below find them only if it wrote to the file now named bank.dbf.
            if (opened == u"ok") {
                ASSERT_EQ(other.ask(QStringLiteral("attach ") + firm + QStringLiteral("bank1.cdx")),
                          QStringLiteral("ok"));
                ASSERT_EQ(other.ask(QStringLiteral("append 3 NEW BANK_NAME")), QStringLiteral("ok"));
                ASSERT_EQ(other.ask(QStringLiteral("close")), QStringLiteral("ok"));
                appended = 3;
            } else {
                // A failed open is allowed only when the table was replaced; with nothing
                // replaced, the open must succeed.
                EXPECT_TRUE(older) << "nothing was replaced, yet the open failed: " << opened.toStdString();
                EXPECT_TRUE(opened.startsWith(u"fail")) << opened.toStdString();
            }
        }
        EXPECT_EQ(fieldNames(bank), kBankFields);
        ASSERT_EQ(engine.UseConf(QStringLiteral("BANK")), QStringLiteral("BANK"));
        // The record count and the key count must both grow by exactly the appended three, so the
        // appends reached the new table and its index together.
        EXPECT_EQ(current()->recCount(), before + appended);
        EXPECT_EQ(current()->keyCount(), before + appended);
        QStringList names;
        for (current()->goTop(); !current()->eof(); current()->skip())
            names.append(current()->value(QStringLiteral("BANK_NAME")).toText().trimmed());
        for (int i = 0; i < appended; ++i) EXPECT_TRUE(names.contains(QStringLiteral("NEW%1").arg(i))) << i;
        QString problem;
        EXPECT_TRUE(current()->verifyIndexes(&problem)) << problem.toStdString();
        // Closed so that the next iteration can replace the table.
        engine.Close(QStringLiteral("BANK"));
    }
}

TEST_F(Restructure, MissingTablesAreNotAnError) {
    makeOldTables();
    ASSERT_TRUE(fs::erase(currency));
    ASSERT_TRUE(fs::erase(contractor));
    // Missing tables are skipped without a message, the bank still converts, and currency is not
    // created anew.
    EXPECT_TRUE(RestructureDBF(firm));
    EXPECT_EQ(fieldNames(bank), kBankFields);
    EXPECT_FALSE(fs::isFile(currency));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Restructure, WithoutAFolderTheFirmFolderIsTaken) {
    makeOldTables();
    // With no argument, the firm's folder is used, as the bank conversion there shows.
    EXPECT_TRUE(RestructureDBF());
    EXPECT_EQ(fieldNames(bank), kBankFields);
}
