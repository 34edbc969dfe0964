// The uninstaller over real installations (a small payload) in temporary home
// folders: in each situation, what goes, what must remain, what the user is
// told, and whether the record of the installation goes or stays so that a
// later run can finish.

#include <unistd.h>
#include <QDirIterator>
#include <QProcess>
#include <functional>

#include "common/EndedProcess.h"
#include "common/WaitingChild.h"
#include "platform/fs/FileSystem.h"
#include "platform/os/ShellLink.h"
#include "platform/table/Engine.h"
#include "platform/table/RawFile.h"
#include "setup/FolderIdentity.h"
#include "setup/InstallActions.h"
#include "setup/InstallLayout.h"
#include "setup/InstallManifest.h"
#include "setup/InstallRun.h"
#include "setup/PreviousVersion.h"
#include "setup/ScratchHome.h"
#include "uninstall/FirmListFolders.h"
#include "uninstall/Uninstaller.h"

using namespace scratchhome;

namespace {

// The registry key, under the machine hive, that setRegistry overwrites and keyExists looks for.
// check compares whether it is present with finished and keepsKey.
const QString kKey = QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");

// The payload of these installations: a few small files in the places of the
// real ones.
const QList<PayloadFile> kPayload{
    {QStringLiteral("libvudi.so"), false},    {QStringLiteral("vudi"), true},
    {QStringLiteral("uninstall"), true},      {QStringLiteral("NUV_VUDI.rcc"), false},
    {QStringLiteral("dbf/Menus.DBF"), false}, {QStringLiteral("dbf/dconf.dbf"), false}};

// Never empty: each file's bytes are "payload of " plus its name. A row can therefore write a copy
// with exactly the bytes the installation wrote, as the registry and copy rows do.
std::optional<QByteArray> payload(const QString& name) {
    return QByteArray("payload of ") + name.toUtf8();
}

// The places of one situation. In texts of a row, "~/" stands for the home
// folder, "P" for the program folder, "D" for the data folder and "O" for a
// folder outside the home folder.
struct Places {
    // root is the row's own numbered folder; listing(root) shows what the removal left of the
    // whole situation, home and outside alike.
    QString root;
    QString home;
    QString program;
    QString data;
    QString outside;

    // Maps a shorthand by its first characters: "P/vudi" becomes program + "/vudi", "~/Desktop"
    // becomes home + "/Desktop", and bare "P" becomes the program folder itself. "~/" is tested
    // first. Any text starting with P, D or O is mapped, so row texts must start with a shorthand
    // or be a full path. Other text is returned unchanged.
    QString operator()(const QString& text) const {
        if (text.startsWith(u"~/")) return home + text.mid(1);
        if (text.startsWith(u'P')) return program + text.mid(1);
        if (text.startsWith(u'D')) return data + text.mid(1);
        if (text.startsWith(u'O')) return outside + text.mid(1);
        return text;
    }
    // Goes through writeFile, which makes any missing parent folders first.
    bool write(const QString& place, const QByteArray& bytes) const {
        return writeFile((*this)(place), bytes);
    }
    // The same inside a text, for a path that stands right after a double quote.
    QString inText(QString text) const {
        // Expands a shorthand only right after a double quote, so the letters P, D and O elsewhere
        // in a message stay. A quote then P/FIRMS.DBF becomes a quote, the program path, then
        // /FIRMS.DBF. Backslashes after D are kept as they are.
        return text.replace(QStringLiteral("\"~/"), u'"' + home + u'/')
            .replace(QStringLiteral("\"P"), u'"' + program)
            .replace(QStringLiteral("\"D"), u'"' + data)
            .replace(QStringLiteral("\"O"), u'"' + outside);
    }
};

// An ASSERT inside a void helper returns only from the helper; the failure is still recorded and
// the caller goes on.
void setRegistry(const QString& name, const QString& value) {
    ASSERT_TRUE(os::RegistryStore::global().setString(os::kHKeyLocalMachine, kKey, name, value));
}

bool keyExists() {
    return os::RegistryStore::global().keyExists(os::kHKeyLocalMachine, kKey);
}

// Edits the manifest of the installation as a hostile or careless hand would.
void editManifest(const Places& at, const std::function<void(InstallManifest&)>& edit) {
    // Loads, edits and saves the record in the program folder. A row's fix calls it again with
    // forget to undo its own edit, so the second run sees the record without it.
    const QString file = InstallManifest::pathIn(at.program);
    std::optional<InstallManifest> m = InstallManifest::load(file);
    ASSERT_TRUE(m.has_value());
    edit(*m);
    ASSERT_TRUE(m->save(file));
}

// Appends to a firm list (made first when it is missing, with the program's
// fields) a row for each firm folder, as the program appends them.
void addFirms(const QString& list, const QStringList& folders) {
    // The table is created only when it is missing. A row can therefore call this on a list it
    // made, or on one made with other fields; new rows go after the existing ones.
    dbf::Engine& engine = dbf::Engine::global();
    if (!QFileInfo::exists(list)) {
        ASSERT_TRUE(engine.createTable(list, firmListFields())) << engine.lastError();
    }
    dbf::OpenOptions options;
    // Opened exclusively, then closed at the end so the area does not stay open for later users of
    // the list.
    options.exclusive = true;
    dbf::WorkArea* area = engine.use(list, options);
    ASSERT_NE(area, nullptr) << engine.lastError();
    // F_NO counts from 1 on each call, so two calls on one list give two rows numbered 1. F_DIR is
    // what differs between rows.
    int number = 0;
    for (const QString& folder : folders) {
        ASSERT_TRUE(area->appendBlank());
        ASSERT_TRUE(area->putValue(QStringLiteral("F_NAME"), vars::Value(QStringLiteral("Фирма"))));
        ASSERT_TRUE(area->putValue(QStringLiteral("F_DIR"), vars::Value(folder)));
        ASSERT_TRUE(area->putValue(QStringLiteral("F_YEAR"), vars::Value(QStringLiteral("2026"))));
        ASSERT_TRUE(area->putValue(QStringLiteral("F_NO"), vars::Value(++number)));
    }
    ASSERT_TRUE(engine.closeArea(area->number()));
}

// The firm folder of a year and number as the program writes it in F_DIR.
QString firmDir(const QString& data, const char* yearAndNumber) {
    // firmDir(data, "Y/F01") gives data + "\Y\F01\VUDI\": slashes become backslashes, and a
    // trailing backslash ends the path, as F_DIR holds it.
    return data + u'\\' + QString::fromLatin1(yearAndNumber).replace(u'/', u'\\') +
           QStringLiteral("\\VUDI\\");
}

// A missing or unreadable file reads as empty.
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        // Skips the .config folder itself and paths containing /.config/vudi; other files below
        // .config, such as user-dirs.dirs, are listed like the rest.
        if (!path.endsWith(QStringLiteral("/.config")) && !path.contains(QStringLiteral("/.config/vudi")))
            out << path;
    }
    // Sorted, so that a before and an after listing compare equal whatever order the iterator
    // gave.
    out.sort();
    return out;
}

// One situation, written with designated initializers, which C++ requires in declaration order. A
// field left out keeps the default here, so a row names only what differs from a plain removal
// that finishes.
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
    // Left empty, the installation goes to the row's program and data folders.
    std::function<InstallChoices(const Places&)> choices;
    // The installation the uninstaller is given (the registry's unless told).
    std::function<Installation(const Places&)> which;
    bool keepsKey = false;  // the key stays although the removal finished (another installation's)
    QString tells;          // part of what the closing message says
    // Between the question about the firms and the removal.
    std::function<void(const Places&)> whileAsked;
    // After the fix, the second removal leaves the home folder as it was and
    // says nothing.
    bool fixLeavesNothing = false;
};

