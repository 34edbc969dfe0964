// Removal that stays inside the installation's folders and follows no link,
// and removes what lies outside them only while it is what was made.

#include <unistd.h>
#include <QProcess>

#include "common/EndedProcess.h"
#include "common/WaitingChild.h"
#include "platform/fs/FileSystem.h"
#include "setup/FolderIdentity.h"
#include "setup/InstallLayout.h"
#include "setup/InstallManifest.h"
#include "setup/SafeRemover.h"
#include "setup/ScratchHome.h"

using namespace scratchhome;
using Outcome = SafeRemover::Outcome;

namespace {

// The fixture puts a program folder, whose name is not ASCII, below the scratch home. Tests use it
// as a root, with home, root and outside coming from Scratch.
class Remover : public Scratch {
  protected:
    void SetUp() override {
        Scratch::SetUp();
        program = home + QStringLiteral("/НУВ Документи");
        ASSERT_TRUE(QDir().mkpath(program));
    }
    QString program;
};

}  // namespace

// The constructor splits its paths into accepted and refused roots, keeping their order. The empty
// path appears in neither list, and the relative path, the path with "..", home with or without a
// slash, "/" and both links are refused.
TEST_F(Remover, OnlyFullFoldersBelowTheHomeFolderCanBeRoots) {
    // The home folder and the root folder also when a link leads there.
    const QString toHome = root + QStringLiteral("/to-home"), toRoot = root + QStringLiteral("/to-root");
    ASSERT_TRUE(QFile::link(home, toHome));
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), toRoot));
    const SafeRemover r({program, QStringLiteral("/"), home, home + u'/', QStringLiteral("relative/folder"),
                         QStringLiteral("/a/../b"), QString(), toHome, toRoot});
    EXPECT_EQ(r.roots(), QStringList{program});
    EXPECT_EQ(r.refusedRoots(),
              (QStringList{QStringLiteral("/"), home, home + u'/', QStringLiteral("relative/folder"),
                           QStringLiteral("/a/../b"), toHome, toRoot}));
}

// Only regular files below a root go. A path outside, a path that climbs out with "..", a path
// through a linked folder, a link file, a folder, and the root itself are refused.
TEST_F(Remover, FilesGoOnlyFromBelowARootAndNeverThroughALink) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/vudi"), "launcher"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/dbf/dconf.dbf"), "table"));
    ASSERT_TRUE(QFile::link(outside, program + QStringLiteral("/red")));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/secret.txt"), program + QStringLiteral("/config.xpf")));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/folder.dbf")));
    SafeRemover r({program});
    struct Case {
        QString path;
        Outcome outcome;
    };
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
    // Refusal leaves the links themselves in place as well as what they point at.
    EXPECT_TRUE(exists(program + QStringLiteral("/config.xpf")));
    EXPECT_TRUE(exists(program + QStringLiteral("/red")));
}

// With a hash given, the file goes only if its bytes still hash to it. "changed" does not match
// the hash of "as written", so the file is Kept; with the hash of "changed" it is Removed.
TEST_F(Remover, AFileChangedSinceItWasWrittenStays) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/vudi"), "changed"));
    SafeRemover r({program});
    EXPECT_EQ(r.removeFile(program + QStringLiteral("/vudi"), sha256Hex("as written")).outcome,
              Outcome::Kept);
    EXPECT_TRUE(exists(program + QStringLiteral("/vudi")));
    EXPECT_EQ(r.removeFile(program + QStringLiteral("/vudi"), sha256Hex("changed")).outcome,
              Outcome::Removed);
}

TEST_F(Remover, ARemovalThatFailsSaysSoInBulgarianAndLeavesTheFile) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/vudi"), "launcher"));
    // Every erase is made to fail, whatever the path.
    fs::ScopedFault fault([](fs::Op op, const QString&) { return op == fs::Op::Erase; });
    const SafeRemover::Result result = SafeRemover({program}).removeFile(program + QStringLiteral("/vudi"));
    // A failed erase reports Failed and gives the reason in the detail text, not an exception.
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.detail,
              QStringLiteral("\"%1/vudi\" не може да бъде изтрит: достъпът е отказан").arg(program));
    EXPECT_TRUE(exists(program + QStringLiteral("/vudi")));
}

