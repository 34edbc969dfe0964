#pragma once
// What the data store needs of the application object: its named values (the
// firm folder "%FIRM_DIR%", which ends with "\") and its main window, which
// owns the data store's messages.
//
// The application object implements this interface and gives itself to the
// engine (DatabaseEngine::SetAppContext) when it is made, and a new
// application object does so again when it replaces the old one (a firm
// change). Without a context the engine has no firm folder and its messages
// have no owner.

#include <QString>

#include "platform/vars/Value.h"

namespace xb {
class Part;
}

class AppContext {
  public:
    virtual ~AppContext() = default;
    // A named value of the application ("%FIRM_DIR%", "Firm", "Year", ...);
    // NIL when it has none.
    virtual vars::Value GetValue(const QString& name) const = 0;
    // The main window, the owner of the data store's messages; nullptr while
    // there is none.
    virtual xb::Part* AppDialog() const = 0;
};
