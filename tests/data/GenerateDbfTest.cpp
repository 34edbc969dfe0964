// The nine tables of a new firm folder: files, layouts, default rows, the
// index files built after them, and a table that cannot be made.

#include "DataTestSupport.h"
#include "data/DataCommands.h"
#include "data/FirmTables.h"
#include "platform/table/RawFile.h"

using namespace datatest;

namespace {

// The nine table names, in the order the counts array in the first test follows: counts[i] belongs
// to kTables[i], so reordering one list without the other breaks that check. The list also builds
// the expected .dbf names in two tests.
const QStringList kTables = {"bank",   "budget", "contractor", "currency", "vudi",
                             "people", "reason", "payment",    "tdoc"};

// One row per expected index file. tag and type are passed to perlCdx. table names the .dbf whose
// records give the expected order. keyFields is joined with '+' to give the expected key
// expression and is concatenated in this order to build each expected key.
struct IndexFact {
    const char* file;
    const char* tag;
    const char* table;
    const char* type;
    QStringList keyFields;
};

// The eleven index files, each with the fields its key joins.
const IndexFact kIndexes[] = {
    {"contractor1.cdx", "CONTRACT1", "contractor", "char", {"CONTR_NAME"}},
    {"contractor2.cdx", "CONTRACT2", "contractor", "char", {"CONTR_IBAN"}},
    {"contractor3.cdx", "CONTRACT3", "contractor", "char", {"CONTR_BANK"}},
    {"bank1.cdx", "BANK1", "bank", "char", {"BANK_NAME"}},
    {"currency1.cdx", "CURRENCY1", "currency", "char", {"CURR_CODE"}},
    {"currency2.cdx", "CURRENCY2", "currency", "char", {"CURR_NAME"}},
    {"reason1.cdx", "REASON1", "reason", "char", {"REASON_TXT"}},
    {"people1.cdx", "PEOPLE1", "people", "char", {"PPL_NAME"}},
    {"vudi1.cdx", "VUDI1", "vudi", "date", {"DOC_DATE"}},
    {"payment.cdx", "PAYMENT1", "payment", "char", {"PAY_IBAN", "PAY_TEXT"}},
    {"tdoc.cdx", "TDOC1", "tdoc", "char", {"TDOC_CODE"}},
};

// Record numbers in ascending key order (1251 bytes of the padded fields), ties by record.
QList<qint64> expectedOrder(const QString& table, const QStringList& keyFields) {
    // Each entry of "fields" is an array of name, type, width and decimals, as in the layouts
    // below, so index 0 is the name and index 2 the width.
    const QJsonObject t = dbfread(table);
    QHash<QString, int> widths;
    // The widths are kept so each value can be padded to its field width. Stored character fields
    // are blank-padded, so a 4-letter name in a 35-wide field compares as 4 letters plus 31
    // blanks.
    for (const auto& f : t[QStringLiteral("fields")].toArray())
        widths.insert(f.toArray()[0].toString(), f.toArray()[2].toInt());
    QList<QPair<QByteArray, qint64>> keys;
    // Counting starts at 1 and follows the order of the records array, the same physical record
    // numbers the index view reports.
    qint64 recno = 0;
    for (const auto& r : t[QStringLiteral("records")].toArray()) {
        const QJsonObject values = r.toObject()[QStringLiteral("values")].toObject();
        QByteArray key;
        for (const QString& f : keyFields)
            key += text::toCp1251(values[f].toString().leftJustified(widths.value(f)));
        keys.append({key, ++recno});
    }
    // QByteArray compares byte by byte. The stable sort leaves equal keys in ascending record
    // number, which is the tie rule the index must follow.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<qint64> order;
    for (const auto& k : keys) order.append(k.second);
    return order;
}

// Counts only regular files matching *.cdx directly in the folder, not in subfolders.
int cdxFilesCount(const QString& folder) {
    return int(QDir(folder).entryList({QStringLiteral("*.cdx")}, QDir::Files).size());
}

}  // namespace

// The fixture members used below (firm, program, ui, engine, context, tables()) come from
// DataStoreTest.
class Generate : public DataStoreTest {};

