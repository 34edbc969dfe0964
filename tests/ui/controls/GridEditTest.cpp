// Editing the grid's cells in place: the entry field laid over the cell,
// storing through the data store and moving on, refusals by a validator and
// by the required flag, the drop-down list of a list column, the first value
// of an empty table, and a record that another process holds locked.

#include <QAbstractItemView>
#include <QComboBox>

#include "GridTestSupport.h"
#include "common/HelperProcess.h"
#include "editor/EditorFunctions.h"
#include "platform/expr/Registry.h"
#include "ui/XbpModComboBox.h"

namespace {

using namespace gridtest;
using vars::Value;
namespace key = xb::key;

// Ctrl-Y arrives as code 25. In the editor it clears the text before new text is typed.
constexpr int kCtrlY = 25;
// A value that ValidIBAN accepts.
const QString kValidIban = QStringLiteral("BG80BNBG96611020345678");

const QList<dbf::FieldDef> kContractor = {{"NAME", 'C', 20}, {"IBAN", 'C', 22}, {"BIC", 'C', 8}};

// NAME is required, IBAN is checked by the validator named ValidIBAN, and BIC is optional with no
// check.
QList<ColumnDescriptor> contractorColumns() {
    return {ColumnDescriptor(QStringLiteral("NAME"), true, true, QStringLiteral("Наименование")),
            ColumnDescriptor(QStringLiteral("IBAN"), true, false, QStringLiteral("IBAN"), std::nullopt,
                             std::nullopt, QStringLiteral("ValidIBAN")),
            ColumnDescriptor(QStringLiteral("BIC"), true, false, QStringLiteral("BIC"))};
}

// Only NAME is set, so IBAN and BIC start empty in both records.
QList<Row> contractors() {
    return {Row{{"NAME", Value(u"Алфа ООД")}}, Row{{"NAME", Value(u"Бета ЕООД")}}};
}

class GridEdit : public GridTest {
  protected:
    // The editor functions are registered before each test, so the validator names the columns
    // give can be looked up.
    void SetUp() override {
        GridTest::SetUp();
        registerEditorFunctions(expr::Registry::global());
    }
    // The field is read from the file on disk, not through the grid, so the check sees only what
    // was written.
    QStringList fileColumn(const QString& table, const QString& field) {
        QStringList out;
        for (const FileRecord& r : readFile(path(table), {field})) out << r.values.first();
        return out;
    }
    // "(closed)" never equals an expected text, so a missing editor fails the comparison.
    QString editorText() const {
        return editor() ? editor()->editBuffer().trimmed() : QStringLiteral("(closed)");
    }
};

TEST_F(GridEdit, ValidatorRefusesSilentlyThenAcceptsAndTheCursorMovesOn) {
    makeTable(QStringLiteral("c.dbf"), kContractor, contractors());
    makeGrid(contractorColumns());
    // Right moves to the IBAN column.
    press(key::Right);
    press('B');  // a typed character opens the editor with it
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editorText(), QStringLiteral("B"));
    EXPECT_TRUE(grid->EditDialog->isVisible());
    // The entry field lies over the cell.
    const QRect cell = grid->cellQtRect(1, 2);
    const QRect field(editor()->widget()->mapTo(grid->widget(), QPoint(0, 0)), editor()->widget()->size());
    EXPECT_EQ(field.left(), cell.left() + 2);
    EXPECT_EQ(field.width(), cell.width() - 4);
    EXPECT_EQ(field.height(), cell.height());
    EXPECT_TRUE(cell.contains(field.center()));

    // Together with the "B" already typed, the text is "BG00NOTANIBAN", which the validator
    // refuses.
    type(QStringLiteral("G00NOTANIBAN"));
    press(key::Enter);
    EXPECT_TRUE(ui.messages.isEmpty()) << "a refusal shows nothing";
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("IBAN")),
              (QStringList{QString(), QString()}));
    ASSERT_NE(editor(), nullptr) << "the editor opens again on the same cell";
    EXPECT_EQ(editorText(), QString()) << "with the stored value";
    EXPECT_EQ(grid->colPos(), 2);
    press(key::Esc);
    EXPECT_EQ(grid->EditControl, nullptr);

    // With the editor closed, the first typed character opens it again on column 2. Enter stores
    // the value and moves to column 3 on the same row.
    type(kValidIban);
    press(key::Enter);
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("IBAN")),
              (QStringList{kValidIban, QString()}));
    EXPECT_EQ(current(2), kValidIban);
    EXPECT_EQ(grid->colPos(), 3);
    EXPECT_EQ(grid->rowPos(), 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(grid->hasInputFocus());
}

