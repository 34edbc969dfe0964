/*
 * Checks vars::Store, whose named values are found regardless of case but keep their first
 * spelling and declaration order. Values can be released by name or prefix and listed by wildcard
 * pattern. The variables matching a pattern are saved and restored as a "VUDI-SETTINGS 1" text
 * file of tab-separated name, type letter, decimals and value. Restoring sets only declared names
 * whose stored type matches; a damaged or unreadable file is reported with its path and changes
 * nothing, and a failed save leaves the old file alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>

#include "common/QtPrinters.h"

#include "platform/fs/FileSystem.h"
#include "platform/vars/Store.h"

using vars::Store;
using vars::Type;
using vars::Value;

namespace {

// Returns "<missing>" when the file cannot be opened, so a missing file never compares equal to
// saved bytes, not even to an empty save.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Same type, value and (for numbers) decimals; numbers compared bit for bit.
::testing::AssertionResult sameValue(const Value& a, const Value& b) {
    // Types must match first; the failure message names both types.
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << vars::typeName(a.type()) << " vs " << vars::typeName(b.type());
    if (a.isNumber()) {
        // Numbers are compared by their bit patterns with memcmp, so -0.0 differs from 0.0 and a
        // change in the last bit fails where == could pass. Decimals must match as well.
        const double x = a.toNumber(), y = b.toNumber();
        if (std::memcmp(&x, &y, sizeof x) != 0 || a.decimals() != b.decimals())
            return ::testing::AssertionFailure()
                   << std::setprecision(17) << x << "/" << a.decimals() << " vs " << y << "/" << b.decimals();
        return ::testing::AssertionSuccess();
    }
    if (a != b)
        return ::testing::AssertionFailure()
               << a.display().toStdString() << " vs " << b.display().toStdString();
    return ::testing::AssertionSuccess();
}

// Another value of the same type: what a store holds before it restores.
Value otherOfSameType(const Value& v) {
    // The restoring store must hold a value of the same type, since restore fills only a variable
    // whose type matches. Each value here differs from any saved one, and a logical is flipped, so
    // a passing check proves the value came from the file.
    switch (v.type()) {
        case Type::Text:
            return Value(u"before"_qs);
        case Type::Number:
            return Value(7.25, 2);
        case Type::Date:
            return Value(QDate(2000, 6, 15));
        case Type::Logical:
            return Value(!v.toLogical());
        default:
            return Value();
    }
}

// Every savable kind of value, with the awkward ones of each.
const QList<QPair<QString, Value>>& savableValues() {
    // Built once and shared by every test; the six F_ entries belong to firm.xpf. The list covers
    // blank text, control characters, an emoji, tabs and backslashes in text and in a name,
    // extreme numbers and negative zero with odd decimal counts, and empty and far dates.
    static const QList<QPair<QString, Value>> values = {
        {u"N_DefaultPrinter"_qs, Value(u""_qs)},
        {u"N_FontName"_qs, Value(u"Arial"_qs)},
        {u"N_Text"_qs, Value(u"tab\there\nnew line\r\\n not an escape \\ end\\"_qs)},
        {u"N_Cyrillic"_qs, Value(u"Фирма „Иван“ ЕООД — №5"_qs)},
        {u"N_Blanks"_qs, Value(u"   "_qs)},
        {u"N_Controls"_qs, Value(QString(u'a') + QChar(0) + QChar(7) + QChar(0x1b) + u"é😀"_qs)},
        {u"N_Zero"_qs, Value(0)},
        {u"N_Paper"_qs, Value(1)},
        {u"N_Margin"_qs, Value(12.5, 1)},
        {u"N_Negative"_qs, Value(-1234.567, 3)},
        {u"N_Tenth"_qs, Value(0.1, -1)},
        {u"N_Third"_qs, Value(1.0 / 3.0, 10)},
        {u"N_Large"_qs, Value(9007199254740993.0, 2)},
        {u"N_Huge"_qs, Value(1.7976931348623157e308, 0)},
        {u"N_Tiny"_qs, Value(-4.9406564584124654e-324, -1)},
        {u"N_MinusZero"_qs, Value(-0.0, 2)},
        {u"N_Date"_qs, Value(QDate(2024, 2, 29))},
        {u"N_EmptyDate"_qs, Value(QDate())},
        {u"N_OldDate"_qs, Value(QDate(1, 1, 1))},
        {u"N_FarDate"_qs, Value(QDate(12345, 6, 7))},
        {u"N_BCDate"_qs, Value(QDate(-44, 3, 15))},
        {u"N_True"_qs, Value(true)},
        {u"N_False"_qs, Value(false)},
        {u"F_BULSTAT"_qs, Value(QString(13, u' '))},
        {u"F_FirmName"_qs, Value(u"Фирма ООД                 "_qs)},
        {u"F_Count"_qs, Value(42)},
        {u"F_When"_qs, Value(QDate(1980, 1, 1))},
        {u"F_Flag"_qs, Value(true)},
        {u"F_Name\twith\\tab"_qs, Value(u"odd name"_qs)},
    };
    return values;
}

// Each test gets a fresh temporary folder that is removed with the fixture, so the files of one
// test never reach another.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString file(const QString& name) { return tmp.path() + u'/' + name; }
    QTemporaryDir tmp;
};

}  // namespace

// The two forms of plainText differ only for logicals, "T"/"F" against ".T."/".F.". Texts keep
// their blanks, numbers show their decimals and the empty date is blanks and dots. NIL and arrays
// give an empty string.
TEST(Value, PlainTextShowsLogicalsInTheFormAskedFor) {
    using L = Value::LogicalText;
    const struct {
        Value value;
        const char* letter;
        const char* dotted;
    } cases[] = {
        {Value(QStringLiteral(" Алфа ")), " Алфа ", " Алфа "},
        {Value(12.5, 2), "12.50", "12.50"},
        {Value(7), "7", "7"},
        {Value(QDate(2024, 3, 9)), "09.03.2024", "09.03.2024"},
        {Value(QDate()), "  .  .    ", "  .  .    "},
        {Value(true), "T", ".T."},
        {Value(false), "F", ".F."},
        {Value(), "", ""},
        {Value(QList<Value>{Value(1)}), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.plainText(L::Letter), QString::fromUtf8(c.letter))
            << c.value.display().toStdString();
        EXPECT_EQ(c.value.plainText(L::Dotted), QString::fromUtf8(c.dotted))
            << c.value.display().toStdString();
    }
}

TEST(Store, NamesIgnoreCaseAndKeepDeclarationOrder) {
    Store s;
    s.declare(u"D_StandAlone"_qs, true);
    s.declare(u"N_FontName"_qs, u"Arial"_qs);
    s.declare(u"F_FirmName"_qs, QString(26, u' '));
    s.declare(u"n_paper"_qs, 1);
    EXPECT_TRUE(s.exists(u"d_standalone"_qs));
    EXPECT_EQ(s.get(u"N_FONTNAME"_qs), Value(u"Arial"_qs));
    EXPECT_TRUE(s.get(u"nosuch"_qs).isNil());

    // Declaring again assigns and keeps the first spelling and place.
    s.declare(u"N_FONTNAME"_qs, u"Liberation Sans"_qs);
    // Re-declaring as "N_FONTNAME" changed the value but neither its spelling nor its place in
    // names().
    EXPECT_EQ(s.names(),
              (QStringList{u"D_StandAlone"_qs, u"N_FontName"_qs, u"F_FirmName"_qs, u"n_paper"_qs}));
    EXPECT_EQ(s.get(u"n_fontname"_qs), Value(u"Liberation Sans"_qs));

    EXPECT_TRUE(s.set(u"N_PAPER"_qs, 2));
    EXPECT_EQ(s.get(u"n_paper"_qs), Value(2));
    // set assigns only to a declared variable: on an unknown name it returns false and declares
    // nothing.
    EXPECT_FALSE(s.set(u"N_Missing"_qs, 1));
    EXPECT_FALSE(s.exists(u"N_Missing"_qs));

    // Patterns ignore case; '*' matches any run and '?' one character. So "?_F*" takes N_FontName
    // and F_FirmName but not D_StandAlone or n_paper.
    EXPECT_EQ(s.names(u"n_*"_qs), (QStringList{u"N_FontName"_qs, u"n_paper"_qs}));
    EXPECT_EQ(s.names(u"?_F*"_qs), (QStringList{u"N_FontName"_qs, u"F_FirmName"_qs}));
    EXPECT_EQ(s.names(u"X*"_qs), QStringList());
}

TEST(Store, ReleaseByNameAndPrefix) {
    Store s;
    for (const char16_t* name : {u"D_A", u"N_A", u"d_B", u"F_A", u"N_B", u"DX"})
        s.declare(QString::fromUtf16(name), 1);
    // Release matches names regardless of case, and releasing an unknown name is no error.
    s.release(u"n_a"_qs);
    s.release(u"nosuch"_qs);
    // The prefix also ignores case, so "D_" takes D_A and d_B but not DX, which lacks the
    // underscore. The count of removed variables is returned.
    EXPECT_EQ(s.releasePrefix(u"D_"_qs), 2);
    EXPECT_EQ(s.names(), (QStringList{u"F_A"_qs, u"N_B"_qs, u"DX"_qs}));
    // Lookups still work after positions moved.
    EXPECT_EQ(s.get(u"n_b"_qs), Value(1));
    EXPECT_TRUE(s.set(u"dx"_qs, 5));
    EXPECT_EQ(s.get(u"DX"_qs), Value(5));
    EXPECT_EQ(s.releasePrefix(u"Q_"_qs), 0);
    s.clear();
    EXPECT_TRUE(s.names().isEmpty());
    EXPECT_FALSE(s.exists(u"F_A"_qs));
}

TEST_F(StoreTest, EverySavableValueRoundTripsExactly) {
    Store saved;
    for (const auto& [name, value] : savableValues()) saved.declare(name, value);
    // An object, an array, NIL and the two non-finite numbers are declared among the N_ names to
    // show that save leaves them out rather than failing.
    saved.declare(u"D_Object"_qs, Value::object(&saved, u"store"_qs));
    saved.declare(u"N_Array"_qs, Value(QList<Value>{Value(1), Value(u"x"_qs)}));
    saved.declare(u"N_Nil"_qs, Value());
    saved.declare(u"N_Infinite"_qs, Value(-std::numeric_limits<double>::infinity(), 0));
    saved.declare(u"N_NaN"_qs, Value(std::numeric_limits<double>::quiet_NaN(), 2));
    QString error;
    ASSERT_TRUE(saved.save(file(u"config.xpf"_qs), u"N_*"_qs, &error)) << error.toStdString();
    ASSERT_TRUE(saved.save(file(u"firm.xpf"_qs), u"F_*"_qs, &error)) << error.toStdString();

    // Objects, arrays, NIL and numbers that are not finite are not in the file.
    const QByteArray config = fileBytes(file(u"config.xpf"_qs));
    EXPECT_TRUE(config.startsWith("VUDI-SETTINGS 1\n"));
    EXPECT_FALSE(config.contains("N_Array"));
    EXPECT_FALSE(config.contains("N_Nil"));
    EXPECT_FALSE(config.contains("N_Infinite"));
    EXPECT_FALSE(config.contains("N_NaN"));
    EXPECT_FALSE(config.contains("D_Object"));
    EXPECT_FALSE(config.contains("F_"));

    // The restoring store holds other values of the same types under the same names.
    Store restored;
    for (const auto& [name, value] : savableValues())
        restored.declare(name.toLower(), otherOfSameType(value));
    // N_Array is declared here as text but the file has no line for it, so restore must leave
    // "kept" in place.
    restored.declare(u"N_Array"_qs, Value(u"kept"_qs));
    QStringList loaded;
    ASSERT_TRUE(restored.restore(file(u"config.xpf"_qs), u"N_*"_qs, &error, &loaded)) << error.toStdString();
    ASSERT_TRUE(restored.restore(file(u"firm.xpf"_qs), u"F_*"_qs, &error)) << error.toStdString();
    for (const auto& [name, value] : savableValues()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(sameValue(restored.get(name), value));
    }
    EXPECT_EQ(restored.get(u"N_Array"_qs), Value(u"kept"_qs));
    // 23 of the 29 savable values are N_ names, each of them set from config.xpf.
    EXPECT_EQ(loaded.size(), savableValues().size() - 6);  // the F_ ones are in the other file
    EXPECT_TRUE(loaded.contains(u"n_fontname"_qs));        // names as declared

    // Saving what was restored gives the same bytes.
    Store again;
    // This store declares the original spellings in the original order but holds other values.
    // Identical bytes after restoring therefore show that no value, nor any bit of a number, was
    // lost between reading and writing.
    for (const auto& [name, value] : savableValues()) again.declare(name, otherOfSameType(value));
    ASSERT_TRUE(again.restoreFromBytes(config, u"N_*"_qs));
    EXPECT_EQ(again.saveToBytes(u"N_*"_qs), config);
}

TEST_F(StoreTest, LoadingChangesOnlyDeclaredVariablesTheFileHolds) {
    Store writer;
    writer.declare(u"N_FontName"_qs, u"Liberation Sans"_qs);
    writer.declare(u"N_Paper"_qs, 3);
    writer.declare(u"N_Retired"_qs, true);  // no longer declared by the reader
    ASSERT_TRUE(writer.save(file(u"config.xpf"_qs), u"N_*"_qs));

    Store s;
    s.declare(u"N_FontName"_qs, u"Arial"_qs);
    s.declare(u"N_Paper"_qs, 1);
    // N_Validation has no line in the file and F_FirmName falls outside the pattern, so both must
    // keep their values.
    s.declare(u"N_Validation"_qs, true);
    s.declare(u"F_FirmName"_qs, u"firm"_qs);
    QStringList loaded;
    ASSERT_TRUE(
        s.restore(file(u"CONFIG.XPF"_qs), u"N_*"_qs, nullptr, &loaded));  // found without regard to case
    EXPECT_EQ(loaded, (QStringList{u"N_FontName"_qs, u"N_Paper"_qs}));
    EXPECT_EQ(s.get(u"N_FontName"_qs), Value(u"Liberation Sans"_qs));
    EXPECT_EQ(s.get(u"N_Paper"_qs), Value(3));
    EXPECT_EQ(s.get(u"N_Validation"_qs), Value(true));
    EXPECT_EQ(s.get(u"F_FirmName"_qs), Value(u"firm"_qs));
    // The undeclared N_Retired line is skipped, not added: names() still lists only the four
    // declared variables.
    EXPECT_FALSE(s.exists(u"N_Retired"_qs));
    EXPECT_EQ(s.names(),
              (QStringList{u"N_FontName"_qs, u"N_Paper"_qs, u"N_Validation"_qs, u"F_FirmName"_qs}));

    // A file with no variables is good and changes nothing; the last of two lines wins.
    EXPECT_TRUE(s.restoreFromBytes("VUDI-SETTINGS 1\n", u"N_*"_qs));
    // Each line is name, type letter, decimals and value, split by tabs. The second name differs
    // only in case, so it sets the same variable and its 5 replaces the 4.
    EXPECT_TRUE(s.restoreFromBytes("VUDI-SETTINGS 1\nN_Paper\tN\t0\t4\nn_paper\tN\t0\t5\n", u"N_*"_qs));
    EXPECT_EQ(s.get(u"N_Paper"_qs), Value(5));
    // Windows line ends are read too.
    EXPECT_TRUE(s.restoreFromBytes("VUDI-SETTINGS 1\r\nN_Paper\tN\t0\t6\r\n", u"N_*"_qs));
    EXPECT_EQ(s.get(u"N_Paper"_qs), Value(6));
}

// A settings file may lie in a folder that others write: it sets the declared
// variables of its own kind alone, each only with a value of the type it has.
TEST_F(StoreTest, AFileSetsOnlyTheNamesOfItsPatternEachInTheTypeItHas) {
    // Read under each of two patterns; type mismatches and names outside the pattern are skipped
    // without making the restore fail.
    const QByteArray bytes =
        "VUDI-SETTINGS 1\n"
        "D_DbEngine\tN\t0\t1\n"  // the objects of the run
        "D_StandAlone\tL\t0\tF\n"
        "N_DefaultPrinter\tC\t0\tчужд\n"
        "N_ExportQuality\tN\t0\t5\n"
        "N_Validation\tC\t0\tT\n"  // a text for a logical
        "F_FirmName\tC\t0\tНова\n"
        "F_BULSTAT\tN\t0\t123\n"  // a number for a text
        "F_Count\tC\t0\t2\n"      // a text for a number
        "f_count\tN\t0\t4\n"      // then a number: taken
        "F_When\tL\t0\tT\n"
        "F_Unset\tC\t0\tx\n";  // a variable holding NIL takes nothing
    int engine = 0;
    // Builds a new store for every call, so one pattern's restore cannot affect the next, and a
    // second copy serves as the untouched reference.
    const auto fresh = [&engine] {
        auto s = std::make_unique<Store>();
        s->declare(u"D_DbEngine"_qs, Value::object(&engine, u"engine"_qs));
        s->declare(u"D_StandAlone"_qs, true);
        s->declare(u"N_DefaultPrinter"_qs, u""_qs);
        s->declare(u"N_ExportQuality"_qs, 3);
        s->declare(u"N_Validation"_qs, true);
        s->declare(u"F_FirmName"_qs, u"Фирма"_qs);
        s->declare(u"F_BULSTAT"_qs, u"121"_qs);
        s->declare(u"F_Count"_qs, 1);
        s->declare(u"F_When"_qs, QDate(2024, 1, 1));
        s->declare(u"F_Unset"_qs, Value());
        return s;
    };
    const struct {
        const char* pattern;
        QStringList loaded;
        QList<QPair<QString, Value>> changed;
    } cases[] = {
        {"F_*",
         {u"F_FirmName"_qs, u"F_Count"_qs},
         {{u"F_FirmName"_qs, Value(u"Нова"_qs)}, {u"F_Count"_qs, Value(4)}}},
        {"N_*",
         {u"N_DefaultPrinter"_qs, u"N_ExportQuality"_qs},
         {{u"N_DefaultPrinter"_qs, Value(u"чужд"_qs)}, {u"N_ExportQuality"_qs, Value(5)}}},
    };
    // Each declared variable must equal its untouched value unless the case lists it as changed.
    // Under "F_*", F_FirmName takes "Нова", and F_BULSTAT keeps "121" since its line holds a
    // number. F_Count skips the text line and takes 4 from f_count, F_When skips a logical, and
    // F_Unset, holding NIL, takes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const auto s = fresh();
        const auto untouched = fresh();
        QStringList loaded;
        QString error;
        ASSERT_TRUE(s->restoreFromBytes(bytes, QString::fromLatin1(c.pattern), &error, &loaded))
            << error.toStdString();
        EXPECT_EQ(loaded, c.loaded);
        for (const QString& name : untouched->names()) {
            Value expected = untouched->get(name);
            for (const auto& [changedName, value] : c.changed)
                if (changedName == name) expected = value;
            EXPECT_EQ(s->get(name), expected) << name.toStdString();
        }
        EXPECT_EQ(s->get(u"D_DbEngine"_qs).objectAs<int>(), &engine);
    }
}

TEST_F(StoreTest, DamagedFileIsReportedAndChangesNothing) {
    const QByteArray good = "VUDI-SETTINGS 1\nN_FontName\tC\t0\tTimes\nN_Paper\tN\t0\t7\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        int line;  // named in the message; 0 = none
    } cases[] = {
        {"empty file", QByteArray(), 0},
        {"header only, cut short", "VUDI-SETTINGS 1", 1},
        {"wrong header", "VUDI-SETTINGS 2\nN_Paper\tN\t0\t7\n", 1},
        {"foreign file", "[General]\nN_Paper=7\n", 1},
        {"truncated line", good + "N_Valid", 4},
        {"truncated value", good + "N_Paper\tN\t0\t12", 4},
        {"missing fields", good + "N_Paper\tN\n", 4},
        {"extra field", good + "N_Paper\tN\t0\t7\t8\n", 4},
        {"empty line", good + "\n", 4},
        {"empty name", good + "\tN\t0\t7\n", 4},
        {"bad type letter", good + "N_Paper\tX\t0\t7\n", 4},
        {"array type", good + "N_Paper\tA\t0\t{}\n", 4},
        {"bad number", good + "N_Paper\tN\t0\t12abc\n", 4},
        {"empty number", good + "N_Paper\tN\t0\t\n", 4},
        {"number with blanks", good + "N_Paper\tN\t0\t 7\n", 4},
        {"decimal comma", good + "N_Paper\tN\t0\t1,5\n", 4},
        {"number too large", good + "N_Paper\tN\t0\t1e999\n", 4},
        {"infinite number", good + "N_Paper\tN\t0\tinf\n", 4},
        {"negative infinity", good + "N_Paper\tN\t0\t-inf\n", 4},
        {"not a number", good + "N_Paper\tN\t0\tnan\n", 4},
        {"bad decimals", good + "N_Paper\tN\tx\t7\n", 4},
        {"decimals out of range", good + "N_Paper\tN\t-2\t7\n", 4},
        {"impossible date", good + "N_Date\tD\t0\t20240230\n", 4},
        {"short date", good + "N_Date\tD\t0\t2024\n", 4},
        {"date with letters", good + "N_Date\tD\t0\t2024O101\n", 4},
        {"bad logical", good + "N_Flag\tL\t0\tY\n", 4},
        {"bad escape", good + "N_FontName\tC\t0\tab\\q\n", 4},
        {"escape cut short", good + "N_FontName\tC\t0\tab\\\n", 4},
        {"binary junk", QByteArray("VUDI-SETTINGS 1\n") + QByteArray("\xff\xfe\x00\x01\x80", 5) + "junk\n",
         0},
        {"binary junk after good lines", good + QByteArray("\xc3\x28\t\x00\n", 5), 0},
    };
    Store s;
    s.declare(u"N_FontName"_qs, u"Arial"_qs);
    s.declare(u"N_Paper"_qs, 1);
    s.declare(u"N_Date"_qs, QDate(2020, 1, 1));
    s.declare(u"N_Flag"_qs, false);
    // A save of every variable serves as a snapshot; equal bytes after each case show that no
    // variable changed.
    const QByteArray before = s.saveToBytes(u"*"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(u"config.xpf"_qs);
        writeBytes(path, c.bytes);
        QString error;
        QStringList loaded{u"stale"_qs};
        EXPECT_FALSE(s.restore(path, u"N_*"_qs, &error, &loaded));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        if (c.line > 0) EXPECT_TRUE(error.contains(u"line %1"_qs.arg(c.line))) << error.toStdString();
        EXPECT_EQ(s.saveToBytes(u"*"_qs), before);
    }
    // A missing file is reported the same way.
    QString error;
    EXPECT_FALSE(s.restore(file(u"nosuch.xpf"_qs), u"N_*"_qs, &error));
    EXPECT_TRUE(error.contains(u"nosuch.xpf"_qs));
    EXPECT_EQ(s.saveToBytes(u"*"_qs), before);
}

TEST_F(StoreTest, SaveIsAtomic) {
    Store s;
    s.declare(u"N_Paper"_qs, 1);
    const QString path = file(u"config.xpf"_qs);
    ASSERT_TRUE(s.save(path, u"N_*"_qs));
    const QByteArray old = fileBytes(path);
    s.set(u"N_Paper"_qs, 2);
    // The fault's predicate makes the write fail in one pass and the rename in the other. Either
    // way save returns false, names the path, keeps the old bytes and leaves no other file, hidden
    // ones included, in the folder.
    for (fs::Op failing : {fs::Op::Write, fs::Op::Rename}) {
        fs::ScopedFault fault([&](fs::Op op, const QString&) { return op == failing; });
        QString error;
        EXPECT_FALSE(s.save(path, u"N_*"_qs, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(fileBytes(path), old);
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"config.xpf"_qs});
    }
    // A read failure is reported by restore.
    fs::ScopedFault fault([](fs::Op op, const QString&) { return op == fs::Op::Read; });
    QString error;
    EXPECT_FALSE(s.restore(path, u"N_*"_qs, &error));
    // The read fault fails restore, and N_Paper keeps the 2 it was set to after the first save.
    EXPECT_EQ(s.get(u"N_Paper"_qs), Value(2));
}
