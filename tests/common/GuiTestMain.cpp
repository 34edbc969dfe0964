// Test runner of the tests that show windows: a QApplication on the offscreen
// platform (unless another one is asked for) with the Fusion style, and the
// watchdog that fails a test whose modal window nobody answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "common/ModalWatchdog.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const guitest::ModalWatchdog watchdog(guitest::ModalWatchdog::deadlineFromEnvironment());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