// Every reason names the file, in Bulgarian.
TEST_F(Remover, EveryReasonNamesTheFileInBulgarian) {
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/secret.txt"), program + QStringLiteral("/config.xpf")));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/folder.dbf")));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/vudi"), "changed"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/dbf/x"), "x"));
    // Each Case calls removeFile or removeEmptyFolder while the list is built, in list order. Each
    // detail names the path in quotes with the reason.
    SafeRemover r({program});
    struct Case {
        SafeRemover::Result result;
        QString detail;
    };
    const QString secret = outside + QStringLiteral("/secret.txt");
    for (const Case& c : {
             Case{r.removeFile(secret), QStringLiteral("\"%1\" е извън папките на инсталацията").arg(secret)},
             Case{r.removeFile(program + QStringLiteral("/config.xpf")),
                  QStringLiteral("\"%1/config.xpf\" е символна връзка").arg(program)},
             Case{r.removeFile(program + QStringLiteral("/folder.dbf")),
                  QStringLiteral("\"%1/folder.dbf\" не е файл").arg(program)},
             Case{r.removeFile(program + QStringLiteral("/vudi"), sha256Hex("as written")),
                  QStringLiteral("\"%1/vudi\" е променен след инсталацията").arg(program)},
             Case{r.removeEmptyFolder(program + QStringLiteral("/dbf")),
                  QStringLiteral("Папката \"%1/dbf\" не е празна").arg(program)},
         })
        EXPECT_EQ(c.result.detail, c.detail);
}

TEST_F(Remover, ATreeGoesWithItsLinksButNotWhatTheyPointAt) {
    const QString firm = program + QStringLiteral("/data/2026/F01/VUDI");
    ASSERT_TRUE(writeFile(firm + QStringLiteral("/BANK.DBF"), "banks"));
    ASSERT_TRUE(writeFile(firm + QStringLiteral("/old/VUDI.FPT"), "memo"));
    ASSERT_TRUE(QFile::link(outside, firm + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), firm + QStringLiteral("/secret.txt")));
    // Only the data folder is a root, so the program folder above it is outside.
    SafeRemover r({program + QStringLiteral("/data")});
    // The root itself is never removed as a tree.
    EXPECT_EQ(r.removeTree(program + QStringLiteral("/data")).outcome, Outcome::Refused);
    // The firm's tree goes with its files, subfolder and both links inside it. Its parent F01
    // stays, and a second call finds it Missing.
    EXPECT_EQ(r.removeTree(firm).outcome, Outcome::Removed);
    EXPECT_FALSE(exists(firm));
    EXPECT_TRUE(exists(program + QStringLiteral("/data/2026/F01")));
    EXPECT_EQ(r.removeTree(firm).outcome, Outcome::Missing);
}

// A folder goes only when it is empty and lies below a root. A root itself or a folder outside
// every root is Refused, while a non-empty one is Kept.
TEST_F(Remover, FoldersGoOnlyWhenEmptyAndNeverTheRootOrHome) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/dbf/x"), "x"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/red")));
    SafeRemover r({program});
    EXPECT_EQ(r.removeEmptyFolder(program + QStringLiteral("/dbf")).outcome, Outcome::Kept);
    EXPECT_EQ(r.removeEmptyFolder(program + QStringLiteral("/red")).outcome, Outcome::Removed);
    EXPECT_EQ(r.removeEmptyFolder(program).outcome, Outcome::Refused);
    EXPECT_EQ(r.removeEmptyFolder(outside).outcome, Outcome::Refused);
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/dbf/x")));
    EXPECT_EQ(r.removeEmptyFolder(program + QStringLiteral("/dbf")).outcome, Outcome::Removed);
}

