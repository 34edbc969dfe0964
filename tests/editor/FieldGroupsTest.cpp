// Field groups of the shipped document-field table and a nomenclature record
// copied into the fields of its group, as the picker hands it back.

#include "EditorTestSupport.h"
#include "common/HelperProcess.h"
#include "editor/DocumentCommands.h"
#include "editor/FieldGroups.h"
#include "editor/FieldIcon.h"
#include "platform/fs/Path.h"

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

// ---- storing a group into its table ----------------------------------------------------------

namespace {

// The records of a firm table: the trimmed values of some columns, in record order.
QList<QStringList> tableRecords(const QString& file, const QStringList& columns) {
    QList<QStringList> rows;
    dbf::Engine& e = dbf::Engine::global();
    const int selected = e.selected();
    dbf::OpenOptions o;
    o.readOnly = true;
    dbf::WorkArea* a = e.use(file, o);
    if (!a) return rows;
    a->setOrder(0);
    for (a->goTop(); !a->eof(); a->skip()) {
        QStringList row;
        for (const QString& c : columns) row << text::rTrim(a->value(c).toText());
        rows << row;
    }
    e.closeArea(a->number());
    e.select(selected);
    return rows;
}

const QStringList kContractor{QStringLiteral("CONTR_NAME"), QStringLiteral("CONTR_IBAN"),
                              QStringLiteral("CONTR_BANK"), QStringLiteral("CONTR_BIC"),
                              QStringLiteral("CONTR_ID")};
const QString kGoodIban = QStringLiteral("BG80BNBG96611020345678");

}  // namespace

class StoringGroups : public FieldGroups {
  protected:
    DocumentEditor* transferWith(const QString& iban) {
        DocumentEditor* editor = world.fromMenu(QStringLiteral("PNKP()"));
        if (!editor) return nullptr;
        editor->SetEntryValue(QStringLiteral("ИМЕ"), Value(QStringLiteral("Агро ЕООД")));
        editor->SetEntryValue(QStringLiteral("IBAN"), Value(iban));
        editor->SetEntryValue(QStringLiteral("ПРИ БАНКА"), Value(QStringLiteral("Банка ДСК")));
        editor->SetEntryValue(QStringLiteral("BIC ПОЛ"), Value(QStringLiteral("STSABGSF")));
        return editor;
    }
    QString contractors() const { return world.firm + QStringLiteral("contractor.dbf"); }
};

TEST_F(StoringGroups, CtrlF1InAnyFieldOfAGroupStoresTheWholeGroupAsANewRecordEachTime) {
    DocumentEditor* editor = transferWith(kGoodIban);
    ASSERT_TRUE(editor);
    guitest::ShowWatch box(QStringLiteral("Грешка!"));
    // "IBAN" leads to its group's key field "ИМЕ": the group is stored whole.
    pressIn(editor->editField(QStringLiteral("IBAN"))->get, xb::key::CtrlF1);
    const QStringList stored{QStringLiteral("Агро ЕООД"), kGoodIban, QStringLiteral("Банка ДСК"),
                             QStringLiteral("STSABGSF"), QString()};
    EXPECT_EQ(tableRecords(contractors(), kContractor), QList<QStringList>{stored});
    // No search for an equal record: a second store gives a second record.
    pressIn(editor->editField(QStringLiteral("ИМЕ"))->get, xb::key::CtrlF1);
    EXPECT_EQ(tableRecords(contractors(), kContractor), (QList<QStringList>{stored, stored}));
    EXPECT_FALSE(box.shown) << "a stored group shows nothing";
    EXPECT_TRUE(world.engine.registrations().isEmpty()) << "every table is closed again";

    // The save icon of the key field does the same: of the two icons at the
    // field's right end, the one further right.
    XbpGet* name = editor->editField(QStringLiteral("ИМЕ"))->get;
    FieldIcon* save = nullptr;
    for (FieldIcon* icon : editor->fieldIcons())
        if (icon->currentPos().x() > name->currentPos().x() &&
            qAbs(icon->currentPos().y() - name->currentPos().y()) < name->currentSize().height() &&
            (!save || icon->currentPos().x() > save->currentPos().x()))
            save = icon;
    ASSERT_TRUE(save);
    clickIcon(editor, save);
    settle();
    EXPECT_EQ(tableRecords(contractors(), kContractor).size(), 3);
}

