// The uninstaller over real installations (a small payload) in temporary home
// folders: in each situation, what goes, what must remain, what the user is
// told, and whether the record of the installation goes or stays so that a
// later run can finish.

#include <QDirIterator>
#include <QProcess>
#include <functional>

#include "platform/fs/FileSystem.h"
#include "platform/os/ShellLink.h"
#include "setup/FolderIdentity.h"
#include "setup/InstallActions.h"
#include "setup/InstallManifest.h"
#include "setup/InstallRun.h"
#include "setup/ScratchHome.h"
#include "uninstall/Uninstaller.h"

using namespace scratchhome;

namespace {

const QString kKey = QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");

// The payload of these installations: a few small files in the places of the
// real ones.
const QList<PayloadFile> kPayload{
    {QStringLiteral("libvudi.so"), false},    {QStringLiteral("vudi"), true},
    {QStringLiteral("uninstall"), true},      {QStringLiteral("NUV_VUDI.rcc"), false},
    {QStringLiteral("dbf/Menus.DBF"), false}, {QStringLiteral("dbf/dconf.dbf"), false}};

std::optional<QByteArray> payload(const QString& name) {
    return QByteArray("payload of ") + name.toUtf8();
}

// The places of one situation. In texts of a row, "~/" stands for the home
// folder, "P" for the program folder, "D" for the data folder and "O" for a
// folder outside the home folder.
struct Places {
    QString root;
    QString home;
    QString program;
    QString data;
    QString outside;

    QString operator()(const QString& text) const {
        if (text.startsWith(u"~/")) return home + text.mid(1);
        if (text.startsWith(u'P')) return program + text.mid(1);
        if (text.startsWith(u'D')) return data + text.mid(1);
        if (text.startsWith(u'O')) return outside + text.mid(1);
        return text;
    }
    bool write(const QString& place, const QByteArray& bytes) const {
        return writeFile((*this)(place), bytes);
    }
    // The same inside a text, for a path that stands right after a double quote.
    QString inText(QString text) const {
        return text.replace(QStringLiteral("\"~/"), u'"' + home + u'/')
            .replace(QStringLiteral("\"P"), u'"' + program)
            .replace(QStringLiteral("\"D"), u'"' + data)
            .replace(QStringLiteral("\"O"), u'"' + outside);
    }
};

void setRegistry(const QString& name, const QString& value) {
    ASSERT_TRUE(os::RegistryStore::global().setString(os::kHKeyLocalMachine, kKey, name, value));
}

bool keyExists() {
    return os::RegistryStore::global().keyExists(os::kHKeyLocalMachine, kKey);
}

// Edits the manifest of the installation as a hostile or careless hand would.
void editManifest(const Places& at, const std::function<void(InstallManifest&)>& edit) {
    const QString file = InstallManifest::pathIn(at.program);
    std::optional<InstallManifest> m = InstallManifest::load(file);
    ASSERT_TRUE(m.has_value());
    edit(*m);
    ASSERT_TRUE(m->save(file));
}

QByteArray hashOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? sha256Hex(f.readAll()) : QByteArray();
}

// Every file and folder below a folder, links as links.
QStringList listing(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The registry store's folder and file.
        const QString path = it.next();
        if (!path.endsWith(QStringLiteral("/.config")) && !path.contains(QStringLiteral("/.config/vudi")))
            out << path;
    }
    out.sort();
    return out;
}

struct Row {
    const char* situation;
    std::function<void(const Places&)> before;  // before the installation
    std::function<void(const Places&)> after;   // between the installation and the removal
    bool firms = false;                         // the answer to the second question
    bool asks = false;                          // whether the second question is asked
    bool finished = true;                       // the registry key (and the record) go
    QStringList remain;                         // must be there afterwards
    QStringList gone;                           // must not be there afterwards
    QString says;                               // part of a reason the user is told
    std::function<void(const Places&)> fix;     // the cause removed: a second run must finish
    std::function<InstallChoices(const Places&)> choices;
};

class Uninstalling : public Scratch {
  protected:
    void SetUp() override {
        Scratch::SetUp();
        setWinUtilLibrary(QStringLiteral(WINUTIL_LIBRARY));
    }

