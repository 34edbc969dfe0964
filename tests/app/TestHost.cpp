// A small host program of the same family: it loads the application library
// libvudi.so, declares its own variables (its main window `oMain`, the firm
// folder `S_DIR`, the firm name `S_FNAME_50`, the year `S_YEAR`, the shared
// colours, font and button size) in the library's process-wide store and calls
// RODIVIZ, which runs in hosted mode: no firm choice, the host's window
// disabled while it runs. The host closes the main window with Esc once it
// shows and checks what the library left behind.
//
// Usage: app_test_host <staged dbf folder>; exit code 0 when every check held.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/FirmList.h"
#include "app/RodIvizApplication.h"
#include "app/Rodiviz.h"
#include "platform/gui/Toolkit.h"
#include "platform/vars/Store.h"
#include "ui/SharedColors.h"

namespace {

int failures = 0;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "app_test_host: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: app_test_host <staged dbf folder>\n");
        return 2;
    }
    const QString staged = QString::fromLocal8Bit(argv[1]);

    // The host's folders: <root>/program is its module folder (the current
    // folder), <root>/FIRMS.DBF its firm list, <root>/acc/F01/SYSTEM the
    // folder of its open firm and year.
    QTemporaryDir scratch;
    const QString root = scratch.path();
    const QString program = root + QStringLiteral("/program");
    QDir().mkpath(program + QStringLiteral("/dbf"));
    for (const char* name : {"dconf.dbf", "index.dbf", "Menus.DBF"})
        QFile::copy(staged + u'/' + QLatin1String(name),
                    program + QStringLiteral("/dbf/") + QLatin1String(name));
    QDir::setCurrent(program);
    createFirmList(root + QStringLiteral("/FIRMS.DBF"));
    const QString firmRoot = root + QStringLiteral("/acc/F01");
    QDir().mkpath(firmRoot + QStringLiteral("/SYSTEM"));

    auto* mainWindow = new xb::Dialog(nullptr, nullptr, QPointF(40, 40), QSizeF(500, 300));
    mainWindow->setTitle(QStringLiteral("Счетоводство"));
    mainWindow->create();

    vars::Store& store = vars::Store::global();
    // The host's own colours, font and button size, made as the toolkit makes them.
    store.declare(QStringLiteral("D_StandAlone"), vars::Value(true));
    LOADCOLORS();
    store.release(QStringLiteral("D_StandAlone"));
    store.declare(QStringLiteral("oMain"),
                  vars::Value::object<xb::Dialog>(mainWindow, QStringLiteral("Dialog")));
    store.declare(QStringLiteral("S_DIR"), vars::Value(firmRoot + QStringLiteral("/SYSTEM/")));
    store.declare(QStringLiteral("S_FNAME_50"), vars::Value(QStringLiteral("Хост ЕООД").leftJustified(50)));
    store.declare(QStringLiteral("S_YEAR"), vars::Value(2024));

    QString status;
    bool hostDisabled = false;
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [&] {
        RodIvizApplication* app = RodIvizApplication::current();
        if (!app || !app->AppDialog() || !app->AppDialog()->isVisible()) return;
        timer->stop();
        status = app->statusPane(1)->caption();
        hostDisabled = !mainWindow->isEnabled();
        xb::sendAppEvent(xb::event::Keyboard, vars::Value(27), {}, app->AppDialog()->drawingArea());
    });
    timer->start(20);

    RODIVIZ();

    check(status == QStringLiteral("Фирма: Хост ЕООД, година: 2024"),
          "the status line shows the host's firm and year");
    check(hostDisabled, "the host's window is disabled while the library runs");
    check(mainWindow->isEnabled(), "the host's window is enabled again");
    check(QDir(firmRoot + QStringLiteral("/VUDI")).entryList({QStringLiteral("*.dbf")}, QDir::Files).size() ==
              9,
          "the firm's nine tables are made");
    check(store.exists(QStringLiteral("oMain")) && store.exists(QStringLiteral("aStaticPP")),
          "the host's variables stay");
    check(store.names(QStringLiteral("D_*")).isEmpty() && store.names(QStringLiteral("N_*")).isEmpty() &&
              store.names(QStringLiteral("F_*")).isEmpty(),
          "the library's variables are released");
    check(QFile::exists(program + QStringLiteral("/FIRMS.DBF")), "the host's firm list is copied");
    delete timer;
    mainWindow->destroy();
    QDir::setCurrent(QDir::tempPath());
    std::printf("app_test_host: %s\n", failures == 0 ? "all checks held" : "checks failed");
    return failures == 0 ? 0 : 1;
}
