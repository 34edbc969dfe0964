// Removal that stays inside the installation's folders and follows no link.

#include "platform/fs/FileSystem.h"
#include "setup/InstallManifest.h"
#include "uninstall/SafeRemover.h"
#include "uninstall/UninstallTestSupport.h"

using namespace uninstalltest;
using Outcome = SafeRemover::Outcome;

namespace {

// Fixture for the remover tests: Scratch's home and outside folders, plus a program folder
// directly below home that the tests pass to SafeRemover as its root.
class Remover : public Scratch {
  protected:
    // Scratch::SetUp must run first, because program is built from home and only Scratch sets
    // home; the ASSERT ends the test here if the folder cannot be made.
    void SetUp() override {
        Scratch::SetUp();
        program = home + QStringLiteral("/НУВ Документи");
        ASSERT_TRUE(QDir().mkpath(program));
    }
    QString program;
};

}  // namespace

TEST_F(Remover, OnlyFullFoldersBelowTheHomeFolderCanBeRoots) {
    // Of the seven candidates, only program is accepted. The file system root, home with or
    // without a trailing slash, a relative path and a path with a ".." part are refused. The empty
    // string lands in neither list.
    const SafeRemover r({program, QStringLiteral("/"), home, home + u'/', QStringLiteral("relative/folder"),
                         QStringLiteral("/a/../b"), QString()});
    EXPECT_EQ(r.roots(), QStringList{program});
    EXPECT_EQ(r.refusedRoots(), (QStringList{QStringLiteral("/"), home, home + u'/',
                                             QStringLiteral("relative/folder"), QStringLiteral("/a/../b")}));
}

TEST_F(Remover, FilesGoOnlyFromBelowARootAndNeverThroughALink) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/vudi"), "launcher"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/dbf/dconf.dbf"), "table"));
    // A link to the whole outside folder and a link to one file in it; TearDown then checks that
    // neither target changed.
    ASSERT_TRUE(QFile::link(outside, program + QStringLiteral("/red")));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/secret.txt"), program + QStringLiteral("/config.xpf")));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/folder.dbf")));
    SafeRemover r({program});
    struct Case {
        QString path;
        Outcome outcome;
    };
    // Refused covers escape by absolute path, by "..", through a linked folder, a link itself, a
    // folder and the root itself. Missing is for an absent path below the root. Removed works at
    // any depth.
    for (const Case& c :
         {Case{outside + QStringLiteral("/secret.txt"), Outcome::Refused},
          Case{program + QStringLiteral("/../outside/secret.txt"), Outcome::Refused},
          Case{program + QStringLiteral("/red/libvudi.so"), Outcome::Refused},
          Case{program + QStringLiteral("/config.xpf"), Outcome::Refused},
          Case{program + QStringLiteral("/folder.dbf"), Outcome::Refused}, Case{program, Outcome::Refused},
          Case{program + QStringLiteral("/missing"), Outcome::Missing},
          Case{program + QStringLiteral("/vudi"), Outcome::Removed},
          Case{program + QStringLiteral("/dbf/dconf.dbf"), Outcome::Removed}})
        EXPECT_EQ(r.removeFile(c.path).outcome, c.outcome) << c.path;
    EXPECT_FALSE(exists(program + QStringLiteral("/vudi")));
    // exists also counts a link, so these show the links themselves stayed.
    EXPECT_TRUE(exists(program + QStringLiteral("/config.xpf")));
    EXPECT_TRUE(exists(program + QStringLiteral("/red")));
}

TEST_F(Remover, AFileChangedSinceItWasWrittenStays) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/vudi"), "changed"));
    SafeRemover r({program});
    // The second argument is the expected SHA-256 hex of the content. The file holds "changed", so
    // the hash of "as written" gives Kept and leaves the file for the next call, whose matching
    // hash gives Removed.
    EXPECT_EQ(r.removeFile(program + QStringLiteral("/vudi"), sha256Hex("as written")).outcome,
              Outcome::Kept);
    EXPECT_TRUE(exists(program + QStringLiteral("/vudi")));
    EXPECT_EQ(r.removeFile(program + QStringLiteral("/vudi"), sha256Hex("changed")).outcome,
              Outcome::Removed);
}

TEST_F(Remover, ARemovalThatFailsSaysSoAndLeavesTheFile) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/vudi"), "launcher"));
    // Every Erase fails while fault lives, and the detail must carry the injected error's text.
    fs::ScopedFault fault([](fs::Op op, const QString&) { return op == fs::Op::Erase; });
    const SafeRemover::Result result = SafeRemover({program}).removeFile(program + QStringLiteral("/vudi"));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(result.detail.contains(QStringLiteral("injected"))) << result.detail;
    EXPECT_TRUE(exists(program + QStringLiteral("/vudi")));
}

