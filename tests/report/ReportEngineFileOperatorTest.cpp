/*
 * Tests the template format that ReportEngineFileOperator writes and reads. A file has a header
 * line, then an ElementsBlock of named elements with one Name:='value' line per set member, then a
 * PropertiesBlock of property names and quoted values, all in code page 1251 with CR LF line ends.
 * The writer skips unset and empty members, writes numbers as plain decimals rounded to 15
 * significant digits whatever the locale, and escapes quotes, apostrophes and line breaks in
 * texts. The reader undoes all this, ignores indentation and returns 0 on success and -1 or -2
 * otherwise, and SaveFile writes whole files through the file-system layer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <random>

#include "common/QtPrinters.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/Cp1251.h"
#include "report/ReportEngineDocument.h"
#include "report/ReportEngineFileOperator.h"
#include "report/TemplateLines.h"

using namespace Qt::StringLiterals;
using Ptr = ReportEngineDocument::ElementPtr;

namespace {

// Works out as the offset that kGrey adds to its RGB sum, taken with all three channels at zero.
// kGrey itself comes to 192 × 65793 + 16777216 = 29409472, which is the colour part of the cutting
// frame's Border line below.
constexpr int kBlack = 16777216;
// RGB(192, 192, 192) as a colour number.
constexpr int kGrey = 192 + 256 * 192 + 65536 * 192 + 16777216;

// Each call builds a fresh operator over the document; readable selects the indented form.
QByteArray writeBytes(ReportEngineDocument& doc, bool readable = false) {
    return ReportEngineFileOperator(&doc).writeBytes(readable);
}
// Returns the reader's result code, and the document keeps whatever was read before any failure.
int readBytes(ReportEngineDocument& doc, const QByteArray& bytes) {
    return ReportEngineFileOperator(&doc).readBytes(bytes);
}
// A file of these lines, each ended by CR LF, in code page 1251.
QByteArray file(const QStringList& lines) {
    QByteArray out;
    // Every line, the last one included, gets CR LF.
    for (const QString& line : lines) out += text::toCp1251(line) + "\r\n";
    return out;
}
QStringList fileLines(const QByteArray& bytes) {
    // Decodes from code page 1251 and splits the text into lines with TXTLINE_5, so expectations
    // can compare the output line by line.
    return TXTLINE_5(text::fromCp1251(bytes));
}
QStringList elementNames(const ReportEngineDocument& doc) {
    QStringList out;
    for (const auto& pair : doc.GetElements()) out << pair.first;
    return out;
}

// The header line, which the reader accepts only for this version text.
const QString kHeader = u"[ReportEngineDocument Version='1.0']"_s;

// The cutting frame of the deposit slip as its generator makes it: the form
// (15.0 x 10.35) less 0.02 each way.
Ptr cuttingFrame() {
    auto e = std::make_shared<ReportEngineElement>();
    e->Type = ELEMENT_RECTANGLE;
    e->OffsetX = 0.01;
    e->OffsetY = 0.01;
    // These give 14.98 and 10.33, the Width and Height lines expected below.
    e->Width = 15.0 - 0.02;
    e->Height = 10.35 - 0.02;
    e->Border = ReportEngineElementBorder(2, 0.02, kGrey);
    return e;
}

// The five properties of the slip, in the order they must come out in the PropertiesBlock.
void addSlipProperties(ReportEngineDocument& doc) {
    doc.SetProperty(u"Type"_s, u"Вносна бележка"_s);
    doc.SetProperty(u"Width"_s, u"15.0"_s);
    doc.SetProperty(u"Height"_s, u"10.35"_s);
    doc.SetProperty(u"OffsetX"_s, u"0"_s);
    doc.SetProperty(u"OffsetY"_s, u"0"_s);
}

TEST(TemplateWriter, CuttingFrameOfTheDepositSlipIsByteExact) {
    ReportEngineDocument doc;
    doc.SetElement(u"Рамка за изрязване"_s, cuttingFrame());
    addSlipProperties(doc);
    // Every member that is set writes one line and members left at their defaults write none; the
    // element name and one property value are given as raw code page bytes.
    const QByteArray expected =
        "[ReportEngineDocument Version='1.0']\r\n"
        "[ElementsBlock]\r\n"
        "[Element Name='\xD0\xE0\xEC\xEA\xE0 \xE7\xE0 \xE8\xE7\xF0\xFF\xE7\xE2\xE0\xED\xE5']\r\n"
        "Type:='3'\r\n"
        "Border:='2,0.02,29409472'\r\n"
        "Width:='14.98'\r\n"
        "Height:='10.33'\r\n"
        "OffsetX:='0.01'\r\n"
        "OffsetY:='0.01'\r\n"
        "[PropertiesBlock]\r\n"
        "[Property Name='Type']\r\n"
        "'\xC2\xED\xEE\xF1\xED\xE0 \xE1\xE5\xEB\xE5\xE6\xEA\xE0'\r\n"
        "[Property Name='Width']\r\n"
        "'15.0'\r\n"
        "[Property Name='Height']\r\n"
        "'10.35'\r\n"
        "[Property Name='OffsetX']\r\n"
        "'0'\r\n"
        "[Property Name='OffsetY']\r\n"
        "'0'\r\n";
    // Compares raw bytes, so the code page, the CR LF ends and the order of the members all count.
    EXPECT_EQ(writeBytes(doc), expected);
}

TEST(TemplateWriter, ReadableModeIndentsEveryLine) {
    ReportEngineDocument doc;
    doc.SetElement(u"Рамка за изрязване"_s, cuttingFrame());
    doc.SetProperty(u"Type"_s, u"Вносна бележка"_s);
    const QStringList expected = {
        kHeader,
        u"  [ElementsBlock]"_s,
        u"    [Element Name='Рамка за изрязване']"_s,
        u"      Type:='3'"_s,
        u"      Border:='2,0.02,29409472'"_s,
        u"      Width:='14.98'"_s,
        u"      Height:='10.33'"_s,
        u"      OffsetX:='0.01'"_s,
        u"      OffsetY:='0.01'"_s,
        u"  [PropertiesBlock]"_s,
        u"    [Property Name='Type']"_s,
        u"      'Вносна бележка'"_s,
    };
    // Readable mode indents by nesting level: the blocks by two blanks, their entries by four and
    // the member or value lines by six, while the header stays at the margin.
    const QByteArray readable = writeBytes(doc, true);
    EXPECT_EQ(fileLines(readable), expected);
    EXPECT_FALSE(lSaveFileReadable);  // the flag is only in force while the write runs

    // The reader ignores the indentation.
    ReportEngineDocument back;
    EXPECT_EQ(readBytes(back, readable), 0);
    // Read back and written in the plain form, the indented file gives the same bytes as the plain
    // write of the source.
    EXPECT_EQ(writeBytes(back), writeBytes(doc));
}

TEST(TemplateWriter, FieldElementKeepsItsKeyAndWritesMembersInDeclarationOrder) {
    const QString key = u"%FIELD:ДАТА      :D::\"@D\":L:10%"_s;
    auto e = std::make_shared<ReportEngineElement>();
    // Set in the field maker's order; written in declaration order.
    e->Type = ELEMENT_TEXT;
    e->OffsetX = 12.5;
    e->OffsetY = 9.3;
    e->Width = 2.0;
    e->Height = 0.85;
    e->ColorFG = kBlack;
    e->FontFace = u"Arial"_s;
    e->FontSize = 0.3;
    e->HorizontalAlign = ALIGN_CENTER;
    e->VerticalAlign = ALIGN_BOTTOM;
    e->Margin = 0.1;
    ReportEngineDocument doc;
    doc.SetElement(key, e);
    const QStringList lines = fileLines(writeBytes(doc));
    const QStringList expected = {
        kHeader,
        u"[ElementsBlock]"_s,
        u"[Element Name='"_s + key + u"']"_s,
        u"Type:='1'"_s,
        u"ColorFG:='16777216'"_s,
        u"Margin:='0.1'"_s,
        u"Width:='2'"_s,
        u"Height:='0.85'"_s,
        u"OffsetX:='12.5'"_s,
        u"OffsetY:='9.3'"_s,
        u"FontFace:='\"Arial\"'"_s,
        u"FontSize:='0.3'"_s,
        u"HorizontalAlign:='2'"_s,
        u"VerticalAlign:='32'"_s,
        u"[PropertiesBlock]"_s,
    };
    // Width 2.0 comes out as 2, and the FontFace text is quoted inside the apostrophes, which the
    // numbers are not.
    EXPECT_EQ(lines, expected);

    ReportEngineDocument back;
    ASSERT_EQ(readBytes(back, writeBytes(doc)), 0);
    EXPECT_EQ(elementNames(back), QStringList{key});
    // The key survives the round trip intact, so the field's parts can still be parsed from it.
    EXPECT_EQ(back.GetFieldProperties(u"ДАТА"_s).Picture, std::optional<QString>(u"\"@D\""_s));
}

TEST(TemplateWriter, NumbersArePlainDecimalsIndependentOfTheLocale) {
    struct Case {
        double value;
        QString text;
    };
    // Each double is first rounded to 15 significant digits. For example 0.1 + 0.2 is
    // 0.30000000000000004 as a double and becomes 0.3, 1234567890.123456 has 16 digits and ends in
    // 12346, and 9007199254740993.0 is stored as 9007199254740992 and becomes 9007199254740990.
    const Case cases[] = {
        {3, u"3"_s},
        {0.3, u"0.3"_s},
        {14.98, u"14.98"_s},
        {16777216, u"16777216"_s},
        {-0.25, u"-0.25"_s},
        {0.1 + 0.2, u"0.3"_s},  // arithmetic noise is not written
        {11.4821 - 0.02, u"11.4621"_s},
        {9.55 - 0.02, u"9.53"_s},
        {0.5666 / 3, u"0.188866666666667"_s},  // 15 significant digits
        {1e20, u"100000000000000000000"_s},    // never in exponent form
        {0.000001, u"0.000001"_s},
        // Either side of 15 significant digits and of the plain notation's reach.
        {123456789.123456, u"123456789.123456"_s},
        {1234567890.123456, u"1234567890.12346"_s},
        {0.99999999999999989, u"1"_s},
        {999999999999999.9, u"1000000000000000"_s},
        {9007199254740993.0, u"9007199254740990"_s},
        {0.00001, u"0.00001"_s},
        {-1e-20, u"-0.00000000000000000001"_s},
        {1e-31, u"0.0000000000000000000000000000001"_s},
    };
    // Kept so the default locale can be put back after the loop.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Bulgarian));  // a decimal comma locale
    for (const Case& c : cases) {
        ReportEngineDocument doc;
        auto e = std::make_shared<ReportEngineElement>();
        e->Width = c.value;
        doc.SetElement(u"E"_s, e);
        const QStringList lines = fileLines(writeBytes(doc));
        // Header, ElementsBlock, element name, Width line and PropertiesBlock make five lines,
        // with the Width at index 3.
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[3], u"Width:='"_s + c.text + u"'"_s) << c.value;

        // The number read back writes the same text again.
        ReportEngineDocument back;
        ASSERT_EQ(readBytes(back, writeBytes(doc)), 0);
        // The rounded text must be stable: reading it and writing again gives the same line.
        EXPECT_EQ(fileLines(writeBytes(back))[3], lines[3]);
    }
    QLocale::setDefault(saved);
}

TEST(TemplateWriter, EmptyValuesAndFontAreNeverWritten) {
    auto e = std::make_shared<ReportEngineElement>();
    e->Text = u"   "_s;
    e->Bold = false;
    e->ColorFG = 0;
    e->FontFace = u""_s;
    e->FontSize = 0.0;
    e->HorizontalAlign = 0;
    e->Font = 42;
    e->Parent = std::make_shared<int>(1);
    e->Image = std::make_shared<int>(2);  // a loaded picture
    e->Headers.append(std::make_shared<ReportEngineElement>());
    e->Rows.append({std::make_shared<ReportEngineElement>()});
    ReportEngineDocument doc;
    doc.SetElement(u"E"_s, e);
    // Blank text, false, a zero colour, an empty face, a zero size and zero alignment count as
    // unset. Font, Parent, a loaded Image, Headers and Rows are never written, so only the element
    // name is left.
    EXPECT_EQ(fileLines(writeBytes(doc)),
              (QStringList{kHeader, u"[ElementsBlock]"_s, u"[Element Name='E']"_s, u"[PropertiesBlock]"_s}));

    ReportEngineDocument back;
    ASSERT_EQ(readBytes(back, writeBytes(doc)), 0);
    const Ptr r = back.GetElement(u"E"_s);
    ASSERT_TRUE(r);
    // After reading back, the unwritten members keep their defaults, and the blank Text comes back
    // empty.
    EXPECT_EQ(r->Text, u""_s);
    EXPECT_FALSE(r->Bold);
    EXPECT_FALSE(r->ColorFG.has_value());
    EXPECT_FALSE(r->FontFace.has_value());
    EXPECT_FALSE(r->Font.has_value());
}

TEST(TemplateFile, EveryTextMemberComesBackUnescapedWhateverTheType) {
    const QString original = u"a\"b'c\r\nd"_s;
    // The three escapes stand in turn for the double quote, the apostrophe and the CR LF pair.
    const QString escaped = u"a%QUOTE%b%APOSTROPHE%c%CRLF%d"_s;
    // Type 0 and each element type constant are tried, so that the escaping of any member does not
    // depend on Type.
    for (const int type :
         {0, ELEMENT_TEXT, ELEMENT_FRAMED_TEXT, ELEMENT_RECTANGLE, ELEMENT_PICTURE, ELEMENT_GRID}) {
        auto e = std::make_shared<ReportEngineElement>();
        e->Type = type;
        e->Text = original;
        e->FontFace = u"O'Neil \"Sans\""_s;
        e->Image = u"д'Артанян.bmp"_s;
        ReportEngineDocument doc;
        doc.SetElement(u"E"_s, e);
        const QByteArray bytes = writeBytes(doc);
        const QStringList lines = fileLines(bytes);
        EXPECT_TRUE(lines.contains(u"Text:='\""_s + escaped + u"\"'"_s)) << type;
        EXPECT_TRUE(lines.contains(u"FontFace:='\"O%APOSTROPHE%Neil %QUOTE%Sans%QUOTE%\"'"_s)) << type;

        ReportEngineDocument back;
        ASSERT_EQ(readBytes(back, bytes), 0);
        const Ptr r = back.GetElement(u"E"_s);
        EXPECT_EQ(r->Text, original) << type;
        EXPECT_EQ(r->FontFace, e->FontFace) << type;
        // A picture file name with an apostrophe round trips as a QString.
        EXPECT_EQ(std::any_cast<QString>(r->Image), u"д'Артанян.bmp"_s) << type;
        EXPECT_EQ(writeBytes(back), bytes) << type;
    }
}

TEST(TemplateFile, ATextBeforeTheTypeIsUnescapedToo) {
    ReportEngineDocument doc;
    const QByteArray bytes =
        file({kHeader, u"[ElementsBlock]"_s, u"[Element Name='after']"_s, u"Text:='\"x%CRLF%y\"'"_s,
              u"FontFace:='\"O%APOSTROPHE%Neil\"'"_s, u"Type:='1'"_s, u"[PropertiesBlock]"_s});
    // The Text and FontFace lines come before Type and are still unescaped, so the reader does not
    // wait for Type before decoding texts.
    ASSERT_EQ(readBytes(doc, bytes), 0);
    EXPECT_EQ(doc.GetElement(u"after"_s)->Text, u"x\r\ny"_s);
    EXPECT_EQ(doc.GetElement(u"after"_s)->FontFace, std::optional<QString>(u"O'Neil"_s));
}

namespace {

// The writer's rule for a number, step by step: rounded to 15 significant
// digits, read back, and written as the shortest plain decimal of that double.
QString numberByTheRule(double value) {
    // General format with precision 15 rounds to 15 significant digits; 0.1 + 0.2, for example,
    // gives the text 0.3.
    char rounded[64];
    const auto [end, ec] =
        std::to_chars(rounded, rounded + sizeof rounded, value, std::chars_format::general, 15);
    double back = 0;
    // Reading the rounded text gives the double nearest to it.
    std::from_chars(rounded, end, back);
    char plain[400];
    // Fixed format without a precision prints the shortest digits that read back to that same
    // double, and never in exponent form.
    const auto [last, ec2] = std::to_chars(plain, plain + sizeof plain, back, std::chars_format::fixed);
    const QString text = QString::fromLatin1(plain, last - plain);
    // A negative zero would print as -0, and the rule writes it as 0.
    return text == u"-0"_s ? u"0"_s : text;
}

}  // namespace

TEST(TemplateWriter, NumbersOfEveryMagnitudeFollowTheRule) {
    // Decimals with up to nine places, the doubles next to them, sums with
    // arithmetic noise and numbers spread over the magnitudes of doubles.
    std::mt19937_64 random(20240601);
    // below(n) draws from 0 to n - 1 out of the seeded generator, so every run tests the same
    // numbers.
    const auto below = [&](quint64 n) { return random() % n; };
    QList<double> values;
    for (int i = 0; i < 100000; ++i) {
        const double sign = below(2) ? 1 : -1;
        double v = 0;
        // Five kinds of value: integers of up to 16 digits divided by a power of ten from 1 to
        // 10^9, the neighbouring double of a short decimal, sums of up to five noisy terms, 10
        // raised to a power between -40 and 40, and wide integers.
        switch (below(5)) {
            case 0:
                v = double(below(10000000000000000ULL)) / std::pow(10.0, double(below(10)));
                break;
            case 1:
                // nextafter steps one double towards 0 or upwards, which gives the values whose
                // shortest text has many digits.
                v = std::nextafter(double(below(100000)) / std::pow(10.0, double(below(7))),
                                   below(2) ? 0.0 : 1e300);
                break;
            case 2:
                for (int k = int(below(6)); k > 0; --k)
                    v += 0.01 * double(below(2000)) - 0.1 * double(below(30));
                break;
            case 3:
                v = std::pow(10.0, std::uniform_real_distribution<double>(-40, 40)(random));
                break;
            default:
                // Shifting the 64-bit draw right by 0 to 63 bits spreads the integers over every
                // magnitude, and the cast to qint64 can make the widest ones negative.
                v = double(qint64(random() >> below(64)));
        }
        values << sign * v;
    }
    // Documents of 500 elements (a document finds its elements by name).
    qsizetype wrong = 0;
    // Batches of 500 elements, named by their index within the batch, so names stay unique inside
    // one document.
    for (qsizetype first = 0; first < values.size(); first += 500) {
        const QList<double> some = values.mid(first, 500);
        ReportEngineDocument doc;
        for (qsizetype i = 0; i < some.size(); ++i) {
            auto e = std::make_shared<ReportEngineElement>();
            e->Width = some[i];
            doc.SetElement(QString::number(i), e);
        }
        const QStringList lines = fileLines(writeBytes(doc));
        qsizetype line = 2;
        for (const double v : some) {
            ++line;  // the element's name
            // A zero Width writes no member line, so only the name line is passed over.
            if (v == 0) continue;
            const QString expected = u"Width:='"_s + numberByTheRule(v) + u"'"_s;
            // Every mismatch is counted, but only the first five are reported, printed with 17
            // digits to show the exact double.
            if (lines.value(line++) != expected && ++wrong <= 5)
                ADD_FAILURE() << std::setprecision(17) << v << ": " << lines.value(line - 1).toStdString()
                              << " instead of " << expected.toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(TemplateFile, BordersReadBackAsNewBordersOfTheSameNumbers) {
    auto e = std::make_shared<ReportEngineElement>();
    e->BorderTop = ReportEngineElementBorder(0, 0.02, kBlack);
    e->BorderLeft = ReportEngineElementBorder(0, 0.04);  // no colour
    e->Border = ReportEngineElementBorder(2, 0.02, kGrey);
    ReportEngineDocument doc;
    doc.SetElement(u"E"_s, e);
    const QByteArray bytes = writeBytes(doc);
    // A border without a colour writes an empty third part after the last comma.
    EXPECT_TRUE(fileLines(bytes).contains(u"BorderLeft:='0,0.04,'"_s));

    ReportEngineDocument back;
    ASSERT_EQ(readBytes(back, bytes), 0);
    const Ptr r = back.GetElement(u"E"_s);
    EXPECT_EQ(r->BorderTop, e->BorderTop);
    EXPECT_EQ(r->BorderLeft, e->BorderLeft);
    EXPECT_EQ(r->Border, e->Border);
    EXPECT_FALSE(r->BorderBottom || r->BorderRight);
    // The border read back is an object of its own, and changing it leaves the source's border at
    // 0.02.
    r->Border->Width = 1;
    EXPECT_EQ(e->Border->Width, 0.02);
}

TEST(TemplateFile, SameNameTwiceKeepsTheFirstPositionAndTheSecondMembers) {
    ReportEngineDocument doc;
    const QByteArray bytes =
        file({kHeader, u"[ElementsBlock]"_s, u"[Element Name='A']"_s, u"Type:='3'"_s, u"Width:='1'"_s,
              u"[Element Name='B']"_s, u"Type:='5'"_s, u"[Element Name='A']"_s, u"Type:='1'"_s,
              u"Text:='\"second\"'"_s, u"[PropertiesBlock]"_s});
    // The second A block fills a fresh element that takes the first one's slot: Type and Text come
    // from the second block, the first block's Width is lost, and A stays ahead of B.
    ASSERT_EQ(readBytes(doc, bytes), 0);
    EXPECT_EQ(elementNames(doc), (QStringList{u"A"_s, u"B"_s}));
    const Ptr a = doc.GetElement(u"A"_s);
    EXPECT_EQ(a->Type, 1);
    EXPECT_EQ(a->Width, 0);
    EXPECT_EQ(a->Text, u"second"_s);
}

TEST(TemplateReader, MemberLinesAndLiterals) {
    struct Case {
        QString line;
        std::function<bool(const ReportEngineElement&)> check;
    };
    using E = const ReportEngineElement&;
    // Member names ignore letter case, and texts may be quoted with doubled apostrophes. Numbers
    // take a sign, a leading dot and blanks around them, but neither an exponent nor quotes. A bad
    // part of a border leaves only that part empty, and lines with an unknown or missing name or
    // no value change nothing.
    const Case cases[] = {
        {u"type:='3'"_s, [](E e) { return e.Type == 3; }},  // names ignore letter case
        {u"TEXT:='\"x\"'"_s, [](E e) { return e.Text == u"x"_s; }},
        {u"Text:=''single''"_s, [](E e) { return e.Text == u"single"_s; }},
        {u"Text:='\"\"'"_s, [](E e) { return e.Text.isEmpty(); }},
        {u"Bold:='.T.'"_s, [](E e) { return e.Bold; }},
        {u"Italic:='.t.'"_s, [](E e) { return e.Italic; }},
        {u"Underline:='.F.'"_s, [](E e) { return !e.Underline; }},
        {u"Width:='-1.5'"_s, [](E e) { return e.Width == -1.5; }},
        {u"Width:='.5'"_s, [](E e) { return e.Width == 0.5; }},
        {u"Width:=' 2 '"_s, [](E e) { return e.Width == 2; }},
        {u"ColorFG:='16777216'"_s, [](E e) { return e.ColorFG == 16777216; }},
        {u"FontSize:='0.3'"_s, [](E e) { return e.FontSize == 0.3; }},
        {u"FontFace:='\"Arial\"'"_s, [](E e) { return e.FontFace == u"Arial"_s; }},
        {u"FontFace:='NIL'"_s, [](E e) { return !e.FontFace; }},
        {u"Image:='\"logo.bmp\"'"_s,
         [](E e) {
             // An Image read from a file is a file name held as a QString, not a loaded picture.
             return e.Image.type() == typeid(QString) && std::any_cast<QString>(e.Image) == u"logo.bmp"_s;
         }},
        {u"Border:='0,0.02,16777216'"_s,
         [](E e) { return e.Border == ReportEngineElementBorder(0, 0.02, 16777216); }},
        {u"BorderTop:='x,0.02'"_s,
         [](E e) { return e.BorderTop == ReportEngineElementBorder({}, 0.02, {}); }},
        // Values the writer never makes leave the member as it is.
        {u"Type:='3.5'"_s, [](E e) { return e.Type == 0; }},
        {u"Type:='99999999999'"_s, [](E e) { return e.Type == 0; }},
        {u"Width:='1e5'"_s, [](E e) { return e.Width == 0; }},
        {u"Width:='abc'"_s, [](E e) { return e.Width == 0; }},
        {u"Width:='\"7\"'"_s, [](E e) { return e.Width == 0; }},
        {u"Bold:='1'"_s, [](E e) { return !e.Bold; }},
        {u"Text:='\"a\"b\"'"_s, [](E e) { return e.Text.isEmpty(); }},
        {u"Width:='"_s + QString(400, u'9') + u"'"_s, [](E e) { return e.Width == 0; }},
        {u"Font:='\"Arial\"'"_s, [](E e) { return !e.Font.has_value(); }},
        {u"Parent:='\"x\"'"_s, [](E e) { return !e.Parent.has_value(); }},
        {u"Colour:='3'"_s, [](E e) { return !e.ColorFG && e.Type == 0; }},
        {u":='3'"_s, [](E e) { return e.Type == 0; }},
        {u"Type:="_s, [](E e) { return e.Type == 0; }},
    };
    for (const Case& c : cases) {
        ReportEngineDocument doc;
        const QByteArray bytes =
            file({kHeader, u"[ElementsBlock]"_s, u"[Element Name='E']"_s, c.line, u"[PropertiesBlock]"_s});
        // Every one of these lines still leaves the whole file readable with result 0.
        ASSERT_EQ(readBytes(doc, bytes), 0) << c.line.toStdString();
        const Ptr e = doc.GetElement(u"E"_s);
        ASSERT_TRUE(e) << c.line.toStdString();
        EXPECT_TRUE(c.check(*e)) << c.line.toStdString();
    }
}

TEST(TemplateReader, ResultCodesAndWhatStaysInTheDocument) {
    const QString element = u"[Element Name='A']"_s;
    struct Case {
        const char* what;
        QByteArray bytes;
        int code;
        QStringList elements;
        QStringList properties;
    };
    // In this table -1 comes only from versions 1.5 and 2.0. An empty file, another version text,
    // a truncated file, a blank line or a wrong second line give -2, and whatever was read before
    // the stop stays in the document. A last line without CR LF is accepted, while bare line feeds
    // do not end lines.
    const Case cases[] = {
        {"empty file", QByteArray(), -2, {}, {}},
        {"garbage", file({u"garbage"_s}), -2, {}, {}},
        {"version 1.5",
         file({u"[ReportEngineDocument Version='1.5']"_s, u"[ElementsBlock]"_s, element,
               u"[PropertiesBlock]"_s}),
         -1,
         {},
         {}},
        {"version 2.0", file({u"[ReportEngineDocument Version='2.0']"_s}), -1, {}, {}},
        {"version 0.9", file({u"[ReportEngineDocument Version='0.9']"_s}), -2, {}, {}},
        {"version 1.00", file({u"[ReportEngineDocument Version='1.00']"_s}), -2, {}, {}},
        {"header only", file({kHeader}), -2, {}, {}},
        {"header without line end", kHeader.toLatin1(), -2, {}, {}},
        {"second line wrong", file({kHeader, u"[Elements]"_s, element, u"[PropertiesBlock]"_s}), -2, {}, {}},
        {"ends after elements block", file({kHeader, u"[ElementsBlock]"_s}), -2, {}, {}},
        {"ends inside member lines",
         file({kHeader, u"[ElementsBlock]"_s, element, u"Type:='3'"_s}),
         -2,
         {u"A"_s},
         {}},
        {"blank line between elements",
         file({kHeader, u"[ElementsBlock]"_s, element, u"Type:='3'"_s, u""_s, u"[Element Name='B']"_s,
               u"[PropertiesBlock]"_s, u"[Property Name='Type']"_s, u"'x'"_s}),
         -2,
         {u"A"_s},
         {}},
        {"property header as last line",
         file({kHeader, u"[ElementsBlock]"_s, element, u"[PropertiesBlock]"_s, u"[Property Name='Type']"_s,
               u"'x'"_s, u"[Property Name='Width']"_s}),
         -2,
         {u"A"_s},
         {u"Type"_s}},
        {"no properties", file({kHeader, u"[ElementsBlock]"_s, u"[PropertiesBlock]"_s}), 0, {}, {}},
        {"complete",
         file({kHeader, u"[ElementsBlock]"_s, element, u"[PropertiesBlock]"_s, u"[Property Name='Type']"_s,
               u"'x'"_s}),
         0,
         {u"A"_s},
         {u"Type"_s}},
        {"no line end after the last line",
         file({kHeader, u"[ElementsBlock]"_s, element, u"[PropertiesBlock]"_s, u"[Property Name='Type']"_s}) +
             "'x'",
         0,
         {u"A"_s},
         {u"Type"_s}},
        {"indented, blanks around lines, text around the header",
         file({u"  junk [ReportEngineDocument Version='1.0'] junk  "_s, u"   [ElementsBlock] "_s,
               u"    [Element Name='A']   "_s, u"      Type:='3'  "_s, u" [PropertiesBlock]"_s}),
         0,
         {u"A"_s},
         {}},
        {"line feeds alone do not end lines",
         (kHeader + u"\n[ElementsBlock]\n[PropertiesBlock]\n"_s).toLatin1(),
         -2,
         {},
         {}},
    };
    // Each case reads into a fresh document, so the names left over show exactly what the reader
    // added before it stopped.
    for (const Case& c : cases) {
        ReportEngineDocument doc;
        EXPECT_EQ(readBytes(doc, c.bytes), c.code) << c.what;
        EXPECT_EQ(elementNames(doc), c.elements) << c.what;
        QStringList properties;
        for (const auto& pair : doc.GetProperties()) properties << pair.first;
        EXPECT_EQ(properties, c.properties) << c.what;
    }
}

TEST(TemplateReader, PropertyPartIsReadAsItStands) {
    ReportEngineDocument doc;
    const QByteArray bytes =
        file({kHeader, u"[ElementsBlock]"_s, u"[PropertiesBlock]"_s, u"no header yet"_s, u"'lost'"_s,
              u"[Property Name='Width']"_s, u"'15.0'"_s, u"not a header"_s, u"'30.0'"_s,
              u"[Property Name='Тип']"_s, u"x"_s, u"[Property Name='Празно']"_s, u"''"_s,
              u"[Property Name='Интервали']"_s, u"'  a b  '"_s});
    // Lines before the first property header are dropped. A value line without surrounding
    // apostrophes, or with nothing inside them, reads as empty, and blanks inside the apostrophes
    // are kept.
    ASSERT_EQ(readBytes(doc, bytes), 0);
    QStringList names;
    for (const auto& pair : doc.GetProperties()) names << pair.first;
    EXPECT_EQ(names, (QStringList{u"Width"_s, u"Тип"_s, u"Празно"_s, u"Интервали"_s}));
    // A line that is no header keeps the previous name.
    EXPECT_EQ(doc.GetProperty(u"Width"_s), std::optional<QString>(u"30.0"_s));
    EXPECT_EQ(doc.GetProperty(u"Тип"_s), std::optional<QString>(QString()));
    EXPECT_EQ(doc.GetProperty(u"Празно"_s), std::optional<QString>(QString()));
    EXPECT_EQ(doc.GetProperty(u"Интервали"_s), std::optional<QString>(u"  a b  "_s));
}

// A document with every kind of member value, Cyrillic names and field keys.
void fillEveryKind(ReportEngineDocument& doc) {
    auto text = std::make_shared<ReportEngineElement>();
    text->Type = ELEMENT_TEXT;
    text->PositionType = 2.5;
    text->Text = u"ВНОСНА\r\nБЕЛЕЖКА \"в брой\" и 'кавички'"_s;
    text->ColorFG = kBlack;
    text->ColorBG = kGrey;
    text->BorderTop = ReportEngineElementBorder(0, 0.02, kBlack);
    text->BorderLeft = ReportEngineElementBorder(0, 0.04);
    text->BorderBottom = ReportEngineElementBorder(1, 0.03, 17);
    text->BorderRight = ReportEngineElementBorder(0, 0.02, kBlack);
    text->Border = ReportEngineElementBorder(2, 0.02, kGrey);
    text->Margin = 0.1;
    text->MarginTop = 0.2;
    // A negative margin, so that the sign has to survive the round trip.
    text->MarginLeft = -0.3;
    text->MarginBottom = 0.4;
    text->MarginRight = 0.5;
    text->Width = 3.0;
    text->Height = 0.85;
    text->OffsetX = 1.5;
    // The offset is computed rather than written as a literal, so it passes through the writer's
    // 15-digit rounding before the comparison below.
    text->OffsetY = 9.85 - 0.85 * 3 + 0.3;
    text->FontFace = u"Ариал 'Кирилица'"_s;
    text->FontSize = 0.4;
    text->Bold = text->Italic = text->Underline = true;
    text->HorizontalAlign = ALIGN_CENTER;
    text->VerticalAlign = ALIGN_MIDDLE;
    text->Radius = 0.5;
    doc.SetElement(u"Текст - ВНОСНА БЕЛЕЖКА"_s, text);

    auto field = std::make_shared<ReportEngineElement>();
    field->Type = ELEMENT_TEXT;
    field->Text = u"Иван Петров"_s;
    field->HorizontalAlign = ALIGN_SPREAD;
    field->VerticalAlign = ALIGN_BOTTOM;
    field->MarginBottom = 0.1;
    doc.SetElement(u"%FIELD:ИМЕ       :T:CONTRACTOR:Replicate(\"X\",26):L:26%"_s, field);

    auto picture = std::make_shared<ReportEngineElement>();
    picture->Type = ELEMENT_PICTURE;
    // A picture element that carries a file name and a caption with quotes, apostrophes and a line
    // break.
    picture->Image = u"лого.bmp"_s;
    picture->Text = u"надпис с \"кавички\"\r\nи 'апостроф'"_s;
    doc.SetElement(u"Картина"_s, picture);

    doc.SetElement(u"Рамка за изрязване"_s, cuttingFrame());
    addSlipProperties(doc);
    // A property value with blanks at both ends, quotes and apostrophes.
    doc.SetProperty(u"Бележка"_s, u" с \"кавички\" и 'апостроф' "_s);
}

TEST(TemplateFile, EveryKindOfValueWritesReadsAndWritesAgainToTheSameBytes) {
    ReportEngineDocument doc;
    fillEveryKind(doc);
    // Both the plain and the readable form must reread and rewrite to identical bytes.
    for (bool readable : {false, true}) {
        const QByteArray first = writeBytes(doc, readable);
        ReportEngineDocument back;
        ASSERT_EQ(readBytes(back, first), 0);
        EXPECT_EQ(writeBytes(back, readable), first);
        EXPECT_EQ(elementNames(back), elementNames(doc));
        // Properties are compared as whole lists, names and values in order.
        EXPECT_EQ(back.GetProperties(), doc.GetProperties());
    }

    ReportEngineDocument back;
    ASSERT_EQ(readBytes(back, writeBytes(doc)), 0);
    const Ptr a = doc.GetElement(u"Текст - ВНОСНА БЕЛЕЖКА"_s);
    const Ptr b = back.GetElement(u"Текст - ВНОСНА БЕЛЕЖКА"_s);
    EXPECT_EQ(b->Type, a->Type);
    EXPECT_EQ(b->PositionType, a->PositionType);
    EXPECT_EQ(b->Text, a->Text);
    EXPECT_EQ(b->ColorFG, a->ColorFG);
    EXPECT_EQ(b->ColorBG, a->ColorBG);
    EXPECT_EQ(b->BorderTop, a->BorderTop);
    EXPECT_EQ(b->BorderLeft, a->BorderLeft);
    EXPECT_EQ(b->BorderBottom, a->BorderBottom);
    EXPECT_EQ(b->BorderRight, a->BorderRight);
    EXPECT_EQ(b->Border, a->Border);
    EXPECT_EQ(b->Margin, a->Margin);
    EXPECT_EQ(b->MarginTop, a->MarginTop);
    EXPECT_EQ(b->MarginLeft, a->MarginLeft);
    EXPECT_EQ(b->MarginBottom, a->MarginBottom);
    EXPECT_EQ(b->MarginRight, a->MarginRight);
    EXPECT_EQ(b->Width, a->Width);
    EXPECT_EQ(b->Height, a->Height);
    EXPECT_EQ(b->OffsetX, a->OffsetX);
    EXPECT_EQ(b->OffsetY, a->OffsetY);
    EXPECT_EQ(b->FontFace, a->FontFace);
    EXPECT_EQ(b->FontSize, a->FontSize);
    EXPECT_TRUE(b->Bold && b->Italic && b->Underline);
    EXPECT_EQ(b->HorizontalAlign, a->HorizontalAlign);
    EXPECT_EQ(b->VerticalAlign, a->VerticalAlign);
    EXPECT_EQ(b->Radius, a->Radius);
    EXPECT_EQ(std::any_cast<QString>(back.GetElement(u"Картина"_s)->Image), u"лого.bmp"_s);
    EXPECT_EQ(back.GetElement(u"Картина"_s)->Text, doc.GetElement(u"Картина"_s)->Text);
    // The field element is still found by its short name after the round trip.
    EXPECT_EQ(back.GetField(u"ИМЕ"_s)->Text, u"Иван Петров"_s);
    EXPECT_EQ(back.GetFieldProperties(u"ИМЕ"_s).Options, std::optional<QString>(u"CONTRACTOR"_s));
}

class TemplateFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(TemplateFiles, SaveAndLoadThroughFiles) {
    ReportEngineDocument doc;
    fillEveryKind(doc);
    ASSERT_EQ(doc.SaveFile(path(u"VB.red"_s)), ReportEngineDocument::SaveResult::Written);
    // The saved file holds exactly what writeBytes produces.
    EXPECT_EQ(*fs::readAll(path(u"VB.red"_s)), writeBytes(doc));
    // Names resolve without regard to letter case.
    ReportEngineDocument back(path(u"vb.RED"_s));
    EXPECT_EQ(writeBytes(back), writeBytes(doc));
    // LoadFile reports a missing file as -2, whereas construction with such a name just leaves the
    // document empty.
    EXPECT_EQ(ReportEngineDocument().LoadFile(path(u"missing.red"_s)), -2);
}

TEST_F(TemplateFiles, AFailedWriteIsReportedAndKeepsTheOldTemplate) {
    ReportEngineDocument good;
    fillEveryKind(good);
    ReportEngineDocument other;
    other.SetProperty(u"Type"_s, u"друг"_s);

    // Each pass makes the file layer fail one step of a save, either the write or the rename.
    for (fs::Op op : {fs::Op::Write, fs::Op::Rename}) {
        ASSERT_EQ(good.SaveFile(path(u"VB.red"_s)), ReportEngineDocument::SaveResult::Written);
        const QByteArray before = *fs::readAll(path(u"VB.red"_s));
        {
            // While the fault is in scope, every operation of the chosen kind fails, whatever its
            // path.
            fs::ScopedFault fault([op](fs::Op o, const QString&) { return o == op; });
            EXPECT_EQ(other.SaveFile(path(u"VB.red"_s)), ReportEngineDocument::SaveResult::Failed);
            // A new name fails as well and leaves no file behind.
            EXPECT_EQ(other.SaveFile(path(u"NEW.red"_s)), ReportEngineDocument::SaveResult::Failed);
        }
        EXPECT_EQ(*fs::readAll(path(u"VB.red"_s)), before);
        // No temporary file and no half-written new file is left behind.
        EXPECT_EQ(files(), QStringList{u"VB.red"_s});
    }

    // A folder that cannot exist (a regular file stands in its place) fails for root too.
    ASSERT_TRUE(fs::writeAtomic(path(u"plain"_s), "x"));
    // A path that runs through a regular file cannot be created, so this save fails with no fault
    // injected.
    EXPECT_EQ(other.SaveFile(path(u"plain/VB.red"_s)), ReportEngineDocument::SaveResult::Failed);
}

}  // namespace
