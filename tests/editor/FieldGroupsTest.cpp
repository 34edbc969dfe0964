// Field groups of the shipped document-field table and a nomenclature record
// copied into the fields of its group, as the picker hands it back.

#include "EditorTestSupport.h"
#include "editor/DocumentCommands.h"
#include "editor/FieldGroups.h"

using namespace editortest;
using namespace Qt::StringLiterals;

namespace {

QStringList fieldsOf(const QList<DocumentFieldRow>& rows) {
    QStringList fields;
    for (const DocumentFieldRow& r : rows) fields << r.field + u'←' + r.column;
    return fields;
}

// Appends a record to a firm table through the data store.
void addRecord(DatabaseEngine& store, const QString& table,
               const QList<std::pair<QString, QString>>& values) {
    const QString alias = store.UseConf(table);
    ASSERT_FALSE(alias.isEmpty()) << table.toStdString();
    ASSERT_TRUE(store.AppBlank());
    for (const auto& [column, value] : values) ASSERT_TRUE(store.Replace(column, Value(value)));
    store.Close(alias);
}

}  // namespace

class FieldGroups : public EditorFixture {};

TEST_F(FieldGroups, AGroupIsWalkedFromTheFieldItIsReachedThrough) {
    const std::optional<QList<DocumentFieldRow>> rows = readDocumentFieldTable(&world.engine);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 112);
    const struct {
        const char* type;
        const char* table;
        const char16_t* field;
        QStringList expected;
    } cases[] = {
        {"vb",
         "BANK",
         u"ДО БАНКА",
         {u"ДО БАНКА←BANK_NAME"_s, u"КЛОН←BANK_BRNCH"_s, u"АДРЕС←BANK_ADDRS"_s, u"МЯСТО←BANK_TOWN"_s,
          u"IBAN←BANK_IBAN"_s, u"ПРИ БАНКА←BANK_NAME"_s, u"ВИД ВАЛУТА←BANK_CURR"_s}},
        // Reached through another field: from that field on.
        {"vb",
         "BANK",
         u"МЯСТО",
         {u"МЯСТО←BANK_TOWN"_s, u"IBAN←BANK_IBAN"_s, u"ПРИ БАНКА←BANK_NAME"_s, u"ВИД ВАЛУТА←BANK_CURR"_s}},
        // A picker-only row (the currency's name) has no field.
        {"vb", "CURRENCY", u"ВИД ВАЛУТА", {u"ВИД ВАЛУТА←CURR_CODE"_s}},
        {"pnvbm", "PAYMENT", u"ВИД_ПЛАЩ2", {u"ВИД_ПЛАЩ2←PAY_CODE"_s, u"ОСН2←PAY_TEXT"_s}},
        {"pnvbm", "REASON", u"ОСН2", {u"ОСН2←REASON_TXT"_s}},
        {"vb", "BANK", u"ЛЕВА", {}},
        {"nr", "CONTRACTOR", u"ИМЕ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
        EXPECT_EQ(fieldsOf(groupRowsFrom(*rows, QLatin1String(c.type), QLatin1String(c.table),
                                         QString::fromUtf16(c.field) + QStringLiteral("  "))),
                  c.expected);
    }
}

TEST_F(FieldGroups, AChosenBankFillsItsGroupWhereItsColumnsAreNotBlank) {
    addRecord(world.engine, QStringLiteral("BANK"),
              {{QStringLiteral("BANK_NAME"), QStringLiteral("Стара банка")}});
    addRecord(world.engine, QStringLiteral("BANK"),
              {{QStringLiteral("BANK_NAME"), QStringLiteral("Банка ДСК")},
               {QStringLiteral("BANK_ADDRS"), QStringLiteral("ул. Московска 19")},
               {QStringLiteral("BANK_TOWN"), QStringLiteral("София")},
               {QStringLiteral("BANK_IBAN"), QStringLiteral("BG80BNBG96611020345678")},
               {QStringLiteral("BANK_CURR"), QStringLiteral("BGN")}});
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("КЛОН"), Value(QStringLiteral("Клон от преди")));
    const auto before = fieldValues(*editor);

    editor->LoadRecordFromTable(QStringLiteral("ДО БАНКА"), Value(0));
    editor->LoadRecordFromTable(QStringLiteral("ДО БАНКА"), Value());
    EXPECT_EQ(fieldValues(*editor), before) << "nothing chosen: nothing changes";

    editor->LoadRecordFromTable(QStringLiteral("ДО БАНКА  "), Value(2));
    auto value = [editor](const char16_t* field) {
        return editor->editField(QString::fromUtf16(field))->get->value;
    };
    // The values come exactly as stored: texts of the columns' widths.
    EXPECT_EQ(value(u"ДО БАНКА"), Value(text::padR(QStringLiteral("Банка ДСК"), 35)));
    EXPECT_EQ(value(u"КЛОН"), Value(QStringLiteral("Клон от преди"))) << "a blank column changes nothing";
    EXPECT_EQ(value(u"АДРЕС"), Value(text::padR(QStringLiteral("ул. Московска 19"), 50)));
    EXPECT_EQ(value(u"МЯСТО"), Value(text::padR(QStringLiteral("София"), 20)));
    EXPECT_EQ(value(u"IBAN"), Value(QStringLiteral("BG80BNBG96611020345678")));
    EXPECT_EQ(value(u"ПРИ БАНКА"), Value(text::padR(QStringLiteral("Банка ДСК"), 35)));
    EXPECT_EQ(value(u"ВИД ВАЛУТА"), Value(QStringLiteral("BGN")));
    for (const auto& [name, was] : before)
        if (text::rTrim(name) == u"ИМЕ") EXPECT_EQ(value(u"ИМЕ"), was) << "a field of another group";
    EXPECT_EQ(text::rTrim(editor->TypedText(QStringLiteral("ДО БАНКА"))), QStringLiteral("Банка ДСК"));
}

TEST_F(FieldGroups, AReasonChosenForOneLineOfTheMultiLineOrderFillsThatLineAlone) {
    addRecord(world.engine, QStringLiteral("REASON"),
              {{QStringLiteral("REASON_TXT"), QStringLiteral("Наем")}});
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVBM()"));
    ASSERT_TRUE(editor);
    editor->LoadRecordFromTable(QStringLiteral("ОСН2"), Value(1));
    for (const char16_t* line : {u"ОСН1", u"ОСН3", u"ОСН4"})
        EXPECT_EQ(editor->editField(QString::fromUtf16(line))->get->value, Value(QString()));
    EXPECT_EQ(text::rTrim(editor->editField(QStringLiteral("ОСН2"))->get->value.toText()),
              QStringLiteral("Наем"));
}
