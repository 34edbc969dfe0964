#pragma once
// The application object of a program: the toolkit's connection to the window
// system, which must exist before the first window and outlive the last. A
// program's main() makes one from its arguments; an entry of the shared
// library makes one for the time it runs when its caller has none. It puts
// Qt's own dialogs into Bulgarian where the translation is installed.

#include <memory>

class QApplication;

namespace xb {

class Application {
  public:
    // `argc` and `argv` must outlive the object.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Whether the process has an application object (of the toolkit or of a host).
    static bool exists();

  private:
    std::unique_ptr<QApplication> app_;
};

}  // namespace xb
