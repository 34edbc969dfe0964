/*
 * Wraps the application object as a vars value and reads it back from the global variable
 * `D_TheApp`.
 */
#include "ui/AppWindows.h"

#include "platform/vars/Store.h"

vars::Value theAppValue(AppWindows* app) {
    return vars::Value::object<AppWindows>(app, QStringLiteral("RodIvizApplication"));
}

AppWindows* TheApp() {
    return vars::Store::global().get(QStringLiteral("D_TheApp")).objectAs<AppWindows>();
}
