#include "platform/gui/Application.h"

#include <QApplication>

namespace xb {

Application::Application(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {}

Application::~Application() = default;

bool Application::exists() {
    return QCoreApplication::instance() != nullptr;
}

}  // namespace xb
