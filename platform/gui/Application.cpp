#include "platform/gui/Application.h"

#include <QApplication>

#include "platform/gui/QtTranslation.h"

namespace xb {

Application::Application(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {
    // The program speaks Bulgarian, so do the dialogs Qt draws for it.
    installQtTranslation();
}

Application::~Application() = default;

bool Application::exists() {
    return QCoreApplication::instance() != nullptr;
}

}  // namespace xb
