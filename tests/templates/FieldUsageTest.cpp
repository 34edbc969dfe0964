// Every field that the document-field table, the editor's defaults and the
// document rules name exists in the template of its document type; the key field
// of each field group is a nomenclature field of the group's table.

#include <gtest/gtest.h>

#include <QStringList>

#include "TemplateFixture.h"
#include "common/QtPrinters.h"
#include "templates/GenerateRed.h"

namespace {

// One field group of a document type: the table that its key field chooses from, and the fields
// the group fills. Only the first entry is checked as the key.
struct Group {
    const char* type;
    QString table;
    QStringList fields;  // key field first
};

// The field groups of the shipped document-field table.
QList<Group> fieldGroups() {
    // Groups are listed by hand for each type. A type may have several groups, and a table may
    // come back for the same type, as REASON does for pnvbm.
    QList<Group> groups = {
        {"vb",
         u"BANK"_qs,
         {u"ДО БАНКА"_qs, u"КЛОН"_qs, u"АДРЕС"_qs, u"МЯСТО"_qs, u"IBAN"_qs, u"ПРИ БАНКА"_qs,
          u"ВИД ВАЛУТА"_qs}},
        {"vb", u"CONTRACTOR"_qs, {u"ИМЕ"_qs, u"IBAN"_qs, u"ПРИ БАНКА"_qs}},
        {"vb", u"CURRENCY"_qs, {u"ВИД ВАЛУТА"_qs}},
        {"vb", u"PEOPLE"_qs, {u"ВНОСИТЕЛ"_qs}},
        {"vb", u"REASON"_qs, {u"ОСНОВАНИЕ"_qs}},
        {"nr",
         u"BANK"_qs,
         {u"ДО БАНКА"_qs, u"КЛОН"_qs, u"АДРЕС"_qs, u"МЯСТО"_qs, u"IBAN"_qs, u"ПРИ БАНКА"_qs,
          u"ВИД ВАЛУТА"_qs}},
        {"nr", u"CURRENCY"_qs, {u"ВИД ВАЛУТА"_qs}},
        {"nr", u"PEOPLE"_qs, {u"ЛИЦЕ"_qs, u"ЛК"_qs, u"ЕГН"_qs}},
        {"sdd", u"BANK"_qs, {u"ДО БАНКА"_qs, u"КЛОН"_qs, u"АДРЕС"_qs, u"IBAN"_qs, u"ВИД ВАЛУТА"_qs}},
        {"sdd", u"CONTRACTOR"_qs, {u"ИМЕ"_qs}},
        {"sdd", u"CURRENCY"_qs, {u"ВИД ВАЛУТА"_qs}},
        {"pnvb",
         u"BANK"_qs,
         {u"ДО БАНКА"_qs, u"КЛОН"_qs, u"АДРЕС"_qs, u"IBAN_OUR"_qs, u"BIC_OUR"_qs, u"ВИД ВАЛУТА"_qs}},
        {"pnvb", u"BUDGET"_qs, {u"ИМЕ"_qs, u"IBAN"_qs, u"BIC ПОЛ"_qs, u"ПРИ БАНКА"_qs}},
        {"pnvb", u"CURRENCY"_qs, {u"ВИД ВАЛУТА"_qs}},
        {"pnvb", u"REASON"_qs, {u"ОСНОВАНИЕ"_qs}},
        {"pnvb", u"PAYMENT"_qs, {u"ВИД_ПЛАЩ1"_qs, u"ОСНОВАНИЕ"_qs}},
        {"pnvb", u"TDOC"_qs, {u"ВИД*"_qs}},
        {"pnkp",
         u"BANK"_qs,
         {u"ДО БАНКА"_qs, u"КЛОН"_qs, u"АДРЕС"_qs, u"IBAN_OUR"_qs, u"BIC_OUR"_qs, u"ВИД ВАЛУТА"_qs}},
        {"pnkp", u"CONTRACTOR"_qs, {u"ИМЕ"_qs, u"IBAN"_qs, u"ПРИ БАНКА"_qs, u"BIC ПОЛ"_qs}},
        {"pnkp", u"REASON"_qs, {u"ОСНОВАНИЕ"_qs}},
        {"pnkp", u"CURRENCY"_qs, {u"ВИД ВАЛУТА"_qs}},
        {"pndd",
         u"BANK"_qs,
         {u"ДО БАНКА"_qs, u"КЛОН"_qs, u"АДРЕС"_qs, u"IBAN_OUR"_qs, u"BIC_OUR"_qs, u"ВИД ВАЛУТА"_qs}},
        {"pndd", u"BUDGET"_qs, {u"ИМЕ"_qs, u"IBAN"_qs, u"ПРИ БАНКА"_qs, u"BIC ПОЛ"_qs}},
        {"pndd", u"CURRENCY"_qs, {u"ВИД ВАЛУТА"_qs}},
        {"pndd", u"PAYMENT"_qs, {u"ОСН2"_qs, u"ОСН3"_qs}},
        {"pnvbm",
         u"BANK"_qs,
         {u"ДО БАНКА"_qs, u"КЛОН"_qs, u"АДРЕС"_qs, u"IBAN_OUR"_qs, u"BIC_OUR"_qs, u"ВИД ВАЛУТА"_qs}},
        {"pnvbm", u"BUDGET"_qs, {u"ИМЕ"_qs, u"IBAN"_qs, u"ПРИ БАНКА"_qs, u"BIC ПОЛ"_qs}},
        {"pnvbm", u"CURRENCY"_qs, {u"ВИД ВАЛУТА"_qs}},
    };
    for (int line = 1; line <= 4; ++line) {
        const QString n = QString::number(line);
        groups.append({"pnvbm", u"PAYMENT"_qs, {u"ВИД_ПЛАЩ"_qs + n, u"ОСН"_qs + n}});
        groups.append({"pnvbm", u"REASON"_qs, {u"ОСН"_qs + n}});
        groups.append({"pnvbm", u"TDOC"_qs, {u"ВИД_ДК*"_qs + n}});
    }
    return groups;
}

// The fields one document type must contain. No key field or table is attached to them, so only
// their presence is checked.
struct Usage {
    const char* type;
    QStringList fields;
};

// Fields that the editor's defaults and the rules of each type read or write.
QList<Usage> ruleFields() {
    QList<Usage> usage = {
        {"vb", {u"ДАТА"_qs, u"ИМЕ"_qs, u"ЛЕВА"_qs, u"СТОТИНКИ"_qs, u"ВИД ВАЛУТА"_qs, u"IBAN"_qs}},
        {"nr", {u"ДАТА"_qs, u"ИМЕ"_qs, u"ЛЕВА"_qs, u"СТОТИНКИ"_qs, u"ВИД ВАЛУТА"_qs, u"IBAN"_qs, u"ЕГН"_qs}},
        {"sdd", {u"ДАТА"_qs, u"ПЛАТЕЦ"_qs, u"IBAN"_qs}},
        {"pnkp",
         {u"ДАТА"_qs, u"НАРЕДИТЕЛ"_qs, u"IBAN"_qs, u"ТАКСИ"_qs, u"ДАТА_ИЗП"_qs, u"ПЛАТЕЖНА"_qs, u"ЛЕВА"_qs,
          u"СТОТИНКИ"_qs}},
        {"pndd",
         {u"ДАТА"_qs, u"ПОЛУЧАТЕЛ"_qs, u"ОСН1"_qs, u"IBAN"_qs, u"ТАКСИ"_qs, u"ДАТА_ИЗП"_qs, u"ПЛАТЕЖНА"_qs,
          u"ЛЕВА"_qs, u"СТОТИНКИ"_qs}},
        {"pnvb", {u"ДАТА"_qs,     u"БУЛСТАТ"_qs,   u"НАРЕДИТЕЛ"_qs, u"ВИД*"_qs,      u"НОМЕР"_qs,
                  u"ДАТА_ДК"_qs,  u"ДАТА_ОТ"_qs,   u"ДАТА_ДО"_qs,   u"ЕГН"_qs,       u"ЛНЧ"_qs,
                  u"IBAN_OUR"_qs, u"IBAN"_qs,      u"Платежна"_qs,  u"ЛЕВА"_qs,      u"СТОТИНКИ"_qs,
                  u"ДАТА_ИЗП"_qs, u"ВИД_ПЛАЩ1"_qs, u"ВИД_ПЛАЩ2"_qs, u"ЗАДЪЛЖЕНО"_qs, u"ВИД ВАЛУТА"_qs}},
        {"pnvbm",
         {u"ДАТА"_qs, u"БУЛСТАТ"_qs, u"НАРЕДИТЕЛ"_qs, u"ЕГН"_qs, u"ЛНЧ"_qs, u"IBAN_OUR"_qs, u"IBAN"_qs,
          u"Платежна"_qs, u"ЛЕВА"_qs, u"СТОТИНКИ"_qs, u"ДАТА_ИЗП"_qs, u"ВИД_ПЛАЩ1"_qs, u"ВИД_ПЛ"_qs,
          u"ЗАДЪЛЖЕНО"_qs, u"ВИД ВАЛУТА"_qs}},
    };
    for (int line = 1; line <= 4; ++line) {
        const QString n = QString::number(line);
        for (const char16_t* stem :
             {u"ВИД_ДК*", u"НОМЕР", u"ДАТА_ДК", u"ДАТА_ОТ", u"ДАТА_ДО", u"СУМА", u"СТОТ"})
            usage.last().fields.append(QString::fromUtf16(stem) + n);
    }
    return usage;
}

class FieldUsageTest : public TemplateFolderTest {
  protected:
    // Reads the template file of the given type code. A failed load is reported with the type but
    // does not stop the test, which goes on with the document as returned.
    std::unique_ptr<ReportEngineDocument> load(const char* type) {
        auto doc = std::make_unique<ReportEngineDocument>();
        EXPECT_EQ(doc->LoadFile(TemplatePath(QString::fromLatin1(type))), 0) << type;
        return doc;
    }
};

TEST_F(FieldUsageTest, EveryFieldOfTheDocumentFieldTableExistsAndKeyFieldsNameTheirTable) {
    // The templates are generated first, because load reads each type back from its template file.
    GENERATERED();
    for (const Group& g : fieldGroups()) {
        SCOPED_TRACE(std::string(g.type) + " " + g.table.toStdString());
        auto doc = load(g.type);
        for (const QString& field : g.fields) EXPECT_TRUE(doc->GetField(field)) << field.toStdString();
        // The key field must be of type T and have options equal to the group's table, as the
        // field key stores them. The other fields of the group are checked only for presence.
        const FieldProperties key = doc->GetFieldProperties(g.fields.first());
        EXPECT_EQ(key.Type, u"T"_qs) << g.fields.first().toStdString();
        EXPECT_EQ(key.Options, g.table) << g.fields.first().toStdString();
    }
}

// This test checks presence only; unlike the field groups, it requires no type or options of these
// fields.
TEST_F(FieldUsageTest, EveryFieldOfTheDefaultsAndRulesExists) {
    GENERATERED();
    for (const Usage& u : ruleFields()) {
        SCOPED_TRACE(u.type);
        auto doc = load(u.type);
        for (const QString& field : u.fields) EXPECT_TRUE(doc->GetField(field)) << field.toStdString();
    }
    // The amount in words goes into a plain element of the forms that have it.
    for (const char* type : {"vb", "nr", "pnvb", "pnvbm"})
        EXPECT_TRUE(load(type)->GetElement(u"С ДУМИ"_qs)) << type;
    // GetElement looks up by element name, not by field key. These three forms must have no
    // element of that name.
    for (const char* type : {"sdd", "pnkp", "pndd"})
        EXPECT_FALSE(load(type)->GetElement(u"С ДУМИ"_qs)) << type;
    // Field names compare by case: the budget forms spell their payment system field in mixed case.
    EXPECT_FALSE(load("pnvb")->GetField(u"ПЛАТЕЖНА"_qs));
    // The credit transfer spells the field in capitals, the reverse of pnvb, so each type can only
    // be looked up with its own spelling.
    EXPECT_FALSE(load("pnkp")->GetField(u"Платежна"_qs));
}

}  // namespace
