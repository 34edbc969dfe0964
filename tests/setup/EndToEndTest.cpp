// The whole road in a private home folder: the wizard driven by clicks and
// typed keys installs into a folder with blanks and Cyrillic letters, the
// installed program starts from the end page, the links parse, and the
// uninstaller removes what the installation made, keeping what it did not.
// Then the failure paths: a program folder that cannot be made, a payload
// file that cannot be written, an uninstallation interrupted and finished by
// a second run.

#include <dlfcn.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "app/FirmList.h"
#include "common/EndedProcess.h"
#include "platform/fs/FileSystem.h"
#include "platform/os/ShellLink.h"
#include "platform/table/RawFile.h"
#include "setup/FinishPage.h"
#include "setup/InstallLock.h"
#include "setup/InstallManifest.h"
#include "setup/InstallPage.h"
#include "setup/Payload.h"
#include "setup/PreviousVersion.h"
#include "setup/SetupApplication.h"
#include "setup/SetupMain.h"
#include "setup/SetupResources.h"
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

// What a run killed midway left carries the id of a process that has ended:
// the copies made at the moment of a kill carry this process's own, which
// runs, and are given `ended` in its place.
void endWriter(const QString& folder, qint64 ended) {
    const QString own = QString::number(::getpid()), gone = QString::number(ended);
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) found << it.next();
    for (const QString& path : found) {
        QString name = QFileInfo(path).fileName();
        name.replace(QStringLiteral(".~") + own + u'-', QStringLiteral(".~") + gone + u'-')
            .replace(u'.' + own + u'-', u'.' + gone + u'-');
        if (name != QFileInfo(path).fileName())
            EXPECT_TRUE(QFile::rename(path, QFileInfo(path).absolutePath() + u'/' + name)) << path;
    }
}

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

// The helper library swapped for one that tells of each link before it writes
// it: calls `atLink` before the link of that name is written, for as long as
// it lives.
class LinkWatch {
  public:
    LinkWatch(QString name, std::function<void()> atLink) {
        watched() = {std::move(name), std::move(atLink)};
        handle_ = ::dlopen(WINUTIL_WATCH, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle_, nullptr) << ::dlerror();
        if (!handle_) return;
        set_ = reinterpret_cast<Set>(::dlsym(handle_, "setShortCutWatcher"));
        EXPECT_NE(set_, nullptr);
        if (set_) set_(&told);
        setWinUtilLibrary(QStringLiteral(WINUTIL_WATCH));
    }
    ~LinkWatch() {
        setWinUtilLibrary(QStringLiteral(WINUTIL_LIBRARY));
        if (set_) set_(nullptr);
        if (handle_) ::dlclose(handle_);
        watched() = {};
    }
    LinkWatch(const LinkWatch&) = delete;
    LinkWatch& operator=(const LinkWatch&) = delete;

