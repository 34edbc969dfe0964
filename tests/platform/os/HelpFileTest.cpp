/*
 * Checks opening a compiled Qt resource file as help. Topics are named with backslash paths and
 * are reached as qrc URLs or as paths QFile can read. Each open instance keeps its own pages.
 */
#include "platform/os/HelpFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

namespace {

TEST(HelpFileTest, MapsACompiledHelpFileAndFindsItsTopics) {
    os::HelpFile help;
    QString error;
    ASSERT_TRUE(help.open(QStringLiteral(TEST_HELP_RCC), &error)) << error.toStdString();
    EXPECT_TRUE(help.hasTopic(QStringLiteral("html\\contents.html")));
    EXPECT_FALSE(help.hasTopic(QStringLiteral("html\\missing.html")));
    EXPECT_EQ(help.topicUrl(QStringLiteral("html\\contents.html")).scheme(), QStringLiteral("qrc"));
    // topicPath also accepts forward slashes; reading the page through QFile shows the mapped data
    // is really reachable.
    QFile page(help.topicPath(QStringLiteral("html/contents.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("Съдържание")));

    // Two open files do not see each other's pages.
    os::HelpFile second;
    ASSERT_TRUE(second.open(QStringLiteral(TEST_HELP_RCC)));
    // The same topic name gives different paths in two instances, so closing one leaves the
    // other's pages intact.
    EXPECT_NE(second.topicPath(QStringLiteral("a")), help.topicPath(QStringLiteral("a")));
    help.close();
    EXPECT_FALSE(help.hasTopic(QStringLiteral("html\\contents.html")));
    EXPECT_TRUE(second.hasTopic(QStringLiteral("html\\contents.html")));
}

TEST(HelpFileTest, MissingOrForeignFilesAreReported) {
    QTemporaryDir dir;
    os::HelpFile help;
    QString error;
    EXPECT_FALSE(help.open(dir.filePath(QStringLiteral("NUV_VUDI.rcc")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("does not exist")));
    // A file with non-resource contents must fail as well, and afterwards the object is closed and
    // topicUrl returns an empty URL.
    QFile junk(dir.filePath(QStringLiteral("junk.rcc")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a resource");
    junk.close();
    EXPECT_FALSE(help.open(junk.fileName(), &error));
    EXPECT_FALSE(help.isOpen());
    EXPECT_TRUE(help.topicUrl(QStringLiteral("html\\contents.html")).isEmpty());
}

}  // namespace