TEST_F(Generate, NineTablesWithTheirRowsAndElevenIndexFiles) {
    // Asserted because every later check reads the generated files.
    ASSERT_TRUE(GENERATEDBF(firm));
    EXPECT_TRUE(ui.messages.isEmpty());

    // The expected listing is 21 names: nine tables, eleven index files, and vudi.fpt, the memo
    // file of vudi, the only table with an M field (DOC_DATA).
    QStringList expectedFiles;
    for (const QString& t : kTables) expectedFiles.append(t + QStringLiteral(".dbf"));
    for (const IndexFact& i : kIndexes) expectedFiles.append(QString::fromLatin1(i.file));
    expectedFiles.append(QStringLiteral("vudi.fpt"));
    expectedFiles.sort();
    EXPECT_EQ(filesIn(firm), expectedFiles);

    // Only budget (6), currency (3), payment (29) and tdoc (7) get default rows; the other five
    // start empty.
    const int counts[] = {0, 6, 0, 3, 0, 0, 0, 29, 7};
    for (int i = 0; i < kTables.size(); ++i) {
        const QJsonObject t = dbfread(firm + kTables[i] + QStringLiteral(".dbf"));
        EXPECT_EQ(t[QStringLiteral("count")].toInt(), counts[i]) << kTables[i];
        EXPECT_EQ(t[QStringLiteral("language")].toInt(), 0xC9) << kTables[i];
        // vudi, the table with the memo field, must carry a different version byte from the other
        // eight.
        EXPECT_EQ(t[QStringLiteral("version")].toInt(), kTables[i] == u"vudi" ? 0xF5 : 0x03) << kTables[i];
    }

    for (const IndexFact& i : kIndexes) {
        SCOPED_TRACE(i.file);
        // perlCdx reads the index under the given tag and key type and reports a non-empty error
        // on failure. ASSERT returns from the whole test body, so a broken index ends the
        // remaining index checks too.
        const CdxView v = perlCdx(firm + QLatin1String(i.file), QLatin1String(i.tag), QLatin1String(i.type));
        ASSERT_TRUE(v.error.isEmpty()) << v.error;
        // For payment the expected expression is "PAY_IBAN+PAY_TEXT". Trimming drops any blanks
        // around the stored expression.
        EXPECT_EQ(v.expression.trimmed(), i.keyFields.join(u'+'));
        // Only vudi1.cdx is expected to be descending.
        EXPECT_EQ(v.descending, QLatin1String(i.file) == u"vudi1.cdx");
        // For the tables without default rows both lists are empty. Only currency1, currency2,
        // payment and tdoc compare real orders.
        EXPECT_EQ(v.records,
                  expectedOrder(firm + QLatin1String(i.table) + QStringLiteral(".dbf"), i.keyFields));
    }
}

TEST_F(Generate, ColumnLayoutsAndContractorIdWidth) {
    ASSERT_TRUE(GENERATEDBF(firm));
    // Each expected layout is JSON text of name, type, width and decimals. Comparing parsed arrays
    // makes the line breaks and spaces inside the raw strings irrelevant.
    const struct {
        const char* table;
        const char* fields;
    } cases[] = {
        {"bank",
         R"([["BANK_IBAN","C",22,0],["BANK_NAME","C",35,0],["BANK_TOWN","C",20,0],["BANK_BRNCH","C",20,0],
                     ["BANK_ADDRS","C",50,0],["BANK_BIC","C",8,0],["BANK_CURR","C",3,0],["BANK_TYPE","C",5,0]])"},
        {"budget",
         R"([["BUDG_NAME","C",35,0],["BUDG_IBAN","C",22,0],["BUDG_BIC","C",8,0],["BUDG_BANK","C",50,0]])"},
        {"contractor", R"([["CONTR_NAME","C",35,0],["CONTR_ID","C",13,0],["CONTR_IBAN","C",22,0],
                           ["CONTR_BIC","C",8,0],["CONTR_BANK","C",35,0],["CONTR_ADDR","C",35,0],
                           ["CONTR_LAND","C",35,0]])"},
        {"currency", R"([["CURR_NAME","C",30,0],["CURR_CODE","C",3,0],["WORD1","C",10,0],["WORDN","C",10,0],
                         ["CENT1","C",10,0],["CENTN","C",10,0],["ROD","C",6,0]])"},
        {"vudi", R"([["DOC_ID","C",24,0],["DOC_DATE","D",8,0],["DOC_TYPE","C",10,0],["DOC_DATA","M",10,0],
                     ["DOC_NAME","C",50,0]])"},
        {"people",
         R"([["PPL_NAME","C",50,0],["PPL_EGN","C",10,0],["PPL_IDCARD","C",9,0],["PPL_EGN2","C",10,0]])"},
        {"reason", R"([["REASON_TXT","C",50,0]])"},
        {"payment", R"([["PAY_CODE","C",6,0],["PAY_TEXT","C",35,0],["PAY_IBAN","C",22,0]])"},
        {"tdoc", R"([["TDOC_CODE","C",1,0],["TDOC_NAME","C",20,0]])"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dbfread(firm + QLatin1String(c.table) + QStringLiteral(".dbf"))[QStringLiteral("fields")]
                      .toArray(),
                  QJsonDocument::fromJson(c.fields).array())
            << c.table;

    // A 13-digit company number is kept whole.
    ASSERT_EQ(engine.UseConf(QStringLiteral("CONTRACTOR")), QStringLiteral("CONTRACTOR"));
    // With the third argument true, Replace appends a new record. The 13 digits exactly fill the
    // 13-wide CONTR_ID, so none may be cut.
    ASSERT_TRUE(
        engine.Replace(QStringLiteral("CONTR_ID"), vars::Value(QStringLiteral("1234567890123")), true));
    // The table is closed before the file is read back with dbfreadRows.
    engine.Close(QStringLiteral("CONTRACTOR"));
    // Exactly one row, because contractor gets no default rows.
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("contractor.dbf"), {"CONTR_ID"}),
              QList<QStringList>{{"1234567890123"}});
}

