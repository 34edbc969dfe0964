// A second process for the grid tests: it opens a table with the table engine
// (files of its own, so its locks are its own) and follows commands read line
// by line from stdin, answering "ok" or "fail".
//
//   grid_lock_helper <table file>
//   lock <record>    unlock <record>    quit

#include <QCoreApplication>
#include <iostream>
#include <string>

#include "platform/table/Engine.h"

namespace {

void reply(bool ok) {
    std::cout << (ok ? "ok" : "fail") << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) return 2;
    dbf::Engine engine;
    dbf::WorkArea* area = engine.use(args[1]);
    reply(area != nullptr);
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QStringList cmd = QString::fromStdString(raw).split(u' ', Qt::SkipEmptyParts);
        if (cmd.isEmpty()) continue;
        if (cmd[0] == u"quit") {
            reply(true);
            break;
        }
        if (cmd.size() == 2 && cmd[0] == u"lock")
            reply(area && area->rlock(cmd[1].toLongLong()));
        else if (cmd.size() == 2 && cmd[0] == u"unlock")
            reply(area && area->unlock(cmd[1].toLongLong()));
        else
            reply(false);
    }
    engine.closeAll();
    return 0;
}