// A folder an installation made goes anywhere, but only while it is empty and
// still the very folder that was made; the root and home folders never go.
TEST_F(Remover, AMadeFolderGoesOnlyWhileItIsTheFolderThatWasMade) {
    const QString made = home + QStringLiteral("/Programs");
    ASSERT_TRUE(QDir().mkpath(made + QStringLiteral("/inner")));
    // A Place records the path with its FolderIdentity, which holds device, inode and real path as
    // used below.
    const InstallManifest::Place recorded{made, *folderIdentity(made)};
    SafeRemover r({program});
    // The folder still holds inner, so it is Kept.
    EXPECT_EQ(r.removeMadeFolder(recorded).outcome, Outcome::Kept);
    ASSERT_TRUE(QDir().rmdir(made + QStringLiteral("/inner")));
    // Made again (while the first still exists, so that it cannot take its
    // inode): another folder by the same name stays.
    ASSERT_TRUE(QDir().rename(made, made + QStringLiteral(".old")));
    ASSERT_TRUE(QDir().mkpath(made));
    ASSERT_TRUE(QDir().rmdir(made + QStringLiteral(".old")));
    const SafeRemover::Result again = r.removeMadeFolder(recorded);
    EXPECT_EQ(again.outcome, Outcome::Kept);
    EXPECT_EQ(again.detail, QStringLiteral("\"%1\" не е папката, направена от инсталацията").arg(made));
    EXPECT_TRUE(exists(made));
    // A link in its place stays, and so does what it leads to.
    ASSERT_TRUE(QDir().rmdir(made));
    ASSERT_TRUE(QFile::link(outside, made));
    // Even with the identity of the link's target recorded, a link at the path is Kept, and
    // outside is untouched.
    EXPECT_EQ(r.removeMadeFolder({made, *folderIdentity(outside)}).outcome, Outcome::Kept);
    EXPECT_TRUE(exists(made));
    ASSERT_TRUE(QFile::remove(made));
    // The folder that was made, empty, goes; then it is missing.
    ASSERT_TRUE(QDir().mkpath(made));
    // An identity taken from the current folder matches, so it is Removed; a second call reports
    // Missing.
    const InstallManifest::Place now{made, *folderIdentity(made)};
    EXPECT_EQ(r.removeMadeFolder(now).outcome, Outcome::Removed);
    EXPECT_EQ(r.removeMadeFolder(now).outcome, Outcome::Missing);
    // The home folder and the root folder, whatever was recorded.
    EXPECT_EQ(r.removeMadeFolder({home, *folderIdentity(home)}).outcome, Outcome::Refused);
    EXPECT_EQ(r.removeMadeFolder({QStringLiteral("/"), *folderIdentity(QStringLiteral("/"))}).outcome,
              Outcome::Refused);
    EXPECT_TRUE(QDir(home).exists());
}

// A file written outside the roots (a link on the desktop, which may be the
// home folder itself) goes only while it holds exactly what was written.
TEST_F(Remover, AWrittenFileOutsideTheRootsGoesOnlyWithItsBytes) {
    const QString link = home + QStringLiteral("/НУВ Документи.desktop");
    ASSERT_TRUE(writeFile(link, "[Desktop Entry]"));
    SafeRemover r({program});
    // An empty hash never matches, so the file is Kept. The hash of the content with a trailing
    // "\n" differs from the file's bytes, so it is Kept too.
    EXPECT_EQ(r.removeWrittenFile(link, QByteArray()).outcome, Outcome::Kept);
    EXPECT_EQ(r.removeWrittenFile(link, sha256Hex("[Desktop Entry]\n")).outcome, Outcome::Kept);
    const QString pointer = home + QStringLiteral("/pointer.desktop");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.txt"), pointer));
    // A link and a relative path are Refused before any hash is compared.
    EXPECT_EQ(r.removeWrittenFile(pointer, sha256Hex("keep me")).outcome, Outcome::Refused);
    EXPECT_EQ(r.removeWrittenFile(QStringLiteral("relative.desktop"), sha256Hex("x")).outcome,
              Outcome::Refused);
    EXPECT_TRUE(exists(link));
    // Only the hash of exactly "[Desktop Entry]" lets the written file go.
    EXPECT_EQ(r.removeWrittenFile(link, sha256Hex("[Desktop Entry]")).outcome, Outcome::Removed);
    EXPECT_FALSE(exists(link));
}