  private:
    using Set = void (*)(void (*)(const char*, const char*));
    static std::pair<QString, std::function<void()>>& watched() {
        static std::pair<QString, std::function<void()>> w;
        return w;
    }
    static void told(const char*, const char* name) {
        if (watched().second && QString::fromUtf8(name) == watched().first) watched().second();
    }
    void* handle_ = nullptr;
    Set set_ = nullptr;
};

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
        QString endText;
        double progressMaximum = 0;
        double progressShown = 0;
    };

    // Runs the installer's wizard as a user would: accepts the agreement, types
    // the program folder, keeps or clears the links, installs, and on the end
    // page does what `atEnd` does (by default: "Изход").
    Outcome install(bool links = true, std::function<void(FinishPage*)> atEnd = {}) {
        return installWith(links, links, std::move(atEnd));
    }
    // The same, with the desktop link and the start-menu group as told.
    Outcome installWith(bool desktop, bool startMenu, std::function<void(FinishPage*)> atEnd = {}) {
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
                      const QMap<QString, bool> wanted{
                          {QStringLiteral("Desktop икона на НУВ Документи"), desktop},
                          {QStringLiteral("Start menu програмна група на НУВ Документи"), startMenu}};
                      for (xb::Part* p : type->drawingArea()->childList())
                          if (auto* c = qobject_cast<xb::CheckBox*>(p);
                              c && wanted.contains(c->caption()) && !wanted.value(c->caption()))
                              click(c);
                      key(type->NextButton, Qt::Key_Return);
                  })
            .when(current(page), [&] { click(page->NextButton); })
            .when(current(finish), [&] {
                outcome.installed = setup->GetGlobalVar(QStringLiteral("Installed")).toLogical();
                outcome.failedStep = setup->GetGlobalVar(QStringLiteral("FailedStep")).toText();
                outcome.failure = setup->GetGlobalVar(QStringLiteral("FailureText")).toText();
                outcome.status = page->Status->caption();
                outcome.endText = finish->resultText()->caption();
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

    // The uninstaller's main procedure, as the program folder's uninstaller
    // runs it, with the two questions answered.
    QStringList uninstall(int confirm, int firms) {
        BoxAnswers question(QStringLiteral("Потвърждение"), {confirm});
        BoxAnswers firmQuestion(QStringLiteral("Данни на фирмите"), {firms});
        BoxAnswers problems(QStringLiteral("Внимание!"), {1});
        UNINSTALL(program);
        flushDeletes();
        warningPictures = problems.pictures;
        return question.texts + firmQuestion.texts + problems.texts;
    }
    // The icons of the last uninstallation's closing messages.
    QList<QImage> warningPictures;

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
    EXPECT_TRUE(manifest->folder(home + QStringLiteral("/Мои програми")).has_value());
    EXPECT_TRUE(manifest->folder(desktop).has_value());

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
        EXPECT_TRUE(read[i].loads) << links[i];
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

    // 6. Removed with the firms: the user's two files stay, and so do the firm
    // list and the data folder, which the second installation found there and
    // did not make; the closing message, under the warning sign, says why the
    // firm list stays.
    const QStringList removedWithFirms = uninstall(1, 1);
    ASSERT_EQ(removedWithFirms.size(), 3) << removedWithFirms.join(u'|');
    EXPECT_TRUE(removedWithFirms.at(2).contains(
        QStringLiteral("Списъкът на фирмите \"%1/FIRMS.DBF\" остава: той не е записан от инсталацията")
            .arg(program)))
        << removedWithFirms.at(2);
    ASSERT_EQ(warningPictures.size(), 1);
    EXPECT_EQ(warningPictures.at(0), setupPicture(SetupPicture::Warning).drawableImage());
    EXPECT_NE(warningPictures.at(0), setupPicture(SetupPicture::Help).drawableImage());
    EXPECT_FALSE(keyExists());
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/2026")));
    left = QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("05123400.png"), QStringLiteral("FIRMS.DBF"),
                                 QStringLiteral("data"), QStringLiteral("бележки.txt")}));
    EXPECT_EQ(fileBytes(program + QStringLiteral("/FIRMS.DBF")), firmList);
    for (const char* f : {"бележки.txt", "05123400.png", "FIRMS.DBF"})
        QFile::remove(program + u'/' + QString::fromUtf8(f));
    QDir().rmdir(data);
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

