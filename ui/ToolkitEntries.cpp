#include "ui/ToolkitEntries.h"

#include "platform/expr/Registry.h"
#include "ui/WindowsServices.h"

// Adds "Help" to the registry. Its callback ignores its argument list, opens the help contents and
// always reports success.
void registerToolkitEntries(expr::Registry& registry) {
    registry.add(
        QStringLiteral("Help"),
        [](QList<expr::Value>&) {
            Help();
            return expr::Result::success();
        },
        0, 0);
}
