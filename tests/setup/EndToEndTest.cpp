// The whole road in a private home folder: the wizard driven by clicks and
// typed keys installs into a folder with blanks and Cyrillic letters, the
// installed program starts from the end page, the links parse, and the
// uninstaller removes what the installation made, keeping what it did not.
// Then the failure paths: a program folder that cannot be made, a payload
// file that cannot be written, an uninstallation interrupted and finished by
// a second run.

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>

#include "app/FirmList.h"
#include "platform/fs/FileSystem.h"
#include "platform/os/ShellLink.h"
#include "setup/FinishPage.h"
#include "setup/InstallManifest.h"
#include "setup/InstallPage.h"
#include "setup/Payload.h"
#include "setup/SetupApplication.h"
#include "setup/SetupMain.h"
#include "setup/SetupTestSupport.h"
#include "setup/TypePage.h"
#include "setup/WelcomePage.h"
#include "ui/controls/ProgressBar.h"
#include "uninstall/Uninstaller.h"
#include "winutil/DesktopEntryCheck.h"

using namespace setuptest;

namespace {

const QString kKey = QStringLiteral("Software\\Tiveron Ltd\\НУВ Документи");

// The names a process opens in one folder, as inotify reports them.
class OpenWatch {
  public:
    explicit OpenWatch(const QString& folder) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(fd_); }
    // Waits until every name was opened (true) or the time is up.
    bool waitFor(const QStringList& names, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            alignas(inotify_event) char buffer[8192];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len) opened << QFile::decodeName(e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
            if (std::all_of(names.begin(), names.end(), [&](const QString& s) { return opened.contains(s); }))
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    QSet<QString> opened;

  private:
    int fd_ = -1;
};

bool alive(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

void stopProcess(qint64 pid) {
    ::kill(pid_t(pid), SIGTERM);
    QElapsedTimer t;
    t.start();
    while (QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) && t.elapsed() < 5000) QThread::msleep(20);
    if (QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) ::kill(pid_t(pid), SIGKILL);
}

class EndToEnd : public PrivateHome {
  protected:
    void SetUp() override {
        PrivateHome::SetUp();
        program = home + QStringLiteral("/Мои програми/НУВ Документи за банката");
        data = program + QStringLiteral("/data");
        // The machine's registry store exists already: it holds other keys.
        ASSERT_TRUE(os::RegistryStore::global().setString(os::kHKeyCurrentUser,
                                                          QStringLiteral("Control Panel\\Desktop"),
                                                          QStringLiteral("Wallpaper"), QString()));
        ASSERT_FALSE(payloadFiles().isEmpty()) << "the payload is not registered";
    }

    struct Outcome {
        bool installed = false;
        QString failedStep;
        QString failure;
        QString status;
        double progressMaximum = 0;
        double progressShown = 0;
    };

    // Runs the installer's wizard as a user would: accepts the agreement, types
    // the program folder, keeps or clears the links, installs, and on the end
    // page does what `atEnd` does (by default: "Изход").
    Outcome install(bool links = true, std::function<void(FinishPage*)> atEnd = {}) {
        SetupApplication* setup = buildWizard();
        const QList<SetupPage*> pages = setup->states();
        auto* welcome = qobject_cast<WelcomePage*>(pages[0]);
        auto* type = qobject_cast<TypePage*>(pages[1]);
        auto* page = qobject_cast<InstallPage*>(pages[2]);
        auto* finish = qobject_cast<FinishPage*>(pages[3]);
        Outcome outcome;
        Script script([setup] { setup->Destroy(); });
        auto current = [setup](SetupPage* p) {
            return [setup, p] { return setup->CurrentState == p && p->isVisible(); };
        };
        script
            .when(current(welcome),
                  [&] {
                      click(welcome->acceptButton());
                      click(welcome->NextButton);
                  })
            .when(current(type),
                  [&] {
                      typeInto(type->programDirBox(), program);
                      if (!links)
                          for (xb::Part* p : type->drawingArea()->childList())
                              if (auto* c = qobject_cast<xb::CheckBox*>(p); c && c->tabStop()) click(c);
                      type->NextButton->setFocus();
                      key(Qt::Key_Return);
                  })
            .when(current(page), [&] { click(page->NextButton); })
            .when(current(finish), [&] {
                outcome.installed = setup->GetGlobalVar(QStringLiteral("Installed")).toLogical();
                outcome.failedStep = setup->GetGlobalVar(QStringLiteral("FailedStep")).toText();
                outcome.failure = setup->GetGlobalVar(QStringLiteral("FailureText")).toText();
                outcome.status = page->Status->caption();
                outcome.progressMaximum = page->Progress->maximum();
                outcome.progressShown = page->Progress->displayed();
                if (atEnd)
                    atEnd(finish);
                else
                    click(finish->NextButton);
            });
        script.start();
        setup->Run();
        EXPECT_TRUE(script.finished());
        flushDeletes();
        return outcome;
    }