// Runs one Row per check call, each in a folder of its own under the scratch root.
class Uninstalling : public Scratch {
  protected:
    void SetUp() override {
        Scratch::SetUp();
        // The path comes from the WINUTIL_LIBRARY macro, so the build must define it for this file
        // to compile.
        setWinUtilLibrary(QStringLiteral(WINUTIL_LIBRARY));
    }

    // One situation in a home folder of its own.
    void check(const Row& row) {
        SCOPED_TRACE(row.situation);
        // Rows get root/1, root/2 and so on, in the order check is called, so no row sees
        // another's files.
        const QString root = this->root + u'/' + QString::number(++rows_);
        // program and data start empty and are filled next, since both are built from home.
        Places at{root, root + QStringLiteral("/home"), QString(), QString(),
                  root + QStringLiteral("/outside")};
        at.program = at.home + QStringLiteral("/Programs/НУВ");
        at.data = at.program + QStringLiteral("/data");
        ASSERT_TRUE(QDir().mkpath(at.home));
        ASSERT_TRUE(writeFile(at.outside + QStringLiteral("/secret.txt"), "keep me"));
        enterHome(at.home);
        if (row.before) row.before(at);
        // The baseline is taken after before, so the user's files made there count as the starting
        // state that a finished removal must give back.
        const QStringList before = listing(root);

        const InstallChoices choices = row.choices ? row.choices(at) : InstallChoices{at.program, at.data};
        InstallRun install(choices, kPayload, payload);
        ASSERT_TRUE(install.run()) << install.failure();
        if (row.after) row.after(at);

        // A lambda, not a value: the Uninstaller for the fix asks again, so a row's which can
        // choose by the state the fix left, as the moved rows do.
        const auto which = [&] { return row.which ? row.which(at) : Installation::fromRegistry(); };
        Uninstaller uninstaller(which());
        // Whether the second question would be asked; whileAsked then runs where the question
        // would be on screen, before run.
        EXPECT_EQ(uninstaller.hasFirmData(), row.asks);
        if (row.whileAsked) row.whileAsked(at);
        const UninstallReport report = uninstaller.run(row.firms);
        // Refusals, failures and kept items in one list, searched for says and printed on failure.
        const QStringList told = report.refused + report.failed + report.kept;
        EXPECT_EQ(report.finished, row.finished) << told.join(u'\n');
        // The key stays exactly when the removal did not finish or the row keeps it. For example,
        // finished true with keepsKey false means the key must be gone.
        EXPECT_EQ(keyExists(), !row.finished || row.keepsKey);
        // Kept items alone do not leave a removal unfinished: an unfinished report must hold at
        // least one refusal or failure.
        EXPECT_TRUE(report.finished || !report.refused.isEmpty() || !report.failed.isEmpty());
        if (!row.tells.isEmpty())
            EXPECT_TRUE(removalNotice(report).contains(at.inText(row.tells)))
                << removalNotice(report).toStdString();
        if (row.finished)
            EXPECT_TRUE(report.refused.isEmpty() && report.failed.isEmpty()) << told.join(u'\n');
        if (!row.says.isEmpty())
            EXPECT_TRUE(told.join(u'\n').contains(at.inText(row.says))) << told.join(u'\n').toStdString();
        for (const QString& r : row.remain) EXPECT_TRUE(exists(at(r))) << "must remain: " << at(r);
        for (const QString& g : row.gone) EXPECT_FALSE(exists(at(g))) << "must be gone: " << at(g);
        // This is the row's own outside folder; the fixture's outside, checked by TearDown, is a
        // different one.
        QFile secret(at.outside + QStringLiteral("/secret.txt"));
        EXPECT_TRUE(secret.open(QIODevice::ReadOnly) && secret.readAll() == "keep me");
        // A row with nothing of the user's leaves the home folder as it was.
        if (row.finished && row.remain.isEmpty() && !row.after) EXPECT_EQ(listing(root), before);

        if (row.fix) {
            // fix removes the row's cause. The second run must then finish and remove the key,
            // whatever keepsKey said for the first.
            row.fix(at);
            // As the program asks: the answer about the firms counts only
            // when there are firms to ask about.
            Uninstaller again(which());
            // false goes in when there are no firms to ask about, whatever the row answered.
            const UninstallReport second = again.run(again.hasFirmData() && row.firms);
            EXPECT_TRUE(second.finished) << (second.refused + second.failed).join(u'\n');
            EXPECT_FALSE(keyExists());
            // For rows whose second run must tell nothing and give back the baseline listing
            // exactly.
            if (row.fixLeavesNothing) {
                EXPECT_EQ(removalNotice(second), QString());
                EXPECT_EQ(listing(root), before);
            }
        }
    }

  private:
    // Counts the rows checked in one test, so each row gets a new folder number.
    int rows_ = 0;
};

}  // namespace

