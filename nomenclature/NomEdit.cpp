/*
 * Turns one table of column definitions into the column descriptors of a nomenclature's
 * stand-alone window, then opens that window. nomenclatureColumns keeps the definition rows of the
 * named table in their listed order. A row that depends on a field makes it read that table's
 * field names once, through fieldsOf. A row with a choice list gets either a fixed list or one
 * read from another table through tableList. NomEdit gives the window these columns, switches on
 * editing, appending and deleting, and runs it only when Create succeeds.
 */
#include "nomenclature/NomEdit.h"

#include <QSet>

#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "data/TableFailure.h"
#include "nomenclature/NomEditor.h"
#include "platform/table/WorkArea.h"
#include "platform/text/XbaseString.h"

using vars::Value;

namespace {

// The list a column offers. Only a column with None gets its validator (see the switch below), so
// a list column never carries one.
enum class Choices { None, BankKinds, CurrencyCodes, Genders, BudgetIbans };
// Always keeps the row; FieldPresent keeps it only when the table has the row's own field;
// Word1Present keeps it only when the table has WORD1.
enum class When { Always, FieldPresent, Word1Present };

struct ColumnDefinition {
    const char* table;
    const char* field;
    const char16_t* heading;
    bool required;
    Choices choices;
    // An empty string means no validator; the code tests its first character.
    const char* validator;
    When when;
};

constexpr Choices kNoList = Choices::None;
constexpr When kAlways = When::Always;

// The rows of one table stand in the order its columns appear in the window.
const ColumnDefinition kColumns[] = {
    {"BANK", "BANK_TYPE", u"Вид", true, Choices::BankKinds, "", When::FieldPresent},
    {"BANK", "BANK_CURR", u"Валута", true, Choices::CurrencyCodes, "", When::FieldPresent},
    {"BANK", "BANK_NAME", u"Банка", true, kNoList, "", kAlways},
    {"BANK", "BANK_IBAN", u"IBAN", false, kNoList, "ValidIBAN", kAlways},
    {"BANK", "BANK_BIC", u"BIC", false, kNoList, "", kAlways},
    {"BANK", "BANK_ADDRS", u"Адрес", false, kNoList, "", kAlways},
    {"BANK", "BANK_TOWN", u"Град", false, kNoList, "", kAlways},
    {"BANK", "BANK_BRNCH", u"Клон", false, kNoList, "", kAlways},
    {"CONTRACTOR", "CONTR_NAME", u"Наименование", true, kNoList, "", kAlways},
    {"CONTRACTOR", "CONTR_ID", u"Ид.номер", false, kNoList, "TestID", kAlways},
    {"CONTRACTOR", "CONTR_IBAN", u"IBAN", false, kNoList, "ValidIBAN", kAlways},
    {"CONTRACTOR", "CONTR_BIC", u"BIC", false, kNoList, "", kAlways},
    {"CONTRACTOR", "CONTR_BANK", u"Банка", false, kNoList, "", kAlways},
    {"CONTRACTOR", "CONTR_ADDR", u"Адрес", false, kNoList, "", kAlways},
    {"CONTRACTOR", "CONTR_LAND", u"Държава", false, kNoList, "", kAlways},
    {"CURRENCY", "CURR_CODE", u"Код", true, kNoList, "", kAlways},
    {"CURRENCY", "CURR_NAME", u"Наименование", false, kNoList, "", kAlways},
    {"CURRENCY", "WORD1", u"С думи-валута ед.ч.", false, kNoList, "", When::Word1Present},
    {"CURRENCY", "WORDN", u"С думи-валута мн.ч.", false, kNoList, "", When::Word1Present},
    {"CURRENCY", "CENT1", u"С думи-стотни ед.ч.", false, kNoList, "", When::Word1Present},
    {"CURRENCY", "CENTN", u"С думи-стотни мн.ч.", false, kNoList, "", When::Word1Present},
    {"CURRENCY", "ROD", u"Род", true, Choices::Genders, "", When::Word1Present},
    {"REASON", "REASON_TXT", u"Основание", true, kNoList, "", kAlways},
    {"PEOPLE", "PPL_NAME", u"Име", true, kNoList, "", kAlways},
    {"PEOPLE", "PPL_IDCARD", u"№ на личната карта", false, kNoList, "", kAlways},
    {"PEOPLE", "PPL_EGN", u"ЕГН", false, kNoList, "ValidEGN", kAlways},
    {"PEOPLE", "PPL_EGN2", u"ЛНЧ", false, kNoList, "", kAlways},
    {"BUDGET", "BUDG_NAME", u"Наименование", true, kNoList, "", kAlways},
    {"BUDGET", "BUDG_IBAN", u"IBAN", false, kNoList, "ValidIBAN", kAlways},
    {"BUDGET", "BUDG_BIC", u"BIC", false, kNoList, "", kAlways},
    {"BUDGET", "BUDG_BANK", u"Банка", false, kNoList, "", kAlways},
    {"PAYMENT", "PAY_CODE", u"Код", true, kNoList, "", kAlways},
    {"PAYMENT", "PAY_TEXT", u"Описание", false, kNoList, "", kAlways},
    {"PAYMENT", "PAY_IBAN", u"Към IBAN", false, Choices::BudgetIbans, "", kAlways},
};

// Each text is both the stored value and the shown text; the empty text of the bank kinds gives an
// empty first choice.
QList<ListPair> fixedList(std::initializer_list<const char16_t*> texts) {
    QList<ListPair> pairs;
    for (const char16_t* t : texts) pairs.append({Value(QString::fromUtf16(t)), QString::fromUtf16(t)});
    return pairs;
}

// The empty choice, then the non-blank values of a column of a table as they
// are stored, in the order in which the data store opens the table. When the
// table does not open, or the walk through it stops short, the user is told
// why: the list holds what could be read.
QList<ListPair> tableList(DatabaseEngine& store, const QString& table, const QString& column,
                          const QString& heading) {
    QList<ListPair> pairs{{Value(QString()), QString()}};
    const QString alias = store.UseConf(table, false, true);
    // Taken right after opening. When the column is walked, the walk's result replaces it, so a
    // complete walk clears an open warning.
    std::optional<TableProblem> problem = store.lastOpenProblem();
    if (dbf::WorkArea* area = alias.isEmpty() ? nullptr : store.tables().area(alias)) {
        // A position of 0 means the table lacks the column: the list then holds only the empty
        // choice, and the user is told only if opening reported a problem.
        if (const int pos = area->fieldPos(column)) {
            for (area->goTop(); !area->eof(); area->skip(1)) {
                const QString value = area->value(pos).toText();
                // Blank values are skipped, duplicates kept.
                if (!text::isBlank(value)) pairs.append({Value(value), value});
            }
            problem = moveProblem(*area);
        }
    }
    // Closed whether or not the column was found.
    if (!alias.isEmpty()) store.Close(alias);
    if (problem)
        store.ui().message(
            store.messageOwner(), QStringLiteral("Внимание!"),
            QStringLiteral("Изборът в колона \"%1\" не е пълен:#").arg(heading) + problem->text());
    return pairs;
}

// The fields of a table (in capitals); nothing when it does not open.
QSet<QString> fieldsOf(DatabaseEngine& store, const QString& table) {
    QSet<QString> fields;
    const QString alias = store.UseConf(table, false, true);
    // With no alias the set is empty, so every conditional column of the table is dropped.
    if (alias.isEmpty()) return fields;
    if (dbf::WorkArea* area = store.tables().area(alias))
        for (int i = 1; i <= area->fieldCount(); ++i) fields.insert(area->fieldName(i).toUpper());
    store.Close(alias);
    return fields;
}

}  // namespace

