// Test runner of the installer: a QApplication on the offscreen platform with
// the Fusion style, the installer's payload registered and its start-up
// settings made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "setup/PayloadData.h"
#include "setup/SetupMain.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    registerPayload();
    APPSYS();
    DBESYS();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
