// The grid over a real table: creation and layout, moving to the ends and
// back by key, scroll bar and click, the row-leave check, index order
// cycling with the key columns marked in the footers, appending blank records
// and toggling the delete mark.

#include <QFile>
#include <QScrollBar>

#include "GridTestSupport.h"
#include "platform/gfx/Color.h"
#include "ui/ColorArithmetic.h"
#include "ui/DesktopGeometry.h"

namespace {

using namespace gridtest;
using vars::Value;
namespace key = xb::key;

// These three character fields, 4, 20 and 12 wide, are shared by most tables here; the AutoFit
// test depends on CODE being 4 and NAME being 20.
const QList<dbf::FieldDef> kFields = {{"CODE", 'C', 4}, {"NAME", 'C', 20}, {"TOWN", 'C', 12}};

// Each record's CODE is its own number as text, so the cell texts can be checked against recNo;
// NAME pads the number to two digits with a leading zero.
QList<Row> numberedRows(int n) {
    QList<Row> rows;
    for (int i = 1; i <= n; ++i)
        rows << Row{{"CODE", Value(QString::number(i))},
                    {"NAME", Value(QStringLiteral("Име %1").arg(i, 2, 10, QChar(u'0')))},
                    {"TOWN", Value(u"София")}};
    return rows;
}

// Turns UTF-16 literals into a QStringList, so expected column and footer texts can be compared
// directly with what column() and the footers return.
QStringList texts(std::initializer_list<const char16_t*> items) {
    QStringList out;
    for (const char16_t* t : items) out << QString::fromUtf16(t);
    return out;
}

// The heading texts given here are the texts the order test expects to see copied into the footers
// of the current index's key columns.
QList<ColumnDescriptor> threeColumns() {
    return {ColumnDescriptor(QStringLiteral("CODE"), true, true, QStringLiteral("Код")),
            ColumnDescriptor(QStringLiteral("NAME"), true, false, QStringLiteral("Име")),
            ColumnDescriptor(QStringLiteral("TOWN"), false, false, QStringLiteral("Град"))};
}

// An empty fixture, so these tests share GridTest's setup and teardown under their own suite name.
class GridNavigation : public GridTest {};

TEST_F(GridNavigation, MovesToTheEndsAndBackByKeyScrollBarAndClick) {
    makeTable(QStringLiteral("n.dbf"), kFields, numberedRows(30));
    makeGrid(threeColumns(), 0, false, false, false);
    // The table holds 30 records, so the view must show more than 4 rows and fewer than 30 for the
    // scrolling arithmetic below to hold.
    const int rows = grid->rowCapacity();
    ASSERT_GT(rows, 4);
    ASSERT_LT(rows, 30);
    EXPECT_EQ(grid->rowCount(), rows);
    EXPECT_EQ(column(1).first(), QStringLiteral("1"));
    EXPECT_EQ(grid->rowPos(), 1);
    EXPECT_EQ(grid->colPos(), 1);

    press(key::Down);
    press(key::Down);
    EXPECT_EQ(grid->rowPos(), 3);
    EXPECT_EQ(area()->recNo(), 3);

    // Ctrl+End puts record 30 on the bottom row, so the first visible CODE is 30 - rows + 1; with
    // 10 rows that is 21.
    press(key::End + xb::kKeyCtrl);
    EXPECT_EQ(area()->recNo(), 30);
    EXPECT_EQ(grid->rowPos(), rows) << "the last record on the bottom row";
    EXPECT_EQ(current(1), QStringLiteral("30"));
    EXPECT_EQ(column(1).first(), QString::number(30 - rows + 1));
    EXPECT_EQ(grid->verticalBar()->value(), 100);
    press(key::Down);
    EXPECT_EQ(area()->recNo(), 30) << "no record below the last";

    // PgUp from the bottom row moves back one page of rows; with 10 rows it goes from 30 to 20.
    press(key::PgUp);
    EXPECT_EQ(area()->recNo(), 30 - rows);
    press(key::PgUp + xb::kKeyCtrl);
    EXPECT_EQ(area()->recNo(), 1);
    EXPECT_EQ(grid->rowPos(), 1);
    // The scroll bar shows the record's position as a percent of the table: 1 of 30 is 3.3
    // percent, which the test expects as 3.
    EXPECT_EQ(grid->verticalBar()->value(), 3);  // 1 of 30
    press(key::Up);
    EXPECT_EQ(area()->recNo(), 1);

    // Columns.
    press(key::End);
    EXPECT_EQ(grid->colPos(), 3);
    press(key::Left);
    EXPECT_EQ(grid->colPos(), 2);
    press(key::Home);
    EXPECT_EQ(grid->colPos(), 1);

    // The scroll bar moves in percent of the table.
    grid->verticalBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    guitest::settle();
    EXPECT_EQ(area()->recNo(), 30);
    EXPECT_EQ(grid->verticalBar()->value(), 100);
    // The record is checked right after the step, with no settle in between.
    grid->verticalBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(area()->recNo(), 29);

    // A click on a cell puts the cursor there.
    const QRect cell = grid->cellQtRect(2, 2);
    QTest::mouseClick(grid->widget(), Qt::LeftButton, Qt::NoModifier, cell.center());
    guitest::settle();
    EXPECT_EQ(grid->rowPos(), 2);
    EXPECT_EQ(grid->colPos(), 2);
    EXPECT_EQ(area()->recNo(), 30 - rows + 2);
}

TEST_F(GridNavigation, RowMovesRunTheRowLeaveCheckColumnMovesDoNot) {
    makeTable(QStringLiteral("n.dbf"), kFields, numberedRows(5));
    makeGrid(threeColumns());
    int checks = 0;
    int marked = 0;
    // Counts every run of the row-leave check and lets it pass, so the moves go on as usual.
    grid->ValidRow = [&checks](SuperBrowse*) {
        ++checks;
        return Value(true);
    };
    // The grid's own handler is kept and called from the wrapper, so marking still works while the
    // test counts the calls.
    const auto previous = grid->onItemMarked;
    grid->onItemMarked = [&marked, previous](xb::Part* p) {
        ++marked;
        previous(p);
    };
    press(key::Right);
    press(key::Left);
    // Each column move marks an item but runs no check; each row move does both, so Down and PgDn
    // add two checks and two marks.
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(marked, 2);
    press(key::Down);
    press(key::PgDn);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(marked, 4);

    // A refusing check marks the row deleted.
    grid->ValidRow = [](SuperBrowse*) { return Value(QList<Value>{Value(false), Value(u"")}); };
    const qint64 left = area()->recNo();
    press(key::Up);
    // readFile returns a 0-based list, so record number left is found at index left - 1.
    EXPECT_TRUE(readFile(path(QStringLiteral("n.dbf")), {})[left - 1].deleted);
}

TEST_F(GridNavigation, OrderCyclingMarksTheKeyColumnsInTheFooters) {
    // The CODEs 3, 1, 2 are stored out of order, so the CODE order, the NAME order and the natural
    // order each show the records differently.
    dbf::WorkArea* a = makeTable(QStringLiteral("o.dbf"), kFields,
                                 {Row{{"CODE", Value(u"3")}, {"NAME", Value(u"Бета")}},
                                  Row{{"CODE", Value(u"1")}, {"NAME", Value(u"Гама")}},
                                  Row{{"CODE", Value(u"2")}, {"NAME", Value(u"Алфа")}}});
    ASSERT_TRUE(a->createIndex(path(QStringLiteral("o_code.cdx")), QStringLiteral("CODE"),
                               QStringLiteral("CODE"), false));
    ASSERT_TRUE(a->createIndex(path(QStringLiteral("o_name.cdx")), QStringLiteral("NAME"),
                               QStringLiteral("NAME+TOWN"), false));
    // The index created last becomes the current order; order 2 is NAME+TOWN, so both the NAME and
    // TOWN footers carry headings.
    ASSERT_EQ(a->order(), 2);
    a->goTop();
    makeGrid(threeColumns());
    // Gathers the footer text of each column in column order, so a whole row of footers can be
    // compared at once.
    auto footers = [this] {
        QStringList f;
        for (int i = 1; i <= grid->colCount(); ++i) f << grid->getColumn(i)->footer.text;
        return f;
    };
    // Made in order 2: its key columns are marked, the order is kept.
    EXPECT_EQ(a->order(), 2);
    EXPECT_EQ(footers(), texts({u"", u"Име", u"Град"}));
    EXPECT_EQ(column(2), texts({u"Алфа", u"Бета", u"Гама"}));
    // In NAME order the top row is record 3, so Down goes to the second name, record 1.
    press(key::Down);  // on "Бета", record 1
    ASSERT_EQ(area()->recNo(), 1);

    // F2 cycles through the orders 2, 0, 1, 2, 0; order 0 clears every footer, and the cursor
    // keeps its record across each change.
    press(key::F2);
    EXPECT_EQ(a->order(), 0);
    EXPECT_EQ(footers(), texts({u"", u"", u""}));
    EXPECT_EQ(area()->recNo(), 1) << "the cursor stays on its record";
    EXPECT_EQ(current(2), QStringLiteral("Бета"));

    press(key::F2);
    EXPECT_EQ(a->order(), 1);
    EXPECT_EQ(footers(), texts({u"Код", u"", u""}));
    EXPECT_EQ(current(1), QStringLiteral("3"));
    // A marked footer keeps the presentation parameters the grid started with; only its text
    // changes.
    EXPECT_EQ(grid->getColumn(1)->footer.presParams.toValue(), grid->OriginalPresParam.toValue());

    press(key::F2);
    EXPECT_EQ(a->order(), 2);
    press(key::F2);
    EXPECT_EQ(a->order(), 0);
}

TEST_F(GridNavigation, F2WithoutIndexOrdersDoesNothing) {
    makeTable(QStringLiteral("o.dbf"), kFields, numberedRows(3));
    makeGrid(threeColumns());
    // With no index the cycle has nothing to step to, so the order stays 0 and the footer stays
    // empty.
    press(key::F2);
    EXPECT_EQ(area()->order(), 0);
    EXPECT_EQ(grid->getColumn(1)->footer.text, QString());
}

TEST_F(GridNavigation, F6AndDownAtTheEndAppendBlankRecords) {
    makeTable(QStringLiteral("a.dbf"), kFields, numberedRows(3));
    makeGrid(threeColumns());
    // Moving off column 1 first lets the later Down show that an append on Down returns to column
    // 1, while F6 keeps the column.
    press(key::Right);
    press(key::F6);
    EXPECT_EQ(area()->recCount(), 4);
    EXPECT_EQ(area()->recNo(), 4);
    EXPECT_EQ(grid->rowRecord(grid->rowPos()), 4);
    EXPECT_EQ(current(2), QString());
    EXPECT_EQ(column(1), texts({u"1", u"2", u"3", u""}));
    // Once the blank record is appended, the record lock is released again.
    EXPECT_FALSE(area()->isLocked(4)) << "the grid keeps no lock on the new record";

    press(key::Down);
    EXPECT_EQ(area()->recCount(), 5);
    EXPECT_EQ(area()->recNo(), 5);
    EXPECT_EQ(grid->colPos(), 1) << "Down at the end goes to the first column";
    // A fresh read of the file confirms that both appends reached the disk, not just the work
    // area.
    EXPECT_EQ(readFile(path(QStringLiteral("a.dbf")), {QStringLiteral("CODE")}).size(), 5);

    // Not at the end, Down only moves.
    press(key::Up);
    press(key::Up);
    press(key::Down);
    EXPECT_EQ(area()->recCount(), 5);
    EXPECT_EQ(area()->recNo(), 4);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(GridNavigation, AppendingKeysDoNothingWhenNotAllowed) {
    makeTable(QStringLiteral("a.dbf"), kFields, numberedRows(2));
    // Appending off forces appending on Down off.
    makeGrid(threeColumns(), 0, false, false, true);
    EXPECT_FALSE(grid->lAppendDown);
    press(key::F6);
    press(key::Down);
    press(key::Down);
    press(key::AltF9);
    EXPECT_EQ(area()->recCount(), 2);
    EXPECT_FALSE(area()->deleted());
}

TEST_F(GridNavigation, AFailedAppendIsReportedAndLeavesTheTableAsItWas) {
    // The table is opened read-only, so every append attempt fails and is reported through TestUi.
    makeTable(QStringLiteral("ro.dbf"), kFields, numberedRows(2), /*readOnly=*/true);
    makeGrid(threeColumns());
    press(key::F6);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Внимание!"));
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Новият запис не е добавен!#Таблицата не е променена."));
    EXPECT_EQ(area()->recNo(), 1);

    press(key::Down);
    // With appending on Down allowed, Down on the last record tries an append; it fails, a second
    // message comes, and the cursor stays on record 2.
    press(key::Down);  // Down on the last record
    EXPECT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(area()->recNo(), 2);
    EXPECT_EQ(column(1), texts({u"1", u"2"}));
    EXPECT_EQ(readFile(path(QStringLiteral("ro.dbf")), {QStringLiteral("CODE")}).size(), 2);
}

// A table whose header counts fewer records than its file holds takes no
// record: the message says which table is damaged and why.
TEST_F(GridNavigation, AFailedAppendToADamagedTableSaysWhy) {
    makeTable(QStringLiteral("low.dbf"), kFields, numberedRows(6));
    // The table is closed so its header can be changed behind the store and then reopened.
    store.Close(alias);
    const QString file = path(QStringLiteral("low.dbf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // A DBF header stores the record count as a 32-bit little-endian integer at offset 4;
        // writing 2 makes the header count 2 while the file holds 6.
        ASSERT_TRUE(f.seek(4));
        ASSERT_EQ(f.write(QByteArray("\x02\x00\x00\x00", 4)), 4);
    }
    // Reads the whole file, or returns an empty array on failure, so the failed append can be
    // shown to have left every byte as it was.
    const auto bytes = [&file] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray damaged = bytes();
    // Reopening gives a new alias, and area() and makeGrid use it.
    alias = store.Use(file);
    ASSERT_FALSE(alias.isEmpty());
    makeGrid(threeColumns());
    press(key::F6);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].text.startsWith(
        QStringLiteral("Новият запис не е добавен!#Таблицата не е променена.#Таблицата \"")));
    EXPECT_TRUE(ui.messages[0].text.endsWith(
        QStringLiteral("low.dbf\" е повредена: заглавието ѝ отчита 2 записа, а файлът съдържа 6. "
                       "Възстановете я от резервно копие.")))
        << ui.messages[0].text.toStdString();
    EXPECT_TRUE(bytes() == damaged);
}

TEST_F(GridNavigation, AltF9TogglesTheDeleteMarkAndTheRowShowsIt) {
    makeTable(QStringLiteral("d.dbf"), kFields, numberedRows(3));
    makeGrid(threeColumns());
    press(key::Down);
    // This is the colour pair expected on every cell of a deleted row.
    const std::pair<int, int> deleted{gfx::White, gfx::DarkRed};
    press(key::AltF9);
    EXPECT_TRUE(readFile(path(QStringLiteral("d.dbf")), {})[1].deleted);
    // Every column of the marked row shows the pair, the rows around it do not, and no record lock
    // is left behind.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(grid->cellColors(2, c), deleted) << "column " << c;
    EXPECT_NE(grid->cellColors(1, 1), deleted);
    EXPECT_FALSE(area()->isLocked(2));

    press(key::AltF9);
    EXPECT_FALSE(readFile(path(QStringLiteral("d.dbf")), {})[1].deleted);
    EXPECT_NE(grid->cellColors(2, 1), deleted);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(GridNavigation, AGridWithoutColumnsWorks) {
    makeTable(QStringLiteral("z.dbf"), kFields, numberedRows(3));
    // A grid built from its parent alone has no columns and all of its flags off.
    grid = SuperBrowser(window->area());
    grid->setFocus();
    guitest::settle();
    EXPECT_EQ(grid->colCount(), 0);
    EXPECT_EQ(grid->currentPos(), QPoint(0, 0));
    EXPECT_EQ(grid->currentSize(), window->area()->currentSize());
    EXPECT_EQ(grid->sbType, SuperBrowse::CellGrid);
    EXPECT_FALSE(grid->lAppendable || grid->lMarkable || grid->lAppendDown || grid->lTextRAlign);
    // None of these keys may fail on a grid with no columns; only the record may move, and it ends
    // on 3, the last, with no editor opened.
    for (int k : {int(key::Enter), int(key::Down), int(key::F2), int(key::F6), int(key::AltF9), int('a'),
                  int(key::Right), int(key::End + xb::kKeyCtrl)})
        press(k);
    grid->AutoFit();
    EXPECT_EQ(area()->recNo(), 3);
    EXPECT_EQ(grid->EditControl, nullptr);
}

TEST_F(GridNavigation, FrozenColumnStaysWhileTheOthersScrollAndHeadingsSizeColumns) {
    QList<dbf::FieldDef> wide;
    QList<ColumnDescriptor> columns;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("F%1").arg(i);
        wide << dbf::FieldDef{name, 'C', 30};
        columns << ColumnDescriptor(name);
    }
    makeTable(QStringLiteral("w.dbf"), wide, {Row{{"F5", Value(u"последна")}}});
    // Column 1 is passed in the list that keeps it in place, as the assertions after End show.
    grid = SuperBrowser(window->area(), QPointF(10, 10), QSizeF(580, 280), columns, {1});
    grid->setFocus();
    guitest::settle();
    const int width = grid->getColumn(1)->width();
    EXPECT_EQ(width, 30 * 8 + 8);
    // End scrolls to column 5: column 1 stays at x 0 and column 5 starts right after it, so column
    // 2 is scrolled out of view.
    press(key::End);
    EXPECT_EQ(grid->colPos(), 5);
    EXPECT_TRUE(grid->isColumnShown(5));
    EXPECT_TRUE(grid->isColumnShown(1));
    EXPECT_FALSE(grid->isColumnShown(2));
    EXPECT_EQ(grid->cellQtRect(1, 1).left(), 0);
    EXPECT_EQ(grid->cellQtRect(1, 5).left(), width);
    EXPECT_EQ(current(5), QStringLiteral("последна"));
    press(key::Home);
    EXPECT_TRUE(grid->isColumnShown(2));

    // Dragging a heading's right edge sizes the column; a click on the
    // heading sizes it to its content again.
    const int edge = grid->cellQtRect(1, 2).right() + 1;
    const int y = grid->headingHeight() / 2;
    QTest::mousePress(grid->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    QTest::mouseMove(grid->widget(), QPoint(edge + 30, y));
    QTest::mouseRelease(grid->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 30, y));
    EXPECT_EQ(grid->getColumn(2)->width(), width + 30);
    QTest::mouseClick(grid->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(edge - 40, y));
    EXPECT_EQ(grid->getColumn(2)->width(), width);
}

TEST_F(GridNavigation, OneColumnHasNoHorizontalBarAndCannotBeSized) {
    makeTable(QStringLiteral("one.dbf"), kFields, numberedRows(1));
    makeGrid({ColumnDescriptor(QStringLiteral("NAME"))});
    EXPECT_FALSE(grid->hScroll());
    EXPECT_FALSE(grid->sizeCols());
    EXPECT_FALSE(grid->horizontalBar()->isVisible());
}

TEST_F(GridNavigation, AutoFitSharesTheWidthAndCarriesTheFractions) {
    makeTable(QStringLiteral("f.dbf"), kFields, numberedRows(1));
    // Two columns in a 300-wide grid; the vertical scroll bar takes its width from the space
    // shared out.
    makeGrid(threeColumns().mid(0, 2), 0, true, true, true, QSizeF(300, 200));
    // Weights 10 and 20 split the room: with room 283, 283 * 10 / 30 = 94.33 gives 94, and the
    // carried 0.33 makes the second 189, so the two still sum to 283.
    grid->AutoFit({10, 20});
    const int room = 300 - VSCROLLBARSIZE().width();
    EXPECT_EQ(grid->getColumn(1)->width() + grid->getColumn(2)->width(), room);
    if (room == 283) {
        EXPECT_EQ(grid->getColumn(1)->width(), 94);
        EXPECT_EQ(grid->getColumn(2)->width(), 189);
    }
    // By content: CODE 4 / heading "Код" + 4 = 7, NAME 20.
    grid->AutoFit();
    // With room 283, 7 * 283 / 27 = 73.37, which rounds to 73.
    EXPECT_EQ(grid->getColumn(1)->width(), qRound(7.0 * room / 27));
}

TEST_F(GridNavigation, FactoryFlagsReachTheirMembers) {
    makeTable(QStringLiteral("f.dbf"), kFields, numberedRows(1));
    // Only the named flags are set; markable and right-aligned text keep their default, false.
    grid = SuperBrowser(window->area(), QPointF(0, 0), QSizeF(300, 200), threeColumns(), {},
                        {.appendable = true, .appendDown = true});
    EXPECT_TRUE(grid->lAppendable);
    EXPECT_TRUE(grid->lAppendDown);
    EXPECT_FALSE(grid->lMarkable);
    EXPECT_FALSE(grid->lTextRAlign);
    EXPECT_TRUE(grid->isVisible());
    // The highlight background must be the disabled form of the named presentation array's
    // background colour.
    EXPECT_EQ(grid->presParam(xb::pp::HiliteBackground),
              Value(DISABLEDCOLOR(*PresArray(QStringLiteral("aSLEPP")).color(xb::pp::Background))));

    grid->destroy();

    // Appending on Down needs appending.
    grid = SuperBrowser(window->area(), QPointF(0, 0), QSizeF(300, 200), threeColumns(), {},
                        {.type = SuperBrowse::RowGrid, .markable = true, .appendDown = true});
    EXPECT_EQ(grid->sbType, SuperBrowse::RowGrid);
    EXPECT_FALSE(grid->lAppendDown);
    EXPECT_TRUE(grid->lMarkable);
}

TEST_F(GridNavigation, HighlightFollowsTheFocusAndTheCursorKind) {
    makeTable(QStringLiteral("h.dbf"), kFields, numberedRows(3));
    makeGrid(threeColumns());
    // A cell grid highlights only the current cell, and only while the grid has the focus.
    EXPECT_TRUE(grid->getColumn(1)->isCellHilited(1));
    EXPECT_FALSE(grid->getColumn(2)->isCellHilited(1));
    auto* other = new xb::PushButton(window->area(), nullptr, QPointF(0, 0), QSizeF(10, 10));
    other->create();
    other->setFocus();
    guitest::settle();
    EXPECT_FALSE(grid->getColumn(1)->isCellHilited(1));

    grid->destroy();
    // Type 1 makes a row grid: the current row is highlighted in every column, and Enter opens no
    // editor.
    makeGrid(threeColumns(), 1);
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(grid->getColumn(c)->isCellHilited(1));
    press(key::Enter);
    EXPECT_EQ(grid->EditControl, nullptr) << "a row grid does not edit";
}

}  // namespace
