// The uninstaller on installations made by hand: what it refuses, what it
// keeps, and the firms.

#include "platform/fs/FileSystem.h"
#include "setup/InstallActions.h"
#include "setup/InstallManifest.h"
#include "uninstall/UninstallTestSupport.h"
#include "uninstall/Uninstaller.h"

using namespace uninstalltest;

namespace {

const QString kKey = QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");

// A small installation: the program folder with two files, the data folder,
// the registry key and the manifest.
class Installed : public Scratch {
  protected:
    void SetUp() override {
        Scratch::SetUp();
        program = home + QStringLiteral("/Programs/НУВ");
        data = program + QStringLiteral("/data");
        ASSERT_TRUE(QDir().mkpath(data));
        manifest.addFolder(home + QStringLiteral("/Programs"));
        manifest.addFolder(program);
        manifest.addFolder(data);
        add(QStringLiteral("vudi"), "launcher");
        add(QStringLiteral("uninstall"), "uninstaller");
        add(QStringLiteral("dbf/dconf.dbf"), "table");
        manifest.addFolder(program + QStringLiteral("/dbf"));
        save();
        ASSERT_TRUE(CREATEREGS(program, data));
    }
    void add(const QString& name, const QByteArray& bytes) {
        ASSERT_TRUE(writeFile(program + u'/' + name, bytes));
        manifest.addFile(program + u'/' + name, bytes);
    }
    void save() { ASSERT_TRUE(manifest.save(InstallManifest::pathIn(program))); }
    bool keyExists() const { return os::RegistryStore::global().keyExists(os::kHKeyLocalMachine, kKey); }
    UninstallReport run(bool firms) { return Uninstaller(Installation::fromRegistry()).run(firms); }

    QString program;
    QString data;
    InstallManifest manifest;
};

}  // namespace

TEST_F(Installed, EverythingRecordedGoesAndTheRecordGoesLast) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/red/vb.red"), "template"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/dbf/MENUS.CDX"), "index"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/config.xpf"), "settings"));
    const UninstallReport report = run(false);
    EXPECT_TRUE(report.finished);
    EXPECT_TRUE(report.failed.isEmpty()) << report.failed.join(u' ');
    EXPECT_TRUE(report.refused.isEmpty()) << report.refused.join(u' ');
    EXPECT_FALSE(keyExists());
    EXPECT_FALSE(exists(home + QStringLiteral("/Programs")));
    EXPECT_TRUE(QDir(home).exists());
}

TEST_F(Installed, WhatTheInstallationDidNotWriteStays) {
    ASSERT_TRUE(writeFile(program + QStringLiteral("/vudi"), "replaced by the user"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/notes.txt"), "mine"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/dbf/own.dbf"), "mine too"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/red/custom.red"), "my own template"));
    // A manifest entry outside the program folder is never followed.
    manifest.addFile(outside + QStringLiteral("/secret.txt"), "keep me");
    manifest.addFile(program + QStringLiteral("/../../../outside/libvudi.so"), "not ours");
    save();
    const UninstallReport report = run(false);
    EXPECT_TRUE(report.finished);
    EXPECT_EQ(report.refused.size(), 2) << report.refused.join(u'\n');
    EXPECT_TRUE(report.kept.join(u' ').contains(QStringLiteral("/vudi"))) << report.kept.join(u'\n');
    for (const char* f : {"vudi", "notes.txt", "dbf/own.dbf", "red/custom.red"})
        EXPECT_TRUE(exists(program + u'/' + QLatin1String(f))) << f;
    EXPECT_FALSE(exists(program + QStringLiteral("/uninstall")));
    EXPECT_FALSE(exists(program + QStringLiteral("/dbf/dconf.dbf")));
    EXPECT_FALSE(exists(InstallManifest::pathIn(program)));
    EXPECT_FALSE(keyExists());
}

TEST_F(Installed, FoldersTheRegistryCannotMeanAreRefused) {
    struct Case {
        QString program;
        QString data;
    };
    for (const Case& c : {Case{QStringLiteral("/"), home}, Case{home, QStringLiteral("relative")},
                          Case{home + u'/', QStringLiteral("/")}}) {
        ASSERT_TRUE(CREATEREGS(c.program, c.data));
        // The home folder's contents do not change, whatever the manifest there says.
        InstallManifest hostile;
        hostile.addFile(program + QStringLiteral("/vudi"), "launcher");
        ASSERT_TRUE(writeFile(home + u'/' + InstallManifest::fileName(), "{}"));
        const UninstallReport report = run(true);
        EXPECT_EQ(report.refused.size(), 2) << c.program.toStdString() << report.refused.join(u'\n');
        EXPECT_TRUE(report.removed.isEmpty()) << report.removed.join(u'\n');
        EXPECT_TRUE(exists(program + QStringLiteral("/vudi")));
        EXPECT_TRUE(exists(home + u'/' + InstallManifest::fileName()));
    }
}

TEST_F(Installed, TheFirmsGoOnlyWhenAskedFor) {
    const QStringList firms{data + QStringLiteral("/2026/F01/VUDI"), data + QStringLiteral("/2026/F02/VUDI"),
                            data + QStringLiteral("/2025/f01/vudi")};
    for (const QString& f : firms) ASSERT_TRUE(writeFile(f + QStringLiteral("/BANK.DBF"), "banks"));
    // Not firm folders: no year, no firm number, or not the firm's folder.
    for (const char* other :
         {"/exports/F01/VUDI/a.png", "/2026/X01/VUDI/a", "/2026/F01/docs/a", "/readme.txt"})
        ASSERT_TRUE(writeFile(data + QLatin1String(other), "other"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/FIRMS.DBF"), "the firm list"));
    manifest.addFile(program + QStringLiteral("/FIRMS.DBF"), "the empty list");
    save();
    Uninstaller uninstaller(Installation::fromRegistry());
    QStringList found = uninstaller.firmFolders();
    found.sort();
    QStringList expected = firms;
    expected.sort();
    EXPECT_EQ(found, expected);

    const UninstallReport kept = uninstaller.run(false);
    EXPECT_TRUE(kept.finished);
    for (const QString& f : firms) EXPECT_TRUE(exists(f + QStringLiteral("/BANK.DBF"))) << f;
    EXPECT_TRUE(exists(program + QStringLiteral("/FIRMS.DBF")));

    // Installed again and removed with the firms: the firm list goes with them.
    ASSERT_TRUE(CREATEREGS(program, data));
    const UninstallReport removed = Uninstaller(Installation::fromRegistry()).run(true);
    EXPECT_TRUE(removed.finished);
    for (const QString& f : firms) EXPECT_FALSE(exists(f)) << f;
    EXPECT_FALSE(exists(data + QStringLiteral("/2025")));
    EXPECT_FALSE(exists(program + QStringLiteral("/FIRMS.DBF")));
    for (const char* other :
         {"/exports/F01/VUDI/a.png", "/2026/X01/VUDI/a", "/2026/F01/docs/a", "/readme.txt"})
        EXPECT_TRUE(exists(data + QLatin1String(other))) << other;
}

TEST_F(Installed, WithoutAnInstallationNothingChanges) {
    ASSERT_TRUE(REMOVEREGS());
    const UninstallReport report = run(true);
    EXPECT_TRUE(report.finished);
    EXPECT_TRUE(report.removed.isEmpty());
    EXPECT_TRUE(exists(program + QStringLiteral("/vudi")));
    EXPECT_TRUE(exists(InstallManifest::pathIn(program)));
}