// A step that fails takes back what the installation wrote, before the end
// page says so: the home folder is as it was, and no registry key is left.
TEST_F(EndToEnd, AFailedStepTakesBackWhatTheInstallationWrote) {
    struct Case {
        const char* name;
        fs::FaultHook fault;
        QString step;
        QString failure;
        std::function<void()> prepare = {};
    };
    // In the desktop folder, a folder by the name of the link.
    const QString linkFolder = home + QStringLiteral("/Desktop/НУВ Документи.desktop");
    const QList<Case> cases{
        {"the data folder",
         [](fs::Op op, const QString& path) {
             return op == fs::Op::MakeDir && path.endsWith(QStringLiteral("/data"));
         },
         QStringLiteral("Създаване на директории..."),
         QStringLiteral("Директорията \"%1/data\" не може да бъде създадена: достъпът е отказан.")
             .arg(program)},
        {"a payload file",
         [](fs::Op op, const QString& path) {
             return op == fs::Op::Write && path.endsWith(QStringLiteral("/uninstall"));
         },
         QStringLiteral("Копиране на файл uninstall"),
         QStringLiteral("Файлът \"%1/uninstall\" не може да бъде записан: достъпът е отказан.").arg(program)},
        {"the last payload file",
         [last = payloadFiles().last().name](fs::Op op, const QString& path) {
             return op == fs::Op::Write && path.endsWith(u'/' + last);
         },
         QStringLiteral("Копиране на файл ") + payloadFiles().last().name,
         QStringLiteral("Файлът \"%1/%2\" не може да бъде записан: достъпът е отказан.")
             .arg(program, payloadFiles().last().name)},
        {"the firm list",
         [](fs::Op op, const QString& path) {
             return op == fs::Op::Rename && path.endsWith(QStringLiteral("/FIRMS.DBF"));
         },
         QStringLiteral("Създаване на списъка на фирмите..."),
         QStringLiteral("Списъкът на фирмите \"%1/FIRMS.DBF\" не може да бъде създаден: достъпът е отказан.")
             .arg(program)},
        {"the record that names the firm list, while the list is still its work file",
         [&](fs::Op op, const QString& path) {
             return op == fs::Op::Write && path == InstallManifest::pathIn(program) &&
                    !QDir(program).entryList({QStringLiteral("FIRMS.DBF.~*")}, QDir::Files).isEmpty();
         },
         QStringLiteral("Създаване на списъка на фирмите..."),
         QStringLiteral("Записът на инсталацията \"%1\" не може да бъде записан: достъпът е отказан.")
             .arg(InstallManifest::pathIn(program))},
        {"the desktop link",
         {},
         QStringLiteral("Създаване на икони и/или програмна група..."),
         QStringLiteral("Връзката \"НУВ Документи\" не може да бъде записана в \"%1/Desktop\": на това място "
                        "има папка.")
             .arg(home),
         [&] { ASSERT_TRUE(QDir().mkpath(linkFolder)); }},
    };
    for (const Case& c : cases) {
        if (c.prepare) c.prepare();
        const auto before = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
        Outcome outcome;
        {
            fs::ScopedFault fault(c.fault);
            outcome = install();
        }
        EXPECT_FALSE(outcome.installed) << c.name;
        EXPECT_EQ(outcome.failedStep, c.step) << c.name;
        EXPECT_EQ(outcome.failure, c.failure) << c.name;
        EXPECT_TRUE(outcome.endText.contains(QStringLiteral("Записаното от тази инсталация е премахнато.")))
            << outcome.endText;
        EXPECT_FALSE(outcome.endText.contains(QStringLiteral("програмата за премахване"))) << outcome.endText;
        EXPECT_FALSE(keyExists()) << c.name;
        EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), before) << c.name;
        QDir(home + QStringLiteral("/Desktop")).removeRecursively();
    }
}

// A failed installation over an earlier one takes back only what it added:
// the files the earlier one recorded (which it wrote again) stay recorded, and
// the earlier registry values are put back, so that the earlier installation
// is still whole and is removed as before.
TEST_F(EndToEnd, AFailedInstallationOverAnEarlierOneLeavesTheEarlierOneWhole) {
    const auto empty = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    ASSERT_TRUE(install().installed);
    const auto installed = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    const auto manifest = InstallManifest::load(InstallManifest::pathIn(program));
    ASSERT_TRUE(manifest.has_value());
    // The second time without links.
    {
        fs::ScopedFault fault([last = payloadFiles().last().name](fs::Op op, const QString& path) {
            return op == fs::Op::Write && path.endsWith(u'/' + last);
        });
        EXPECT_FALSE(install(false).installed);
    }
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), installed);
    const auto after = InstallManifest::load(InstallManifest::pathIn(program));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->files(), manifest->files());
    EXPECT_EQ(after->links(), manifest->links());
    EXPECT_EQ(after->folders(), manifest->folders());
    EXPECT_EQ(after->program(), manifest->program());
    EXPECT_EQ(registryValue(QStringLiteral("Program")), program);
    EXPECT_EQ(registryValue(QStringLiteral("Desktop")), home + QStringLiteral("/Desktop"));
    const UninstallReport report = Uninstaller(Installation::fromRegistry()).run(false);
    EXPECT_TRUE(report.finished) << report.refused.join(u'\n') << report.failed.join(u'\n');
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), empty);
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