    // The uninstaller's main procedure with the two questions answered.
    QStringList uninstall(int confirm, int firms) {
        BoxAnswers question(QStringLiteral("Потвърждение"), {confirm});
        BoxAnswers firmQuestion(QStringLiteral("Данни на фирмите"), {firms});
        BoxAnswers problems(QStringLiteral("Внимание!"), {1});
        UNINSTALL();
        flushDeletes();
        return question.texts + firmQuestion.texts + problems.texts;
    }

    bool keyExists() const { return os::RegistryStore::global().keyExists(os::kHKeyLocalMachine, kKey); }

    QString program;
    QString data;
};

}  // namespace

TEST_F(EndToEnd, InstallStartRemoveKeepingTheFirmsThenRemoveThemToo) {
    const auto before = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    const QList<PayloadFile> files = payloadFiles();
    QStringList names;
    for (const PayloadFile& f : files) names << f.name;
    for (const char* n : {"libvudi.so", "vudi", "uninstall", "NUV_VUDI.rcc", "dbf/Menus.DBF", "dbf/dconf.dbf",
                          "dbf/index.dbf"})
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;

    // 1. The installation, ending with the program button of the end page.
    qint64 pid = 0;
    std::unique_ptr<OpenWatch> watch;
    const Outcome done = install(true, [&](FinishPage* finish) {
        watch = std::make_unique<OpenWatch>(program);
        click(finish->programButton());
        pid = finish->startedProcess();
    });
    ASSERT_TRUE(done.installed) << done.failedStep << ": " << done.failure;
    EXPECT_EQ(done.status, QStringLiteral("Създаване на икони и/или програмна група..."));
    EXPECT_EQ(done.progressMaximum, installStepCount(int(files.size()), true));
    EXPECT_GE(done.progressShown, done.progressMaximum);

    // Every payload file as carried, the programs runnable.
    for (const PayloadFile& f : files) {
        const QString path = program + u'/' + f.name;
        EXPECT_EQ(fileBytes(path), payloadBytes(f.name).value_or(QByteArray())) << f.name;
        EXPECT_EQ(bool(QFile(path).permissions() & QFile::ExeOwner), f.executable) << f.name;
    }
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/FIRMS.DBF")));
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(registryValue(QStringLiteral("Program")), program);
    EXPECT_EQ(registryValue(QStringLiteral("Data")), data);
    const QString desktop = home + QStringLiteral("/Desktop");
    const QString group = home + QStringLiteral("/.local/share/applications/Tiveron Ltd/НУВ Документи");
    EXPECT_EQ(registryValue(QStringLiteral("Desktop")), desktop);
    EXPECT_EQ(registryValue(QStringLiteral("StartMenu")), group);

    const auto manifest = InstallManifest::load(InstallManifest::pathIn(program));
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->files().size(), files.size() + 1);  // with the firm list
    for (const InstallManifest::Entry& e : manifest->files())
        EXPECT_EQ(sha256Hex(fileBytes(e.path)), e.sha256) << e.path;
    EXPECT_TRUE(manifest->folders().contains(home + QStringLiteral("/Мои програми")));
    EXPECT_TRUE(manifest->folders().contains(desktop));

    // The links exist and start the installed programs.
    const QStringList links{
        desktop + QStringLiteral("/НУВ Документи.desktop"), group + QStringLiteral("/НУВ Документи.desktop"),
        group + QStringLiteral("/Помощна информация.desktop"), group + QStringLiteral("/Премахване.desktop")};
    EXPECT_EQ(manifest->links().size(), links.size());
    const QList<desktopcheck::Reading> read = desktopcheck::readWithGLib(links);
    ASSERT_EQ(read.size(), links.size());
    const QString launcher = program + QStringLiteral("/vudi");
    const QList<QStringList> commands{
        {launcher},
        {launcher},
        {launcher, QStringLiteral("--help-file"), program + QStringLiteral("/NUV_VUDI.rcc")},
        {program + QStringLiteral("/uninstall")}};
    for (int i = 0; i < links.size(); ++i) {
        EXPECT_EQ(read[i].exec, commands[i]) << links[i];
        EXPECT_EQ(read[i].path, program);
        EXPECT_EQ(desktopcheck::validate(links[i]), QString());
    }

    // 2. The installed program, a process of its own, loaded the installed
    // library and reached the firm choice over the installed firm list.
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(watch->waitFor({QStringLiteral("libvudi.so"), QStringLiteral("FIRMS.DBF")}, 30000))
        << QStringList(watch->opened.values()).join(u' ');
    QThread::sleep(2);
    EXPECT_TRUE(alive(pid));
    EXPECT_TRUE(fileBytes(QStringLiteral("/proc/%1/maps").arg(pid))
                    .contains(QFile::encodeName(program + "/libvudi.so")));
    stopProcess(pid);

    // The user's own things: a firm with its data, a note of theirs and an
    // exported picture in the program folder.
    const QString firm = data + QStringLiteral("/2026/F01/VUDI");
    ASSERT_TRUE(writeFile(firm + QStringLiteral("/BANK.DBF"), "the firm's banks"));
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(program);
        ExclusiveFirmList list;
        ASSERT_TRUE(list.isOpen()) << list.error();
        ASSERT_TRUE(list.append({QStringLiteral("Тест ООД"), firm + u'/', QStringLiteral("2026"), 1}));
        list.close();
        QDir::setCurrent(previous);
    }
    const QByteArray firmList = fileBytes(program + QStringLiteral("/FIRMS.DBF"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/бележки.txt"), "mine"));
    ASSERT_TRUE(writeFile(program + QStringLiteral("/05123400.png"), "an exported page"));

    // 3. Cancel (the preselected answer) changes nothing.
    const auto installed = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    EXPECT_EQ(uninstall(0, 0).size(), 1);
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), installed);
    EXPECT_TRUE(keyExists());

    // 4. Removed, the firms kept (the second question's default).
    const QStringList asked = uninstall(1, 0);
    ASSERT_EQ(asked.size(), 2) << asked.join(u'|').toStdString();
    EXPECT_TRUE(asked.at(1).contains(data));
    EXPECT_FALSE(keyExists());
    EXPECT_TRUE(os::RegistryStore::global().keyExists(os::kHKeyLocalMachine,
                                                      QStringLiteral("Software\\Tiveron Ltd")));
    for (const InstallManifest::Entry& e : manifest->files())
        if (!e.path.endsWith(QStringLiteral("/FIRMS.DBF"))) EXPECT_FALSE(QFileInfo::exists(e.path)) << e.path;
    for (const QString& l : links) EXPECT_FALSE(QFileInfo::exists(l)) << l;
    EXPECT_FALSE(QFileInfo::exists(InstallManifest::pathIn(program)));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/dbf")));
    EXPECT_FALSE(QFileInfo::exists(desktop));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.local/share/applications")));
    EXPECT_EQ(fileBytes(firm + QStringLiteral("/BANK.DBF")), QByteArray("the firm's banks"));
    EXPECT_EQ(fileBytes(program + QStringLiteral("/FIRMS.DBF")), firmList);
    EXPECT_EQ(fileBytes(program + QStringLiteral("/бележки.txt")), QByteArray("mine"));
    EXPECT_EQ(fileBytes(program + QStringLiteral("/05123400.png")), QByteArray("an exported page"));
    QStringList left = QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("05123400.png"), QStringLiteral("FIRMS.DBF"),
                                 QStringLiteral("data"), QStringLiteral("бележки.txt")}));

    // 5. Installed again over what was kept: the firm list keeps its rows.
    ASSERT_TRUE(install(false).installed);
    EXPECT_EQ(fileBytes(program + QStringLiteral("/FIRMS.DBF")), firmList);
    EXPECT_EQ(registryValue(QStringLiteral("Desktop")), QStringLiteral("<missing>"));

    // 6. Removed with the firms: only the user's two files stay.
    ASSERT_EQ(uninstall(1, 1).size(), 2);
    EXPECT_FALSE(keyExists());
    left = QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("05123400.png"), QStringLiteral("бележки.txt")}));
    QFile::remove(program + QStringLiteral("/бележки.txt"));
    QFile::remove(program + QStringLiteral("/05123400.png"));
    QDir().rmdir(program);
    QDir().rmdir(QFileInfo(program).absolutePath());
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), before);
}