TEST_F(Generate, DefaultRowsAsStored) {
    ASSERT_TRUE(GENERATEDBF(firm));
    const auto payment =
        dbfreadRows(firm + QStringLiteral("payment.dbf"), {"PAY_CODE", "PAY_TEXT", "PAY_IBAN"});
    ASSERT_EQ(payment.size(), 29);
    // The indexes are 0-based, so rows 11 and 3, and rows 12 and 8, must be identical.
    EXPECT_EQ(payment[10], payment[2]);
    EXPECT_EQ(payment[11], payment[7]);
    // Row numbers are 1-based, hence c.row - 1 below. Each text is a PAY_TEXT stored cut to the
    // 35-character field width. For example, the row-3 text is exactly 35 characters.
    const struct {
        int row;
        const char* text;
    } cut[] = {
        {3, "ДОО пр.60-временна неработоспособно"},  {11, "ДОО пр.60-временна неработоспособно"},
        {4, "ДОО пр.60 осигурени само за инвалид"},  {8, "ДОО сл.60-временна неработоспособно"},
        {12, "ДОО сл.60-временна неработоспособно"}, {9, "ДОО сл.60 осигурени само за инвалид"},
        {13, "ДОО пр.60-самоосигуряващи се (всичк"}, {15, "ДОО сл.60-самоосигуряващи се (всичк"},
        {23, "ЗОВ - Обезщетение в/у врем. неработ"},
    };
    for (const auto& c : cut) EXPECT_EQ(payment[c.row - 1][1], QString::fromUtf8(c.text)) << c.row;
    // The last of the 29 rows is checked whole: code, text and IBAN.
    EXPECT_EQ(payment[28], (QStringList{"570910", "ГВРС", "BG79BUIB98888792830000"}));

    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("currency.dbf"),
                          {"CURR_NAME", "CURR_CODE", "WORD1", "WORDN", "CENT1", "CENTN", "ROD"}),
              (QList<QStringList>{
                  {"Български лев", "BGN", "лев", "лева", "ст", "ст", "мъжки"},
                  {"Евро", "EUR", "евро", "евро", "евроцент", "евроцента", "среден"},
                  {"Щатски долар", "USD", "долар", QStringLiteral("долар\u0061"), "цент", "цента", "мъжки"},
              }));
    // WORDN of the dollar: five Cyrillic letters, a Latin "a" (0x61), four blanks.
    const QByteArray currency = readFile(firm + QStringLiteral("currency.dbf"));
    // The file header is 32 bytes, plus one 32-byte descriptor for each of the 7 fields, plus 1
    // terminator byte: 257.
    const int header = 32 + 7 * 32 + 1;
    // The record length is 1 deletion-flag byte plus the seven widths: 1 + 79 = 80 bytes.
    const int record = 1 + 30 + 3 + 10 + 10 + 10 + 10 + 6;
    // The third record starts at 257 + 2 × 80 = 417. Skipping its flag, CURR_NAME, CURR_CODE and
    // WORD1 (1 + 30 + 3 + 10) puts WORDN at offset 461, 10 bytes long.
    const QByteArray wordn = currency.mid(header + 2 * record + 1 + 30 + 3 + 10, 10);
    // Raw bytes are compared, not decoded text, so the stored Latin letter and the trailing blanks
    // are checked exactly.
    EXPECT_EQ(wordn, QByteArray("\xE4\xEE\xEB\xE0\xF0"
                                "a    "));

    // Index 5 is the sixth and last of the budget rows.
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("budget.dbf"), {"BUDG_NAME", "BUDG_BIC", "BUDG_BANK"})[5],
              (QStringList{"СУСО-Дебит към ДОО", "BUIBBGSF", "СИБАНК"}));
    // Seven codes in record order; 7 and 8 are absent.
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("tdoc.dbf"), {"TDOC_CODE"}),
              (QList<QStringList>{{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"9"}}));
    // Padded with blanks in the file.
    const QByteArray tdoc = readFile(firm + QStringLiteral("tdoc.dbf"));
    // The header is 32 + 2 × 32 + 1 = 97 bytes. The first record's flag and its 1-wide TDOC_CODE
    // put its TDOC_NAME at offset 99, and all 20 bytes, blanks included, are compared.
    EXPECT_EQ(tdoc.mid(32 + 2 * 32 + 1 + 1 + 1, 20),
              text::toCp1251(QStringLiteral("декларация").leftJustified(20)));
}

