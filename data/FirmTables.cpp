/*
 * Builds the fixed list of nine firm tables once, on first use, with their column definitions and
 * default rows. It hands them out as DbfStructure copies or as a pointer found by logical name.
 * makeTables fills the list through two helpers: col makes a field with zero decimals, and row
 * turns UTF-16 literals into text values in column order. The list lives in a function-local
 * static, so pointers from firmTable stay valid for the rest of the run.
 */
#include "data/FirmTables.h"

namespace {

// Decimals are always zero here; no column in the list is numeric, so none needs them.
dbf::FieldDef col(const char* name, char type, int length) {
    dbf::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.length = length;
    f.decimals = 0;
    return f;
}

// Every default value becomes a text value, even code columns such as PAY_CODE; value i of a row
// belongs to column i.
QList<vars::Value> row(std::initializer_list<const char16_t*> values) {
    QList<vars::Value> r;
    for (const char16_t* v : values) r.append(vars::Value(QString::fromUtf16(v)));
    return r;
}

// The order of the appends is the creation order that firmTables() promises; each entry is {file
// name, logical name, columns, rows}.
QList<FirmTable> makeTables() {
    QList<FirmTable> t;

    // BANK ships with no default rows. The upgrade code treats a missing BANK_CURR column as the
    // mark of an older layout.
    t.append({QStringLiteral("bank"),
              QStringLiteral("BANK"),
              {col("BANK_IBAN", 'C', 22), col("BANK_NAME", 'C', 35), col("BANK_TOWN", 'C', 20),
               col("BANK_BRNCH", 'C', 20), col("BANK_ADDRS", 'C', 50), col("BANK_BIC", 'C', 8),
               col("BANK_CURR", 'C', 3), col("BANK_TYPE", 'C', 5)},
              {}});

    t.append({QStringLiteral("budget"),
              QStringLiteral("BUDGET"),
              {col("BUDG_NAME", 'C', 35), col("BUDG_IBAN", 'C', 22), col("BUDG_BIC", 'C', 8),
               col("BUDG_BANK", 'C', 50)},
              {
                  row({u"ТД на НАП-ДОО-София-град", u"BG40BUIB98888592829700", u"BUIBBGSF", u"СИБАНК"}),
                  row({u"ТД на НАП-НЗОК-София-град", u"BG19BUIB98888692829900", u"BUIBBGSF", u"СИБАНК"}),
                  row({u"ТД на НАП-ГВРС-София-град", u"BG79BUIB98888792830000", u"BUIBBGSF", u"СИБАНК"}),
                  row({u"ТД на НАП-ДЗПО-София-град", u"BG42BUIB98888892830100", u"BUIBBGSF", u"СИБАНК"}),
                  row({u"ТД на НАП-УПФ-София-град", u"BG05BUIB98888992830200", u"BUIBBGSF", u"СИБАНК"}),
                  row({u"СУСО-Дебит към ДОО", u"BG19BUIB98883392808003", u"BUIBBGSF", u"СИБАНК"}),
              }});

    // CONTR_ID takes its width from the shared constant, so the upgrade can detect an existing
    // table whose CONTR_ID is narrower.
    t.append({QStringLiteral("contractor"),
              QStringLiteral("CONTRACTOR"),
              {col("CONTR_NAME", 'C', 35), col("CONTR_ID", 'C', kContractorIdWidth),
               col("CONTR_IBAN", 'C', 22), col("CONTR_BIC", 'C', 8), col("CONTR_BANK", 'C', 35),
               col("CONTR_ADDR", 'C', 35), col("CONTR_LAND", 'C', 35)},
              {}});

    // In the dollar row WORDN ends in a Latin "a".
    t.append({QStringLiteral("currency"),
              QStringLiteral("CURRENCY"),
              {col("CURR_NAME", 'C', 30), col("CURR_CODE", 'C', 3), col("WORD1", 'C', 10),
               col("WORDN", 'C', 10), col("CENT1", 'C', 10), col("CENTN", 'C', 10), col("ROD", 'C', 6)},
              {
                  row({u"Български лев", u"BGN", u"лев", u"лева", u"ст", u"ст", u"мъжки"}),
                  row({u"Евро", u"EUR", u"евро", u"евро", u"евроцент", u"евроцента", u"среден"}),
                  row({u"Щатски долар", u"USD", u"долар", u"долар\u0061", u"цент", u"цента", u"мъжки"}),
              }});

    // VUDI is the only table with a memo column (DOC_DATA, type M) and a date column; it has no
    // default rows.
    t.append({QStringLiteral("vudi"),
              QStringLiteral("VUDI"),
              {col("DOC_ID", 'C', 24), col("DOC_DATE", 'D', 8), col("DOC_TYPE", 'C', 10),
               col("DOC_DATA", 'M', 10), col("DOC_NAME", 'C', 50)},
              {}});

    // PPL_EGN and PPL_EGN2 are ten characters wide, the same as the personal number width noted
    // for CONTR_ID.
    t.append({QStringLiteral("people"),
              QStringLiteral("PEOPLE"),
              {col("PPL_NAME", 'C', 50), col("PPL_EGN", 'C', 10), col("PPL_IDCARD", 'C', 9),
               col("PPL_EGN2", 'C', 10)},
              {}});

    // REASON has a single column and starts empty.
    t.append({QStringLiteral("reason"), QStringLiteral("REASON"), {col("REASON_TXT", 'C', 50)}, {}});

    // Texts longer than PAY_TEXT are stored cut to its 35 characters.
    const char16_t* nap = u"BG40BUIB98888592829700";
    // These account literals repeat values from BUDGET's rows; changing one here does not change
    // BUDGET.
    const char16_t* dzpo = u"BG42BUIB98888892830100";
    const char16_t* zov = u"BG19BUIB98888692829900";
    // PAY_CODE is six characters and every code here has exactly six digits, so none is padded or
    // cut.
    t.append({QStringLiteral("payment"),
              QStringLiteral("PAYMENT"),
              {col("PAY_CODE", 'C', 6), col("PAY_TEXT", 'C', 35), col("PAY_IBAN", 'C', 22)},
              {
                  row({u"550101", u"ДОО пр.60 3-та кат.труд", nap}),
                  row({u"550102", u"ДОО пр.60 2-ра кат.труд", nap}),
                  row({u"550104", u"ДОО пр.60-временна неработоспособност", nap}),
                  row({u"550108", u"ДОО пр.60 осигурени само за инвалидност", nap}),
                  row({u"550129", u"ДОО пр.60-соц. р-ди", nap}),
                  row({u"550131", u"ДОО сл.60 3-та кат.труд", nap}),
                  row({u"550132", u"ДОО сл.60 2-ра кат.труд", nap}),
                  row({u"550134", u"ДОО сл.60-временна неработоспособност", nap}),
                  row({u"550138", u"ДОО сл.60 осигурени само за инвалидност", nap}),
                  row({u"550159", u"ДОО сл.60-соц. р-ди", nap}),
                  row({u"550104", u"ДОО пр.60-временна неработоспособност", nap}),
                  row({u"550134", u"ДОО сл.60-временна неработоспособност", nap}),
                  row({u"550401", u"ДОО пр.60-самоосигуряващи се (всички соц. рискове)", nap}),
                  row({u"550402", u"ДОО пр.60-самоосигуряващи се", nap}),
                  row({u"550441", u"ДОО сл.60-самоосигуряващи се (всички соц. рискове)", nap}),
                  row({u"550442", u"ДОО сл.60-самоосигуряващи се", nap}),
                  row({u"550110", u"ДОО пр.60 - гр. договори", nap}),
                  row({u"550140", u"ДОО сл.60 - гр. договори", nap}),
                  row({u"550149", u"фонд ТЗПБ", nap}),
                  row({u"580121", u"ДЗПО в проф.фонд", dzpo}),
                  row({u"580123", u"ДЗПО в УПФ", dzpo}),
                  row({u"560101", u"ЗОВ - Работодател", zov}),
                  row({u"560104", u"ЗОВ - Обезщетение в/у врем. неработоспособност", zov}),
                  row({u"560109", u"ЗОВ - Неплатен отпуск", zov}),
                  row({u"560200", u"ЗОВ - Работник", zov}),
                  row({u"560402", u"ЗОВ - Самоосигуряващи се", zov}),
                  row({u"560406", u"ЗОВ - гр. договори", zov}),
                  row({u"560407", u"ЗОВ - гр. договори", zov}),
                  row({u"570910", u"ГВРС", u"BG79BUIB98888792830000"}),
              }});

    // TDOC_CODE is one character wide, matching the single-digit codes of its rows.
    t.append({QStringLiteral("tdoc"),
              QStringLiteral("TDOC"),
              {col("TDOC_CODE", 'C', 1), col("TDOC_NAME", 'C', 20)},
              {
                  row({u"1", u"декларация"}),
                  row({u"2", u"ревизонен акт"}),
                  row({u"3", u"наказ.постановление"}),
                  row({u"4", u"авансова вноска"}),
                  row({u"5", u"парт.номер на имот"}),
                  row({u"6", u"п.за прин.събиране"}),
                  row({u"9", u"други"}),
              }});
    return t;
}

}  // namespace

// Assigns columns, rows and name into a fresh DbfStructure. Qt lists share their data implicitly,
// so this stays cheap until either side is modified.
DbfStructure FirmTable::structure() const {
    DbfStructure s;
    s.Columns = columns;
    s.Values = rows;
    s.Name = name;
    return s;
}

const QList<FirmTable>& firmTables() {
    // The static is built on the first call (thread-safely under C++11) and lives until exit;
    // every call returns the same list.
    static const QList<FirmTable> tables = makeTables();
    return tables;
}

// A linear search with exact, case-sensitive comparison: "currency" finds nothing, while
// "CURRENCY" returns the fourth entry.
const FirmTable* firmTable(const QString& logicalName) {
    for (const FirmTable& t : firmTables())
        if (t.logicalName == logicalName) return &t;
    return nullptr;
}