TEST_F(EndToEnd, AProgramFolderThatCannotBeMadeWritesNothing) {
    ASSERT_TRUE(writeFile(home + QStringLiteral("/Мои програми"), "a file where the folder must be"));
    const auto before = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    const Outcome outcome = install();
    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(outcome.failedStep, QStringLiteral("Създаване на директории..."));
    EXPECT_TRUE(outcome.failure.contains(QStringLiteral("не е директория"))) << outcome.failure;
    EXPECT_FALSE(keyExists());
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), before);
}

TEST_F(EndToEnd, APayloadFileThatCannotBeWrittenStopsTheInstallationAndIsNotRecorded) {
    fs::ScopedFault fault([](fs::Op op, const QString& path) {
        return op == fs::Op::Write && path.endsWith(QStringLiteral("/uninstall"));
    });
    const Outcome outcome = install();
    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(outcome.failedStep, QStringLiteral("Копиране на файл uninstall"));
    EXPECT_EQ(outcome.status, QStringLiteral("Копиране на файл uninstall"));
    const auto manifest = InstallManifest::load(InstallManifest::pathIn(program));
    ASSERT_TRUE(manifest.has_value());
    QStringList written;
    for (const InstallManifest::Entry& e : manifest->files()) written << QFileInfo(e.path).fileName();
    EXPECT_EQ(written, (QStringList{QStringLiteral("libvudi.so"), QStringLiteral("vudi")}));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/uninstall")));
    EXPECT_TRUE(manifest->links().isEmpty());
    // What was written goes with the uninstaller.
    const UninstallReport report = Uninstaller(Installation::fromRegistry()).run(false);
    EXPECT_TRUE(report.finished);
    EXPECT_TRUE(report.failed.isEmpty()) << report.failed.join(u' ');
    EXPECT_FALSE(keyExists());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/Мои програми")));
}

TEST_F(EndToEnd, AnInterruptedRemovalIsFinishedByASecondRun) {
    const auto before = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    ASSERT_TRUE(install().installed);
    {
        // The run stops removing after four files, as if it had been ended.
        int erased = 0;
        fs::ScopedFault fault([&](fs::Op op, const QString&) { return op == fs::Op::Erase && ++erased > 4; });
        const UninstallReport first = Uninstaller(Installation::fromRegistry()).run(false);
        EXPECT_FALSE(first.finished);
        EXPECT_FALSE(first.failed.isEmpty());
        EXPECT_EQ(first.removed.size(), 4);
    }
    EXPECT_TRUE(keyExists());
    EXPECT_TRUE(QFileInfo::exists(InstallManifest::pathIn(program)));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/libvudi.so")));
    const UninstallReport second = Uninstaller(Installation::fromRegistry()).run(false);
    EXPECT_TRUE(second.finished);
    EXPECT_TRUE(second.failed.isEmpty()) << second.failed.join(u' ');
    EXPECT_TRUE(second.refused.isEmpty()) << second.refused.join(u' ');
    EXPECT_FALSE(keyExists());
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), before);
}
