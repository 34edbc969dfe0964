// Start-up cost of the program beside a bare Qt window's start.
//
// bench_startup (the driver) prepares a scratch installation in hosted mode
// (a program folder with the shipped tables, a host firm folder), then starts
// child processes and takes their figures:
//   bench_startup_bare <t0> [label]  a QApplication and one window (with a
//                                    line of text when "label" is given, so
//                                    that the font database is read as any
//                                    window with text reads it); reports when
//                                    the window is shown
//   bench_startup host <t0> <dbf>    a host program: declares the host's
//                                    variables and calls RODIVIZ from
//                                    libvudi.so; reports when the main window
//                                    is shown (the firm's tables checked for
//                                    an upgrade, the seven templates
//                                    regenerated), then closes it with Esc
// <t0> is the driver's monotonic clock (ns) just before the child is started,
// so every figure runs from process start to the window on screen.
//
// Usage:
//   bench_startup [runs]        (default 11) rounds of the three starts, the
//                               order rotating from round to round; prints
//                               min/median/max of each start and of the
//                               per-round ratios of the hosted start to the
//                               two bare windows of the same round
//   bench_startup instructions  each start once under callgrind (valgrind on
//                               PATH): the instructions executed up to the
//                               shown window, which do not depend on the
//                               machine's load
//   bench_startup prepare DIR   makes the scratch installation in DIR (and
//                               its first hosted start) and prints the
//                               command lines of the children, for profiling
//                               them by hand

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "BenchFigures.h"
#include "Callgrind.h"

#ifndef STARTUP_BARE
#include "app/FirmList.h"
#include "app/RodIvizApplication.h"
#include "app/Rodiviz.h"
#include "platform/gui/Toolkit.h"
#include "platform/vars/Store.h"
#include "ui/SharedColors.h"
#endif

namespace {

qint64 monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Reports the time from t0 to the first showing of a window with a title.
// Under callgrind the counts so far are dumped there, so that the
// instructions up to the shown window are a file of their own.
class ShownClock : public QObject {
  public:
    ShownClock(qint64 t0, QString title, std::function<void()> then)
        : t0_(t0), title_(std::move(title)), then_(std::move(then)) {
        qApp->installEventFilter(this);
    }
    qint64 elapsed = -1;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (elapsed < 0 && e->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && w->windowTitle() == title_) {
                elapsed = monotonicNs() - t0_;
                CALLGRIND_DUMP_STATS_AT("shown");
                std::printf("shown %lld\n", static_cast<long long>(elapsed));
                std::fflush(stdout);
                QTimer::singleShot(0, then_);
            }
        return false;
    }

  private:
    qint64 t0_;
    QString title_;
    std::function<void()> then_;
};

}  // namespace

#ifdef STARTUP_BARE

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const qint64 t0 = argc > 1 ? QByteArray(argv[1]).toLongLong() : monotonicNs();
    ShownClock clock(t0, QStringLiteral("bare"), [] { QCoreApplication::quit(); });
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(600, 240);
    if (argc > 2 && QByteArray(argv[2]) == "label") new QLabel(QStringLiteral("НУВ Документи"), &window);
    window.show();
    return app.exec();
}

#else

namespace {

int host(int argc, char** argv) {
    QApplication application(argc, argv);
    const qint64 t0 = QByteArray(argv[2]).toLongLong();
    const QString firmRoot = QString::fromLocal8Bit(argv[3]);
    auto* mainWindow = new xb::Dialog(nullptr, nullptr, QPointF(40, 40), QSizeF(500, 300));
    mainWindow->setTitle(QStringLiteral("Хост"));
    mainWindow->create();
    vars::Store& store = vars::Store::global();
    store.declare(QStringLiteral("D_StandAlone"), vars::Value(true));
    LOADCOLORS();
    store.release(QStringLiteral("D_StandAlone"));
    store.declare(QStringLiteral("oMain"),
                  vars::Value::object<xb::Dialog>(mainWindow, QStringLiteral("Dialog")));
    store.declare(QStringLiteral("S_DIR"), vars::Value(firmRoot + QStringLiteral("/SYSTEM/")));
    store.declare(QStringLiteral("S_FNAME_50"),
                  vars::Value(QStringLiteral("Бенчмарк ООД").leftJustified(50)));
    store.declare(QStringLiteral("S_YEAR"), vars::Value(2024));
    ShownClock clock(t0, QStringLiteral("НУВ Документи"), [] {
        if (RodIvizApplication* app = RodIvizApplication::current())
            xb::sendAppEvent(xb::event::Keyboard, vars::Value(27), {}, app->AppDialog()->drawingArea());
    });
    RODIVIZ();
    mainWindow->destroy();
    return clock.elapsed >= 0 ? 0 : 1;
}

// One kind of start: its program and arguments around the clock t0.
struct Start {
    const char* name;
    QString program;
    QStringList before;
    QStringList after;
};

// Starts a child; returns the time it reported (ns), or -1.
qint64 runChild(const Start& start, const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(start.program, start.before + QStringList{QString::number(monotonicNs())} + start.after);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("shown ")) return line.mid(6).toLongLong();
    return -1;
}

// The scratch installation: a program folder with the shipped tables and the
// host's firm list beside it, and a host firm folder.
struct Installation {
    QString program;
    QString firmRoot;
};