// A removal that ends after the registry key and before the manifest is
// finished by the uninstaller in the program folder, which finds the
// installation by the manifest beside it.
TEST_F(EndToEnd, ARemovalEndedAfterTheRegistryKeyIsFinishedFromTheProgramFolder) {
    const auto before = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    ASSERT_TRUE(install().installed);
    const QString record = InstallManifest::pathIn(program);
    {
        fs::ScopedFault fault(
            [&](fs::Op op, const QString& path) { return op == fs::Op::Erase && path == record; });
        const UninstallReport first = Uninstaller(Installation::fromRegistry()).run(false);
        EXPECT_FALSE(first.finished);
        EXPECT_EQ(
            first.failed,
            QStringList{QStringLiteral("\"%1\" не може да бъде изтрит: достъпът е отказан").arg(record)});
    }
    EXPECT_FALSE(keyExists());
    EXPECT_TRUE(Installation::fromRegistry().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(record));
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/uninstall")));
    const Installation found = Installation::fromManifestIn(program);
    EXPECT_EQ(found.program, program);
    EXPECT_EQ(found.data, data);
    EXPECT_EQ(found.desktop, home + QStringLiteral("/Desktop"));
    // Another folder holds no installation.
    EXPECT_TRUE(Installation::fromManifestIn(data).isEmpty());
    const UninstallReport second = Uninstaller(found).run(false);
    EXPECT_TRUE(second.finished);
    EXPECT_TRUE(second.failed.isEmpty()) << second.failed.join(u' ');
    EXPECT_TRUE(second.refused.isEmpty()) << second.refused.join(u' ');
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), before);
}

// A failed installation over an installation whose record this version could
// not read before (the previous version's, or a damaged one) takes back only
// what it did: every file of the earlier installation gets back its bytes and
// the record its earlier bytes. A successful installation then writes the
// record anew, and the removal removes it all.
TEST_F(EndToEnd, AFailedReinstallPutsBackTheEarlierInstallationsFilesAndRecord) {
    const auto empty = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    const QString record = InstallManifest::pathIn(program);
    struct Earlier {
        const char* name;
        std::function<QByteArray(const InstallManifest&)> record;
        bool known;  // what the earlier installation made is known, so the removal takes it all
    };
    const QList<Earlier> earlier{
        {"the previous version's record", previousversion::recordOf, true},
        {"a damaged record", [](const InstallManifest&) { return QByteArray("{\"files\": [{\"path\": "); },
         false},
    };
    for (const Earlier& e : earlier) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(install().installed);
        // The files of an earlier version, as its record names them.
        std::optional<InstallManifest> m = InstallManifest::load(record);
        ASSERT_TRUE(m.has_value());
        for (const PayloadFile& f : payloadFiles()) {
            const QByteArray bytes = "earlier version of " + f.name.toUtf8();
            ASSERT_TRUE(writeFile(program + u'/' + f.name, bytes));
            m->addFile(program + u'/' + f.name, bytes);
        }
        ASSERT_TRUE(writeFile(record, e.record(*m)));
        const auto installed = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
        {
            fs::ScopedFault fault([last = payloadFiles().last().name](fs::Op op, const QString& path) {
                return op == fs::Op::Write && path.endsWith(u'/' + last);
            });
            EXPECT_FALSE(install(false).installed);
        }
        EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), installed);
        EXPECT_TRUE(QFile(program + QStringLiteral("/vudi")).permissions() & QFile::ExeOwner);
        EXPECT_EQ(registryValue(QStringLiteral("Program")), program);
        EXPECT_EQ(registryValue(QStringLiteral("Desktop")), home + QStringLiteral("/Desktop"));

        ASSERT_TRUE(install().installed);
        const std::optional<InstallManifest> anew = InstallManifest::load(record);
        ASSERT_TRUE(anew.has_value());
        EXPECT_FALSE(anew->earlierVersion());
        EXPECT_EQ(anew->program().path, program);
        for (const PayloadFile& f : payloadFiles())
            EXPECT_EQ(anew->file(program + u'/' + f.name)->sha256, sha256Hex(*payloadBytes(f.name)))
                << f.name;
        const UninstallReport report = Uninstaller(Installation::fromRegistry()).run(false);
        EXPECT_TRUE(report.finished) << (report.refused + report.failed).join(u'\n');
        if (e.known) {
            EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), empty);
        } else {
            // The firm list and the folders that only the damaged record knew
            // were the installation's stay.
            for (const PayloadFile& f : payloadFiles())
                EXPECT_FALSE(QFileInfo::exists(program + u'/' + f.name)) << f.name;
            EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/FIRMS.DBF")));
        }
    }
}

