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
//                                    is shown (the firm's tables created or
//                                    upgraded, the seven templates
//                                    regenerated), then closes it with Esc
// <t0> is the driver's monotonic clock (ns) just before the child is started,
// so every figure runs from process start to the window on screen.
//
// Usage: bench_startup [runs] (default 10). Prints the median of each and the
// ratio.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>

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
    const QString program = QDir::currentPath();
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

// Starts a child with its arguments: `before`, the clock t0, `after`.
qint64 runChild(const QString& program, const QStringList& before, const QStringList& after,
                const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, before + QStringList{QString::number(monotonicNs())} + after);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("shown ")) return line.mid(6).toLongLong();
    return -1;
}

double medianMs(QList<qint64> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "host") return host(argc, argv);
    QCoreApplication core(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir scratch;
    const QString program = scratch.path() + QStringLiteral("/program");
    QDir().mkpath(program + QStringLiteral("/dbf"));
    for (const char* name : {"dconf.dbf", "index.dbf", "Menus.DBF"})
        QFile::copy(QStringLiteral(STARTUP_DBF "/") + QLatin1String(name),
                    program + QStringLiteral("/dbf/") + QLatin1String(name));
    QDir::setCurrent(program);
    createFirmList(scratch.path() + QStringLiteral("/FIRMS.DBF"));
    const QString firmRoot = scratch.path() + QStringLiteral("/acc/F01");
    QDir().mkpath(firmRoot + QStringLiteral("/SYSTEM"));

    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QFileInfo(self).dir().filePath(QStringLiteral("bench_startup_bare"));
    // The first hosted start creates the firm's nine tables; the timed starts
    // find them and check them for an upgrade, as every later start does.
    const qint64 first = runChild(self, {QStringLiteral("host")}, {firmRoot}, program);
    if (first < 0) {
        std::fprintf(stderr, "bench_startup: the hosted start failed\n");
        return 1;
    }
    QList<qint64> hosted;
    QList<qint64> bareTimes;
    QList<qint64> labelTimes;
    for (int i = 0; i < runs; ++i) {
        bareTimes << runChild(bare, {}, {}, program);
        labelTimes << runChild(bare, {}, {QStringLiteral("label")}, program);
        hosted << runChild(self, {QStringLiteral("host")}, {firmRoot}, program);
    }
    if (bareTimes.contains(-1) || labelTimes.contains(-1) || hosted.contains(-1)) {
        std::fprintf(stderr, "bench_startup: a run failed\n");
        return 1;
    }
    const int templates =
        QDir(program + QStringLiteral("/red")).entryList({QStringLiteral("*.red")}, QDir::Files).size();
    const int tables =
        QDir(firmRoot + QStringLiteral("/VUDI")).entryList({QStringLiteral("*.dbf")}, QDir::Files).size();
    const double b = medianMs(bareTimes);
    const double l = medianMs(labelTimes);
    const double h = medianMs(hosted);
    std::printf("platform %s, %d runs each (median)\n", qgetenv("QT_QPA_PLATFORM").constData(), runs);
    std::printf("first hosted start (nine tables created): %.1f ms\n", first / 1e6);
    std::printf("bare Qt window shown:                     %.1f ms\n", b);
    std::printf("bare Qt window with a text label shown:   %.1f ms\n", l);
    std::printf("hosted start, main window shown:          %.1f ms (%d templates, %d tables)\n", h, templates,
                tables);
    std::printf("ratio to the bare window: %.2f; to the window with a label: %.2f\n", b > 0 ? h / b : 0.0,
                l > 0 ? h / l : 0.0);
    return 0;
}

#endif
