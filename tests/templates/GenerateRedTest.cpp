// Regeneration of the template folder "red" at start-up.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "TemplateFixture.h"
#include "common/QtPrinters.h"
#include "platform/expr/Registry.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/Cp1251.h"
#include "templates/GenerateRed.h"

namespace {

// The files GENERATERED writes, as the generators spell them.
const QStringList kFiles = {u"VB.red"_qs, u"SDD.red"_qs,  u"PNVBM.red"_qs, u"PNVB.red"_qs,
                            u"NR.red"_qs, u"PNDD.red"_qs, u"PNKP.red"_qs};
// The same templates as kFiles, in the same order and in lower case, so index i names the same
// file in both lists.
const QStringList kCodes = {u"vb"_qs, u"sdd"_qs, u"pnvbm"_qs, u"pnvb"_qs, u"nr"_qs, u"pndd"_qs, u"pnkp"_qs};

using GenerateRedTest = TemplateFolderTest;

QStringList entries(const QString& folder) {
    // Files and folders sorted by name, without "." and "..". A leftover temporary file or
    // subfolder would therefore show up.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

TEST_F(GenerateRedTest, MakesTheMissingFolderAndWritesEveryTemplate) {
    ASSERT_FALSE(fs::exists(u"red"_qs));
    // An empty list means no template failed. The test starts with no "red" folder, so the call
    // also has to create it.
    EXPECT_EQ(GENERATERED(), QStringList());
    ASSERT_TRUE(fs::isDir(u"red"_qs));
    QStringList sorted = kFiles;
    // entries() sorts by name, so the expected list is sorted as well.
    sorted.sort();
    EXPECT_EQ(entries(path(u"red"_qs)), sorted);
    for (const QString& code : kCodes) {
        SCOPED_TRACE(code.toStdString());
        // Readers ask in lower case and find the upper-case file.
        const QString found = TemplatePath(code);
        EXPECT_TRUE(fs::isFile(found));
        // TemplatePath finds the file even though it is asked for in lower case, and the name on
        // disk is the upper-case code plus ".red".
        EXPECT_EQ(QFileInfo(found).fileName(), code.toUpper() + u".red"_qs);
    }
}

TEST_F(GenerateRedTest, RegeneratingGivesTheSameBytesAndRestoresEditedFiles) {
    GENERATERED();
    QList<QByteArray> first;
    for (const QString& code : kCodes) first << fs::readAll(TemplatePath(code)).value_or(QByteArray());
    // Each template is over 1000 bytes, so a real template was written and not an empty file.
    for (const QByteArray& bytes : first) EXPECT_GT(bytes.size(), 1000);

    // The first template is overwritten by hand. The next run must bring back exactly the bytes of
    // the first run, and the other files must stay unchanged.
    ASSERT_TRUE(fs::writeAtomic(TemplatePath(kCodes.first()), QByteArray("edited by hand\r\n")));
    GENERATERED();
    for (qsizetype i = 0; i < kCodes.size(); ++i)
        EXPECT_EQ(fs::readAll(TemplatePath(kCodes[i])).value_or(QByteArray()), first[i])
            << kCodes[i].toStdString();
}

TEST_F(GenerateRedTest, WritesOnlyTheTemplatesWhoseBytesDiffer) {
    GENERATERED();
    QList<QByteArray> first;
    for (const QString& code : kCodes) first << fs::readAll(TemplatePath(code)).value_or(QByteArray());

    // One byte changed in the middle of one file, its size and date kept; a
    // second file cut short.
    const QString changed = TemplatePath(u"pnvb"_qs);
    // The size and modification time are kept, so the change can only be found by comparing the
    // content.
    const QDateTime stamp = QFileInfo(changed).lastModified();
    QByteArray bytes = first[kCodes.indexOf(u"pnvb"_qs)];
    // A '1' becomes '2' and anything else becomes '1', so the byte always differs.
    bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == '1' ? '2' : '1';
    {
        QFile f(changed);
        // Opened without truncation and written at the same length, the file keeps its size.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(bytes);
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(fs::writeAtomic(TemplatePath(u"nr"_qs), first[kCodes.indexOf(u"nr"_qs)].left(100)));

    QStringList written;
    {
        // Returning false lets every operation go through. Only renames are recorded, each one
        // counted as a file replaced.
        fs::ScopedFault record([&](fs::Op op, const QString& p) {
            if (op == fs::Op::Rename) written << QFileInfo(p).fileName();
            return false;
        });
        EXPECT_EQ(GENERATERED(), QStringList());
    }
    // Only the two changed files are replaced, in the order GENERATERED goes through the
    // templates.
    EXPECT_EQ(written, (QStringList{u"PNVB.red"_qs, u"NR.red"_qs}));
    for (qsizetype i = 0; i < kCodes.size(); ++i)
        EXPECT_EQ(fs::readAll(TemplatePath(kCodes[i])).value_or(QByteArray()), first[i])
            << kCodes[i].toStdString();
}

TEST_F(GenerateRedTest, LeavesOtherFilesOfTheFolderAlone) {
    ASSERT_TRUE(fs::makeDir(u"red"_qs));
    const QByteArray preview("[ReportEngineDocument Version='1.0']\r\n");
    // A file that is not one of the templates must keep its content.
    ASSERT_TRUE(fs::writeAtomic(u"red/temp0123456789.red"_qs, preview));
    GENERATERED();
    EXPECT_EQ(fs::readAll(u"red/temp0123456789.red"_qs), preview);
}

TEST_F(GenerateRedTest, AFolderThatCannotBeMadeLeavesEverythingAsItWas) {
    // A regular file where the folder belongs cannot be turned into a folder, not even by root.
    ASSERT_TRUE(fs::writeAtomic(u"red"_qs, QByteArray("not a folder")));
    QStringList all;
    // Failed templates are reported as "red\" plus the file name, with a backslash whatever the
    // platform.
    for (const QString& file : kFiles) all << u"red\\"_qs + file;
    EXPECT_EQ(GENERATERED(), all) << "every template is reported, in the order written";
    EXPECT_TRUE(fs::isFile(u"red"_qs));
    EXPECT_EQ(fs::readAll(u"red"_qs), QByteArray("not a folder"));
    // The program folder still holds only "red", so nothing was created anywhere else.
    EXPECT_EQ(entries(path(QString())), QStringList{u"red"_qs});
}

TEST_F(GenerateRedTest, AFileThatCannotBeWrittenKeepsItsContentAndTheOthersAreStillWritten) {
    ASSERT_TRUE(fs::makeDir(u"red"_qs));
    const QString failing = kFiles.first();
    ASSERT_TRUE(fs::writeAtomic(u"red/"_qs + failing, QByteArray("old")));
    {
        fs::ScopedFault fault([&](fs::Op op, const QString& p) {
            // Only the write of the first template fails. All other operations go through.
            return op == fs::Op::Write && QFileInfo(p).fileName() == failing;
        });
        EXPECT_EQ(GENERATERED(), QStringList{u"red\\"_qs + failing});
    }
    EXPECT_EQ(fs::readAll(u"red/"_qs + failing), QByteArray("old"));
    for (const QString& file : kFiles) {
        if (file == failing) continue;
        EXPECT_GT(fs::fileSize(u"red/"_qs + file), 1000) << file.toStdString();
    }
    QStringList sorted = kFiles;
    sorted.sort();
    // A failed write leaves no temporary file next to the templates.
    EXPECT_EQ(entries(path(u"red"_qs)), sorted) << "a temporary file was left behind";
}

TEST_F(GenerateRedTest, FieldElementsAreWrittenWithoutText) {
    GENERATERED();
    for (const QString& code : kCodes) {
        // The templates are decoded from CP1251 and split on CR LF.
        const QString content = text::fromCp1251(fs::readAll(TemplatePath(code)).value_or(QByteArray()));
        bool inField = false;
        int fields = 0;
        for (const QString& line : content.split(u"\r\n"_qs)) {
            if (line.startsWith(u"[Element Name='"_qs)) {
                // An element header containing "%FIELD:" starts a field element. Any other line
                // starting with "[" ends it.
                inField = line.contains(u"%FIELD:"_qs);
                fields += inField;
            } else if (line.startsWith(u'[')) {
                inField = false;
            } else if (inField) {
                // Inside a field element, no line may start with "Text".
                EXPECT_FALSE(line.startsWith(u"Text"_qs)) << code.toStdString() << ": " << line.toStdString();
            }
        }
        // Each template has at least one field, so the check above is never passed without
        // anything to check.
        EXPECT_GT(fields, 0) << code.toStdString();
    }
}

TEST_F(GenerateRedTest, IsCalledByNameThroughTheRegistry) {
    expr::Registry registry;
    registerTemplateFunctions(registry);
    // The name is found whatever its case: "GenerateRed" here and "GENERATERED" below.
    const expr::Result result = registry.call(u"GenerateRed"_qs);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    // The result is a list of the failed names, and it is empty here.
    EXPECT_EQ(result.value, expr::Value(QList<expr::Value>()));  // nothing failed
    for (const QString& code : kCodes) EXPECT_TRUE(fs::isFile(TemplatePath(code))) << code.toStdString();

    // A template that differs from its form and cannot be written is named.
    ASSERT_TRUE(fs::writeAtomic(TemplatePath(u"pnkp"_qs), QByteArray("edited by hand\r\n")));
    fs::ScopedFault fault(
        [](fs::Op op, const QString& p) { return op == fs::Op::Write && p.endsWith(u"PNKP.red"_qs); });
    EXPECT_EQ(registry.call(u"GENERATERED"_qs).value,
              expr::Value(QList<expr::Value>{expr::Value(u"red\\PNKP.red"_qs)}));
}

}  // namespace
