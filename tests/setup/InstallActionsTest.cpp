// The folders, the registry values and the links of an installation, and the
// manifest that records them.

#include "platform/fs/FileSystem.h"
#include "platform/os/ShellLink.h"
#include "setup/FolderIdentity.h"
#include "setup/InstallActions.h"
#include "setup/InstallManifest.h"
#include "setup/SetupTestSupport.h"
#include "winutil/DesktopEntryCheck.h"

using namespace setuptest;

namespace {

class Actions : public PrivateHome {};

// An entry that cannot be parsed yields an empty map, so a lookup of Exec gives an empty string
// and the comparison fails instead of the test stopping.
QMap<QString, QString> entryOf(const QString& file) {
    return os::readDesktopEntry(QString::fromUtf8(fileBytes(file))).value_or(QMap<QString, QString>());
}

}  // namespace

// CREATEDIRS makes each missing level of the program path and then of the data path, recording
// them parent first. For example, home/Programs/A/B records home/Programs, then home/Programs/A,
// then the path itself, before the data chain home/Firms, home/Firms/data.
TEST_F(Actions, FoldersAreMadeLevelByLevelAndOnlyOnce) {
    const QString program = home + QStringLiteral("/Programs/A/B");
    const QString data = home + QStringLiteral("/Firms/data");
    QStringList made;
    ASSERT_TRUE(CREATEDIRS(program, data, &made));
    EXPECT_EQ(made, (QStringList{home + QStringLiteral("/Programs"), home + QStringLiteral("/Programs/A"),
                                 program, home + QStringLiteral("/Firms"), data}));
    // The list is emptied so that the second call's record is checked on its own; with every level
    // already present, that record stays empty.
    made.clear();
    ASSERT_TRUE(CREATEDIRS(program, data, &made));
    EXPECT_TRUE(made.isEmpty());
    // The data folder that follows the program folder is made by its recorded name.
    ASSERT_TRUE(CREATEDIRS(program, program + QStringLiteral("/data"), &made));
    // Only the new level is recorded, because the program folder it lies in already exists.
    EXPECT_EQ(made, QStringList{program + QStringLiteral("/data")});
}

