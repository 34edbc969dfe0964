// The shipped configuration tables and the document-field table (made at
// build time from their text sources): header bytes and every row as python3-dbfread reads them; and the
// maker's refusal of sources that would not give exactly their data.

#include "DataTestSupport.h"
#include "data/DeliveredTable.h"

using namespace datatest;

namespace {

// What the header of one shipped table must say: its record count, its header and record lengths
// in bytes, and its language byte.
struct HeaderFacts {
    const char* file;
    int records;
    int headerLength;
    int recordLength;
    int language;
};

// Reads an unsigned little-endian number of `bytes` bytes starting at `at`, highest byte first in
// the loop. The bytes 0xA1 0x00 at offset 8 give 161. At most four bytes fit in the result.
quint32 le(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
    return v;
}

}  // namespace

TEST(DeliveredTables, HeaderBytesAreExactlyTheShippedOnes) {
    // A header is 32 bytes, then one 32-byte descriptor per field, then a terminator. dconf.dbf
    // and index.dbf have four fields: 32+4*32+1 = 161. The other two have seven: 32+7*32+1 = 257.
    // A record is one flag byte plus its field widths: dconf.dbf gives 1+20+100+50+10 = 181, and
    // docnom.dbf gives 1+10+10+10+10+20+20+4 = 85.
    const HeaderFacts facts[] = {
        {"dconf.dbf", 9, 161, 181, 3},
        {"index.dbf", 11, 161, 221, 0},
        {"Menus.DBF", 29, 257, 150, 0xC9},
        {"docnom.dbf", 112, 257, 85, 0xC9},
    };
    for (const HeaderFacts& f : facts) {
        // Failures inside the loop name the table they came from.
        SCOPED_TRACE(f.file);
        const QByteArray b = readFile(stagedDbf() + u'/' + QLatin1String(f.file));
        // The file is exactly header, records and one end byte; dconf.dbf is 161 + 9*181 + 1 =
        // 1791 bytes. ASSERT stops this table here, so the byte reads below stay inside the file.
        ASSERT_EQ(b.size(), f.headerLength + f.records * f.recordLength + 1);
        EXPECT_EQ(quint8(b[0]), 3);  // dBASE III, no memo
        // Bytes 1 to 3 are the dBASE last-update date (year since 1900, month, day). They must
        // hold these fixed values, whatever day the table was built.
        EXPECT_EQ(quint8(b[1]), 6);
        EXPECT_EQ(quint8(b[2]), 6);
        EXPECT_EQ(quint8(b[3]), 9);
        // The record count is at 4 (four bytes); the header length is at 8 and the record length
        // at 10 (two bytes each).
        EXPECT_EQ(le(b, 4, 4), quint32(f.records));
        EXPECT_EQ(le(b, 8, 2), quint32(f.headerLength));
        EXPECT_EQ(le(b, 10, 2), quint32(f.recordLength));
        // Byte 29 is the language byte; each table has its own expected value.
        EXPECT_EQ(quint8(b[29]), f.language);
        // The last header byte, 0x0D, ends the field descriptors.
        EXPECT_EQ(b[f.headerLength - 1], '\r');
        EXPECT_EQ(b.back(), '\x1A');
        // The first byte of each record is its deletion flag, and a blank means the record is
        // live. The number streamed on failure is the record's 1-based position.
        for (int r = 0; r < f.records; ++r) EXPECT_EQ(b[f.headerLength + r * f.recordLength], ' ') << r + 1;
    }
}