TEST_F(StoringGroups, AnInvalidIbanIsReportedAndStoredAsTheSettingsSay) {
    const struct {
        bool validation, correction, boxShown, stored;
    } cases[] = {
        {true, true, true, false},
        {true, false, true, true},
        {false, true, false, true},
        {false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "validation " << c.validation << ", correction " << c.correction);
        world.setVariable("N_Validation", Value(c.validation));
        world.setVariable("N_Correction", Value(c.correction));
        DocumentEditor* editor = transferWith(QStringLiteral("BG80BNBG96611020345679"));
        ASSERT_TRUE(editor);
        const qsizetype before = tableRecords(contractors(), kContractor).size();
        Seen seen;
        guitest::ShowWatch box(QStringLiteral("Грешка!"));
        {
            Script script;
            if (c.boxShown) answer(script, QStringLiteral("Грешка!"), QStringLiteral("ОК"), &seen);
            pressIn(editor->editField(QStringLiteral("BIC ПОЛ"))->get, xb::key::CtrlF1);
        }
        EXPECT_EQ(box.shown, c.boxShown);
        if (c.boxShown)
            EXPECT_EQ(seen.texts, QStringList{QStringLiteral(
                                      "Данните съдържат следните грешки:#- Въведеното не е валиден IBAN;")});
        EXPECT_EQ(tableRecords(contractors(), kContractor).size(), before + (c.stored ? 1 : 0));
        // The values stay in the fields for correction.
        EXPECT_EQ(editor->editField(QStringLiteral("IBAN"))->get->value,
                  Value(QStringLiteral("BG80BNBG96611020345679")));
        editor->Destroy();
        settle();
    }
}

TEST_F(StoringGroups, AFieldOfSeveralGroupsStoresTheGroupOfItsFirstRowAndPickerOnlyRowsAreNotChecked) {
    DocumentEditor* editor = world.fromMenu(QStringLiteral("VB()"));
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("ВИД ВАЛУТА"), Value(QStringLiteral("CHF")));
    editor->SetEntryValue(QStringLiteral("ВНОСИТЕЛ"), Value(QStringLiteral("Иван Петров")));
    editor->SetEntryValue(QStringLiteral("ДО БАНКА"), Value(QStringLiteral("Банка ДСК")));
    const QString currency = world.firm + QStringLiteral("currency.dbf");
    const qsizetype currencies = tableRecords(currency, {QStringLiteral("CURR_CODE")}).size();
    const qsizetype banks =
        tableRecords(world.firm + QStringLiteral("bank.dbf"), {QStringLiteral("BANK_NAME")}).size();
    guitest::ShowWatch box(QStringLiteral("Грешка!"));

    // "ВИД ВАЛУТА" belongs to the bank's group too; its first row is the currency's.
    pressIn(editor->editField(QStringLiteral("ВИД ВАЛУТА"))->get, xb::key::CtrlF1);
    const QList<QStringList> codes =
        tableRecords(currency, {QStringLiteral("CURR_CODE"), QStringLiteral("CURR_NAME")});
    ASSERT_EQ(codes.size(), currencies + 1);
    EXPECT_EQ(codes.last(), (QStringList{QStringLiteral("CHF"), QString()}));
    EXPECT_EQ(tableRecords(world.firm + QStringLiteral("bank.dbf"), {QStringLiteral("BANK_NAME")}).size(),
              banks);

    // The person's group stores the name alone; the ЕГН check of its row
    // without a field is never applied.
    pressIn(editor->editField(QStringLiteral("ВНОСИТЕЛ"))->get, xb::key::CtrlF1);
    EXPECT_EQ(
        tableRecords(world.firm + QStringLiteral("people.dbf"),
                     {QStringLiteral("PPL_NAME"), QStringLiteral("PPL_EGN"), QStringLiteral("PPL_EGN2")}),
        (QList<QStringList>{{QStringLiteral("Иван Петров"), QString(), QString()}}));
    EXPECT_FALSE(box.shown);

    // A field without a row does nothing.
    pressIn(editor->editField(QStringLiteral("ЛЕВА"))->get, xb::key::CtrlF1);
    EXPECT_TRUE(world.engine.registrations().isEmpty());
}

