// The placement of a form on the sheet, without windows: a table of cases
// worked out by hand (sheet, margins, scaling, position, two copies), each
// checked on the element offsets, the sizes written back, the names of the
// second copy and of the copy numbers, and whether the page prints twice.

#include <gtest/gtest.h>

#include <QRectF>
#include <QRegularExpression>
#include <limits>

#include "common/QtPrinters.h"
#include "platform/text/XbaseString.h"
#include "platform/vars/Store.h"
#include "preview/SheetPlacement.h"

using vars::Value;

namespace {

const QString kFrame = QStringLiteral("Рамка за изрязване");
const QString kTitle = QStringLiteral("Заглавие");
const QString kField = QStringLiteral("%FIELD:ЛЕВА      :N::999:R:10%");

// A small form: the cut frame (no font), a heading with a font and margins,
// and a field.
std::unique_ptr<ReportEngineDocument> form(const QString& width, const QString& height) {
    auto doc = std::make_unique<ReportEngineDocument>();
    doc->SetProperty(QStringLiteral("Type"), QStringLiteral("Проба"));
    doc->SetProperty(QStringLiteral("Width"), width);
    doc->SetProperty(QStringLiteral("Height"), height);
    const auto add = [&doc](const QString& name, int type, QRectF box) {
        auto e = std::make_shared<ReportEngineElement>();
        e->Type = type;
        e->OffsetX = box.x();
        e->OffsetY = box.y();
        e->Width = box.width();
        e->Height = box.height();
        doc->SetElement(name, e);
        return e;
    };
    add(kFrame, ELEMENT_RECTANGLE, QRectF(0.01, 0.01, 14.98, 10.33));
    const auto title = add(kTitle, ELEMENT_TEXT, QRectF(1, 9, 5, 0.5));
    title->FontSize = 0.4;
    title->Margin = 0.1;
    title->Text = QStringLiteral("ВНОСНА БЕЛЕЖКА");
    add(kField, ELEMENT_TEXT, QRectF(10, 3, 4, 0.5))->FontSize = 0.35;
    return doc;
}

SheetSettings sheet(double pw, double ph, double l, double r, double t, double b, double g, int scale,
                    int position, bool twice = false, bool numbered = false) {
    SheetSettings s;
    s.pageWidth = pw;
    s.pageHeight = ph;
    s.left = l;
    s.right = r;
    s.top = t;
    s.bottom = b;
    s.gutter = g;
    s.scale = scale;
    s.position = position;
    s.doublePrinting = twice;
    s.enumeration = numbered;
    return s;
}

struct Case {
    const char* what;
    SheetSettings sheet;
    QString width, height;  // of the form as loaded
    // Expected:
    QString placedWidth, placedHeight;  // the properties afterwards
    double k;                           // scale factor
    double X, Y;                        // shift of the form's lower-left corner on the sheet
    double copyStep;                    // OffsetY of the second copy over the first; 0: no second copy
    bool twice;                         // DoublePrint
    QStringList numbers;                // copy-number elements, in order
};

const double k2099 = 20.99 / 15;  // stretched to the margins of A4 without margins

const Case kCases[] = {
    // W = (210 - 0.1) / 10 = 20.99, H = 10.35 x 20.99 / 15 = 14.4831 -> "14.48";
    // 14.48 <= 297 / 20 = 14.85, so the copies share the sheet: 28.96 high,
    // the top at the top edge: Y = 29.7 - 28.96 = 0.74.
    {"worked example, stretched to the margins, two copies, top",
     sheet(210, 297, 0, 0, 0, 0, 0, 2, 1, true),
     "15.0",
     "10.35",
     "20.99",
     "28.96",
     k2099,
     0,
     0.74,
     14.48,
     false,
     {}},
    // 17.7147 > 14.85: printed on two sheets, the form unchanged; bottom right:
    // X = 21 - 13.9 = 7.1, Y = 0.
    {"17.7147 cm form printed on two sheets, numbered, bottom right",
     sheet(210, 297, 0, 0, 0, 0, 0, 1, 7, true, true),
     "13.90",
     "17.71470",
     "13.90",
     "17.71470",
     1,
     7.1,
     0,
     0,
     true,
     {QStringLiteral("Номерация")}},
    // Printable height 297 - 5 - 7 = 285 mm; half of it is 14.25 cm: equal fits.
    // Bottom left: X = (8 + 0) / 10 = 0.8, Y = 0.7.
    {"exactly half the printable height shares the sheet",
     sheet(210, 297, 8, 4, 5, 7, 0, 1, 5, true),
     "15.0",
     "14.25",
     "15.0",
     "28.50",
     1,
     0.8,
     0.7,
     14.25,
     false,
     {}},
    {"a hair more than half goes on two sheets",
     sheet(210, 297, 8, 4, 5, 7, 0, 1, 5, true),
     "15.0",
     "14.26",
     "15.0",
     "14.26",
     1,
     0.8,
     0.7,
     0,
     true,
     {}},
    // W = (210 - 10) / 10 = 20 -> "20.00", k = 20 / 15; every element 1 cm to
    // the right; bottom: Y = 6 / 10 = 0.6; H = 13.8 -> "13.80".
    {"stretched to the sheet edge with a 10 mm gutter, bottom",
     sheet(210, 297, 5, 5, 3, 6, 10, 3, 3),
     "15.0",
     "10.35",
     "20.00",
     "13.80",
     20.0 / 15,
     1,
     0.6,
     0,
     false,
     {}},
    // W = (210 - 10 - 10 - 10 - 0.1) / 10 = 17.99, H = 10.35 x 17.99 / 15 =
    // 12.4131 -> "12.41". Position 5 is not offered for a stretched form:
    // nothing moves, not even by the margin and the gutter.
    {"stretched with position 5 is not moved",
     sheet(210, 297, 10, 10, 10, 10, 10, 2, 5),
     "15.0",
     "10.35",
     "17.99",
     "12.41",
     17.99 / 15,
     0,
     0,
     0,
     false,
     {}},
    // Normal size, top left with margins 15/7/6/8 and gutter 10:
    // X = (15 + 10) / 10 = 2.5, Y = (297 - 6) / 10 - 10.35 = 18.75.
    {"normal size, top left, margins and gutter",
     sheet(210, 297, 15, 7, 6, 8, 10, 1, 1),
     "15.0",
     "10.35",
     "15.0",
     "10.35",
     1,
     2.5,
     18.75,
     0,
     false,
     {}},
    // Centre of the page: C = (5 + 10) / 10 + ((210 - 22) / 10 - 15) / 2 = 3.4,
    // Y = 0.8 + ((297 - 14) / 10 - 10.35) / 2 = 9.775.
    {"normal size, centre of the page",
     sheet(210, 297, 5, 7, 6, 8, 10, 1, 4),
     "15.0",
     "10.35",
     "15.0",
     "10.35",
     1,
     3.4,
     9.775,
     0,
     false,
     {}},
    // Landscape A4: 10.35 <= 21 / 2, two copies share the sheet, numbered;
    // top centre: C = (29.7 - 15) / 2 = 7.35, Y = 21 - 20.7 = 0.3.
    {"landscape, two numbered copies, top centre",
     sheet(297, 210, 0, 0, 0, 0, 0, 1, 2, true, true),
     "15.0",
     "10.35",
     "15.0",
     "20.70",
     1,
     7.35,
     0.3,
     10.35,
     false,
     {QStringLiteral("Номерация 1"), QStringLiteral("Номерация 2")}},
    // Numbering without two copies adds nothing.
    {"numbering alone adds nothing",
     sheet(210, 297, 0, 0, 0, 0, 0, 1, 6, false, true),
     "15.0",
     "10.35",
     "15.0",
     "10.35",
     1,
     3,
     0,
     0,
     false,
     {}},
    // Stretched to the edge of a landscape sheet: H = 12 x 29.7 / 15 = 23.76,
    // taller than the 21 cm sheet; at the top its lower edge lies 2.76 cm
    // below the sheet: nothing stops it.
    {"stretched form taller than the sheet, at the top",
     sheet(297, 210, 0, 0, 0, 0, 0, 3, 1),
     "15.0",
     "12",
     "29.70",
     "23.76",
     29.7 / 15,
     0,
     -2.76,
     0,
     false,
     {}},
    // A scale setting out of range neither scales nor moves.
    {"unknown scale setting",
     sheet(210, 297, 10, 10, 10, 10, 10, 4, 1),
     "15.0",
     "10.35",
     "15.0",
     "10.35",
     1,
     0,
     0,
     0,
     false,
     {}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class Placement : public ::testing::TestWithParam<Case> {};

TEST_P(Placement, ElementsSizesNamesAndSecondSheet) {
    const Case& c = GetParam();
    const auto original = form(c.width, c.height);
    const auto placed = form(c.width, c.height);
    int drawn = 0;
    const bool twice = PlaceOnSheet(*placed, c.sheet, [&drawn] {
        ++drawn;
        return QStringLiteral("123420240131567804512345");
    });

    EXPECT_EQ(twice, c.twice);
    EXPECT_EQ(placed->GetProperty(QStringLiteral("Width")), c.placedWidth);
    EXPECT_EQ(placed->GetProperty(QStringLiteral("Height")), c.placedHeight);

    // Every element of the first copy: scaled by k, then shifted by X and Y.
    for (const auto& [name, e] : original->GetElements()) {
        const auto p = placed->GetElement(name);
        ASSERT_TRUE(p) << name.toStdString();
        EXPECT_NEAR(p->OffsetX, e->OffsetX * c.k + c.X, 1e-9) << name.toStdString();
        EXPECT_NEAR(p->OffsetY, e->OffsetY * c.k + c.Y, 1e-9) << name.toStdString();
        EXPECT_NEAR(p->Width, e->Width * c.k, 1e-9) << name.toStdString();
        EXPECT_NEAR(p->Height, e->Height * c.k, 1e-9) << name.toStdString();
        EXPECT_EQ(p->FontSize.has_value(), e->FontSize.has_value()) << name.toStdString();
        if (e->FontSize) EXPECT_NEAR(*p->FontSize, *e->FontSize * c.k, 1e-9);
        EXPECT_NEAR(p->Margin, e->Margin * c.k, 1e-9);
        const auto clone = placed->GetElement(name + QStringLiteral("(2)"));
        if (c.copyStep == 0) {
            EXPECT_FALSE(clone) << name.toStdString();
            continue;
        }
        ASSERT_TRUE(clone) << name.toStdString();
        EXPECT_NEAR(clone->OffsetX, p->OffsetX, 1e-9);
        EXPECT_NEAR(clone->OffsetY, p->OffsetY + c.copyStep, 1e-9);
        EXPECT_EQ(clone->Text, p->Text);
    }

    // Drawing order: the first copy, its clones in the same order, the numbers.
    QStringList order;
    for (const auto& pair : placed->GetElements()) order << pair.first;
    QStringList expected = {kFrame, kTitle, kField};
    if (c.copyStep != 0)
        for (const QString& n : {kFrame, kTitle, kField}) expected << n + QStringLiteral("(2)");
    expected << c.numbers;
    EXPECT_EQ(order, expected);

    // The numbers: one number drawn, the same text on both copies, a band
    // 0.3 cm high at the lower edge of its copy across the form.
    EXPECT_EQ(drawn, c.numbers.isEmpty() ? 0 : 1);
    const double formHeight = c.copyStep != 0 ? c.copyStep : 0;
    for (int i = 0; i < c.numbers.size(); ++i) {
        const auto n = placed->GetElement(c.numbers[i]);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->Text, QStringLiteral("Уникална номерация на екземплярите: 123420240131567804512345"));
        EXPECT_EQ(n->Type, ELEMENT_TEXT);
        EXPECT_NEAR(n->OffsetX, c.X, 1e-9);
        EXPECT_NEAR(n->OffsetY, c.Y + i * formHeight, 1e-9);
        EXPECT_NEAR(n->Width, text::val(c.placedWidth), 1e-9);
        EXPECT_DOUBLE_EQ(n->Height, 0.3);
        EXPECT_EQ(n->FontSize, 0.25);
        EXPECT_EQ(n->FontFace, QStringLiteral("Arial"));
        EXPECT_EQ(n->HorizontalAlign, ALIGN_CENTER);
        EXPECT_EQ(n->VerticalAlign, ALIGN_MIDDLE);
        EXPECT_EQ(n->ColorFG, 16777216);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kCases));

// The scale and position settings as the placement reads them: a value that
// is no whole number of the choices (a fraction, one out of any range, not a
// number at all) is "any other value", 0, with which the form is neither
// scaled nor moved.
TEST(SheetSettings, ScaleAndPositionAreTheChoicesOrAnyOtherValue) {
    vars::Store& store = vars::Store::global();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        Value stored;
        int scale;     // read from N_ScaleDocument
        int position;  // read from N_PositionDocument
    } cases[] = {
        {Value(1), 1, 1},
        {Value(3), 3, 3},
        {Value(7), 0, 7},
        {Value(8), 0, 0},
        {Value(0), 0, 0},
        {Value(-2), 0, 0},
        {Value(2.5, 1), 0, 0},
        {Value(1e300, 0), 0, 0},
        {Value(-1e300, 0), 0, 0},
        {Value(4294967298.0, 0), 0, 0},  // 2 beyond the range of an int
        {Value(inf, 0), 0, 0},
        {Value(std::numeric_limits<double>::quiet_NaN(), 0), 0, 0},
        {Value(QStringLiteral("2")), 0, 0},
        {Value(), 0, 0},
    };
    for (const auto& c : cases) {
        store.declare(QStringLiteral("N_ScaleDocument"), c.stored);
        store.declare(QStringLiteral("N_PositionDocument"), c.stored);
        const SheetSettings s = SheetSettings::fromSettings(210, 297);
        EXPECT_EQ(s.scale, c.scale) << c.stored.display().toStdString();
        EXPECT_EQ(s.position, c.position) << c.stored.display().toStdString();
    }
    store.release(QStringLiteral("N_ScaleDocument"));
    store.release(QStringLiteral("N_PositionDocument"));
}

// The four margins and the gutter as everything reads them: a value that is
// not a number of 0 to 999 mm (the range the settings dialog takes) counts as
// 0, as "config.xpf", anyone's to edit, may bring in anything a number holds.
TEST(SheetSettings, MarginsAndTheGutterOutsideTheirRangeCountAsZero) {
    vars::Store& store = vars::Store::global();
    const struct {
        const char* name;
        double SheetSettings::*member;
    } settings[] = {
        {"N_DefaultLeftMargin", &SheetSettings::left}, {"N_DefaultRightMargin", &SheetSettings::right},
        {"N_DefaultTopMargin", &SheetSettings::top},   {"N_DefaultBottomMargin", &SheetSettings::bottom},
        {"N_DefaultGutter", &SheetSettings::gutter},
    };
    const struct {
        Value stored;
        double read;
    } cases[] = {
        {Value(1e300, 0), 0},
        {Value(-1e300, 0), 0},
        {Value(2147483648.0, 0), 0},  // 2 to the 31st
        {Value(1000), 0},
        {Value(999), 999},
        {Value(0), 0},
        {Value(12.5, 1), 12.5},
        {Value(-1), 0},
        {Value(std::numeric_limits<double>::infinity(), 0), 0},
        {Value(std::numeric_limits<double>::quiet_NaN(), 0), 0},
        {Value(QStringLiteral("20")), 0},
    };
    for (const auto& setting : settings) {
        const QString name = QString::fromLatin1(setting.name);
        for (const auto& c : cases) {
            store.declare(name, c.stored);
            EXPECT_EQ(marginSetting(setting.name), c.read)
                << setting.name << " " << c.stored.display().toStdString();
            EXPECT_EQ(SheetSettings::fromSettings(210, 297).*setting.member, c.read)
                << setting.name << " " << c.stored.display().toStdString();
        }
        store.release(name);
    }
}

TEST(CopyNumber, FourRandomDigitsTheDateFourMoreAndTheTimeOfDay) {
    SheetSettings s;
    s.doublePrinting = true;
    s.enumeration = true;
    const auto doc = form(QStringLiteral("15.0"), QStringLiteral("10.35"));
    PlaceOnSheet(*doc, s);
    const QString text = doc->GetElement(QStringLiteral("Номерация 1"))->Text;
    ASSERT_EQ(text.size(), 36 + 24);
    const QString digits = text.mid(36);
    const QRegularExpression form24(QStringLiteral("^\\d{4}(\\d{8})\\d{4}(\\d{8})$"));
    const auto m = form24.match(digits);
    ASSERT_TRUE(m.hasMatch()) << digits.toStdString();
    EXPECT_EQ(m.captured(1), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_LE(m.captured(2).toInt(), 8640000);
    EXPECT_EQ(doc->GetElement(QStringLiteral("Номерация 2"))->Text, text);
    // A new placement draws a new number.
    const auto again = form(QStringLiteral("15.0"), QStringLiteral("10.35"));
    PlaceOnSheet(*again, s);
    EXPECT_NE(again->GetElement(QStringLiteral("Номерация 1"))->Text, text);
}

TEST(DecimalsOf, CountsTheDigitsAfterThePoint) {
    EXPECT_EQ(DecimalsOf(QStringLiteral("10.35")), 2);
    EXPECT_EQ(DecimalsOf(QStringLiteral("17.71470")), 5);
    EXPECT_EQ(DecimalsOf(QStringLiteral("15")), 0);
    EXPECT_EQ(DecimalsOf(QStringLiteral(" 15.0 ")), 1);
}

}  // namespace
