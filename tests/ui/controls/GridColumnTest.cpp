// The grid's columns and support functions: how a column descriptor is
// completed, what a column derives from its field (alignment, picture, width,
// colours), the list translation, the shading of even rows and the test for
// character columns that hold numbers.

#include "GridTestSupport.h"
#include "platform/expr/Registry.h"
#include "platform/gfx/Color.h"
#include "ui/DesktopGeometry.h"

namespace {

using namespace gridtest;
using vars::Value;

QString S(const char16_t* t) {
    return QString::fromUtf16(t);
}

QList<ListPair> pairs(std::initializer_list<const char16_t*> texts) {
    QList<ListPair> out;
    for (const char16_t* t : texts) out.append({Value(QString::fromUtf16(t)), QString::fromUtf16(t)});
    return out;
}

// ReadListCol gives the text a stored value shows. ListPairOf gives the 1-based number of its
// pair, or 0 when no pair matches.
TEST(ListColumnText, StoredValueAndShownTextTranslateBothWays) {
    const QList<ListPair> kinds = pairs({u"", u"РАЗПЛ", u"ДДС"});
    const QList<ListPair> genders = pairs({u"мъжки", u"женски", u"среден"});
    struct Case {
        const char* what;
        Value stored;
        QList<ListPair> list;
        QString shown;
        int item;
    };
    // Trailing blanks in the stored value are ignored, so "РАЗПЛ     " matches pair 2. A
    // blank-only value matches the empty pair 1. A value no pair holds shows the first pair's text
    // but gets number 0. The genders list has no empty pair, so an empty value shows "мъжки" with
    // number 0. An empty list gives empty text and 0.
    const Case cases[] = {
        {"padded to the field's width", Value(u"РАЗПЛ     "), kinds, S(u"РАЗПЛ"), 2},
        {"empty value, list with an empty pair", Value(u"   "), kinds, S(u""), 1},
        {"value no pair has: the first pair's text", Value(u"XYZ"), kinds, S(u""), 0},
        {"empty gender: no empty pair", Value(u""), genders, S(u"мъжки"), 0},
        {"a gender that is there", Value(u"женски"), genders, S(u"женски"), 2},
        {"no pairs at all", Value(u"x"), {}, S(u""), 0},
    };
    // Each expectation streams the case's label, so a failure names the row that broke.
    for (const Case& c : cases) {
        EXPECT_EQ(ReadListCol(c.stored, c.list), c.shown) << c.what;
        EXPECT_EQ(ListPairOf(c.stored, c.list), c.item) << c.what;
    }
    // WriteListCol trims the shown text before matching, so "  ДДС " stores "ДДС". A text that no
    // pair shows gives nil, not a value.
    EXPECT_EQ(WriteListCol(S(u"  ДДС "), kinds), Value(u"ДДС"));
    EXPECT_EQ(WriteListCol(S(u""), kinds), Value(u""));
    EXPECT_TRUE(WriteListCol(S(u"ЛЕВ"), kinds).isNil());
}

// The names are looked up without regard to case: "writelistcol" in lower case reaches the same
// function. Here each pair is passed as a two-element array, stored value first and shown text
// second.
TEST(ListColumnText, IsReachableByNameWithPairsAsArrays) {
    expr::Registry registry;
    registerGridFunctions(registry);
    auto pair = [](const char16_t* t) { return Value(QList<Value>{Value(S(t)), Value(S(t))}); };
    const Value list(QList<Value>{pair(u""), pair(u"ДДС")});
    EXPECT_EQ(registry.call(QStringLiteral("ReadListCol"), {Value(u"ДДС  "), list}).value, Value(u"ДДС"));
    EXPECT_EQ(registry.call(QStringLiteral("writelistcol"), {Value(u" ДДС"), list}).value, Value(u"ДДС"));
}

class ColumnTest : public GridTest {};

// A bare descriptor is filled out to ten entries. The heading defaults to the field name, editable
// to true, required to false and kind to 0. The two lists become empty, the two texts empty
// strings, and one entry nil.
TEST_F(ColumnTest, DescriptorIsCompletedInPlaceWithTheDefaults) {
    makeTable(QStringLiteral("bank.dbf"), {{"BANK_NAME", 'C', 40}, {"BANK_CODE", 'C', 8}}, {});
    makeGrid({ColumnDescriptor(QStringLiteral("BANK_NAME"), true, true, QStringLiteral("Банка")),
              ColumnDescriptor(QStringLiteral("BANK_CODE"))});
    const QList<Value> empty;
    EXPECT_EQ(grid->Columns[0].toValue(),
              Value(QList<Value>{Value(u"BANK_NAME"), Value(true), Value(true), Value(u"Банка"), Value(0),
                                 Value(empty), Value(u""), Value(u""), Value(), Value(empty)}));
    const ColumnDescriptor& bare = grid->Columns[1];
    EXPECT_EQ(bare.heading, QStringLiteral("BANK_CODE"));
    EXPECT_EQ(bare.editable, true);
    EXPECT_EQ(bare.required, false);
    EXPECT_EQ(bare.kind, 0);
    // getColumn and column count from 1, while Columns counts from 0. So getColumn(2) is
    // Columns[1].
    EXPECT_EQ(grid->getColumn(2)->headingText(), QStringLiteral("BANK_CODE"));
    // The array form is completed the same way.
    ColumnDescriptor fromArray = ColumnDescriptor::fromValue(
        Value(QList<Value>{Value(u"BANK_NAME"), Value(true), Value(true), Value(u"Банка")}));
    // complete() on the four-element array form adds the same six defaults the grid adds, so both
    // descriptors serialize alike.
    fromArray.complete();
    EXPECT_EQ(fromArray.toValue(), grid->Columns[0].toValue());
}

// A numeric field's picture is its length in nines, followed by its decimals: N 8,2 gives eight
// nines then ".99", and N 5 gives five nines. A character field gets no picture.
TEST_F(ColumnTest, NumericFieldIsRightAlignedThroughAPictureOfNines) {
    makeTable(QStringLiteral("sums.dbf"), {{"AMOUNT", 'N', 8, 2}, {"QTY", 'N', 5}, {"NOTE", 'C', 10}},
              {{{"AMOUNT", Value(12.5)}, {"QTY", Value(7)}, {"NOTE", Value(u"  текст  ")}}});
    makeGrid({ColumnDescriptor(QStringLiteral("AMOUNT")), ColumnDescriptor(QStringLiteral("QTY")),
              ColumnDescriptor(QStringLiteral("NOTE"))});
    EXPECT_EQ(grid->Columns[0].picture, QStringLiteral("99999999.99"));
    EXPECT_EQ(grid->Columns[1].picture, QStringLiteral("99999"));
    EXPECT_EQ(grid->Columns[2].picture, QString());
    EXPECT_TRUE(grid->column(1)->isRightAligned());
    EXPECT_FALSE(grid->column(3)->isRightAligned());
    // Right-aligned cells lose the blanks on both sides, others only trailing ones.
    EXPECT_EQ(current(1), QStringLiteral("12.50"));
    EXPECT_EQ(current(2), QStringLiteral("7"));
    EXPECT_EQ(current(3), QStringLiteral("  текст"));
}

// LONG's 50 characters are capped at 1024 / (4 x 8) = 32. The list column is as wide as its
// longest shown text, "женски" at 6, not its field length of 3. CODE's 3 characters give 3 x 8 + 8
// = 32 pixels.
TEST_F(ColumnTest, WidthIsTheFieldLengthCappedByTheDesktopAndWidenedByTheList) {
    makeTable(QStringLiteral("w.dbf"), {{"LONG", 'C', 50}, {"ROD", 'C', 3}, {"CODE", 'C', 3}}, {});
    makeGrid({ColumnDescriptor(QStringLiteral("LONG")),
              ColumnDescriptor(QStringLiteral("ROD"), true, true, QStringLiteral("Род"), 2,
                               pairs({u"мъжки", u"женски", u"среден"})),
              ColumnDescriptor(QStringLiteral("CODE"), true, true, QStringLiteral("Код"))});
    // The expected widths assume this desktop width, so the test stops here if it differs.
    ASSERT_EQ(DESKTOPSIZE().width(), 1024);
    EXPECT_EQ(grid->column(1)->widthInCharacters(), 32);  // 1024 / (4 x 8)
    EXPECT_EQ(grid->column(2)->widthInCharacters(), 6);   // "женски"
    // Sized to content once made: 8 pixels a character plus 8.
    EXPECT_EQ(grid->getColumn(3)->width(), 32);
    EXPECT_EQ(grid->getColumn(2)->width(), 6 * 8 + 8);
}

// Every RATE value is blank or holds a point, yet the column stays left-aligned until textRAlign
// is passed. Then it also gets a picture of ten nines, one per character of the field.
TEST_F(ColumnTest, CharacterColumnOfNumbersIsRightAlignedOnlyWhenTheGridAsksForIt) {
    makeTable(QStringLiteral("t.dbf"), {{"RATE", 'C', 10}},
              {{{"RATE", Value(u"1.50")}}, {{"RATE", Value(u"")}}, {{"RATE", Value(u"12.5")}}});
    makeGrid({ColumnDescriptor(QStringLiteral("RATE"))});
    EXPECT_FALSE(grid->column(1)->isRightAligned());
    // textRAlign is given only at construction, so the grid is destroyed and made again.
    grid->destroy();
    grid = new SuperBrowse(window->area(), nullptr, QPointF(10, 10), QSizeF(300, 200), {}, true,
                           {ColumnDescriptor(QStringLiteral("RATE"))}, {}, {.textRAlign = true});
    grid->Create();
    EXPECT_TRUE(grid->column(1)->isRightAligned());
    EXPECT_EQ(grid->Columns[0].picture, QStringLiteral("9999999999"));
}

// The walk starts at the current record. From record 2, " 1 234,5" passes with ',' as the
// separator, the blank passes, and "-0.25" passes because its '.' counts as a point. The walk then
// leaves the table on record 1, so the next call starts there and fails on "17". With '.', the
// comma in " 1 234,5" is no point and the call fails.
TEST_F(ColumnTest, AllRecsNumericWantsADecimalPointInEveryValue) {
    dbf::WorkArea* a = makeTable(QStringLiteral("n.dbf"), {{"TXT", 'C', 12}, {"NUM", 'N', 5}},
                                 {{{"TXT", Value(u"17")}},
                                  {{"TXT", Value(u" 1 234,5")}},
                                  {{"TXT", Value(u"")}},
                                  {{"TXT", Value(u"-0.25")}}});
    a->goTo(2);
    EXPECT_TRUE(allRecsNumeric(QStringLiteral("TXT"), u','))
        << "from the current record on; blanks and the locale's separator pass";
    EXPECT_EQ(a->recNo(), 1) << "left on the first record";
    EXPECT_FALSE(allRecsNumeric(QStringLiteral("TXT"), u',')) << "\"17\" has no decimal point";
    EXPECT_FALSE(allRecsNumeric(QStringLiteral("TXT"), u'.')) << "a comma is no point here";
    a->goTo(3);
    // A numeric field gives false at once and leaves the record pointer where it was.
    EXPECT_FALSE(allRecsNumeric(QStringLiteral("NUM"), u'.'));
    EXPECT_EQ(a->recNo(), 3) << "a numeric field is not walked";

    makeTable(QStringLiteral("empty.dbf"), {{"TXT", 'C', 12}}, {});
    EXPECT_FALSE(allRecsNumeric(QStringLiteral("TXT"), u'.'));
}

// EvenRow follows the row's place in the current order. In natural order, records 1 to 4 give odd,
// even, odd, even.
TEST_F(ColumnTest, EvenRowsFollowTheRowNumberInTheCurrentOrder) {
    dbf::WorkArea* a = makeTable(
        QStringLiteral("e.dbf"), {{"NAME", 'C', 5}},
        {{{"NAME", Value(u"d")}}, {{"NAME", Value(u"a")}}, {{"NAME", Value(u"c")}}, {{"NAME", Value(u"b")}}});
    QList<bool> natural;
    for (int r = 1; r <= 4; ++r) {
        a->goTo(r);
        natural << EvenRow();
    }
    EXPECT_EQ(natural, (QList<bool>{false, true, false, true}));

    ASSERT_TRUE(a->createIndex(path(QStringLiteral("e_name.cdx")), QStringLiteral("NAME"),
                               QStringLiteral("NAME"), false));
    // Under the NAME index the order is a, b, c, d. So record 1 ("d") is row 4, which is even, and
    // record 3 ("c") is row 3, which is odd.
    a->goTo(1);  // "d" is fourth by name
    EXPECT_TRUE(EvenRow());
    a->goTo(3);  // "c" is third
    EXPECT_FALSE(EvenRow());

    a->setFilter(QStringLiteral("NAME = \"d\""));
    a->goTo(1);
    EXPECT_FALSE(EvenRow()) << "no shading under a filter";
}

// Row 1 takes the entry's own colours. Even row 2 has each channel lowered by 16, with the text
// clamped at 0. Deleted row 3 is white on dark red.
TEST_F(ColumnTest, CellColoursMarkDeletedRecordsAndShadeEvenRows) {
    dbf::WorkArea* a = makeTable(QStringLiteral("c.dbf"), {{"NAME", 'C', 5}},
                                 {{{"NAME", Value(u"a")}}, {{"NAME", Value(u"b")}}, {{"NAME", Value(u"c")}}});
    a->goTo(3);
    ASSERT_TRUE(a->rlock());
    ASSERT_TRUE(a->deleteRecord());
    a->unlockAll();
    a->goTop();
    makeGrid({ColumnDescriptor(QStringLiteral("NAME"))});
    const xb::PresParams entry = PresArray(QStringLiteral("aSLEPP"));
    const int fg = *entry.color(xb::pp::Foreground);
    const int bg = *entry.color(xb::pp::Background);
    EXPECT_EQ(grid->cellColors(1, 1), std::make_pair(fg, bg));
    const auto [evenFg, evenBg] = grid->cellColors(2, 1);
    const gfx::Rgb textRgb = *gfx::splitRgb(fg);
    const gfx::Rgb backRgb = *gfx::splitRgb(bg);
    EXPECT_EQ(*gfx::splitRgb(evenFg),
              (gfx::Rgb{qMax(0, textRgb.red - 16), qMax(0, textRgb.green - 16), qMax(0, textRgb.blue - 16)}));
    EXPECT_EQ(*gfx::splitRgb(evenBg), (gfx::Rgb{backRgb.red - 16, backRgb.green - 16, backRgb.blue - 16}));
    // A white background gives 255 - 16 = 239 on each channel.
    if (backRgb == (gfx::Rgb{255, 255, 255})) {
        EXPECT_EQ(*gfx::splitRgb(evenBg), (gfx::Rgb{239, 239, 239}));
    }
    EXPECT_EQ(grid->cellColors(3, 1), std::make_pair(int(gfx::White), int(gfx::DarkRed)));
}

}  // namespace
