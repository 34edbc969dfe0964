/*
 * Gives the running application object as an AppContext, or nullptr when it is not one.
 */
#include "data/AppContext.h"

#include "ui/AppWindows.h"

AppContext* appContextFromTheApp() {
    return dynamic_cast<AppContext*>(TheApp());
}
