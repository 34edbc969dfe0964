#pragma once
// What the data store needs of the application object: its named values (the
// firm folder "%FIRM_DIR%", which ends with "\") and its main window, which
// owns the data store's messages.
//
// The application object implements this interface. The engine asks the
// context it was given (DatabaseEngine::SetAppContext); without one it takes
// the application object held in `D_TheApp`, when that object implements this
// interface, so a firm change (a new application object) needs no notice.

#include <QString>

#include "platform/vars/Value.h"

namespace xb {
class Dialog;
}

class AppContext {
  public:
    virtual ~AppContext() = default;
    // A named value of the application ("%FIRM_DIR%", "Firm", "Year", ...);
    // NIL when it has none.
    virtual vars::Value GetValue(const QString& name) const = 0;
    // The main window; nullptr while there is none.
    virtual xb::Dialog* AppDialog() const = 0;
};

// The application object in `D_TheApp` as a data store context, or nullptr.
AppContext* appContextFromTheApp();
