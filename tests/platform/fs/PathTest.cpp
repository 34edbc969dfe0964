/*
 * Tests the pure path helpers of fs, and resolve, which maps a Windows-style path in any letter
 * case onto the real spellings on a case-sensitive disk. The pure tests are tables of inputs and
 * expected outputs. ResolveTest builds a temporary folder with mixed-case and Cyrillic names,
 * including two files that differ only in case. It resolves paths against that folder, given
 * either as the base or as the current folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include "platform/fs/Path.h"

using namespace fs;

namespace {

// Creates or truncates a file holding one byte. A failed ASSERT returns only from this helper.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// A folder laid out as a program folder on a case-sensitive disk:
//   dbf/Menus.cdx  dbf/BANK.DBF  Red/  Фирма/Настройки.xpf  twins/X.TXT twins/x.txt
class ResolveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        QDir d(root);
        ASSERT_TRUE(d.mkpath(QStringLiteral("dbf")));
        ASSERT_TRUE(d.mkpath(QStringLiteral("Red")));
        ASSERT_TRUE(d.mkpath(u"Фирма"_qs));
        ASSERT_TRUE(d.mkpath(QStringLiteral("twins")));
        touch(root + u"/dbf/Menus.cdx"_qs);
        touch(root + u"/dbf/BANK.DBF"_qs);
        touch(root + u"/Фирма/Настройки.xpf"_qs);
        touch(root + u"/twins/x.txt"_qs);
        // x.txt and X.TXT both exist, so resolve must choose between entries that differ only in
        // case.
        touch(root + u"/twins/X.TXT"_qs);
    }
    QTemporaryDir tmp;
    QString root;
};

}  // namespace

TEST(Path, NormalizeAndParts) {
    // Backslashes become slashes, repeated separators collapse, and a trailing separator is kept.
    // A drive letter is dropped: C:\data stays absolute as /data, while C:x.txt becomes the
    // relative x.txt. Only the last dot splits the name, so x.tar.gz gives base x.tar and
    // extension .gz, and "name." gives the lone dot as its extension.
    struct Case {
        const char16_t* in;
        const char16_t* normalized;
        const char16_t* file;
        const char16_t* folder;
        const char16_t* base;
        const char16_t* ext;
    } cases[] = {
        {u"Dbf\\Menus.DBF", u"Dbf/Menus.DBF", u"Menus.DBF", u"Dbf", u"Menus", u".DBF"},
        {u"a\\\\b//c\\/d", u"a/b/c/d", u"d", u"a/b/c", u"d", u""},
        {u"C:\\data\\x.tar.gz", u"/data/x.tar.gz", u"x.tar.gz", u"/data", u"x.tar", u".gz"},
        {u"C:x.txt", u"x.txt", u"x.txt", u"", u"x", u".txt"},
        {u"\\x", u"/x", u"x", u"/", u"x", u""},
        {u"dbf\\", u"dbf/", u"", u"dbf", u"", u""},
        {u"name.", u"name.", u"name.", u"", u"name", u"."},
        {u"", u"", u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(normalize(in), QString::fromUtf16(c.normalized));
        EXPECT_EQ(fileName(in), QString::fromUtf16(c.file));
        EXPECT_EQ(folderOf(in), QString::fromUtf16(c.folder));
        EXPECT_EQ(baseName(in), QString::fromUtf16(c.base));
        EXPECT_EQ(extension(in), QString::fromUtf16(c.ext));
    }
}

TEST(Path, Join) {
    EXPECT_EQ(join(u"dbf"_qs, u"BANK.DBF"_qs), u"dbf/BANK.DBF"_qs);
    EXPECT_EQ(join(u"firms\\f1\\"_qs, u"firm.xpf"_qs), u"firms\\f1/firm.xpf"_qs);
    EXPECT_EQ(join(u"/"_qs, u"\\x"_qs), u"/x"_qs);
    EXPECT_EQ(join(QString(), u"x"_qs), u"x"_qs);
    EXPECT_EQ(join(u"dbf"_qs, QString()), u"dbf"_qs);
}

TEST(Path, Checks) {
    struct Case {
        const char16_t* in;
        // plainRelative allows backslashed subfolders but no empty, . or .. component and no root.
        // safeName allows a single component only. cleanAbsolute needs a root, with or without a
        // drive, and no . or .. component. Two spaces count as a plain name.
        bool plainRelative, safeName, cleanAbsolute;
    } cases[] = {
        {u"BANK.DBF", true, true, false},
        {u"Dbf\\Menus.cdx", true, false, false},
        {u"Dbf\\", true, false, false},
        {u"a\\\\b", false, false, false},
        {u"..\\x", false, false, false},
        {u"a\\..\\x", false, false, false},
        {u".\\x", false, false, false},
        {u"..", false, false, false},
        {u".", false, false, false},
        {u"", false, false, false},
        {u"\\data\\x", false, false, true},
        {u"/data/x", false, false, true},
        {u"C:\\data", false, false, true},
        {u"C:/", false, false, true},
        {u"C:data", false, false, false},
        {u"C:", false, false, false},
        {u"\\data\\..\\etc", false, false, false},
        {u"\\data\\.\\x", false, false, false},
        {u"  ", true, true, false},
        {u"Фирма", true, true, false},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(isPlainRelative(in), c.plainRelative);
        EXPECT_EQ(isSafeName(in), c.safeName);
        EXPECT_EQ(isCleanAbsolute(in), c.cleanAbsolute);
    }
    // A NUL anywhere makes every check fail.
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    EXPECT_FALSE(isSafeName(withNul));
    EXPECT_FALSE(isPlainRelative(withNul));
    EXPECT_FALSE(isCleanAbsolute(u"/"_qs + withNul));
}

TEST(Path, Wildcards) {
    // Matching ignores case, Cyrillic included. * spans any run of characters including none, and
    // ? stands for exactly one. The pattern must cover the whole name, so *.dbf rejects
    // bank.dbf.bak and *.* rejects README because it has no dot.
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool match;
    } cases[] = {
        {u"*.dbf", u"BANK.DBF", true},
        {u"*.dbf", u"bank.dbf.bak", false},
        {u"temp*.red", u"TEMP12.RED", true},
        {u"temp*.red", u"temp.red", true},
        {u"temp*.red", u"xtemp1.red", false},
        {u"N_*", u"n_FontName", true},
        {u"N_*", u"D_TheApp", false},
        {u"F_*", u"F_", true},
        {u"?", u"a", true},
        {u"?", u"", false},
        {u"a?c", u"ABC", true},
        {u"a?c", u"ac", false},
        {u"*", u"", true},
        {u"", u"", true},
        {u"", u"a", false},
        {u"*a*b*", u"xxAyyB", true},
        {u"*a*b*", u"xxByyA", false},
        {u"фирма*", u"ФИРМА.xpf", true},
        {u"**x", u"abx", true},
        {u"*.*", u"README", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.pattern).toStdString() + " ~ " +
                     QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(wildcardMatch(QString::fromUtf16(c.pattern), QString::fromUtf16(c.name)), c.match);
    }
}

TEST_F(ResolveTest, FindsExistingComponentsWithoutRegardToCase) {
    struct Case {
        const char16_t* in;
        const char16_t* out;  // below root
    } cases[] = {
        {u"Dbf\\MENUS.CDX", u"/dbf/Menus.cdx"},
        {u"DBF/bank.dbf", u"/dbf/BANK.DBF"},
        {u"dbf\\\\Menus.cdx", u"/dbf/Menus.cdx"},
        {u"RED", u"/Red"},
        {u"ФИРМА\\настройки.XPF", u"/Фирма/Настройки.xpf"},
        // The part that does not exist keeps the given spelling.
        {u"DBF\\New\\File.TXT", u"/dbf/New/File.TXT"},
        {u"NoSuch\\DBF", u"/NoSuch/DBF"},
        // Several entries differ only in case: the exact one, else the first in order.
        {u"twins\\x.txt", u"/twins/x.txt"},
        {u"twins\\X.TXT", u"/twins/X.TXT"},
        {u"twins\\x.TXT", u"/twins/X.TXT"},
        // "." is dropped, ".." steps up on the text of the path.
        {u".\\dbf\\.\\menus.cdx", u"/dbf/Menus.cdx"},
        {u"dbf\\..\\RED", u"/Red"},
        {u"nosuch\\..\\DBF\\menus.CDX", u"/dbf/Menus.cdx"},
        {u"", u""},
    };
    // Each component is matched on its own. For twins\x.TXT neither entry is exact, and X.TXT is
    // the one taken.
    for (const Case& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(resolve(in, root), root + QString::fromUtf16(c.out));
    }
}

TEST_F(ResolveTest, AbsoluteDriveAndCurrentFolder) {
    QString windowsStyle = root;
    windowsStyle.replace(u'/', u'\\');
    // An absolute backslashed path ignores the base and resolves each component from the
    // filesystem root.
    EXPECT_EQ(resolve(windowsStyle + u"\\DBF\\menus.cdx"_qs), root + u"/dbf/Menus.cdx"_qs);
    EXPECT_EQ(resolve(u"C:"_qs + windowsStyle + u"\\DBF\\menus.cdx"_qs), root + u"/dbf/Menus.cdx"_qs);
    // Stepping up past the root stays at the root.
    EXPECT_EQ(resolve(u"\\..\\..\\"_qs), u"/"_qs);

    // The current folder is changed here and restored at the end. A failed EXPECT does not skip
    // the restore; the ASSERT skips it only when the change itself failed.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root + u"/dbf"_qs));
    EXPECT_EQ(resolve(u"MENUS.CDX"_qs), root + u"/dbf/Menus.cdx"_qs);
    EXPECT_EQ(resolve(u"..\\red"_qs), root + u"/Red"_qs);
    // An empty path resolves to the current folder itself.
    EXPECT_EQ(resolve(QString()), root + u"/dbf"_qs);
    // A relative base is taken from the current folder too.
    EXPECT_EQ(resolve(u"Фирма\\НАСТРОЙКИ.xpf"_qs, u"..\\"_qs), root + u"/Фирма/Настройки.xpf"_qs);
    QDir::setCurrent(before);
}