TEST(DeliveredTables, TableRegistryRows) {
    const QString path = stagedDbf() + QStringLiteral("/dconf.dbf");
    const QJsonObject t = dbfread(path);
    // dbfread gives each field as [name, type, length, decimals], in file order.
    EXPECT_EQ(t[QStringLiteral("fields")].toArray(),
              QJsonDocument::fromJson(R"([["DBF_NAME","C",20,0],["DBF_PATH","C",100,0],
                                          ["DBF_DESC","C",50,0],["DBF_INDX","C",10,0]])")
                  .array());
    // The nine registry rows in file order. The paths keep the %FIRM_DIR% placeholder and
    // backslashes as they are stored.
    const QList<QStringList> expected = {
        {"BANK", "%FIRM_DIR%\\bank.dbf", "Номенклатура: банки", "BANK"},
        {"CURRENCY", "%FIRM_DIR%\\currency.dbf", "Номенклатура: валути", "CURRENCY"},
        {"REASON", "%FIRM_DIR%\\reason.dbf", "Номенклатура: основания", "REASON"},
        {"PEOPLE", "%FIRM_DIR%\\people.dbf", "Номенклатура: упълномощени лица", "PEOPLE"},
        {"VUDI", "%FIRM_DIR%\\vudi.dbf", "База данни за документи", "VUDI"},
        {"CONTRACTOR", "%FIRM_DIR%\\contractor.dbf", "Номенклатура: контрагенти", "CONTRACTOR"},
        {"BUDGET", "%FIRM_DIR%\\budget.dbf", "Номенклатура: бюджетни контрагенти", "BUDGET"},
        {"PAYMENT", "%FIRM_DIR%\\payment.dbf", "Номенклатура: видове плащане", "PAYMENT"},
        {"TDOC", "%FIRM_DIR%\\tdoc.dbf", "Номенклатура: вид документ", "TDOC"},
    };
    // The order of the names given sets the column order of each row.
    EXPECT_EQ(dbfreadRows(path, {"DBF_NAME", "DBF_PATH", "DBF_DESC", "DBF_INDX"}), expected);
}

TEST(DeliveredTables, IndexRegistryRows) {
    const QString path = stagedDbf() + QStringLiteral("/index.dbf");
    EXPECT_EQ(dbfread(path)[QStringLiteral("fields")].toArray(),
              QJsonDocument::fromJson(R"([["IND_INDX","C",10,0],["IND_EXPR","C",100,0],
                                          ["IND_PATH","C",100,0],["IND_TAG","C",10,0]])")
                  .array());
    // Each row ties a registry name (the DBF_INDX value above) to a key expression, an index file
    // and a tag.
    const QList<QStringList> expected = {
        {"CONTRACTOR", "CONTR_NAME", "%FIRM_DIR%\\contractor1.cdx", "CONTRACT1"},
        {"CONTRACTOR", "CONTR_IBAN", "%FIRM_DIR%\\contractor2.cdx", "CONTRACT2"},
        {"CONTRACTOR", "CONTR_BANK", "%FIRM_DIR%\\contractor3.cdx", "CONTRACT3"},
        {"BANK", "BANK_NAME", "%FIRM_DIR%\\bank1.cdx", "BANK1"},
        {"CURRENCY", "CURR_CODE", "%FIRM_DIR%\\currency1.cdx", "CURRENCY1"},
        {"CURRENCY", "CURR_NAME", "%FIRM_DIR%\\currency2.cdx", "CURRENCY2"},
        {"REASON", "REASON_TXT", "%FIRM_DIR%\\reason1.cdx", "REASON1"},
        {"PEOPLE", "PPL_NAME", "%FIRM_DIR%\\people1.cdx", "PEOPLE1"},
        {"VUDI", "DOC_DATE^", "%FIRM_DIR%\\vudi1.cdx", "VUDI1"},
        {"PAYMENT", "PAY_IBAN+PAY_TEXT", "%FIRM_DIR%\\payment.cdx", "PAYMENT1"},
        {"TDOC", "TDOC_CODE", "%FIRM_DIR%\\tdoc.cdx", "TDOC1"},
    };
    EXPECT_EQ(dbfreadRows(path, {"IND_INDX", "IND_EXPR", "IND_PATH", "IND_TAG"}), expected);
}