// The links of a second installation have the first one's names: a second
// installation that fails after its links gives the first its links back.
TEST_F(EndToEnd, AFailedInstallationIntoASecondFolderGivesTheFirstItsLinksBack) {
    const auto empty = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    ASSERT_TRUE(install().installed);
    const auto installed = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    const QString first = program;
    program = home + QStringLiteral("/Втора инсталация");
    {
        // The record of the second installation cannot be written once its
        // desktop link is there.
        const QString desktopLink = home + QStringLiteral("/Desktop/НУВ Документи.desktop");
        fs::ScopedFault fault([&](fs::Op op, const QString& path) {
            QFile link(desktopLink);
            return op == fs::Op::Write && path == InstallManifest::pathIn(program) &&
                   link.open(QIODevice::ReadOnly) && link.readAll().contains(program.toUtf8());
        });
        const Outcome outcome = install();
        EXPECT_FALSE(outcome.installed);
        EXPECT_EQ(outcome.failedStep, QStringLiteral("Създаване на икони и/или програмна група..."));
    }
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), installed);
    EXPECT_EQ(registryValue(QStringLiteral("Program")), first);
    program = first;
    const UninstallReport report = Uninstaller(Installation::fromRegistry()).run(false);
    EXPECT_TRUE(report.finished) << (report.refused + report.failed).join(u'\n');
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), empty);
}

// Installed again with one of the two links: the links of the first
// installation that the second does not write again are still the
// installation's, and the removal takes every link it made.
TEST_F(EndToEnd, AReinstallWithOneOfTheLinksLeavesNothingAtTheRemoval) {
    const auto empty = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "only the desktop link" : "only the group");
        ASSERT_TRUE(install().installed);
        const Outcome again = installWith(desktop, !desktop);
        ASSERT_TRUE(again.installed) << again.failedStep << ": " << again.failure;
        // The registry names the one link asked for.
        EXPECT_EQ(registryValue(desktop ? QStringLiteral("StartMenu") : QStringLiteral("Desktop")),
                  QString());
        const QStringList told = uninstall(1, 1);
        EXPECT_EQ(told.size(), 1) << told.join(u'|');
        EXPECT_FALSE(keyExists());
        EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), empty);
    }
}

