/*
 * Runs the menu commands Indx and Pack over the process-wide engine. Both go through runCommand,
 * which stops with a warning while any table is still registered with the engine. Unless told not
 * to, it then asks for confirmation, and finally packs every table (Pack only) before rebuilding
 * every index file. The registered functions skip the confirmation whenever they are given an
 * argument.
 */
#include "data/DataCommands.h"

#include "data/DataStoreUi.h"
#include "data/DatabaseEngine.h"
#include "platform/expr/Registry.h"

namespace {

void runCommand(bool pack, bool noConfirmation) {
    DatabaseEngine* engine = DbEngine();
    if (!engine) return;
    const QString name = pack ? QStringLiteral("Пакетиране") : QStringLiteral("Индексиране");
    // The warning names the command the user should start again.
    if (engine->IsUsedArea()) {
        engine->ui().message(engine->messageOwner(), QStringLiteral("Внимание!"),
                             QStringLiteral("Има работещи потребители!#Затворете всички отворени документи и "
                                            "стартирайте '%1' отново!")
                                 .arg(name));
        return;
    }
    if (!noConfirmation) {
        const QString text = pack ? QStringLiteral("Моля, потвърдете пакетиране на данните?")
                                  : QStringLiteral("Моля, потвърдете индексиране на данните?");
        // Only the first button, the command's name, returns 1; Отказ, Esc or the close box
        // cancel.
        if (engine->ui().message(engine->messageOwner(), QStringLiteral("Потвърждение"), text,
                                 {name, QStringLiteral("Отказ")}) != 1)
            return;
    }
    if (pack) engine->PackAll();
    engine->IndexAll();
}

}  // namespace

void Indx(bool noConfirmation) {
    runCommand(false, noConfirmation);
}

void Pack(bool noConfirmation) {
    runCommand(true, noConfirmation);
}

void registerDataFunctions(expr::Registry& registry) {
    registry.add(
        QStringLiteral("Indx"),
        [](QList<vars::Value>& args) {
            // Any argument, whatever its value, skips the confirmation.
            Indx(!args.isEmpty());
            return expr::Result::success();
        },
        0, 1);
    registry.add(
        QStringLiteral("Pack"),
        [](QList<vars::Value>& args) {
            Pack(!args.isEmpty());
            return expr::Result::success();
        },
        0, 1);
}
