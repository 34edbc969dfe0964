// The helper library through its C interface, loaded by file name as the
// installer loads it.

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>

#include "platform/gui/Desktop.h"
#include "platform/os/ShellLink.h"
#include "winutil/DesktopEntryCheck.h"

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace {

// The library, loaded once for the whole test.
struct Library {
    void* handle = ::dlopen(WINUTIL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    template <class Fn>
    Fn get(const char* name) const {
        return reinterpret_cast<Fn>(::dlsym(handle, name));
    }
};

const Library& lib() {
    static Library l;
    return l;
}

QString shortcut(const QString& target, const QString& folder, const QString& args, const QString& work,
                 const QString& name) {
    using Fn = const char* (*)(const char*, const char*, const char*, const char*, const char*);
    const QByteArray a = target.toUtf8(), b = folder.toUtf8(), c = args.toUtf8(), d = work.toUtf8(),
                     e = name.toUtf8();
    return QString::fromUtf8(lib().get<Fn>("WinShortCut")(a.data(), b.data(), c.data(), d.data(), e.data()));
}

QString folders(const QString& name) {
    using Fn = const char* (*)(const char*);
    return QString::fromUtf8(lib().get<Fn>("WinFolders")(name.toUtf8().constData()));
}

// A private home folder with the XDG variables that would point elsewhere unset.
struct PrivateHome {
    QTemporaryDir dir;
    QByteArray oldHome = qgetenv("HOME");
    PrivateHome() {
        qputenv("HOME", QFile::encodeName(dir.path()));
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DESKTOP_DIR"})
            qunsetenv(v);
    }
    ~PrivateHome() { qputenv("HOME", oldHome); }
    QString path() const { return dir.path(); }
};

}  // namespace

TEST(WinUtil, ExportsTheSixFunctionsByName) {
    ASSERT_NE(lib().handle, nullptr) << ::dlerror();
    for (const char* name : {"CaptionHeight", "WinShortCut", "WinFolders", "StrXor", "Rand", "GrepFile"})
        EXPECT_NE(::dlsym(lib().handle, name), nullptr) << name;
    // Nothing of the platform libraries linked into it is visible.
    EXPECT_EQ(::dlsym(lib().handle, "_ZN2os18desktopEntryTextERKNS_9ShellLinkE"), nullptr);
}

// A folder with blanks, quotes, "%", "$" and every other reserved character
// still starts the right program with the right arguments: the written file
// read back by GLib and by our reader gives the same argument list, and the
// validator accepts it.
TEST(WinUtil, ShortcutsKeepEveryArgumentWhateverTheFolderHolds) {
    QTemporaryDir tmp;
    const QStringList names{
        QStringLiteral("Програма с интервали"), QStringLiteral("quote\"d and 'single'"),
        QStringLiteral("100% $HOME `date`"),    QStringLiteral("semi; a&b | c > d < e"),
        QStringLiteral("glob * ? # (x) ~"),     QStringLiteral(" blank at both ends "),
    };
    QStringList files;
    QList<QStringList> expected;
    for (const QString& n : names) {
        const QString folder = tmp.path() + u'/' + n;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/vudi");
        // A backslash separates folders in the program's paths, so none stands in
        // a folder name; arguments may hold one.
        const QStringList args{QStringLiteral("--help-file"), folder + QStringLiteral("/NUV_VUDI.rcc"),
                               QStringLiteral("a\\b\\\\c %% \"\\$x\""), QString()};
        const QString made = shortcut(target, folder, os::joinExecArguments(args), folder,
                                      QStringLiteral("Помощна информация"));
        ASSERT_EQ(made, folder + QStringLiteral("/Помощна информация.desktop")) << n;
        EXPECT_TRUE(QFile(made).permissions() & QFile::ExeOwner);
        EXPECT_EQ(desktopcheck::validate(made), QString()) << n;
        QFile f(made);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto entry = os::readDesktopEntry(QString::fromUtf8(f.readAll()));
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(os::execArguments(entry->value(QStringLiteral("Exec"))), QStringList{target} + args) << n;
        EXPECT_EQ(entry->value(QStringLiteral("Path")), folder);
        files << made;
        expected << QStringList{target} + args;
    }
    const QList<desktopcheck::Reading> glib = desktopcheck::readWithGLib(files);
    ASSERT_EQ(glib.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_EQ(glib[i].exec, expected[i]) << files[i];
        EXPECT_EQ(glib[i].path, QFileInfo(files[i]).absolutePath());
        EXPECT_EQ(glib[i].name, QStringLiteral("Помощна информация"));
    }
}

TEST(WinUtil, BlankFolderAndNameTakeTheDesktopAndTheProgramName) {
    PrivateHome home;
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/Desktop")));
    const QString target = QStringLiteral("/opt/НУВ Документи/vudi");
    const QString expected = home.path() + QStringLiteral("/Desktop/vudi.desktop");
    EXPECT_EQ(shortcut(target, QString(), QString(), QString(), QString()), expected);
    EXPECT_EQ(shortcut(target, QStringLiteral(" \t "), QString(), QString(), QStringLiteral("  ")), expected);
    // A link of the same name is replaced.
    EXPECT_EQ(shortcut(QStringLiteral("/opt/x/vudi"), QString(), QString(), QString(), QString()), expected);
    QFile f(expected);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Exec=/opt/x/vudi\n"));
}

TEST(WinUtil, AShortcutThatCannotBeMadeGivesNoPath) {
    QTemporaryDir tmp;
    const QString target = QStringLiteral("/opt/vudi/vudi");
    EXPECT_EQ(
        shortcut(target, tmp.path() + QStringLiteral("/missing"), QString(), QString(), QStringLiteral("a")),
        QString());
    EXPECT_EQ(shortcut(target, tmp.path(), QString(), QString(), QStringLiteral("../escape")), QString());
    EXPECT_EQ(shortcut(target, tmp.path(), QStringLiteral("\"unclosed"), QString(), QStringLiteral("a")),
              QString());
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A link folder with a "." or ".." step, a relative folder (which would be
// taken from the current folder, and its path handed back relative), a
// relative target and a link name with a line break or another control
// character (of either code table, or a line or paragraph separator) are
// refused.
TEST(WinUtil, ShortcutsRefuseFoldersThatAreNotFullPathsAndNamesWithControlCharacters) {
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/sub/inner")));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    const QString target = QStringLiteral("/opt/vudi/vudi");
    for (const QString& folder :
         {tmp.path() + QStringLiteral("/sub/.."), tmp.path() + QStringLiteral("/sub/inner/../.."),
          tmp.path() + QStringLiteral("/./sub"), QStringLiteral("sub"), QStringLiteral("./sub")})
        EXPECT_EQ(shortcut(target, folder, QString(), QString(), QStringLiteral("a")), QString()) << folder;
    for (const QString& name :
         {QStringLiteral("a\nb"), QStringLiteral("a\rb"), QStringLiteral("tab\tin"), QStringLiteral("bell\a"),
          QStringLiteral("del\x7f"), QStringLiteral("c1\u0085"), QStringLiteral("csi\u009b"),
          QStringLiteral("c1 first \u0080"), QStringLiteral("line\u2028sep"),
          QStringLiteral("para\u2029sep")})
        EXPECT_EQ(shortcut(target, tmp.path(), QString(), QString(), name), QString()) << name;
    for (const QString& relative :
         {QStringLiteral("vudi"), QStringLiteral("./vudi"), QStringLiteral("bin/vudi")})
        EXPECT_EQ(shortcut(relative, tmp.path(), QString(), QString(), QStringLiteral("a")), QString())
            << relative;
    QDir::setCurrent(previous);
    QStringList left;
    QDirIterator it(tmp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) left << it.next();
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ');
    // The same folder as a full path is taken, and so is a name with letters
    // beside the control characters (U+00A0 and above).
    EXPECT_EQ(
        shortcut(target, tmp.path() + QStringLiteral("/sub"), QString(), QString(), QStringLiteral("a")),
        tmp.path() + QStringLiteral("/sub/a.desktop"));
    EXPECT_EQ(shortcut(target, tmp.path() + QStringLiteral("/sub"), QString(), QString(),
                       QStringLiteral("Ä\u00a0ÿ НУВ")),
              tmp.path() + QStringLiteral("/sub/Ä\u00a0ÿ НУВ.desktop"));
}

TEST(WinUtil, FoldersAreReadWithoutRegardToCaseAndNothingIsMade) {
    PrivateHome home;
    EXPECT_EQ(folders(QStringLiteral("Desktop")), home.path() + QStringLiteral("/Desktop"));
    EXPECT_EQ(folders(QStringLiteral("desktop")), home.path() + QStringLiteral("/Desktop"));
    EXPECT_EQ(folders(QStringLiteral("PROGRAMS")),
              home.path() + QStringLiteral("/.local/share/applications"));
    EXPECT_EQ(folders(QStringLiteral("Start Menu")),
              home.path() + QStringLiteral("/.local/share/applications"));
    EXPECT_EQ(folders(QStringLiteral("No Such Folder")), QString());
    EXPECT_EQ(folders(QString()), QString());
    EXPECT_TRUE(
        QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST(WinUtil, GrepFileMatchesLinesByTheRulesOfItsCase) {
    QTemporaryDir tmp;
    const QString file = tmp.path() + QStringLiteral("/t.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("first LINE of TEXT\r\nКИРИЛИЦА и latin\n\nend\x1Ahidden after the mark\n");
    f.close();
    using Fn = int (*)(const char*, const char*, int);
    const auto grep = lib().get<Fn>("GrepFile");
    const QByteArray name = file.toUtf8();
    struct Case {
        const char* text;
        int caseSensitive;
        int found;
    };
    for (const Case& c : {Case{"line of text", 0, 1}, Case{"line of text", 1, 0}, Case{"LINE of TEXT", 1, 1},
                          Case{"LATIN", 0, 1}, Case{"кириллица", 0, 0}, Case{"кирилица", 0, 0},
                          Case{"КИРИЛИЦА", 1, 1}, Case{"text\r", 1, 0}, Case{"", 0, 0}, Case{"end", 1, 1},
                          Case{"hidden", 0, 0}, Case{"line of text", 256, 1}})
        EXPECT_EQ(grep(c.text, name.constData(), c.caseSensitive), c.found)
            << c.text << " " << c.caseSensitive;
    EXPECT_EQ(grep("first", (file + QStringLiteral(".missing")).toUtf8().constData(), 1), 0);
}

// The file is read in pieces: a text that crosses the edge of one, and a CR
// at the edge that stands before the LF of the next, read as within a line.
TEST(WinUtil, GrepFileFindsTheSameAcrossTheEdgesOfWhatItReads) {
    QTemporaryDir tmp;
    using Fn = int (*)(const char*, const char*, int);
    const auto grep = lib().get<Fn>("GrepFile");
    const QString file = tmp.path() + QStringLiteral("/long.txt");
    auto write = [&](const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const QByteArray name = file.toUtf8();
    for (int edge : {64 * 1024, 128 * 1024, 256 * 1024}) {
        for (int shift = -8; shift <= 8; ++shift) {
            // One long line with the text around the edge.
            ASSERT_TRUE(write(QByteArray(edge + shift, 'x') + "needle" + QByteArray(100, 'y')));
            EXPECT_EQ(grep("needle", name.constData(), 1), 1) << edge << " " << shift;
            EXPECT_EQ(grep("NEEDLE", name.constData(), 0), 1) << edge << " " << shift;
            EXPECT_EQ(grep("xneedley", name.constData(), 1), 1) << edge << " " << shift;
            EXPECT_EQ(grep("needlex", name.constData(), 1), 0) << edge << " " << shift;
            // A line break right before it: the text still matches, one spanning the break does not.
            ASSERT_TRUE(write(QByteArray(edge + shift, 'x') + "\r\nneedle"));
            EXPECT_EQ(grep("needle", name.constData(), 1), 1) << edge << " " << shift;
            EXPECT_EQ(grep("x\r", name.constData(), 1), 0) << edge << " " << shift;
            EXPECT_EQ(grep("xneedle", name.constData(), 1), 0) << edge << " " << shift;
            // A CR inside a line is part of it.
            ASSERT_TRUE(write(QByteArray(edge + shift, 'x') + "\ry"));
            EXPECT_EQ(grep("x\ry", name.constData(), 1), 1) << edge << " " << shift;
        }
    }
}

// A file with no line break at all is read with bounded memory: a process
// that may grow by 64 MiB finds a text after 256 MiB without a line break.
TEST(WinUtil, GrepFileReadsALineLongerThanMemoryAllows) {
    QTemporaryDir tmp;
    const QString fifo = tmp.path() + QStringLiteral("/endless");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ::signal(SIGPIPE, SIG_IGN);
    QProcess helper;
    helper.start(QStringLiteral(WINUTIL_GREP_HELPER),
                 {QStringLiteral(WINUTIL_LIBRARY), QStringLiteral("needle"), fifo, QStringLiteral("64")});
    ASSERT_TRUE(helper.waitForStarted());
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const QByteArray block(1 << 20, 'x');
    bool written = true;
    for (int i = 0; i < 256 && written; ++i)
        written = ::write(fd, block.constData(), block.size()) == block.size();
    if (written) written = ::write(fd, "needle", 6) == 6;
    ::close(fd);
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_TRUE(written) << "the helper stopped reading";
    EXPECT_EQ(helper.readAllStandardOutput().trimmed().toStdString(), "1")
        << helper.readAllStandardError().toStdString();
}

TEST(WinUtil, RandStaysInItsRange) {
    using Fn = int (*)(int);
    const auto rand = lib().get<Fn>("Rand");
    QSet<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int r = rand(10);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 9);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 10);
    for (int range : {1, 0, -5}) EXPECT_EQ(rand(range), 0) << range;
}

TEST(WinUtil, StrXorRepeatsTheKeyAndStopsAtTheFirstEqualByte) {
    using Fn = const char* (*)(const char*, const char*);
    const auto strXor = lib().get<Fn>("StrXor");
    EXPECT_EQ(std::string(strXor("abc", "")), "abc");
    EXPECT_EQ(std::string(strXor("", "key")), "");
    EXPECT_EQ(std::string(strXor("abc", "abX")), "");  // the first bytes are equal
    // A key longer than the text: only its first bytes are used.
    EXPECT_EQ(std::string(strXor("ab", "\x01\x02\x03\x04")), std::string("\x60\x60"));
    // The key repeats: "AAAA" ^ "\x01\x02" = "@C@C".
    EXPECT_EQ(std::string(strXor("AAAA", "\x01\x02")), "@C@C");
    const std::string once = strXor("payment", "k");
    EXPECT_EQ(std::string(strXor(once.c_str(), "k")), "payment");
}

TEST(WinUtil, CaptionHeightIsTheToolkitsCaption) {
    using Fn = int (*)();
    EXPECT_EQ(lib().get<Fn>("CaptionHeight")(), xb::FrameMetrics().captionHeight);
}