TEST_F(Uninstalling, RemovesExactlyWhatTheInstallationAndTheProgramMade) {
    // What the program makes at run time, and a firm.
    const auto programRan = [](const Places& at) {
        // The run-time files the program makes; being made after the installation, they must go as
        // its own.
        for (const char* f : {"P/config.xpf", "P/dbf/Menus.cdx", "P/red/vb.red", "P/red/temp0123456789.red"})
            ASSERT_TRUE(at.write(QLatin1String(f), "made by the program"));
    };
    const auto aFirm = [](const Places& at) {
        ASSERT_TRUE(at.write(QStringLiteral("D/2026/F01/VUDI/BANK.DBF"), "banks"));
    };
    // The user's own files where the program makes its run-time files, and a
    // firm list of theirs naming a firm of the data folder.
    const auto userFiles = [](const Places& at) {
        // The same run-time names, some in other letter case, written before the installation as
        // the user's own.
        for (const char* f : {"P/config.xpf", "P/dbf/menus.cdx", "P/red/vb.red", "P/red/TEMP0123456789.RED"})
            ASSERT_TRUE(at.write(QLatin1String(f), "the user's own"));
        // A firm list written before the installation is the user's, not the installation's.
        addFirms(at(QStringLiteral("P/FIRMS.DBF")), {firmDir(at.data, "2026/F01")});
    };
    // A firm of the data folder in the firm list the installation wrote.
    const auto listedFirm = [](const Places& at) {
        ASSERT_TRUE(at.write(QStringLiteral("D/2026/F01/VUDI/BANK.DBF"), "banks"));
        addFirms(at(QStringLiteral("P/FIRMS.DBF")), {firmDir(at.data, "2026/F01")});
    };
    const auto aRow = [](const Places& at) {
        addFirms(at(QStringLiteral("P/FIRMS.DBF")), {firmDir(at.data, "2026/F01")});
    };
    // A folder of the installation moved to "~/elsewhere" with a symbolic link
    // to it in its place; and put back.
    const auto linkedAway = [](const Places& at, const QString& folder) {
        // Moves the folder and leaves a symbolic link at its old path, so the recorded path now
        // leads elsewhere through a link.
        ASSERT_TRUE(QDir().rename(folder, at(QStringLiteral("~/elsewhere"))));
        ASSERT_TRUE(QFile::link(at(QStringLiteral("~/elsewhere")), folder));
    };
    const auto putBack = [](const Places& at, const QString& folder) {
        // QFile::remove deletes only the link, not its target, before the folder is renamed back.
        ASSERT_TRUE(QFile::remove(folder));
        ASSERT_TRUE(QDir().rename(at(QStringLiteral("~/elsewhere")), folder));
    };
    // The program folder moved by the user: the uninstaller there, or the
    // registry, finds the installation; moved back, it is removed.
    const auto moved = [](const char* situation, std::function<Installation(const Places&)> which) {
        return Row{
            .situation = situation,
            .after =
                [](const Places& at) {
                    ASSERT_TRUE(QDir().rename(at.program, at(QStringLiteral("~/Moved"))));
                },
            .finished = false,
            .remain = {QStringLiteral("~/Moved/vudi"), QStringLiteral("~/Desktop/НУВ Документи.desktop")},
            .says = QStringLiteral("Папката на програмата \"P\", записана при инсталацията, не съществува"),
            .fix =
                [](const Places& at) {
                    ASSERT_TRUE(QDir().rename(at(QStringLiteral("~/Moved")), at.program));
                },
            .which = std::move(which)};
    };
    // Installed again into the same folders with the links told: the links of
    // the first installation that the second does not write again are still
    // the installation's, and the uninstaller of the program folder removes
    // them with the rest. `meanwhile` comes between the two installations.
    const auto installAgain = [](const Places& at, bool desktop, bool startMenu) {
        // The last two fields pass the desktop and startMenu flags to the new installation into
        // the same folders.
        InstallRun again({at.program, at.data, false, desktop, startMenu}, kPayload, payload);
        ASSERT_TRUE(again.run()) << again.failure();
    };
    // Captures by copy, installAgain included. meanwhile runs before the second installation. Each
    // of these rows expects the program, desktop and menu trees gone through the program folder's
    // uninstaller.
    const auto reinstalled = [=](const char* situation, bool desktop, bool startMenu,
                                 std::function<void(const Places&)> meanwhile = {}) {
        return Row{
            .situation = situation,
            .after =
                [=](const Places& at) {
                    if (meanwhile) meanwhile(at);
                    installAgain(at, desktop, startMenu);
                },
            .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")},
            .which = [](const Places& at) { return Installation::of(at.program); }};
    };
    // Rewrites the record in the program folder into the previous version's form.
    const auto previousVersion = [](const Places& at) { ASSERT_TRUE(previousversion::rewrite(at.program)); };
    // The group folder of the menu links; it starts with ~/, so at() maps it to the row's home.
    const QString group = QStringLiteral("~/.local/share/applications/Tiveron Ltd/НУВ Документи");
    // Temporary names of a writer that has ended, and of writers that run
    // (children that wait until a row ends them).
    const QString ended = QString::number(endedProcessId());
    ASSERT_NE(ended, QStringLiteral("0"));
    // Shared pointers, so every row lambda copying them with [=] reaches the same child. writer's
    // id marks the temporary names being written, program's id marks the menu index, and a row's
    // fix ends the child.
    const auto writer = std::make_shared<WaitingChild>();
    const auto program = std::make_shared<WaitingChild>();
    ASSERT_GT(writer->id(), 0);
    ASSERT_GT(program->id(), 0);
    const QString running = QString::number(writer->id());
    // Temporary names carrying the running writer's id, in the program folder and on the desktop;
    // they must survive both a reinstall and the removal.
    const QStringList runningWrites{QStringLiteral("P/FIRMS.DBF.~%1-1").arg(running),
                                    QStringLiteral("P/.libvudi.so.%1-0-0123abcd.tmp").arg(running),
                                    QStringLiteral("~/Desktop/НУВ Документи.desktop.~%1-7").arg(running)};
    const QString newMenuIndex = QStringLiteral("P/dbf/Menus.cdx.~%1-1").arg(program->id());
    // A firm of the firm list whose folder is not in the data folder.
    const QString firmNotFound = QStringLiteral(
        "Папката на фирмата \"D\\2026\\F01\\VUDI\\\" остава: тя не е намерена в директорията за данни "
        "\"D\"#Списъкът на фирмите \"P/FIRMS.DBF\" остава: в него има фирми, чиито папки остават");
    // Each row is checked in this order, each in its own folder.
    const QList<Row> rows{
        reinstalled("installed again with only the desktop link, the group links of the first go as well",
                    true, false),
        reinstalled("installed again with only the group, the desktop link of the first goes as well", false,
                    true),
        reinstalled("installed again with the same links", true, true),
        reinstalled("installed again without links", false, false),
        reinstalled("installed again over the previous version's record with only the desktop link", true,
                    false, previousVersion),
        reinstalled("installed again over the previous version's record with the same links", true, true,
                    previousVersion),
        reinstalled("installed again over the previous version's record without links", false, false,
                    previousVersion),
        reinstalled("installed again over the previous version's record, with only the group, after the "
                    "desktop folder moved: the first's desktop link, where the key names it, goes",
                    false, true,
                    [=](const Places& at) {
                        previousVersion(at);
                        // The desktop folder is set elsewhere before the second installation; the
                        // first installation's desktop link must still go.
                        ASSERT_TRUE(at.write(QStringLiteral("~/.config/user-dirs.dirs"),
                                             "XDG_DESKTOP_DIR=\"$HOME/Работен плот\"\n"));
                    }),
        // What the program made between two installations is its own, also
        // after several; what was there before the first stays the user's.
        reinstalled("installed again after the program ran: what it made goes", true, true, programRan),
        {.situation = "installed twice more, the program run before each: what it made goes, the user's "
                      "files from before the first installation stay",
         .before =
             [](const Places& at) {
                 // Present before the first installation, so they are the user's and must stay.
                 for (const char* f : {"P/config.xpf", "P/red/vb.red"})
                     ASSERT_TRUE(at.write(QLatin1String(f), "the user's own"));
             },
         .after =
             [=](const Places& at) {
                 // Twice: the program's files are written, then the folders are installed again.
                 // What was made between installations goes as well.
                 for (int i = 0; i < 2; ++i) {
                     for (const char* f : {"P/dbf/Menus.cdx", "P/red/nr.red", "P/red/temp0123456789.red"})
                         ASSERT_TRUE(at.write(QLatin1String(f), "made by the program"));
                     installAgain(at, true, true);
                 }
             },
         .remain = {QStringLiteral("P/config.xpf"), QStringLiteral("P/red/vb.red")},
         .gone = {QStringLiteral("P/dbf"), QStringLiteral("P/red/nr.red"),
                  QStringLiteral("P/red/temp0123456789.red"), QStringLiteral("P/vudi"),
                  QStringLiteral("P/install-manifest.json"), QStringLiteral("~/Desktop"),
                  QStringLiteral("~/.local")},
         .which = [](const Places& at) { return Installation::of(at.program); }},
        {.situation = "installed again with only the desktop link, a link of the user's in the group folder "
                      "stays with its folders",
         .after =
             [=](const Places& at) {
                 installAgain(at, true, false);
                 // A user's link in the group folder keeps that folder and its parents, while the
                 // installation's links in it go.
                 ASSERT_TRUE(at.write(group + QStringLiteral("/Бележки.desktop"), "[Desktop Entry]\n"));
             },
         .remain = {group + QStringLiteral("/Бележки.desktop")},
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"),
                  group + QStringLiteral("/НУВ Документи.desktop"),
                  group + QStringLiteral("/Помощна информация.desktop"),
                  group + QStringLiteral("/Премахване.desktop")},
         .which = [](const Places& at) { return Installation::of(at.program); }},
        {.situation = "a plain installation goes whole, with what the program made",
         .after = programRan,
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")}},
        {.situation = "an empty firm list the installation wrote goes without the question",
         .gone = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/Programs")}},

        {.situation = "a file of the user's by the name the firm list was once made under stays after a "
                      "failed installation and a successful one",
         .before =
             [](const Places& at) {
                 // A user's file under an old name of the list, in other letter case, before any
                 // installation.
                 ASSERT_TRUE(at.write(QStringLiteral("P/firms.dbf.NEW"), "the user's"));
                 // Makes renaming FIRMS.DBF fail, so this first installation fails partway. The
                 // fault ends with the lambda, before the row's own installation runs.
                 fs::ScopedFault fault([](fs::Op op, const QString& path) {
                     return op == fs::Op::Rename && path.endsWith(QStringLiteral("/FIRMS.DBF"));
                 });
                 InstallRun failed({at.program, at.data}, kPayload, payload);
                 ASSERT_FALSE(failed.run());
                 // The failed installation must have left the user's file as it was.
                 EXPECT_EQ(bytesOf(at(QStringLiteral("P/firms.dbf.NEW"))), "the user's");
             },
         .after =
             [](const Places& at) {
                 EXPECT_EQ(bytesOf(at(QStringLiteral("P/firms.dbf.NEW"))), "the user's");
                 EXPECT_TRUE(exists(at(QStringLiteral("P/FIRMS.DBF"))));
             },
         .remain = {QStringLiteral("P/firms.dbf.NEW")},
         .gone = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("P/vudi"),
                  QStringLiteral("P/install-manifest.json")}},

        // 1. Run-time names and the firm list.
        {.situation = "run-time files and a firm list that were there before the installation stay; the "
                      "list's firm, whose folder is not there, is named and not asked about",
         .before = userFiles,
         .after =
             [](const Places& at) {
                 // Made after the installation, so it is the program's and goes, unlike the user's
                 // files of the same kind.
                 ASSERT_TRUE(at.write(QStringLiteral("P/red/nr.red"), "made by the program"));
             },
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("P/config.xpf"),
                    QStringLiteral("P/dbf/menus.cdx"), QStringLiteral("P/red/vb.red"),
                    QStringLiteral("P/red/TEMP0123456789.RED")},
         .gone = {QStringLiteral("P/red/nr.red"), QStringLiteral("P/vudi"), QStringLiteral("P/dbf/dconf.dbf"),
                  QStringLiteral("P/install-manifest.json")},
         .tells = QStringLiteral("Папката на фирмата \"D\\2026\\F01\\VUDI\\\" остава: тя не е намерена в "
                                 "директорията за данни \"D\"")},
        {.situation = "with the firms, a firm list the installation did not write still stays, and says so",
         .before = userFiles,
         .after = aFirm,
         .firms = true,
         .asks = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("P/config.xpf")},
         .gone = {QStringLiteral("D/2026"), QStringLiteral("P/vudi")},
         .tells =
             QStringLiteral("Списъкът на фирмите \"P/FIRMS.DBF\" остава: той не е записан от инсталацията")},
        {.situation =
             "a registry that points at a folder without this installation's record removes nothing there",
         .after =
             [](const Places& at) {
                 // User files in ~/Documents and a vudi with the payload's exact bytes. The
                 // registry then names that folder, which holds no record, so nothing there may
                 // go.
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
        {.situation = "a firm list whose firm's folder is not there is not asked about; it stays and the "
                      "closing message names the firm",
         .after = aRow,
         .remain = {QStringLiteral("P/FIRMS.DBF")},
         .gone = {QStringLiteral("P/vudi")},
         .tells = firmNotFound},
        {.situation = "a firm list that holds a firm goes after \"Да\", with the firm",
         .after = listedFirm,
         .firms = true,
         .asks = true,
         .gone = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/Programs")}},
        {.situation = "firms kept after \"Не\" do not hold the removal back",
         .after = listedFirm,
         .asks = true,
         .remain = {QStringLiteral("D/2026/F01/VUDI/BANK.DBF"), QStringLiteral("P/FIRMS.DBF")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .says = QStringLiteral("Данните на фирмата в \"D/2026/F01/VUDI\" остават")},
        {.situation = "\"Да\" removes no firm folder outside the data folder, and says which stay",
         .after =
             [&](const Places& at) {
                 // Two more firms: one reached through a link inside the data folder that points
                 // outside, and one outside the data folder altogether. Both stay and keep the
                 // list.
                 listedFirm(at);
                 ASSERT_TRUE(at.write(QStringLiteral("O/2025/F01/VUDI/BANK.DBF"), "another's banks"));
                 ASSERT_TRUE(at.write(QStringLiteral("O/2024/F01/VUDI/BANK.DBF"), "another's banks"));
                 ASSERT_TRUE(QFile::link(at(QStringLiteral("O/2025")), at(QStringLiteral("D/2025"))));
                 addFirms(at(QStringLiteral("P/FIRMS.DBF")),
                          {firmDir(at.data, "2025/F01"), firmDir(at.outside, "2024/F01")});
             },
         .firms = true,
         .asks = true,
         .remain = {QStringLiteral("O/2025/F01/VUDI/BANK.DBF"), QStringLiteral("O/2024/F01/VUDI/BANK.DBF"),
                    QStringLiteral("D/2025"), QStringLiteral("P/FIRMS.DBF")},
         .gone = {QStringLiteral("D/2026"), QStringLiteral("P/vudi")},
         .tells = QStringLiteral("\"D/2025\" е символна връзка")},
        {.situation = "a firm list of another writer (its own field order, another field, \"/\" and small "
                      "letters in F_DIR) names its firms",
         .after =
             [](const Places& at) {
                 const QString list = at(QStringLiteral("P/FIRMS.DBF"));
                 // The installed list is replaced by one with fields in another order and an extra
                 // field. addFirms keeps it because it exists.
                 ASSERT_TRUE(QFile::remove(list));
                 ASSERT_TRUE(
                     dbf::Engine::global().createTable(list, {{QStringLiteral("F_NO"), 'N', 2, 0, 0},
                                                              {QStringLiteral("F_NOTE"), 'C', 20, 0, 0},
                                                              {QStringLiteral("F_DIR"), 'C', 120, 0, 0},
                                                              {QStringLiteral("F_NAME"), 'C', 50, 0, 0},
                                                              {QStringLiteral("F_YEAR"), 'C', 4, 0, 0}}));
                 ASSERT_TRUE(at.write(QStringLiteral("D/2026/F01/VUDI/BANK.DBF"), "banks"));
                 // Forward slashes and lower case in F_DIR must still name the firm folder on
                 // disk.
                 addFirms(list, {at.data + QStringLiteral("/2026/f01/vudi/")});
             },
         .firms = true,
         .asks = true,
         .gone = {QStringLiteral("D/2026"), QStringLiteral("~/Programs")}},
        {.situation = "a firm list that cannot be read leaves every firm, is not asked about, and says so",
         .after =
             [&](const Places& at) {
                 aFirm(at);
                 // The list becomes bytes that are no table, so no firm may be taken from it.
                 ASSERT_TRUE(at.write(QStringLiteral("P/FIRMS.DBF"), "not a table"));
             },
         .remain = {QStringLiteral("D/2026/F01/VUDI/BANK.DBF"), QStringLiteral("P/FIRMS.DBF")},
         .gone = {QStringLiteral("P/vudi")},
         .tells = QStringLiteral("Списъкът на фирмите \"P/FIRMS.DBF\" не може да бъде прочетен")},
        {.situation =
             "\"Да\" removes only this installation's firms from a data folder two installations share",
         .before =
             [](const Places& at) {
                 // A first installation into ~/A that shares ~/Shared as its data folder, with
                 // firm F01 in A's own list. This row's list later names only F02.
                 InstallRun first({at(QStringLiteral("~/A")), at(QStringLiteral("~/Shared")), true}, kPayload,
                                  payload);
                 ASSERT_TRUE(first.run()) << first.failure();
                 ASSERT_TRUE(at.write(QStringLiteral("~/Shared/2026/F01/VUDI/BANK.DBF"), "A's banks"));
                 addFirms(at(QStringLiteral("~/A/FIRMS.DBF")),
                          {firmDir(at(QStringLiteral("~/Shared")), "2026/F01")});
             },
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(at.write(QStringLiteral("~/Shared/2026/F02/VUDI/BANK.DBF"), "B's banks"));
                 addFirms(at(QStringLiteral("P/FIRMS.DBF")),
                          {firmDir(at(QStringLiteral("~/Shared")), "2026/F02")});
             },
         .firms = true,
         .asks = true,
         .remain = {QStringLiteral("~/Shared/2026/F01/VUDI/BANK.DBF"), QStringLiteral("~/A/vudi"),
                    QStringLiteral("~/A/FIRMS.DBF")},
         .gone = {QStringLiteral("~/Shared/2026/F02"), QStringLiteral("P/vudi")},
         .choices =
             [](const Places& at) {
                 return InstallChoices{at.program, at(QStringLiteral("~/Shared")), true};
             },
         .tells = QStringLiteral(
             "\"~/Shared/2026/F01/VUDI\" остава: тя не е в списъка на фирмите на тази инсталация")},

        // 2. The folder typed in other letters than it has on disk.
        {.situation = "a folder typed in other letters is recorded and linked as it is spelled on disk",
         .before = [](const Places& at) { ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Programs")))); },
         .after =
             [](const Places& at) {
                 // Reads the text of one value of the key.
                 const auto value = [](const char* name) {
                     return os::RegistryStore::global()
                         .value(os::kHKeyLocalMachine, kKey, QLatin1String(name))
                         ->text;
                 };
                 // The registry values, and the link's Exec and Path, must all use the spelling of
                 // at.program, not the typed ~/programs.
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
                 // Typed with ~/programs, while before made ~/Programs.
                 const QString typed = at(QStringLiteral("~/programs/НУВ"));
                 return InstallChoices{typed, typed + QStringLiteral("/data")};
             }},
        {.situation = "a registry that spells the folder otherwise than the disk is refused",
         .after =
             [](const Places& at) {
                 // The key now spells the program folder with ~/programs instead.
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
                 // The firm is written first, so linkedAway carries it with the program folder
                 // into ~/elsewhere.
                 aFirm(at);
                 linkedAway(at, at.program);
             },
         .firms = true,
         .finished = false,
         .remain = {QStringLiteral("~/elsewhere/data/2026/F01/VUDI/BANK.DBF"),
                    QStringLiteral("~/elsewhere/vudi"), QStringLiteral("~/elsewhere/install-manifest.json"),
                    QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .says = QStringLiteral("\"P\" е символна връзка"),
         .fix = [&](const Places& at) { putBack(at, at.program); }},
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
                 // A link outside home that points at home itself; it is refused the same as home.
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
        {.situation = "a data folder replaced by another of the same path is the data folder; a firm in it "
                      "that the firm list does not name stays",
         .after =
             [&](const Places& at) {
                 // The installed data folder becomes P/data.old, and aFirm makes a new data folder
                 // at the same path. That folder still counts as the data folder, but no list
                 // names its firm.
                 ASSERT_TRUE(QDir().rename(at.data, at(QStringLiteral("P/data.old"))));
                 aFirm(at);
             },
         .firms = true,
         .remain = {QStringLiteral("D/2026/F01/VUDI/BANK.DBF"), QStringLiteral("P/data.old")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .tells =
             QStringLiteral("\"D/2026/F01/VUDI\" остава: тя не е в списъка на фирмите на тази инсталация")},
        {.situation = "an empty data folder made anew goes",
         .after =
             [](const Places& at) {
                 // An empty data folder at the same path, made anew.
                 ASSERT_TRUE(QDir().rmdir(at.data));
                 ASSERT_TRUE(QDir().mkdir(at.data));
             },
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")}},
        {.situation =
             "a home restored from a backup (the same paths and bytes, other inodes) is removed whole",
         .after =
             [](const Places& at) {
                 // cp -a copies home with its contents, the original goes, and the copy takes its
                 // name: same paths and bytes, new inodes.
                 const QString copy = at.root + QStringLiteral("/restored");
                 ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), at.home, copy}), 0);
                 ASSERT_TRUE(QDir(at.home).removeRecursively());
                 ASSERT_TRUE(QDir().rename(copy, at.home));
             },
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")}},
        {.situation = "an installation of the previous version (a record without its folders) is removed",
         .after = [](const Places& at) { ASSERT_TRUE(previousversion::rewrite(at.program)); },
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")}},
        {.situation = "the uninstaller in the previous version's folder removes that installation",
         .after = [](const Places& at) { ASSERT_TRUE(previousversion::rewrite(at.program)); },
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")},
         .which = [](const Places& at) { return Installation::of(at.program); }},
        {.situation = "the uninstaller in the previous version's folder removes it also when no key names it",
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(previousversion::rewrite(at.program));
                 ASSERT_TRUE(REMOVEREGS());
             },
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")},
         .which = [](const Places& at) { return Installation::of(at.program); }},
        {.situation =
             "\"Да\" for the previous version's installation whose data folder is not known (the "
             "key names another installation) keeps its firm list and firm, asks nothing, and says so",
         .after =
             [&](const Places& at) {
                 listedFirm(at);
                 // After the record is turned into the previous version's, another installation
                 // into ~/B writes the key. The key then names ~/B, not this installation.
                 ASSERT_TRUE(previousversion::rewrite(at.program));
                 InstallRun other({at(QStringLiteral("~/B")), at(QStringLiteral("~/B/data"))}, kPayload,
                                  payload);
                 ASSERT_TRUE(other.run()) << other.failure();
             },
         .firms = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("D/2026/F01/VUDI/BANK.DBF"),
                    QStringLiteral("~/B/vudi")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .which = [](const Places& at) { return Installation::of(at.program); },
         .keepsKey = true,
         .tells =
             QStringLiteral("Папката на фирмата \"D\\2026\\F01\\VUDI\\\" остава: директорията за данни на "
                            "тази инсталация не е известна#Списъкът на фирмите \"P/FIRMS.DBF\" остава: в "
                            "него има фирми, чиито папки остават")},
        {.situation =
             "\"Да\" with a data folder that cannot be used keeps the firm list and its firm for the "
             "run that finishes",
         .after =
             [&](const Places& at) {
                 listedFirm(at);
                 // The data folder is moved and linked back in place, so it cannot be used until
                 // fix puts it back.
                 linkedAway(at, at.data);
             },
         .firms = true,
         .finished = false,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/elsewhere/2026/F01/VUDI/BANK.DBF")},
         .says = QStringLiteral("\"D\" е символна връзка"),
         .fix = [&](const Places& at) { putBack(at, at.data); },
         .tells = QStringLiteral("Списъкът на фирмите \"P/FIRMS.DBF\" остава: в него има фирми, чиито папки "
                                 "остават")},
        // A data folder that is there but empty, or that goes while the
        // question is shown: the firms are somewhere else.
        {.situation = "\"Да\" with the data folder left empty (its share not mounted) keeps the firm list, "
                      "asks nothing, and names the firm",
         .after =
             [&](const Places& at) {
                 listedFirm(at);
                 // The year folder leaves the data folder while the list still names its firm.
                 ASSERT_TRUE(QDir().rename(at(QStringLiteral("D/2026")), at(QStringLiteral("~/share-2026"))));
             },
         .firms = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/share-2026/F01/VUDI/BANK.DBF")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .tells = firmNotFound},
        {.situation = "\"Да\" with the data folder moved away and made again by a reinstall keeps the firm "
                      "list, asks nothing, and names the firm",
         .after =
             [&](const Places& at) {
                 listedFirm(at);
                 // The data folder is moved away, then reinstalling makes an empty one at the same
                 // path, which the next line confirms.
                 ASSERT_TRUE(QDir().rename(at.data, at(QStringLiteral("~/elsewhere"))));
                 installAgain(at, true, true);
                 ASSERT_TRUE(QFileInfo(at.data).isDir());
             },
         .firms = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/elsewhere/2026/F01/VUDI/BANK.DBF")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .which = [](const Places& at) { return Installation::of(at.program); },
         .tells = firmNotFound},
        {.situation = "\"Да\" after the firm's folder left the data folder while the question was shown "
                      "keeps the firm list and names the firm",
         .after = listedFirm,
         .firms = true,
         .asks = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/share-2026/F01/VUDI/BANK.DBF")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .tells = firmNotFound,
         .whileAsked =
             [](const Places& at) {
                 // Moved only after hasFirmData, so the question was asked with the firm still in
                 // place.
                 ASSERT_TRUE(QDir().rename(at(QStringLiteral("D/2026")), at(QStringLiteral("~/share-2026"))));
             }},
        {.situation = "\"Да\" after the data folder went while the question was shown keeps the firm list "
                      "and names the firm",
         .after = listedFirm,
         .firms = true,
         .asks = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/elsewhere/2026/F01/VUDI/BANK.DBF")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .tells = QStringLiteral(
             "Папката на фирмата \"D\\2026\\F01\\VUDI\\\" остава: директорията за данни \"D\" "
             "не съществува#Списъкът на фирмите \"P/FIRMS.DBF\" остава: в него има фирми, чиито "
             "папки остават"),
         .whileAsked =
             [](const Places& at) {
                 // The whole data folder goes after hasFirmData, while the question would be
                 // shown.
                 ASSERT_TRUE(QDir().rename(at.data, at(QStringLiteral("~/elsewhere"))));
             }},
        // A firm list that could not go the first time.
        {.situation = "\"Да\" with a firm list that cannot be deleted once: the first removal names it and "
                      "keeps the record, the second takes the firm it deleted for gone and leaves nothing",
         .after = listedFirm,
         .firms = true,
         .asks = true,
         .finished = false,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("P/install-manifest.json")},
         .gone = {QStringLiteral("D/2026"), QStringLiteral("P/vudi")},
         .says = QStringLiteral("\"P/FIRMS.DBF\" не може да бъде изтрит"),
         .fix = [](const Places&) { fs::setFaultHook({}); },
         .whileAsked =
             [](const Places& at) {
                 const QString list = at(QStringLiteral("P/FIRMS.DBF"));
                 // A shared flag, so the hook, copied into fs, remembers across calls that it has
                 // failed once. Only the first Erase of the list fails, and fix clears the hook
                 // altogether.
                 const auto failed = std::make_shared<bool>(false);
                 fs::setFaultHook([=](fs::Op op, const QString& path) {
                     if (op != fs::Op::Erase || path != list || *failed) return false;
                     // Sets the flag and returns true in one step, so this one call fails.
                     return *failed = true;
                 });
             },
         .fixLeavesNothing = true},
        {.situation =
             "\"Да\" with the data folder moved away keeps the firm list and its firm, asks nothing, "
             "and names the firm",
         .after =
             [&](const Places& at) {
                 listedFirm(at);
                 // Moved with nothing left in its place, so the data path no longer exists.
                 ASSERT_TRUE(QDir().rename(at.data, at(QStringLiteral("~/elsewhere"))));
             },
         .firms = true,
         .remain = {QStringLiteral("P/FIRMS.DBF"), QStringLiteral("~/elsewhere/2026/F01/VUDI/BANK.DBF")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json")},
         .tells = QStringLiteral(
             "Папката на фирмата \"D\\2026\\F01\\VUDI\\\" остава: директорията за данни \"D\" "
             "не съществува#Списъкът на фирмите \"P/FIRMS.DBF\" остава: в него има фирми, чиито "
             "папки остават")},
        {.situation =
             "a damaged record is refused as damaged, and a new installation into the folder mends it",
         .after =
             [](const Places& at) { ASSERT_TRUE(at.write(QStringLiteral("P/install-manifest.json"), "{")); },
         .finished = false,
         .remain = {QStringLiteral("P/vudi"), QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .says = QStringLiteral("Записът на инсталацията \"P/install-manifest.json\" е повреден"),
         .fix =
             [](const Places& at) {
                 // Installing again into the same folders writes a new record, so the second
                 // removal can finish.
                 InstallRun again({at.program, at.data}, kPayload, payload);
                 ASSERT_TRUE(again.run()) << again.failure();
             },
         .tells = QStringLiteral("Инсталирайте програмата отново в същата папка")},

        // The installation the uninstaller belongs to.
        {.situation = "of two installations, the uninstaller of the first removes the first and keeps the "
                      "second's key and links",
         .before =
             [](const Places& at) {
                 // The first installation goes to ~/A; the row's own installation at P follows it.
                 InstallRun first({at(QStringLiteral("~/A")), at(QStringLiteral("~/A/data"))}, kPayload,
                                  payload);
                 ASSERT_TRUE(first.run()) << first.failure();
             },
         .remain = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json"),
                    QStringLiteral("~/Desktop/НУВ Документи.desktop"),
                    QStringLiteral(
                        "~/.local/share/applications/Tiveron Ltd/НУВ Документи/Премахване.desktop")},
         .gone = {QStringLiteral("~/A")},
         .which = [](const Places& at) { return Installation::of(at(QStringLiteral("~/A"))); },
         .keepsKey = true},
        {.situation =
             "the uninstaller's folder reached through a symbolic link on the way is its program folder",
         .after =
             [](const Places& at) { ASSERT_TRUE(QFile::link(at.home, at.root + QStringLiteral("/via"))); },
         .gone = {QStringLiteral("P"), QStringLiteral("~/Desktop")},
         .which =
             [](const Places& at) {
                 // A path through the root/via link to home that leads to the program folder; it
                 // must count as the program folder itself.
                 return Installation::of(at.root + QStringLiteral("/via/Programs/НУВ"));
             }},
        {.situation = "an uninstaller without its record removes nothing of the installation the registry "
                      "names in another folder",
         .after =
             [](const Places& at) {
                 // A copy of the uninstaller, with the payload's bytes, in a folder without a
                 // record.
                 ASSERT_TRUE(
                     at.write(QStringLiteral("~/Copy/uninstall"), *payload(QStringLiteral("uninstall"))));
             },
         .finished = false,
         .remain = {QStringLiteral("P/vudi"), QStringLiteral("P/install-manifest.json"),
                    QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .says = QStringLiteral("В папката \"~/Copy\" няма запис на инсталацията"),
         .which = [](const Places& at) { return Installation::of(at(QStringLiteral("~/Copy"))); }},
        moved("a program folder moved by the user is refused, naming the recorded folder; the key and the "
              "links stay",
              // The uninstaller of the folder, where it stands: moved, then back.
              [](const Places& at) {
                  const QString moved = at(QStringLiteral("~/Moved"));
                  // Before fix, the program folder is at ~/Moved. After fix moves it back, ~/Moved
                  // is gone and the program folder is used.
                  return Installation::of(exists(moved) ? moved : at.program);
              }),
        moved("a program folder moved by the user, found by the registry, is refused as well", {}),

        // Hidden temporary files a killed installer left.
        {.situation = "what a killed write left beside the payload's files, the record, the firm list (also "
                      "under the previous version's name for it) and the links goes, so the folders go too",
         .after =
             [=](const Places& at) {
                 // Names shaped like a killed write's leftovers, with 4242 replaced by the ended
                 // id. Since that process no longer runs, all of them go, and so do their folders.
                 for (const char* f :
                      {"P/.libvudi.so.4242-0-0123abcd.tmp", "P/dbf/.Menus.DBF.4242-1-89abcdef.tmp",
                       "P/.install-manifest.json.4242-2-00000000.tmp", "P/FIRMS.DBF.~4242-1.~4242-2",
                       "P/FIRMS.DBF.new.~4242-1", "~/Desktop/.НУВ Документи.desktop.4242-4-0123abcd.tmp",
                       "~/.local/share/applications/Tiveron Ltd/НУВ Документи/.Премахване.desktop.4242-5-"
                       "0123abcd.tmp"})
                     ASSERT_TRUE(at.write(QString::fromUtf8(f).replace(QStringLiteral("4242"), ended),
                                          "half a copy"));
             },
         .gone = {QStringLiteral("~/Programs"), QStringLiteral("~/Desktop"), QStringLiteral("~/.local")}},
        {.situation = "the temporary files of a writer that runs stay through a new installation and the "
                      "removal, which names them and keeps the record until the writer has ended",
         .after =
             [=](const Places& at) {
                 // Written before the reinstall, which must leave them in place.
                 for (const QString& f : runningWrites) ASSERT_TRUE(at.write(f, "being written"));
                 installAgain(at, true, true);
                 for (const QString& f : runningWrites)
                     EXPECT_TRUE(exists(at(f))) << "after the installation: " << f;
             },
         .finished = false,
         .remain = runningWrites + QStringList{QStringLiteral("P/install-manifest.json")},
         .gone = {QStringLiteral("P/vudi"), QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .says = QStringLiteral("Програмата работи от папката \"P\" и записва \"P/FIRMS.DBF.~%1-1\"")
                     .arg(running),
         .fix = [=](const Places&) { ASSERT_TRUE(writer->end()); },
         .which = [](const Places& at) { return Installation::of(at.program); },
         .tells =
             QStringLiteral("\"~/Desktop/НУВ Документи.desktop.~%1-7\" се записва от програма, която работи: "
                            "затворете я и стартирайте програмата за премахване отново")
                 .arg(running),
         .fixLeavesNothing = true},
        {.situation =
             "the menu index a program running from the folder writes stays, is named, and keeps the "
             "record; once the program has ended (a zombie not yet collected), a second removal "
             "leaves nothing",
         .after =
             [=](const Places& at) {
                 programRan(at);
                 // The menu index name carries the running child's id, so it stays and keeps the
                 // record until fix ends that child.
                 ASSERT_TRUE(at.write(newMenuIndex, "being written"));
             },
         .finished = false,
         .remain = {newMenuIndex, QStringLiteral("P/install-manifest.json"), QStringLiteral("P/uninstall")},
         .gone = {QStringLiteral("P/dbf/Menus.cdx"), QStringLiteral("P/config.xpf"),
                  QStringLiteral("P/vudi")},
         .fix = [=](const Places&) { ASSERT_TRUE(program->end()); },
         .tells = QStringLiteral("Премахването не е завършено. Остана:#Програмата работи от папката \"P\" и "
                                 "записва \"%1\": затворете я и стартирайте програмата за премахване отново")
                      .arg(newMenuIndex),
         .fixLeavesNothing = true},
        {.situation = "a hidden file of the user's that only looks like such a leftover stays",
         .after =
             [](const Places& at) {
                 // Each name is off the leftover form in some part: a base that is no file of the
                 // installation, no id part, or no counter after the id. Their 4242 is left as
                 // written, and all of them stay.
                 for (const char* f :
                      {"P/.notes.txt.4242-0-0123abcd.tmp", "P/.libvudi.so.old.tmp", "P/notes.dbf.~4242-1",
                       "P/FIRMS.DBF.~4242", "~/Desktop/.notes.desktop.4242-4-0123abcd.tmp"})
                     ASSERT_TRUE(at.write(QLatin1String(f), "mine"));
             },
         .remain = {QStringLiteral("P/.notes.txt.4242-0-0123abcd.tmp"),
                    QStringLiteral("P/.libvudi.so.old.tmp"), QStringLiteral("P/notes.dbf.~4242-1"),
                    QStringLiteral("P/FIRMS.DBF.~4242"),
                    QStringLiteral("~/Desktop/.notes.desktop.4242-4-0123abcd.tmp")},
         .gone = {QStringLiteral("P/libvudi.so"), QStringLiteral("P/install-manifest.json")}},
        {.situation = "an edited record that names a file outside the program folder is refused",
         .after =
             [](const Places& at) {
                 editManifest(at, [&](InstallManifest& m) {
                     // The added entry names a file outside with its real bytes, so only its place
                     // can cause the refusal.
                     m.addFile(at(QStringLiteral("O/secret.txt")), "keep me");
                 });
             },
         .finished = false,
         .remain = {QStringLiteral("O/secret.txt"), QStringLiteral("P/install-manifest.json")},
         .says = QStringLiteral("\"O/secret.txt\" е извън папката на програмата"),
         .fix =
             [](const Places& at) {
                 // forget drops the entry again, so the second run can finish.
                 editManifest(at, [&](InstallManifest& m) { m.forget(at(QStringLiteral("O/secret.txt"))); });
             }},
        {.situation =
             "a file and a delivered table the user changed stay (the table with its folder) without "
             "holding the removal back, and the closing message says so",
         .after =
             [](const Places& at) {
                 ASSERT_TRUE(at.write(QStringLiteral("P/vudi"), "replaced by the user"));
                 // A payload file and a delivered table are overwritten. The table's folder stays
                 // with it, while Menus.DBF beside it goes.
                 ASSERT_TRUE(at.write(QStringLiteral("P/dbf/dconf.dbf"), "changed by the user"));
             },
         .remain = {QStringLiteral("P/vudi"), QStringLiteral("P/dbf/dconf.dbf")},
         .gone = {QStringLiteral("P/uninstall"), QStringLiteral("P/dbf/Menus.DBF"),
                  QStringLiteral("P/install-manifest.json")},
         .says = QStringLiteral("\"P/vudi\" е променен след инсталацията"),
         .tells =
             QStringLiteral("\"P/dbf/dconf.dbf\" е променен след инсталацията#Папката \"P/dbf\" остава с "
                            "променените файлове в нея")},

        // 5. Folders that existed before the installation.
        {.situation = "folders that were there before the installation stay, also when empty",
         .before =
             [](const Places& at) {
                 ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Programs"))));
                 ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Documents"))));
                 // Made before the installation, so each stays even once empty.
                 ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("~/Desktop"))));
             },
         .remain = {QStringLiteral("~/Programs"), QStringLiteral("~/Documents"), QStringLiteral("~/Desktop")},
         .gone = {QStringLiteral("P"), QStringLiteral("~/Desktop/НУВ Документи.desktop")},
         .choices =
             [](const Places& at) {
                 // Data goes into ~/Documents, a folder that existed before.
                 return InstallChoices{at.program, at(QStringLiteral("~/Documents")), true};
             }},

        // 6. Links.
        {.situation = "a desktop that is the home folder loses its link",
         .before =
             [](const Places& at) {
                 // Points the desktop folder at home itself, so the desktop link lands directly in
                 // ~/.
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
                     // Names a user's desktop file, with its bytes, as a link of the installation;
                     // the removal is refused.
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
                 // The desktop link is rewritten; it stays, while the menu links' folder goes.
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
                     // An entry for ~/Documents carrying the outside folder's identity, so the
                     // identities differ and the folder stays.
                     m.addFolder({at(QStringLiteral("~/Documents")), *folderIdentity(at.outside)});
                 });
             },
         .remain = {QStringLiteral("~/Documents")},
         .gone = {QStringLiteral("~/Programs")},
         .says = QStringLiteral("\"~/Documents\" не е папката, направена от инсталацията")},
    };
    // The shared child processes are ended by the fixes of the rows that use them.
    for (const Row& row : rows) check(row);
}

