// The entry VUDIHELP of the application library: the help window on a help
// file, by itself (the launcher's "--help-file"), until it is closed.

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/HelpLink.h"

extern "C" __attribute__((visibility("default"))) void VUDIHELP(const char* fileUtf8) {
    std::unique_ptr<QApplication> ownApplication;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "vudi";
        static char* argv[] = {name, nullptr};
        ownApplication = std::make_unique<QApplication>(argc, argv);
    }
    QPointer<QWidget> window =
        HelpLink(nullptr, HelpLink::contentsTopic(), QString::fromUtf8(fileUtf8 ? fileUtf8 : "")).Show();
    if (!window) return;
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}