// A root is entered only while it is the folder recorded for it: the same
// device and inode, reached by the same real path.
TEST_F(Remover, ARootThatIsNoLongerTheRecordedFolderIsNotEntered) {
    const QString data = program + QStringLiteral("/data");
    ASSERT_TRUE(writeFile(data + QStringLiteral("/2026/F01/VUDI/BANK.DBF"), "banks"));
    const FolderIdentity recorded = *folderIdentity(data);
    // Another folder by the recorded name, and a link above it that leads to
    // another folder.
    const QString moved = program + QStringLiteral("/moved");
    ASSERT_TRUE(QDir().rename(data, moved));
    ASSERT_TRUE(writeFile(data + QStringLiteral("/2026/F01/VUDI/BANK.DBF"), "other banks"));
    const QString linked = home + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(program, linked));
    // Neither path is the recorded folder. data is a new folder with another inode, and
    // linked/data reaches that same new folder through a link above it. Both are refused with a
    // reason naming the root.
    for (const QString& root : {data, linked + QStringLiteral("/data")}) {
        SafeRemover r({root});
        r.expectIdentity(root, recorded);
        const SafeRemover::Result result = r.removeTree(root + QStringLiteral("/2026"));
        EXPECT_EQ(result.outcome, Outcome::Refused) << root;
        EXPECT_EQ(result.detail, QStringLiteral("\"%1\" не е папката, записана при инсталацията").arg(root));
        // matching finds nothing under a root whose identity does not match, even with the third
        // argument set to true.
        EXPECT_TRUE(r.matching(root, QStringLiteral("*"), true).isEmpty());
    }
    EXPECT_TRUE(exists(data + QStringLiteral("/2026/F01/VUDI/BANK.DBF")));
    EXPECT_TRUE(exists(moved + QStringLiteral("/2026/F01/VUDI/BANK.DBF")));
    // The recorded folder itself is entered, also through a link above it.
    SafeRemover same({linked + QStringLiteral("/moved")});
    // The recorded device and inode, with the real path of moved, match linked/moved. A link above
    // a root is followed when the identity still matches.
    same.expectIdentity(linked + QStringLiteral("/moved"),
                        {recorded.device, recorded.inode, folderIdentity(moved)->real});
    EXPECT_EQ(same.removeTree(linked + QStringLiteral("/moved/2026")).outcome, Outcome::Removed);
    EXPECT_FALSE(exists(moved + QStringLiteral("/2026")));
}

TEST_F(Remover, ARootThatIsALinkIsNotEntered) {
    const QString linked = home + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(outside, linked));
    // linked is itself a link to outside, so nothing is done through it and nothing is listed
    // under it.
    SafeRemover r({linked});
    EXPECT_EQ(r.removeFile(linked + QStringLiteral("/secret.txt")).outcome, Outcome::Refused);
    EXPECT_EQ(r.removeEmptyFolder(linked).outcome, Outcome::Refused);
    EXPECT_TRUE(r.matching(linked, QStringLiteral("*")).isEmpty());
}

