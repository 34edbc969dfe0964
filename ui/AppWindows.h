#pragma once
// What the window toolkit needs of the application object: its main window and
// the disabling and enabling of the windows in its window queue. The
// application object implements this interface and is kept in the process-wide
// variable `D_TheApp` as an object of this type (see theAppValue()).

#include "platform/gui/Dialog.h"
#include "platform/vars/Value.h"

class AppWindows {
  public:
    virtual ~AppWindows() = default;
    // The application's main window.
    virtual xb::Dialog* AppDialog() const = 0;
    // Disables (enables) every window of the window queue; never the main window.
    virtual void DisableWindows() = 0;
    virtual void EnableWindows() = 0;
};

// The value to keep in `D_TheApp` for an application object.
vars::Value theAppValue(AppWindows* app);
// The application object held in `D_TheApp`, or nullptr.
AppWindows* TheApp();