TEST(DeliveredTables, MenuTableRowsInFileOrder) {
    const QString path = stagedDbf() + QStringLiteral("/Menus.DBF");
    EXPECT_EQ(dbfread(path)[QStringLiteral("fields")].toArray(),
              QJsonDocument::fromJson(R"([["CLAS","N",3,0],["LEVEL","N",3,0],["NUMBER","N",3,0],
                                          ["FPROMPT","C",50,0],["FRESULT","C",25,0],["FMESSAGE","C",60,0],
                                          ["FICON","N",5,0]])")
                  .array());
    // dbfread gives a blank numeric field as "" (None); class 20 is stored 1, 2, 5, 4, 3, 6...
    const QList<QStringList> expected = {
        {"0", "10", "1", "Системни", "", "Важни програмни функции за поддръжка на програмата", "0"},
        {"0", "20", "2", "Документи", "", "Въвеждане и печат на банкови документи", "0"},
        {"0", "30", "3", "Номенклатури", "", "Номенклатури с най-често използваните обекти", "0"},
        {"0", "50", "5", "Помощ", "", "Помощна информация", "0"},
        {"10", "0", "1", "Индексиране", "Indx()", "Създаване и актуализиране на индексни файлове", "10101"},
        {"10", "0", "2", "Пакетиране", "Pack()", "Физическо изтриване на маркираните данни", "10102"},
        {"10", "0", "3", "", "", "", "0"},
        {"10", "0", "4", "Настройки", "Setup()", "Настройки на функционалността на програмата", "10104"},
        {"20", "0", "1", "Отваряне на документ", "OpenDoc()",
         "Използване на вече създаден документ за база за нов", "10201"},
        {"20", "0", "2", "", "", "", "0"},
        {"20", "0", "5", "Вносна бележка", "VB()", "Попълване на вносна бележка", "0"},
        {"20", "0", "4", "Нареждане разписка", "NR()", "Попълване на нареждане разписка", "0"},
        {"20", "0", "3", "Преводно нареждане за кредитен превод", "PNKP()",
         "Попълване на преводно нареждане за кредитен превод", "0"},
        {"20", "0", "6", "Преводно нареждане за директен дебит", "PNDD()",
         "Попълване на преводно нареждане за директен дебит", "0"},
        {"20", "0", "7", "Съгласие за директен дебит", "SDD()", "Попълване на съгласие за директен дебит",
         "0"},
        {"20", "0", "8", "", "", "", "0"},
        {"20", "", "9", "Пр.нареждане за плащане към бюджета", "PNVB()",
         "Преводно нареждане/вносна бележка за плащане от/към бюджета", ""},
        {"20", "0", "10", "Пр.нареждане за плащане към бюджета (многоредово)", "PNVBM()",
         "Преводно нареждане/вносна бележка за плащане от/към бюджета", "0"},
        {"30", "0", "1", "Банки", "NomEdit(\"BANK\")", "Списък от банки", "0"},
        {"30", "0", "2", "Контрагенти", "NomEdit(\"CONTRACTOR\")", "Списък от контрагенти", "0"},
        {"30", "0", "3", "Валути", "NomEdit(\"CURRENCY\")", "Типове валути", "0"},
        {"30", "0", "4", "Основания", "NomEdit(\"REASON\")", "Често използвани основания за плащане", "0"},
        {"30", "0", "5", "Упълномощени лица", "NomEdit(\"PEOPLE\")", "Списък от упълномощени лица", "0"},
        {"30", "0", "6", "", "", "", ""},
        {"30", "0", "7", "Бюджетни контрагенти", "NomEdit(\"BUDGET\")", "Списък от бюджетни контрагенти",
         "0"},
        {"30", "0", "8", "Вид плащане", "NomEdit(\"PAYMENT\")", "Вид плащане за бюджетни плащания", "0"},
        {"50", "0", "1", "Помощ", "Help()", "Помощна система на програмата", "0"},
        {"50", "0", "2", "", "", "", "0"},
        {"50", "0", "3", "За НУВ Документи...", "About()", "Информация за програмата", "0"},
    };
    // Rows are compared in file order, so the stored order 5, 4, 3 inside class 20 is checked as
    // well.
    EXPECT_EQ(dbfreadRows(path, {"CLAS", "LEVEL", "NUMBER", "FPROMPT", "FRESULT", "FMESSAGE", "FICON"}),
              expected);

    // A blank numeric field is blanks in the file, not a zero.
    const QByteArray b = readFile(path);
    // Record 17 starts after the 257-byte header and 16 records of 150 bytes: 257 + 2400 = 2657.
    const int pnvb = 257 + 16 * 150;  // record 17
    // LEVEL follows the flag byte and the 3-byte CLAS, so it sits at +4, 3 bytes wide.
    EXPECT_EQ(b.mid(pnvb + 4, 3), QByteArray("   "));
    // FICON is at 1+3+3+3+50+25+60 = 145, 5 bytes wide; 145 + 5 = 150, the record length.
    EXPECT_EQ(b.mid(pnvb + 1 + 3 + 3 + 3 + 50 + 25 + 60, 5), QByteArray("     "));
    // A stored zero is right-aligned in its width, unlike the blank above: CLAS of record 1 at 258
    // reads "  0".
    EXPECT_EQ(b.mid(257 + 1, 3), QByteArray("  0"));
}