TEST_F(Generate, TheFolderWithOrWithoutItsSeparatorAndAMissingLastLevel) {
    // Each folder is passed with a backslash, with no separator, or with a slash at its end.
    const struct {
        const char* sub;
        const char* suffix;
    } cases[] = {{"a", "\\"}, {"b", ""}, {"c", "/"}};
    // Only the parent "new" is made, so GENERATEDBF itself must create the last level.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/new")));
    for (const auto& c : cases) {
        const QString folder = program + QStringLiteral("/new/") + QLatin1String(c.sub);
        ASSERT_FALSE(fs::isDir(folder));
        // %FIRM_DIR% is pointed at the folder being made on each pass, with a trailing slash.
        context.values.insert(QStringLiteral("%FIRM_DIR%"), vars::Value(folder + u'/'));
        ASSERT_TRUE(GENERATEDBF(folder + QLatin1String(c.suffix))) << c.sub;
        // Listed by name, to match the sorted expected list.
        QStringList dbfs = QDir(folder).entryList({QStringLiteral("*.dbf")}, QDir::Files, QDir::Name);
        QStringList expected;
        for (const QString& t : kTables) expected.append(t + QStringLiteral(".dbf"));
        expected.sort();
        EXPECT_EQ(dbfs, expected) << c.sub;
        EXPECT_EQ(cdxFilesCount(folder), 11) << c.sub;
    }
}

TEST_F(Generate, WithoutAFolderTheFirmFolderIsTaken) {
    // With no argument, the tables are expected in the fixture's firm folder.
    ASSERT_TRUE(GENERATEDBF());
    EXPECT_TRUE(fs::isFile(firm + QStringLiteral("tdoc.dbf")));
}

TEST_F(Generate, AnExistingTableIsReplacedAndTheSelectionKept) {
    // A tdoc.dbf with an unrelated layout (one 5-wide field, three rows) already exists. Seven
    // TDOC_CODE rows afterwards show it was replaced, not kept or appended to.
    ASSERT_TRUE(makeTable(QStringLiteral("tdoc.dbf"), {"OTHER:5"}, {{"x"}, {"y"}, {"z"}}));
    ASSERT_TRUE(makeTable(QStringLiteral("keep.dbf"), {"K:1"}));
    // keep.dbf is opened so that it is the selected area. The run must leave the same area number
    // selected.
    ASSERT_TRUE(tables().use(firm + QStringLiteral("keep.dbf")));
    const int selected = tables().selected();
    ASSERT_TRUE(GENERATEDBF(firm));
    EXPECT_EQ(tables().selected(), selected);
    EXPECT_EQ(dbfreadRows(firm + QStringLiteral("tdoc.dbf"), {"TDOC_CODE"}).size(), 7);
}

TEST_F(Generate, ATableThatCannotBeMadeStopsWithAMessage) {
    {
        // While the fault object is in scope, every Open of a path containing currency.dbf fails.
        // The inner block ends it before the checks, so later reads are not affected.
        dbf::ScopedIoFault fault([](dbf::IoOp op, const QString& p) {
            return op == dbf::IoOp::Open && p.contains(QStringLiteral("currency.dbf"));
        });
        EXPECT_FALSE(GENERATEDBF(firm));
    }
    // Exactly one message, with the error title and the name of the failing file.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Грешка!"));
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("currency.dbf")));
    EXPECT_TRUE(ui.progresses.isEmpty());  // no index run
    // The failure leaves vudi.dbf unmade.
    EXPECT_FALSE(fs::isFile(firm + QStringLiteral("vudi.dbf")));
    // No work area is left open after the failed run.
    EXPECT_TRUE(tables().usedAreas().isEmpty());
}
