// The uninstaller "uninstall": after one question (and a second, separate one
// before the firms' data) removes the installation that the registry records.
// It takes no command-line arguments.

#include <QGuiApplication>

#include "platform/gui/Application.h"
#include "platform/vars/Store.h"
#include "ui/SharedColors.h"
#include "uninstall/Uninstaller.h"

int main(int argc, char** argv) {
    xb::Application app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    vars::Store::global().declare(QStringLiteral("D_StandAlone"), vars::Value(true));
    LOADCOLORS();
    UNINSTALL();
    return 0;
}