// The firm folders are those the firm list names below the data folder, found
// there without regard to letter case; a row that names anything else names
// no firm folder.
TEST_F(Uninstalling, TheFirmFoldersAreTheFirmsOfTheFirmList) {
    const QString program = home + QStringLiteral("/Programs/НУВ");
    const QString data = program + QStringLiteral("/data");
    InstallRun install({program, data}, kPayload, payload);
    ASSERT_TRUE(install.run()) << install.failure();
    // Three firm folders the list names. One is on disk in lower case while the list writes it in
    // upper case, so it must be found without regard to case.
    const QStringList firms{data + QStringLiteral("/2026/F01/VUDI"), data + QStringLiteral("/2026/F02/VUDI"),
                            data + QStringLiteral("/2025/f01/vudi")};
    for (const QString& f : firms) ASSERT_TRUE(writeFile(f + QStringLiteral("/BANK.DBF"), "banks"));
    // Not firm folders of this list: no year, no firm number, not the firm's
    // folder, a year or the data folder itself, or a firm the list does not name.
    const QStringList others{QStringLiteral("/exports/F01/VUDI/a.png"), QStringLiteral("/2026/X01/VUDI/a"),
                             QStringLiteral("/2026/F01/docs/a"), QStringLiteral("/readme.txt"),
                             QStringLiteral("/2027/F03/VUDI/BANK.DBF")};
    for (const QString& other : others) ASSERT_TRUE(writeFile(data + other, "other"));
    // Besides the three firms, the list names entries that are not firm folders: a subfolder, a
    // year folder, the data folder, a path with "..", a relative path and X01.
    addFirms(program + QStringLiteral("/FIRMS.DBF"),
             {firmDir(data, "2026/F01"), firmDir(data, "2026/F02"), firmDir(data, "2025/F01"),
              firmDir(data, "2026/X01"), firmDir(data, "2026/F01/docs"), data + QStringLiteral("\\2026\\"),
              data, data + QStringLiteral("/../2027/F03/VUDI"), QStringLiteral("2027/F03/VUDI")});
    Uninstaller uninstaller(Installation::fromRegistry());
    // Both sides are sorted, so the order of the list does not matter.
    QStringList found = uninstaller.firmFolders();
    found.sort();
    QStringList expected = firms;
    expected.sort();
    EXPECT_EQ(found, expected);
    const UninstallReport removed = uninstaller.run(true);
    EXPECT_TRUE(removed.finished) << (removed.refused + removed.failed).join(u'\n');
    for (const QString& f : firms) EXPECT_FALSE(exists(f)) << f;
    // The year folder of the lower-case firm goes once that firm has gone.
    EXPECT_FALSE(exists(data + QStringLiteral("/2025")));
    // Nothing else below the data folder goes, including the F03 folder, which the list reaches
    // only through ".." or a relative path.
    for (const QString& other : others) EXPECT_TRUE(exists(data + other)) << other;
}

