/*
 * Tests the fs layer on a real temporary folder that the fixture makes the current folder. The
 * folder is filled with names in mixed case, so Windows-style paths with backslashes, drive
 * letters and any letter case must reach the files as spelled on disk. The tests cover listing by
 * wildcard, existence checks, folder creation, copy, rename, erase, atomic writes and the names of
 * their temporary files, and writes that skip identical bytes. ScopedFault installs a callback
 * that receives each operation and its path. Returning true makes that operation fail, so the
 * tests can check that a failure leaves the old files and no temporary file behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "common/QtPrinters.h"

#include "platform/fs/FileSystem.h"
#include "platform/fs/Path.h"

using namespace fs;

namespace {

class FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root));
        QDir d(root);
        ASSERT_TRUE(d.mkpath(QStringLiteral("dbf/sub.dbf")));  // a folder that looks like a table
        ASSERT_TRUE(d.mkpath(QStringLiteral("Red")));
        // BANK.DBF and bank.cdx share a base name in different case. .hidden.dbf checks that
        // hidden files are listed as well.
        put(u"dbf/BANK.DBF"_qs, "bank");
        put(u"dbf/bank.cdx"_qs, "index");
        put(u"dbf/Menus.dbf"_qs, "menus");
        put(u"dbf/.hidden.dbf"_qs, "h");
        // TEMP1.RED and temp22.red differ in case and in length, so the * and ? patterns can be
        // told apart.
        put(u"Red/TEMP1.RED"_qs, "1");
        put(u"Red/temp22.red"_qs, "22");
        put(u"Red/other.red"_qs, "o");
    }
    // SetUp changed the process's current folder. Without putting it back, later tests would
    // resolve relative paths against a folder that QTemporaryDir has already deleted.
    void TearDown() override { QDir::setCurrent(previous); }

    // Writes through QFile at the exact disk spelling, so the setup does not depend on the code
    // under test. A failed ASSERT returns only from this helper, not from the calling test.
    void put(const QString& rel, const QByteArray& data) {
        QFile f(root + u'/' + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << rel.toStdString();
        f.write(data);
    }
    // Reads by the exact disk spelling. A missing file gives the text <missing>, which fails any
    // comparison with expected bytes here and shows up in the failure message.
    QByteArray get(const QString& rel) {
        QFile f(root + u'/' + rel);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every entry of a folder, hidden ones too (to see left-over temporary files).
    QStringList entries(const QString& rel) {
        // Lists with NoSort and then sorts with QStringList::sort, which compares case-sensitively
        // by code unit, so upper-case names come first: New.red, TEMP1.RED, copy.red, other.red.
        QStringList names =
            QDir(root + u'/' + rel)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::NoSort);
        names.sort();
        return names;
    }

    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir tmp;
    QString root, previous;
};

}  // namespace

TEST_F(FileSystemTest, ListsFilesByWildcardWithoutRegardToCase) {
    // Each pattern uses backslashes and a letter case that differ from the disk. The expected
    // names keep the disk spelling and also fix the order: bank.cdx comes before BANK.DBF, so this
    // is not code-unit order. The folder sub.dbf matches *.dbf but is not listed, and temp?.red
    // takes TEMP1.RED but not temp22.red because ? stands for exactly one character.
    struct Case {
        const char16_t* pattern;
        QStringList names;  // below root
    } cases[] = {
        {u"dbf\\*.dbf", {u"dbf/.hidden.dbf"_qs, u"dbf/BANK.DBF"_qs, u"dbf/Menus.dbf"_qs}},
        {u"DBF\\bank.*", {u"dbf/bank.cdx"_qs, u"dbf/BANK.DBF"_qs}},
        {u"red\\temp*.red", {u"Red/TEMP1.RED"_qs, u"Red/temp22.red"_qs}},
        {u"red\\temp?.red", {u"Red/TEMP1.RED"_qs}},
        {u"Red\\OTHER.RED", {u"Red/other.red"_qs}},
        {u"nosuch\\*.dbf", {}},
        {u"dbf\\", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        SCOPED_TRACE(pattern.toStdString());
        QStringList expected;
        // list returns absolute paths, so the expected names are joined to root.
        for (const QString& n : c.names) expected.append(root + u'/' + n);
        EXPECT_EQ(list(pattern), expected);
    }
    // From the current folder, and by an absolute Windows-style pattern.
    ASSERT_TRUE(setCurrentDir(u"DBF"_qs));
    // DBF was matched to the existing dbf, so currentDir reports the disk spelling.
    EXPECT_EQ(currentDir(), root + u"/dbf"_qs);
    EXPECT_TRUE(list(u"*.dbf"_qs).contains(root + u"/dbf/BANK.DBF"_qs));
    QString windowsStyle = root;
    windowsStyle.replace(u'/', u'\\');
    // The C: prefix is dropped and the backslashed absolute root still resolves. RED\*.RED matches
    // TEMP1.RED, temp22.red and other.red, which makes 3.
    EXPECT_EQ(list(u"C:"_qs + windowsStyle + u"\\RED\\*.RED"_qs).size(), 3);
}

TEST_F(FileSystemTest, ExistenceAndSize) {
    EXPECT_TRUE(exists(u"DBF\\bank.dbf"_qs));
    EXPECT_TRUE(isFile(u"DBF\\bank.dbf"_qs));
    EXPECT_FALSE(isDir(u"DBF\\bank.dbf"_qs));
    // sub.dbf is the folder made in SetUp: a table-like name does not make it a file.
    EXPECT_TRUE(isDir(u"dbf\\SUB.DBF"_qs));
    EXPECT_FALSE(isFile(u"dbf\\SUB.DBF"_qs));
    EXPECT_FALSE(exists(u"dbf\\nosuch"_qs));
    // BANK.DBF holds the four bytes of "bank", and is found here by a third spelling.
    EXPECT_EQ(fileSize(u"dbf\\BANK.dbf"_qs), 4);
    EXPECT_EQ(fileSize(u"dbf\\nosuch"_qs), -1);
    // A folder gives -1, the same as a missing path.
    EXPECT_EQ(fileSize(u"dbf"_qs), -1);
    // An empty path names no file (not the current folder).
    EXPECT_FALSE(exists(QString()));
    EXPECT_FALSE(isDir(QString()));
    EXPECT_EQ(fileSize(QString()), -1);
    EXPECT_FALSE(setCurrentDir(QString()));
    // A NUL would cut the path short and reach another file.
    const QString cut = u"dbf\\BANK.DBF"_qs + QChar(0) + u".bak"_qs;
    EXPECT_FALSE(exists(cut));
    EXPECT_FALSE(readAll(cut).has_value());
    EXPECT_FALSE(erase(cut));
    EXPECT_FALSE(writeAtomic(cut, "x"));
    EXPECT_TRUE(list(cut).isEmpty());
    // The file that the cut path would reach still holds its bytes.
    EXPECT_EQ(get(u"dbf/BANK.DBF"_qs), QByteArray("bank"));
}

TEST_F(FileSystemTest, MakesOneFolderLevel) {
    QString error;
    // Only the last level is new. Dbf finds the existing dbf, so the Cyrillic folder is made
    // inside it.
    EXPECT_TRUE(makeDir(u"Dbf\\Новая"_qs, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(root + u"/dbf/Новая"_qs).isDir());
    struct Case {
        const char16_t* path;
        const char* why;
    } refused[] = {
        {u"dbf", "exists"},
        {u"DBF", "exists in another case"},
        {u"dbf\\BANK.DBF", "a file is there"},
        {u"missing\\child", "parent missing"},
        {u"dbf\\BANK.DBF\\x", "parent is a file"},
        {u"", "empty"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        error.clear();
        EXPECT_FALSE(makeDir(QString::fromUtf16(c.path), &error));
        // Every refusal must also fill error, so the caller can report why.
        EXPECT_FALSE(error.isEmpty());
    }
    // makeDir of missing\child must not create missing on the way.
    EXPECT_FALSE(QFileInfo::exists(root + u"/missing"_qs));

    // Unlike makeDir, makePath creates every missing level and succeeds when the path already
    // exists in another case. It still fails when one of its components is a file.
    EXPECT_TRUE(makePath(u"a\\B\\c"_qs, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(root + u"/a/B/c"_qs).isDir());
    EXPECT_TRUE(makePath(u"A\\b"_qs));  // already there
    EXPECT_FALSE(makePath(u"dbf\\BANK.DBF\\x"_qs));
}

TEST_F(FileSystemTest, CopyEraseRenameRead) {
    QString error;
    // Copy replaces the target (found without regard to case) and leaves no temporary file.
    put(u"Red/copy.red"_qs, "old");
    // red\COPY.RED finds the existing copy.red, so the copy overwrites it instead of making a
    // second file in upper case.
    EXPECT_TRUE(copyFile(u"DBF\\bank.dbf"_qs, u"red\\COPY.RED"_qs, &error)) << error.toStdString();
    EXPECT_EQ(get(u"Red/copy.red"_qs), QByteArray("bank"));
    // A target that does not exist keeps the spelling it was given, New.red.
    EXPECT_TRUE(copyFile(u"dbf\\Menus.dbf"_qs, u"red\\New.red"_qs));
    EXPECT_EQ(get(u"Red/New.red"_qs), QByteArray("menus"));
    EXPECT_FALSE(copyFile(u"dbf\\nosuch"_qs, u"red\\x.red"_qs, &error));
    EXPECT_FALSE(copyFile(u"dbf"_qs, u"red\\x.red"_qs));
    EXPECT_FALSE(copyFile(u"dbf\\BANK.DBF"_qs, u"nosuch\\x.red"_qs));
    // Copying fails from a missing or folder source, into a missing folder, and onto a folder.
    EXPECT_FALSE(copyFile(u"dbf\\BANK.DBF"_qs, u"Red"_qs));
    // The listing includes hidden entries, so a temporary file left by any of these copies would
    // show up here.
    EXPECT_EQ(entries(u"Red"_qs), (QStringList{u"New.red"_qs, u"TEMP1.RED"_qs, u"copy.red"_qs,
                                               u"other.red"_qs, u"temp22.red"_qs}));

    // Read.
    EXPECT_EQ(readAll(u"DBF\\BANK.DBF"_qs), QByteArray("bank"));
    // Reading fails for a missing file, a folder and an empty path. Only the call that passes
    // &error is checked for a message.
    EXPECT_FALSE(readAll(u"dbf\\nosuch"_qs, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(readAll(u"dbf"_qs).has_value());
    EXPECT_FALSE(readAll(QString()).has_value());

    // Rename replaces the target; a change of letter case alone renames too.
    EXPECT_TRUE(renameFile(u"red\\new.RED"_qs, u"RED\\other.red"_qs, &error)) << error.toStdString();
    EXPECT_EQ(get(u"Red/other.red"_qs), QByteArray("menus"));
    EXPECT_FALSE(QFileInfo::exists(root + u"/Red/New.red"_qs));
    // Source and target name the same file; the rename still changes its spelling on disk to
    // OTHER.RED.
    EXPECT_TRUE(renameFile(u"red\\other.red"_qs, u"red\\OTHER.RED"_qs));
    EXPECT_TRUE(QFileInfo::exists(root + u"/Red/OTHER.RED"_qs));
    EXPECT_FALSE(QFileInfo::exists(root + u"/Red/other.red"_qs));
    EXPECT_FALSE(renameFile(u"red\\nosuch"_qs, u"red\\x"_qs, &error));

    // Erase files only.
    EXPECT_TRUE(erase(u"RED\\copy.RED"_qs, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + u"/Red/copy.red"_qs));
    // The second erase fails because the file is already gone, and erase refuses the folder
    // sub.dbf.
    EXPECT_FALSE(erase(u"red\\copy.red"_qs, &error));
    EXPECT_FALSE(erase(u"dbf\\sub.dbf"_qs));
    EXPECT_FALSE(erase(QString()));
    EXPECT_TRUE(QFileInfo(root + u"/dbf/sub.dbf"_qs).isDir());

    // Remove an empty folder only: never one with something in it, nor a file.
    EXPECT_TRUE(makeDir(u"dbf\\Empty"_qs));
    // dbf still holds files, so it is refused.
    EXPECT_FALSE(removeDir(u"DBF"_qs));
    EXPECT_FALSE(removeDir(u"red\\TEMP1.RED"_qs));
    EXPECT_TRUE(removeDir(u"DBF\\EMPTY"_qs, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + u"/dbf/Empty"_qs));
    // Fails because the folder was just removed.
    EXPECT_FALSE(removeDir(u"dbf\\empty"_qs));

    // Erase a folder tree; never the root or an empty path.
    EXPECT_TRUE(eraseTree(u"DBF"_qs, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + u"/dbf"_qs));
    EXPECT_FALSE(eraseTree(u"dbf"_qs));
    EXPECT_FALSE(eraseTree(u"red\\TEMP1.RED"_qs));
    EXPECT_FALSE(eraseTree(QString()));
    // A lone backslash resolves to the filesystem root.
    EXPECT_FALSE(eraseTree(u"\\"_qs));
    // None of the refused calls touched Red.
    EXPECT_TRUE(QFileInfo::exists(root + u"/Red/TEMP1.RED"_qs));
}

TEST_F(FileSystemTest, AtomicWriteReplacesOrLeavesTheOldFile) {
    QString error;
    // The space in the name is kept, and RED finds Red.
    EXPECT_TRUE(writeAtomic(u"RED\\new file.txt"_qs, "first", &error)) << error.toStdString();
    EXPECT_EQ(get(u"Red/new file.txt"_qs), QByteArray("first"));
    // Replacing keeps the permissions of the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(root + u"/Red/new file.txt"_qs).constData(), 0640), 0);
    // The replacing write finds the file in another case, and the file's mode must still be 0640
    // afterwards. The new file therefore takes the old one's permissions instead of the default
    // ones.
    EXPECT_TRUE(writeAtomic(u"red\\NEW FILE.TXT"_qs, QByteArray(300000, 'z'), &error));
    EXPECT_EQ(get(u"Red/new file.txt"_qs), QByteArray(300000, 'z'));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(root + u"/Red/new file.txt"_qs).constData(), &st), 0);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
    // st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Empty bytes still create a file of length zero.
    EXPECT_TRUE(writeAtomic(u"red\\empty.txt"_qs, QByteArray()));
    EXPECT_EQ(get(u"Red/empty.txt"_qs), QByteArray());

    // A long name still leaves room for the temporary name beside it.
    const QString longName = QString(120, u'ж') + u".txt"_qs;
    // 120 Cyrillic letters take 240 bytes in UTF-8. The temporary name keeps at most the first 40
    // characters of the target (see the next test), so it still fits beside a name this long.
    EXPECT_TRUE(writeAtomic(u"red\\"_qs + longName, "long", &error)) << error.toStdString();

    // Failures: the old file stays as it was and no temporary file is left.
    struct Case {
        const char* what;
        Op failing;
        const char16_t* target;
    } cases[] = {
        {"write fails", Op::Write, u"red\\TEMP1.RED"},
        {"rename fails", Op::Rename, u"red\\TEMP1.RED"},
        {"write of a new file fails", Op::Write, u"red\\brand-new.red"},
        {"rename of a new file fails", Op::Rename, u"red\\brand-new.red"},
    };
    // Taken once: every failing case must leave Red exactly like this, with TEMP1.RED unchanged
    // and no .tmp entry.
    const QStringList before = entries(u"Red"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the chosen Op fails. The hook is removed when fault leaves scope at the end of each
        // pass.
        ScopedFault fault([&](Op op, const QString&) { return op == c.failing; });
        error.clear();
        EXPECT_FALSE(writeAtomic(QString::fromUtf16(c.target), "NEW", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(get(u"Red/TEMP1.RED"_qs), QByteArray("1"));
        EXPECT_EQ(entries(u"Red"_qs), before);
    }
    // A real failure (the folder is missing, the target is a folder).
    EXPECT_FALSE(writeAtomic(u"nosuch\\x.txt"_qs, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // sub.dbf is a folder, so writing over it fails.
    EXPECT_FALSE(writeAtomic(u"dbf\\sub.dbf"_qs, "x"));
    EXPECT_FALSE(writeAtomic(QString(), "x"));
    // dbf shows no temporary file left by the two failed writes into it.
    EXPECT_EQ(entries(u"dbf"_qs), (QStringList{u".hidden.dbf"_qs, u"BANK.DBF"_qs, u"Menus.dbf"_qs,
                                               u"bank.cdx"_qs, u"sub.dbf"_qs}));
}

// The temporary file a write makes beside its target is known by its name,
// so that what a killed write left can be found (and nothing else).
TEST_F(FileSystemTest, TheTemporaryFileOfAWriteIsKnownByItsName) {
    // Longer than 40 characters, so temporaryTarget returns only its first 40.
    const QString longName = QString(120, u'ж') + u".txt"_qs;
    // A "%" in the name is kept as it is.
    for (const QString& target : {u"libvudi.so"_qs, u"Menus.DBF"_qs, longName, u"t%1.txt"_qs, u"%2x%0.red"_qs,
                                  u"%%3"_qs, u"100%"_qs}) {
        SCOPED_TRACE(target.toStdString());
        // What lies beside the target just before the rename (a kill then
        // leaves it).
        QStringList temporary;
        {
            // The hook is asked before each Rename, while the temporary file still exists, so its
            // name is captured here. Returning false lets the write finish.
            ScopedFault fault([&](Op op, const QString&) {
                if (op == Op::Rename) temporary = entries(u"Red"_qs).filter(u".tmp"_qs);
                return false;
            });
            ASSERT_TRUE(writeAtomic(u"Red/"_qs + target, "x"));
        }
        // One write makes exactly one temporary file beside its target.
        ASSERT_EQ(temporary.size(), 1);
        EXPECT_TRUE(isTemporaryFor(temporary.at(0), target)) << temporary.at(0).toStdString();
        EXPECT_FALSE(isTemporaryFor(temporary.at(0), u"other.red"_qs));
        // The name carries the process id of its writer, read back here as this test process.
        EXPECT_EQ(temporaryWriter(temporary.at(0)), ::getpid());
        EXPECT_EQ(temporaryTarget(temporary.at(0)), target.left(40));
    }
    // The layout of a temporary name: a leading dot, the target name, a dot, the writer id 4242,
    // two more dash-separated fields, and .tmp.
    EXPECT_TRUE(isTemporaryFor(u".libvudi.so.4242-0-0123abcd.tmp"_qs, u"libvudi.so"_qs));
    EXPECT_EQ(temporaryWriter(u".libvudi.so.4242-0-0123abcd.tmp"_qs), 4242);
    // The writer comes from the last id part, so a target that itself looks like a temporary name,
    // a.1-2-3.tmp, does not confuse it: the writer is 77.
    EXPECT_EQ(temporaryWriter(u".a.1-2-3.tmp.77-0-0123abcd.tmp"_qs), 77);
    // A name that is not a temporary gives writer 0 and an empty target.
    EXPECT_EQ(temporaryWriter(u"libvudi.so"_qs), 0);
    EXPECT_EQ(temporaryTarget(u".a.1-2-3.tmp.77-0-0123abcd.tmp"_qs), u"a.1-2-3.tmp"_qs);
    EXPECT_EQ(temporaryTarget(u"libvudi.so"_qs), QString());
    // A trailing newline makes the whole name fail, so the match must cover the entire string.
    EXPECT_EQ(temporaryTarget(u".libvudi.so.4242-0-0123abcd.tmp\n"_qs), QString());
    // Rejected names: another target, a non-numeric id, text after .tmp, upper-case letters in the
    // last field, no leading dot, and trailing line ends.
    for (const char16_t* other :
         {u".notes.txt.4242-0-0123abcd.tmp", u".libvudi.so.old.tmp", u".libvudi.so.4242-0-0123abcd.tmp.bak",
          u".libvudi.so.4242-0-0123ABCD.tmp", u"libvudi.so.4242-0-0123abcd.tmp",
          u".libvudi.so.x-0-0123abcd.tmp", u".libvudi.so.4242-0-0123abcd.tmp\n",
          u".libvudi.so.4242-0-0123abcd.tmp\r\n"})
        EXPECT_FALSE(isTemporaryFor(QString::fromUtf16(other), u"libvudi.so"_qs))
            << QString::fromUtf16(other).toStdString();
}

TEST_F(FileSystemTest, WritesIfChangedOnlyWhenTheBytesDiffer) {
    // Each case: what the file holds before (nullptr: missing), whether a fault
    // stops reading it, and whether the new bytes must be written.
    const QByteArray wanted("template bytes\r\n");
    struct Case {
        const char* what;
        const char* before;
        bool readFault;
        bool written;
    } cases[] = {
        {"missing", nullptr, false, true},
        {"the same bytes", "template bytes\r\n", false, false},
        {"one byte differs, same size", "template bytez\r\n", false, true},
        {"shorter", "template bytes", false, true},
        {"longer", "template bytes\r\n\r\n", false, true},
        {"empty", "", false, true},
        {"the same bytes, but unreadable", "template bytes\r\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own state: the file left by the previous case is removed
        // first.
        QFile::remove(root + u"/Red/form.red"_qs);
        if (c.before) put(u"Red/form.red"_qs, c.before);
        // Keep the date of the file: the decision is by content alone.
        const QDateTime stamp = QFileInfo(root + u"/Red/form.red"_qs).lastModified();
        QStringList writes;
        // Starts opposite to the expected value, so the check fails unless writeAtomicIfChanged
        // sets it.
        bool written = !c.written;
        {
            // Records every Write or Rename path. A failing Read means the old bytes cannot be
            // compared, so the file must be rewritten rather than skipped.
            ScopedFault fault([&](Op op, const QString& path) {
                if (op == Op::Write || op == Op::Rename) writes << path;
                return c.readFault && op == Op::Read;
            });
            // The call succeeds whether it writes or skips; written tells which of the two
            // happened.
            EXPECT_TRUE(writeAtomicIfChanged(u"red\\form.red"_qs, wanted, nullptr, &written));
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(writes.isEmpty(), !c.written);
        EXPECT_EQ(get(u"Red/form.red"_qs), wanted);
        // Identical bytes were not rewritten, so the file keeps its modification time.
        if (!c.written) EXPECT_EQ(QFileInfo(root + u"/Red/form.red"_qs).lastModified(), stamp);
    }

    // A different file that cannot be written keeps its content.
    put(u"Red/form.red"_qs, "old");
    {
        // "old" differs from wanted, so a write is tried and the fault makes it fail.
        ScopedFault fault([](Op op, const QString&) { return op == Op::Write; });
        QString error;
        EXPECT_FALSE(writeAtomicIfChanged(u"red\\form.red"_qs, wanted, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(get(u"Red/form.red"_qs), QByteArray("old"));

    // The copy: an identical target is left alone, a different one replaced.
    QStringList writes;
    // This hook stays installed to the end of the test and only records writes.
    ScopedFault fault([&](Op op, const QString& path) {
        if (op == Op::Write) writes << path;
        return false;
    });
    put(u"Red/copy.red"_qs, "bank");
    // copy.red already holds "bank", the same as the source, so no Write is asked.
    EXPECT_TRUE(copyFileIfChanged(u"dbf\\bank.dbf"_qs, u"red\\copy.red"_qs));
    EXPECT_TRUE(writes.isEmpty());
    put(u"Red/copy.red"_qs, "bonk");
    // "bonk" has the same size but other bytes, so exactly one write happens.
    EXPECT_TRUE(copyFileIfChanged(u"dbf\\bank.dbf"_qs, u"red\\copy.red"_qs));
    EXPECT_EQ(writes.size(), 1);
    EXPECT_EQ(get(u"Red/copy.red"_qs), QByteArray("bank"));
    // A missing source fails even though the target exists.
    EXPECT_FALSE(copyFileIfChanged(u"dbf\\nosuch.dbf"_qs, u"red\\copy.red"_qs));
}

TEST_F(FileSystemTest, EveryOperationAsksTheFaultHook) {
    struct Case {
        Op op;
        std::function<bool()> run;  // true = the operation succeeded
        // Checks that the failed operation left the disk as it was.
        std::function<bool()> untouched;
    } cases[] = {
        {Op::MakeDir, [] { return makeDir(u"dbf\\new"_qs); },
         [&] { return !QFileInfo::exists(root + u"/dbf/new"_qs); }},
        {Op::MakeDir, [] { return makePath(u"x\\y"_qs); },
         [&] { return !QFileInfo::exists(root + u"/x"_qs); }},
        {Op::Copy, [] { return copyFile(u"dbf\\bank.dbf"_qs, u"red\\temp1.red"_qs); },
         [&] { return get(u"Red/TEMP1.RED"_qs) == "1"; }},
        {Op::Read, [] { return copyFile(u"dbf\\bank.dbf"_qs, u"red\\temp1.red"_qs); },
         [&] { return get(u"Red/TEMP1.RED"_qs) == "1"; }},
        {Op::Write, [] { return copyFile(u"dbf\\bank.dbf"_qs, u"red\\temp1.red"_qs); },
         [&] { return get(u"Red/TEMP1.RED"_qs) == "1"; }},
        {Op::Rename, [] { return copyFile(u"dbf\\bank.dbf"_qs, u"red\\temp1.red"_qs); },
         [&] { return get(u"Red/TEMP1.RED"_qs) == "1"; }},
        {Op::Erase, [] { return erase(u"dbf\\bank.dbf"_qs); },
         [&] { return get(u"dbf/BANK.DBF"_qs) == "bank"; }},
        {Op::Erase, [] { return eraseTree(u"red"_qs); }, [&] { return get(u"Red/TEMP1.RED"_qs) == "1"; }},
        {Op::Rename, [] { return renameFile(u"dbf\\bank.dbf"_qs, u"dbf\\b.dbf"_qs); },
         [&] { return get(u"dbf/BANK.DBF"_qs) == "bank"; }},
        {Op::Read, [] { return readAll(u"dbf\\bank.dbf"_qs).has_value(); }, [] { return true; }},
        {Op::Write, [] { return writeAtomic(u"dbf\\bank.dbf"_qs, "x"); },
         [&] { return get(u"dbf/BANK.DBF"_qs) == "bank"; }},
        {Op::List, [] { return !list(u"dbf\\*.dbf"_qs).isEmpty(); }, [] { return true; }},
    };
    for (const Case& c : cases) {
        // The trace shows Op as its integer value.
        SCOPED_TRACE(int(c.op));
        QStringList asked;
        {
            // Records every path the hook is asked about and fails only the case's Op. The four
            // copyFile cases show that failing any one of Copy, Read, Write or Rename makes the
            // copy fail.
            ScopedFault fault([&](Op op, const QString& path) {
                asked.append(path);
                return op == c.op;
            });
            EXPECT_FALSE(c.run());
        }
        EXPECT_FALSE(asked.isEmpty());
        // Paths reach the hook already resolved to absolute paths under root, not in the caller's
        // Windows form.
        for (const QString& path : asked) EXPECT_TRUE(path.startsWith(root)) << path.toStdString();
        EXPECT_TRUE(c.untouched());
    }
    // No failed case left a temporary or copied file in Red.
    EXPECT_EQ(entries(u"Red"_qs), (QStringList{u"TEMP1.RED"_qs, u"other.red"_qs, u"temp22.red"_qs}));
    // Without a hook everything works again.
    EXPECT_TRUE(readAll(u"dbf\\bank.dbf"_qs).has_value());
    // The MakeDir case refused dbf\new, so the folder can be made now.
    EXPECT_TRUE(makeDir(u"dbf\\new"_qs));
}