// Patterns are matched one path level at a time and without regard to case. Each "?" stands for
// one character: ten of them match "0123456789" but not "1" in temp1.red.
TEST_F(Remover, PatternsMatchEachLevelWithoutRegardToCase) {
    for (const char* f :
         {"Dbf/MENUS.CDX", "red/TEMP0123456789.RED", "red/temp1.red", "red/vb.red", "red/Vb.Red.bak"})
        ASSERT_TRUE(writeFile(program + u'/' + QLatin1String(f), "x"));
    ASSERT_TRUE(
        QFile::link(outside + QStringLiteral("/secret.txt"), program + QStringLiteral("/red/nr.red")));
    SafeRemover r({program});
    EXPECT_EQ(r.matching(program, QStringLiteral("dbf/Menus.cdx")),
              QStringList{program + QStringLiteral("/Dbf/MENUS.CDX")});
    EXPECT_EQ(r.matching(program, QStringLiteral("red/temp??????????.red")),
              QStringList{program + QStringLiteral("/red/TEMP0123456789.RED")});
    // "*.red" leaves out Vb.Red.bak, whose name ends otherwise, and the link nr.red.
    EXPECT_EQ(
        r.matching(program, QStringLiteral("red/*.red")),
        (QStringList{program + QStringLiteral("/red/TEMP0123456789.RED"),
                     program + QStringLiteral("/red/temp1.red"), program + QStringLiteral("/red/vb.red")}));
    // With true as the third argument, "RED" matches the folder red, so folders are listed too.
    EXPECT_EQ(r.matching(program, QStringLiteral("RED"), true),
              QStringList{program + QStringLiteral("/red")});
    // outside lies under no root, so nothing is listed there.
    EXPECT_TRUE(r.matching(outside, QStringLiteral("*")).isEmpty());
}