// The firm list is read to its end or not at all: a walk that stops short
// would take the firms of the rows it did not read for another installation's.
TEST_F(Uninstalling, AFirmListReadOnlyInPartIsNoList) {
    const QString list = home + QStringLiteral("/FIRMS.DBF");
    const QStringList rows{QStringLiteral("D\\2026\\F01\\VUDI\\"), QStringLiteral("D\\2026\\F02\\VUDI\\"),
                           QStringLiteral("D\\2025\\F01\\VUDI\\")};
    // Rows with backslashes, as the program writes them; firmListFolders must give them back
    // unchanged.
    addFirms(list, rows);
    int reads = 0;
    {
        // The hook never fails here; it only counts the reads of the list, so the loop below can
        // fail each of them in turn.
        dbf::ScopedIoFault count([&](dbf::IoOp op, const QString& path) {
            if (op == dbf::IoOp::Read && path == list) ++reads;
            return false;
        });
        EXPECT_EQ(firmListFolders(list), rows);
    }
    // Whichever read fails, the answer is the whole list or none at all.
    int stoppedShort = 0;
    for (int k = 1; k <= reads; ++k) {
        int n = 0;
        // n restarts for each k, so exactly the k-th read of the list fails.
        dbf::ScopedIoFault fault([&](dbf::IoOp op, const QString& path) {
            return op == dbf::IoOp::Read && path == list && ++n == k;
        });
        QString why;
        const std::optional<QStringList> read = firmListFolders(list, &why);
        // Any answer that comes back must equal the whole list, never part of it.
        if (read) EXPECT_EQ(*read, rows) << "read " << k << " of " << reads << " failed";
        if (why == QStringLiteral("не може да бъде прочетен докрай")) ++stoppedShort;
    }
    // At least one failing read must be reported with the reason for a list read only in part.
    EXPECT_GT(stoppedShort, 0);
}

TEST_F(Uninstalling, WithoutAnInstallationNothingChanges) {
    const QString program = home + QStringLiteral("/Programs/НУВ");
    InstallRun install({program, program + QStringLiteral("/data")}, kPayload, payload);
    ASSERT_TRUE(install.run()) << install.failure();
    // With the key gone, fromRegistry names no installation.
    ASSERT_TRUE(REMOVEREGS());
    const UninstallReport report = Uninstaller(Installation::fromRegistry()).run(true);
    // The run finishes with nothing removed; the program's files and its record stay.
    EXPECT_TRUE(report.finished) << (report.refused + report.failed).join(u'\n');
    EXPECT_TRUE(report.removed.isEmpty());
    EXPECT_TRUE(exists(program + QStringLiteral("/vudi")));
    EXPECT_TRUE(exists(InstallManifest::pathIn(program)));
}
