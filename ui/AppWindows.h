#pragma once
// What the windows of the system need of the application object: its main
// window, its window queue (every window that the application takes down at
// its end joins it and leaves it in its own Destroy), the disabling and
// enabling of the queued windows, its named values, the status line and the
// saving of the settings files. The application object implements this
// interface and is kept in the process-wide variable `D_TheApp` as an object
// of this type (see theAppValue()).

#include <QString>
#include <optional>

#include "platform/gui/Dialog.h"
#include "platform/vars/Value.h"

class AppWindows {
  public:
    virtual ~AppWindows() = default;
    // The application's main window.
    virtual xb::Dialog* AppDialog() const = 0;
    // Disables (enables) every window of the window queue; never the main window.
    // With `by`, that window disables them while it runs (xb::Dialog::disableWindow).
    virtual void DisableWindows(xb::Dialog* by = nullptr) = 0;
    virtual void EnableWindows() = 0;

    // Appends a window to the window queue (no check for one already queued);
    // every window still queued is destroyed when the application ends, newest first.
    virtual void AddWindow(xb::Part* oWindow) = 0;
    // Removes the first queue entry that is that very window; nothing when it is not queued.
    virtual void RemoveWindow(xb::Part* oWindow) = 0;
    // A named value of the application ("%FIRM_DIR%", "Firm", "Year", ...); NIL when it has none.
    virtual vars::Value GetValue(const QString& name) const = 0;
    // The status line: a pane given is replaced, one left out stays.
    virtual void SetStatus(const std::optional<QString>& left,
                           const std::optional<QString>& right = std::nullopt) = 0;
    // Saves "config.xpf" (N_*) and, with a firm folder, the firm's "firm.xpf" (F_*).
    virtual void SaveGlobalVariables() = 0;
};

// The value to keep in `D_TheApp` for an application object.
vars::Value theAppValue(AppWindows* app);
// The application object held in `D_TheApp`, or nullptr.
AppWindows* TheApp();