TEST_F(GridEdit, EnterStoresAndMovesRightOrToTheNextRow) {
    makeTable(QStringLiteral("c.dbf"), kContractor, contractors());
    makeGrid(contractorColumns());
    // Enter opens the editor with the stored text. Ctrl-Y clears it so only "Гама АД" remains.
    press(key::Enter);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editorText(), QStringLiteral("Алфа ООД"));
    press(kCtrlY);
    type(QStringLiteral("Гама АД"));
    press(key::Enter);
    EXPECT_EQ(grid->colPos(), 2);
    // With no editor open, End moves to the last column. Enter there stores and wraps to column 1
    // of row 2.
    press(key::End);
    type(QStringLiteral("UNCRBGSF"));
    press(key::Enter);
    EXPECT_EQ(grid->rowPos(), 2);
    EXPECT_EQ(grid->colPos(), 1);
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("NAME")),
              (QStringList{QStringLiteral("Гама АД"), QStringLiteral("Бета ЕООД")}));
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("BIC")),
              (QStringList{QStringLiteral("UNCRBGSF"), QString()}));
}

TEST_F(GridEdit, RequiredColumnRefusesAnEmptyEntryAndShowsTheOldValueAgain) {
    makeTable(QStringLiteral("c.dbf"), kContractor, contractors());
    makeGrid(contractorColumns());
    // "1" then Backspace leaves the required NAME empty. Enter is refused and the editor opens
    // again with the stored name.
    press('1');
    EXPECT_EQ(editorText(), QStringLiteral("1"));
    press(key::Backspace);
    press(key::Enter);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editorText(), QStringLiteral("Алфа ООД"));
    press(key::Esc);
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("NAME")).first(),
              QStringLiteral("Алфа ООД"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(GridEdit, EscAndAClickElsewhereThrowTheEntryAway) {
    makeTable(QStringLiteral("c.dbf"), kContractor, contractors());
    makeGrid(contractorColumns());
    // Esc closes the editor without storing. Then a click on row 2 closes the new editor, again
    // without storing, and moves the cursor there.
    press('X');
    press(key::Esc);
    EXPECT_EQ(grid->EditControl, nullptr);
    press('Y');
    ASSERT_NE(editor(), nullptr);
    QTest::mouseClick(grid->widget(), Qt::LeftButton, Qt::NoModifier, grid->cellQtRect(2, 3).center());
    guitest::settle();
    EXPECT_EQ(grid->EditControl, nullptr);
    EXPECT_FALSE(grid->EditDialog->isVisible());
    EXPECT_EQ(grid->rowPos(), 2);
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("NAME")),
              (QStringList{QStringLiteral("Алфа ООД"), QStringLiteral("Бета ЕООД")}));
}

TEST_F(GridEdit, WhatOpensTheEditor) {
    makeTable(QStringLiteral("c.dbf"), {{"NAME", 'C', 20}, {"KIND", 'C', 5}, {"TOWN", 'C', 10}},
              {Row{{"NAME", Value(u"Алфа")}}, Row{{"NAME", Value(u"Бета")}}});
    makeGrid(
        {ColumnDescriptor(QStringLiteral("NAME")),
         ColumnDescriptor(QStringLiteral("KIND"), true, false, QStringLiteral("Вид"), 2,
                          QList<ListPair>{{Value(u""), QString()}, {Value(u"ДДС"), QStringLiteral("ДДС")}}),
         ColumnDescriptor(QStringLiteral("TOWN"), false)});
    // A blank never opens the editor. A letter opens it only in an editable text column: the KIND
    // list column and the read-only TOWN column ignore it.
    press(' ');
    EXPECT_EQ(grid->EditControl, nullptr) << "a blank does not open the editor";
    press('a');
    EXPECT_EQ(editorText(), QStringLiteral("a"));
    press(key::Esc);
    press(key::Right);
    press('a');
    EXPECT_EQ(grid->EditControl, nullptr) << "nor does a character in a list column";
    press(key::Right);
    press('a');
    // Enter on the read-only last cell does not open anything. It wraps to column 1 of the next
    // row.
    press(key::Enter);
    EXPECT_EQ(grid->EditControl, nullptr) << "nor anything in a read-only column";
    EXPECT_EQ(grid->rowPos(), 2) << "Enter on a read-only last cell goes to the next row";
    EXPECT_EQ(grid->colPos(), 1);
    // A double click opens it like Enter.
    QTest::mouseDClick(grid->widget(), Qt::LeftButton, Qt::NoModifier, grid->cellQtRect(1, 1).center());
    guitest::settle();
    EXPECT_EQ(grid->rowPos(), 1);
    EXPECT_EQ(editorText(), QStringLiteral("Алфа"));
}