// A temporary file of a write is a leftover only while no process whose id
// its name carries runs: the writer that runs still works on it.
TEST_F(Remover, ALeftoverIsOneOnlyWhenItsWriterHasEnded) {
    QProcess child;
    // A running sleep stands for a writer that is still at work; the test kills it at the end.
    child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString();
    // endedProcessId gives an id whose process is gone; a positive id is required for the cases to
    // mean anything.
    const qint64 ended = endedProcessId();
    ASSERT_GT(ended, 0);
    // A child that has ended but is not yet collected: its id is still taken.
    const WaitingChild zombie;
    ASSERT_TRUE(zombie.end());
    const QMap<QString, QString> ids{{QStringLiteral("{own}"), QString::number(::getpid())},
                                     {QStringLiteral("{child}"), QString::number(child.processId())},
                                     {QStringLiteral("{ended}"), QString::number(ended)},
                                     {QStringLiteral("{zombie}"), QString::number(zombie.id())}};
    // named replaces every placeholder in a name with its process id from ids.
    const auto named = [&](QString name) {
        for (auto it = ids.cbegin(); it != ids.cend(); ++it) name.replace(it.key(), it.value());
        return name;
    };
    struct Case {
        const char* name;
        const char* target;
        bool leftover;
    };
    // Two temporary name forms occur: ".target.PID-N-hex.tmp" and "target.~PID-N". A name is a
    // leftover only if every writer on the way has ended. A trailing newline or another target
    // makes it not a temporary name at all.
    const QList<Case> cases{
        {".libvudi.so.{ended}-0-0123abcd.tmp", "libvudi.so", true},
        {".libvudi.so.{own}-0-0123abcd.tmp", "libvudi.so", false},
        {".libvudi.so.{child}-0-0123abcd.tmp", "libvudi.so", false},
        {"FIRMS.DBF.~{ended}-1", "FIRMS.DBF", true},
        {"FIRMS.DBF.~{own}-1", "FIRMS.DBF", false},
        {"FIRMS.DBF.~{child}-1", "FIRMS.DBF", false},
        {"НУВ Документи.desktop.~{ended}-7", "НУВ Документи.desktop", true},
        {"НУВ Документи.desktop.~{child}-7", "НУВ Документи.desktop", false},
        {".libvudi.so.{zombie}-0-0123abcd.tmp", "libvudi.so", true},
        {"FIRMS.DBF.~{zombie}-1", "FIRMS.DBF", true},
        // A temporary file of a temporary file: each writer on the way.
        {"FIRMS.DBF.~{ended}-1.~{ended}-2", "FIRMS.DBF", true},
        {"FIRMS.DBF.~{child}-1.~{ended}-2", "FIRMS.DBF", false},
        {"FIRMS.DBF.~{ended}-1.~{own}-2", "FIRMS.DBF", false},
        // Not a temporary name at all.
        {"FIRMS.DBF.~{ended}-1\n", "FIRMS.DBF", false},
        {".libvudi.so.{ended}-0-0123abcd.tmp\n", "libvudi.so", false},
        {"FIRMS.DBF.~{ended}-1", "NOTES.DBF", false},
    };
    for (const Case& c : cases) {
        const QString name = named(QString::fromUtf8(c.name));
        EXPECT_EQ(isLeftoverOf(name, QString::fromUtf8(c.target)), c.leftover) << name;
    }

    // The cleanup takes the ended writer's files and leaves the running one's.
    const QString list = program + QStringLiteral("/FIRMS.DBF");
    QStringList gone, stay;
    for (const char* f : {"FIRMS.DBF.~{ended}-1", ".FIRMS.DBF.{ended}-3-0123abcd.tmp"})
        gone << program + u'/' + named(QLatin1String(f));
    // The current process and the running child both count as writers still at work, so their
    // files stay.
    for (const char* f : {"FIRMS.DBF.~{own}-1", "FIRMS.DBF.~{child}-2", ".FIRMS.DBF.{child}-3-0123abcd.tmp"})
        stay << program + u'/' + named(QLatin1String(f));
    for (const QString& f : gone + stay) ASSERT_TRUE(writeFile(f, "a table being written"));
    SafeRemover r({program});
    QStringList removed, writing;
    // Each file removed gives one Removed result. Files of running writers are not removed but
    // added to writing.
    for (const SafeRemover::Result& result : r.removeLeftoversOf(list, &writing)) {
        EXPECT_EQ(result.outcome, Outcome::Removed) << result.detail;
        removed << result.detail;
    }
    EXPECT_EQ(removed.size(), gone.size()) << removed.join(u'\n');
    for (const QString& f : gone) EXPECT_FALSE(exists(f)) << f;
    for (const QString& f : stay) EXPECT_TRUE(exists(f)) << f;
    // The running writers' files are told.
    writing.sort();
    stay.sort();
    EXPECT_EQ(writing, stay);

    // Beside the files the program makes at run time, by a pattern of their
    // names, whether such a file is there or not.
    const QString red = program + QStringLiteral("/red");
    gone.clear();
    stay.clear();
    for (const char* f : {".temp0123456789.red.{ended}-0-0123abcd.tmp", "TEMP0123456789.RED.~{ended}-1",
                          "temp0123456789.red.~{zombie}-4"})
        gone << red + u'/' + named(QLatin1String(f));
    for (const char* f :
         {".temp0123456789.red.{child}-0-0123abcd.tmp", ".temp012345678.red.{ended}-0-0123abcd.tmp",
          "notes.red.~{ended}-1", "temp0123456789.red"})
        stay << red + u'/' + named(QLatin1String(f));
    for (const QString& f : gone + stay) ASSERT_TRUE(writeFile(f, "a preview being written"));
    writing.clear();
    removed.clear();
    for (const SafeRemover::Result& result :
         r.removeLeftoversMatching(red, QStringLiteral("temp??????????.red"), &writing)) {
        EXPECT_EQ(result.outcome, Outcome::Removed) << result.detail;
        removed << result.detail;
    }
    EXPECT_EQ(removed.size(), gone.size()) << removed.join(u'\n');
    for (const QString& f : gone) EXPECT_FALSE(exists(f)) << f;
    for (const QString& f : stay) EXPECT_TRUE(exists(f)) << f;
    // Only the child's file is still being written. The own-process file is absent from this set,
    // and the others stay because they do not match.
    EXPECT_EQ(writing, QStringList{stay.first()});
    // The child is killed and waited for so that it does not outlive the test.
    child.kill();
    child.waitForFinished(10000);
}
