// The shipped configuration tables (made at build time from their text
// sources): header bytes and every row as python3-dbfread reads them; and the
// maker's refusal of sources that would not give exactly their data.

#include "DataTestSupport.h"
#include "data/DeliveredTable.h"

using namespace datatest;

namespace {

struct HeaderFacts {
    const char* file;
    int records;
    int headerLength;
    int recordLength;
    int language;
};

quint32 le(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | quint8(b[at + i]);
    return v;
}

}  // namespace

TEST(DeliveredTables, HeaderBytesAreExactlyTheShippedOnes) {
    const HeaderFacts facts[] = {
        {"dconf.dbf", 9, 161, 181, 3},
        {"index.dbf", 11, 161, 221, 0},
        {"Menus.DBF", 29, 257, 150, 0xC9},
    };
    for (const HeaderFacts& f : facts) {
        SCOPED_TRACE(f.file);
        const QByteArray b = readFile(stagedDbf() + u'/' + QLatin1String(f.file));
        ASSERT_EQ(b.size(), f.headerLength + f.records * f.recordLength + 1);
        EXPECT_EQ(quint8(b[0]), 3);  // dBASE III, no memo
        EXPECT_EQ(quint8(b[1]), 6);
        EXPECT_EQ(quint8(b[2]), 6);
        EXPECT_EQ(quint8(b[3]), 9);
        EXPECT_EQ(le(b, 4, 4), quint32(f.records));
        EXPECT_EQ(le(b, 8, 2), quint32(f.headerLength));
        EXPECT_EQ(le(b, 10, 2), quint32(f.recordLength));
        EXPECT_EQ(quint8(b[29]), f.language);
        EXPECT_EQ(b[f.headerLength - 1], '\r');
        EXPECT_EQ(b.back(), '\x1A');
        for (int r = 0; r < f.records; ++r) EXPECT_EQ(b[f.headerLength + r * f.recordLength], ' ') << r + 1;
    }
}

TEST(DeliveredTables, TableRegistryRows) {
    const QString path = stagedDbf() + QStringLiteral("/dconf.dbf");
    const QJsonObject t = dbfread(path);
    EXPECT_EQ(t[QStringLiteral("fields")].toArray(),
              QJsonDocument::fromJson(R"([["DBF_NAME","C",20,0],["DBF_PATH","C",100,0],
                                          ["DBF_DESC","C",50,0],["DBF_INDX","C",10,0]])")
                  .array());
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
    EXPECT_EQ(dbfreadRows(path, {"DBF_NAME", "DBF_PATH", "DBF_DESC", "DBF_INDX"}), expected);
}

TEST(DeliveredTables, IndexRegistryRows) {
    const QString path = stagedDbf() + QStringLiteral("/index.dbf");
    EXPECT_EQ(dbfread(path)[QStringLiteral("fields")].toArray(),
              QJsonDocument::fromJson(R"([["IND_INDX","C",10,0],["IND_EXPR","C",100,0],
                                          ["IND_PATH","C",100,0],["IND_TAG","C",10,0]])")
                  .array());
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
    EXPECT_EQ(dbfreadRows(path, {"CLAS", "LEVEL", "NUMBER", "FPROMPT", "FRESULT", "FMESSAGE", "FICON"}),
              expected);

    // A blank numeric field is blanks in the file, not a zero.
    const QByteArray b = readFile(path);
    const int pnvb = 257 + 16 * 150;  // record 17
    EXPECT_EQ(b.mid(pnvb + 4, 3), QByteArray("   "));
    EXPECT_EQ(b.mid(pnvb + 1 + 3 + 3 + 3 + 50 + 25 + 60, 5), QByteArray("     "));
    EXPECT_EQ(b.mid(257 + 1, 3), QByteArray("  0"));
}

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
        EXPECT_FALSE(buildDeliveredTable(QByteArray(c.source), QStringLiteral("t.tsv"), &error)) << c.source;
        EXPECT_TRUE(error.contains(QLatin1String(c.why), Qt::CaseInsensitive)) << c.source << " -> " << error;
    }
    // A Cyrillic value is measured in its 1251 bytes: 3 letters fit 3.
    QString error;
    const auto ok =
        buildDeliveredTable(QByteArray("@language\t3\nA:C:3\nБГН\n"), QStringLiteral("t.tsv"), &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->mid(32 + 32 + 1 + 1, 3), QByteArray("\xC1\xC3\xCD"));
}