namespace {

// One field group of the document-field table as its documentation lists it:
// the rows it takes (in the table's order of rows) and its fields in row order,
// the key field first; a field "" is a row that only adds a picker column.
struct Group {
    // The group number; nullptr for the per-line groups, whose number lineGroupNumber derives.
    const char* number;
    const char* type;
    const char* table;
    // 1-based row numbers, one for each entry of `fields`, at the same position.
    QList<int> rows;
    QList<QStringList> fields;  // {field, column, title, validator}
};

// Both ends are included: span(104, 106) is 104, 105, 106, and `from` above `to` gives an empty
// list.
QList<int> span(int from, int to) {
    QList<int> r;
    for (int i = from; i <= to; ++i) r << i;
    return r;
}

// Builds a bank group's fields. bankFields(true, false, "ValidIBAN") gives seven fields, the three
// address fields, МЯСТО, IBAN, ПРИ БАНКА and ВИД ВАЛУТА, matching group 1's rows 1-4 and 104-106.
// bankFields(false, true, "") gives six: the address fields, IBAN_OUR, BIC_OUR and ВИД ВАЛУТА.
QList<QStringList> bankFields(bool town, bool ours, const char* ibanCheck) {
    QList<QStringList> f = {{"ДО БАНКА", "BANK_NAME", "Банка", ""},
                            {"КЛОН", "BANK_BRNCH", "Клон", ""},
                            {"АДРЕС", "BANK_ADDRS", "Адрес", ""}};
    if (town) f << QStringList{"МЯСТО", "BANK_TOWN", "Град", ""};
    if (ours) {
        f << QStringList{"IBAN_OUR", "BANK_IBAN", "IBAN", "ValidIBAN"}
          << QStringList{"BIC_OUR", "BANK_BIC", "BIC", ""};
    } else {
        f << QStringList{"IBAN", "BANK_IBAN", "IBAN", ibanCheck};
        if (town) f << QStringList{"ПРИ БАНКА", "BANK_NAME", "Банка", ""};
    }
    f << QStringList{"ВИД ВАЛУТА", "BANK_CURR", "Вал", ""};
    return f;
}

// The currency pair shared by several groups: the code field is the key, and the name only adds a
// picker column.
const QList<QStringList> kCurrency = {{"ВИД ВАЛУТА", "CURR_CODE", "Код", ""},
                                      {"", "CURR_NAME", "Валута", ""}};

QList<Group> documentFieldGroups() {
    QList<Group> g = {
        {"1", "vb", "BANK", span(1, 4) + span(104, 106), bankFields(true, false, "ValidIBAN")},
        {"2",
         "vb",
         "CONTRACTOR",
         span(5, 7),
         {{"ИМЕ", "CONTR_NAME", "Име", ""},
          {"IBAN", "CONTR_IBAN", "IBAN", "ValidIBAN"},
          {"ПРИ БАНКА", "CONTR_BANK", "Банка", ""}}},
        {"3", "vb", "CURRENCY", span(8, 9), kCurrency},
        {"4",
         "vb",
         "PEOPLE",
         span(10, 12),
         {{"ВНОСИТЕЛ", "PPL_NAME", "Упълномощено лице", ""},
          {"", "PPL_EGN", "ЕГН", "ValidEGN"},
          {"", "PPL_EGN2", "ЛНЧ", ""}}},
        {"5", "vb", "REASON", {13}, {{"ОСНОВАНИЕ", "REASON_TXT", "Основание за внасяне", ""}}},
        {"6", "nr", "BANK", span(14, 17) + span(102, 103) + QList<int>{107},
         bankFields(true, false, "ValidIBAN")},
        {"8", "nr", "CURRENCY", span(18, 19), kCurrency},
        {"9",
         "nr",
         "PEOPLE",
         span(20, 22),
         {{"ЛИЦЕ", "PPL_NAME", "Упълномощено лице", ""},
          {"ЛК", "PPL_IDCARD", "Док. за самоличност", ""},
          {"ЕГН", "PPL_EGN", "ЕГН", "ValidEGN"}}},
        {"10", "sdd", "BANK", span(23, 25) + QList<int>{27, 112}, bankFields(false, false, "")},
        {"11", "sdd", "CONTRACTOR", {26}, {{"ИМЕ", "CONTR_NAME", "Име", ""}}},
        {"12", "sdd", "CURRENCY", span(28, 29), kCurrency},
        {"13", "pnvb", "BANK", span(30, 32) + span(40, 41) + QList<int>{108}, bankFields(false, true, "")},
        {"14",
         "pnvb",
         "BUDGET",
         span(33, 35) + QList<int>{39},
         {{"ИМЕ", "BUDG_NAME", "Име", ""},
          {"IBAN", "BUDG_IBAN", "IBAN", "ValidIBAN"},
          {"BIC ПОЛ", "BUDG_BIC", "BIC", ""},
          {"ПРИ БАНКА", "BUDG_BANK", "Банка", ""}}},
        {"15", "pnvb", "CURRENCY", span(36, 37), kCurrency},
        {"16", "pnvb", "REASON", {38}, {{"ОСНОВАНИЕ", "REASON_TXT", "Основание за плащане", ""}}},
        {"100",
         "pnvb",
         "PAYMENT",
         span(42, 43),
         {{"ВИД_ПЛАЩ1", "PAY_CODE", "Код", ""}, {"ОСНОВАНИЕ", "PAY_TEXT", "Текст", ""}}},
        {"17", "pnkp", "BANK", span(44, 46) + span(52, 53) + QList<int>{109}, bankFields(false, true, "")},
        {"18",
         "pnkp",
         "CONTRACTOR",
         span(47, 50),
         {{"ИМЕ", "CONTR_NAME", "Име", ""},
          {"IBAN", "CONTR_IBAN", "IBAN", "ValidIBAN"},
          {"ПРИ БАНКА", "CONTR_BANK", "Банка", ""},
          {"BIC ПОЛ", "CONTR_BIC", "BIC", ""}}},
        {"19", "pnkp", "REASON", {51}, {{"ОСНОВАНИЕ", "REASON_TXT", "Основание за плащане", ""}}},
        {"20", "pnkp", "CURRENCY", span(54, 55), kCurrency},
        {"21", "pndd", "BANK", span(56, 58) + span(63, 64) + QList<int>{111}, bankFields(false, true, "")},
        {"22",
         "pndd",
         "BUDGET",
         span(59, 62),
         {{"ИМЕ", "BUDG_NAME", "Име", ""},
          {"IBAN", "BUDG_IBAN", "IBAN", "ValidIBAN"},
          {"ПРИ БАНКА", "BUDG_BANK", "Банка", ""},
          {"BIC ПОЛ", "BUDG_BIC", "BIC", ""}}},
        {"23", "pndd", "CURRENCY", span(65, 66), kCurrency},
        {"24",
         "pndd",
         "PAYMENT",
         span(67, 68),
         {{"ОСН2", "PAY_CODE", "Вид плащане", ""}, {"ОСН3", "PAY_TEXT", "Текст", ""}}},
        {"25", "pnvbm", "BANK", span(69, 71) + span(78, 79) + QList<int>{110}, bankFields(false, true, "")},
        {"26",
         "pnvbm",
         "BUDGET",
         span(72, 75),
         {{"ИМЕ", "BUDG_NAME", "Име", ""},
          {"IBAN", "BUDG_IBAN", "IBAN", "ValidIBAN"},
          {"ПРИ БАНКА", "BUDG_BANK", "Банка", ""},
          {"BIC ПОЛ", "BUDG_BIC", "BIC", ""}}},
        {"27", "pnvbm", "CURRENCY", span(76, 77), kCurrency},
        {"36",
         "pnvb",
         "TDOC",
         span(92, 93),
         {{"ВИД*", "TDOC_CODE", "Вид", ""}, {"", "TDOC_NAME", "Документ", ""}}},
    };
    // The four lines of the multi-line order.
    for (int line = 1; line <= 4; ++line) {
        const QString n = QString::number(line);
        g.append({nullptr,
                  "pnvbm",
                  "PAYMENT",
                  span(78 + 2 * line, 79 + 2 * line),
                  {{"ВИД_ПЛАЩ" + n, "PAY_CODE", "Код", ""}, {"ОСН" + n, "PAY_TEXT", "Текст", ""}}});
        g.append({nullptr,
                  "pnvbm",
                  "REASON",
                  {87 + line},
                  {{"ОСН" + n, "REASON_TXT", "Основание за плащане", ""}}});
        g.append({nullptr,
                  "pnvbm",
                  "TDOC",
                  span(92 + 2 * line, 93 + 2 * line),
                  {{"ВИД_ДК*" + n, "TDOC_CODE", "Вид", ""}, {"", "TDOC_NAME", "Документ", ""}}});
    }
    return g;
}

// The group number of a line group: payment 28-31, reason 32-35, document kind 37-40.
QString lineGroupNumber(const Group& g) {
    // The line number is the last character of the first field name: "ВИД_ПЛАЩ1" gives 28, "ОСН1"
    // under REASON gives 32, and "ВИД_ДК*1" gives 37. Only one digit is read.
    const int line = g.fields.first().first().right(1).toInt();
    if (QLatin1String(g.table) == u"PAYMENT") return QString::number(27 + line);
    if (QLatin1String(g.table) == u"REASON") return QString::number(31 + line);
    return QString::number(36 + line);
}

}  // namespace