TEST_F(StoringGroups, AnAppendHeldByAnotherWorkstationIsReportedAndNothingIsWritten) {
    // The budget contractors have no index file, so the table opens and the
    // append itself is what another workstation keeps from it.
    HelperProcess other(QStringLiteral(DATA_LOCK_HELPER),
                        {world.program, world.firm, QStringLiteral("BUDGET")});
    ASSERT_EQ(other.line(), QStringLiteral("ok"));
    ASSERT_EQ(other.ask(QStringLiteral("appendlock")), QStringLiteral("ok"));
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVB()"));
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("ИМЕ"), Value(QStringLiteral("НАП")));
    editor->SetEntryValue(QStringLiteral("IBAN"), Value(kGoodIban));
    const QString budget = world.firm + QStringLiteral("budget.dbf");
    QFile file(budget);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        Script script;
        Seen seen;
        answer(script, QStringLiteral("Внимание!"), QStringLiteral("ОК"), &seen);
        pressIn(editor->editField(QStringLiteral("ИМЕ"))->get, xb::key::CtrlF1);
        EXPECT_EQ(
            seen.texts,
            QStringList{QStringLiteral("Таблицата е заета от друг потребител!#Новият запис не е добавен.")});
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_TRUE(world.engine.registrations().isEmpty());

    // Once it is free the same group is stored.
    ASSERT_EQ(other.ask(QStringLiteral("appendunlock")), QStringLiteral("ok"));
    pressIn(editor->editField(QStringLiteral("ИМЕ"))->get, xb::key::CtrlF1);
    const QList<QStringList> rows =
        tableRecords(budget, {QStringLiteral("BUDG_NAME"), QStringLiteral("BUDG_IBAN")});
    ASSERT_EQ(rows.size(), 7) << "six shipped rows and the new one";
    EXPECT_EQ(rows.last(), (QStringList{QStringLiteral("НАП"), kGoodIban}));
}

// A validator name resolves among the validators alone: a name no validator
// answers, an expression or one of the program's commands (here a registered
// function that would pass every value) is reported once and never run.
// A table that refuses the new record for what it is (its header counts 2 of
// its 6 records) is named with its reason, not as held by another user.
TEST_F(StoringGroups, AnAppendTheTableRefusesIsToldWithItsReason) {
    const QString budget = world.firm + QStringLiteral("budget.dbf");
    {
        QFile f(budget);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4));
        ASSERT_EQ(f.write(QByteArray("\x02\x00\x00\x00", 4)), 4);
    }
    QFile file(budget);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVB()"));
    ASSERT_TRUE(editor);
    editor->SetEntryValue(QStringLiteral("ИМЕ"), Value(QStringLiteral("НАП")));
    editor->SetEntryValue(QStringLiteral("IBAN"), Value(kGoodIban));
    Script script;
    Seen seen;
    answer(script, QStringLiteral("Внимание!"), QStringLiteral("ОК"), &seen);
    pressIn(editor->editField(QStringLiteral("ИМЕ"))->get, xb::key::CtrlF1);
    const QString told = QStringLiteral("Таблицата \"") + fs::resolve(budget) +
                         QStringLiteral(
                             "\" е повредена: заглавието ѝ отчита 2 записа, а файлът съдържа 6. "
                             "Възстановете я от резервно копие.") +
                         QStringLiteral("#Новият запис не е добавен.");
    EXPECT_EQ(seen.texts, QStringList{told});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before);
}

TEST_F(StoringGroups, AValidatorNameThatNoValidatorAnswersIsReportedOnceAndNeverRun) {
    int ran = 0;
    expr::Registry::global().add(QStringLiteral("TestCommand"), [&ran](QList<Value>&) {
        ++ran;
        return expr::Result::success(Value(true));
    });
    qsizetype stored = 0;
    for (const QString& name : {QStringLiteral("Няма(1)"), QStringLiteral("TestCommand")}) {
        SCOPED_TRACE(name.toStdString());
        // Row 48 is the IBAN row of the credit transfer's contractor group.
        editDocumentFieldTable(world.program, {{48, "DN_VALID", name}});
        DocumentEditor* editor = transferWith(QStringLiteral("не е IBAN"));
        ASSERT_TRUE(editor);
        {
            Script script;
            Seen seen;
            answer(script, QStringLiteral("Внимание!"), QStringLiteral("ОК"), &seen);
            pressIn(editor->editField(QStringLiteral("ИМЕ"))->get, xb::key::CtrlF1);
            ASSERT_EQ(seen.texts.size(), 1);
            EXPECT_TRUE(seen.texts[0].startsWith(QStringLiteral("Проверката \"%1\"").arg(name)));
        }
        guitest::ShowWatch again(QStringLiteral("Внимание!"));
        pressIn(editor->editField(QStringLiteral("ИМЕ"))->get, xb::key::CtrlF1);
        EXPECT_FALSE(again.shown);
        stored += 2;
        EXPECT_EQ(tableRecords(contractors(), kContractor).size(), stored)
            << "the values are stored unchecked";
        editor->Destroy();
        settle();
    }
    EXPECT_EQ(ran, 0);
    expr::Registry::global().remove(QStringLiteral("TestCommand"));
}