QList<ColumnDescriptor> nomenclatureColumns(const QString& table, DatabaseEngine& store) {
    // Trailing blanks are dropped, so "BANK" followed by blanks still matches "BANK".
    const QString name = text::rTrim(table);
    QList<ColumnDescriptor> columns;
    // A table whose rows are all Always is never opened here.
    std::optional<QSet<QString>> fields;  // read once, when a column depends on them
    for (const ColumnDefinition& c : kColumns) {
        if (name != QLatin1String(c.table)) continue;
        const QString field = QString::fromLatin1(c.field);
        if (c.when != When::Always) {
            if (!fields) fields = fieldsOf(store, name);
            // All five Word1Present rows test WORD1, so ROD depends on WORD1, not on its own
            // field.
            const QString needed = c.when == When::Word1Present ? QStringLiteral("WORD1") : field;
            if (!fields->contains(needed)) continue;
        }
        ColumnDescriptor d(field, true, c.required, QString::fromUtf16(c.heading));
        switch (c.choices) {
            case Choices::None:
                if (*c.validator) d.validator = QString::fromLatin1(c.validator);
                break;
            case Choices::BankKinds:
                d.pairs = fixedList({u"", u"РАЗПЛ", u"ДДС"});
                break;
            case Choices::Genders:
                d.pairs = fixedList({u"мъжки", u"женски", u"среден"});
                break;
            case Choices::CurrencyCodes:
                d.pairs = tableList(store, QStringLiteral("CURRENCY"), QStringLiteral("CURR_CODE"),
                                    d.headingText());
                break;
            case Choices::BudgetIbans:
                d.pairs =
                    tableList(store, QStringLiteral("BUDGET"), QStringLiteral("BUDG_IBAN"), d.headingText());
                break;
        }
        // A column that has a list becomes a List column, even when that list holds only the empty
        // choice.
        if (d.pairs) d.kind = ColumnDescriptor::List;
        columns.append(d);
    }
    return columns;
}

void NomEdit(const QString& table) {
    auto* window = new NomEditor(nullptr, table);
    // Without a data store the columns stay empty, and Create, finding no store either, refuses
    // the table and returns nullptr.
    if (DatabaseEngine* store = DbEngine()) window->Fields = nomenclatureColumns(table, *store);
    window->Editable = true;
    window->Appendable = true;
    window->DownAppendable = true;
    window->Deleteable = true;
    // Run is reached only when Create returned the window; a refused table has already been
    // reported and released.
    if (window->Create()) window->Run();
}