TEST(DeliveredTables, DocumentFieldTableRowsAndGroups) {
    const QString path = stagedDbf() + QStringLiteral("/docnom.dbf");
    EXPECT_EQ(dbfread(path)[QStringLiteral("fields")].toArray(),
              QJsonDocument::fromJson(R"([["DN_DFILE","C",10,0],["DN_DFIELD","C",10,0],["DN_NFILE","C",10,0],
                                          ["DN_NFIELD","C",10,0],["DN_FTITLE","C",20,0],["DN_VALID","C",20,0],
                                          ["DN_GROUP","C",4,0]])")
                  .array());
    // 112 empty rows. Each group fills its own; any row that no group claims stays empty and then
    // differs from the table's row.
    QList<QStringList> expected(112);
    QSet<QString> numbers;
    for (const Group& g : documentFieldGroups()) {
        const QString number = g.number ? QLatin1String(g.number) : lineGroupNumber(g);
        numbers.insert(number);
        // A group must give exactly one field for each of its rows.
        ASSERT_EQ(g.rows.size(), g.fields.size()) << number.toStdString();
        for (qsizetype i = 0; i < g.rows.size(); ++i) {
            const QStringList& f = g.fields[i];
            QStringList& row = expected[g.rows[i] - 1];
            // A row claimed by two groups stops the test and names the row.
            ASSERT_TRUE(row.isEmpty()) << "row " << g.rows[i] << " twice";
            // The key field, the first of its group, carries "*" after the group number: group 1's
            // first row ends in "1*" and the rest in "1".
            row = {QLatin1String(g.type),
                   f[0],
                   QLatin1String(g.table),
                   f[1],
                   f[2],
                   f[3],
                   number + (i == 0 ? QStringLiteral("*") : QString())};
        }
    }
    // 28 numbered groups plus 12 line groups (28-31, 32-35, 37-40) give 40 distinct numbers.
    EXPECT_EQ(numbers.size(), 40);
    EXPECT_EQ(dbfreadRows(path, {"DN_DFILE", "DN_DFIELD", "DN_NFILE", "DN_NFIELD", "DN_FTITLE", "DN_VALID",
                                 "DN_GROUP"}),
              expected);
}