    // One situation in a home folder of its own.
    void check(const Row& row) {
        SCOPED_TRACE(row.situation);
        const QString root = this->root + u'/' + QString::number(++rows_);
        Places at{root, root + QStringLiteral("/home"), QString(), QString(),
                  root + QStringLiteral("/outside")};
        at.program = at.home + QStringLiteral("/Programs/НУВ");
        at.data = at.program + QStringLiteral("/data");
        ASSERT_TRUE(QDir().mkpath(at.home));
        ASSERT_TRUE(writeFile(at.outside + QStringLiteral("/secret.txt"), "keep me"));
        enterHome(at.home);
        if (row.before) row.before(at);
        const QStringList before = listing(root);

        const InstallChoices choices = row.choices ? row.choices(at) : InstallChoices{at.program, at.data};
        InstallRun install(choices, kPayload, payload);
        ASSERT_TRUE(install.run()) << install.failure();
        if (row.after) row.after(at);

        Uninstaller uninstaller(Installation::fromRegistry());
        EXPECT_EQ(uninstaller.hasFirmData(), row.asks);
        const UninstallReport report = uninstaller.run(row.firms);
        const QStringList told = report.refused + report.failed + report.kept;
        EXPECT_EQ(report.finished, row.finished) << told.join(u'\n');
        EXPECT_EQ(keyExists(), !row.finished);
        if (row.finished)
            EXPECT_TRUE(report.refused.isEmpty() && report.failed.isEmpty()) << told.join(u'\n');
        if (!row.says.isEmpty())
            EXPECT_TRUE(told.join(u'\n').contains(at.inText(row.says))) << told.join(u'\n').toStdString();
        for (const QString& r : row.remain) EXPECT_TRUE(exists(at(r))) << "must remain: " << at(r);
        for (const QString& g : row.gone) EXPECT_FALSE(exists(at(g))) << "must be gone: " << at(g);
        QFile secret(at.outside + QStringLiteral("/secret.txt"));
        EXPECT_TRUE(secret.open(QIODevice::ReadOnly) && secret.readAll() == "keep me");
        // A row with nothing of the user's leaves the home folder as it was.
        if (row.finished && row.remain.isEmpty() && !row.after) EXPECT_EQ(listing(root), before);

        if (row.fix) {
            row.fix(at);
            const UninstallReport second = Uninstaller(Installation::fromRegistry()).run(row.firms);
            EXPECT_TRUE(second.finished) << (second.refused + second.failed).join(u'\n');
            EXPECT_FALSE(keyExists());
        }
    }

  private:
    int rows_ = 0;
};

}  // namespace