// While one installation or removal runs, another stops before it writes
// anything and says why.
TEST_F(EndToEnd, OneInstallationOrRemovalAtATime) {
    const auto empty = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    const QString busy = QStringLiteral(
        "В момента тече друга инсталация или премахване на НУВ Документи. Изчакайте да завърши и опитайте "
        "отново.");
    {
        const InstallLock other;
        ASSERT_TRUE(other.held()) << other.error();
        const auto before = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
        const Outcome outcome = install();
        EXPECT_FALSE(outcome.installed);
        EXPECT_EQ(outcome.failure, busy);
        EXPECT_FALSE(keyExists());
        EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), before);
    }
    ASSERT_TRUE(install().installed);
    {
        const InstallLock other;
        ASSERT_TRUE(other.held()) << other.error();
        const auto installed = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
        const QStringList told = uninstall(1, 1);
        ASSERT_EQ(told.size(), 1) << told.join(u'|');
        EXPECT_EQ(told.at(0), busy);
        EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), installed);
        EXPECT_TRUE(keyExists());
        // A second lock is refused while the first is held.
        EXPECT_FALSE(InstallLock().held());
    }
    EXPECT_EQ(uninstall(1, 1).size(), 1);
    EXPECT_FALSE(keyExists());
    EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), empty);
}

// What a write killed before its rename left beside a payload file, the
// record, the firm list (also under the name the previous version made it
// under) or a link goes at the next installation; a hidden file of the user's
// that only looks alike stays.
TEST_F(EndToEnd, WhatAKilledCopyLeftGoesAtTheNextInstallation) {
    ASSERT_TRUE(install().installed);
    const QString desktop = home + QStringLiteral("/Desktop");
    // Left by a writer that has ended.
    QStringList leftovers{program + QStringLiteral("/.libvudi.so.4242-0-0123abcd.tmp"),
                          program + QStringLiteral("/dbf/.Menus.DBF.4242-1-89abcdef.tmp"),
                          program + QStringLiteral("/.install-manifest.json.4242-2-00000000.tmp"),
                          program + QStringLiteral("/FIRMS.DBF.~4242-1.~4242-2"),
                          program + QStringLiteral("/FIRMS.DBF.new.~4242-1"),
                          desktop + QStringLiteral("/.НУВ Документи.desktop.4242-4-0123abcd.tmp")};
    const qint64 ended = endedProcessId();
    ASSERT_GT(ended, 0);
    for (QString& f : leftovers) f.replace(QStringLiteral("4242"), QString::number(ended));
    // Like them, or written by a process that runs (this one).
    const QString running = QString::number(::getpid());
    const QStringList mine{program + QStringLiteral("/.notes.txt.4242-0-0123abcd.tmp"),
                           program + QStringLiteral("/.libvudi.so.4242-0-0123abcd.tmp.bak"),
                           program + QStringLiteral("/FIRMS.DBF.new"),
                           program + QStringLiteral("/notes.dbf.~4242-1"),
                           desktop + QStringLiteral("/.notes.desktop.4242-4-0123abcd.tmp"),
                           program + QStringLiteral("/FIRMS.DBF.~%1-1").arg(running),
                           program + QStringLiteral("/.libvudi.so.%1-0-0123abcd.tmp").arg(running)};
    for (const QString& f : leftovers + mine) ASSERT_TRUE(writeFile(f, "half a copy"));
    ASSERT_TRUE(install().installed);
    for (const QString& f : leftovers) EXPECT_FALSE(QFileInfo::exists(f)) << f;
    for (const QString& f : mine) EXPECT_TRUE(QFileInfo::exists(f)) << f;
}