// Each source is in the maker's text form: optional "@option\tvalue" lines and "#" comment lines,
// a tab-separated list of NAME:TYPE:LEN fields, then one record per line. Each case names a piece
// that the error text must contain, in any case of letters.
TEST(DeliveredTables, SourcesThatWouldNotGiveTheirDataExactlyAreRefused) {
    const struct {
        const char* source;
        const char* why;
    } cases[] = {
        {"A:C:3\nABCD\n", "line 2: record 1: \"ABCD\" is longer than the 3 bytes of A"},
        {"A:C:3\tB:C:2\nx\n", "1 cells for 2 fields"},
        {"A:X:3\nx\n", "unsupported field type"},
        {"A:C\nx\n", "bad field"},
        {"A:N:3\nabc\n", "not a number"},
        {"A:N:2\n123\n", "does not fit"},
        {"A:M:10\nx\n", "no memo"},
        {"@language\t300\nA:C:3\n", "code page"},
        {"@colour\tred\nA:C:3\n", "unknown option"},
        {"# only a comment\n", "no field list"},
    };
    for (const auto& c : cases) {
        QString error;
        // The result tests false for a refusal; t.tsv is the source's name.
        EXPECT_FALSE(buildDeliveredTable(QByteArray(c.source), QStringLiteral("t.tsv"), &error)) << c.source;
        EXPECT_TRUE(error.contains(QLatin1String(c.why), Qt::CaseInsensitive)) << c.source << " -> " << error;
    }
    // A Cyrillic value is measured in its 1251 bytes: 3 letters fit 3.
    QString error;
    // With @language 3, the three Cyrillic letters take three bytes, one per letter, and fit A's 3
    // bytes. Measured as UTF-8 they would take six bytes and be refused as longer, like the first
    // case.
    const auto ok =
        buildDeliveredTable(QByteArray("@language\t3\nA:C:3\nБГН\n"), QStringLiteral("t.tsv"), &error);
    ASSERT_TRUE(ok) << error;
    // The first field of record 1 is at 66: 32 header bytes, one 32-byte descriptor, the
    // terminator, then the deletion flag.
    EXPECT_EQ(ok->mid(32 + 32 + 1 + 1, 3), QByteArray("\xC1\xC3\xCD"));
}