TEST_F(Uninstalling, RemovesExactlyWhatTheInstallationAndTheProgramMade) {
    // What the program makes at run time, and a firm.
    const auto programRan = [](const Places& at) {
        for (const char* f : {"P/config.xpf", "P/dbf/Menus.cdx", "P/red/vb.red", "P/red/temp0123456789.red"})
            ASSERT_TRUE(at.write(QLatin1String(f), "made by the program"));
    };
    const auto aFirm = [](const Places& at) {
        ASSERT_TRUE(at.write(QStringLiteral("D/2026/F01/VUDI/BANK.DBF"), "banks"));
    };
    const auto userFiles = [](const Places& at) {
        for (const char* f :
             {"P/FIRMS.DBF", "P/config.xpf", "P/dbf/menus.cdx", "P/red/vb.red", "P/red/TEMP0123456789.RED"})
            ASSERT_TRUE(at.write(QLatin1String(f), "the user's own"));
    };
    const QList<Row> rows{
        {.situation = "a plain installation goes whole, with what the program made",
         .after = programRan,
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")}},
        {.situation = "an empty firm list the installation wrote goes without the question",
         .gone = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/Programs")}},

        // 1. Run-time names and the firm list.
        {.situation = "run-time files and a firm list that were there before the installation stay",
         .before = userFiles,
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(at.write(QStringLiteral("P/red/nr.red"), "made by the program"));
             },
         .asks = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("P/config.xpf"),
                    QStringLiteral("P/dbf/menus.cdx"), QStringLiteral("P/red/vb.red"),
                    QStringLiteral("P/red/TEMP0123456789.RED")},
         .gone = {QStringLiteral("P/red/nr.red"), QStringLiteral("P/vudi"), QStringLiteral("P/dbf/dconf.dbf"),
                  QStringLiteral("P/install-manifest.json")}},
        {.situation = "with the firms, a firm list the installation did not write still stays",
         .before = userFiles,
         .after = aFirm,
         .firms = true,
         .asks = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("P/config.xpf")},
         .gone = {QStringLiteral("D/2026"), QStringLiteral("P/vudi")}},
        {.situation =
             "a registry that points at a folder without this installation's record removes nothing there",
         .after =
             [](const Places& at) {
                 for (const char* f : {"~/Documents/config.xpf", "~/Documents/Firms.dbf",
                                       "~/Documents/dbf/menus.cdx", "~/Documents/red/vb.red"})
                     ASSERT_TRUE(at.write(QLatin1String(f), "the user's own"));
                 ASSERT_TRUE(at.write(QStringLiteral("~/Documents/vudi"), *payload(QStringLiteral("vudi"))));
                 setRegistry(QStringLiteral("Program"), at(QStringLiteral("~/Documents")));
             },
         .firms = true,
         .finished = false,
         .remain = {QStringLiteral("~/Documents/config.xpf"), QStringLiteral("~/Documents/Firms.dbf"),
                    QStringLiteral("~/Documents/dbf/menus.cdx"), QStringLiteral("~/Documents/red/vb.red"),
                    QStringLiteral("~/Documents/vudi"), QStringLiteral("P/vudi")},
         .says = QStringLiteral("В папката \"~/Documents\" няма запис на инсталацията"),
         .fix = [](const Places& at) { setRegistry(QStringLiteral("Program"), at.program); }},
        {.situation = "a firm list that holds a firm is asked about, and stays after \"Не\"",
         .after = [](const Places& at) { ASSERT_TRUE(at.write(QStringLiteral("P/FIRMS.DBF"), "a firm")); },
         .asks = true,
         .remain = {QStringLiteral("P/FIRMS.DBF")},
         .gone = {QStringLiteral("P/vudi")},
         .says = QStringLiteral("Списъкът на фирмите \"P/FIRMS.DBF\" остава")},
        {.situation = "a firm list that holds a firm goes after \"Да\"",
         .after = [](const Places& at) { ASSERT_TRUE(at.write(QStringLiteral("P/FIRMS.DBF"), "a firm")); },
         .firms = true,
         .asks = true,
         .gone = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/Programs")}},
        {.situation = "firms kept after \"Не\" do not hold the removal back",
         .after = aFirm,
         .asks = true,
         .remain = {QStringLiteral("D/2026/F01/VUDI/BANK.DBF"), QStringLiteral("P/FIRMS.DBF")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .says = QStringLiteral("Данните на фирмата в \"D/2026/F01/VUDI\" остават")},
        {.situation = "\"Да\" removes no firm folder outside the data folder",
         .after =
             [&](const Places& at) {
                 aFirm(at);
                 ASSERT_TRUE(at.write(QStringLiteral("O/2025/F01/VUDI/BANK.DBF"), "another's banks"));
                 ASSERT_TRUE(QFile::link(at(QStringLiteral("O/2025")), at(QStringLiteral("D/2025"))));
             },
         .firms = true,
         .asks = true,
         .remain = {QStringLiteral("O/2025/F01/VUDI/BANK.DBF"), QStringLiteral("D/2025")},
         .gone = {QStringLiteral("D/2026")}},

        // 2. The folder typed in other letters than it has on disk.
        {.situation = "a folder typed in other letters is recorded and linked as it is spelled on disk",
         .before = [](const Places& at) { ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Programs")))); },
         .after =
             [](const Places& at) {
                 const auto value = [](const char* name) {
                     return os::RegistryStore::global()
                         .value(os::kHKeyLocalMachine, kKey, QLatin1String(name))
                         ->text;
                 };
                 EXPECT_EQ(value("Program"), at.program);
                 EXPECT_EQ(value("Data"), at.data);
                 QFile link(at(QStringLiteral("~/Desktop/НУВ Документи.desktop")));
                 ASSERT_TRUE(link.open(QIODevice::ReadOnly));
                 const auto entry = os::readDesktopEntry(QString::fromUtf8(link.readAll()));
                 EXPECT_EQ(os::execArguments(entry->value(QStringLiteral("Exec"))),
                           QStringList{at(QStringLiteral("P/vudi"))});
                 EXPECT_EQ(entry->value(QStringLiteral("Path")), at.program);
             },
         .remain = {QStringLiteral("~/Programs")},
         .gone = {QStringLiteral("P"), QStringLiteral("~/programs"), QStringLiteral("~/Desktop")},
         .choices =
             [](const Places& at) {
                 const QString typed = at(QStringLiteral("~/programs/НУВ"));
                 return InstallChoices{typed, typed + QStringLiteral("/data")};
             }},
        {.situation = "a registry that spells the folder otherwise than the disk is refused",
         .after =
             [](const Places& at) {
                 setRegistry(QStringLiteral("Program"), at(QStringLiteral("~/programs/НУВ")));
             },
         .finished = false,
         .remain = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json"),
                    QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .says = QStringLiteral("\"~/programs/НУВ\" е изписана на диска като \"P\""),
         .fix = [](const Places& at) { setRegistry(QStringLiteral("Program"), at.program); }},

        // 3 and 4. Refused folders keep the record; so does a folder that is no longer the one recorded.
        {.situation = "a program folder made a symbolic link is refused, and the firms in its target stay",
         .after =
             [&](const Places& at) {
                 aFirm(at);
                 ASSERT_TRUE(QDir().rename(at.program, at(QStringLiteral("~/elsewhere"))));
                 ASSERT_TRUE(QFile::link(at(QStringLiteral("~/elsewhere")), at.program));
             },
         .firms = true,
         .finished = false,
         .remain = {QStringLiteral("~/elsewhere/data/2026/F01/VUDI/BANK.DBF"),
                    QStringLiteral("~/elsewhere/vudi"), QStringLiteral("~/elsewhere/install-manifest.json"),
                    QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .says = QStringLiteral("\"P\" е символна връзка"),
         .fix =
             [](const Places& at) {
                 ASSERT_TRUE(QFile::remove(at.program));
                 ASSERT_TRUE(QDir().rename(at(QStringLiteral("~/elsewhere")), at.program));
             }},
        {.situation = "the home folder as the program folder is refused",
         .after = [](const Places& at) { setRegistry(QStringLiteral("Program"), at.home); },
         .firms = true,
         .finished = false,
         .remain = {QStringLiteral("P/vudi")},
         .says = QStringLiteral("е основната или домашната папка"),
         .fix = [](const Places& at) { setRegistry(QStringLiteral("Program"), at.program); }},
        {.situation = "the home folder reached through a link is refused",
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(QFile::link(at.home, at.root + QStringLiteral("/to-home")));
                 setRegistry(QStringLiteral("Program"), at.root + QStringLiteral("/to-home"));
             },
         .firms = true,
         .finished = false,
         .remain = {QStringLiteral("P/vudi")},
         .says = QStringLiteral("е основната или домашната папка"),
         .fix = [](const Places& at) { setRegistry(QStringLiteral("Program"), at.program); }},
        {.situation = "the root folder as the program folder is refused",
         .after = [](const Places&) { setRegistry(QStringLiteral("Program"), QStringLiteral("/")); },
         .finished = false,
         .remain = {QStringLiteral("P/vudi")},
         .says = QStringLiteral("\"/\" е основната или домашната папка"),
         .fix = [](const Places& at) { setRegistry(QStringLiteral("Program"), at.program); }},
        {.situation = "a data folder replaced by another folder is refused, and the firms in it stay",
         .after =
             [&](const Places& at) {
                 ASSERT_TRUE(QDir().rename(at.data, at(QStringLiteral("P/data.old"))));
                 aFirm(at);
             },
         .firms = true,
         .finished = false,
         .remain = {QStringLiteral("D/2026/F01/VUDI/BANK.DBF")},
         .says = QStringLiteral("\"D\" не е папката за данни, записана при инсталацията"),
         .fix =
             [](const Places& at) {
                 ASSERT_TRUE(QDir(at.data).removeRecursively());
                 ASSERT_TRUE(QDir().rename(at(QStringLiteral("P/data.old")), at.data));
             }},
        {.situation = "an edited record that names a file outside the program folder is refused",
         .after =
             [](const Places& at) {
                 editManifest(at, [&](InstallManifest& m) {
                     m.addFile(at(QStringLiteral("O/secret.txt")), "keep me");
                 });
             },
         .finished = false,
         .remain = {QStringLiteral("O/secret.txt"), QStringLiteral("P/install-manifest.json")},
         .says = QStringLiteral("\"O/secret.txt\" е извън папката на програмата"),
         .fix =
             [](const Places& at) {
                 editManifest(at, [&](InstallManifest& m) { m.forget(at(QStringLiteral("O/secret.txt"))); });
             }},
        {.situation = "a file the user changed stays without holding the removal back",
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(at.write(QStringLiteral("P/vudi"), "replaced by the user"));
             },
         .remain = {QStringLiteral("P/vudi")},
         .gone = {QStringLiteral("P/uninstall"), QStringLiteral("P/install-manifest.json")},
         .says = QStringLiteral("\"P/vudi\" е променен след инсталацията")},

        // 5. Folders that existed before the installation.
        {.situation = "folders that were there before the installation stay, also when empty",
         .before =
             [](const Places& at) {
                 ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Programs"))));
                 ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Documents"))));
                 ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Desktop"))));
             },
         .remain = {QStringLiteral("~/Programs"), QStringLiteral("~/Documents"), QStringLiteral("~/Desktop")},
         .gone = {QStringLiteral("P"), QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .choices =
             [](const Places& at) {
                 return InstallChoices{at.program, at(QStringLiteral("~/Documents")), true};
             }},

        // 6. Links.
        {.situation = "a desktop that is the home folder loses its link",
         .before =
             [](const Places& at) {
                 ASSERT_TRUE(
                     at.write(QStringLiteral("~/.config/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME\"\n"));
             },
         .after =
             [](const Places& at) { ASSERT_TRUE(exists(at(QStringLiteral("~/НУВ Документи.desktop")))); },
         .gone = {QStringLiteral("~/НУВ Документи.desktop"), QStringLiteral("~/Programs"),
                  QStringLiteral("~/.local")}},
        {.situation = "an edited record that names another file of the desktop folder as a link is refused",
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(at.write(QStringLiteral("~/Desktop/notes.desktop"), "the user's"));
                 editManifest(at, [&](InstallManifest& m) {
                     m.addLink(at(QStringLiteral("~/Desktop/notes.desktop")), "the user's");
                 });
             },
         .finished = false,
         .remain = {QStringLiteral("~/Desktop/notes.desktop")},
         .says = QStringLiteral("\"~/Desktop/notes.desktop\" не е от връзките на инсталацията"),
         .fix =
             [](const Places& at) {
                 editManifest(at, [&](InstallManifest& m) {
                     m.forget(at(QStringLiteral("~/Desktop/notes.desktop")));
                 });
             }},
        {.situation = "a link the user changed stays",
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(
                     at.write(QStringLiteral("~/Desktop/НУВ Документи.desktop"), "[Desktop Entry]\n"));
             },
         .remain = {QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .gone = {QStringLiteral("~/.local/share/applications/Tiveron Ltd")},
         .says = QStringLiteral("\"~/Desktop/НУВ Документи.desktop\" е променен след инсталацията")},
        {.situation = "a folder the record names that the installation did not make stays",
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Documents"))));
                 editManifest(at, [&](InstallManifest& m) {
                     m.addFolder({at(QStringLiteral("~/Documents")), *folderIdentity(at.outside)});
                 });
             },
         .remain = {QStringLiteral("~/Documents")},
         .gone = {QStringLiteral("~/Programs")},
         .says = QStringLiteral("\"~/Documents\" не е папката, направена от инсталацията")},
    };
    for (const Row& row : rows) check(row);
}

TEST_F(Uninstalling, TheFirmFoldersAreTheFirmsOfTheDataFolder) {
    const QString program = home + QStringLiteral("/Programs/НУВ");
    const QString data = program + QStringLiteral("/data");
    InstallRun install({program, data}, kPayload, payload);
    ASSERT_TRUE(install.run()) << install.failure();
    const QStringList firms{data + QStringLiteral("/2026/F01/VUDI"), data + QStringLiteral("/2026/F02/VUDI"),
                            data + QStringLiteral("/2025/f01/vudi")};
    for (const QString& f : firms) ASSERT_TRUE(writeFile(f + QStringLiteral("/BANK.DBF"), "banks"));
    // Not firm folders: no year, no firm number, or not the firm's folder.
    const QStringList others{QStringLiteral("/exports/F01/VUDI/a.png"), QStringLiteral("/2026/X01/VUDI/a"),
                             QStringLiteral("/2026/F01/docs/a"), QStringLiteral("/readme.txt")};
    for (const QString& other : others) ASSERT_TRUE(writeFile(data + other, "other"));
    Uninstaller uninstaller(Installation::fromRegistry());
    QStringList found = uninstaller.firmFolders();
    found.sort();
    QStringList expected = firms;
    expected.sort();
    EXPECT_EQ(found, expected);
    const UninstallReport removed = uninstaller.run(true);
    EXPECT_TRUE(removed.finished);
    for (const QString& f : firms) EXPECT_FALSE(exists(f)) << f;
    EXPECT_FALSE(exists(data + QStringLiteral("/2025")));
    for (const QString& other : others) EXPECT_TRUE(exists(data + other)) << other;
}

TEST_F(Uninstalling, WithoutAnInstallationNothingChanges) {
    const QString program = home + QStringLiteral("/Programs/НУВ");
    InstallRun install({program, program + QStringLiteral("/data")}, kPayload, payload);
    ASSERT_TRUE(install.run()) << install.failure();
    ASSERT_TRUE(REMOVEREGS());
    const UninstallReport report = Uninstaller(Installation::fromRegistry()).run(true);
    EXPECT_TRUE(report.finished) << (report.refused + report.failed).join(u'\n');
    EXPECT_TRUE(report.removed.isEmpty());
    EXPECT_TRUE(exists(program + QStringLiteral("/vudi")));
    EXPECT_TRUE(exists(InstallManifest::pathIn(program)));
}