TEST_F(GridEdit, EditorKeyBindingStoresWhatItsActionLeftAndOtherKeysStayInTheEditor) {
    makeTable(QStringLiteral("c.dbf"), kContractor, contractors());
    QList<ColumnDescriptor> columns = contractorColumns();
    Value seenCargo;
    // The F3 action receives the grid's cargo. The value it leaves through SetData is stored, the
    // editor closes and the cursor moves one column right.
    columns[0].keys = QList<EditKeyBinding>{{xb::key::F3, [&seenCargo](XbpGet* get, const Value& cargo) {
                                                 seenCargo = cargo;
                                                 get->SetData(Value(QStringLiteral("Избран")));
                                             }}};
    makeGrid(columns);
    grid->cargo = Value(QStringLiteral("картон"));
    press(key::Enter);
    ASSERT_NE(editor(), nullptr);
    // Up and Down are taken by the editor, so the grid's row stays 1.
    press(key::Up);
    press(key::Down);
    EXPECT_NE(editor(), nullptr) << "arrows in the editor do not reach the grid";
    EXPECT_EQ(grid->rowPos(), 1);
    press(key::F3);
    EXPECT_EQ(seenCargo, grid->cargo);
    EXPECT_EQ(grid->EditControl, nullptr);
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("NAME")).first(), QStringLiteral("Избран"));
    EXPECT_EQ(grid->colPos(), 2);
}

TEST_F(GridEdit, ListColumnSelectsByTheStoredValueAndStoresTheChosenPair) {
    makeTable(QStringLiteral("b.dbf"), {{"NAME", 'C', 20}, {"KIND", 'C', 5}},
              {Row{{"KIND", Value(u"РАЗПЛ")}}, Row{{"KIND", Value(u"")}}, Row{{"KIND", Value(u"XYZ")}}});
    const QList<ListPair> kinds{{Value(u""), QString()},
                                {Value(u"РАЗПЛ"), QStringLiteral("РАЗПЛ")},
                                {Value(u"ДДС"), QStringLiteral("ДДС")}};
    makeGrid({ColumnDescriptor(QStringLiteral("KIND"), true, true, QStringLiteral("Вид"), 2, kinds),
              ColumnDescriptor(QStringLiteral("NAME"))});
    // The stored "РАЗПЛ" shows as is, the empty value shows the empty pair's text, and "XYZ" shows
    // the first pair's empty text.
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("РАЗПЛ"), QString(), QString()}));
    // The cast gives null whenever the open editor is not a combo box.
    auto combo = [this] { return qobject_cast<XbpModComboBox*>(grid->EditControl.data()); };

    press(key::Enter);
    ASSERT_NE(combo(), nullptr);
    EXPECT_TRUE(combo()->comboBox()->view()->isVisible()) << "the list opens dropped down";
    // The stored "РАЗПЛ" selects pair 2. Down then Return picks pair 3, whose "ДДС" is stored.
    EXPECT_EQ(combo()->getData(), QList<int>{2});
    EXPECT_GE(combo()->currentSize().width(),
              QFontMetrics(combo()->font()).horizontalAdvance(QStringLiteral("РАЗПЛ")) + 2);
    QTest::keyClick(combo()->comboBox()->view(), Qt::Key_Down);
    QTest::keyClick(combo()->comboBox()->view(), Qt::Key_Return);
    guitest::settle();
    EXPECT_EQ(grid->EditControl, nullptr);
    EXPECT_EQ(fileColumn(QStringLiteral("b.dbf"), QStringLiteral("KIND")).first(), QStringLiteral("ДДС"));
    EXPECT_EQ(grid->colPos(), 2) << "a stored choice moves on";

    // An empty value selects the empty pair.
    press(key::Down);
    // Down moves to row 2 and Home to column 1.
    press(key::Home);
    press(key::Enter);
    ASSERT_NE(combo(), nullptr);
    EXPECT_EQ(combo()->getData(), QList<int>{1});
    combo()->comboBox()->hidePopup();
    guitest::settle();
    press(key::Esc);

    // A value that no pair holds shows the first pair's text, but opens with
    // nothing selected, and Enter stores nothing over it.
    press(key::Down);
    EXPECT_EQ(current(1), QString());
    press(key::Enter);
    ASSERT_NE(combo(), nullptr);
    // The list opens with nothing selected. Enter then closes it without storing and without
    // moving, so "XYZ" and column 1 stay.
    EXPECT_TRUE(combo()->getData().isEmpty());
    combo()->comboBox()->hidePopup();
    guitest::settle();
    ASSERT_NE(combo(), nullptr);
    press(key::Enter);
    EXPECT_EQ(grid->EditControl, nullptr);
    EXPECT_EQ(fileColumn(QStringLiteral("b.dbf"), QStringLiteral("KIND")),
              (QStringList{QStringLiteral("ДДС"), QString(), QStringLiteral("XYZ")}));
    EXPECT_EQ(grid->colPos(), 1);
}

