// What printing makes of the rules' findings under the settings, where the
// amount in words finds its currency, and templates that lack fields.

#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "FilledDocument.h"
#include "RulesFixture.h"
#include "editor/DocumentRules.h"
#include "editor/SpecialHandling.h"
#include "platform/table/WorkArea.h"

namespace {

using rulestest::FilledDocument;

struct Box {
    QString title;
    QString text;
};

class PrintRules : public rulestest::RulesTest {
  protected:
    void TearDown() override {
        vars::Store::global().releasePrefix(QStringLiteral("N_"));
        rulestest::RulesTest::TearDown();
    }
    // Runs SpecialHandling with a box that records what it would show.
    bool handle(DocumentFields& doc) {
        return SpecialHandling(doc, nullptr, [this](const QString& title, const QString& text) {
            boxes.append({title, text});
        });
    }
    void appendCurrency(const QString& code, const QStringList& words) {
        const QString alias = engine.UseConf("CURRENCY");
        ASSERT_FALSE(alias.isEmpty());
        dbf::WorkArea* area = tables().area(alias);
        ASSERT_TRUE(area->appendBlank());
        ASSERT_TRUE(area->putValue("CURR_CODE", vars::Value(code)));
        const QStringList columns = {"WORD1", "WORDN", "CENT1", "CENTN", "ROD"};
        for (int i = 0; i < columns.size(); ++i)
            ASSERT_TRUE(area->putValue(columns[i], vars::Value(words[i])));
        engine.Close(alias);
    }
    QList<Box> boxes;
};

TEST_F(PrintRules, OutcomeFollowsTheSettings) {
    const QString heading = "Данните съдържат следните грешки:#";
    const QString note = "#Въпреки това Вашите данни са приети, в съгласие с избраните настройки.";
    struct Row {
        const char* name;
        std::optional<bool> validation;  // nothing: the setting is not declared
        std::optional<bool> correction;
        bool withError;
        bool printing;
        std::optional<QString> box;
    };
    const QList<Row> rows = {
        {"no errors", true, true, false, true, std::nullopt},
        {"validation off: silent", false, true, true, true, std::nullopt},
        {"corrections off: the errors and the note, printing goes on", true, false, true, true,
         heading + "Поле 'IBAN' - невалидно#" + note},
        {"corrections on: refused", true, true, true, false, heading + "Поле 'IBAN' - невалидно#"},
        {"settings not declared: their defaults refuse", std::nullopt, std::nullopt, true, false,
         heading + "Поле 'IBAN' - невалидно#"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vars::Store& store = vars::Store::global();
        store.releasePrefix("N_");
        if (row.validation) store.declare("N_Validation", vars::Value(*row.validation));
        if (row.correction) store.declare("N_Correction", vars::Value(*row.correction));
        boxes.clear();
        FilledDocument doc("pnkp");
        doc.typeIn("ТАКСИ", "2");
        doc.typeIn("IBAN", row.withError ? "BG80BNBG96611020345679" : "");
        EXPECT_EQ(handle(doc), row.printing);
        ASSERT_EQ(boxes.size(), row.box ? 1 : 0);
        if (row.box) {
            EXPECT_EQ(boxes[0].title, "Грешка!");
            EXPECT_EQ(boxes[0].text, *row.box);
        }
        EXPECT_EQ(doc.printed("ТАКСИ"), "002");  // derived texts are written in every case
    }
}

TEST_F(PrintRules, ARefusedMultiLineOrderKeepsItsTotalInTheEntryFields) {
    FilledDocument doc("pnvbm");
    doc.typeIn("СУМА1", "7");
    doc.typeIn("IBAN", "BG80BNBG96611020345679");
    EXPECT_FALSE(handle(doc));
    EXPECT_EQ(doc.entries.value("ЛЕВА"), vars::Value(7.0, 0));
    EXPECT_EQ(doc.entries.value("СТОТИНКИ"), vars::Value(0.0, 0));
}

TEST_F(PrintRules, CurrencyCodesMatchTrimmedWithoutRegardToCaseAndTheTableIsClosedAgain) {
    appendCurrency("EU", {"еу", "еута", "цент", "цента", "женски"});
    const QString vudi = engine.UseConf("VUDI");
    ASSERT_FALSE(vudi.isEmpty());
    const int selected = tables().selected();
    const auto words = [](const QString& code) {
        FilledDocument doc("vb");
        doc.typeIn("ВИД ВАЛУТА", code);
        doc.typeIn("ЛЕВА", "1");
        runDocumentRules(doc);
        return doc.printed("С ДУМИ");
    };
    // "EU " as the entry field holds it, and as the user may type it.
    for (const char* code : {"EU", " EU", "eu", "Eu "})
        EXPECT_EQ(words(code), "Едн\u0061 еу и 0 цента.") << code;
    for (const char* code : {"E U", "XEU", ""}) EXPECT_EQ(words(code), "Един лев и 0 ст.") << code;
    EXPECT_EQ(tables().selected(), selected);
    ASSERT_EQ(engine.registrations().size(), 1);
    EXPECT_EQ(engine.registrations()[0].alias, vudi);
}

TEST_F(PrintRules, WithoutTheCurrencyTableTheLevsWordsAreUsed) {
    const auto words = [] {
        FilledDocument doc("vb");
        doc.typeIn("ВИД ВАЛУТА", "EUR");
        doc.typeIn("ЛЕВА", "2");
        doc.typeIn("СТОТИНКИ", "1");
        EXPECT_EQ(runDocumentRules(doc), QString());
        return doc.printed("С ДУМИ");
    };
    ASSERT_EQ(words(), "Две евро и 1 евроцент.");
    ASSERT_TRUE(QFile::remove(firm + "currency.dbf"));
    EXPECT_EQ(words(), "Два лев\u0061 и 1 ст.");
    EXPECT_TRUE(engine.registrations().isEmpty());
    vars::Store::global().release("D_DbEngine");
    EXPECT_EQ(words(), "Два лев\u0061 и 1 ст.");
}

// A rule whose field the template lacks is skipped; the others still run.
TEST_F(PrintRules, TemplatesLackingFieldsSkipTheirRules) {
    for (const char* type : {"vb", "nr", "sdd", "pnkp", "pndd", "pnvb", "pnvbm"}) {
        SCOPED_TRACE(type);
        FilledDocument doc(type, "no such template");
        ASSERT_FALSE(doc.loaded());
        EXPECT_EQ(runDocumentRules(doc), QString());
        EXPECT_TRUE(doc.entries.isEmpty());
    }

    FilledDocument pnkp("pnkp");
    pnkp.typeIn("ЛЕВА", "100000");
    pnkp.typeIn("ТАКСИ", "2");
    ASSERT_TRUE(pnkp.removeField("ПЛАТЕЖНА"));
    EXPECT_EQ(runDocumentRules(pnkp), QString());
    EXPECT_EQ(pnkp.printed("ТАКСИ"), "002");

    FilledDocument vb("vb");
    vb.typeIn("ЛЕВА", "3");
    ASSERT_TRUE(vb.Document().SetElement("С ДУМИ"));
    EXPECT_EQ(runDocumentRules(vb), QString());
    EXPECT_EQ(vb.printed("ЛЕВА"), "<<<<<<<<<3");
}

// A field that the template lacks while the document holds a value for it
// (a damaged template over a stored document) does not pass as checked: the
// rules name it, and printing stops. A lacking field without a value, or with
// a blank one, is skipped as before.
TEST_F(PrintRules, AFieldTheTemplateLacksIsNamedWhenTheDocumentHoldsAValue) {
    const QString lacks = "Поле 'IBAN' - липсва в шаблона на документа#";
    const struct {
        const char* type;
        const char* removed;
        const char* held;  // the value the document holds for it; nullptr: none
        QString errors;
    } rows[] = {
        {"pnkp", "IBAN", "BG80BNBG96611020345678", lacks},
        {"pnkp", "IBAN", "BG80BNBG96611020345679", lacks},  // neither passed nor checked
        {"pnkp", "IBAN", "                      ", ""},
        {"pnkp", "IBAN", nullptr, ""},
        {"sdd", "IBAN", "BG80BNBG96611020345678", lacks},
        {"vb", "IBAN", "BG80BNBG96611020345678", lacks},
        {"pnvb", "IBAN", "BG80BNBG96611020345678", lacks},
        // The amount is read from "ЛЕВА" by several rules: named once.
        {"pnkp", "ЛЕВА", "150000", "Поле 'ЛЕВА' - липсва в шаблона на документа#"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.removed + " " + (r.held ? r.held : "(none)"));
        FilledDocument doc(r.type);
        ASSERT_TRUE(doc.removeField(r.removed));
        if (r.held) doc.holdUnshown(r.removed, r.held);
        EXPECT_EQ(runDocumentRules(doc), r.errors);
        boxes.clear();
        EXPECT_EQ(handle(doc), r.errors.isEmpty());
        EXPECT_EQ(boxes.size(), r.errors.isEmpty() ? 0 : 1);
    }
    // A value held for a field the template has is no concern of the rules.
    FilledDocument whole("pnkp");
    whole.holdUnshown("IBAN", "BG80BNBG96611020345678");
    EXPECT_EQ(runDocumentRules(whole), QString());
}

// A document whose amount, or a part of it, is negative does not pass
// printing: the rules name the field. Nothing prints words that disagree with
// the figures: there are none, also when the settings let the document pass
// with its errors. One row per amount field that takes a minus.
TEST_F(PrintRules, ANegativeAmountIsNamedAndHasNoWords) {
    const QString heading = "Данните съдържат следните грешки:#";
    const QString note = "#Въпреки това Вашите данни са приети, в съгласие с избраните настройки.";
    const QString leva = "Поле 'Сума' (лева) не може да бъде отрицателно!";
    const QString stotinki = "Поле 'Сума' (стотинки) не може да бъде отрицателно!";
    const struct {
        const char* what;
        const char* type;
        QList<std::pair<QString, QString>> typed;
        QString errors;                // empty: the document passes
        std::optional<QString> words;  // "С ДУМИ", for the types that print it
    } rows[] = {
        {"a deposit slip's leva", "vb", {{"ЛЕВА", "-5"}}, leva + "#", ""},
        {"a deposit slip's stotinki", "vb", {{"ЛЕВА", "75"}, {"СТОТИНКИ", "-5"}}, stotinki + "#", ""},
        {"a payment receipt order's leva", "nr", {{"ЛЕВА", "-75"}, {"СТОТИНКИ", "5"}}, leva + "#", ""},
        {"a credit transfer's leva", "pnkp", {{"ЛЕВА", "-5"}}, leva + "#", std::nullopt},
        {"a direct debit order's stotinki",
         "pndd",
         {{"ЛЕВА", "5"}, {"СТОТИНКИ", "-1"}},
         stotinki + "#",
         std::nullopt},
        {"the limit of a direct debit consent", "sdd", {{"ЛЕВА", "-5.5"}}, leva + "#", std::nullopt},
        {"a budget order's leva", "pnvb", {{"ЛЕВА", "-5"}}, leva + "#", ""},
        {"a budget order's line", "pnvbm", {{"СУМА1", "100"}, {"СУМА2", "-20"}}, leva + " в Част 2#", ""},
        {"the stotinki of a budget order's line",
         "pnvbm",
         {{"СУМА3", "1"}, {"СТОТ3", "-5"}},
         stotinki + " в Част 3#",
         ""},
        // Amounts that are not negative pass with their words.
        {"a deposit slip of 75.05",
         "vb",
         {{"ЛЕВА", "75"}, {"СТОТИНКИ", "5"}},
         "",
         "Седемдесет и пет лев\u0061 и 5 ст."},
        {"a consent of nought", "sdd", {{"ЛЕВА", "0"}}, "", std::nullopt},
        {"a budget order's lines",
         "pnvbm",
         {{"СУМА1", "100"}, {"СТОТ1", "50"}, {"СУМА2", "20"}},
         "",
         "Сто и двадесет лев\u0061 и 50 ст."},
    };
    vars::Store& store = vars::Store::global();
    for (const auto& r : rows) {
        for (bool correction : {true, false}) {
            SCOPED_TRACE(std::string(r.what) + (correction ? "" : ", corrections off"));
            store.declare("N_Correction", vars::Value(correction));
            boxes.clear();
            FilledDocument doc(r.type);
            ASSERT_TRUE(doc.loaded());
            for (const auto& [field, text] : r.typed) doc.typeIn(field, text);
            const bool printing = handle(doc);
            EXPECT_EQ(printing, r.errors.isEmpty() || !correction);
            EXPECT_EQ(boxes.size(), r.errors.isEmpty() ? 0 : 1);
            if (!r.errors.isEmpty() && !boxes.isEmpty())
                EXPECT_EQ(boxes[0].text, heading + r.errors + (correction ? "" : note));
            if (r.words) EXPECT_EQ(doc.printed("С ДУМИ"), *r.words);
        }
    }
}

TEST_F(PrintRules, OtherTypeCodesHaveNoRules) {
    for (const char* type : {"PNKP", "pnkp ", "xyz"}) {
        SCOPED_TRACE(type);
        FilledDocument doc(type, "pnkp");
        doc.typeIn("IBAN", "BG80BNBG96611020345679");
        doc.typeIn("ТАКСИ", "2");
        EXPECT_TRUE(handle(doc));
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(doc.printed("ТАКСИ"), "2  ");
    }
}

}  // namespace