Installation prepare(const QString& root) {
    Installation in{root + QStringLiteral("/program"), root + QStringLiteral("/acc/F01")};
    QDir().mkpath(in.program + QStringLiteral("/dbf"));
    for (const char* name : {"dconf.dbf", "index.dbf", "Menus.DBF"})
        QFile::copy(QStringLiteral(STARTUP_DBF "/") + QLatin1String(name),
                    in.program + QStringLiteral("/dbf/") + QLatin1String(name));
    createFirmList(root + QStringLiteral("/FIRMS.DBF"));
    QDir().mkpath(in.firmRoot + QStringLiteral("/SYSTEM"));
    return in;
}

QList<Start> starts(const Installation& in) {
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QFileInfo(self).dir().filePath(QStringLiteral("bench_startup_bare"));
    return {{"bare Qt window", bare, {}, {}},
            {"bare Qt window with a text label", bare, {}, {QStringLiteral("label")}},
            {"hosted start, main window", self, {QStringLiteral("host")}, {in.firmRoot}}};
}

// The instructions of each start up to its shown window, counted by callgrind.
int countInstructions(const Installation& in, const QString& scratch) {
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        std::fprintf(stderr, "bench_startup: valgrind is not on PATH\n");
        return 1;
    }
    QList<double> counts;
    for (const Start& s : starts(in)) {
        const QString out = scratch + QStringLiteral("/callgrind.") + QString::number(counts.size());
        Start traced{s.name, valgrind,
                     QStringList{QStringLiteral("--tool=callgrind"),
                                 QStringLiteral("--callgrind-out-file=") + out, s.program} +
                         s.before,
                     s.after};
        if (runChild(traced, in.program) < 0) {
            std::fprintf(stderr, "bench_startup: %s failed under valgrind\n", s.name);
            return 1;
        }
        // The dump at the shown window is part 1 of the output.
        QFile dump(out + QStringLiteral(".1"));
        if (!dump.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_startup: no dump at the shown window for %s\n", s.name);
            return 1;
        }
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(?:summary|totals): (\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(QString::fromLatin1(dump.readAll()));
        counts << m.captured(1).toDouble();
        std::printf("%-34s %8.1f M instructions to the shown window\n", s.name, counts.last() / 1e6);
    }
    std::printf("ratio hosted / bare: %.2f; hosted / with a label: %.2f\n", counts.at(2) / counts.at(0),
                counts.at(2) / counts.at(1));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "host") return host(argc, argv);
    QCoreApplication core(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();

    QTemporaryDir scratch;
    const QString root = mode == "prepare" && argc > 2 ? QString::fromLocal8Bit(argv[2]) : scratch.path();
    const Installation in = prepare(root);
    QDir::setCurrent(in.program);
    const QList<Start> kinds = starts(in);

    // The first hosted start creates the firm's nine tables; the timed starts
    // find them and check them for an upgrade, as every later start does.
    const qint64 first = runChild(kinds.at(2), in.program);
    if (first < 0) {
        std::fprintf(stderr, "bench_startup: the hosted start failed\n");
        return 1;
    }
    if (mode == "prepare") {
        std::printf("prepared %s; run in %s:\n", qPrintable(root), qPrintable(in.program));
        for (const Start& s : kinds)
            std::printf("  %s %s 0 %s\n", qPrintable(s.program), qPrintable(s.before.join(u' ')),
                        qPrintable(s.after.join(u' ')));
        return 0;
    }
    if (mode == "instructions") return countInstructions(in, scratch.path());

    const int runs = argc > 1 ? std::max(1, mode.toInt()) : 11;
    QList<double> times[3];
    QList<double> toBare, toLabel;
    for (int round = 0; round < runs; ++round) {
        qint64 t[3];
        // The order rotates, so that no start always follows the same one.
        for (int k = 0; k < 3; ++k) {
            const int i = (round + k) % 3;
            t[i] = runChild(kinds.at(i), in.program);
            if (t[i] < 0) {
                std::fprintf(stderr, "bench_startup: a run of %s failed\n", kinds.at(i).name);
                return 1;
            }
        }
        for (int i = 0; i < 3; ++i) times[i] << t[i] / 1e6;
        toBare << double(t[2]) / t[0];
        toLabel << double(t[2]) / t[1];
    }
    const int templates =
        QDir(in.program + QStringLiteral("/red")).entryList({QStringLiteral("*.red")}, QDir::Files).size();
    const int tables =
        QDir(in.firmRoot + QStringLiteral("/VUDI")).entryList({QStringLiteral("*.dbf")}, QDir::Files).size();
    std::printf("platform %s, %d rounds (min / median / max)\n", qgetenv("QT_QPA_PLATFORM").constData(),
                runs);
    std::printf("first hosted start (nine tables created): %.1f ms\n", first / 1e6);
    for (int i = 0; i < 3; ++i) {
        const bench::Spread s = bench::spreadOf(times[i]);
        std::printf("%-34s %7.1f / %7.1f / %7.1f ms\n", kinds.at(i).name, s.min, s.median, s.max);
    }
    std::printf("(%d templates, %d tables)\n", templates, tables);
    const bench::Spread b = bench::spreadOf(toBare), l = bench::spreadOf(toLabel);
    std::printf("ratio hosted / bare, per round:          %.2f / %.2f / %.2f\n", b.min, b.median, b.max);
    std::printf("ratio hosted / with a label, per round:  %.2f / %.2f / %.2f\n", l.min, l.median, l.max);
    return 0;
}

#endif