TEST_F(GridEdit, TheFirstValueOfAnEmptyTableAppendsItsRecord) {
    makeTable(QStringLiteral("e.dbf"), kContractor, {});
    makeGrid(contractorColumns());
    // An empty table still shows one blank row, and the first value stored appends a real record.
    EXPECT_EQ(grid->rowCount(), 1) << "one empty row to edit";
    type(QStringLiteral("Нов"));
    press(key::Enter);
    EXPECT_EQ(fileColumn(QStringLiteral("e.dbf"), QStringLiteral("NAME")),
              QStringList{QStringLiteral("Нов")});
    EXPECT_EQ(current(1), QStringLiteral("Нов"));
    EXPECT_EQ(grid->colPos(), 2);
}

TEST_F(GridEdit, AFailedFirstAppendIsReportedAndNothingIsStored) {
    // The table is opened read-only, so the append fails.
    makeTable(QStringLiteral("e.dbf"), kContractor, {}, /*readOnly=*/true);
    makeGrid(contractorColumns());
    type(QStringLiteral("Нов"));
    press(key::Enter);
    // The failure gives one message. No record is added, the editor closes, and the cursor stays
    // in column 1.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Новият запис не е добавен!#Таблицата не е променена."));
    EXPECT_EQ(area()->recCount(), 0);
    EXPECT_EQ(grid->EditControl, nullptr);
    EXPECT_EQ(grid->colPos(), 1);
}

TEST_F(GridEdit, AValidatorThatIsNotThereIsReportedAndNothingIsStored) {
    makeTable(QStringLiteral("c.dbf"), kContractor, contractors());
    // The column names a validator that was never registered.
    makeGrid({ColumnDescriptor(QStringLiteral("BIC"), true, false, QStringLiteral("BIC"), std::nullopt,
                               std::nullopt, QStringLiteral("NoSuchCheck"))});
    type(QStringLiteral("X"));
    press(key::Enter);
    // The missing name is reported once. The editor is not opened again, and nothing is stored.
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Грешка!"));
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("NoSuchCheck")));
    EXPECT_EQ(grid->EditControl, nullptr) << "not opened again";
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("BIC")),
              (QStringList{QString(), QString()}));
}

TEST_F(GridEdit, ARecordHeldByAnotherProcessIsNotWrittenAndTheGridGoesOn) {
    makeTable(QStringLiteral("c.dbf"), kContractor, contractors());
    makeGrid(contractorColumns());
    // The helper first prints "ok" once it has opened the table. It then answers "ok" when the
    // lock on record 2 is taken.
    HelperProcess other(QStringLiteral(GRID_LOCK_HELPER), {path(QStringLiteral("c.dbf"))});
    ASSERT_EQ(other.line(), QStringLiteral("ok"));
    ASSERT_EQ(other.ask(QStringLiteral("lock 2")), QStringLiteral("ok"));

    press(key::Down);
    press(key::End);
    type(QStringLiteral("UNCRBGSF"));
    press(key::Enter);
    // Each failed lock attempt but the last is followed by a wait, so n attempts give n - 1 waits.
    EXPECT_EQ(ui.waits, DatabaseEngine::kMaxAttempts - 1) << "the store's whole retry budget";
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("Записът е зает от друг потребител!#Промяната не е записана."));
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("BIC")),
              (QStringList{QString(), QString()}));
    EXPECT_EQ(current(3), QString()) << "the grid shows what is stored";
    EXPECT_EQ(grid->EditControl, nullptr);
    EXPECT_EQ(grid->rowPos(), 2) << "the cursor stays on the cell";
    EXPECT_EQ(grid->colPos(), 3);

    // The delete mark of that record cannot be set either.
    press(key::AltF9);
    // The delete mark needs the same lock, so it fails with a second message. Record 2 (index 1 in
    // the file) stays undeleted.
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_FALSE(readFile(path(QStringLiteral("c.dbf")), {})[1].deleted);

    // The grid goes on: the other record takes a value.
    press(key::Up);
    // Record 1 is free, so its BIC is written with no new message.
    type(QStringLiteral("UNCRBGSF"));
    press(key::Enter);
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("BIC")),
              (QStringList{QStringLiteral("UNCRBGSF"), QString()}));
    EXPECT_EQ(ui.messages.size(), 2);

    // Once the lock is gone, the held record is written too.
    ASSERT_EQ(other.ask(QStringLiteral("unlock 2")), QStringLiteral("ok"));
    // Storing in the last column of row 1 wrapped to row 2, column 1. End returns to the BIC
    // column of the record that is now unlocked.
    ASSERT_EQ(grid->rowPos(), 2);
    press(key::End);
    type(QStringLiteral("STSABGSF"));
    press(key::Enter);
    EXPECT_EQ(fileColumn(QStringLiteral("c.dbf"), QStringLiteral("BIC")),
              (QStringList{QStringLiteral("UNCRBGSF"), QStringLiteral("STSABGSF")}));
}

}  // namespace
