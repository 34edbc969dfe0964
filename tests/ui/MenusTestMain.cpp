// Test runner of the menu tests: a QApplication on the offscreen platform with
// the Fusion style, and the shared colours and font of a program that runs by
// itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "platform/vars/Store.h"
#include "ui/SharedColors.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
    LOADCOLORS();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