// A regular file at home/Programs blocks the program chain. The call fails with the expected
// message, records nothing, and never reaches the data folder home/d, so the program path is
// handled before the data path.
TEST_F(Actions, AFileWhereAFolderMustBeStopsTheFolders) {
    ASSERT_TRUE(writeFile(home + QStringLiteral("/Programs"), "a file"));
    QStringList made;
    QString error;
    EXPECT_FALSE(
        CREATEDIRS(home + QStringLiteral("/Programs/A"), home + QStringLiteral("/d"), &made, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("не е директория"))) << error;
    EXPECT_TRUE(made.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/d")));
}

// CREATEREGS stores both paths exactly as passed, with the trailing slash and the doubled slash
// kept. It writes no Desktop value, which registryValue reports as "<missing>".
TEST_F(Actions, TheRegistryRecordsTheFoldersAsGiven) {
    ASSERT_TRUE(CREATEREGS(QStringLiteral("/opt/Test/"), QStringLiteral("/opt/Test//data")));
    EXPECT_EQ(registryValue(QStringLiteral("Program")), QStringLiteral("/opt/Test/"));
    EXPECT_EQ(registryValue(QStringLiteral("Data")), QStringLiteral("/opt/Test//data"));
    EXPECT_EQ(registryValue(QStringLiteral("Desktop")), QStringLiteral("<missing>"));
    // Deleting the key returns 0 the first time and 2 once it is gone. Its parent key survives,
    // and REMOVEREGS still succeeds after the key was already deleted.
    EXPECT_EQ(REGDELETEKEYA(os::kHKeyLocalMachine, QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи")),
              0);
    EXPECT_EQ(REGDELETEKEYA(os::kHKeyLocalMachine, QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи")),
              2);
    EXPECT_TRUE(os::RegistryStore::global().keyExists(os::kHKeyLocalMachine,
                                                      QStringLiteral("Software\\Tiveron Ltd")));
    EXPECT_TRUE(REMOVEREGS());
}

// A file standing where the .config folder must be makes the registry write fail, and the failure
// comes back as a non-empty error.
TEST_F(Actions, ARegistryThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(writeFile(home + QStringLiteral("/.config"), "a file where the folder must be"));
    QString error;
    EXPECT_FALSE(CREATEREGS(QStringLiteral("/opt/a"), QStringLiteral("/opt/a/data"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The registry is filled first, because the link step then writes the StartMenu and Desktop
// values. The second and third arguments to CREATESHORTCUTS pick the desktop link and the
// start-menu group, as the call at 129 shows.
TEST_F(Actions, TheStartMenuGroupHoldsThreeLinksAndTheDesktopOne) {
    const QString program = home + QStringLiteral("/Мои програми/НУВ Документи");
    ASSERT_TRUE(CREATEREGS(program, program + QStringLiteral("/data")));
    // The programs the links start, so that GLib's loader finds them.
    for (const char* name : {"vudi", "uninstall"}) {
        ASSERT_TRUE(writeFile(program + u'/' + QLatin1String(name), "#!/bin/sh\n"));
        QFile::setPermissions(program + u'/' + QLatin1String(name), QFile::ReadOwner | QFile::ExeOwner);
    }
    // Each link is told before it is written, with the bytes it then holds and
    // the folders made for it (so that it can be recorded first).
    QMap<QString, QByteArray> told;
    QStringList madeBefore;
    const Shortcuts group = CREATESHORTCUTS(
        program, false, true, [&](const QString& link, const QByteArray& bytes, const Shortcuts& s) {
            EXPECT_FALSE(QFileInfo::exists(link)) << link;
            told.insert(link, bytes);
            madeBefore = s.madeFolders;
            return QString();
        });
    ASSERT_TRUE(group.ok) << group.error;
    const QString folder = home + QStringLiteral("/.local/share/applications/Tiveron Ltd/НУВ Документи");
    EXPECT_EQ(group.groupFolder, folder);
    EXPECT_EQ(group.desktopFolder, QString());
    EXPECT_EQ(registryValue(QStringLiteral("Desktop")), QString());
    EXPECT_EQ(registryValue(QStringLiteral("StartMenu")), folder);
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/Desktop")));
    // Every level made under home is recorded parent first, ending with the group folder itself.
    EXPECT_EQ(group.madeFolders,
              (QStringList{home + QStringLiteral("/.local"), home + QStringLiteral("/.local/share"),
                           home + QStringLiteral("/.local/share/applications"),
                           home + QStringLiteral("/.local/share/applications/Tiveron Ltd"), folder}));
    const QString launcher = program + QStringLiteral("/vudi");
    // The group holds, in this order, the program link, the help link and the uninstall link.
    const QStringList links{folder + QStringLiteral("/НУВ Документи.desktop"),
                            folder + QStringLiteral("/Помощна информация.desktop"),
                            folder + QStringLiteral("/Премахване.desktop")};
    EXPECT_EQ(group.links, links);
    // The expected argument lists: the launcher alone, the launcher with --help-file and the help
    // archive's path, and the uninstall program alone.
    const QList<QStringList> commands{
        {launcher},
        {launcher, QStringLiteral("--help-file"), program + QStringLiteral("/NUV_VUDI.rcc")},
        {program + QStringLiteral("/uninstall")}};
    // readWithGLib returns one reading per link, in the order given. Each link's Exec must split
    // the same way with this code's own parser and with GLib. The working directory must be the
    // program folder, GLib must load the link, and the validator must return an empty string.
    const QList<desktopcheck::Reading> glib = desktopcheck::readWithGLib(links);
    ASSERT_EQ(glib.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(os::execArguments(entryOf(links[i]).value(QStringLiteral("Exec"))), commands[i]);
        EXPECT_EQ(glib[i].exec, commands[i]);
        EXPECT_EQ(glib[i].path, program);
        EXPECT_TRUE(glib[i].loads) << links[i];
        EXPECT_EQ(desktopcheck::validate(links[i]), QString());
    }
    // The group folder holds exactly these links and no other link files.
    EXPECT_EQ(linkFiles(QString(), folder), links);
    // Every written link was told to the callback.
    EXPECT_EQ(told.keys().size(), links.size());
    for (const QString& link : links) {
        QFile f(link);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes told to the callback are exactly the bytes that end up on disk, so a record
        // made from them matches the file.
        EXPECT_EQ(f.readAll(), told.value(link)) << link;
    }
    EXPECT_EQ(madeBefore, group.madeFolders);

    // A second call asking only for the desktop link rewrites both registry values from its own
    // choices, so StartMenu becomes empty. Only home/Desktop is made, because home already exists.
    const Shortcuts desktop = CREATESHORTCUTS(program, true, false);
    ASSERT_TRUE(desktop.ok) << desktop.error;
    EXPECT_EQ(desktop.desktopFolder, home + QStringLiteral("/Desktop"));
    EXPECT_EQ(desktop.madeFolders, QStringList{home + QStringLiteral("/Desktop")});
    EXPECT_EQ(registryValue(QStringLiteral("Desktop")), home + QStringLiteral("/Desktop"));
    EXPECT_EQ(registryValue(QStringLiteral("StartMenu")), QString());
    // The desktop link's Exec is the same string os::desktopExec builds for the launcher with no
    // arguments.
    EXPECT_EQ(entryOf(home + QStringLiteral("/Desktop/НУВ Документи.desktop")).value(QStringLiteral("Exec")),
              os::desktopExec(launcher, {}));
    EXPECT_EQ(desktop.links, linkFiles(home + QStringLiteral("/Desktop"), QString()));
}

// A link step that fails still records both folders: the desktop link made
// before a start-menu group that cannot be made is found again.
TEST_F(Actions, BothLinkValuesAreWrittenAlsoWhenALinkFails) {
    const QString program = home + QStringLiteral("/НУВ");
    ASSERT_TRUE(CREATEREGS(program, program + QStringLiteral("/data")));
    // A file stands at one level of the start-menu group path, so the group cannot be made after
    // the desktop link has been written.
    ASSERT_TRUE(writeFile(home + QStringLiteral("/.local/share/applications/Tiveron Ltd"), "a file"));
    const Shortcuts s = CREATESHORTCUTS(program, true, true);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.error.contains(QStringLiteral("не е директория"))) << s.error;
    // The desktop link written before the failure is still reported, and the Desktop value still
    // names its folder.
    EXPECT_EQ(s.links, linkFiles(home + QStringLiteral("/Desktop"), QString()));
    EXPECT_EQ(registryValue(QStringLiteral("Desktop")), home + QStringLiteral("/Desktop"));
    EXPECT_EQ(registryValue(QStringLiteral("StartMenu")), QString());
}

// A link the helper library cannot write is reported with the reason.
TEST_F(Actions, ALinkThatCannotBeWrittenIsReportedWithTheReason) {
    const QString program = home + QStringLiteral("/НУВ");
    ASSERT_TRUE(CREATEREGS(program, program + QStringLiteral("/data")));
    // A folder at the link's own path makes the write fail, and the message names the link and the
    // folder it was meant for.
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Desktop/НУВ Документи.desktop")));
    const Shortcuts s = CREATESHORTCUTS(program, true, false);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.error,
              QStringLiteral("Връзката \"НУВ Документи\" не може да бъде записана в \"%1/Desktop\": на "
                             "това място има папка.")
                  .arg(home));
    // What stands in a link's place stops the links before it is written.
    const Shortcuts stopped =
        CREATESHORTCUTS(program, false, true, [](const QString& link, const QByteArray&, const Shortcuts&) {
            // The callback stops the step at the help link, the second of the group.
            return link.endsWith(QStringLiteral("/Помощна информация.desktop")) ? QStringLiteral("stop")
                                                                                : QString();
        });
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.error, QStringLiteral("stop"));
    // Only the first link, told and written before the stop, is reported.
    EXPECT_EQ(stopped.links.size(), 1);
}

TEST_F(Actions, ALinkThatCannotBeMadeIsReported) {
    // Pointing at a library file that does not exist makes WINSHORTCUT return an empty path and an
    // error naming the library file.
    setWinUtilLibrary(home + QStringLiteral("/missing/libwinutil.so"));
    QString error;
    EXPECT_EQ(WINSHORTCUT(QStringLiteral("/opt/vudi"), home, QString(), home, QStringLiteral("x"), &error),
              QString());
    EXPECT_TRUE(error.contains(QStringLiteral("libwinutil.so"))) << error;
    // With no library, no link is made, yet both registry values are still written: Desktop names
    // the desktop folder and StartMenu is empty.
    const Shortcuts s = CREATESHORTCUTS(QStringLiteral("/opt/pay"), true, true);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.links.isEmpty());
    EXPECT_EQ(registryValue(QStringLiteral("Desktop")), home + QStringLiteral("/Desktop"));
    EXPECT_EQ(registryValue(QStringLiteral("StartMenu")), QString());
    // Restoring the build's library lets later tests make links again, and the desktop folder is
    // once more resolved under home.
    setWinUtilLibrary(QStringLiteral(WINUTIL_LIBRARY));
    EXPECT_EQ(WINFOLDERS(QStringLiteral("desktop")), home + QStringLiteral("/Desktop"));
}

TEST_F(Actions, TheManifestKeepsWhatItRecordsAndMergesAnOlderOne) {
    for (const char* f : {"/a/b/dbf", "/a/b/data", "/Desktop"})
        ASSERT_TRUE(QDir().mkpath(home + QLatin1String(f)));
    InstallManifest older;
    ASSERT_TRUE(older.setProgram(home + QStringLiteral("/a/b")));
    ASSERT_TRUE(older.setData(home + QStringLiteral("/a/b/data")));
    older.desktop = home + QStringLiteral("/Desktop");
    older.runtimeBefore = QStringList{QStringLiteral("config.xpf"), QStringLiteral("red/nr.red")};
    older.firmsRemoved = QStringList{home + QStringLiteral("/a/b/data/2026/F01/VUDI")};
    ASSERT_TRUE(older.addFolder(home + QStringLiteral("/a")));
    ASSERT_TRUE(older.addFolder(home + QStringLiteral("/a/b")));
    EXPECT_FALSE(older.addFolder(home + QStringLiteral("/missing")));
    older.addFile(home + QStringLiteral("/a/b/old.txt"), "old");
    older.addFile(home + QStringLiteral("/a/b/vudi"), "first");
    InstallManifest m;
    ASSERT_TRUE(m.setProgram(home + QStringLiteral("/a/b")));
    ASSERT_TRUE(m.setData(home + QStringLiteral("/a/b/data")));
    m.runtimeBefore =
        QStringList{QStringLiteral("config.xpf"), QStringLiteral("red"), QStringLiteral("red/vb.red")};
    ASSERT_TRUE(m.addFolder(home + QStringLiteral("/a/b/dbf")));
    m.addFile(home + QStringLiteral("/a/b/vudi"), "second");
    m.addLink(home + QStringLiteral("/Desktop/НУВ Документи.desktop"), "[Desktop Entry]");
    // After merging, the folders come out as the older record's two followed by this record's dbf
    // folder. The files keep this record's vudi hash, taken from "second", ahead of the older
    // record's old.txt. The older record's vudi entry, taken from "first", is not kept.
    m.merge(older);
    const QString file = InstallManifest::pathIn(home);
    ASSERT_TRUE(m.save(file));
    const auto loaded = InstallManifest::load(file);
    ASSERT_TRUE(loaded.has_value());
    QStringList folders;
    for (const InstallManifest::Place& f : loaded->folders()) folders << f.path;
    EXPECT_EQ(folders, (QStringList{home + QStringLiteral("/a"), home + QStringLiteral("/a/b"),
                                    home + QStringLiteral("/a/b/dbf")}));
    EXPECT_EQ(loaded->folders(), m.folders());
    // A saved folder keeps the identity it had on disk, and loading returns the same identity.
    EXPECT_EQ(loaded->folder(home + QStringLiteral("/a/b"))->identity,
              *folderIdentity(home + QStringLiteral("/a/b")));
    ASSERT_EQ(loaded->files().size(), 2);
    EXPECT_EQ(loaded->files().at(0).sha256, sha256Hex("second"));
    EXPECT_EQ(loaded->files().at(1).path, home + QStringLiteral("/a/b/old.txt"));
    EXPECT_EQ(loaded->links(), m.links());
    EXPECT_EQ(loaded->program(), older.program());
    EXPECT_EQ(loaded->data().identity, *folderIdentity(home + QStringLiteral("/a/b/data")));
    // What was there before the first installation is the older record's:
    // what this one found besides, the earlier installation's program made.
    EXPECT_EQ(loaded->runtimeBefore, older.runtimeBefore);
    EXPECT_EQ(loaded->desktop, older.desktop);
    EXPECT_EQ(loaded->firmsRemoved, older.firmsRemoved);
    // A killed run's record names only what was there when its run began:
    // what is found now counts as well.
    InstallManifest afterAKill;
    afterAKill.runtimeBefore = QStringList{QStringLiteral("config.xpf"), QStringLiteral("red/vb.red")};
    // A Partial merge keeps this record's own runtimeBefore and appends the older record's entries
    // it lacks. config.xpf is already present and is skipped, so only red/nr.red is added after
    // red/vb.red.
    afterAKill.merge(older, InstallManifest::Before::Partial);
    EXPECT_EQ(afterAKill.runtimeBefore,
              (QStringList{QStringLiteral("config.xpf"), QStringLiteral("red/vb.red"),
                           QStringLiteral("red/nr.red")}));

    // Each of these records must be refused, with "damaged" in the error: broken JSON, a top-level
    // array, and records missing or malforming required parts.
    for (const QByteArray& damaged :
         {QByteArray("{"),
          QByteArray("{\"files\":[{\"path\":\"/x\",\"sha256\":\"1\"}],\"links\":[],\"folders\":[]}"),
          QByteArray("[]"),
          // Without the program folder's identity.
          QByteArray("{\"files\":[],\"links\":[],\"folders\":[],\"runtimeBefore\":[],"
                     "\"program\":{\"path\":\"/x\"},\"data\":{\"path\":\"/x/data\"}}"),
          // The deleted firm folders not as a list of paths.
          QByteArray("{\"files\":[],\"links\":[],\"folders\":[],\"runtimeBefore\":[],\"firmsRemoved\":[1],"
                     "\"program\":{\"path\":\"/x\",\"real\":\"/x\",\"device\":\"1\",\"inode\":\"2\"},"
                     "\"data\":{\"path\":\"/x\",\"real\":\"/x\",\"device\":\"1\",\"inode\":\"2\"}}")}) {
        ASSERT_TRUE(writeFile(file, damaged));
        QString error;
        EXPECT_FALSE(InstallManifest::load(file, &error).has_value()) << damaged.constData();
        EXPECT_TRUE(error.contains(QStringLiteral("damaged"))) << error;
    }
}

// The previous version's record (files, links and the folders made, each by
// its path) is an earlier installation, not damage; it is written again in
// this form, and a made folder is given its identity when it is found again.
TEST_F(Actions, ThePreviousVersionsRecordIsReadAsAnEarlierInstallation) {
    const QString file = InstallManifest::pathIn(home);
    const QString hash = QString::fromLatin1(sha256Hex("vudi"));
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/a/b")));
    // The previous form lists folders as bare path strings, one of which (gone) does not exist on
    // disk.
    ASSERT_TRUE(
        writeFile(file, QStringLiteral("{\"files\": [{\"path\": \"%1/a/b/vudi\", \"sha256\": \"%2\"}],\n"
                                       " \"links\": [],\n \"folders\": [\"%1/a\", \"%1/a/b\", \"%1/gone\"]}")
                            .arg(home, hash)
                            .toUtf8()));
    std::optional<InstallManifest> m = InstallManifest::load(file);
    ASSERT_TRUE(m.has_value());
    // A record in the previous form loads as an earlier installation, with no program folder and
    // an empty runtimeBefore.
    EXPECT_TRUE(m->earlierVersion());
    EXPECT_TRUE(m->program().path.isEmpty());
    EXPECT_TRUE(m->runtimeBefore.isEmpty());
    ASSERT_EQ(m->files().size(), 1);
    EXPECT_EQ(m->files().at(0).sha256, hash.toLatin1());
    ASSERT_EQ(m->folders().size(), 3);
    EXPECT_EQ(m->folders().at(1).path, home + QStringLiteral("/a/b"));
    // Folders loaded from the previous form carry a default identity, even when they exist, until
    // renewFolders runs.
    EXPECT_EQ(m->folders().at(1).identity, FolderIdentity());

    // renewFolders gives each folder that is found again its current identity. Program and data
    // are set so that the record written next carries them.
    m->renewFolders();
    ASSERT_TRUE(m->setProgram(home + QStringLiteral("/a/b")));
    ASSERT_TRUE(m->setData(home + QStringLiteral("/a/b")));
    ASSERT_TRUE(m->save(file));
    const std::optional<InstallManifest> anew = InstallManifest::load(file);
    ASSERT_TRUE(anew.has_value());
    // Once saved, the record reads back in the current form and no longer counts as an earlier
    // version.
    EXPECT_FALSE(anew->earlierVersion());
    EXPECT_EQ(anew->folders(), m->folders());
    EXPECT_EQ(anew->folder(home + QStringLiteral("/a/b"))->identity,
              *folderIdentity(home + QStringLiteral("/a/b")));
    // A folder not found again keeps its path alone.
    EXPECT_EQ(anew->folder(home + QStringLiteral("/gone"))->identity, FolderIdentity());

    // Damage in the previous version's form is still damage.
    for (const QByteArray& damaged : {QByteArray("{\"files\": [], \"links\": [], \"folders\": [\"\"]}"),
                                      QByteArray("{\"files\": [], \"links\": [], \"folders\": [1]}"),
                                      QByteArray("{\"files\": [], \"folders\": []}")}) {
        ASSERT_TRUE(writeFile(file, damaged));
        EXPECT_FALSE(InstallManifest::load(file).has_value()) << damaged.constData();
    }
}