TEST_F(Remover, ATreeGoesWithItsLinksButNotWhatTheyPointAt) {
    const QString firm = program + QStringLiteral("/data/2026/F01/VUDI");
    ASSERT_TRUE(writeFile(firm + QStringLiteral("/BANK.DBF"), "banks"));
    ASSERT_TRUE(writeFile(firm + QStringLiteral("/old/VUDI.FPT"), "memo"));
    // These links, to a folder and to a file outside, go with the tree while their targets
    // survive.
    ASSERT_TRUE(QFile::link(outside, firm + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), firm + QStringLiteral("/secret.txt")));
    SafeRemover r({program + QStringLiteral("/data")});
    // The root itself is refused as a tree. A subtree below it goes whole, its parent stays, and a
    // second removal of the same path gives Missing.
    EXPECT_EQ(r.removeTree(program + QStringLiteral("/data")).outcome, Outcome::Refused);
    EXPECT_EQ(r.removeTree(firm).outcome, Outcome::Removed);
    EXPECT_FALSE(exists(firm));
    EXPECT_TRUE(exists(program + QStringLiteral("/data/2026/F01")));
    EXPECT_EQ(r.removeTree(firm).outcome, Outcome::Missing);
}

TEST_F(Remover, FoldersGoOnlyWhenEmptyAndNeverTheRootOrHome) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/dbf/x"), "x"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/red")));
    SafeRemover r({program});
    // Kept, not Refused, while the folder still holds a file; once that file is deleted, the same
    // call gives Removed.
    EXPECT_EQ(r.removeEmptyFolder(program + QStringLiteral("/dbf")).outcome, Outcome::Kept);
    EXPECT_EQ(r.removeEmptyFolder(program + QStringLiteral("/red")).outcome, Outcome::Removed);
    EXPECT_EQ(r.removeEmptyFolder(QStringLiteral("/")).outcome, Outcome::Refused);
    EXPECT_EQ(r.removeEmptyFolder(home).outcome, Outcome::Refused);
    EXPECT_EQ(r.removeEmptyFolder(outside).outcome, Outcome::Refused);
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/dbf/x")));
    EXPECT_EQ(r.removeEmptyFolder(program + QStringLiteral("/dbf")).outcome, Outcome::Removed);
    // The root itself and a folder above it, each once it is empty.
    const QString above = home + QStringLiteral("/a");
    const QString nested = above + QStringLiteral("/b");
    ASSERT_TRUE(QDir().mkpath(nested));
    // The root is two levels below home. above lies outside the root, yet it goes once nested is
    // gone; while nested is still inside, above is Kept.
    SafeRemover deep({nested});
    EXPECT_EQ(deep.removeEmptyFolder(above).outcome, Outcome::Kept);
    EXPECT_EQ(deep.removeEmptyFolder(nested).outcome, Outcome::Removed);
    EXPECT_EQ(deep.removeEmptyFolder(above).outcome, Outcome::Removed);
}

TEST_F(Remover, ARootThatIsALinkIsNotEntered) {
    const QString linked = home + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(outside, linked));
    // The link is given to the constructor. Every operation through it is then refused, and
    // matching through it finds nothing.
    SafeRemover r({linked});
    EXPECT_EQ(r.removeFile(linked + QStringLiteral("/secret.txt")).outcome, Outcome::Refused);
    EXPECT_EQ(r.removeEmptyFolder(linked).outcome, Outcome::Refused);
    EXPECT_TRUE(r.matching(linked, QStringLiteral("*")).isEmpty());
}

TEST_F(Remover, PatternsMatchEachLevelWithoutRegardToCase) {
    // Vb.Red.bak does not end in .red, and nr.red below is a link, so neither appears in a match.
    for (const char* f :
         {"Dbf/MENUS.CDX", "red/TEMP0123456789.RED", "red/temp1.red", "red/vb.red", "red/Vb.Red.bak"})
        ASSERT_TRUE(writeFile(program + u'/' + QLatin1String(f), "x"));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/secret.txt"), program + QStringLiteral("/red/nr.red")));
    SafeRemover r({program});
    EXPECT_EQ(r.matching(program, QStringLiteral("dbf/Menus.cdx")),
              QStringList{program + QStringLiteral("/Dbf/MENUS.CDX")});
    // Each ? stands for one character: ten of them match the ten digits of TEMP0123456789.RED but
    // not temp1.red.
    EXPECT_EQ(r.matching(program, QStringLiteral("red/temp??????????.red")),
              QStringList{program + QStringLiteral("/red/TEMP0123456789.RED")});
    // The comparison is order-sensitive, so the matches must come back in this order.
    EXPECT_EQ(
        r.matching(program, QStringLiteral("red/*.red")),
        (QStringList{program + QStringLiteral("/red/TEMP0123456789.RED"),
                     program + QStringLiteral("/red/temp1.red"), program + QStringLiteral("/red/vb.red")}));
    // With the third argument true, a folder can match.
    EXPECT_EQ(r.matching(program, QStringLiteral("RED"), true),
              QStringList{program + QStringLiteral("/red")});
    EXPECT_TRUE(r.matching(outside, QStringLiteral("*")).isEmpty());
}
