// The stand-alone nomenclature windows as the menu opens them over a real
// firm: their titles, columns, buttons and place, adding and deleting rows,
// closing, and the tables they leave open (none).

#include "NomenclatureTestSupport.h"
#include "nomenclature/NomEdit.h"
#include "ui/DesktopGeometry.h"

using namespace nomtest;

class StandAlone : public NomenclatureFixture {
  protected:
    // Runs the menu row's command text and returns the window it opened.
    NomEditor* open(const QString& table) {
        const int before = nomWindows();
        expr::evaluate(QStringLiteral("NomEdit(\"%1\")").arg(table), expr::commandContext());
        settle();
        if (nomWindows() == before) return nullptr;
        // Under a window manager the window becomes active a little later.
        guitest::waitActive(newestWindow()->widget());
        return newestWindow();
    }
    dbf::WorkArea* areaOf(NomEditor* window) const { return world.engine.tables().area(window->alias()); }
    void pressButton(NomEditor* window, const QString& caption) {
        for (xb::PushButton* b : window->buttons())
            if (b->caption() == caption) {
                press(b);
                settle();
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
};

TEST_F(StandAlone, EveryNomenclatureOpensOverTheWorkAreaAddsAndDeletesRowsAndLeavesNoTableOpen) {
    guitest::FixedDesktop desktop;  // work area 1024 x 738 above a 30-pixel panel
    const struct {
        const char* table;
        const char16_t* title;
        int columns;
    } cases[] = {
        {"BANK", u"Номенклатура: банки", 8},
        {"CONTRACTOR", u"Номенклатура: контрагенти", 7},
        {"CURRENCY", u"Номенклатура: валути", 7},
        {"REASON", u"Номенклатура: основания", 1},
        {"PEOPLE", u"Номенклатура: упълномощени лица", 4},
        {"BUDGET", u"Номенклатура: бюджетни контрагенти", 4},
        {"PAYMENT", u"Номенклатура: видове плащане", 3},
    };
    for (const auto& c : cases) {
        const QString table = QLatin1String(c.table);
        SCOPED_TRACE(c.table);
        QStringList expected;
        for (const ColumnDescriptor& d : nomenclatureColumns(table, world.engine))
            expected << d.headingText();
        ASSERT_EQ(expected.size(), c.columns);

        NomEditor* window = open(table);
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isPicker());
        EXPECT_EQ(window->title(), QString::fromUtf16(c.title));
        EXPECT_TRUE(window->taskList());
        EXPECT_EQ(window->placedPos(), QPointF(0, 30));
        EXPECT_EQ(window->placedSize(), QSizeF(1024, 738));
        EXPECT_EQ(captions(window), (QStringList{QStringLiteral("ОК"), QStringLiteral("Подредба"),
                                                 QStringLiteral("Добавяне"), QStringLiteral("Изтриване")}));
        // Four buttons centred 10 pixels apart, 16 pixels above the bottom.
        const double W = window->drawingArea()->currentSize().width();
        const QList<xb::PushButton*> buttons = window->buttons();
        for (int i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons[i]->currentPos(), QPoint(qRound(W / 2 - 185 + 90 * i), 16)) << i;
        SuperBrowse* grid = window->Browser;
        ASSERT_TRUE(grid);
        EXPECT_EQ(headings(grid), expected) << "the bank editor gets no second kind column";
        EXPECT_EQ(grid->sbType, SuperBrowse::CellGrid);
        EXPECT_TRUE(grid->lAppendable && grid->lAppendDown && grid->lMarkable);
        EXPECT_EQ(grid->currentPos(), QPoint(8, 56));
        // Fewer than five columns are fitted to the grid's width; more keep
        // the widths the grid gives them.
        int widths = 0;
        for (int i = 1; i <= grid->colCount(); ++i) widths += grid->getColumn(i)->width();
        const int room = grid->currentSize().width() - VSCROLLBARSIZE().width();
        if (c.columns < 5)
            EXPECT_EQ(widths, room);
        else
            EXPECT_NE(widths, room);

        // "Добавяне" appends a record, "Изтриване" marks the current one.
        dbf::WorkArea* area = areaOf(window);
        ASSERT_TRUE(area);
        const qint64 records = area->recCount();
        pressButton(window, QStringLiteral("Добавяне"));
        area = areaOf(window);
        EXPECT_EQ(area->recCount(), records + 1);
        const qint64 added = area->recNo();
        EXPECT_EQ(added, records + 1);
        pressButton(window, QStringLiteral("Изтриване"));
        ASSERT_TRUE(area->goTo(added));
        EXPECT_TRUE(area->deleted());
        EXPECT_TRUE(grid->hasInputFocus()) << "the grid gets the focus back";

        // "ОК" only closes the window; nothing it opened stays open.
        pressButton(window, QStringLiteral("ОК"));
        flushDeletes();
        EXPECT_EQ(nomWindows(), 0);
        EXPECT_FALSE(firmTableOpen());
        EXPECT_TRUE(world.engine.registrations().isEmpty());
    }
}

// Whenever the window becomes active, the focus goes on to its grid, also
// when a button of the window had it last.
TEST_F(StandAlone, TheWindowGivesTheFocusToItsGridWheneverItBecomesActive) {
    NomEditor* window = open(QStringLiteral("BANK"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(guitest::waitActive(window->widget()));
    EXPECT_TRUE(QTest::qWaitFor([window] { return window->Browser->hasInputFocus(); }));
    xb::PushButton* order = window->buttons().at(1);
    order->setFocus();
    settle();
    ASSERT_TRUE(order->hasInputFocus());

    // Another window takes the activation, then the nomenclature window again.
    auto* other = new xb::Dialog(nullptr, nullptr, QPointF(100, 100), QSizeF(300, 200));
    other->create();
    other->widget()->activateWindow();
    ASSERT_TRUE(guitest::waitActive(other->widget()));
    window->widget()->activateWindow();
    ASSERT_TRUE(guitest::waitActive(window->widget()));
    EXPECT_TRUE(QTest::qWaitFor([window] { return window->Browser->hasInputFocus(); }));
    other->destroy();
    pressButton(window, QStringLiteral("ОК"));
    flushDeletes();
}

TEST_F(StandAlone, EscClosesTheWindowAndTheKindsOfDocumentsOpenWithoutColumns) {
    NomEditor* window = open(QStringLiteral("TDOC"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), QStringLiteral("Номенклатура: вид документ"));
    ASSERT_TRUE(window->Browser);
    EXPECT_EQ(window->Browser->colCount(), 0);
    EXPECT_EQ(areaOf(window)->recCount(), 7) << "the table is open under the empty grid";
    window->Browser->setFocus();
    settle();
    apptest::pressKey(window, xb::key::Esc);
    settle();
    flushDeletes();
    EXPECT_EQ(nomWindows(), 0);
    EXPECT_FALSE(firmTableOpen());
}

// So is a table whose header counts fewer records than its file holds: it
// would show short (or empty) and take no record.
TEST_F(StandAlone, ANameTheRegistryDoesNotKnowOrATableThatDoesNotOpenIsReportedAndOpensNothing) {
    QFile damaged(world.firm + QStringLiteral("reason.dbf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a table");
    damaged.close();
    for (int i = 1; i <= 6; ++i)
        ASSERT_GT(addRecord(QStringLiteral("BANK"),
                            {{QStringLiteral("BANK_NAME"), QStringLiteral("Банка %1").arg(i)}}),
                  0);
    QFile banks(world.firm + QStringLiteral("bank.dbf"));
    ASSERT_TRUE(banks.open(QIODevice::ReadWrite));
    ASSERT_TRUE(banks.seek(4));
    ASSERT_EQ(banks.write(QByteArray("\x02\x00\x00\x00", 4)), 4);
    banks.close();
    const struct {
        const char* table;
        const char16_t* reason;
    } cases[] = {
        {"NOSUCH", u"Таблицата не е описана в \"dbf\\dconf.dbf\"."},
        {"REASON", u"reason.dbf"},
        {"BANK",
         u"bank.dbf\" е повредена: заглавието ѝ отчита 2 записа, а файлът съдържа 6. "
         u"Възстановете я от резервно копие."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Script script;
        Seen seen;
        answer(script, QStringLiteral("Внимание!"), QStringLiteral("ОК"), &seen);
        EXPECT_EQ(open(QLatin1String(c.table)), nullptr);
        settle();
        ASSERT_EQ(seen.texts.size(), 1);
        EXPECT_TRUE(seen.texts[0].startsWith(
            QStringLiteral("Номенклатурата \"%1\" не може да бъде отворена!#").arg(QLatin1String(c.table))));
        EXPECT_TRUE(seen.texts[0].contains(QString::fromUtf16(c.reason))) << seen.texts[0].toStdString();
        EXPECT_EQ(nomWindows(), 0);
        EXPECT_FALSE(firmTableOpen());
    }
}
