// The installer "setup": puts the whole system into a program folder and a
// data folder of the user's choice, records them in the registry store and
// makes the links. It takes no command-line arguments.

#include <QGuiApplication>

#include "platform/gui/Application.h"
#include "setup/PayloadData.h"
#include "setup/SetupMain.h"

int main(int argc, char** argv) {
    xb::Application app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    registerPayload();
    APPSYS();
    DBESYS();
    MAIN();
    return 0;
}