TEST_F(StoringGroups, ATableThatDoesNotOpenIsReportedAndNothingIsWritten) {
    // Damaged: a file too short to be a table.
    QFile damaged(contractors());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a table");
    damaged.close();
    DocumentEditor* editor = transferWith(kGoodIban);
    ASSERT_TRUE(editor);
    Script script;
    Seen seen;
    answer(script, QStringLiteral("Внимание!"), QStringLiteral("ОК"), &seen);
    pressIn(editor->editField(QStringLiteral("ИМЕ"))->get, xb::key::CtrlF1);
    ASSERT_EQ(seen.texts.size(), 1);
    EXPECT_TRUE(
        seen.texts[0].startsWith(QStringLiteral("Номенклатурата \"CONTRACTOR\" не може да бъде отворена!#")));
    EXPECT_TRUE(seen.texts[0].endsWith(QStringLiteral("#Новият запис не е добавен.")));
    QFile check(contractors());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("not a table"));
}

// ---- the focused field glides into view ------------------------------------------------------

TEST_F(FieldGroups, TheFocusedFieldGlidesIntoViewAndEveryGlideEnds) {
    DocumentEditor::setGlidePause(0);
    DocumentEditor* editor = world.fromMenu(QStringLiteral("PNVBM()"));
    ASSERT_TRUE(editor);
    const EditorLayout& l = editor->layout();
    ASSERT_FALSE(l.fits);
    const int H = editor->ScrollCanvas()->currentSize().height();
    auto bottomEdge = [editor](XbpGet* g) {
        return g->currentPos().y() + editor->DrawArea()->currentPos().y();
    };
    XbpGet* lowest = nullptr;
    XbpGet* highest = nullptr;
    for (const DocumentEditor::EditField& e : editor->EditFields()) {
        if (!lowest || e.get->currentPos().y() < lowest->currentPos().y()) lowest = e.get;
        if (!highest || e.get->currentPos().y() > highest->currentPos().y()) highest = e.get;
    }
    ASSERT_TRUE(lowest && highest);

    // Down to the field nearest the page's bottom: the page goes up in
    // 20-pixel steps until the field stands 100 pixels above the canvas's
    // bottom, or the page's bottom reaches the canvas's bottom.
    editor->scrollTo(0);
    lowest->setFocus();
    settle();
    const int v = editor->Scroller()->getData();
    EXPECT_GT(v, 0);
    EXPECT_LE(v, l.scrollMax);
    EXPECT_EQ(editor->DrawArea()->currentPos().y(), qRound(l.pageY(v)));
    EXPECT_TRUE(bottomEdge(lowest) >= 100 || v == l.scrollMax) << bottomEdge(lowest);
    if (v < l.scrollMax) EXPECT_LT(bottomEdge(lowest) - 20, 100) << "no step more than needed";

    // Back up to the field nearest the top: down again, never past the value 1.
    highest->setFocus();
    settle();
    const int w = editor->Scroller()->getData();
    EXPECT_LT(w, v);
    EXPECT_GE(w, 1);
    EXPECT_TRUE(bottomEdge(highest) <= H - 100 || w == 1) << bottomEdge(highest);

    // A key that the field hands on brings the field it is pressed in into
    // view as well (the page was scrolled away meanwhile).
    editor->scrollTo(l.scrollMax);
    xb::sendAppEvent(xb::event::Keyboard, Value(xb::key::Enter), {}, highest);
    settle();
    EXPECT_LT(editor->Scroller()->getData(), l.scrollMax);
    DocumentEditor::setGlidePause(50);
}
