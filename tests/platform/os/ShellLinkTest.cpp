/*
 * Checks how a launcher entry for a program is built: desktopExec quotes the target and its
 * arguments into an Exec value, writeShellLink writes a whole entry from a ShellLink's name,
 * target, working folder and icon as an owner-executable file, and desktopEntryText returns the
 * entry's text.
 */
#include "platform/os/ShellLink.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

namespace {

TEST(ShellLinkTest, ExecQuotesArgumentsByTheRulesOfDesktopEntries) {
    EXPECT_EQ(os::desktopExec(QStringLiteral("/opt/vudi/vudi"), {}), QStringLiteral("/opt/vudi/vudi"));
    EXPECT_EQ(os::desktopExec(QStringLiteral("/opt/НУВ Документи/vudi"), {QStringLiteral("-x")}),
              QStringLiteral("\"/opt/НУВ Документи/vudi\" -x"));
    // An argument with a blank or special character is quoted, and inside the quotes each double
    // quote, dollar, backtick and backslash gets a backslash; 100% stays unquoted with its percent
    // sign doubled, and an empty argument becomes a pair of quotes.
    EXPECT_EQ(os::desktopExec(QStringLiteral("/a/b"),
                              {QStringLiteral("say \"hi\" $HOME `x` \\"), QStringLiteral("100%"), QString()}),
              QStringLiteral("/a/b \"say \\\"hi\\\" \\$HOME \\`x\\` \\\\\" 100%% \"\""));
}

TEST(ShellLinkTest, WritesAnExecutableDesktopEntry) {
    QTemporaryDir dir;
    os::ShellLink link;
    link.name = QStringLiteral("НУВ Документи");
    link.target = QStringLiteral("/opt/НУВ Документи/vudi");
    link.workingFolder = QStringLiteral("/opt/НУВ Документи");
    link.icon = QStringLiteral("/opt/НУВ Документи/vudi.png");
    const QString file = dir.filePath(QStringLiteral("НУВ Документи.desktop"));
    ASSERT_TRUE(os::writeShellLink(file, link));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    // The quoted path's backslash-free text passes the value escaping unchanged.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/НУВ Документи/vudi\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nPath=/opt/НУВ Документи\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=НУВ Документи\n")));
    EXPECT_TRUE(f.permissions() & QFileDevice::ExeOwner);

    // A backslash inside a quoted argument is escaped twice: once for the
    // quoting and once for the string value.
    link.arguments = {QStringLiteral("a\\b")};
    EXPECT_TRUE(os::desktopEntryText(link).contains(QStringLiteral("vudi\" \"a\\\\\\\\b\"")));
    // A default ShellLink, with no target, is refused.
    EXPECT_FALSE(os::writeShellLink(file, os::ShellLink{}));
}

}  // namespace