// An installation killed midway: the removal that follows (after a second
// installation, where a row says so) takes what the killed run left, so that
// nothing of the installation stays. A kill at each moment is the home folder
// as it stood then, with the temporary file the write begun then leaves.
TEST_F(EndToEnd, ARemovalAfterAnInstallationKilledMidCopyLeavesNothing) {
    const auto empty = listing(home, {QStringLiteral(".config/vudi/registry.ini")});
    const QString group = home + QStringLiteral("/.local/share/applications/Tiveron Ltd/НУВ Документи");
    using AtKill = std::function<void()>;
    struct Kill {
        const char* moment;
        // A watch that calls its argument at the moment, for as long as it lives.
        std::function<std::shared_ptr<void>(AtKill)> watch;
        QStringList leftovers;  // made by hand: what the write begun then leaves
        bool installedAgain = false;
        // The user's own files, put into the program folder after the kill
        // (with run-time names): they stay.
        QStringList users = {};
    };
    const qint64 ended = endedProcessId();
    ASSERT_GT(ended, 0);
    const QString gone = QString::number(ended);
    const auto fileWrite = [](fs::Op wanted, std::function<QString()> file) {
        return [wanted, file](AtKill atKill) {
            return std::make_shared<fs::ScopedFault>([=](fs::Op op, const QString& path) {
                if (op == wanted && path == file()) atKill();
                return false;
            });
        };
    };
    const QList<Kill> kills{
        {"the copy of the help file",
         fileWrite(fs::Op::Write, [&] { return program + QStringLiteral("/NUV_VUDI.rcc"); }),
         {program + QStringLiteral("/.NUV_VUDI.rcc.%1-3-0123abcd.tmp").arg(gone)}},
        {"the write of the help link",
         [](AtKill atKill) { return std::make_shared<LinkWatch>(helpLinkName(), atKill); },
         {group + QStringLiteral("/.Помощна информация.desktop.%1-5-0123abcd.tmp").arg(gone)}},
        {"the making of the firm list",
         [&](AtKill atKill) {
             return std::make_shared<dbf::ScopedIoFault>([=, this](dbf::IoOp op, const QString& path) {
                 const QFileInfo file(path);
                 if (op == dbf::IoOp::Write && file.absolutePath() == program &&
                     file.fileName().startsWith(QStringLiteral("FIRMS.DBF")))
                     atKill();
                 return false;
             });
         },
         {}},
        {"the first write of the record, before its rename",
         fileWrite(fs::Op::Rename, [&] { return InstallManifest::pathIn(program); }),
         {},
         true},
        {"the first write of the record, before its rename, with the user's settings put in afterwards",
         fileWrite(fs::Op::Rename, [&] { return InstallManifest::pathIn(program); }),
         {},
         true,
         {program + QStringLiteral("/config.xpf"), program + QStringLiteral("/red/vb.red")}},
    };
    const QString atKill = QDir::cleanPath(home + QStringLiteral("/../home-at-kill"));
    for (const Kill& k : kills) {
        SCOPED_TRACE(k.moment);
        bool kept = false;
        {
            const std::shared_ptr<void> watch = k.watch([&] {
                if (!kept)
                    kept = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), home, atKill}) == 0;
            });
            ASSERT_TRUE(install().installed);
        }
        ASSERT_TRUE(kept);
        ASSERT_TRUE(QDir(home).removeRecursively());
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), atKill, home}), 0);
        ASSERT_TRUE(QDir(atKill).removeRecursively());
        endWriter(home, ended);
        for (const QString& f : k.leftovers) ASSERT_TRUE(writeFile(f, "half a write"));
        for (const QString& f : k.users) ASSERT_TRUE(writeFile(f, "the user's own"));
        if (k.installedAgain) ASSERT_TRUE(install().installed);

        const QStringList told = uninstall(1, 1);
        EXPECT_TRUE(told.size() == 1) << told.join(u'|');
        EXPECT_FALSE(keyExists());
        // The user's files stay; without them (and the folders that hold
        // only them) nothing is left.
        for (const QString& f : k.users) {
            EXPECT_EQ(fileBytes(f), QByteArray("the user's own")) << f;
            QFile::remove(f);
            for (QString folder = QFileInfo(f).absolutePath(); folder != home && QDir().rmdir(folder);)
                folder = QFileInfo(folder).absolutePath();
        }
        EXPECT_EQ(listing(home, {QStringLiteral(".config/vudi/registry.ini")}), empty);
    }
}
